/*
 * Builds the SQL texts of the invoice book and the receipt book, and carries a few small receipt
 * and invoice updates. Each book describes its grid as Column entries and its look-ups as Join
 * entries keyed by a table letter. The List form selects every column with every join, while Page
 * first picks one page of keys in a subquery that joins only what its conditions and sort mention
 * (joinsFor), then joins those rows back to the full row. Position numbers the same keys to find
 * one row's place, and Totals counts and sums over them. Every form rebuilds the where text from
 * the same filter.
 */
#include "BookFunction.h"

#include "Calendar.h"
#include "ConfigLookups.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QRegularExpression>
#include <QSet>

namespace orv {

namespace {

QString num(int n) {
    return QString::number(n);
}

// " order by" the clicked column (an ordinal, never a name: two columns may share one) with
// nulls where the old server put them, then the book's own order.
QString orderBy(const ListOrder& order, const QString& own) {
    // column is zero-based but SQL ordinals start at 1: column 3 descending gives order by 4 desc
    // nulls last followed by the own order, which breaks ties; a negative column means no title
    // was clicked.
    if (order.column < 0)
        return QStringLiteral(" order by ") + own;
    return QStringLiteral(" order by ") + num(order.column + 1) +
           (order.descending ? QStringLiteral(" desc nulls last, ")
                             : QStringLiteral(" asc nulls first, ")) +
           own;
}

// The client name search. With nothing typed every named row matches: the pattern would say
// no more, at the cost of folding the case of every name.
QString nameCondition(const Dialect& d, const QString& column, const QString& search) {
    if (search.isEmpty())
        return QStringLiteral(" and ") + column + QStringLiteral(" is not null ");
    // The dialect supplies the match operator, and likepattern turns the typed text into its
    // pattern.
    return QStringLiteral(" and ") + column + QLatin1Char(' ') + d.likeOperator() +
           QLatin1Char(' ') + likepattern(d, search);
}

} // namespace

namespace bookqueries {

namespace {

// A column of a book's list: its expression and its name, and what a title click on it sorts
// by when that is not the expression itself.
struct Column {
    // An empty sortBy, the default, makes sortExpression sort by the expression itself.
    Column(QString e, QString n, QString s = {})
        : expression(std::move(e)), name(std::move(n)), sortBy(std::move(s)) {}
    QString expression;
    QString name;
    QString sortBy;
};

// Emits expression as name in list order; the order matters because orderBy sorts by ordinal.
QString selectList(const QList<Column>& columns) {
    QStringList items;
    for (const Column& c : columns)
        items << c.expression + QStringLiteral(" as ") + c.name;
    return QStringLiteral(" select ") + items.join(QStringLiteral(", "));
}

// What a title click sorts by; empty for the book's own order.
QString sortExpression(const QList<Column>& columns, const ListOrder& order) {
    // A negative or out-of-range column gives an empty text, which orderByExpression turns into
    // the book's own order.
    if (order.column < 0 || order.column >= columns.size())
        return QString();
    const Column& c = columns.at(order.column);
    return c.sortBy.isEmpty() ? c.expression : c.sortBy;
}

// The order of orderBy with the expression instead of the column's ordinal, for a statement
// whose columns are not the list's.
QString orderByExpression(const QString& expression, const ListOrder& order, const QString& own) {
    if (expression.isEmpty())
        return QStringLiteral(" order by ") + own;
    // The own order follows the clicked expression so that rows with equal values keep one fixed
    // order, which limit and offset need to neither repeat nor skip rows between pages.
    return QStringLiteral(" order by ") + expression +
           (order.descending ? QStringLiteral(" desc nulls last, ")
                             : QStringLiteral(" asc nulls first, ")) +
           own;
}

// The invoice book's own order, and also the order the serial counts in.
const QString kInvoiceOrder = QStringLiteral("a.ddate, a.inv_no");
// For one invoice row, the calendar date of its latest reminder whose result is not failed;
// invoiceBookPage uses it in place of o.bs_date, since the per-row joins leave e and o out.
const QString kLastRemindedPerRow = QStringLiteral(
    "(select o.bs_date from calendar o where o.ad_date=(select max(r.remind_day) from "
    "duereminder_invoice ri join duereminder r on r.sno=ri.reminder where ri.inv_no=a.inv_no "
    "and r.result<>'failed'))");
// Counts over the whole filtered set in date and number order; a page computes it inside the key
// subquery, before limit applies, so a row keeps the same serial on any page.
const QString kInvoiceSerial =
    QStringLiteral("cast( row_number() over(order by a.ddate, a.inv_no) as int)");

// The list order is the grid's order: invoiceBookPage replaces index 1 with p.serial, so serial
// must stay second, and orderBy's ordinals count from this list.
QList<Column> invoiceColumns(const Dialect& d) {
    const QString nul = d.nullFunction();
    return {{QStringLiteral("a.pay_day"), QStringLiteral("pay_day")},
            // The serial follows date and number whatever the sort.
            {kInvoiceSerial, QStringLiteral("serial"), QStringLiteral("row(a.ddate, a.inv_no)")},
            {QStringLiteral("(getdate()::date - a.ddate)"), QStringLiteral("days")},
            {QStringLiteral("a.ddate"), QStringLiteral("ddate")},
            {QStringLiteral("c.bs_date"), QStringLiteral("bs_date")},
            {QStringLiteral("a.inv_no"), QStringLiteral("inv_no")},
            {QStringLiteral("a.id"), QStringLiteral("id")},
            {QStringLiteral("a.sn"), QStringLiteral("sn")},
            {QStringLiteral("d.firmname"), QStringLiteral("clientname")},
            {QStringLiteral("f.address"), QStringLiteral("address")},
            {QStringLiteral("f.telephone"), QStringLiteral("telephone")},
            {QStringLiteral("f.mobile"), QStringLiteral("mobile")},
            {QStringLiteral("a.naration"), QStringLiteral("naration")},
            {QStringLiteral("a.amount"), QStringLiteral("amount")},
            {nul + QStringLiteral("(j.discount,0)"), QStringLiteral("discount")},
            {QStringLiteral("a.paid-") + nul + QStringLiteral("(j.discount,0)"),
             QStringLiteral("paid")},
            // A cancelled invoice is owed nothing.
            {QStringLiteral("case when a.cancelled_at is null then a.amount-a.paid else 0 end"),
             QStringLiteral("due")},
            {QStringLiteral("a.staff"), QStringLiteral("staff")},
            {QStringLiteral("b.empname"), QStringLiteral("empname")},
            {QStringLiteral("g.bs_date"), QStringLiteral("bs_issue_date")},
            {QStringLiteral("h.bs_date"), QStringLiteral("bs_payment_date")},
            {QStringLiteral("o.bs_date"), QStringLiteral("last_reminded"),
             QStringLiteral("e.last_day")},
            {QStringLiteral("a.period"), QStringLiteral("period")},
            {QStringLiteral("a.remarks"), QStringLiteral("remarks")},
            {QStringLiteral("a.payment_date"), QStringLiteral("payment_date")},
            {QStringLiteral("a.issue_date"), QStringLiteral("issue_date")},
            {QStringLiteral("d.status"), QStringLiteral("status")},
            {QStringLiteral("f.platform_id"), QStringLiteral("platform_id")},
            {QStringLiteral("k.platform_type"), QStringLiteral("platform_type")},
            {QStringLiteral("f.program_type_id"), QStringLiteral("program_type_id")},
            {QStringLiteral("l.program_type"), QStringLiteral("program_type")},
            {QStringLiteral("f.program_version_id"), QStringLiteral("program_version_id")},
            {QStringLiteral("m.version_name"), QStringLiteral("version_name")},
            {QStringLiteral("f.compile_type_id"), QStringLiteral("compile_type_id")},
            {QStringLiteral("n.compile_type"), QStringLiteral("compile_type")},
            {QStringLiteral("a.prints"), QStringLiteral("prints")},
            {QStringLiteral("a.cancelled_at"), QStringLiteral("cancelled_at")},
            {QStringLiteral("a.cancel_reason"), QStringLiteral("cancel_reason")}};
}

// A join of a list, by the letter of the table it brings in and the letter it hangs on.
struct Join {
    // Alias letter of the table this join brings in.
    QChar letter;
    // Alias letter, other than a, that this join's on clause uses; null when the join hangs only
    // on a.
    QChar after;
    // The whole join clause; it may be empty, in which case it adds nothing.
    QString text;
};

// The joins whose letters the texts use (and those they hang on), in the list's order.
QString joinsFor(const QList<Join>& joins, const QStringList& texts) {
    // Matches a lowercase letter followed by a dot at a word boundary, such as the d of
    // d.firmname; uppercase aliases are not picked up.
    static const QRegularExpression used(QStringLiteral("\\b([a-z])\\."));
    // A searched name is no table.
    static const QRegularExpression literal(QStringLiteral("'[^']*'"));
    // With a where naming d.firmname and a sort of e.last_day, wanted holds d and e; a is gathered
    // too but matches no join.
    QSet<QChar> wanted;
    for (QString t : texts)
        for (auto it = used.globalMatch(t.remove(literal)); it.hasNext();)
            wanted.insert(it.next().captured(1).at(0));
    // Walks backwards so that a join listed after its parent adds that parent in one pass: a
    // wanted o adds e.
    for (auto it = joins.rbegin(); it != joins.rend(); ++it)
        if (wanted.contains(it->letter) && !it->after.isNull())
            wanted.insert(it->after);
    QString s;
    // Emits in list order rather than the order letters were found, so e's text precedes o's, as
    // listed.
    for (const Join& j : joins)
        if (wanted.contains(j.letter))
            s += j.text;
    return s;
}

// Each look-up finds at most one row by its key, so a statement that only counts, sums or
// orders the invoices leaves out those it does not use. The receipts' discounts are summed
// for every invoice at once, or (perRow) for each invoice of a page through the receipts'
// index; both read only the receipts that have a discount, which few do.
QList<Join> invoiceJoins(bool perRow = false) {
    // perRow changes only j, e and o: j becomes a lateral sum for each page row, while e and o
    // become empty because the page reads last_reminded through kLastRemindedPerRow.
    return {
        {u'b', {}, QStringLiteral(" left join emplist b on a.staff=b.id ")},
        {u'c', {}, QStringLiteral(" left join calendar c on a.ddate=c.ad_date ")},
        {u'd', {}, QStringLiteral(" left join client d on a.sn=d.sn ")},
        {u'f', {}, QStringLiteral(" left join clientinfo f on a.id=f.id ")},
        {u'g', {}, QStringLiteral(" left join calendar g on a.issue_date=g.ad_date ")},
        {u'h', {}, QStringLiteral(" left join calendar h on a.payment_date=h.ad_date ")},
        {u'j',
         {},
         perRow ? QStringLiteral(" left join lateral (select sum(r.discount) as discount from "
                                 "cashreceipt r where r.inv_no=a.inv_no and r.discount<>0 and "
                                 "r.cancelled_at is null) j "
                                 "on true ")
                : QStringLiteral(" left join (select r.inv_no, sum(r.discount) as discount from "
                                 "cashreceipt r where r.discount<>0 and r.cancelled_at is null "
                                 "group by r.inv_no) j on "
                                 "j.inv_no=a.inv_no ")},
        // The last day a reminder of the invoice went out (one that never reached the
        // gateway does not count). A page looks it up in its column instead, for each of its
        // rows: a join there costs more to plan than it saves.
        {u'e',
         {},
         perRow ? QString()
                : QStringLiteral(" left join (select ri.inv_no, max(r.remind_day) as last_day "
                                 "from duereminder_invoice ri join duereminder r on "
                                 "r.sno=ri.reminder where r.result<>'failed' group by ri.inv_no) "
                                 "e on e.inv_no=a.inv_no ")},
        {u'o', u'e',
         perRow ? QString() : QStringLiteral(" left join calendar o on e.last_day=o.ad_date ")},
        {u'k', u'f', QStringLiteral(" left join platform_type k on f.platform_id=k.platform_id ")},
        {u'l', u'f', QStringLiteral(" left join program_type l on f.program_type_id=l.sn ")},
        {u'm', u'f', QStringLiteral(" left join program_version m on f.program_version_id=m.sn ")},
        {u'n', u'f', QStringLiteral(" left join compile_type n on f.compile_type_id=n.sn ")}};
}

// Every join text in order, with no pruning; empty texts add nothing.
QString allJoins(const QList<Join>& joins) {
    QString s;
    for (const Join& j : joins)
        s += j.text;
    return s;
}

// Each of the three date kinds opens the where; every later condition is appended with and.
QString invoiceWhere(const Dialect& d, const InvoiceBookFilter& f) {
    const QString nul = d.nullFunction();
    QString s;
    switch (f.dateKind) {
    case InvoiceBookFilter::DateKind::Invoice:
        // With dueRoles only upperDate applies, so everything invoiced up to that day is listed
        // and fromDate is ignored.
        if (f.dueRoles)
            s += QStringLiteral(" where a.ddate<=") + d.sqldate(f.upperDate);
        else
            s += QStringLiteral(" where a.ddate>=") + d.sqldate(f.fromDate) +
                 QStringLiteral(" and a.ddate<=") + d.sqldate(f.toDate);
        break;
    case InvoiceBookFilter::DateKind::Issue:
        s += QStringLiteral(" where a.issue_date>=") + d.sqldate(f.fromDate) +
             QStringLiteral(" and a.issue_date<=") + d.sqldate(f.toDate);
        break;
    case InvoiceBookFilter::DateKind::Payment:
        s += QStringLiteral(" where a.payment_date>=") + d.sqldate(f.fromDate) +
             QStringLiteral(" and a.payment_date<=") + d.sqldate(f.toDate);
        break;
    }
    // Cancelled invoices are no one's work: they leave the follow-up and due lists.
    if (f.notDistributed || f.originalNotIssued || f.dueOnly)
        s += QStringLiteral(" and a.cancelled_at is null ");
    // Not distributed means neither distribute nor original_inv is set, nulls counting as 0;
    // markdistributed sets these flags.
    if (f.notDistributed)
        s += QStringLiteral(" and ( ") + nul + QStringLiteral("(a.distribute,0)=0 and ") + nul +
             QStringLiteral("(a.original_inv,0)=0  ) ");
    // original_inv unset while something is already paid.
    if (f.originalNotIssued)
        s += QStringLiteral(" and ( ") + nul +
             QStringLiteral("(a.original_inv,0)=0  ) and a.paid>0 ");
    // firm is an int, appended unquoted; a staff of 0 or less and an empty salesType add no
    // condition.
    if (!f.allFirms)
        s += QStringLiteral(" and a.firm=") + num(f.firm);
    // Always adds a condition on d.firmname, so joinsFor always keeps the d join.
    s += nameCondition(d, QStringLiteral("d.firmname"), f.search);
    if (!f.salesType.isEmpty())
        s += QStringLiteral(" and a.salestype=") + quoted(f.salesType);
    if (f.staff > 0)
        s += QStringLiteral(" and a.staff=") + num(f.staff);
    if (f.dueOnly)
        s += QStringLiteral(" and a.amount<>a.paid ");
    // A second range on payment_date, on top of the range opened by the date kind.
    if (f.payDateRange)
        s += QStringLiteral(" and ( a.payment_date between ") + d.sqldate(f.payDateFrom) +
             QStringLiteral(" and ") + d.sqldate(f.payDateTo) + QStringLiteral(" )  ");
    return s;
}

// The keys of the listed invoices in the list's order, with their serials: the sort reads
// only what it sorts by.
QString invoiceKeys(const Dialect& d, const InvoiceBookFilter& f, const QString& select,
                    const QString& sort) {
    // The where names only a and d, so with no sort the key query joins d alone; a sort on
    // b.empname adds b.
    const QString where = invoiceWhere(d, f);
    return select + QStringLiteral(" from invoice a ") + joinsFor(invoiceJoins(), {where, sort}) +
           where;
}

} // namespace

// All joins plus the filter's where, for the List form and for callers that add their own select.
QString invoiceBookFrom(const Dialect& d, const InvoiceBookFilter& f) {
    return QStringLiteral(" from invoice a ") + allJoins(invoiceJoins()) + invoiceWhere(d, f);
}

// The whole list in one statement, sorted by the clicked column's ordinal.
QString invoiceBookList(const Dialect& d, const InvoiceBookFilter& f, const ListOrder& order) {
    return selectList(invoiceColumns(d)) + invoiceBookFrom(d, f) + orderBy(order, kInvoiceOrder);
}

QString invoiceBookPage(const Dialect& d, const InvoiceBookFilter& f, const ListOrder& order,
                        int offset, int limit) {
    // The sort text is taken before column 1 changes, so a click on serial still sorts the key
    // query by row(a.ddate, a.inv_no).
    QList<Column> columns = invoiceColumns(d);
    const QString sort = sortExpression(columns, order);
    // Outside the subquery the serial comes from p, numbered over the whole filter.
    columns[1].expression = QStringLiteral("p.serial");
    for (Column& c : columns)
        if (c.name == QLatin1String("last_reminded"))
            c.expression = kLastRemindedPerRow;
    // The inner query sorts the filtered keys by the click and then by date and number, and keeps
    // limit rows after offset; the outer query joins those rows back to invoice and its per-row
    // look-ups and sorts them again, since a join keeps no order. With offset 100 and limit 50 it
    // returns rows 101 to 150.
    return selectList(columns) + QStringLiteral(" from (") +
           invoiceKeys(d, f,
                       QStringLiteral(" select a.inv_no, ") + kInvoiceSerial +
                           QStringLiteral(" as serial"),
                       sort) +
           orderByExpression(sort, order, kInvoiceOrder) + QStringLiteral(" limit ") + num(limit) +
           QStringLiteral(" offset ") + num(offset) +
           QStringLiteral(") p join invoice a on a.inv_no=p.inv_no ") +
           allJoins(invoiceJoins(true)) + orderBy(order, kInvoiceOrder);
}

QString invoiceBookPosition(const Dialect& d, const InvoiceBookFilter& f, const ListOrder& order,
                            const QString& invNo) {
    // Uses the same where and sort as the page, so at_row is the zero-based index a page offset
    // counts in: at_row 120 with pages of 50 lies on the page at offset 100. An invoice outside
    // the filter gives no row.
    const QString sort = sortExpression(invoiceColumns(d), order);
    return QStringLiteral(" select at_row from (") +
           invoiceKeys(d, f,
                       QStringLiteral(" select a.inv_no, cast( row_number() over(") +
                           orderByExpression(sort, order, kInvoiceOrder) +
                           QStringLiteral(") as int) - 1 as at_row"),
                       sort) +
           QStringLiteral(") p where p.inv_no=") + quoted(invNo);
}

QString invoiceBookTotals(const Dialect& d, const InvoiceBookFilter& f) {
    const QString nul = d.nullFunction();
    // Every listed row counts in rows (the grid's length); a cancelled one in no sum.
    const QString live = QStringLiteral("case when a.cancelled_at is null then ");
    // The sort text names j only so that joinsFor keeps the j join the sums read; a is no join
    // letter and adds nothing.
    return QStringLiteral(" select count(*) as rows, sum(") + live +
           QStringLiteral("a.amount else 0 end) as amount, sum( ") + live +
           QStringLiteral("a.paid-") + nul +
           QStringLiteral("(j.discount,0) else 0 end ) as paid,  sum( ") + live + nul +
           QStringLiteral("(j.discount,0) else 0 end ) as discount, sum(") + live +
           QStringLiteral("a.amount-a.paid else 0 end) as due ") +
           invoiceKeys(d, f, {}, QStringLiteral("j.discount a.cancelled_at"));
}

namespace {

// The receipt book's own order.
const QString kReceiptOrder = QStringLiteral("a.ddate, a.r_no");

// Receipt grid columns in ordinal order; dy is the number of days from the invoice date, through
// join f, to the receipt date.
QList<Column> receiptColumns() {
    return {{QStringLiteral("a.ledgerpost"), QStringLiteral("ledgerpost")},
            {QStringLiteral("(a.ddate - f.ddate)"), QStringLiteral("dy")},
            {QStringLiteral("a.ddate"), QStringLiteral("ddate")},
            {QStringLiteral("d.bs_date"), QStringLiteral("bs_date")},
            {QStringLiteral("a.r_no"), QStringLiteral("r_no")},
            {QStringLiteral("a.docno"), QStringLiteral("docno")},
            {QStringLiteral("a.sn"), QStringLiteral("sn")},
            {QStringLiteral("b.firmname"), QStringLiteral("firmname")},
            {QStringLiteral("a.total"), QStringLiteral("total")},
            {QStringLiteral("a.discount"), QStringLiteral("discount")},
            {QStringLiteral("a.tds"), QStringLiteral("tds")},
            {QStringLiteral("a.amount"), QStringLiteral("amount")},
            {QStringLiteral("a.remarks"), QStringLiteral("remarks")},
            {QStringLiteral("b.ac_code"), QStringLiteral("pt_code")},
            {QStringLiteral("a.ac_code"), QStringLiteral("ac_code")},
            {QStringLiteral("c.particular"), QStringLiteral("particular")},
            {QStringLiteral("a.cheque_date"), QStringLiteral("cheque_date")},
            {QStringLiteral("a.deposit_date"), QStringLiteral("deposit_date")},
            {QStringLiteral("a.cash"), QStringLiteral("cash")},
            {QStringLiteral("a.bankname"), QStringLiteral("bankname")},
            {QStringLiteral("a.chequeno"), QStringLiteral("chequeno")},
            {QStringLiteral("e.empname"), QStringLiteral("empname")},
            {QStringLiteral("i.empname"), QStringLiteral("empname1")},
            {QStringLiteral("a.bs_month"), QStringLiteral("bs_month")},
            {QStringLiteral("a.inv_no"), QStringLiteral("inv_no")},
            {QStringLiteral("f.naration"), QStringLiteral("naration")},
            {QStringLiteral("f.salestype"), QStringLiteral("salestype")},
            {QStringLiteral("a.userid"), QStringLiteral("userid")},
            {QStringLiteral("h.username"), QStringLiteral("username")},
            {QStringLiteral("a.fy"), QStringLiteral("fy")},
            {QStringLiteral("a.firm"), QStringLiteral("firm")},
            {QStringLiteral("a.sn"), QStringLiteral("sn")},
            {QStringLiteral("a.id"), QStringLiteral("id")},
            {QStringLiteral("b.status"), QStringLiteral("status")},
            {QStringLiteral("a.cheque_state"), QStringLiteral("cheque_state")},
            {QStringLiteral("a.cancelled_at"), QStringLiteral("cancelled_at")},
            {QStringLiteral("a.cancel_reason"), QStringLiteral("cancel_reason")}};
}

// As the invoices' look-ups: each finds at most one row by its key.
const QList<Join>& receiptJoins() {
    // Built once and shared; every receipt join hangs on a, so none has an after letter.
    static const QList<Join> joins{
        {u'b', {}, QStringLiteral(" left join client b on a.sn=b.sn ")},
        {u'c', {}, QStringLiteral(" left join ac_code c on a.ac_code=c.ac_code ")},
        {u'd', {}, QStringLiteral(" left join calendar d on a.ddate=d.ad_date ")},
        {u'e', {}, QStringLiteral(" left join emplist e on a.staff=e.id ")},
        {u'f', {}, QStringLiteral(" left join invoice f on a.inv_no=f.inv_no ")},
        {u'h', {}, QStringLiteral(" left join userlist h on a.userid=h.userid ")},
        {u'i', {}, QStringLiteral(" left join emplist i on a.staff1=i.id ")}};
    return joins;
}

// " where" and the conditions of the receipt list.
QString receiptWhere(const Dialect& d, const ReceiptBookFilter& f) {
    // Exactly one of inHand, bankMonth or the date range opens the where, checked in that order.
    const QString nul = d.nullFunction();
    QString s;
    // Cheques in hand are listed whatever their day.
    if (f.inHand)
        s += QStringLiteral(" where a.cheque_state='Received' and a.cancelled_at is null ");
    else if (f.bankMonth)
        s += QStringLiteral(" where substring(a.bs_month,1,7)=") + quoted(f.clearingMonth);
    else
        s += QStringLiteral(" where a.ddate>=") + d.sqldate(f.fromDate) +
             QStringLiteral(" and a.ddate<=") + d.sqldate(f.toDate);
    if (f.staff > 0)
        s += QStringLiteral(" and a.staff=") + num(f.staff);
    if (f.collector > 0)
        s += QStringLiteral(" and a.staff1=") + num(f.collector);
    // The flags combine with and: discountOnly with fullDiscount lists receipts whose discount is
    // above 0 and equals the amount.
    if (f.discountOnly)
        s += QStringLiteral(" and a.discount>0 ");
    if (f.fullDiscount)
        s += QStringLiteral(" and a.discount=a.amount ");
    if (f.partDiscount)
        s += QStringLiteral(" and a.discount>0 and a.discount<>a.amount ");
    // A cheque is a row whose cash is 0 or null.
    if (f.chequeOnly)
        s += QStringLiteral(" and ") + nul + QStringLiteral("(a.cash,0)=0 ");
    if (f.unposted)
        s += QStringLiteral(" and ") + nul +
             QStringLiteral("(a.ledgerpost,0)=0 and a.cancelled_at is null ");
    // Always names b.firmname, so the b join is always kept.
    s += nameCondition(d, QStringLiteral("b.firmname"), f.search);
    return s;
}

QString receiptFrom(const Dialect& d, const ReceiptBookFilter& f) {
    return QStringLiteral(" from cashreceipt a ") + allJoins(receiptJoins()) + receiptWhere(d, f);
}

// The receipts listed, with only the look-ups the conditions and the sort use.
QString receiptKeys(const Dialect& d, const ReceiptBookFilter& f, const QString& select,
                    const QString& sort) {
    // The same pruning as for invoices: b plus whatever the where and sort name.
    const QString where = receiptWhere(d, f);
    return select + QStringLiteral(" from cashreceipt a ") +
           joinsFor(receiptJoins(), {where, sort}) + where;
}

} // namespace

QString receiptBookList(const Dialect& d, const ReceiptBookFilter& f, const ListOrder& order) {
    return selectList(receiptColumns()) + receiptFrom(d, f) + orderBy(order, kReceiptOrder);
}

QString receiptBookPage(const Dialect& d, const ReceiptBookFilter& f, const ListOrder& order,
                        int offset, int limit) {
    // Unlike the invoice page, the columns stay unchanged: there is no serial, and the same joins
    // serve both the outer query and, pruned, the key subquery.
    const QString sort = sortExpression(receiptColumns(), order);
    return selectList(receiptColumns()) + QStringLiteral(" from (") +
           receiptKeys(d, f, QStringLiteral(" select a.r_no"), sort) +
           orderByExpression(sort, order, kReceiptOrder) + QStringLiteral(" limit ") + num(limit) +
           QStringLiteral(" offset ") + num(offset) +
           QStringLiteral(") p join cashreceipt a on a.r_no=p.r_no ") + allJoins(receiptJoins()) +
           orderBy(order, kReceiptOrder);
}

// Zero-based place of receipt rNo under the current filter and sort; a receipt outside the filter
// gives no row.
QString receiptBookPosition(const Dialect& d, const ReceiptBookFilter& f, const ListOrder& order,
                            const QString& rNo) {
    const QString sort = sortExpression(receiptColumns(), order);
    return QStringLiteral(" select at_row from (") +
           receiptKeys(d, f,
                       QStringLiteral(" select a.r_no, cast( row_number() over(") +
                           orderByExpression(sort, order, kReceiptOrder) +
                           QStringLiteral(") as int) - 1 as at_row"),
                       sort) +
           QStringLiteral(") p where p.r_no=") + quoted(rNo);
}

// The receipts whose money came in: not cancelled, and not a cheque that bounced (its money
// stands apart).
const QString kSettled =
    QStringLiteral("(a.cancelled_at is null and a.cheque_state is distinct from 'Bounced')");

// Every %1 becomes kSettled. A null cheque_state, as on a cash receipt, counts as settled because
// is distinct from treats null as a value. discount_partial uses is not true so a null comparison
// falls into it, and bounced sums uncancelled bounced cheques apart. With an empty sort,
// receiptKeys joins only what the where names.
QString receiptBookTotals(const Dialect& d, const ReceiptBookFilter& f) {
    // Every listed row counts in rows (the grid's length); a cancelled one in no sum.
    return QStringLiteral(" select count(*) as rows, "
                          "sum(case when %1 then a.total else 0 end) as amount, "
                          "sum(case when %1 then a.discount else 0 end) as discount, "
                          "sum(case when %1 then a.tds else 0 end) as tds, "
                          "sum(case when %1 and a.amount=a.discount then a.discount else 0 end) "
                          "as discount_100, "
                          "sum(case when %1 and (a.amount=a.discount) is not true then a.discount "
                          "else 0 end) "
                          "as discount_partial, "
                          "sum(case when a.cancelled_at is null and a.cheque_state='Bounced' "
                          "then a.total else 0 end) as bounced ")
               .arg(kSettled) +
           receiptKeys(d, f, {}, {});
}

// The clearing month's bank total: fixed joins b, c and d, the settled test, and only the staff,
// collector and name conditions; the receipt filter's other flags do not apply here.
QString receiptBankAmount(const Dialect& d, const ReceiptBookFilter& f) {
    QString s = QStringLiteral(" select sum(a.total) as amount "
                               " from cashreceipt a "
                               " left join client b on a.sn=b.sn "
                               " left join ac_code c on a.ac_code=c.ac_code "
                               " left join calendar d on a.ddate=d.ad_date "
                               " where substring(a.bs_month,1,7)=") +
                quoted(f.clearingMonth) + QStringLiteral(" and ") + kSettled;
    if (f.staff > 0)
        s += QStringLiteral(" and a.staff=") + num(f.staff);
    if (f.collector > 0)
        s += QStringLiteral(" and a.staff1=") + num(f.collector);
    s += nameCondition(d, QStringLiteral("b.firmname"), f.search);
    return s;
}

} // namespace bookqueries

// An empty return means the text is accepted; otherwise it is the message to show. Four digits, a
// slash and a two-digit month from 01 to 12 pass, while a one-digit month or month 13 is refused.
QString clearingmonthrefusal(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}/(0[1-9]|1[0-2])$"));
    if (re.match(text).hasMatch())
        return QString();
    return QStringLiteral("Clearing Month: type the year and month as YYYY/MM, month 01 to 12.");
}

// True when a receipt with that number was updated; false when none matched.
bool setclearingmonth(const QString& rNo, const QString& month, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("update cashreceipt set bs_month=:m where r_no=:r_no"))
        .bind(QStringLiteral(":m"), month)
        .bind(QStringLiteral(":r_no"), rNo)
        .exec();
    return q.numRowsAffected() > 0;
}

// Estimate sets distribute and any other mark sets original_inv; either one takes the invoice off
// the notDistributed list, and original_inv also takes it off originalNotIssued.
void markdistributed(const QString& invNo, DistributionMark mark, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(mark == DistributionMark::Estimate
                     ? QStringLiteral("update invoice set distribute=1 where inv_no=:inv_no")
                     : QStringLiteral("update invoice set original_inv=1 where inv_no=:inv_no"))
        .bind(QStringLiteral(":inv_no"), invNo)
        .exec();
}

// Takes the company name and address from the session and sets fixed poweredby and output values;
// other fields keep their defaults.
ReportRequest bookreportrequest(const Session& session) {
    ReportRequest r;
    r.company = session.curfirmname;
    r.address = session.companyaddress;
    r.poweredby = QStringLiteral("CRYSTAL");
    r.output = QStringLiteral("Preview");
    return r;
}

} // namespace orv
