// The real dialogs of the program, driven as a user drives them: modal, answered from
// inside their own event loop.
#include "app/dialogs/dialogs.h"
#include "app/program.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

QString s(const char *text)
{
    // Reads the literal as UTF-8, which the accented French texts need.
    return QString::fromUtf8(text);
}

// Runs `act` on the modal dialog as soon as one shows, from inside its event loop.
void whenDialogShows(const std::function<void(QWidget *)> &act)
{
    // Has to be called before the dialog is opened: the opening call blocks the test, and only a
    // timer running in the dialog's own event loop can still act.
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, act] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before acting, because `act` may open another modal dialog whose event loop
        // would let this timer fire and run `act` a second time.
        poll->stop();
        // Deferred because this lambda, with its copy of `act`, belongs to the timer's connection
        // and is still running.
        poll->deleteLater();
        act(dialog);
    });
    poll->start(20);
}

// A dialog the test could not end would block the run: after a while it is closed, and
// the test fails on it.
struct Watchdog
{
    Watchdog()
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, qApp, [this] {
            // Modal dialogs can be stacked, for example a message box over a file dialog. Each
            // pass closes the top one, until the blocked call can return.
            while (QWidget *dialog = QApplication::activeModalWidget()) {
                fired = true;
                dialog->close();
            }
        });
        // The time counts from construction, so a Watchdog is declared just before the dialog is
        // opened. Destroying it at the end of the test destroys the timer too.
        timer.start(5000);
    }
    QTimer timer;
    bool fired = false;
};

void clickButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    // The one the user sees: Qt's font chooser keeps buttons of its own, hidden.
    const auto boxes = dialog->findChildren<QDialogButtonBox *>();
    for (QDialogButtonBox *box : boxes) {
        QPushButton *button = box->button(which);
        if (button && button->isVisible()) {
            button->click();
            return;
        }
    }
    // Leaves this function only. The dialog stays open until the watchdog closes it, and the test
    // is already marked as failed.
    QFAIL("no such button");
}

// The first list of a font dialog: its families.
QListView *familyList(QWidget *dialog)
{
    return dialog->findChild<QListView *>();
}

} // namespace

class TestQtDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fontOkWithoutChangeKeepsTheFont_data();
    void fontOkWithoutChangeKeepsTheFont();
    void fontSizeChangedKeepsTheRest();
    void keysInTheFontListEndTheWholeDialog_data();
    void keysInTheFontListEndTheWholeDialog();
    void modelDialogTakesTheDefaultSuffix_data();
    void modelDialogTakesTheDefaultSuffix();
    void fileInAMissingFolderIsRefused();
    void longMessageScrollsInsideTheScreen();
    void longLineWrapsInABoxThatFitsIt_data();
    void longLineWrapsInABoxThatFitsIt();
    void returnTakesTheDefaultAnswer_data();
    void returnTakesTheDefaultAnswer();
    void dialogsSpeakFrench();

private:
    // Stays null, so the dialogs open without a parent window.
    QWidget *m_parent = nullptr;
};

void TestQtDialogs::initTestCase()
{
    // Runs once before the tests, and a failure here skips them all. The checks on French wording
    // further down depend on it.
    QVERIFY(InstallFrenchTranslations());
}

void TestQtDialogs::fontOkWithoutChangeKeepsTheFont_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    // A missing family is displayed with a substitute. The row makes sure that OK hands back the
    // name that was asked for, not the substitute's.
    QTest::newRow("a family this machine lacks, bold") << s("Sorelane Absente") << true;
    QTest::newRow("Verdana, bold") << s("Verdana") << true;
    QTest::newRow("MS Sans Serif") << s("MS Sans Serif") << false;
    QTest::newRow("an installed family, bold") << s("DejaVu Sans") << true;
}

void TestQtDialogs::fontOkWithoutChangeKeepsTheFont()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFont font(family);
    font.setPointSize(12);
    font.setBold(bold);
    font.setItalic(true);
    const QFont stored = font;
    QColor colour(Qt::red);
    QtDialogs dialogs(m_parent);
    Watchdog watchdog;
    whenDialogShows([](QWidget *dialog) { clickButton(dialog, QDialogButtonBox::Ok); });
    // The font and the colour go in as the starting choice and come back through the same
    // variables.
    QVERIFY(dialogs.chooseFont(font, &colour, s("Police")));
    QCOMPARE(font.family(), family);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.italic(), true);
    QCOMPARE(font.pointSize(), 12);
    // The single checks above give readable failures; comparing whole fonts also catches any other
    // attribute the dialog might have changed.
    QCOMPARE(font, stored);
    QCOMPARE(colour, QColor(Qt::red));
}

