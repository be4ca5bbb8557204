/*
 * Builds the SQL text that the client screen and client search run. It covers the paged search,
 * the lookup lists, site and contract rows, group rows and totals, invoices, visits, name matches
 * and the due procedure call. Each function only returns a statement. Integer keys are spliced in
 * as numbers, fixed texts go through quoted(), and search texts go through likepattern. The
 * differences between servers (null function, concatenation, like operator, procedure calls) come
 * from the Dialect passed in.
 */
#include "ClientQueries.h"

#include "ClientFunction.h"
#include "Dialect.h"
#include "TextRoutines.h"

#include <QRegularExpression>

namespace orv::clientqueries {

namespace {

QString num(int n) {
    return QString::number(n);
}

// "telephone, mobile" when both are there, else whichever is.
QString telExpression(const Dialect& d) {
    const QString nul = d.nullFunction();
    const QString tel = nul + QStringLiteral("(c.telephone,'')");
    const QString mob = nul + QStringLiteral("(c.mobile,'')");
    return d.concat({tel,
                     QStringLiteral("case when len(") + mob + QStringLiteral(")=0 or len(") + tel +
                         QStringLiteral(")=0  then '' else  ', ' end"),
                     mob}) +
           QStringLiteral(" as Tel");
}

} // namespace

// Returns one page of the client search, limit rows from offset. When sorting by a client column
// or an unknown one, the page is cut inside the subquery so only those rows are joined. Sorting by
// a joined column needs the joins first, so the page is cut at the end. For example, "ADDRESS"
// descending gives "order by address desc, firmname, sn" after the joins.
QString clientSearchPage(const Dialect& d, const ClientSearchFilter& f, int offset, int limit,
                         const QString& orderColumn, bool descending) {
    // Columns of the client table itself: a page in their order is cut before the joins.
    static const QStringList own = {QStringLiteral("id"),       QStringLiteral("sn"),
                                    QStringLiteral("firmname"), QStringLiteral("status"),
                                    QStringLiteral("ddate"),    QStringLiteral("annualfee"),
                                    QStringLiteral("regno"),    QStringLiteral("dda"),
                                    QStringLiteral("remarks"),  QStringLiteral("ac_code")};
    static const QStringList joined = {QStringLiteral("shortfirm"), QStringLiteral("address"),
                                       QStringLiteral("inv_date"),  QStringLiteral("version_name"),
                                       QStringLiteral("mobile"),    QStringLiteral("tel"),
                                       QStringLiteral("empname"),   QStringLiteral("particular"),
                                       QStringLiteral("area_id"),   QStringLiteral("area_name")};
    // Three letters or digits in a row give the trigram indexes something to look up; a
    // shorter text matches so many rows that reading the names in order finds a page sooner.
    static const QRegularExpression trigram(QStringLiteral("[\\p{L}\\p{N}]{3}"));

    // For example, "ab" is matched directly against the name and PAN, while "abc" goes through the
    // sn subquery that the trigram indexes can serve.
    QString where;
    if (f.text.isEmpty()) {
        // No text filters nothing but rows without a name and a PAN, which no text finds.
        where = QStringLiteral(" where (a.firmname is not null or a.regno is not null) \n");
    } else {
        const QString like = QLatin1Char(' ') + d.likeOperator() + QLatin1Char(' ');
        const QString pattern = likepattern(d, f.text);
        where = f.text.contains(trigram)
                    ? QStringLiteral(" where a.sn in (select t.sn from client t where t.firmname") +
                          like + pattern + QStringLiteral(" or t.regno") + like + pattern +
                          QStringLiteral(") \n")
                    : QStringLiteral(" where (a.firmname") + like + pattern +
                          QStringLiteral(" or a.regno") + like + pattern + QStringLiteral(") \n");
    }
    // Keeps only clients with an uncancelled invoice whose amount and paid differ.
    if (f.due == QLatin1String("YES"))
        where += QStringLiteral(" and exists (select 1 from invoice u where u.sn=a.sn and "
                                "u.amount<>u.paid and u.cancelled_at is null) \n");
    // Both status filters may apply. The list status adds one only for Active or Deactive; any
    // other value leaves every status.
    if (!f.clientStatus.isEmpty())
        where += QStringLiteral(" and a.status=") + quoted(f.clientStatus) + QStringLiteral(" \n");
    // A positive sn1 narrows the search to that one contract row.
    if (f.sn1 > 0)
        where += QStringLiteral(" and a.sn=") + num(f.sn1) + QStringLiteral(" \n");
    if (f.listStatus == QLatin1String("Active") || f.listStatus == QLatin1String("Deactive"))
        where += QStringLiteral(" and a.status=") + quoted(f.listStatus) + QStringLiteral(" \n");

    // Rows of one name keep one order, so that no page repeats or skips one.
    const QString column = orderColumn.toLower();
    QString order = QStringLiteral(" order by ");
    // An order column outside both lists is dropped, and the sort falls back to name and serial;
    // descending is then ignored.
    if ((own.contains(column) || joined.contains(column)) && column != QLatin1String("firmname"))
        order += column + (descending ? QStringLiteral(" desc, ") : QStringLiteral(", "));
    order += column == QLatin1String("firmname") && descending
                 ? QStringLiteral("firmname desc, sn desc")
                 : QStringLiteral("firmname, sn");
    const QString page =
        QStringLiteral(" limit ") + num(limit) + QStringLiteral(" offset ") + num(offset);
    // Sorting by a client column or an unknown one cuts the page first.
    const bool cutFirst = !joined.contains(column);

    QString s = QStringLiteral(
        "select a.id, a.sn, a.firmname, a.status, a.ddate, b.shortfirm, c.address, a.annualfee, "
        "a.regno, a.dda, a.remarks, f.bs_date as inv_date, e.version_name, c.mobile, \n");
    s += telExpression(d) +
         QStringLiteral(", g.empname, a.ac_code, i.particular, c.area_id, j.area_name \n");
    // The subquery keeps the alias a, so the joins below read it like the table itself.
    s += QStringLiteral(" from (select a.* from client a \n") + where +
         (cutFirst ? order + page : QString()) + QStringLiteral(") a \n");
    s += QStringLiteral(" left join firms b on a.firm=b.firm \n"
                        " left join clientinfo c on a.id=c.id \n"
                        " left join client_last_invoice d on a.sn=d.sn and a.id=d.id \n"
                        " left join program_version e on c.program_version_id=e.sn \n"
                        " left join calendar f on d.ddate=f.ad_date \n"
                        " left join emplist g on c.staff=g.id \n"
                        " left join sector h on c.sector=h.sect_code \n"
                        " left join ac_code i on a.ac_code=i.ac_code \n"
                        " left join client_area j on c.area_id=j.area_id \n");
    // The order is given again outside, since the joins need not keep the subquery's order.
    s += order + (cutFirst ? QString() : page);
    return s;
}

QString clientGroupSearch(const Dialect& d, const QString& text) {
    return QStringLiteral("select * from clientgroup where groupname ") + d.likeOperator() +
           QLatin1Char(' ') + likepattern(d, text);
}

QString districtAll() {
    return QStringLiteral("select * from district order by detail");
}

QString districtSearch(const Dialect& d, const QString& text) {
    return QStringLiteral("select * from district where detail ") + d.likeOperator() +
           QLatin1Char(' ') + likepattern(d, text) + QStringLiteral(" order by detail ");
}

// The caller binds :NFIRM. Accounts with FIRM 0 are offered to every firm. The order follows the
// ledger's type and group numbers.
QString accountSearch(const Dialect& d, const QString& text) {
    // The name is compared upper-cased on both sides; the code as text, which every server
    // can cast to.
    const QString pattern = likepattern(d, text.toUpper());
    return QStringLiteral("select a.*,a.sbname as SbDept from ac_code_view a ") +
           QStringLiteral(" WHERE ") + QStringLiteral(" (a.FIRM=0 OR a.FIRM=:NFIRM) AND ") +
           QStringLiteral(" ( ") + QStringLiteral(" cast(a.AC_CODE as varchar(20)) LIKE ") +
           pattern + QStringLiteral(" or upper(a.PARTICULAR) LIKE ") + pattern +
           QStringLiteral(")") +
           QStringLiteral(" order by a.ac_type, a.sngr, a.snsb, a.snac, a.ac_code ");
}

QString sectorList() {
    return QStringLiteral("select * from sector order by sect_code");
}

QString staffList() {
    return QStringLiteral("select * from emplist where status=1 order by empname");
}

// The areas come from a stored procedure, called in the dialect's own syntax.
QString areaList(const Dialect& d) {
    return d.procedureCall(QStringLiteral("sp_client_areaselect"), {});
}

QString platformList() {
    return QStringLiteral("select * from platform_type order by sn");
}

// Program types and compile types depend on the platform, and versions on the program type; these
// feed the screen's cascade of lists.
QString programTypeList(int platformKey) {
    return QStringLiteral("select * from program_type where platform_id=") + num(platformKey) +
           QStringLiteral(" order by sn");
}

QString versionList(int programTypeKey) {
    return QStringLiteral("select * from program_version where program_type_id=") +
           num(programTypeKey) + QStringLiteral(" order by version_name");
}

QString compileList(int platformKey) {
    return QStringLiteral("select * from compile_type where platform_id=") + num(platformKey) +
           QStringLiteral(" order by sn");
}

// Only active firms are offered.
QString firmList() {
    return QStringLiteral("select * from firms where active=1 order by firm");
}

// One site row with the names of its keys. The joins are left joins, so a missing lookup leaves a
// null name rather than dropping the row.
QString siteRow(int id) {
    return QStringLiteral(" select a.*, b.detail  as district, c.compile_type, d.program_type, "
                          "e.version_name, e.rate, f.platform_type, g.sector AS SECTORNAME, \n"
                          " i.empname, j.shortfirm , k.groupname, a.prog_rate \n"
                          " from clientinfo a \n"
                          " left join district b on a.dis_id=b.dis_id \n"
                          " left join compile_type c on a.compile_type_id=c.sn \n"
                          " left join program_type d on a.program_type_id=d.sn \n"
                          " left join PROGRAM_VERSION e on a.program_version_id=e.sn \n"
                          " left join platform_type f on a.platform_id=f.sn \n"
                          " left join sector g on a.sector=g.sect_code \n"
                          " left join emplist i on a.staff=i.id \n"
                          " left join firms j on a.firm=j.firm \n"
                          " left join clientgroup k on a.grpid=k.grpid \n"
                          " where a.id=") +
           num(id) + QStringLiteral(" order by a.id ");
}

// Contract rows with their start date shown as the calendar's BS date.
QString contractRows(int id) {
    return QStringLiteral("select a.sn, a.id, a.firmname, a.annualfee, b.bs_date, status from "
                          "client a left join calendar b on a.ddate=b.ad_date where id=") +
           num(id) + QStringLiteral(" order by sn");
}

// Gives the same columns as contractRows, so one grid shows either. The work table has no date or
// status, so today's BS text and 'Active' stand in their place.
QString pendingRows(const Dialect&, int userId, int sessionNo, const QString& bsToday) {
    return QStringLiteral("select sn, id, firmname, annualfee, ") + quoted(bsToday) +
           QStringLiteral(" as bs_date, 'Active' as status from ") +
           clientWorkTable(userId, sessionNo) + QStringLiteral(" order by sn");
}

// One contract row by serial, with its firm's short name, the site's address and the account's
// name.
QString contractRow(int sn) {
    return QStringLiteral(
               " select a.id, a.sn, a.firmname, a.status, a.ddate, b.shortfirm, "
               "c.address, a.annualfee, a.regno, a.remarks, a.dda, a.ac_code, a.billperiod, "
               "i.particular from client a left join firms b on a.firm=b.firm \n"
               " left join clientinfo c on a.id=c.id \n"
               " left join ac_code i on a.ac_code=i.ac_code \n"
               " where a.sn=") +
           num(sn);
}

// Every contract row of every client in the group.
QString groupRows(int grpid) {
    return QStringLiteral("select a.sn, a.id, a.firmname, a.annualfee, b.bs_date, a.status from "
                          "client a left join calendar b on a.ddate=b.ad_date where id in "
                          "(select id from clientinfo where grpid=") +
           num(grpid) + QStringLiteral(" ) order by a.sn");
}

// The summed annual fee of those rows.
QString groupTotal(int grpid) {
    return QStringLiteral("select sum(a.annualfee) as annualfee from client a left join calendar "
                          "b on a.ddate=b.ad_date where id in (select id from clientinfo where "
                          "grpid=") +
           num(grpid) + QStringLiteral(" ) ");
}

// paid is shown net of the receipts' discount, and a cancelled invoice shows due 0. The receipts
// are grouped per invoice, giving the latest receipt date and the total discount of the
// uncancelled ones. The newest invoices come first.
QString invoices(const Dialect& d, int id) {
    const QString nul = d.nullFunction();
    return QStringLiteral(" select a.paid-") + nul +
           QStringLiteral("(f.discount,0) as paid, a.*, b.empname, C.bs_date, \n"
                          " d.firmname as clientname, e.address, case when a.cancelled_at is null "
                          "then a.amount-a.paid else 0 end as due, "
                          "f.discount, f.r_date \n"
                          " from invoice a \n"
                          " left join emplist b on a.staff=b.id \n"
                          " LEFT JOIN CALENDAR C ON A.DDATE=C.AD_DATE \n"
                          " left join client d on a.sn=d.sn \n"
                          " left join clientinfo e on d.id=e.id \n"
                          " left join (select max(b.bs_date) as r_date, inv_no, sum(discount) as "
                          "discount from cashreceipt a left join calendar b on "
                          "a.ddate=b.ad_date ") +
           // Only the receipts of this client's invoices are summed: the others would all be
           // read and dropped by the join.
           QStringLiteral("where a.cancelled_at is null and a.inv_no in (select inv_no from "
                          "invoice where id=") +
           num(id) +
           QStringLiteral(") group by inv_no ) f on a.inv_no=f.inv_no  \n"
                          " where a.id=") +
           num(id) + QStringLiteral(" order by a.ddate desc, a.inv_no");
}

// Visits to any of the client's contract rows, reached through the visit's serial; the newest come
// first.
QString visits(int id) {
    return QStringLiteral(" select c.bs_date, b.firmname, a.*, d.empname \n"
                          " from clientvisit a \n"
                          " left join client b on a.sn=b.sn \n"
                          " left join calendar c on a.ddate=c.ad_date \n"
                          " left join emplist d on a.staff=d.id \n"
                          " where b.id=") +
           num(id) + QStringLiteral(" order by a.ddate desc ");
}

// Contract rows whose name matches the text, with their site columns.
QString nameMatches(const Dialect& d, const QString& text) {
    return QStringLiteral("select A.*, B.* from client A LEFT JOIN CLIENTINFO B ON A.ID=B.ID "
                          "where A.firmname ") +
           d.likeOperator() + QLatin1Char(' ') + likepattern(d, text);
}

// Calls the due procedure for one serial; rowDue in posting reads its due column.
QString clientDue(const Dialect& d, int sn) {
    return d.procedureCall(QStringLiteral("sp_InvoiceclientDue"), {num(sn)});
}

} // namespace orv::clientqueries
