/*
 * Works out a hardware bill's figures and carries the bill from typed lines to posted rows.
 * HardwareItem derives amount, total, income and expenses from qty, rate, inhouse, cost and
 * margin. HardwareWorkTable checks each item and stores it as a numbered line in the user's work
 * table, keyed by station; it also lists and sums those lines. HardwareBillPosting checks the bill
 * as a whole. Then, in one transaction, it draws an invoice number, copies every line of the
 * station into hardwarebill and deletes them from the work table. savedAfterFailure lets a caller
 * learn, after an exception, whether that bill still reached hardwarebill.
 */
#include "HardwareBillPosting.h"

#include "Calendar.h"
#include "DataAccess.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QTime>
#include <QtNumeric>

namespace orv {

namespace {

// Used both by the bill check and by post, so both cases give the same message.
const QString kNoItems = QStringLiteral("There is no item to post: add the bill's items first.");

// hardwarebill keeps 50 characters of the particular.
constexpr int kParticularLength = 50;
// More pieces than any bill has; keeps qty × rate within reach of the amount column.
constexpr int kMaxQty = 999999;

} // namespace

// Only "S" gets 50; every other text, P included, gets 70.
Amount HardwareItem::marginFor(const QString& type) {
    return Amount::fromWhole(type == QLatin1String("S") ? 50 : 70);
}

// Multiplies in whole units with an overflow test. On overflow the result is pinned at the largest
// value instead of wrapping, so the amount range check in validate sees an out-of-range amount.
// Otherwise the result is rounded to 2 places.
Amount HardwareItem::amount() const {
    qint64 units = 0;
    if (qMulOverflow(rate.units(), qint64(qty), &units))
        return Amount::fromUnits(std::numeric_limits<qint64>::max());
    return Amount::fromUnits(units).rounded(2);
}

// Can be below zero; validate refuses such an item.
Amount HardwareItem::total() const {
    return amount() - inhouse - cost;
}

// The margin is applied to the total, not to the amount, and rounded to 2 places.
Amount HardwareItem::expenseShare() const {
    return total().percent(margin, 2);
}

// The share moves from income to expenses, so income + expenses = inhouse + total + cost = amount
// whatever the margin. Example: amount 200.00, inhouse 20.00, cost 50.00 gives income + expenses =
// 200.00.
Amount HardwareItem::income() const {
    return inhouse + (total() - expenseShare());
}

Amount HardwareItem::expenses() const {
    return cost + expenseShare();
}

// Income and expenses are fixed into the line here. Amount and total are not stored:
// linesStatement works them out from qty and rate.
HardwareLine HardwareItem::line(int sn) const {
    HardwareLine l;
    l.sn = sn;
    l.particular = particular;
    l.type = type;
    l.qty = qty;
    l.rate = rate;
    l.inhouse = inhouse;
    l.cost = cost;
    l.margin = margin;
    l.income = income();
    l.expenses = expenses();
    return l;
}

// The table name comes from the user id alone; the station value keeps workstations apart inside
// it.
HardwareWorkTable::HardwareWorkTable(const Dialect& dialect, int userId, QString station)
    : m_dialect(dialect), m_userId(userId), m_table(hardwareWorkTable(userId)),
      m_station(std::move(station)) {}

void HardwareWorkTable::create(const QSqlDatabase& db) const {
    createtemptable(QStringLiteral("HARDWARE"), m_userId, db);
}

// Collects every refusal, in screen order. add reports only the first one.
Refusals HardwareWorkTable::validate(const HardwareItem& i) {
    Refusals r;
    if (i.particular.trimmed().isEmpty())
        r.append({QStringLiteral("txtparticular"),
                  QStringLiteral("Particular: enter what the item is.")});
    checkText(r, QStringLiteral("txtparticular"), QStringLiteral("Particular"), i.particular,
              kParticularLength);
    if (i.type != QLatin1String("S") && i.type != QLatin1String("P"))
        r.append({QStringLiteral("cbotype"), QStringLiteral("Type: choose S or P.")});
    // Also catches the -1 that the screen's item() gives for text that is not a whole number.
    if (i.qty < 0 || i.qty > kMaxQty)
        r.append({QStringLiteral("txtqty"),
                  QStringLiteral("Qty: a whole number from 0 to %1.").arg(kMaxQty)});
    checkAmountRange(r, QStringLiteral("txtrate"), QStringLiteral("Rate"), i.rate);
    checkAmountRange(r, QStringLiteral("txtinhouse"), QStringLiteral("Inhouse"), i.inhouse);
    checkAmountRange(r, QStringLiteral("txtcost"), QStringLiteral("Cost"), i.cost);
    checkAmountRange(r, QStringLiteral("txtmargin"), QStringLiteral("Margin"), i.margin,
                     Amount::fromWhole(100));
    // Amount and total are checked only when every typed field passed, so they are never worked
    // out from refused values.
    if (r.isEmpty()) {
        checkAmountRange(r, QStringLiteral("txtamount"), QStringLiteral("Amount"), i.amount());
        if (i.total() < Amount())
            r.append({QStringLiteral("txttotal"),
                      QStringLiteral("Total: the amount less inhouse and cost is below 0; the "
                                     "item is not added.")});
    }
    return r;
}

// The sn is the next number among this station's lines only. It is drawn and saved in one
// transaction, so the numbering and the saved line commit together.
int HardwareWorkTable::add(const HardwareItem& item, const QSqlDatabase& db) const {
    const Refusals refused = validate(item);
    if (!refused.isEmpty())
        throw PostingRefused(refused.first());
    Transaction t(db);
    const int sn = nextnumber(m_dialect, m_table, QStringLiteral("sn"),
                              QStringLiteral("station=") + quoted(m_station), db);
    hardwaretempsave(m_table, m_station, item.line(sn), db);
    t.commit();
    return sn;
}

void HardwareWorkTable::remove(int sn, const QSqlDatabase& db) const {
    deleterows(m_table,
               QStringLiteral("sn=") + QString::number(sn) + QStringLiteral(" and station=") +
                   quoted(m_station),
               db);
}

// post appends " for update" to this text, so it must end with its order by clause.
QString HardwareWorkTable::linesStatement() const {
    return QStringLiteral(
               "select *, qty*rate  as amount ,  (qty*rate)-inhouse-cost as total from ") +
           m_table + QStringLiteral(" where station=:station order by sn");
}

QVariantMap HardwareWorkTable::binds() const {
    return {{QStringLiteral(":station"), m_station}};
}

// Amount and total are summed from qty and rate. Income and expenses are summed as stored when
// each line was added. If the query returns no row, every total stays at zero.
HardwareWorkTable::Totals HardwareWorkTable::totals(const QSqlDatabase& db) const {
    SqlQuery q(db);
    q.prepare(QStringLiteral("select sum(qty*rate) as amount, sum(cost) as cost, sum(inhouse)as "
                             "inhouse, sum( (qty*rate)-cost-inhouse ) as total,  sum(income) as "
                             "income, sum(expenses) as expenses from ") +
              m_table + QStringLiteral(" where station=:station"))
        .bind(QStringLiteral(":station"), m_station)
        .exec();
    Totals t;
    if (q.next()) {
        t.amount = Amount::fromSql(q.value(QStringLiteral("amount")));
        t.inhouse = Amount::fromSql(q.value(QStringLiteral("inhouse")));
        t.cost = Amount::fromSql(q.value(QStringLiteral("cost")));
        t.total = Amount::fromSql(q.value(QStringLiteral("total")));
        t.income = Amount::fromSql(q.value(QStringLiteral("income")));
        t.expenses = Amount::fromSql(q.value(QStringLiteral("expenses")));
    }
    return t;
}

// Copies the session's values when it is built, so later changes to the session do not reach an
// existing document.
HardwareBillDocument HardwareBillDocument::forSession(const Session& session,
                                                      const QString& station) {
    HardwareBillDocument d;
    d.prefix = session.curprefix;
    d.fyStart = session.fystart;
    d.fyEnd = session.fyend;
    d.workingDate = session.gDate;
    d.firm = session.curfirm;
    d.userId = session.gUserId;
    d.station = station;
    return d;
}

HardwareBillPosting::HardwareBillPosting(HardwareBillDocument document, Dialect dialect)
    : m_doc(std::move(document)), m_dialect(dialect) {}

// Collects every refusal for the bill, unlike the item check, which is reported one at a time. The
// line count is taken for this station only.
Refusals HardwareBillPosting::validate(const QSqlDatabase& db) const {
    Refusals r;
    const HardwareBillDocument& d = m_doc;
    if (!bsdateexists(d.billDateText, db))
        r.append({QStringLiteral("txtbs_date1"),
                  QStringLiteral("Bill Date: not a day of the calendar.")});
    checkFiscalPeriod(r, QString(), d.workingDate, d.fyStart, d.fyEnd);
    if (d.clientId <= 0 || d.sn <= 0)
        r.append(
            {QStringLiteral("txtid"), QStringLiteral("Client: pick the client the bill is for.")});
    checkText(r, QStringLiteral("txtClientname"), QStringLiteral("Client Name"), d.clientName);
    const HardwareWorkTable lines(m_dialect, d.userId, d.station);
    if (countrows(m_dialect, lines.table(), QStringLiteral("station=") + quoted(d.station), db) ==
        0)
        r.append({QStringLiteral("txtparticular"), kNoItems});
    return r;
}

HardwareBillPosted HardwareBillPosting::post(const QSqlDatabase& db) {
    const HardwareBillDocument& d = m_doc;
    const HardwareWorkTable lines(m_dialect, d.userId, d.station);
    // Cleared before anything else, so a failure before an invoice number is drawn leaves
    // savedAfterFailure answering false.
    m_number.clear();
    Transaction t(db);
    HardwareBillRow row;
    // The number is drawn within the current fiscal year prefix and inside the transaction.
    row.inv_no = nextcode(m_dialect, d.prefix, QStringLiteral("A"), QStringLiteral("HD"),
                          QStringLiteral("hardwarebill"), QStringLiteral("inv_no"),
                          QStringLiteral("fy=") + quoted(d.prefix), db);
    m_number = row.inv_no;
    step(PostStep::Numbered);
    row.entryid = d.entryId;
    row.firm = d.firm;
    row.fy = d.prefix;
    row.billtime = timetext(QTime::currentTime());
    row.ddate = d.workingDate;
    row.clid = d.clientId;
    row.sn = d.sn;
    row.clientname = d.clientName;

    // Read to the end before writing: the connection holds one result at a time.
    QList<std::pair<HardwareLine, Amount>> items;
    {
        // for update locks this station's lines for the rest of the transaction while they are
        // copied.
        SqlQuery q(db);
        q.prepare(lines.linesStatement() + QStringLiteral(" for update"))
            .bind(QStringLiteral(":station"), d.station)
            .exec();
        while (q.next()) {
            HardwareItem item;
            item.particular = q.value(QStringLiteral("particular")).toString();
            item.type = q.value(QStringLiteral("type")).toString();
            item.qty = q.value(QStringLiteral("qty")).toInt();
            item.rate = Amount::fromSql(q.value(QStringLiteral("rate")));
            item.inhouse = Amount::fromSql(q.value(QStringLiteral("inhouse")));
            item.cost = Amount::fromSql(q.value(QStringLiteral("cost")));
            item.margin = Amount::fromSql(q.value(QStringLiteral("margin")));
            HardwareLine line = item.line(q.value(QStringLiteral("sn")).toInt());
            // As the line was saved: its income and expenses were worked out when it was
            // added.
            line.income = Amount::fromSql(q.value(QStringLiteral("income")));
            line.expenses = Amount::fromSql(q.value(QStringLiteral("expenses")));
            // The amount is worked out again from qty and rate, rounded, rather than taken from
            // the query's unrounded qty*rate.
            items.append({line, item.amount()});
        }
    }
    for (const auto& [line, amount] : items) {
        row.line = line;
        row.amount = amount;
        // Lines are numbered one after another within the bill, in sn order.
        ++row.serial;
        hardwarebillsave(row, db);
    }
    // Lines may have gone since validate ran. With none written, this throws before commit, so no
    // empty bill is posted.
    if (row.serial == 0)
        throw PostingRefused({QStringLiteral("txtparticular"), kNoItems});
    step(PostStep::DocumentWritten);
    // The lines are deleted in the same transaction as the bill rows, so the bill and the emptied
    // work table commit together.
    deleterows(lines.table(), QStringLiteral("station=") + quoted(d.station), db);
    step(PostStep::Committing);
    t.commit();
    // Returns the invoice number and how many lines were written.
    return {row.inv_no, row.serial};
}

// Looks for rows carrying both the drawn invoice number and the entry id, using a separate lookup
// connection set up like the given database.
std::optional<bool> HardwareBillPosting::savedAfterFailure(const QSqlDatabase& like) const {
    if (m_number.isEmpty())
        return false;
    return countAside(
        like, QStringLiteral("orvante_hardwarebill_lookup"),
        QStringLiteral("select count(*) from hardwarebill where inv_no=:inv_no and "
                       "entryid=:entryid"),
        {{QStringLiteral(":inv_no"), m_number}, {QStringLiteral(":entryid"), m_doc.entryId}});
}

} // namespace orv
