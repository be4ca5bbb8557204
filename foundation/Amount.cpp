/*
 * Implements the exact decimal Amount. Parsing splits text into a sign, whole digits and fraction
 * digits, builds ten-thousandth units with a single half-away-from-zero rounding, and refuses
 * anything at or above the unit limit. percent and times form their products in 128-bit integers,
 * where the product of two qint64 values fits, then divide once with divRound and scale back.
 * Output is rounded first and then rendered digit by digit, with comma groups on request. The free
 * functions at the end take the session's places setting and turn unreadable text into zero.
 */
#include "Amount.h"

#include "Errors.h"
#include "Session.h"

namespace orv {

namespace {

__extension__ using Wide = __int128;

// Amounts stay below 10^13 whole: far above any total of numeric(12,2) columns, and sums of
// many of them still fit the integer.
constexpr qint64 kLimitUnits = 100000000000000000LL;

constexpr qint64 pow10(int n) {
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

int clampPlaces(int places) {
    return places < 0 ? 0 : (places > Amount::kMaxPlaces ? Amount::kMaxPlaces : places);
}

// num / den rounded half away from zero; den > 0.
Wide divRound(Wide num, Wide den) {
    const bool negative = num < 0;
    const Wide m = negative ? -num : num;
    Wide q = m / den;
    // Example: 26750/100 gives q 267 and remainder 50; 50×2 ≥ 100 rounds up to 268, and -26750
    // gives -268 from the same magnitude.
    if ((m % den) * 2 >= den)
        ++q;
    return negative ? -q : q;
}

struct Decimal {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

std::optional<Decimal> split(QStringView text) {
    text = text.trimmed();
    Decimal d;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        d.negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    d.whole = point < 0 ? text : text.left(point);
    d.fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // A lone sign, a lone point or blank text has no digits and is refused; "5." and ".5" are
    // accepted.
    if (d.whole.isEmpty() && d.fraction.isEmpty())
        return std::nullopt;
    for (QStringView part : {d.whole, d.fraction})
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    return d;
}

// Digits as an integer; nullopt when more than maxDigits significant digits.
std::optional<Wide> digitsValue(QStringView digits, int maxDigits) {
    Wide v = 0;
    int significant = 0;
    for (QChar c : digits) {
        if (significant > 0 || c != u'0')
            ++significant;
        if (significant > maxDigits)
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace

std::optional<Amount> Amount::parse(QStringView text, int places) {
    places = clampPlaces(places);
    const auto d = split(text);
    if (!d)
        return std::nullopt;
    const auto whole = digitsValue(d->whole, 14);
    if (!whole)
        return std::nullopt;
    // Half away from zero looks only at the first digit dropped.
    const QStringView kept = d->fraction.left(places);
    // Example: "2.675" at 2 places keeps "67", and the dropped '5' rounds up: 20000 + 6700 + step
    // 100 = 26800 units, which is 2.68.
    const bool up = d->fraction.size() > places && d->fraction.at(places) >= u'5';
    Wide units = *whole * kUnitsPerOne;
    Wide keptValue = 0;
    for (QChar c : kept)
        keptValue = keptValue * 10 + (c.unicode() - u'0');
    const qint64 step = pow10(kMaxPlaces - places);
    units += keptValue * pow10(kMaxPlaces - int(kept.size()));
    if (up)
        units += step;
    // Only the magnitude is checked, before the sign is applied, so the limit holds for negative
    // amounts as well.
    if (units >= kLimitUnits)
        return std::nullopt;
    return Amount(qint64(d->negative ? -units : units));
}

Amount Amount::fromSql(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return fromWhole(value.toLongLong());
    default:
        break;
    }
    // Any other type goes through its text at full places; text that parse refuses gives zero.
    return parse(value.toString(), kMaxPlaces).value_or(Amount());
}

Amount Amount::rounded(int places) const {
    places = clampPlaces(places);
    // Example: 12.3456 rounded to 2 places: 123456/100 rounds to 1235, times 100 gives 123500
    // units, which is 12.35.
    return Amount(
        qint64(divRound(m_units, pow10(kMaxPlaces - places)) * pow10(kMaxPlaces - places)));
}

namespace {

// Writes the digits from the right into a small buffer: no intermediate strings.
QString render(qint64 roundedUnits, int places, bool grouped) {
    quint64 m = roundedUnits < 0 ? quint64(-roundedUnits) : quint64(roundedUnits);
    m /= quint64(pow10(Amount::kMaxPlaces - places));
    char buf[48];
    int i = sizeof(buf);
    for (int d = 0; d < places; ++d) {
        buf[--i] = char('0' + m % 10);
        m /= 10;
    }
    if (places > 0)
        buf[--i] = '.';
    int digits = 0;
    do {
        // A comma goes before every third integer digit counted from the point: 1234567.5 grouped
        // at 2 places reads 1,234,567.50.
        if (grouped && digits > 0 && digits % 3 == 0)
            buf[--i] = ',';
        buf[--i] = char('0' + m % 10);
        m /= 10;
        ++digits;
    } while (m != 0);
    if (roundedUnits < 0)
        buf[--i] = '-';
    return QString::fromLatin1(buf + i, qsizetype(sizeof(buf)) - i);
}

} // namespace

QString Amount::toString(int places) const {
    places = clampPlaces(places);
    return render(rounded(places).m_units, places, false);
}

QString Amount::toGroupedString(int places) const {
    places = clampPlaces(places);
    return render(rounded(places).m_units, places, true);
}

// Example: 12.30 is 123000 units and binds as "12.30"; 12.3456 binds as "12.3456".
QVariant Amount::toSql() const {
    // Whole hundredths need no more places than the columns have.
    return QVariant(toString(m_units % 100 == 0 ? 2 : kMaxPlaces));
}

Amount Amount::percent(const Amount& pct, int places) const {
    places = clampPlaces(places);
    // units × pct units / (10^4 × 100), rounded once at the wanted places.
    const Wide den = Wide(kUnitsPerOne) * 100 * pow10(kMaxPlaces - places);
    // Example: 1000.00 at 13% with 2 places: 10,000,000 × 130,000 / 10^8 = 13,000, and times 100
    // that is 1,300,000 units, which is 130.00.
    return Amount(qint64(divRound(Wide(m_units) * pct.m_units, den) * pow10(kMaxPlaces - places)));
}

Amount Amount::times(QStringView factor, int places) const {
    places = clampPlaces(places);
    const auto d = split(factor);
    if (!d || d->fraction.size() > 9)
        throw ConversionError(QStringLiteral("Not a decimal factor: %1").arg(factor.toString()));
    // Sign and point are dropped, so "0.013453" becomes the integer 13453 over 10^6; at most 18
    // significant digits are allowed.
    const auto f = digitsValue(QString(d->whole.toString() + d->fraction.toString()), 18);
    if (!f)
        throw ConversionError(QStringLiteral("Factor too large: %1").arg(factor.toString()));
    const Wide den = Wide(pow10(int(d->fraction.size()))) * pow10(kMaxPlaces - places);
    // Example: 100.00 × "0.013453" at 2 places: 1,000,000 × 13453 / 10^8 = 134.53, rounded to 135,
    // times 100 is 13,500 units, which is 1.35.
    const Wide q =
        divRound(Wide(m_units) * (d->negative ? -*f : *f), den) * pow10(kMaxPlaces - places);
    if (q >= kLimitUnits || q <= -kLimitUnits)
        throw ConversionError(QStringLiteral("Amount too large"));
    return Amount(qint64(q));
}

int amountPlaces(const Session& session) {
    if (session.gFourDigit.trimmed().toUpper() != QLatin1String("YES"))
        return 2;
    // The count of characters, not their value, gives the places: a four-character text gives 4,
    // and a longer one is clamped to 4.
    return clampPlaces(int(session.decimalplaces.size()));
}

Amount roundamount(const QString& text, int places) {
    return Amount::parse(text, places).value_or(Amount());
}

QString formatamount(const Amount& value, int places) {
    return value.toString(places);
}

QString formatamounttext(const QString& text, int places) {
    return formatamount(roundamount(text, places), places);
}

} // namespace orv