void TestQtDialogs::fontSizeChangedKeepsTheRest()
{
    QFont font(s("Verdana"));
    font.setPointSize(12);
    font.setBold(true);
    QtDialogs dialogs(m_parent);
    Watchdog watchdog;
    whenDialogShows([](QWidget *dialog) {
        // The size box: the line edit that shows the size.
        QLineEdit *size = nullptr;
        const auto edits = dialog->findChildren<QLineEdit *>();
        for (QLineEdit *edit : edits) {
            // The box is recognised by its text, so the "12" has to match the point size set
            // before the dialog opened.
            if (edit->text() == s("12"))
                size = edit;
        }
        QVERIFY(size);
        size->setFocus();
        // Selecting first makes the typed text replace the old one; otherwise 16 would be added to
        // the 12 already there.
        size->selectAll();
        QTest::keyClicks(size, s("16"));
        clickButton(dialog, QDialogButtonBox::Ok);
    });
    // No colour is passed, so this also covers a caller that is interested in the font alone.
    QVERIFY(dialogs.chooseFont(font, nullptr, s("Police")));
    QCOMPARE(font.pointSize(), 16);
    QCOMPARE(font.family(), s("Verdana"));
    QCOMPARE(font.bold(), true);
}

void TestQtDialogs::keysInTheFontListEndTheWholeDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Return: OK") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape: Cancel") << int(Qt::Key_Escape) << false;
}

void TestQtDialogs::keysInTheFontListEndTheWholeDialog()
{
    QFETCH(int, key);
    QFETCH(bool, accepted);
    QFont font(s("Sorelane Absente"));
    font.setPointSize(10);
    font.setBold(true);
    const QFont stored = font;
    QtDialogs dialogs(m_parent);
    Watchdog watchdog;
    whenDialogShows([key](QWidget *dialog) {
        QListView *families = familyList(dialog);
        QVERIFY(families);
        // The list sits inside Qt's font chooser, a dialog nested in the program's own. A key that
        // ended just the inner one would leave the outer one standing empty.
        families->setFocus();
        QTest::keyClick(families, Qt::Key(key));
    });
    QCOMPARE(dialogs.chooseFont(font, nullptr, s("Police")), accepted);
    // The Escape row needs this check: a dialog closed by the watchdog also returns false, the
    // very result Escape should give.
    QVERIFY2(!watchdog.fired, "the dialog stayed open without its font chooser");
    // Holds for both keys: Return accepts an unchanged choice, and Escape must leave the caller's
    // font alone.
    QCOMPARE(font, stored);
}

void TestQtDialogs::modelDialogTakesTheDefaultSuffix_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("an existing model, typed without its extension") << s("vide") << s("vide.TXT");
    // A name without a file behind it is accepted as well, with the suffix added as it was passed,
    // in capitals. The next row checks that a name already ending in .TXT does not get a second
    // one.
    QTest::newRow("a model that does not exist yet") << s("nouveau") << s("nouveau.TXT");
    QTest::newRow("with its extension") << s("vide.TXT") << s("vide.TXT");
}

