#include "ReceivableQueries.h"

#include "Dialect.h"
#include "TextRoutines.h"

namespace orv::receivablequeries {

QString amcBillNotRaised(const Dialect& d, const QDate& start, const QDate& end, int firm,
                         const QString& clientType) {
    // not exists rather than "not in": one invoice without a contract row would empty the list.
    QString unbilled = QStringLiteral(" where not exists (select 1 from invoice i where i.sn=a.sn "
                                      "and i.ddate>=") +
                       d.sqldate(start);
    if (end.isValid())
        unbilled += QStringLiteral(" and i.ddate<=") + d.sqldate(end);
    unbilled += QStringLiteral(" ) \n");
    QString filters = QStringLiteral(" and a.Status='Active' \n");
    if (firm > 0)
        filters += QStringLiteral(" and a.firm=") + QString::number(firm) + QStringLiteral(" \n");
    if (!clientType.isEmpty())
        filters +=
            QStringLiteral(" and b.clienttype=") + quoted(clientType) + QStringLiteral(" \n");
    const QString from = QStringLiteral(" from client a \n"
                                        " left join clientinfo b on a.id=b.id \n"
                                        " left join firms c on a.firm=c.firm \n");
    // A client's first contract row of the firm; the same for every row of it.
    const QString firstOfFirm = QStringLiteral(
        "(select min(x.sn) from client x where x.id=a.id and x.firm is not distinct from a.firm)");
    const QString firstName = QStringLiteral(
        "(select x.firmname from client x where x.id=a.id and x.firm is not distinct from a.firm "
        "order by x.sn limit 1)");
    return QStringLiteral(
               " select 1 as sn2, 1 as sn1, a.firm, null::varchar as firmname1, c.firmname as "
               "companyname, null::integer as id, null::integer as sn, null::varchar as firmname, "
               "null::varchar as address, null::varchar as clienttype, null::numeric as "
               "annualfee \n") +
           from + unbilled + filters + QStringLiteral(" group by c.firmname , a.firm \n") +
           QStringLiteral(" union all \n select 1 as sn2, 2 as sn1, a.firm, a.firmname as "
                          "firmname1, null as companyname, a.id, a.sn, a.firmname, b.address, "
                          "b.clienttype , a.annualfee \n") +
           from + unbilled + QStringLiteral(" and a.sn=") + firstOfFirm + QStringLiteral(" \n") +
           filters + QStringLiteral(" union all \n select 1 as sn2, 3 as sn1, a.firm, ") +
           firstName + QStringLiteral(" as firmname1, null as companyname, a.id, a.sn, ") +
           d.concat({QStringLiteral("'   '"), QStringLiteral("a.firmname")}) +
           QStringLiteral(" as firmname, null as address, b.clienttype , a.annualfee \n") + from +
           unbilled + QStringLiteral(" and a.sn<>") + firstOfFirm + QStringLiteral(" \n") +
           filters +
           QStringLiteral(
               " union all \n select 2 as sn2, 4 as sn1, a.firm, null as firmname1, "
               "'Total: ' as companyname, null as id, null as sn, null as firmname, "
               "null as address, null as clienttype , sum(a.annualfee) as annualfee \n") +
           from + unbilled + filters + QStringLiteral(" group by  a.firm, c.firmname \n") +
           // Headings carry no name and no id: they sort in front of their clients, and a
           // client's rows stay together even beside a client of the same name.
           QStringLiteral(" order by firm, sn2, firmname1 nulls first, id nulls first, sn1, sn ");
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
