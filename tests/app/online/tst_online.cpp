/*
 * Runs the program's online commands as a user would, by triggering their actions, and compares
 * the dialogs and links recorded by the fixture with the expected French texts. A typical test
 * builds a ProgramFixture, writes a host under [WEB] in the settings, triggers one action and
 * reads f.dialogs straight after, so a command must have finished when trigger() returns. For the
 * version check a WebSite listens in the same process, and its port is known only once it exists,
 * so it is built before the setting is written. The folders searched for the network module are
 * shared by the whole process and are set again before each test.
 */
#include "app/commands.h"
#include "app/mainwindow.h"
#include "app/online/httpmodule.h"
#include "app/online/network/networkerrors.h"
#include "app/online/onlinecommands.h"
#include "core/appinfo.h"
#include "core/ini.h"
#include "programfixture.h"

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>
#include <optional>

namespace {

// The literals hold accented French in UTF-8, so they are decoded explicitly before being compared
// with dialog texts.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Builds a complete raw answer. Without a length, only the closing of the connection marks the end
// of the body, so a client cannot know the size beforehand and has to count what it receives.
QByteArray httpAnswer(const QByteArray &statusLine, const QByteArray &body, bool withLength = true)
{
    QByteArray answer = statusLine + "\r\nContent-Type: text/plain\r\nConnection: close\r\n";
    if (withLength)
        answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return answer + "\r\n" + body;
}

// The maker's web site on this machine: answers every request with `answer`, or not at all
// when `silent`, and keeps what it received.
class WebSite : public QObject
{
public:
    // Raw bytes sent as they are, status line and headers included.
    QByteArray answer;
    // The connection is still accepted and the request still recorded; only the answer is
    // withheld, so the client has to end the wait itself.
    bool silent = false;
    // Grows over all connections and is never cleared: after a second request, requestLine() and
    // header() would still report the first one.
    QByteArray request;
    // Counts accepted connections, not requests, so 0 shows that the program did not even reach
    // the server.
    int connections = 0;
    // Stays empty when no override cursor was set as the answer was about to go out, which keeps
    // "no cursor" distinct from any cursor shape.
    std::optional<Qt::CursorShape> cursorWhileWaiting;

    // Both handlers are lambdas on existing Qt signals, so the class needs neither Q_OBJECT nor
    // moc.
    WebSite()
    {
        // No port is given, so the system picks a free one and host() has to be asked for it.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, hence the loop
            // until none is left.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++connections;
                // The socket is also the context object, so the handler is disconnected when the
                // socket is destroyed.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // TCP may deliver the request in pieces, so they are joined until the blank
                    // line that ends the headers has arrived; answering earlier could leave
                    // requestLine() or header() with half a line.
                    request += socket->readAll();
                    if (silent || !request.contains("\r\n\r\n"))
                        return;
                    // This is the moment when the program is waiting for the server, so the cursor
                    // seen here is the one the user has during the wait.
                    if (const QCursor *cursor = QGuiApplication::overrideCursor())
                        cursorWhileWaiting = cursor->shape();
                    socket->write(answer);
                    // Closes only after the pending bytes are written, so a large body is not cut
                    // off here.
                    socket->disconnectFromHost();
                });
            }
        });
    }

    // Call it while the server listens: once closed, serverPort() returns 0.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }

    QByteArray requestLine() const { return request.left(request.indexOf("\r\n")); }
    QByteArray header(const QByteArray &name) const
    {
        for (const QByteArray &line : request.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }

    // Declared last and therefore destroyed first: its sockets, which are its children, disappear
    // while the fields used by their handlers still exist.
    QTcpServer server;
};

QString versionMessage(const QString &online)
{
    return s("Vous utilisez la version :\r\n- ") + Caption_Line(QString()) +
           s("\r\n\r\nLa dernière version en ligne est la :\r\n- ") + online +
           s("\r\n\r\nVoulez vous télécharger la version en ligne ?");
}

// Searches the window's whole object tree and gives null if it holds no such object.
OnlineCommands *online(const ProgramFixture &f)
{
    return f.window()->findChild<OnlineCommands *>();
}

} // namespace

