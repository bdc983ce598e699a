// A printer's correction read from the settings, whatever they hold (huge, negative, hex,
// decimals, garbage): no undefined behaviour, every value within its bounds and kept to its
// step, and what is saved reads back the same.
//
// Input: up to four lines, the texts of DECALAGE_X, DECALAGE_Y, ECHELLE_X and ECHELLE_Y, as
// bytes of the settings file.
#include "core/error.h"
#include "core/ini.h"
#include "document/printercorrection.h"
#include "fuzzcheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

namespace {

const QString kPrinter = QStringLiteral("SorelaneFuzz");

// In memory where there is such a folder: every settings write is flushed to the disk.
QString memoryFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    return (QDir(shm).exists() ? shm : QDir::tempPath()) + QStringLiteral("/sorelane-fuzz-XXXXXX");
}

struct Run
{
    QString home;
    QString settings;
};

const QString &settingsFile()
{
    // Removed at the exit libFuzzer ends with; the rest is never destroyed.
    static QTemporaryDir home(memoryFolder());
    static Run *r = [] {
        auto *r = new Run;
        r->home = home.path();
        qputenv("SORELANE_HOME", QFile::encodeName(r->home));
        static int argc = 1;
        static char name[] = "fuzz_printercorrection";
        static char *argv[] = {name, nullptr};
        static QCoreApplication *app = new QCoreApplication(argc, argv);
        Q_UNUSED(app);
        r->settings = Ini_FileName();
        return r;
    }();
    return r->settings;
}

bool keptOffset(qreal value)
{
    return std::isfinite(value) && std::abs(value) <= PrinterCorrection::kOffsetLimit &&
           PrinterCorrection::keptOffset(value) == value;
}

bool keptScale(qreal value)
{
    return std::isfinite(value) && value >= PrinterCorrection::kScaleMin &&
           value <= PrinterCorrection::kScaleMax && PrinterCorrection::keptScale(value) == value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString &file = settingsFile();
    const QList<QByteArray> values =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n');
    const char *keys[] = {"DECALAGE_X", "DECALAGE_Y", "ECHELLE_X", "ECHELLE_Y"};
    QByteArray settings = "[IMPRIMANTE " + kPrinter.toLatin1() + "]\r\n";
    for (int i = 0; i < 4 && i < values.size(); ++i)
        settings += QByteArray(keys[i]) + '=' + values.at(i) + "\r\n";
    QFile out(file);
    FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   out.write(settings) == settings.size(),
               "the settings file is written");
    out.close();

    const PrinterCorrection read = PrinterCorrection::load(kPrinter);
    FUZZ_CHECK(keptOffset(read.offsetX) && keptOffset(read.offsetY),
               "offsets within their bounds, to a hundredth of a millimetre");
    FUZZ_CHECK(keptScale(read.scaleX) && keptScale(read.scaleY),
               "scales within their bounds, to a hundred-thousandth");

    // The page drawn through it stays on the paper's scale: a point of an A4 page at 600 dpi
    // moves by no more than the bounds allow.
    const QPointF origin(100, 120);
    const QPointF foot(4960, 7016);
    const QPointF corner = read.transform(origin, 600, 600).map(foot);
    auto near = [](qreal moved, qreal at, qreal from) {
        // 10 % of the distance from the paper's corner, and 50 mm.
        return std::isfinite(moved) &&
               std::abs(moved - at) <= 0.1 * (at + from) + 600 * 50 / 25.4 + 1;
    };
    FUZZ_CHECK(near(corner.x(), foot.x(), origin.x()) && near(corner.y(), foot.y(), origin.y()),
               "the corrected page stays near the page");

    try {
        read.save(kPrinter);
    } catch (const Error &) {
        FUZZ_CHECK(false, "the settings file is written");
    }
    FUZZ_CHECK(PrinterCorrection::load(kPrinter) == read, "what is saved reads back the same");
    return 0;
}
