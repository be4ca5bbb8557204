/*
 * Saves invoice and cash receipt rows, small client and contract updates, document-number lookups
 * and a few single-row reads, each as one statement on the connection passed in, and holds the
 * fixed SQL texts of the billing lists. The two save functions share checkMode, which refuses any
 * mode but Insert or Edit before a statement is built; Insert writes a new row and Edit rewrites
 * the row found by its number. Amounts go to the database through Amount::toSql and come back
 * through Amount::fromSql. The billingqueries functions only return text for the caller to run.
 */
#include "BillingFunction.h"

#include "AppSettings.h"
#include "ChequeStates.h"
#include "DataAccess.h"
#include "Dialect.h"
#include "Errors.h"
#include "TextRoutines.h"

namespace orv {

namespace {

// The two accepted modes; the comparison is exact, so a mode typed in another case, such as
// insert, is refused.
const QString kInsert = QStringLiteral("Insert");
const QString kEdit = QStringLiteral("Edit");

// Throws DbError before any query is prepared, so a bad mode writes nothing.
void checkMode(const QString& mode) {
    if (mode != kInsert && mode != kEdit)
        throw DbError(QStringLiteral("Unknown save mode: ") + mode);
}

QString num(int n) {
    return QString::number(n);
}

} // namespace

// Edit cannot renumber an invoice: inv_no is only the where key of the update, so the row written
// is the one already carrying row.inv_no.
void invoicesave(const QString& mode, const InvoiceRow& row, const QSqlDatabase& db) {
    checkMode(mode);
    SqlQuery q(db);
    if (mode == kInsert)
        q.prepare(QStringLiteral(
            "insert into invoice ( inv_no , fy , firm , ddate , billtime , id  , sn , naration  "
            ", period  , amount , staff  , remarks, paid, salestype ) \n"
            "values ( :inv_no , :fy , :firm , :ddate , :billtime , :id  , :sn , :naration  , "
            ":period  , :amount , :staff  , :remarks, :paid, :salestype ) "));
    else
        q.prepare(QStringLiteral(
            "update invoice set fy=:fy , firm=:firm , ddate=:ddate , billtime=:billtime , id=:id  "
            ", sn=:sn , naration=:naration  , period=:period  , amount=:amount , staff=:staff  , "
            "remarks=:remarks, paid=:paid, salestype=:salestype where inv_no=:inv_no "));
    // Both texts use all fourteen names, so one bind chain serves either mode; in Edit :inv_no
    // picks the row instead of setting a column.
    q.bind(QStringLiteral(":inv_no"), row.inv_no)
        .bind(QStringLiteral(":fy"), row.fy)
        .bind(QStringLiteral(":firm"), row.firm)
        .bind(QStringLiteral(":ddate"), row.ddate)
        .bind(QStringLiteral(":billtime"), row.billtime)
        .bind(QStringLiteral(":id"), row.id)
        .bind(QStringLiteral(":sn"), row.sn)
        .bind(QStringLiteral(":naration"), row.naration)
        .bind(QStringLiteral(":period"), row.period)
        .bind(QStringLiteral(":amount"), row.amount.toSql())
        .bind(QStringLiteral(":staff"), row.staff)
        .bind(QStringLiteral(":remarks"), row.remarks)
        .bind(QStringLiteral(":paid"), row.paid.toSql())
        .bind(QStringLiteral(":salestype"), row.salestype)
        .exec();
}

// Edit rewrites every column but cheque_state, which only an insert sets, and r_no, which names
// the row; new is written as 1 in both modes.
void cashreceiptsave(const QString& mode, const CashReceiptRow& row, const QSqlDatabase& db) {
    checkMode(mode);
    // Kept prepared: a receipt's row is written under the receipt number's key lock.
    QString text;
    if (mode == kInsert)
        text = QStringLiteral(
            "insert into cashreceipt (  r_no , fy , firm , id ,sn  , inv_no , amount , staff , "
            "cash , bankname ,chequeno ,cheque_date ,ac_code ,userid, deposit_date, ddate, total, "
            "discount, tds, new, remarks, mobileno, docno, staff1, ledgerpost, cheque_state )\n"
            " values (  :r_no , :fy , :firm , :id ,:sn  , :inv_no , :amount , :staff , :cash , "
            ":bankname ,:chequeno ,:cheque_date ,:ac_code ,:userid, :deposit_date, :ddate, "
            ":total, :discount, :tds, :new, :remarks, :mobileno, :docno, :staff1, :ledgerpost, "
            ":cheque_state ) ");
    else
        text = QStringLiteral(
            " update cashreceipt set  fy=:fy , firm=:firm , id=:id ,sn=:sn  , inv_no=:inv_no , "
            "amount=:amount , staff=:staff , \n"
            " cash=:cash , bankname=:bankname ,chequeno=:chequeno ,cheque_date=:cheque_date "
            ",ac_code=:ac_code ,userid=:userid, deposit_date=:deposit_date, ddate=:ddate, "
            "total=:total, \n"
            " discount=:discount, tds=:tds, new=:new, remarks=:remarks, mobileno=:mobileno, "
            "docno=:docno, staff1=:staff1, ledgerpost=:ledgerpost where r_no=:r_no ");
    // Every name in this map appears in both texts; :cheque_state is added below only for Insert
    // because the update text has no such name.
    QVariantMap binds{{QStringLiteral(":r_no"), row.r_no},
                      {QStringLiteral(":fy"), row.fy},
                      {QStringLiteral(":firm"), row.firm},
                      {QStringLiteral(":id"), row.id},
                      {QStringLiteral(":sn"), row.sn},
                      {QStringLiteral(":inv_no"), row.inv_no},
                      {QStringLiteral(":amount"), row.amount.toSql()},
                      {QStringLiteral(":staff"), row.staff},
                      {QStringLiteral(":cash"), row.cash ? 1 : 0},
                      {QStringLiteral(":bankname"), row.bankname},
                      {QStringLiteral(":chequeno"), row.chequeno},
                      {QStringLiteral(":cheque_date"), row.cheque_date},
                      {QStringLiteral(":ac_code"), row.ac_code},
                      {QStringLiteral(":userid"), row.userid},
                      {QStringLiteral(":deposit_date"), row.deposit_date},
                      {QStringLiteral(":ddate"), row.ddate},
                      {QStringLiteral(":total"), row.total.toSql()},
                      {QStringLiteral(":discount"), row.discount.toSql()},
                      {QStringLiteral(":tds"), row.tds.toSql()},
                      // The yes/no columns are 0/1 numbers here.
                      {QStringLiteral(":new"), 1},
                      {QStringLiteral(":remarks"), row.remarks},
                      {QStringLiteral(":mobileno"), row.mobileno},
                      {QStringLiteral(":docno"), row.docno},
                      {QStringLiteral(":staff1"), row.staff1},
                      {QStringLiteral(":ledgerpost"), row.ledgerpost ? 1 : 0}};
    // A new cheque is received, even one taken with an invoice and so marked posted; the
    // caller keeps its history.
    if (mode == kInsert)
        binds.insert(QStringLiteral(":cheque_state"), row.cash
                                                          ? QVariant(QMetaType(QMetaType::QString))
                                                          : QVariant(chequestate::kReceived));
    // The map goes with the text to lookupRow on db. On Insert a cash receipt carries a null
    // cheque_state and a cheque carries Received; the receipt book counts the null as settled
    // because its test is cheque_state is distinct from 'Bounced'.
    lookupRow(text, binds, db);
}

// Matches by clientinfo id; an id with no row changes nothing.
void clientmobilesave(int id, const QString& mobile, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(QStringLiteral("update clientinfo set mobile=:mobile where id=:id"))
        .bind(QStringLiteral(":mobile"), mobile)
        .bind(QStringLiteral(":id"), id)
        .exec();
}

// Any null result from scalar is returned as an empty QString.
QString billingfirmtype(int firm, const QSqlDatabase& db) {
    const QVariant v = scalar(QStringLiteral("select firmtype from firms where firm=:nfirm"),
                              {{QStringLiteral(":nfirm"), firm}}, db);
    return v.isNull() ? QString() : v.toString();
}

// Delegates to nextcode on invoice.inv_no, restricted to rows whose fy equals the quoted prefix,
// so each fiscal-year prefix keeps its own serial.
QString nextinvoiceno(const Dialect& d, const QString& prefix, const QString& head2,
                      const QString& head3, const QSqlDatabase& db) {
    return nextcode(d, prefix, head2, head3, QStringLiteral("invoice"), QStringLiteral("inv_no"),
                    QStringLiteral("fy=") + quoted(prefix), db);
}

// The server function next_receipt_no picks the number; :lock is true only when db is inside a
// transaction, so a number fetched outside one takes no lock.
QString nextreceiptno(const Dialect&, const QString& prefix, int firm, const QString& firmType,
                      const QSqlDatabase& db) {
    // One round trip: a posting holds the key lock from here to its commit.
    return lookupValue(QStringLiteral("select next_receipt_no(:fy, :firm, :firmtype, :lock)"),
                       {{QStringLiteral(":fy"), prefix},
                        {QStringLiteral(":firm"), firm},
                        {QStringLiteral(":firmtype"), firmType},
                        {QStringLiteral(":lock"), inTransaction(db)}},
                       db)
        .toString();
}

// The dialect builds the call text with the id as literal text; only the first returned row is
// read, and with no row both fields stay empty.
StaffContact emplistbyid(const Dialect& d, int staffId, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(d.procedureCall(QStringLiteral("sp_EmplistById"), {num(staffId)}));
    StaffContact c;
    if (q.next()) {
        c.email = q.value(QStringLiteral("email")).toString();
        c.mobileno = q.value(QStringLiteral("mobileno")).toString();
    }
    return c;
}

// Reads the due column of the first row only; with no row the result is a default-constructed
// Amount.
Amount invoiceclientdue(const Dialect& d, int sn, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.exec(d.procedureCall(QStringLiteral("sp_InvoiceclientDue"), {num(sn)}));
    return q.next() ? Amount::fromSql(q.value(QStringLiteral("due"))) : Amount();
}

// No row gives nullopt; a row whose annualfee is null still gives a value, whatever
// Amount::fromSql makes of that null.
std::optional<Amount> clientannualfee(int sn, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("select annualfee From client where sn=:sn"))
        .bind(QStringLiteral(":sn"), sn)
        .exec();
    if (!q.next())
        return std::nullopt;
    return Amount::fromSql(q.value(0));
}

