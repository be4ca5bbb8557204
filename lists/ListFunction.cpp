/*
 * Builds the statements for the companywise client report and the staffwise monthly report, as
 * text with named binds for the caller to run. The companywise statement is a four-branch union
 * whose kind and sort columns lay out headings, accounts and totals per company. The monthly
 * report's period is checked and formatted first.
 */
#include "ListFunction.h"

#include <QRegularExpression>

namespace orv {

Statement firmwiseclientreport(int firm, const QString& clientType) {
    Statement s;
    // Each branch carries its own filters, bound under names of its own.
    const auto filters = [&](int branch) {
        QString f;
        if (firm > 0) {
            const QString name = QStringLiteral(":firm%1").arg(branch);
            f += QStringLiteral(" and a.firm=") + name + QLatin1Char(' ');
            s.binds.insert(name, firm);
        }
        if (!clientType.isEmpty()) {
            const QString name = QStringLiteral(":clienttype%1").arg(branch);
            f += QStringLiteral(" and b.clienttype=") + name + QLatin1Char(' ');
            s.binds.insert(name, clientType);
        }
        return f;
    };
    const QString source = QStringLiteral(" from client a \n"
                                          " left join clientinfo b on a.id=b.id \n"
                                          " left join firms c on a.firm=c.firm \n");
    // The site's main account in a company: its account of the lowest sn there.
    const QString lowestInFirm =
        QStringLiteral("(select min(x.sn) from client x where x.id=a.id and x.firm=a.firm)");
    // Rows sort by firm, and then sn2 puts the total (2) after the rest of its company. The
    // heading's null firmname1 comes first. Accounts sort by firmname1, with a main account (sn1
    // 2) ahead of further accounts (3) of the same name. The heading and total group by company,
    // so each appears once per company that has a matching active account.
    s.text =
        QStringLiteral(" select 1 as sn2, 1 as sn1, a.firm, null::varchar as firmname1, "
                       "c.firmname::varchar as companyname, null::integer as id, "
                       "null::integer as sn, null::varchar as firmname, null::varchar as "
                       "address, null::varchar as clienttype, null::numeric as annualfee \n") +
        source + QStringLiteral(" where a.Status='Active' ") + filters(1) +
        QStringLiteral("\n group by c.firmname , a.firm \n union all \n") +
        QStringLiteral(" select 1 as sn2, 2 as sn1, a.firm, a.firmname as firmname1, null as "
                       "companyname, a.id, a.sn, a.firmname, b.address, b.clienttype , "
                       "a.annualfee \n") +
        source + QStringLiteral(" where a.sn = ") + lowestInFirm +
        QStringLiteral(" and a.Status='Active' ") + filters(2) + QStringLiteral("\n union all \n") +
        // Further accounts sort under the name of the site's lowest-sn account in any
        // company, so they follow its main account.
        QStringLiteral(" select 1 as sn2, 3 as sn1, a.firm, (select x.firmname from client x "
                       "where x.id=a.id order by x.sn limit 1) as firmname1, \n"
                       " null as companyname, a.id, a.sn, '   ' || a.firmname as firmname, null "
                       "as address, b.clienttype , a.annualfee \n") +
        source + QStringLiteral(" where a.sn <> ") + lowestInFirm +
        QStringLiteral(" and a.Status='Active' ") + filters(3) + QStringLiteral("\n union all \n") +
        QStringLiteral(" select 2 as sn2, 4 as sn1, a.firm, null as firmname1, 'Total: ' as "
                       "companyname, null as id, null as sn, null as firmname, null as address, "
                       "null as clienttype , sum(a.annualfee) as annualfee \n") +
        source + QStringLiteral(" where a.Status='Active' ") + filters(4) +
        QStringLiteral("\n group by a.firm, c.firmname \n"
                       " order by firm, sn2, firmname1 nulls first, sn1, id nulls first ");
    return s;
}

std::optional<QString> staffwiseperiod(const QString& year, const QString& monthEntry) {
    static const QRegularExpression yearShape(QStringLiteral("^[0-9]{4}$"));
    static const QRegularExpression monthShape(QStringLiteral("^(0[1-9]|1[0-2])( |$)"));
    if (!yearShape.match(year).hasMatch() || !monthShape.match(monthEntry).hasMatch())
        return std::nullopt;
    // "2080" with "04 SHRAWAN" gives "2080/04". The month entry must start with 01 to 12 followed
    // by a space or nothing, so "4 SHRAWAN" and "13" give no period.
    return year + QLatin1Char('/') + monthEntry.left(2);
}

// The period reaches the stored procedure as a bound value.
Statement staffwisemonthlycollectiontarget(const QString& period) {
    return {QStringLiteral("select * from sp_StaffwiseMonthlyCollectionTarget(:period)"),
            {{QStringLiteral(":period"), period}}};
}

} // namespace orv
