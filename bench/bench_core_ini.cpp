// Single-value reads and writes on a settings file of 300 keys, ours beside QSettings.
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

QByteArray settingsFile()
{
    QByteArray bytes;
    for (int s = 0; s < kSections; ++s) {
        bytes += "[" + sectionName(s).toLatin1() + "]\r\n";
        for (int k = 0; k < kKeysPerSection; ++k)
            bytes += keyName(k).toLatin1() + "=" + QByteArray::number(s * 1000 + k) + "\r\n";
        bytes += "\r\n";
    }
    return bytes;
}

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("SORELANE_HOME", QFile::encodeName(home.path()));
    const QString ours = home.filePath(QStringLiteral("ours.ini"));
    const QString theirs = home.filePath(QStringLiteral("theirs.ini"));
    const QByteArray content = settingsFile();
    QTextStream out(stdout);
    out << "settings file: " << kSections * kKeysPerSection << " keys, " << content.size()
        << " bytes\n";

    // Reads, spread over the file, in four states of the file: written by another program
    // 0.1 s before; written by this one 0.1 s before; written by this one just now (a read
    // then compares the bytes on the disk with what it keeps); left alone for 3.5 s. Ours
    // and QSettings take turns by blocks, so that a busy machine slows both alike; the
    // figure is the median of the blocks.
    const char *const passNames[4] = {
        "written by another 0.1 s before", "written by us 0.1 s before     ",
        "written by us just now         ", "settled                        "};
    const auto writeBoth = [&] {
        Ini_WriteInteger(sectionName(0), keyName(0), 0, ours);
        QSettings settings(theirs, QSettings::IniFormat);
        settings.setValue(sectionName(0) + u'/' + keyName(0), 0);
    };
    struct Name
    {
        QString section, key, path; // path: as QSettings names it
    };
    constexpr int kNames = kSections * kKeysPerSection;
    std::vector<Name> names;
    for (int i = 0; i < kNames; ++i) { // spread over the file
        const QString section = sectionName(i % kSections);
        const QString key = keyName(i % kKeysPerSection);
        names.push_back({section, key, section + u'/' + key});
    }
    double ourRead[4];
    double theirRead[4];
    double ratioSpread[4][2]; // quartiles of the blocks' ratios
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
        for (int block = 0; block < kBlocks; ++block) {
            if (pass == 2)
                writeBoth(); // each block right after a write
            for (int turn = 0; turn < 2; ++turn) {
                const bool oursNow = (turn == 0) == (block % 2 == 0);
                QElapsedTimer timer;
                timer.start();
                for (int i = 0; i < kReadsPerBlock; ++i) {
                    const Name &name = names[size_t(i % kNames)];
                    if (oursNow) {
                        checksum += Ini_ReadInteger(name.section, name.key, -1, ours);
                    } else {
                        QSettings settings(theirs, QSettings::IniFormat);
                        checksum -= settings.value(name.path).toInt();
                    }
                }
                (oursNow ? oursBlocks : theirsBlocks)
                    .push_back(microseconds(timer, kReadsPerBlock));
            }
        }
        if (checksum != 0)
            qFatal("the two readers disagree");
        ourRead[pass] = median(oursBlocks);
        theirRead[pass] = median(theirsBlocks);
        std::vector<double> ratios; // of the two in one block
        for (size_t b = 0; b < oursBlocks.size(); ++b)
            ratios.push_back(oursBlocks[b] / theirsBlocks[b]);
        ratioSpread[pass][0] = quantile(ratios, 0.25);
        ratioSpread[pass][1] = quantile(ratios, 0.75);
    }

    // Writes of existing keys, each one replacing the file.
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
    bool readsMet = true;
    for (int pass = 0; pass < 4; ++pass) {
        out << "read one value, file " << passNames[pass] << ": ours " << ourRead[pass]
            << " us, QSettings " << theirRead[pass]
            << " us, ours / QSettings = " << qSetRealNumberPrecision(2)
            << ourRead[pass] / theirRead[pass] << " (blocks " << ratioSpread[pass][0] << "-"
            << ratioSpread[pass][1] << ")" << qSetRealNumberPrecision(1) << "\n";
        readsMet = readsMet && ourRead[pass] <= theirRead[pass];
    }
    out << "write one value: ours " << ourWrite << " us, QSettings " << theirWrite
        << " us, ours / QSettings = " << qSetRealNumberPrecision(2) << ourWrite / theirWrite
        << qSetRealNumberPrecision(1) << "\n";
    out << "write 300 values in one batch: " << batchWrite << " us\n";
    out << "targets: a read at most as long as with QSettings (in all four states): "
        << (readsMet ? "met" : "MISSED")
        << "; one write under 1 ms: " << (ourWrite < 1000.0 ? "met" : "MISSED") << "\n";
    return 0;
}
