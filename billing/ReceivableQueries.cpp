#include "ReceivableQueries.h"

#include "Dialect.h"
#include "TextRoutines.h"

namespace orv::receivablequeries {

QString amcBillNotRaised(const Dialect& d, const QDate& start, const QDate& end, int firm,
                         const QString& clientType) {
    // The contract rows that qualify, read once for the four kinds of row. Each carries the
    // first contract row its client has with that firm (whatever its status or bills), which
    // heads the client's rows and names them in the sort.
    QString s = QStringLiteral(
        " with unbilled as materialized ( \n"
        " select a.firm, a.id, a.sn, a.firmname, a.annualfee, a.first_sn, a.first_name, "
        "b.address, b.clienttype, c.firmname as companyname \n"
        " from (select x.*, min(x.sn) over w as first_sn, first_value(x.firmname) over w as "
        "first_name from client x window w as (partition by x.id, x.firm order by x.sn)) a \n"
        " left join clientinfo b on a.id=b.id \n"
        " left join firms c on a.firm=c.firm \n");
    // not exists rather than "not in": one invoice without a contract row would empty the list.
    s += QStringLiteral(" where not exists (select 1 from invoice i where i.sn=a.sn and "
                        "i.cancelled_at is null and i.ddate>=") +
         d.sqldate(start);
    if (end.isValid())
        s += QStringLiteral(" and i.ddate<=") + d.sqldate(end);
    s += QStringLiteral(" ) \n and a.Status='Active' \n");
    if (firm > 0)
        s += QStringLiteral(" and a.firm=") + QString::number(firm) + QStringLiteral(" \n");
    if (!clientType.isEmpty())
        s += QStringLiteral(" and b.clienttype=") + quoted(clientType) + QStringLiteral(" \n");
    s += QStringLiteral(" ) \n");
    s += QStringLiteral(
        " select 1 as sn2, 1 as sn1, firm, null::varchar as firmname1, companyname, "
        "null::integer as id, null::integer as sn, null::varchar as firmname, null::varchar as "
        "address, null::varchar as clienttype, null::numeric as annualfee \n"
        " from unbilled group by companyname , firm \n"
        " union all \n"
        " select 1 as sn2, 2 as sn1, firm, firmname as firmname1, null as companyname, id, sn, "
        "firmname, address, clienttype , annualfee \n"
        " from unbilled where sn=first_sn \n"
        " union all \n"
        " select 1 as sn2, 3 as sn1, firm, first_name as firmname1, null as companyname, id, sn, ");
    s += d.concat({QStringLiteral("'   '"), QStringLiteral("firmname")});
    s += QStringLiteral(
        " as firmname, null as address, clienttype , annualfee \n"
        " from unbilled where sn<>first_sn \n"
        " union all \n"
        " select 2 as sn2, 4 as sn1, firm, null as firmname1, 'Total: ' as companyname, null as "
        "id, null as sn, null as firmname, null as address, null as clienttype , "
        "sum(annualfee) as annualfee \n"
        " from unbilled group by firm, companyname \n");
    // Headings carry no name and no id: they sort in front of their clients, and a client's
    // rows stay together even beside a client of the same name.
    s += QStringLiteral(" order by firm, sn2, firmname1 nulls first, id nulls first, sn1, sn ");
    return s;
}

QString clientBalanceFy(const Dialect& d, const BalanceFilter& f) {
    const auto bit = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return d.procedureCall(QStringLiteral("sp_ClientBalanceFy"),
                           {QString::number(f.staff), quoted(f.search), QString::number(f.sector),
                            quoted(f.status), bit(f.noInvoice), bit(f.invoice), bit(f.paid)});
}

QString clientMultipleInvoice(const Dialect& d) {
    return d.procedureCall(QStringLiteral("sp_ClientMultipleInvoice"), {});
}

} // namespace orv::receivablequeries

namespace orv {

QStringList fiscalyeartitles(const QString& label) {
    const QString years = label.mid(2, 4);
    bool firstOk = false;
    bool secondOk = false;
    const int first = years.left(2).toInt(&firstOk);
    const int second = years.mid(2, 2).toInt(&secondOk);
    if (years.size() != 4 || !firstOk || !secondOk)
        return {};
    const auto two = [](int n) {
        return QStringLiteral("%1").arg((n % 100 + 100) % 100, 2, 10, QLatin1Char('0'));
    };
    QStringList titles{years};
    for (int k = 1; k <= 4; ++k)
        titles << two(first - k) + two(second - k);
    return titles;
}

} // namespace orv
