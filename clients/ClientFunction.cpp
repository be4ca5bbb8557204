/*
 * Writes client, site, account and hardware bill rows, and builds the per-user work tables and the
 * client document paths. The save routines take a mode string: "Insert" picks an insert statement,
 * "Edit" picks an update, and any other mode throws DbError before anything is bound. Amounts bind
 * through toSql and dates through dateValue. A work table named by clientWorkTable or
 * hardwareWorkTable must first be made by createtemptable before tclientsave or hardwaretempsave
 * insert into it. accodesave builds both of its statements from one column list and writes its
 * yes/no columns in the form each dialect takes.
 */
#include "ClientFunction.h"

#include "AppSettings.h"
#include "ConfigLookups.h"

#include "Dialect.h"
#include "Errors.h"

#include <QDir>

namespace orv {

namespace {

// The match is exact and case-sensitive, so "insert" or "INSERT" ends in unknownMode.
bool isInsert(const QString& mode) {
    return mode == QLatin1String("Insert");
}
bool isEdit(const QString& mode) {
    return mode == QLatin1String("Edit");
}

// Marked noreturn because it always throws, so callers never go on to bind or exec a query that
// was never prepared.
[[noreturn]] void unknownMode(const QString& mode, const QString& routine) {
    throw DbError(QStringLiteral("%1 knows no mode \"%2\"").arg(routine, mode), routine);
}

// A date column's value; the zero date binds as null.
QVariant dateValue(const QDate& d) {
    // An invalid QDate, such as a default-constructed one, becomes a null QVariant that still
    // carries the date type, so it binds as a typed NULL.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// A yes/no column of ac_code. smallint 0/1 here and on SQL Server's bit columns written by
// the other programs as "TRUE"/"FALSE" texts; Oracle takes booleans.
QVariant flag(const Dialect& d, bool value) {
    // Postgres breaks out to the 0/1 return below. For true, Oracle gets true, SQL Server gets
    // "TRUE" and Postgres gets 1.
    switch (d.kind()) {
    case Dialect::Kind::Oracle:
        return value;
    case Dialect::Kind::SqlServer:
        return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Dialect::Kind::Postgres:
        break;
    }
    return value ? 1 : 0;
}

// A yes/no kept in a text column.
QVariant flagText(const Dialect& d, bool value) {
    // Only Oracle takes a bool here; every other dialect, Postgres included, gets the
    // "TRUE"/"FALSE" text. accodesave uses this only for supplier.
    if (d.kind() == Dialect::Kind::Oracle)
        return value;
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

QString clientdocumentfolder(const QSqlDatabase& db) {
    // The setting is trimmed first. Examples: empty gives <home>/Images/Client, "Docs" gives
    // <home>/Docs/Client, and an absolute "/srv/img" gives /srv/img/Client.
    QString base = readconfig(QStringLiteral("IMAGEPATH"), db).trimmed();
    // A relative setting would follow whatever folder the program was started from.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir(AppSettings::workstationHome())
                   .filePath(base.isEmpty() ? QStringLiteral("Images") : base);
    return QDir(base).filePath(QStringLiteral("Client"));
}

QString clientdocumentpath(int sn, const QSqlDatabase& db) {
    // sn 42 gives <folder>/42.PDF. The upper-case extension matters on case-sensitive file
    // systems.
    return QDir(clientdocumentfolder(db)).filePath(QString::number(sn) + QStringLiteral(".PDF"));
}

QString clientWorkTable(int userId, int sessionNo) {
    // userId 7 in session 3 gives "tClient7_3", one table per user and session.
    return QStringLiteral("tClient") + QString::number(userId) + QLatin1Char('_') +
           QString::number(sessionNo);
}

QString hardwareWorkTable(int userId) {
    // Hardware lines have one table per user with no session part (userId 7 gives "tHardware7");
    // rows are told apart by the station column.
    return QStringLiteral("tHardware") + QString::number(userId);
}

void clientsave(const ClientRow& r, const QString& mode, const QSqlDatabase& db) {
    SqlQuery q(db);
    // The insert writes sn as a value, while the update uses sn only to find the row. An edit can
    // therefore change id but never sn.
    if (isInsert(mode))
        q.prepare(QStringLiteral(
            "insert into client (id, sn, firmname, grpid, annualfee, status, ddate, firm , regno, "
            "remarks,dda, ac_code ) values (:id, :sn, :firmNAME, :grpid, :annualfee, :status, "
            ":ddate, :firm, :regno, :remarks, :dda, :ac_code ) "));
    else if (isEdit(mode))
        q.prepare(QStringLiteral(
            "update client set id=:id, firmname=:firmNAME, grpid=:grpid, annualfee=:annualfee, "
            "status=:status, ddate=:ddate, firm=:firm, regno=:regno, remarks=:remarks, dda=:dda, "
            "ac_code=:ac_code where sn=:sn "));
    else
        unknownMode(mode, QStringLiteral("clientsave"));
    // Every placeholder bound here appears in both statements, so any column added to one
    // statement must be added to the other.
    q.bind(QStringLiteral(":id"), r.id)
        .bind(QStringLiteral(":sn"), r.sn)
        .bind(QStringLiteral(":firmNAME"), r.firmname)
        .bind(QStringLiteral(":grpid"), r.grpid)
        .bind(QStringLiteral(":annualfee"), r.annualfee.toSql())
        .bind(QStringLiteral(":status"), r.status)
        .bind(QStringLiteral(":ddate"), dateValue(r.ddate))
        .bind(QStringLiteral(":firm"), r.firm)
        .bind(QStringLiteral(":regno"), r.regno)
        .bind(QStringLiteral(":remarks"), r.remarks)
        .bind(QStringLiteral(":dda"), r.dda)
        .bind(QStringLiteral(":ac_code"), r.ac_code)
        .exec();
}

// A linear scan of kBillPeriods. A month count not in the table gives an empty string.
QString billperiodname(int months) {
    for (const BillPeriodChoice& c : kBillPeriods)
        if (c.months == months)
            return QLatin1String(c.name);
    return {};
}

void clientbillperiodsave(int sn, int months, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(QStringLiteral("update client set billperiod=:billperiod where sn=:sn"))
        .bind(QStringLiteral(":billperiod"), months)
        .bind(QStringLiteral(":sn"), sn)
        .exec();
}

int clientbillperiod(int sn, const QSqlDatabase& db) {
    const QVariant v = lookupValue(QStringLiteral("select billperiod from client where sn=:sn"),
                                   {{QStringLiteral(":sn"), sn}}, db);
    // A null value reads as 12 months.
    return v.isNull() ? 12 : v.toInt();
}

void clientregnosave(int sn, const QString& regno, const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(QStringLiteral("update client set regno=:regno where sn=:sn "))
        .bind(QStringLiteral(":regno"), regno)
        .bind(QStringLiteral(":sn"), sn)
        .exec();
}

// Insert supplies id, while Edit uses id to find the clientinfo row.
void clientinfosave(const SiteRow& r, const QString& mode, const QSqlDatabase& db) {
    SqlQuery q(db);
    if (isInsert(mode))
        q.prepare(QStringLiteral(
            "insert into clientinfo (id, staff, sector, dis_id, firm, compile_type_id, "
            "program_type_id, program_version_id, platform_id, supervisor, address, telephone, "
            "mobile, email, category, grpid, dos2visual, clienttype, remarks, milage, prog_rate, "
            "area_id ) values (:id, :staff, :sector, :dis_id, :firm, :compile_type_id, "
            ":program_type_id, :program_version_id, :platform_id, :supervisor, :address, "
            ":telephone, :mobile, :email, :category, :grpid, :dos2visual, :clienttype, :remarks, "
            ":milage, :prog_rate, :area_id ) "));
    else if (isEdit(mode))
        q.prepare(QStringLiteral(
            "update clientinfo set staff=:staff, sector=:sector, dis_id=:dis_id, firm=:firm, "
            "compile_type_id=:compile_type_id, program_type_id=:program_type_id, "
            "program_version_id=:program_version_id, platform_id=:platform_id, "
            "supervisor=:supervisor, address=:address, telephone=:telephone, mobile=:mobile, "
            "email=:email, category=:category, grpid=:grpid, dos2visual=:dos2visual, "
            "clienttype=:clienttype, remarks=:remarks, milage=:milage, prog_rate=:prog_rate, "
            "area_id=:area_id where id=:id"));
    else
        unknownMode(mode, QStringLiteral("clientinfosave"));
    // dos2visual is always bound as 1/0, whatever the dialect, unlike the dialect-dependent flags
    // in accodesave.
    q.bind(QStringLiteral(":id"), r.id)
        .bind(QStringLiteral(":staff"), r.staff)
        .bind(QStringLiteral(":sector"), r.sector)
        .bind(QStringLiteral(":dis_id"), r.dis_id)
        .bind(QStringLiteral(":firm"), r.firm)
        .bind(QStringLiteral(":compile_type_id"), r.compile_type_id)
        .bind(QStringLiteral(":program_type_id"), r.program_type_id)
        .bind(QStringLiteral(":program_version_id"), r.program_version_id)
        .bind(QStringLiteral(":platform_id"), r.platform_id)
        .bind(QStringLiteral(":supervisor"), r.supervisor)
        .bind(QStringLiteral(":address"), r.address)
        .bind(QStringLiteral(":telephone"), r.telephone)
        .bind(QStringLiteral(":mobile"), r.mobile)
        .bind(QStringLiteral(":email"), r.email)
        .bind(QStringLiteral(":category"), r.category)
        .bind(QStringLiteral(":grpid"), r.grpid)
        .bind(QStringLiteral(":dos2visual"), r.dos2visual ? 1 : 0)
        .bind(QStringLiteral(":clienttype"), r.clienttype)
        .bind(QStringLiteral(":remarks"), r.remarks)
        .bind(QStringLiteral(":milage"), r.milage.toSql())
        .bind(QStringLiteral(":prog_rate"), r.prog_rate.toSql())
        .bind(QStringLiteral(":area_id"), r.area_id)
        .exec();
}

void tclientsave(int userId, int sessionNo, int id, int sn, int grpid, const Amount& annualfee,
                 const QString& mode, const QString& firmname, const QSqlDatabase& db) {
    // Only "Insert" is accepted; "Edit" throws as well.
    if (!isInsert(mode))
        unknownMode(mode, QStringLiteral("tclientsave"));
    // The table name is joined into the SQL text because a placeholder cannot name a table; here
    // it is built from two integers. Only five columns are written, so status stays null.
    SqlQuery(db)
        .prepare(QStringLiteral("insert into ") + clientWorkTable(userId, sessionNo) +
                 QStringLiteral(" (id, sn, firmname, grpid, annualfee  )values (:id, :sn, "
                                ":firmNAME, :grpid, :annualfee ) "))
        .bind(QStringLiteral(":id"), id)
        .bind(QStringLiteral(":sn"), sn)
        .bind(QStringLiteral(":firmNAME"), firmname)
        .bind(QStringLiteral(":grpid"), grpid)
        .bind(QStringLiteral(":annualfee"), annualfee.toSql())
        .exec();
}

void createtemptable(const QString& kind, int userId, int sessionNo, const QSqlDatabase& db) {
    QString text;
    // Kinds are matched exactly: "CLIENT" or "HARDWARE". Because of "if not exists", repeating the
    // call on a table that already exists does not fail.
    if (kind == QLatin1String("CLIENT"))
        text = QStringLiteral(" create table if not exists ") + clientWorkTable(userId, sessionNo) +
               QStringLiteral(" (sn integer, id integer, firmname varchar(50), annualfee "
                              "numeric(12,2), status varchar(10), grpid integer ) ");
    else if (kind == QLatin1String("HARDWARE"))
        text = QStringLiteral(" create table if not exists ") + hardwareWorkTable(userId) +
               QStringLiteral(" (sn integer, particular varchar(100), type varchar(1), qty int, "
                              "rate numeric(12,2), inhouse numeric(12,2), cost numeric(12,2), "
                              "margin numeric(12,2), income numeric(12,2), expenses "
                              "numeric(12,2), station varchar(64) ) ");
    else
        throw DbError(QStringLiteral("createtemptable knows no kind \"%1\"").arg(kind));
    // The create must run before the alter below, which needs the table to exist.
    SqlQuery(db).exec(text);
    // A table made before the lines were kept per workstation gains the column.
    if (kind == QLatin1String("HARDWARE"))
        SqlQuery(db).exec(QStringLiteral("alter table ") + hardwareWorkTable(userId) +
                          QStringLiteral(" add column if not exists station varchar(64) "));
}

// The caller passes the table name; that table needs the station column, as createtemptable gives
// it.
void hardwaretempsave(const QString& table, const QString& station, const HardwareLine& l,
                      const QSqlDatabase& db) {
    SqlQuery(db)
        .prepare(QStringLiteral("insert into ") + table +
                 QStringLiteral(" (sn, particular, type, qty, rate, inhouse, cost, margin, income, "
                                "expenses, station ) values (:sn, :particular, :type, :qty, "
                                ":rate, :inhouse, :cost, :margin, :income, :expenses, :station ) "))
        .bind(QStringLiteral(":sn"), l.sn)
        .bind(QStringLiteral(":particular"), l.particular)
        .bind(QStringLiteral(":type"), l.type)
        .bind(QStringLiteral(":qty"), l.qty)
        .bind(QStringLiteral(":rate"), l.rate.toSql())
        .bind(QStringLiteral(":inhouse"), l.inhouse.toSql())
        .bind(QStringLiteral(":cost"), l.cost.toSql())
        .bind(QStringLiteral(":margin"), l.margin.toSql())
        .bind(QStringLiteral(":income"), l.income.toSql())
        .bind(QStringLiteral(":expenses"), l.expenses.toSql())
        .bind(QStringLiteral(":station"), station)
        .exec();
}

void hardwarebillsave(const HardwareBillRow& r, const QSqlDatabase& db) {
    // particular, type, qty and the money columns come from the line, but sn and amount come from
    // the bill row. The line's own sn is not written.
    const HardwareLine& l = r.line;
    SqlQuery(db)
        .prepare(QStringLiteral(
            "insert into hardwarebill(entryid, serial, firm, fy, billtime, ddate, inv_no, clid, "
            "sn, clientname, particular, type, qty, rate, amount, inhouse, cost, margin, income, "
            "expenses ) values (:entryid, :serial, :firm, :fy, :billtime, :ddate, :inv_no, "
            ":clid, :sn, :clientname, :particular, :type, :qty, :rate, :amount, :inhouse, :cost, "
            ":margin, :income, :expenses ) "))
        .bind(QStringLiteral(":entryid"), r.entryid)
        .bind(QStringLiteral(":serial"), r.serial)
        .bind(QStringLiteral(":firm"), r.firm)
        .bind(QStringLiteral(":fy"), r.fy)
        .bind(QStringLiteral(":billtime"), r.billtime)
        .bind(QStringLiteral(":ddate"), dateValue(r.ddate))
        .bind(QStringLiteral(":inv_no"), r.inv_no)
        .bind(QStringLiteral(":clid"), r.clid)
        .bind(QStringLiteral(":sn"), r.sn)
        .bind(QStringLiteral(":clientname"), r.clientname)
        .bind(QStringLiteral(":particular"), l.particular)
        .bind(QStringLiteral(":type"), l.type)
        .bind(QStringLiteral(":qty"), l.qty)
        .bind(QStringLiteral(":rate"), l.rate.toSql())
        .bind(QStringLiteral(":amount"), r.amount.toSql())
        .bind(QStringLiteral(":inhouse"), l.inhouse.toSql())
        .bind(QStringLiteral(":cost"), l.cost.toSql())
        .bind(QStringLiteral(":margin"), l.margin.toSql())
        .bind(QStringLiteral(":income"), l.income.toSql())
        .bind(QStringLiteral(":expenses"), l.expenses.toSql())
        .exec();
}

void accodesave(const Dialect& d, const QString& mode, const AcCodeRow& r, const QSqlDatabase& db) {
    // Built once. ac_code must stay first, because the Edit branch drops the first name and uses
    // ac_code=:ac_code as its key.
    static const QString columns = QStringLiteral(
        "ac_code, gr_code, sb_code, ref_code, particular, reg_no, address, c_person, telephone, "
        "cr_limit, cr_days, sect_code, locked, withheld, boss, fixed, tds_code, dep_code, "
        "main_code, firm, serial, dp_id, tds, disc, bank_code, bankno, paymode, category, "
        "u_category, debtor, supplier, ShortName, bank, CrCard, term, mobileno, pan, dda, ncda, "
        "email, email1, mobile1, sect_code1");
    // The split is on comma plus space exactly, so the list must keep that separator;
    // "locked,withheld" would become a single name.
    QStringList names = columns.split(QStringLiteral(", "));
    SqlQuery q(db);
    if (isInsert(mode)) {
        QStringList marks;
        // Each column becomes its placeholder, for example "ac_code" becomes ":ac_code".
        for (const QString& n : names)
            marks << QLatin1Char(':') + n;
        q.prepare(QStringLiteral("insert into ac_code (") + columns + QStringLiteral(") values (") +
                  marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    } else if (isEdit(mode)) {
        QStringList sets;
        // This gives "gr_code=:gr_code" and so on. ac_code is left out of the set list, and its
        // one binding serves the where clause.
        for (const QString& n : names.mid(1))
            sets << n + QStringLiteral("=:") + n;
        q.prepare(QStringLiteral("update ac_code set ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" where ac_code=:ac_code"));
    } else {
        unknownMode(mode, QStringLiteral("accodesave"));
    }
    // Each placeholder from the column list must be bound under the same spelling, including the
    // mixed-case ":ShortName" and ":CrCard". locked, withheld, fixed, debtor, bank and CrCard go
    // through flag; supplier alone goes through flagText.
    q.bind(QStringLiteral(":ac_code"), r.ac_code)
        .bind(QStringLiteral(":gr_code"), r.gr_code)
        .bind(QStringLiteral(":sb_code"), r.sb_code)
        .bind(QStringLiteral(":ref_code"), r.ref_code)
        .bind(QStringLiteral(":particular"), r.particular)
        .bind(QStringLiteral(":reg_no"), r.reg_no)
        .bind(QStringLiteral(":address"), r.address)
        .bind(QStringLiteral(":c_person"), r.c_person)
        .bind(QStringLiteral(":telephone"), r.telephone)
        .bind(QStringLiteral(":cr_limit"), r.cr_limit.toSql())
        .bind(QStringLiteral(":cr_days"), r.cr_days)
        .bind(QStringLiteral(":sect_code"), r.sect_code)
        .bind(QStringLiteral(":locked"), flag(d, r.locked))
        .bind(QStringLiteral(":withheld"), flag(d, r.withheld))
        .bind(QStringLiteral(":boss"), r.boss)
        .bind(QStringLiteral(":fixed"), flag(d, r.fixed))
        .bind(QStringLiteral(":tds_code"), r.tds_code)
        .bind(QStringLiteral(":dep_code"), r.dep_code)
        .bind(QStringLiteral(":main_code"), r.main_code)
        .bind(QStringLiteral(":firm"), r.firm)
        .bind(QStringLiteral(":serial"), r.serial)
        .bind(QStringLiteral(":dp_id"), r.dp_id)
        .bind(QStringLiteral(":tds"), r.tds.toSql())
        .bind(QStringLiteral(":disc"), r.disc.toSql())
        .bind(QStringLiteral(":bank_code"), r.bank_code)
        .bind(QStringLiteral(":bankno"), r.bankno)
        .bind(QStringLiteral(":paymode"), r.paymode)
        .bind(QStringLiteral(":category"), r.category)
        .bind(QStringLiteral(":u_category"), r.u_category)
        .bind(QStringLiteral(":debtor"), flag(d, r.debtor))
        .bind(QStringLiteral(":supplier"), flagText(d, r.supplier))
        .bind(QStringLiteral(":ShortName"), r.shortname)
        .bind(QStringLiteral(":bank"), flag(d, r.bank))
        .bind(QStringLiteral(":CrCard"), flag(d, r.crcard))
        .bind(QStringLiteral(":term"), r.term)
        .bind(QStringLiteral(":mobileno"), r.mobileno)
        .bind(QStringLiteral(":pan"), r.pan)
        .bind(QStringLiteral(":dda"), r.dda)
        .bind(QStringLiteral(":ncda"), r.ncda)
        .bind(QStringLiteral(":email"), r.email)
        .bind(QStringLiteral(":email1"), r.email1)
        .bind(QStringLiteral(":mobile1"), r.mobile1)
        .bind(QStringLiteral(":sect_code1"), r.sect_code1)
        .exec();
}

AcCodeRow clientAccount(int acCode, const QString& clientName, const QString& pan,
                        const QString& address, const QString& supervisor, const QString& telephone,
                        const QString& mobile, const QString& email, const QString& dda) {
    // Builds the ledger account for a client: group 101, sub-group 102, credit paymode, marked as
    // debtor. Every field not set here keeps its default.
    AcCodeRow a;
    a.ac_code = acCode;
    // The serial is set to the same number as the account code.
    a.serial = acCode;
    a.gr_code = 101;
    a.sb_code = 102;
    // Names longer than 50 characters are cut to the first 50.
    a.particular = clientName.left(50);
    a.reg_no = pan;
    a.address = address;
    a.c_person = supervisor;
    a.telephone = telephone;
    a.mobileno = mobile;
    a.email = email;
    a.dda = dda;
    bool ok = false;
    // reg_no keeps the text as given, while pan keeps only a number: "  1234 " gives 1234, and
    // "ABC" or empty gives 0.
    const int n = pan.trimmed().toInt(&ok);
    a.pan = ok ? n : 0;
    a.paymode = QStringLiteral("Credit");
    a.debtor = true;
    return a;
}

} // namespace orv
