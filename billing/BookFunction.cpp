#include "BookFunction.h"

#include "Calendar.h"
#include "ConfigLookups.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QRegularExpression>

namespace orv {

namespace {

QString num(int n) {
    return QString::number(n);
}

// " order by" the clicked column (an ordinal, never a name: two columns may share one) with
// nulls where the old server put them, then the book's own order.
QString orderBy(const ListOrder& order, const QString& own) {
    if (order.column < 0)
        return QStringLiteral(" order by ") + own;
    return QStringLiteral(" order by ") + num(order.column + 1) +
           (order.descending ? QStringLiteral(" desc nulls last, ")
                             : QStringLiteral(" asc nulls first, ")) +
           own;
}

} // namespace

namespace bookqueries {

QString invoiceBookFrom(const Dialect& d, const InvoiceBookFilter& f) {
    const QString nul = d.nullFunction();
    // The receipts' discounts of each listed invoice, found through the receipts' invoice
    // index rather than by summing every receipt of the house.
    QString s =
        QStringLiteral(" from invoice a "
                       " left join emplist b on a.staff=b.id "
                       " left join calendar c on a.ddate=c.ad_date "
                       " left join client d on a.sn=d.sn "
                       " left join clientinfo f on a.id=f.id "
                       " left join calendar g on a.issue_date=g.ad_date "
                       " left join calendar h on a.payment_date=h.ad_date "
                       " left join lateral (select sum(r.discount) as discount from cashreceipt r "
                       "where r.inv_no=a.inv_no) j on true "
                       " left join platform_type k on f.platform_id=k.platform_id "
                       " left join program_type l on f.program_type_id=l.sn "
                       " left join program_version m on f.program_version_id=m.sn "
                       " left join compile_type n on f.compile_type_id=n.sn ");
    switch (f.dateKind) {
    case InvoiceBookFilter::DateKind::Invoice:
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
    if (f.notDistributed)
        s += QStringLiteral(" and ( ") + nul + QStringLiteral("(a.distribute,0)=0 and ") + nul +
             QStringLiteral("(a.original_inv,0)=0  ) ");
    if (f.originalNotIssued)
        s += QStringLiteral(" and ( ") + nul +
             QStringLiteral("(a.original_inv,0)=0  ) and a.paid>0 ");
    if (!f.allFirms)
        s += QStringLiteral(" and a.firm=") + num(f.firm);
    s += QStringLiteral(" and d.firmname ") + d.likeOperator() + QLatin1Char(' ') +
         likepattern(d, f.search);
    if (!f.salesType.isEmpty())
        s += QStringLiteral(" and a.salestype=") + quoted(f.salesType);
    if (f.staff > 0)
        s += QStringLiteral(" and a.staff=") + num(f.staff);
    if (f.dueOnly)
        s += QStringLiteral(" and a.amount<>a.paid ");
    if (f.payDateRange)
        s += QStringLiteral(" and ( a.payment_date between ") + d.sqldate(f.payDateFrom) +
             QStringLiteral(" and ") + d.sqldate(f.payDateTo) + QStringLiteral(" )  ");
    return s;
}

QString invoiceBookList(const Dialect& d, const InvoiceBookFilter& f, const ListOrder& order) {
    const QString nul = d.nullFunction();
    return QStringLiteral(
               " select a.pay_day, cast( row_number() over(order by a.ddate, a.inv_no) as int) "
               "as serial, (getdate()::date - a.ddate) as days, a.ddate, c.bs_date, a.inv_no, "
               "a.id, a.sn, "
               " d.firmname as clientname, f.address, f.telephone, f.mobile, a.naration, "
               "a.amount, ") +
           nul + QStringLiteral("(j.discount,0) as discount, a.paid-") + nul +
           QStringLiteral("(j.discount,0) as paid, a.amount-a.paid as due, a.staff, b.empname, "
                          " g.bs_date as bs_issue_date, h.bs_date as bs_payment_date, a.period, "
                          "a.remarks, a.payment_date, a.issue_date, d.status, "
                          " f.platform_id, k.platform_type, f.program_type_id, l.program_type, "
                          "f.program_version_id, m.version_name, "
                          " f.compile_type_id, n.compile_type ") +
           invoiceBookFrom(d, f) + orderBy(order, QStringLiteral("a.ddate, a.inv_no"));
}

QString invoiceBookTotals(const Dialect& d, const InvoiceBookFilter& f) {
    const QString nul = d.nullFunction();
    return QStringLiteral(" select sum(a.amount) as amount, sum( a.paid-") + nul +
           QStringLiteral("(j.discount,0)  ) as paid,  sum( ") + nul +
           QStringLiteral("(j.discount,0) ) as discount, sum(a.amount-a.paid) as due ") +
           invoiceBookFrom(d, f);
}

namespace {

QString receiptFrom(const Dialect& d, const ReceiptBookFilter& f) {
    const QString nul = d.nullFunction();
    QString s = QStringLiteral(" from cashreceipt a "
                               " left join client b on a.sn=b.sn "
                               " left join ac_code c on a.ac_code=c.ac_code "
                               " left join calendar d on a.ddate=d.ad_date "
                               " left join emplist e on a.staff=e.id "
                               " left join invoice f on a.inv_no=f.inv_no "
                               " left join userlist h on a.userid=h.userid "
                               " left join emplist i on a.staff1=i.id ");
    if (f.bankMonth)
        s += QStringLiteral(" where substring(a.bs_month,1,7)=") + quoted(f.clearingMonth);
    else
        s += QStringLiteral(" where a.ddate>=") + d.sqldate(f.fromDate) +
             QStringLiteral(" and a.ddate<=") + d.sqldate(f.toDate);
    if (f.staff > 0)
        s += QStringLiteral(" and a.staff=") + num(f.staff);
    if (f.collector > 0)
        s += QStringLiteral(" and a.staff1=") + num(f.collector);
    if (f.discountOnly)
        s += QStringLiteral(" and a.discount>0 ");
    if (f.fullDiscount)
        s += QStringLiteral(" and a.discount=a.amount ");
    if (f.partDiscount)
        s += QStringLiteral(" and a.discount>0 and a.discount<>a.amount ");
    if (f.chequeOnly)
        s += QStringLiteral(" and ") + nul + QStringLiteral("(a.cash,0)=0 ");
    if (f.unposted)
        s += QStringLiteral(" and ") + nul + QStringLiteral("(a.ledgerpost,0)=0 ");
    s += QStringLiteral(" and b.firmname ") + d.likeOperator() + QLatin1Char(' ') +
         likepattern(d, f.search);
    return s;
}

} // namespace

QString receiptBookList(const Dialect& d, const ReceiptBookFilter& f, const ListOrder& order) {
    return QStringLiteral(
               " select a.ledgerpost, (a.ddate - f.ddate) as dy, a.ddate, d.bs_date, a.r_no, "
               "a.docno, a.sn, "
               " b.firmname, "
               " a.total, a.discount, a.tds, a.amount, a.remarks, b.ac_code as pt_code, "
               "a.ac_code, c.particular, a.cheque_date, a.deposit_date, a.cash, a.bankname, "
               "a.chequeno, "
               " e.empname, i.empname as empname1, a.bs_month, a.inv_no, f.naration, "
               "f.salestype, a.userid, h.username, a.fy, a.firm, a.sn, a.id, b.status ") +
           receiptFrom(d, f) + orderBy(order, QStringLiteral("a.ddate, a.r_no"));
}

QString receiptBookTotals(const Dialect& d, const ReceiptBookFilter& f) {
    return QStringLiteral(
               " select sum(a.total) as amount, sum(a.discount) as discount, sum(a.tds) as tds, "
               "sum( case when a.amount=a.discount then a.discount else 0 end) as discount_100,  "
               "sum( case when a.amount=a.discount then 0 else a.discount end) as "
               "discount_partial  ") +
           receiptFrom(d, f);
}

QString receiptBankAmount(const Dialect& d, const ReceiptBookFilter& f) {
    QString s = QStringLiteral(" select sum(a.total) as amount "
                               " from cashreceipt a "
                               " left join client b on a.sn=b.sn "
                               " left join ac_code c on a.ac_code=c.ac_code "
                               " left join calendar d on a.ddate=d.ad_date "
                               " where substring(a.bs_month,1,7)=") +
                quoted(f.clearingMonth);
    if (f.staff > 0)
        s += QStringLiteral(" and a.staff=") + num(f.staff);
    if (f.collector > 0)
        s += QStringLiteral(" and a.staff1=") + num(f.collector);
    s += QStringLiteral(" and b.firmname ") + d.likeOperator() + QLatin1Char(' ') +
         likepattern(d, f.search);
    return s;
}

} // namespace bookqueries

QString clearingmonthrefusal(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d{4}/(0[1-9]|1[0-2])$"));
    if (re.match(text).hasMatch())
        return QString();
    return QStringLiteral("Clearing Month: type the year and month as YYYY/MM, month 01 to 12.");
}

bool setclearingmonth(const QString& rNo, const QString& month, const QSqlDatabase& db) {
    SqlQuery q(db);
    q.prepare(QStringLiteral("update cashreceipt set bs_month=:m where r_no=:r_no"))
        .bind(QStringLiteral(":m"), month)
        .bind(QStringLiteral(":r_no"), rNo)
        .exec();
    return q.numRowsAffected() > 0;
}

void markdistributed(const QString& invNo, DistributionMark mark, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(mark == DistributionMark::Estimate
                     ? QStringLiteral("update invoice set distribute=1 where inv_no=:inv_no")
                     : QStringLiteral("update invoice set original_inv=1 where inv_no=:inv_no"))
        .bind(QStringLiteral(":inv_no"), invNo)
        .exec();
}

ReportRequest bookreportrequest(const Session& session) {
    ReportRequest r;
    r.company = session.curfirmname;
    r.address = session.companyaddress;
    r.poweredby = QStringLiteral("CRYSTAL");
    r.output = QStringLiteral("Preview");
    return r;
}

} // namespace orv
