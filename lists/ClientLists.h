#pragma once

#include "Db.h"
#include "QueryFill.h"

#include <QString>
#include <QVariantMap>

// The statements of the client lists. Each refresh rebuilds the user's work table from the
// client tables (step 1) and reads an outline from it (step 2). The work table is a temporary
// table of the connection: two workstations of one user never read each other's rows, and a
// search re-reads the outline without a rebuild.
namespace orv::clientlists {

// The three staffwise lists: which client rows they take and which row of a site is its main
// row.
enum class StaffwiseKind {
    Active,      // "Staffwise Client List": main row = lowest active sn of the site
    VisitCharge, // active rows of "2 Visit" sites: main row = lowest sn of the site
    Deactive,    // main row = lowest sn of the site in the work table
};

// temp_staff followed by the user id, in the connection's own schema.
QString workTable(int userId);
// Drops the work table; nothing when there is none.
void dropWorkTable(int userId, const QSqlDatabase& db = mainDb());
// Replaces the work table by the one the statement creates, whole or not at all. Throws
// DbError; the old table is kept then.
void rebuildWorkTable(int userId, const QString& create, const QSqlDatabase& db = mainDb());

// The staff picker's rows (id, empname).
QString staffPicker(StaffwiseKind kind);
// Step 1; staff 0 lists every staff member's sites.
QString staffwiseWorkTable(StaffwiseKind kind, int userId, int staff);
// Step 2: sn (row kind 1 staff, 2 platform, 3 program type, 4 main row, 5 further row), id,
// firmname1, staff, empname, platform_id, program_type_id, firmname, address, and compile_type
// (Active) or remarks (Deactive). Every heading comes before its group, also for sites
// without staff, platform or program type.
QString staffwiseOutline(StaffwiseKind kind, int userId);

// The program-typewise list's filters; ids of 0 take every entry.
struct ProgTypeFilter {
    int staff = 0;
    int platform = 0;
    int programType = 0;
    int version = 0;
    int sector = 0;
    QString status; // empty: any
    bool panEmpty = false;
    bool mobileEmpty = false;
    enum class Due { Any, DueValue, ZeroDue } due = Due::Any;
};

QString progTypeWorkTable(const ProgTypeFilter& filter, int userId);
// serial (1 platform, 2 program type, 3 version, 4 staff, 5 main row, 6 further row),
// firmname1, sn, id, platform_id, program_type_id, program_version_id, staff, platform_type,
// empname, firmname, regno, address, telephone, mobile, compile_type, status, annualfee, due,
// r_date, dy; only sites with a name containing the search text (any letter case) and their
// headings.
Statement progTypeOutline(int userId, const QString& search);
// The export of the work table, by team and staff name.
QString progTypeExport(int userId);

} // namespace orv::clientlists