class TestOnline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row, which undoes the folders left behind by
    // unusableModuleAsksNothing().
    void init() { HttpModule_SetFolders({QStringLiteral(SORELANE_HTTP_MODULE_DIR)}); }
    void versionCheck_data();
    void versionCheck();
    void versionCheckFailures_data();
    void versionCheckFailures();
    void silentServerIsGivenUp();
    void unusableModuleAsksNothing_data();
    void unusableModuleAsksNothing();
    void networkErrorsInFrench_data();
    void networkErrorsInFrench();
    void links_data();
    void links();
    void hostSettingMustBeAPlainHost_data();
    void hostSettingMustBeAPlainHost();
    void notesFileCreatedEmptyOnce();
    void thanks();
    void traceShowsThePathState();
};

// `body` is what the server sends, `shownOnline` the same text once decoded, `accept` the user's
// reply. Newer, older and equal versions all expect the same question: the program shows both
// versions and leaves the comparison to the user.
void TestOnline::versionCheck_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("shownOnline");
    QTest::addColumn<bool>("accept");

    const QByteArray inUse = Caption_Line(QString()).toLatin1();
    QTest::newRow("newer") << QByteArray("SORELANE 9.0.0.0 | Ardemix ***{:-  | 01-01-30\r\n")
                           << s("SORELANE 9.0.0.0 | Ardemix ***{:-  | 01-01-30\r\n") << true;
    QTest::newRow("older") << QByteArray("SORELANE 0.1.0.0 | Ardemix ***{:-  | 01-01-01\r\n")
                           << s("SORELANE 0.1.0.0 | Ardemix ***{:-  | 01-01-01\r\n") << false;
    QTest::newRow("equal") << inUse + "\r\n" << QString::fromLatin1(inUse) + s("\r\n") << true;
    // A lone \xf4 is not valid UTF-8, so the text has to be read as one byte per character, giving
    // "ô".
    QTest::newRow("one word, no line end") << QByteArray("bient\xf4t") << s("bientôt") << true;
    // The three leading bytes are the UTF-8 mark; they select the decoding and must not appear in
    // the dialog.
    QTest::newRow("UTF-8 with its mark")
        << QByteArray("\xef\xbb\xbfSORELANE 2.0 été\r\n") << s("SORELANE 2.0 été\r\n") << false;
    // Byte \x80 is "€" in Windows-1252 but a control character in Latin-1, so this row tells the
    // two apart. The literal is split because the "c" of "cembre" is a hexadecimal digit and would
    // otherwise be read as part of \xe9.
    QTest::newRow("Windows-1252") << QByteArray("Version \x80 d\xe9"
                                                "cembre")
                                  << s("Version € décembre") << false;
    QTest::newRow("empty") << QByteArray() << QString() << false;
    // 65536 bytes are still accepted; versionCheckFailures_data() has the row with 65537, one byte
    // over the limit.
    QTest::newRow("exactly 64 KiB")
        << QByteArray(64 * 1024, 'v') << QString(64 * 1024, u'v') << false;
}