// Writes the fee of contract row sn; an unknown sn updates nothing.
void clientannualfeesave(int sn, const Amount& fee, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(QStringLiteral("update client set annualfee=:annualfee where sn=:sn"))
        .bind(QStringLiteral(":annualfee"), fee.toSql())
        .bind(QStringLiteral(":sn"), sn)
        .exec();
}

// Keys run from head_office_email1 to head_office_email<count>, in that order; values are trimmed
// and blank ones skipped, so with count 3 and only the second key set the list holds one address,
// and a count of 0 or less gives an empty list.
QStringList headofficeemails(int count) {
    const AppSettings settings;
    QStringList out;
    for (int i = 1; i <= count; ++i) {
        const QString address =
            settings.value(QStringLiteral("notices/head_office_email%1").arg(i), QString())
                .trimmed();
        if (!address.isEmpty())
            out << address;
    }
    return out;
}

namespace billingqueries {

QString staffList() {
    return QStringLiteral("select * from emplist where department=1 order by empname");
}

QString serviceTypes() {
    return QStringLiteral("select * from SERVICE_TYPE order by SN");
}

QString activeFirms() {
    return QStringLiteral("select * from firms where active=1 order by firm");
}

// Both texts list the same bank accounts; only the sort key differs.
QString bankAccounts(bool byShortName) {
    return byShortName ? QStringLiteral("select * from ac_code where bank=1 ORDER BY shortname ")
                       : QStringLiteral("select * from ac_code where bank=1 order by ac_code");
}

// Invoices of contract row sn still owing (amount differs from paid) and not cancelled, oldest
// first; sn is an int, so it is appended unquoted.
QString unpaidInvoices(int sn) {
    return QStringLiteral("select d.empname, b.bs_date, a.*, a.amount-a.paid as due, c.firmname, "
                          "c.shortfirm from invoice a left join calendar b on a.ddate=b.ad_date "
                          "left join firms c on c.firm=a.firm left join emplist d on "
                          "a.staff=d.id where amount<>paid and a.cancelled_at is null and sn=") +
           num(sn) + QStringLiteral(" order by a.ddate, a.inv_no");
}

// Subquery f groups the uncancelled receipts by invoice number, summing their discounts and taking
// their latest calendar date; due is 0 for a cancelled invoice.
QString clientInvoices(int id) {
    return QStringLiteral(
               " select a.*, b.empname, C.bs_date, \n"
               " d.firmname as clientname, e.address, "
               "case when a.cancelled_at is null then a.amount-a.paid else 0 end as due, "
               "f.discount, f.r_date \n"
               " from invoice a \n"
               " left join emplist b on a.staff=b.id \n"
               " LEFT JOIN CALENDAR C ON A.DDATE=C.AD_DATE \n"
               " left join client d on a.sn=d.sn \n"
               " left join clientinfo e on d.id=e.id \n"
               " left join (select max(b.bs_date) as r_date, inv_no, sum(discount) as "
               "discount from cashreceipt a left join calendar b on a.ddate=b.ad_date ") +
           // Only this client's receipts: the others would all be read and dropped by the join.
           QStringLiteral(
               "where a.cancelled_at is null and a.inv_no in (select inv_no from invoice "
               "where id=") +
           num(id) +
           QStringLiteral(") group by inv_no ) f on a.inv_no=f.inv_no  \n"
                          " where a.id=") +
           num(id) + QStringLiteral(" \n order by a.ddate desc, a.inv_no desc ");
}

// Leaves :inv_no as a placeholder, so the caller must prepare the text and bind the invoice
// number.
QString invoiceForEdit() {
    return QStringLiteral(
        " select b.bs_Date, a.*, c.firmname, d.shortfirm, e.address, f.empname, g.service_type, "
        "e.mobile from invoice a left join calendar b on a.ddate=b.ad_date \n"
        " left join client c on a.sn=c.sn \n"
        " left join firms d on a.firm=d.firm \n"
        " left join clientinfo e on a.id=e.id \n"
        " left join emplist f on a.staff=f.id \n"
        " left join service_type g on a.salestype=g.salestype \n"
        " where a.inv_no=:inv_no");
}

} // namespace billingqueries

} // namespace orv
