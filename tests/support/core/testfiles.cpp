/*
 * Turns literals, texts and error numbers into the exact bytes or strings the tests compare, and
 * reads and writes whole files.
 */
#include "testfiles.h"

#include <QFile>
#include <QTest>
#include <cstring>

QStringList Texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed check returns from this function only; the caller goes on unless it looks at the
    // test's state.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Utf16Le(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    // Goes by UTF-16 code units, so a surrogate pair gives four bytes. U+20AC becomes AC 20 here
    // and 20 AC in Utf16Be().
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QByteArray Utf16Be(const QString &text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return bytes;
}

QString WriteReason(const char *french, int error)
{
    return QStringLiteral(" : ") + QString::fromUtf8(french) + QStringLiteral(" (") +
           QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')');
}