void TestQtDialogs::modelDialogTakesTheDefaultSuffix()
{
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir models;
    // An empty vide.TXT is enough, as only the file's existence matters to the dialog.
    QFile model(models.filePath(s("vide.TXT")));
    QVERIFY(model.open(QIODevice::WriteOnly));
    model.close();
    QtDialogs dialogs(m_parent);
    Watchdog watchdog;
    whenDialogShows([typed](QWidget *dialog) {
        // The object name belongs to the line edit in Qt's own file dialog, so the lookup relies
        // on that dialog being used rather than the system's.
        auto *name = dialog->findChild<QLineEdit *>(s("fileNameEdit"));
        QVERIFY(name);
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    const QString file =
        dialogs.openFileName(s("Choisir un Modèle d'Acte pour ce formulaire ..."), models.path(),
                             s("texte (*.txt);;ini (*.ini);;Tous  (*.*)"), s("TXT"));
    QCOMPARE(file, models.filePath(chosen));
}

void TestQtDialogs::fileInAMissingFolderIsRefused()
{
    QTemporaryDir models;
    QtDialogs dialogs(m_parent);
    QString refusal;
    Watchdog watchdog;
    whenDialogShows([&refusal](QWidget *fileDialog) {
        auto *name = fileDialog->findChild<QLineEdit *>(s("fileNameEdit"));
        QVERIFY(name);
        // Armed before Return is pressed, because the refusal opens a message box that blocks
        // keyClick() until it is closed.
        whenDialogShows([&refusal, fileDialog](QWidget *box) {
            // The poll acts once only. If the file dialog is still on top, no box came up, the
            // refusal stays empty, and the checks at the end fail.
            if (box == fileDialog)
                return;
            if (auto *message = qobject_cast<QMessageBox *>(box))
                refusal = message->text();
            box->close();
            // Closing the box lets the file dialog finish handling Return. Its own closing is
            // therefore queued until control is back in the event loop, and is dropped if the
            // dialog is gone by then.
            QTimer::singleShot(0, fileDialog, [fileDialog] { fileDialog->close(); });
        });
        // The temporary folder is new and empty, so "absent" cannot exist in it.
        name->setText(s("absent/nouveau"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QCOMPARE(dialogs.openFileName(s("Modèle"), models.path(), s("texte (*.txt)"), s("TXT")),
             QString());
    QVERIFY2(refusal.startsWith(s("Le dossier \"")), qPrintable(refusal));
    QVERIFY2(refusal.contains(s("n'existe pas")), qPrintable(refusal));
}

void TestQtDialogs::longMessageScrollsInsideTheScreen()
{
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines.append(s("Ligne %1 de la réponse du serveur").arg(i));
    // The lines are separated by carriage returns alone, so the box must treat those as line
    // breaks too.
    const QString text = lines.join(QLatin1Char('\r'));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame;
    bool okReachable = false;
    QString shown;
    QtDialogs dialogs(m_parent);
    Watchdog watchdog;
    // Only measures here and leaves the checks for later: a failing QVERIFY would return from the
    // lambda before OK is clicked and keep the box open.
    whenDialogShows([&](QWidget *box) {
        frame = box->frameGeometry();
        const auto buttons = box->findChildren<QDialogButtonBox *>();
        QPushButton *ok =
            buttons.isEmpty() ? nullptr : buttons.first()->button(QDialogButtonBox::Ok);
        // The button's corner is converted to screen coordinates, and the whole button must lie on
        // the screen. With 200 lines, a box that simply grew would push it off the bottom.
        okReachable = ok && ok->isVisible() &&
                      screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()));
        const auto labels = box->findChildren<QLabel *>();
        for (const QLabel *label : labels)
            shown += label->text();
        if (ok)
            ok->click();
    });
    dialogs.information(text);
    QVERIFY2(
        screen.contains(frame),
        qPrintable(
            s("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    QVERIFY(okReachable);
    // The whole text, every line, in the box.
    QVERIFY(shown.contains(s("Ligne 1 de la")));
    QVERIFY(shown.contains(s("Ligne 200 de la")));
}

void TestQtDialogs::longLineWrapsInABoxThatFitsIt_data()
{
    QTest::addColumn<QString>("text");
    QStringList words;
    for (int i = 0; i < 60; ++i)
        words << s("remerciements%1").arg(i);
    QTest::newRow("a long sentence") << words.join(QLatin1Char(' '));
    // The run of 177 letters has no space to wrap at, so the box has to break inside the word.
    QTest::newRow("a model name of 177 characters, unbroken")
        << s("Le modèle \"%1.TXT\" a été ajouté à la liste des raccourcis.")
               .arg(QString(177, QLatin1Char('A')));
    QTest::newRow("a long line among short ones")
        << s("Connexion à la Base \"KORVANE.MDB\" impossible\rRaison : [unixODBC][Driver "
             "Manager]Data source name not found and no default driver specified, "
             "/home/cabinet/Documents/Korvane/Donnees/Sauvegardes/2026/KORVANE.MDB\r\rOK ?");
}

void TestQtDialogs::longLineWrapsInABoxThatFitsIt()
{
    QFETCH(QString, text);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame;
    // Starts as true so that the test fails if the lambda never ran.
    bool scrolls = true;
    QString shown;
    QStringList unfit;
    QtDialogs dialogs(m_parent);
    Watchdog watchdog;
    whenDialogShows([&](QWidget *box) {
        frame = box->frameGeometry();
        scrolls = false;
        for (const QScrollBar *bar : box->findChildren<QScrollBar *>())
            scrolls = scrolls || bar->isVisible();
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            shown += label->text();
            // Every line whole inside the label as it shows.
            for (const QString &line : label->text().split(QLatin1Char('\n'))) {
                // Each line is measured in the label's own font. As the text is split at "\n", the
                // wrapping must be present as real line breaks; a line left for the label to wrap
                // would count as too wide.
                if (label->fontMetrics().horizontalAdvance(line) > label->contentsRect().width())
                    unfit << line;
            }
        }
        clickButton(box, QDialogButtonBox::Ok);
    });
    dialogs.information(text);
    const QString where =
        s("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    QVERIFY2(screen.contains(frame), qPrintable(where));
    // Never as wide as the screen: about as wide as a message box grows before it wraps.
    QVERIFY2(frame.width() <= 520, qPrintable(where));
    QVERIFY2(frame.height() <= screen.height() / 2, qPrintable(where));
    QVERIFY2(!scrolls, qPrintable(where));
    QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1Char('\n'))));
    // Nothing of the text lost: only the breaks differ.
    const auto bare = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    QCOMPARE(bare(shown), bare(text));
}

void TestQtDialogs::returnTakesTheDefaultAnswer_data()
{
    QTest::addColumn<int>("defaultButton");
    // The number is an index into the list of answers given to choose(): 1 is "Annuler", 0 is
    // "Imprimer quand même".
    QTest::newRow("the safe last answer") << 1;
    QTest::newRow("the first") << 0;
}

void TestQtDialogs::returnTakesTheDefaultAnswer()
{
    QFETCH(int, defaultButton);
    QtDialogs dialogs(m_parent);
    Watchdog watchdog;
    // The key goes to the box itself, not to a button, so the box has to pass it on to its default
    // answer.
    whenDialogShows([](QWidget *box) { QTest::keyClick(box, Qt::Key_Return); });
    QCOMPARE(dialogs.choose(s("Texte plus large que sa case.\n\nImprimer quand même ?"),
                            {s("Imprimer quand même"), s("Annuler")}, defaultButton),
             defaultButton);
    // A box closed by the watchdog returns an answer as well, so the index alone would not prove
    // that Return ended it.
    QVERIFY(!watchdog.fired);
}

void TestQtDialogs::dialogsSpeakFrench()
{
    QtDialogs dialogs(m_parent);
    QStringList captions;
    Watchdog watchdog;
    whenDialogShows([&captions](QWidget *box) {
        const auto buttons = box->findChildren<QPushButton *>();
        // Drops the "&" that marks the keyboard shortcut, so that just the words are compared.
        for (const QPushButton *button : buttons)
            captions.append(button->text().remove(QLatin1Char('&')));
        clickButton(box, QDialogButtonBox::Cancel);
    });
    QVERIFY(!dialogs.confirm(s("Initialiser les champs ?")));
    // The order of the buttons differs between platforms, so the captions are sorted before the
    // comparison.
    captions.sort();
    QCOMPARE(captions, (QStringList{s("Annuler"), s("OK")}));

    // Texts Qt's French translations lack, as the file dialog shows a folder's type.
    QTemporaryDir folder;
#ifdef Q_OS_WIN
    // There Qt names it as Windows' Explorer does.
    const QString folderType = s("Dossier de fichiers");
#else
    const QString folderType = s("Dossier");
#endif
    QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(folder.path())), folderType);
    // A translation is found by its context and exact English source text, so both strings must
    // match Qt's own to the letter.
    QCOMPARE(
        QCoreApplication::translate("QCommandLineParser", "Displays help on commandline options."),
        s("Affiche l'aide sur les options de la ligne de commande."));
    // Where Qt has its own, it is Qt's.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), s("Annuler"));
}

// Creates the QApplication that the poll timers above use as their parent.
QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
