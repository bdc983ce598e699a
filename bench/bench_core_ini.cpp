// Single-value reads and writes on a settings file of 300 keys, ours beside QSettings; the
// reads also on files of 1 MiB and 10 MiB, as a large act table makes.
// Each of our reads goes to the disk, so QSettings gets a fresh object per read too. Both
// are given their names ready-made, as callers give literals, so that only the reads count.
// Run: build/bench/bench_core_ini

#include "core/ini.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kSections = 10;
constexpr int kKeysPerSection = 30;
constexpr int kBlocks = 30;
constexpr int kReadsPerBlock = 100;
constexpr int kWrites = 1000;

QString sectionName(int i)
{
    return QStringLiteral("CHAMP_%1").arg(i);
}

QString keyName(int i)
{
    return QStringLiteral("CLE_%1").arg(i);
}

QByteArray settingsFile(int sections, int keysPerSection)
{
    QByteArray bytes;
    for (int s = 0; s < sections; ++s) {
        bytes += "[" + sectionName(s).toLatin1() + "]\r\n";
        for (int k = 0; k < keysPerSection; ++k)
            bytes += keyName(k).toLatin1() + "=" + QByteArray::number(s * 1000 + k) + "\r\n";
        bytes += "\r\n";
    }
    return bytes;
}

// One size of file read in the four states, with the medians of its blocks.
struct ReadSize
{
    const char *title;
    int sections, keysPerSection, blocks, readsPerBlock;
    double ours[4] = {}, theirs[4] = {};
    double ratioSpread[4][2] = {}; // quartiles of the blocks' ratios
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[size_t(q * double(values.size() - 1) + 0.5)];
}

double median(std::vector<double> values)
{
    return quantile(std::move(values), 0.5);
}

double microseconds(const QElapsedTimer &timer, int count)
{
    return double(timer.nsecsElapsed()) / 1000.0 / count;
}

