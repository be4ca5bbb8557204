/*
 * Reads, checks and writes the per-account cheque print positions kept in cheque_slip_print. The
 * columns() table ties each position index to its table column, setup control, caption and opening
 * value. Every loop here walks it by index, so its order must match the Position enum and the
 * stored procedure's parameters. read and first turn a row into a ChequeSlipLayout;
 * ChequeSlipSetup validates the typed texts, converts them to numbers and posts them through
 * sp_ChequeSlipPrintSetup in a transaction.
 */
#include "ChequeSlip.h"

#include "Amount.h"
#include "Db.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace orv {

namespace {

// The most a position or margin may be: far beyond any sheet, short of nonsense.
constexpr double kMostPosition = 99999;

// A number as the setup shows it ("1,040.00") or as typed; nothing for anything else.
std::optional<double> positionValue(const QString& text) {
    QString plain = text.trimmed();
    // Commas are dropped so the grouped form the setup shows reads back: "1,040.00" becomes
    // "1040.00".
    plain.remove(QLatin1Char(','));
    if (plain.isEmpty())
        return std::nullopt;
    const std::optional<Amount> a = Amount::parse(plain, Amount::kMaxPlaces);
    if (!a)
        return std::nullopt;
    return a->toString(Amount::kMaxPlaces).toDouble();
}

ChequeSlipLayout fromRecord(SqlQuery& q) {
    ChequeSlipLayout l;
    // Columns are read by name, so the order of select * does not matter; the right_address
    // columns are not in columns(), so the setup never writes them.
    l.acCode = q.value(QStringLiteral("ac_code")).toInt();
    const auto& cols = ChequeSlipLayout::columns();
    for (int i = 0; i < ChequeSlipLayout::Count; ++i)
        l.at[size_t(i)] = q.value(QLatin1String(cols[size_t(i)].column)).toDouble();
    l.addressTop = q.value(QStringLiteral("right_address_top")).toDouble();
    l.addressLeft = q.value(QStringLiteral("right_address_left")).toDouble();
    return l;
}

} // namespace

const std::array<ChequeSlipLayout::Column, ChequeSlipLayout::Count>& ChequeSlipLayout::columns() {
    // Entry i must be Position i, because the layout's at[], the setup's m_fields and the
    // procedure's :p(i+1) all use the same index; the eight date-digit entries open empty.
    static const std::array<Column, Count> c{{
        {"top_margin", "top_margin", "Top Margin", "3"},
        {"left_date_top", "Left_Date_Top", "Left Date Top", "40"},
        {"left_date_left", "Left_Date_Left", "Left Date Left", "306"},
        {"left_party_top", "Left_Party_Top", "Left Party Top", "85"},
        {"left_party_left", "Left_Party_Left", "Left Party Left", "260"},
        {"left_naration_top", "Left_Naration_Top", "Left Naration Top", "105"},
        {"left_naration_left", "Left_Naration_Left", "Left Naration Left", "275"},
        {"left_amount_top", "Left_Amount_Top", "Left Amount Top", "207"},
        {"left_amount_left", "Left_Amount_Left", "Left Amount Left", "300"},
        {"right_date_top", "Right_Date_Top", "Right Date Top", "30"},
        {"right_date_left", "Right_Date_Left", "Right Date Left", "968"},
        {"right_party_top", "Right_Party_Top", "Right Party Top", "70"},
        {"right_party_left", "Right_Party_Left", "Right Party Left", "500"},
        {"right_inwords_top", "Right_Inwords_Top", "Right Inwords Top", "110"},
        {"right_inwords_left", "Right_Inwords_Left", "Right Inwords Left", "550"},
        {"right_amount_top", "Right_Amount_Top", "Right Amount Top", "140"},
        {"right_amount_left", "Right_Amount_Left", "Right Amount Left", "923"},
        {"day1", "txtday1", "Right DAY 1", ""},
        {"day2", "txtday2", "Right DAY 2", ""},
        {"month1", "txtmonth1", "Right MONTH 1", ""},
        {"month2", "txtmonth2", "Right MONTH 2", ""},
        {"year1", "txtyear1", "Right YEAR 1", ""},
        {"year2", "txtyear2", "Right YEAR 2", ""},
        {"year3", "txtyear3", "Right YEAR 3", ""},
        {"year4", "txtyear4", "Right YEAR 4", ""},
    }};
    return c;
}