void TestOnline::versionCheck()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, shownOnline);
    QFETCH(bool, accept);
    ProgramFixture f;
    WebSite site;
    site.answer = httpAnswer("HTTP/1.1 200 OK", body);
    Ini_WriteString(s("WEB"), s("SITE"), site.host());
    // One scripted reply for the one question expected.
    f.dialogs->confirmAnswers = {accept};

    f.command("Rechercherunenouvelleversion1")->trigger();

    QCOMPARE(site.requestLine(), QByteArray("GET /sorelane/sorelane.version HTTP/1.1"));
    QCOMPARE(site.header("Host"), site.host().toLatin1());
    QCOMPARE(site.header("Accept"), QByteArray("text/html, */*"));
    QCOMPARE(site.header("User-Agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    // header() returns an empty value for a header that was not sent, so this checks that no
    // credentials go out.
    QCOMPARE(site.header("Authorization"), QByteArray());
    QCOMPARE(site.connections, 1);
    QCOMPARE(site.cursorWhileWaiting, std::optional<Qt::CursorShape>(Qt::WaitCursor));
    // The wait cursor seen by the server must be gone once the command has ended.
    QVERIFY(!QGuiApplication::overrideCursor());

    // A refusal leaves only the question; acceptance adds the opening of the download page.
    // QCOMPARE leaves the function on failure, so the indexes below are used only when the count
    // is right.
    QCOMPARE(f.dialogs->shown.size(), accept ? 2 : 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("confirm"));
    QCOMPARE(f.dialogs->shown[0].text, versionMessage(shownOnline));
    if (accept) {
        QCOMPARE(f.dialogs->shown[1].kind, s("open-url"));
        QCOMPARE(f.dialogs->shown[1].text, QStringLiteral("http://%1/sorelane").arg(site.host()));
    }
}

// An empty `answer` is not sent: it tells versionCheckFailures() to close the server so that the
// connection is refused.
void TestOnline::versionCheckFailures_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error");

    // French texts of our own; the server's or the client's English only after them.
    QTest::newRow("not found") << httpAnswer("HTTP/1.1 404 Not Found", "<html>absent</html>")
                               << s("Le fichier est introuvable sur le serveur 127.0.0.1 "
                                    "(HTTP 404 Not Found)");
    QTest::newRow("server error") << httpAnswer("HTTP/1.1 500 Internal Server Error", "")
                                  << s("Le serveur 127.0.0.1 est en panne "
                                       "(HTTP 500 Internal Server Error)");
    // If the program followed Location, it would report the outcome of the second address instead
    // of the 302.
    QTest::newRow("redirect not followed")
        << QByteArray("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/x\r\n"
                      "Content-Length: 0\r\nConnection: close\r\n\r\n")
        << s("Le serveur 127.0.0.1 renvoie vers une autre adresse (HTTP 302 Found)");
    // Content-Length announces 65537 bytes, so the excess is known from the headers alone.
    QTest::newRow("announced over 64 KiB")
        << httpAnswer("HTTP/1.1 200 OK", QByteArray(64 * 1024 + 1, 'v'))
        << s("La réponse de 127.0.0.1 dépasse 64 Ko");
    // Nothing announces the size here, so the limit can only be noticed while the body is
    // arriving.
    QTest::newRow("over 64 KiB without length")
        << httpAnswer("HTTP/1.1 200 OK", QByteArray(200 * 1024, 'v'), false)
        << s("La réponse de 127.0.0.1 dépasse 64 Ko");
    QTest::newRow("refused") << QByteArray()
                             << s("Le serveur 127.0.0.1 refuse la connexion (Connection refused)");
}