void measureReads(ReadSize &size, const QString &ours, const QString &theirs)
{
    const QByteArray content = settingsFile(size.sections, size.keysPerSection);
    QTextStream(stdout) << size.title << ": " << size.sections * size.keysPerSection << " keys, "
                        << content.size() << " bytes\n";
    // Reads, spread over the file, in four states of the file: written by another program
    // 0.1 s before; written by this one 0.1 s before; written by this one just now (a read
    // then compares the bytes on the disk with what it keeps); left alone for 3.5 s. Ours
    // and QSettings take turns by blocks, so that a busy machine slows both alike; the
    // figure is the median of the blocks.
    const auto writeBoth = [&] {
        Ini_WriteInteger(sectionName(0), keyName(0), 0, ours);
        QSettings settings(theirs, QSettings::IniFormat);
        settings.setValue(sectionName(0) + u'/' + keyName(0), 0);
    };
    struct Name
    {
        QString section, key, path; // path: as QSettings names it
    };
    const int names = size.sections * size.keysPerSection;
    const int reads = std::min(names, 300);
    std::vector<Name> spread;
    for (int i = 0; i < reads; ++i) { // spread over the file
        const int n = int(qint64(i) * names / reads);
        const QString section = sectionName(n / size.keysPerSection);
        const QString key = keyName(n % size.keysPerSection);
        spread.push_back({section, key, section + u'/' + key});
    }
    for (int pass = 0; pass < 4; ++pass) {
        if (pass == 0) {
            writeFile(ours, content);
            writeFile(theirs, content);
        } else if (pass == 1) {
            writeBoth();
        }
        QThread::msleep(pass == 3 ? 3500 : pass == 2 ? 0 : 100);
        std::vector<double> oursBlocks, theirsBlocks;
        long long checksum = 0;
        for (int block = 0; block < size.blocks; ++block) {
            if (pass == 2)
                writeBoth(); // each block right after a write
            for (int turn = 0; turn < 2; ++turn) {
                const bool oursNow = (turn == 0) == (block % 2 == 0);
                QElapsedTimer timer;
                timer.start();
                for (int i = 0; i < size.readsPerBlock; ++i) {
                    const Name &name = spread[size_t(i % reads)];
                    if (oursNow) {
                        checksum += Ini_ReadInteger(name.section, name.key, -1, ours);
                    } else {
                        QSettings settings(theirs, QSettings::IniFormat);
                        checksum -= settings.value(name.path).toInt();
                    }
                }
                (oursNow ? oursBlocks : theirsBlocks)
                    .push_back(microseconds(timer, size.readsPerBlock));
            }
        }
        if (checksum != 0)
            qFatal("the two readers disagree");
        size.ours[pass] = median(oursBlocks);
        size.theirs[pass] = median(theirsBlocks);
        std::vector<double> ratios; // of the two in one block
        for (size_t b = 0; b < oursBlocks.size(); ++b)
            ratios.push_back(oursBlocks[b] / theirsBlocks[b]);
        size.ratioSpread[pass][0] = quantile(ratios, 0.25);
        size.ratioSpread[pass][1] = quantile(ratios, 0.75);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("SORELANE_HOME", QFile::encodeName(home.path()));
    const QString ours = home.filePath(QStringLiteral("ours.ini"));
    const QString theirs = home.filePath(QStringLiteral("theirs.ini"));
    QTextStream out(stdout);
    // 1 MiB and 10 MiB: sections of 700 keys, each some 10 KiB.
    ReadSize sizes[] = {{"settings file", kSections, kKeysPerSection, kBlocks, kReadsPerBlock},
                        {"1 MiB file", 105, 700, 10, 10},
                        {"10 MiB file", 1050, 700, 6, 2}};
    for (ReadSize &size : sizes)
        measureReads(size, ours, theirs);

    // Writes of existing keys, each one replacing the file of 300 keys.
    const QByteArray content = settingsFile(kSections, kKeysPerSection);
    writeFile(ours, content);
    writeFile(theirs, content);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kWrites; ++i)
        Ini_WriteInteger(sectionName(i % kSections), keyName(i % kKeysPerSection), i, ours);
    const double ourWrite = microseconds(timer, kWrites);
    timer.restart();
    for (int i = 0; i < kWrites; ++i) {
        QSettings settings(theirs, QSettings::IniFormat);
        settings.setValue(sectionName(i % kSections) + u'/' + keyName(i % kKeysPerSection), i);
        settings.sync();
    }
    const double theirWrite = microseconds(timer, kWrites);

    // The layout save: every key once, gathered and written once.
    timer.restart();
    {
        IniBatch batch;
        for (int s = 0; s < kSections; ++s) {
            for (int k = 0; k < kKeysPerSection; ++k)
                Ini_WriteInteger(sectionName(s), keyName(k), s + k, ours);
        }
        batch.commit();
    }
    const double batchWrite = microseconds(timer, 1);

    out.setRealNumberNotation(QTextStream::FixedNotation);
    out.setRealNumberPrecision(1);
    const char *const passNames[4] = {
        "written by another 0.1 s before", "written by us 0.1 s before     ",
        "written by us just now         ", "settled                        "};
    bool readsMet = true;
    for (const ReadSize &size : sizes) {
        out << size.title << ":\n";
        for (int pass = 0; pass < 4; ++pass) {
            out << "read one value, file " << passNames[pass] << ": ours " << size.ours[pass]
                << " us, QSettings " << size.theirs[pass]
                << " us, ours / QSettings = " << qSetRealNumberPrecision(2)
                << size.ours[pass] / size.theirs[pass] << " (blocks " << size.ratioSpread[pass][0]
                << "-" << size.ratioSpread[pass][1] << ")" << qSetRealNumberPrecision(1) << "\n";
            readsMet = readsMet && size.ours[pass] <= size.theirs[pass];
        }
    }
    out << "write one value: ours " << ourWrite << " us, QSettings " << theirWrite
        << " us, ours / QSettings = " << qSetRealNumberPrecision(2) << ourWrite / theirWrite
        << qSetRealNumberPrecision(1) << "\n";
    out << "write 300 values in one batch: " << batchWrite << " us\n";
    out << "targets: a read at most as long as with QSettings (in all four states, every size): "
        << (readsMet ? "met" : "MISSED")
        << "; one write under 1 ms: " << (ourWrite < 1000.0 ? "met" : "MISSED") << "\n";
    return 0;
}
