#include "core/amount.h"

#include <QByteArray>

#include <limits>

namespace {

constexpr quint64 MaxPositive = quint64(std::numeric_limits<qint64>::max());
constexpr quint64 MaxNegative = MaxPositive + 1; // the magnitude of the lowest count
constexpr int MaxCountDigits = 19;               // 10^19 is beyond either bound
// Further exponent digits cannot change the outcome: no text has that many digits.
constexpr qint64 ExponentCap = qint64(1) << 50;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

std::optional<Amount> signedAmount(quint64 magnitude, bool negative)
{
    if (magnitude > (negative ? MaxNegative : MaxPositive))
        return std::nullopt;
    // Through unsigned arithmetic so that the lowest count does not overflow.
    const quint64 bits = negative ? 0 - magnitude : magnitude;
    return Amount{qint64(bits)};
}

// A 128-bit two's-complement accumulator: the tariffs add up exactly, and only the final sum
// has to fit (a large amount and its opposite cancel out whatever their order).
class WideSum
{
public:
    void add(qint64 value)
    {
        const quint64 before = m_low;
        m_low += quint64(value);
        m_high += (m_low < before ? 1 : 0) + (value < 0 ? -1 : 0);
    }

    std::optional<Amount> toAmount() const
    {
        if ((m_high == 0 && m_low <= MaxPositive) || (m_high == -1 && m_low >= MaxNegative))
            return Amount{qint64(m_low)};
        return std::nullopt;
    }

private:
    qint64 m_high = 0;
    quint64 m_low = 0;
};

// `separator` and `other` both read as the decimal separator.
std::optional<Amount> fromText(const QString &text, QChar separator, QChar other)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && text.at(i) == u' ')
        ++i;

    bool negative = false;
    if (i < size && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }

    // The significant digits (leading zeros dropped) and how many of them are decimals.
    QByteArray digits;
    qint64 decimals = 0;
    bool mantissa = false;
    auto readDigits = [&](bool fraction) {
        for (; i < size && isDigit(text.at(i)); ++i) {
            mantissa = true;
            const char digit = char(text.at(i).unicode());
            if (fraction)
                ++decimals;
            if (!digits.isEmpty() || digit != '0')
                digits.append(digit);
        }
    };
    readDigits(false);
    if (i < size && (text.at(i) == separator || text.at(i) == other)) {
        mantissa = true;
        ++i;
        readDigits(true);
    }
    if (!mantissa)
        return std::nullopt;

    qint64 exponent = 0;
    if (i < size && (text.at(i) == u'E' || text.at(i) == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < size && (text.at(i) == u'+' || text.at(i) == u'-')) {
            negativeExponent = text.at(i) == u'-';
            ++i;
        }
        if (i >= size || !isDigit(text.at(i)))
            return std::nullopt;
        for (; i < size && isDigit(text.at(i)); ++i) {
            if (exponent < ExponentCap)
                exponent = exponent * 10 + (text.at(i).unicode() - u'0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    while (i < size && text.at(i) == u' ')
        ++i;
    if (i != size)
        return std::nullopt;

    if (digits.isEmpty())
        return Amount{0};

    // The count is the digits times ten to this power.
    const qint64 scale = exponent - decimals + 4;
    const qint64 count = digits.size();
    const qint64 kept = scale >= 0 ? count : count + scale;
    if (kept + (scale > 0 ? scale : 0) > MaxCountDigits)
        return std::nullopt;

    quint64 magnitude = 0;
    for (qint64 d = 0; d < kept; ++d)
        magnitude = magnitude * 10 + quint64(digits.at(d) - '0');
    for (qint64 z = 0; z < scale; ++z)
        magnitude *= 10;

    // Digits below the ten-thousandth: to the nearest, an exact half to the even count.
    if (kept >= 0 && kept < count) {
        const char first = digits.at(kept);
        bool beyondHalf = false;
        for (qint64 d = kept + 1; d < count && !beyondHalf; ++d)
            beyondHalf = digits.at(d) != '0';
        if (first > '5' || (first == '5' && (beyondHalf || magnitude % 2 == 1)))
            ++magnitude;
    }
    return signedAmount(magnitude, negative);
}

QString format(Amount amount, QChar decimalSeparator)
{
    const bool negative = amount.tenThousandths < 0;
    const quint64 bits = quint64(amount.tenThousandths);
    const quint64 magnitude = negative ? 0 - bits : bits;

    quint64 hundredths = magnitude / 100;
    const quint64 rest = magnitude % 100;
    if (rest > 50 || (rest == 50 && hundredths % 2 == 1))
        ++hundredths;

    QString text;
    if (negative && hundredths != 0)
        text += u'-';
    text += QString::number(hundredths / 100);
    text += decimalSeparator;
    text += QStringLiteral("%1").arg(hundredths % 100, 2, 10, QChar(u'0'));
    return text;
}

TotalResult total(const QStringList &tariffs, QChar separator, QChar other)
{
    WideSum sum;
    for (const QString &tariff : tariffs) {
        if (tariff.isEmpty())
            continue;
        const std::optional<Amount> amount = fromText(tariff, separator, other);
        if (!amount) {
            return {false, QString(),
                    QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte.")
                        .arg(tariff)};
        }
        sum.add(amount->tenThousandths);
    }
    const std::optional<Amount> total = sum.toAmount();
    if (!total)
        return {false, QString(), QStringLiteral("Le total des tarifs est trop grand.")};
    return {true, format(*total, separator), QString()};
}

} // namespace

std::optional<Amount> Amount_FromText(const QString &text)
{
    return fromText(text, QChar(u','), QChar(u'.'));
}

QString Amount_Format(Amount amount)
{
    return format(amount, QChar(u','));
}

TotalResult Total_Compute(const QStringList &tariffs)
{
    return total(tariffs, QChar(u','), QChar(u'.'));
}
