#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>
#include <compare>
#include <optional>

namespace orv {

struct Session;

// A money value in exact decimal: whole ten-thousandths in an integer. Amounts are shown
// with 2 places, or 4 under FOUR-DIGIT; rounding is half away from zero, on the decimal
// digits themselves, so 2.675 is 2.68 and never drifts the way a binary double would.
class Amount {
public:
    static constexpr int kMaxPlaces = 4;
    static constexpr qint64 kUnitsPerOne = 10000;

    constexpr Amount() = default;
    static constexpr Amount fromUnits(qint64 tenThousandths) { return Amount(tenThousandths); }
    static constexpr Amount fromWhole(qint64 whole) { return Amount(whole * kUnitsPerOne); }

    // Plain decimal text: optional blanks, sign, digits and one point ("-1234.5", ".75").
    // Rounded to places (0 to 4). Empty when the text is not such a number or is too big.
    static std::optional<Amount> parse(QStringView text, int places = kMaxPlaces);
    // A numeric column as QPSQL returns it (text under high precision) or a whole number;
    // null and anything unreadable give zero.
    static Amount fromSql(const QVariant& value);

    constexpr qint64 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    Amount rounded(int places) const;

    // "0.00" with the given places, no grouping.
    QString toString(int places = 2) const;
    // "###,##0.00": thousands grouped with commas.
    QString toGroupedString(int places = 2) const;
    // For binding: the exact decimal text, which the server casts to numeric.
    QVariant toSql() const;

    // this × percent / 100, rounded to places.
    Amount percent(const Amount& percent, int places = 2) const;
    // this × an exact decimal factor (up to 9 decimals, e.g. "0.013453"), rounded to places.
    // Throws ConversionError when the factor is not a plain decimal.
    Amount times(QStringView factor, int places = 2) const;

    Amount operator-() const { return Amount(-m_units); }
    Amount& operator+=(const Amount& o) {
        m_units += o.m_units;
        return *this;
    }
    Amount& operator-=(const Amount& o) {
        m_units -= o.m_units;
        return *this;
    }
    friend Amount operator+(Amount a, const Amount& b) { return a += b; }
    friend Amount operator-(Amount a, const Amount& b) { return a -= b; }
    friend constexpr auto operator<=>(const Amount&, const Amount&) = default;

private:
    constexpr explicit Amount(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

// The places amounts are kept to in this session: 2, or under FOUR-DIGIT=YES the length of
// the session's decimal-places text (at most 4).
int amountPlaces(const Session& session);

// Text typed into an amount field, rounded; 0 for anything that is not a plain number.
Amount roundamount(const QString& text, int places = 2);
QString formatamount(const Amount& value, int places = 2);
// formatamount of roundamount.
QString formatamounttext(const QString& text, int places = 2);

} // namespace orv