void TestOnline::versionCheckFailures()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);
    ProgramFixture f;
    WebSite site;
    site.answer = answer;
    // Read before the server may be closed, because the port is lost afterwards.
    QString host = site.host();
    if (answer.isEmpty()) // nobody listens there any more
        site.server.close();
    Ini_WriteString(s("WEB"), s("SITE"), host);

    f.command("Rechercherunenouvelleversion1")->trigger();

    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("error"));
    QCOMPARE(f.dialogs->shown[0].text, error);
    // Exactly one connection also means that a failed request is not tried again.
    QCOMPARE(site.connections, answer.isEmpty() ? 0 : 1);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestOnline::silentServerIsGivenUp()
{
    ProgramFixture f;
    // The limits in normal use are checked before the test shortens the wait.
    QCOMPARE(online(f)->fetchLimits().timeoutMs, 15000);
    QCOMPARE(online(f)->fetchLimits().maxBytes, 64 * 1024);
    // 300 ms keeps the test short and appears in the message as "0.3 secondes".
    online(f)->setFetchLimits({300, 64 * 1024});
    WebSite site;
    site.silent = true;
    Ini_WriteString(s("WEB"), s("SITE"), site.host());

    QElapsedTimer clock;
    clock.start();
    f.command("Rechercherunenouvelleversion1")->trigger();
    const qint64 waited = clock.elapsed();

    // The lower bound allows 10 ms of timer inaccuracy. The upper one is well under the normal
    // 15000 ms, so the test fails if the shortened limit is not applied.
    QVERIFY2(waited >= 290 && waited < 5000, qPrintable(QString::number(waited)));
    // The whole request did arrive, so the time was spent waiting for the answer and not for the
    // connection.
    QCOMPARE(site.requestLine(), QByteArray("GET /sorelane/sorelane.version HTTP/1.1"));
    QCOMPARE(f.dialogs->messages(), QStringList{s("Pas de réponse de 127.0.0.1 en 0.3 secondes")});
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestOnline::unusableModuleAsksNothing_data()
{
#ifdef Q_OS_WIN
    const char *const kJpegPlugin = "/imageformats/qjpeg.dll";
#else
    const char *const kJpegPlugin = "/imageformats/libqjpeg.so";
#endif
    // Empty means no file, "<text>" a text file under the module's name, and anything else is the
    // path of a library to copy there. In `error`, <folder> and <module> are filled in by the
    // test, since the folder is known only at run time.
    QTest::addColumn<QString>("module"); // what lies where the module is looked for
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << QString()
                             << s("le module réseau <module> est introuvable (cherché "
                                  "dans <folder>, <folder>/plus)");
    // Ends at the parenthesis because the loader's own wording follows; the test compares only the
    // beginning of the message.
    QTest::newRow("not a library")
        << s("<text>") << s("le module réseau <folder>/<module> ne peut être chargé (");
    // A library, but not ours: a plug-in of Qt's own.
    QTest::newRow("another library")
        << QLibraryInfo::path(QLibraryInfo::PluginsPath) + s(kJpegPlugin)
        << s("le module réseau <folder>/<module> n'est pas celui de ce programme");
}

void TestOnline::unusableModuleAsksNothing()
{
    QFETCH(QString, module);
    QFETCH(QString, error);
    ProgramFixture f;
    const QString folder = f.home.file(s("modules"));
    // Creates both folders in one call. The second stays empty and serves to show that the message
    // lists every folder searched.
    QVERIFY(QDir().mkpath(folder + s("/plus")));
    const QString moduleFile = s(SORELANE_HTTP_MODULE_FILE);
    const QString file = folder + u'/' + moduleFile;
    if (module == QLatin1String("<text>"))
        f.home.write(s("modules/") + moduleFile, "pas une bibliothèque\n");
    else if (!module.isEmpty())
        QVERIFY2(QFile::copy(module, file), qPrintable(module));
    // Replaces the folders set by init(), and has to come before the command is triggered.
    HttpModule_SetFolders({folder, folder + s("/plus")});
    WebSite site;
    // The server would answer correctly, so a count of 0 connections below shows that the command
    // stopped at the module.
    site.answer = httpAnswer("HTTP/1.1 200 OK", "SORELANE 9.0.0.0\r\n");
    Ini_WriteString(s("WEB"), s("SITE"), site.host());

    f.command("Rechercherunenouvelleversion1")->trigger();

    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("error"));
    // Separators are converted after the substitution, so the slashes written in the row and those
    // of the folder both take the platform's form.
    const QString expected =
        s("Impossible de joindre le serveur 127.0.0.1 : ") +
        QDir::toNativeSeparators(
            error.replace(s("<folder>"), folder).replace(s("<module>"), moduleFile));
    QVERIFY2(f.dialogs->shown[0].text.startsWith(expected), qPrintable(f.dialogs->shown[0].text));
    QCOMPARE(site.connections, 0);
    QVERIFY(!QGuiApplication::overrideCursor());

    // Once the module is there, the same window asks the server.
    HttpModule_SetFolders({QStringLiteral(SORELANE_HTTP_MODULE_DIR)});
    // Drops the error of the first attempt so that messages() holds the second one alone.
    f.dialogs->clear();
    f.dialogs->confirmAnswers = {false};
    f.command("Rechercherunenouvelleversion1")->trigger();
    QCOMPARE(f.dialogs->messages(), QStringList{versionMessage(s("SORELANE 9.0.0.0\r\n"))});
    // The count covers both attempts, so the single connection belongs to the second.
    QCOMPARE(site.connections, 1);
}

