// Damaged copies of the practice program's Jet file read as the program reads them at
// start: the connection, then the patient open in the practice program, each read by the
// real Jet reading program (sorelane_jet) under its limits. Whatever the library does with
// the file (loop, crash, take the memory), each step comes back in bounded time with the
// patient or a French reason, and the caller lives on.
//
// Input: the bytes to change in tests/data/korvane-jet4.mdb, "offset:hex" words as in
// tests/data/korvane-jet4-damaged.txt (whose lines are inputs as they stand); an offset
// past the end wraps round. Each read starts a process: a few executions a second.
#include "core/ini.h"
#include "fuzzcheck.h"
#include "practicedb/mdbpracticesource.h"
#include "practicedb/practiceconnection.h"
#include "practicedb/practiceerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The reading program's wall-clock limit, and time to start it and end it.
constexpr qint64 kReadMs = 10000 + 5000;

// In memory where there is such a folder: every settings write is flushed to the disk.
QString memoryFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    return (QDir(shm).exists() ? shm : QDir::tempPath()) + QStringLiteral("/sorelane-fuzz-XXXXXX");
}

struct Run
{
    QString home;
    QString database;
    QByteArray good;
};

Run &run()
{
    // Removed at the exit libFuzzer ends with; the rest is never destroyed.
    static QTemporaryDir home(memoryFolder());
    static Run *r = [] {
        auto *r = new Run;
        r->home = home.path();
        qputenv("SORELANE_HOME", QFile::encodeName(r->home));
        static int argc = 1;
        static char name[] = "fuzz_jet";
        static char *argv[] = {name, nullptr};
        static QCoreApplication *app = new QCoreApplication(argc, argv);
        Q_UNUSED(app);
        MdbPracticeSource::setProgramFolders({QStringLiteral(SORELANE_JET_PROGRAM_DIR)});
        FUZZ_CHECK(MdbPracticeSource::available(), "built with libmdb");
        QFile good(QStringLiteral(SORELANE_TEST_DATA "/korvane-jet4.mdb"));
        FUZZ_CHECK(good.open(QIODevice::ReadOnly), "the Jet file of the tests");
        r->good = good.readAll();
        FUZZ_CHECK(!r->good.isEmpty(), "the Jet file of the tests");
        // The practice program's settings in a Windows folder of the run.
        const QString windows = QDir(r->home).filePath(QStringLiteral("windows"));
        QDir().mkpath(windows);
        r->database = QDir(windows).filePath(QStringLiteral("KORVANE.MDB"));
        Ini_WriteString(QStringLiteral("KORVANE"), QStringLiteral("DOSSIER_WINDOWS"), windows);
        Ini_WriteString(QStringLiteral("BASES"), QStringLiteral("CheminBaseEasy"), r->database,
                        QDir(windows).filePath(QStringLiteral("korvane.ini")));
        return r;
    }();
    return *r;
}

QByteArray damaged(const QByteArray &good, const uint8_t *data, size_t size)
{
    QByteArray bytes = good;
    static const QRegularExpression change(QStringLiteral("(\\d{1,9}):([0-9a-fA-F]{1,2})\\b"));
    const QString input =
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QRegularExpressionMatch &m : change.globalMatch(input)) {
        const qsizetype at = m.captured(1).toLongLong() % bytes.size();
        bytes[at] = char(m.captured(2).toInt(nullptr, 16));
    }
    return bytes;
}

// What the reading of a Jet file can fail on, as the user reads it: the library's own
// findings, or the guard's when the library did not survive the file.
bool startsWithCause(const QString &text)
{
    static const char *const causes[] = {"fichier illisible", "table \"", "Champ \"",
                                         "le fichier ne répond pas", "le fichier est endommagé"};
    for (const char *cause : causes) {
        if (text.startsWith(QString::fromUtf8(cause)))
            return true;
    }
    return false;
}

// What a step gave and how long it took, shown when a property fails.
struct Step
{
    const char *name;
    qint64 ms;
    QString text;
};

void check(bool condition, const char *what, const Step &step)
{
    if (!condition) {
        std::fprintf(stderr, "%s: %lld ms\n", step.name, static_cast<long long>(step.ms));
        FuzzShow(step.name, step.text);
    }
    FUZZ_CHECK(condition, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Run &r = run();
    QFile file(r.database);
    const QByteArray bytes = damaged(r.good, data, size);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(bytes) == bytes.size(),
               "the damaged file is written");
    file.close();

    // Opening and its two tables: two reads.
    PracticeConnection connection;
    QString message;
    QElapsedTimer clock;
    clock.start();
    const PracticeConnection::State state = connection.connect(&message);
    const Step connecting{"connect", clock.elapsed(), message};
    check(connecting.ms <= 2 * kReadMs, "the connection ends in bounded time", connecting);
    check(state == PracticeConnection::State::Open || state == PracticeConnection::State::Failed,
          "open, or failed", connecting);
    if (state == PracticeConnection::State::Failed) {
        const QString prefix = QStringLiteral("Connexion à la Base \"KORVANE.MDB\" impossible : ");
        check(message.startsWith(prefix) && startsWithCause(message.mid(prefix.size())),
              "a failed connection tells its cause in French", connecting);
        return 0;
    }

    clock.restart();
    try {
        const PatientRecord patient = connection.patient(connection.openPatientCode());
        const Step reading{"patient", clock.elapsed(), patient.nom};
        check(reading.ms <= kReadMs, "the patient read ends in bounded time", reading);
    } catch (const PracticeError &error) {
        const Step reading{"patient", clock.elapsed(), error.text()};
        check(reading.ms <= kReadMs, "the patient read ends in bounded time", reading);
        check(error.whatFailed().startsWith(QStringLiteral("Lecture du patient 5 impossible")),
              "a failed read says what failed", reading);
        check(startsWithCause(error.reason()), "a failed read tells its cause in French", reading);
    }
    return 0;
}
