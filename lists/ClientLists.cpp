/*
 * Builds the SQL text for the staffwise and program-typewise client lists and manages the per-user
 * work table they share. A caller first runs rebuildWorkTable with the create text from
 * staffwiseWorkTable or progTypeWorkTable, then reads rows with staffwiseOutline or
 * progTypeOutline. Both outlines and progTypeExport read only that work table, so they need a
 * rebuild on the same connection first. Each outline is a union of heading rows and site rows,
 * each tagged with a level number and sorted so that every heading comes before the rows of its
 * group.
 */
#include "ClientLists.h"

#include "TextRoutines.h"

namespace orv::clientlists {

namespace {

// The client columns and their look-up names, shared by both work tables. Left joins keep a client
// row even when a look-up has no match and leave that name null; the outlines show such nulls as
// the '(No ...)' headings.
const QString kJoins = QStringLiteral(" from client a "
                                      " left join clientinfo b on a.id=b.id "
                                      " left join platform_type c on b.platform_id=c.platform_id "
                                      " left join program_type d on b.program_type_id=d.sn "
                                      " left join program_version e on b.program_version_id=e.sn "
                                      " left join compile_type f on b.compile_type_id=f.sn "
                                      " left join emplist g on b.staff=g.id "
                                      " left join firms h on b.firm=h.firm ");

// Every join of step 1 is on a key, so each client row comes once: no grouping is needed to
// drop duplicates.

// The site's first name: the one of its lowest sn in the work table.
QString siteWindows(int userId) {
    // Gives every work-table row low_sn, the smallest sn among rows with the same id. For a site
    // with rows sn 12 and 15, both rows get low_sn 12 and the firmname of row 12 as first_name.
    return QStringLiteral("select w.*, min(w.sn) over (partition by w.id) as low_sn, "
                          "first_value(w.firmname) over (partition by w.id order by w.sn, "
                          "w.firmname) as first_name from ") +
           workTable(userId) + QStringLiteral(" w");
}

} // namespace

QString workTable(int userId) {
    // For user 7 this gives pg_temp.temp_staff7, which always resolves to the connection's own
    // temporary schema.
    return QStringLiteral("pg_temp.temp_staff") + QString::number(userId);
}

void dropWorkTable(int userId, const QSqlDatabase& db) {
    SqlQuery(db).exec(QStringLiteral("drop table if exists ") + workTable(userId));
}

void rebuildWorkTable(int userId, const QString& create, const QSqlDatabase& db) {
    // The drop and the create share one transaction on db. If the create throws, commit is never
    // reached, so the drop is not kept either.
    Transaction t(db);
    dropWorkTable(userId, db);
    SqlQuery(db).exec(create);
    t.commit();
}

QString staffPicker(StaffwiseKind kind) {
    return kind == StaffwiseKind::VisitCharge
               ? QStringLiteral("select * from emplist where department=1 order by empname")
               : QStringLiteral("select * from emplist order by empname");
}

QString staffwiseWorkTable(StaffwiseKind kind, int userId, int staff) {
    Statement s;
    // The create names the table without its prefix: mid drops the 8 characters of "pg_temp.", so
    // temp_staff7 is created as a temporary table, where workTable's qualified name finds it.
    s.text = QStringLiteral("create temporary table ") +
             workTable(userId).mid(QStringLiteral("pg_temp.").size()) +
             QStringLiteral(" as select a.sn, a.id, a.firmname, b.address, b.telephone, b.firm, "
                            "h.firmname as companyname, a.annualfee, a.status, a.ddate, "
                            " b.platform_id, c.platform_type, b.program_type_id, d.program_type, "
                            "b.program_version_id, e.version_name, "
                            " b.compile_type_id, f.compile_type, b.clienttype, b.staff, g.empname, "
                            "b.category") +
             (kind == StaffwiseKind::Deactive ? QStringLiteral(", b.remarks") : QString()) + kJoins;
    switch (kind) {
    case StaffwiseKind::Active:
        s.text += QStringLiteral(" where a.status='Active' ");
        break;
    case StaffwiseKind::VisitCharge:
        s.text += QStringLiteral(" where a.status='Active' and b.clienttype='2 Visit' ");
        break;
    case StaffwiseKind::Deactive:
        s.text += QStringLiteral(" where a.status='Deactive' ");
        break;
    }
    // A staff of 0 or below adds no filter; staff 12 ends the text with "and b.staff=12".
    if (staff > 0) {
        // Numbers and fixed texts only: a table made from a select takes no bound values.
        s.text += QStringLiteral(" and b.staff=") + QString::number(staff);
    }
    return s.text;
}

QString staffwiseOutline(StaffwiseKind kind, int userId) {
    // The main row of a site: its lowest active sn, its lowest sn, or its lowest listed sn.
    QString mainRow;
    // Active takes the lowest sn among the site's active rows and VisitCharge the lowest sn of any
    // of its rows, both read from client itself, not from the work table. Deactive takes low_sn
    // from the work table. When a site's main_sn row is not in the work table, for example a visit
    // site whose lowest sn is deactive, the site gets no kind 4 row and all its rows come out as
    // kind 5.
    switch (kind) {
    case StaffwiseKind::Active:
    case StaffwiseKind::VisitCharge:
        mainRow =
            QStringLiteral(" left join (select c.id, min(c.sn) as main_sn from client c "
                           "where c.id in (select id from t)") +
            (kind == StaffwiseKind::Active ? QStringLiteral(" and c.status='Active'") : QString()) +
            QStringLiteral(" group by c.id) k on k.id=t.id ");
        break;
    case StaffwiseKind::Deactive:
        mainRow = QStringLiteral(" left join (select id, low_sn as main_sn from t group by id, "
                                 "low_sn) k on k.id=t.id ");
        break;
    }
    const QString extra = kind == StaffwiseKind::Active     ? QStringLiteral("compile_type")
                          : kind == StaffwiseKind::Deactive ? QStringLiteral("remarks")
                                                            : QString();
    // union all needs the same column count in every branch. blankExtra adds an empty text column
    // to the first branch, later branches add a bare '', and ownExtra takes the real column in
    // kind 4.
    const QString blankExtra =
        extra.isEmpty() ? QString() : QStringLiteral(", ''::varchar as ") + extra;
    const QString ownExtra = extra.isEmpty() ? QString() : QStringLiteral(", ") + extra;
    // o.sn>1 is false only for staff headings, and false sorts before true, so a staff heading
    // leads its rows; o.sn>2 and o.sn>3 do the same under platforms and program types. Site rows
    // then sort by firmname1, which is the main row's name for kind 4 and the site's first name
    // for kind 5, then by id and by kind.
    return QStringLiteral("with t as (") + siteWindows(userId) +
           QStringLiteral("), m as (select t.*, k.main_sn from t") + mainRow +
           QStringLiteral(
               ") select o.* from ("
               " select 1 as sn, 0 as id, ''::varchar as firmname1, staff, coalesce(empname, "
               "'(No Staff)') as empname, "
               "0 as platform_id, 0 as program_type_id, ''::varchar as firmname, "
               "''::varchar as address") +
           blankExtra +
           QStringLiteral(
               " from m group by staff, empname"
               " union all"
               " select 2, 0, '', staff, ' ' || coalesce(platform_type, '(No Platform)'), "
               "platform_id, 0, '', ''") +
           (extra.isEmpty() ? QString() : QStringLiteral(", ''")) +
           QStringLiteral(
               " from m group by staff, empname, platform_id, platform_type"
               " union all"
               " select 3, 0, '', staff, '   ' || coalesce(program_type, '(No Program Type)'), "
               "platform_id, "
               "program_type_id, '', ''") +
           (extra.isEmpty() ? QString() : QStringLiteral(", ''")) +
           QStringLiteral(" from m group by staff, empname, platform_id, platform_type, "
                          "program_type, program_type_id"
                          " union all"
                          " select 4, id, firmname, staff, '', platform_id, program_type_id, "
                          "firmname, address") +
           ownExtra +
           QStringLiteral(" from m where sn=main_sn group by staff, empname, platform_id, "
                          "platform_type, program_type_id, firmname, address") +
           ownExtra +
           QStringLiteral(", id"
                          " union all"
                          " select 5, id, min(first_name), staff, '', platform_id, "
                          "program_type_id, '  ' || firmname, ''") +
           (extra.isEmpty() ? QString() : QStringLiteral(", ''")) +
           QStringLiteral(" from m where main_sn is null or sn<>main_sn group by staff, "
                          "empname, platform_id, platform_type, program_type_id, firmname, "
                          "address, id"
                          ") o order by o.staff nulls first, o.sn>1, o.platform_id nulls first, "
                          "o.sn>2, o.program_type_id nulls first, o.sn>3, o.firmname1, o.id, "
                          "o.sn, o.firmname");
}

// Each row also carries due, the sum still owed on the row's open invoices, and the date of its
// last paying receipt. That date's calendar entry becomes r_date, and dy is the days from it to
// getdate()'s date; rows without such a receipt get null in both.
QString progTypeWorkTable(const ProgTypeFilter& f, int userId) {
    Statement s;
    s.text =
        QStringLiteral("create temporary table ") +
        workTable(userId).mid(QStringLiteral("pg_temp.").size()) +
        QStringLiteral(
            " as select a.sn, a.id, a.firmname, b.address, a.regno, b.telephone, "
            "b.mobile, b.firm, h.firmname as companyname, a.annualfee, a.status, a.ddate, "
            " b.platform_id, c.platform_type, b.program_type_id, d.program_type, "
            "b.program_version_id, e.version_name, "
            " b.compile_type_id, f.compile_type, b.clienttype, b.staff, g.empname, b.category, "
            " coalesce(l.due, 0) as due, k.bs_date as r_date, getdate()::date - m.last_date as "
            "dy") +
        kJoins +
        // Both look-ups go through the partial indexes of open invoices and paying receipts.
        QStringLiteral(
            " left join lateral (select sum(i.amount-i.paid) as due from invoice i where "
            "i.sn=a.sn and i.amount<>i.paid and i.cancelled_at is null) l on true "
            " left join lateral (select max(r.ddate) as last_date from cashreceipt r where "
            "r.sn=a.sn and r.total>0 and r.cancelled_at is null) m on true "
            " left join calendar k on k.ad_date=m.last_date "
            " where 1=1 ");
    // Numbers and quoted texts only: a table made from a select takes no bound values.
    const auto id = [&s](const char* condition, int value) {
        // Every filter starts with "and", which the trailing "where 1=1" allows. A value of 0 or
        // below adds nothing; platform 3 adds "and b.platform_id=3".
        if (value > 0)
            s.text += QLatin1String(condition) + QString::number(value);
    };
    id(" and b.staff=", f.staff);
    id(" and b.platform_id=", f.platform);
    id(" and b.program_type_id=", f.programType);
    id(" and b.program_version_id=", f.version);
    id(" and coalesce(b.sector, 0)=", f.sector);
    if (!f.status.isEmpty())
        s.text += QStringLiteral(" and a.status=") + quoted(f.status);
    // Trailing blanks do not count, and a missing number is not a short one.
    if (f.panEmpty)
        s.text += QStringLiteral(" and length(rtrim(a.regno))<9 ");
    // After trailing blanks are cut, '12345678  ' has 8 characters and is picked.
    if (f.mobileEmpty)
        s.text += QStringLiteral(" and length(rtrim(b.mobile))<10 ");
    // Uses the same coalesce as the due column, so a row without open invoices counts as 0: Zero
    // Due keeps it and Due Value drops it.
    if (f.due == ProgTypeFilter::Due::DueValue)
        s.text += QStringLiteral(" and coalesce(l.due, 0)>0 ");
    else if (f.due == ProgTypeFilter::Due::ZeroDue)
        s.text += QStringLiteral(" and coalesce(l.due, 0)=0 ");
    return s.text;
}

// Every branch, headings included, applies the same name match. A heading therefore appears only
// when its group holds at least one site row whose own firmname matches.
Statement progTypeOutline(int userId, const QString& search) {
    const QString match = QStringLiteral(" strpos(lower(firmname), lower(:search))>0 ");
    // Heading rows fill the detail columns with empties of the site rows' types, so all six
    // branches line up; in main rows, the compile_type column carries version_name.
    const QString blanks = QStringLiteral(
        "''::varchar as firmname, ''::varchar as regno, ''::varchar as address, "
        "''::varchar as telephone, ''::varchar as mobile, ''::varchar as compile_type, "
        "''::varchar as status, null::numeric as annualfee, null::numeric as due, "
        "null::varchar as r_date, null::integer as dy");
    Statement s;
    s.binds.insert(QStringLiteral(":search"), search);
    // Same level scheme as the staffwise outline: each serial>n test puts the level-n heading
    // ahead of its group. Main rows (sn equal to low_sn) carry their own firmname as firmname1,
    // and further rows carry the site's first_name with their own name indented.
    s.text =
        QStringLiteral("with t as (") + siteWindows(userId) +
        QStringLiteral(
            ") select o.* from ("
            " select 1 as serial, ''::varchar as firmname1, 0 as sn, 0 as id, platform_id, "
            "0 as program_type_id, 0 as program_version_id, 0 as staff, "
            "coalesce(platform_type, '(No Platform)') as platform_type, "
            "''::varchar as empname, ") +
        blanks + QStringLiteral(" from t where") + match +
        QStringLiteral(" group by platform_type, platform_id"
                       " union all"
                       " select 2, '', 0, 0, platform_id, program_type_id, 0, 0, '  ' || "
                       "coalesce(program_type, '(No Program Type)'), '', ") +
        blanks + QStringLiteral(" from t where") + match +
        QStringLiteral(" group by platform_id, program_type_id, program_type, platform_type"
                       " union all"
                       " select 3, '', 0, 0, platform_id, program_type_id, program_version_id, "
                       "0, '   ' || coalesce(version_name, '(No Version)'), '', ") +
        blanks + QStringLiteral(" from t where") + match +
        QStringLiteral(" group by platform_id, version_name, program_version_id, "
                       "program_type_id, platform_type, program_type"
                       " union all"
                       " select 4, '', 0, 0, platform_id, program_type_id, program_version_id, "
                       "staff, '', coalesce(empname, '(No Staff)'), ") +
        blanks + QStringLiteral(" from t where") + match +
        QStringLiteral(" group by platform_id, version_name, program_version_id, "
                       "program_type_id, empname, staff"
                       " union all"
                       " select 5, firmname, sn, id, platform_id, program_type_id, "
                       "program_version_id, staff, '', empname, firmname, regno, address, "
                       "telephone, mobile, version_name, status, annualfee, due, r_date, dy "
                       "from t where sn=low_sn and") +
        match +
        QStringLiteral(" union all"
                       " select 6, first_name, sn, id, platform_id, program_type_id, "
                       "program_version_id, staff, '', '', '  ' || firmname, '', '', '', '', "
                       "'', status, annualfee, due, r_date, dy from t where sn<>low_sn and") +
        match +
        QStringLiteral(") o order by o.platform_id nulls first, o.serial>1, o.program_type_id "
                       "nulls first, o.serial>2, o.program_version_id nulls first, o.serial>3, "
                       "o.staff nulls first, o.serial>4, o.firmname1, o.id, o.serial, o.firmname");
    return s;
}

// The team comes through the staff member's emplist entry. Left joins keep rows whose staff has no
// team, which get a null team name.
QString progTypeExport(int userId) {
    return QStringLiteral("select a.staff, c.team_name, a.empname, a.version_name, a.firmname, "
                          "a.address, a.regno, a.telephone, a.mobile, a.due from ") +
           workTable(userId) +
           QStringLiteral(" a left join emplist b on a.staff=b.id left join team c on "
                          "b.team_id=c.team_id order by c.team_name, a.empname");
}

} // namespace orv::clientlists