void TestOnline::networkErrorsInFrench_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    // The error travels as an int, matching the column type, and is turned back into the
    // enumeration by the test.
    const auto row = [](const char *name, QNetworkReply::NetworkError error, const char *text) {
        QTest::newRow(name) << int(error) << s(text);
    };
    row("host not found", QNetworkReply::HostNotFoundError,
        "Le serveur sorelane.example est introuvable : adresse inconnue, ou pas de réseau "
        "(Host sorelane.example not found)");
    // Every row passes the same English detail, whatever its error: the French part depends on the
    // error code, while the parenthesis repeats the detail unchanged.
    row("closed", QNetworkReply::RemoteHostClosedError,
        "Le serveur sorelane.example a fermé la connexion avant de répondre "
        "(Host sorelane.example not found)");
    row("no network", QNetworkReply::TemporaryNetworkFailureError,
        "Le réseau n'est pas disponible (Host sorelane.example not found)");
    row("any other", QNetworkReply::UnknownContentError,
        "Erreur réseau avec le serveur sorelane.example (Host sorelane.example not found)");
}

void TestOnline::networkErrorsInFrench()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    // Called directly, without fixture or network. Of the URL, the expected texts contain at most
    // the host, never the path.
    QCOMPARE(Network_ErrorText(QNetworkReply::NetworkError(error),
                               QUrl(s("http://sorelane.example/sorelane/sorelane.version")),
                               s("Host sorelane.example not found")),
             text);
}

// An empty `section` leaves the settings alone, so those rows show the default hosts; the others
// write `host` first and expect it in the URL.
void TestOnline::links_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("url");

    const QString ccam = s("/accueil-de-la-ccam/trouver-un-acte/index.php");
    const QString sheet =
        s("/assures/soins-et-remboursements/comment-etre-rembourse/la-feuille-de-soins.php");
    QTest::newRow("manual") << s("mnu_AideEnLigne") << QString() << QString() << QString()
                            << s("http://sorelane.example/sorelane/aide/");
    QTest::newRow("help button") << s("CapBtn_HELP") << QString() << QString() << QString()
                                 << s("http://sorelane.example/sorelane/aide/");
    // The blanks around the value must be dropped, while the port is kept.
    QTest::newRow("manual, own host")
        << s("mnu_AideEnLigne") << s("WEB") << s("SITE") << s(" aide.example:8080 ")
        << s("http://aide.example:8080/sorelane/aide/");
    QTest::newRow("act search") << s("rouverunacte1") << QString() << QString() << QString()
                                << s("http://www.ameli.fr") + ccam;
    QTest::newRow("care sheet") << s("Lafeuilledesoins1") << QString() << QString() << QString()
                                << s("http://www.ameli.fr") + sheet;
    // Written in lower case here and as [WEB] AMELI in hostSettingMustBeAPlainHost_data(), with
    // effect in both: the case of section and key does not matter.
    QTest::newRow("care sheet, own host")
        << s("Lafeuilledesoins1") << s("web") << s("ameli") << s("ameli.example")
        << s("http://ameli.example") + sheet;
    // "<models>" stands for a folder in the fixture's home, which only the running test can name.
    QTest::newRow("models folder")
        << s("Explorer") << QString() << QString() << QString() << s("<models>");
}

void TestOnline::links()
{
    QFETCH(QString, command);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, host);
    QFETCH(QString, url);
    ProgramFixture f;
    if (!section.isEmpty())
        Ini_WriteString(section, key, host);
    if (url == QLatin1String("<models>"))
        url = QUrl::fromLocalFile(f.home.file(s("feuille_de_soin_medecin/"))).toString();

    QAction *action = f.command(command.toLatin1().constData());
    // Triggering a disabled action does nothing, so this check separates a disabled entry from a
    // command that shows no link.
    QVERIFY(action->isEnabled());
    action->trigger();

    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("open-url"));
    QCOMPARE(f.dialogs->shown[0].text, url);
}

// Each value is more or less than a host with an optional numeric port: "aide.example:8080" passes
// in links_data(), whereas "ameli.example:http" is refused here.
void TestOnline::hostSettingMustBeAPlainHost_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("host");

    QTest::newRow("path") << s("mnu_AideEnLigne") << s("SITE") << s("evil.example/x?y=");
    QTest::newRow("user") << s("Rechercherunenouvelleversion1") << s("SITE")
                          << s("moi@evil.example");
    QTest::newRow("blank") << s("rouverunacte1") << s("AMELI") << s("");
    QTest::newRow("bad port") << s("Lafeuilledesoins1") << s("AMELI") << s("ameli.example:http");
}