std::optional<ChequeSlipLayout> ChequeSlipLayout::read(int acCode, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("select * from cheque_slip_print where ac_code=:ac_code"))
        .bind(QStringLiteral(":ac_code"), acCode)
        .exec();
    // An account with no row yields nothing rather than a zeroed layout.
    if (!q.next())
        return std::nullopt;
    return fromRecord(q);
}

std::optional<ChequeSlipLayout> ChequeSlipLayout::first(const QSqlDatabase& db) {
    SqlQuery q(db);
    // The lowest ac_code's row; an empty table yields nothing.
    q.exec(QStringLiteral("select * from cheque_slip_print order by ac_code limit 1"));
    if (!q.next())
        return std::nullopt;
    return fromRecord(q);
}

Refusals ChequeSlipSetup::validate() const {
    Refusals r;
    // One to nine digits only, which keeps the code inside int range for toInt in layout(); a
    // sign, inner spaces or decimals are refused.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,9}$"));
    if (!whole.match(acCode.trimmed()).hasMatch())
        r.append({QStringLiteral("txtac_code"),
                  QStringLiteral("Ac Code: enter the bank account's code, a whole number.")});
    const auto& cols = ChequeSlipLayout::columns();
    for (int i = 0; i < ChequeSlipLayout::Count; ++i) {
        const ChequeSlipLayout::Column& c = cols[size_t(i)];
        const QString caption = QLatin1String(c.caption);
        const QString field = QLatin1String(c.field);
        const QString text = texts[size_t(i)].trimmed();
        // Every field is checked and each fault appended, so the refusals name all bad fields in
        // column order; an empty field gets its own message before any parsing.
        if (text.isEmpty()) {
            r.append({field, caption + QStringLiteral(": enter a number.")});
            continue;
        }
        const std::optional<double> v = positionValue(text);
        if (!v)
            r.append({field, caption + QStringLiteral(": \"%1\" is not a number.").arg(text)});
        else if (*v < 0 || *v > kMostPosition)
            r.append(
                {field,
                 caption + QStringLiteral(": enter a number from 0 to %1.").arg(kMostPosition)});
    }
    return r;
}

ChequeSlipLayout ChequeSlipSetup::layout() const {
    ChequeSlipLayout l;
    l.acCode = acCode.trimmed().toInt();
    for (int i = 0; i < ChequeSlipLayout::Count; ++i)
        l.at[size_t(i)] = positionValue(texts[size_t(i)]).value_or(0);
    return l;
}

void ChequeSlipSetup::post(const QSqlDatabase& db) const {
    const ChequeSlipLayout l = layout();
    // Builds "select sp_ChequeSlipPrintSetup(:p0, :p1, …, :p25)": :p0 is the account, then :p1 is
    // top_margin through :p25 year4, since Count is 25.
    QString call = QStringLiteral("select sp_ChequeSlipPrintSetup(:p0");
    for (int i = 1; i <= ChequeSlipLayout::Count; ++i)
        call += QStringLiteral(", :p%1").arg(i);
    call += QLatin1Char(')');
    // Commit comes only after exec returns; an exception from exec skips it.
    Transaction t(db);
    SqlQuery q(db);
    q.prepare(call).bind(QStringLiteral(":p0"), l.acCode);
    for (int i = 0; i < ChequeSlipLayout::Count; ++i)
        q.bind(QStringLiteral(":p%1").arg(i + 1), l.at[size_t(i)]);
    q.exec();
    t.commit();
}

QString chequeslipsetuplist() {
    // The code first, as the setup's fields have it; the first of two columns of one name
    // is the one shown.
    return QStringLiteral("select a.ac_code, b.particular, a.* from cheque_slip_print a left "
                          "join ac_code b on a.ac_code=b.ac_code order by a.ac_code");
}

} // namespace orv