void TestOnline::hostSettingMustBeAPlainHost()
{
    QFETCH(QString, command);
    QFETCH(QString, key);
    QFETCH(QString, host);
    ProgramFixture f;
    Ini_WriteString(s("WEB"), key, host);

    f.command(command.toLatin1().constData())->trigger();

    // The error is the only thing shown, so no link is opened and no version question asked with
    // such a setting.
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("error"));
    // The message repeats the value as written. Both arguments are given in one arg() call, so a
    // percent sign in the host would not be taken for a placeholder.
    QCOMPARE(f.dialogs->shown[0].text,
             s("Adresse web invalide dans les réglages : [WEB] %1=%2").arg(key, host));
}

void TestOnline::notesFileCreatedEmptyOnce()
{
    ProgramFixture f;
    const QString notes = f.home.file(s("_NOTES.TXT"));
    QVERIFY(!QFile::exists(notes));

    f.command("mnu_Notes")->trigger();
    QVERIFY(QFile::exists(notes));
    QCOMPARE(f.home.read(s("_NOTES.TXT")), QByteArray());

    // Content written between the two calls must survive the second: the file is created only when
    // it is missing.
    f.home.write(s("_NOTES.TXT"), "rappeler M. Durand\r\n");
    f.command("mnu_Notes")->trigger();
    QCOMPARE(f.home.read(s("_NOTES.TXT")), QByteArray("rappeler M. Durand\r\n"));

    // The list is not cleared between the calls, so it holds one opening for each, both of the
    // same file.
    QCOMPARE(f.dialogs->shown.size(), 2);
    for (const ScriptedDialogs::Shown &shown : f.dialogs->shown) {
        QCOMPARE(shown.kind, s("open-url"));
        QCOMPARE(shown.text, QUrl::fromLocalFile(notes).toString());
    }
}

void TestOnline::thanks()
{
    ProgramFixture f;
    // The thanks text must name the configured host, not a fixed one.
    Ini_WriteString(s("WEB"), s("SITE"), s("auteur.example"));
    f.command("Merci1")->trigger();
    QCOMPARE(f.dialogs->shown.size(), 1);
    QCOMPARE(f.dialogs->shown[0].kind, s("information"));
    // Only fragments are checked, so the rest of the wording may change without breaking the test.
    QVERIFY(f.dialogs->shown[0].text.contains(s("Qt")));
    QVERIFY(f.dialogs->shown[0].text.contains(s("http://auteur.example")));
}

void TestOnline::traceShowsThePathState()
{
    ProgramFixture f;
    QAction *trace = f.command("VariablesProgramme1");
    // Hidden by default, and part of what is tested: the entry must not appear in normal use.
    QVERIFY(!trace->isVisible());
    trace->setVisible(true); // reachable only once its entry is shown
    QVERIFY(trace->isEnabled());
    // Changes the window's own path state, so finding V_NUIT in the message shows that the trace
    // reads current values.
    f.window()->paths().ACTE_COURANT = s("V_NUIT");

    trace->trigger();

    // Lines end in a lone \r, the last one included. The settings file name carries the user name
    // after the @, so it is built at run time. The three paths go into a single arg() call, which
    // leaves any %1 or %2 inside a path untouched.
    const QString expected =
        s("FORM INI = %1\rIMAGE = %2\rACTE = V_NUIT\rDOSSIER MODELES = %3\r"
          "MODELE = FEUILLE_DE_SOIN_MEDECIN\r")
            .arg(QDir::toNativeSeparators(
                     f.home.file(s("feuille_de_soin_medecin@") + Get_UserName() + s(".INI"))),
                 QDir::toNativeSeparators(f.home.file(s("feuille_de_soin_medecin.jpg"))),
                 QDir::toNativeSeparators(f.home.file(s("feuille_de_soin_medecin/"))));
    QCOMPARE(f.dialogs->messages(), QStringList{expected});
}

// Supplies main() with the application object that actions and cursors need. The moc output is
// included because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestOnline)
#include "tst_online.moc"
