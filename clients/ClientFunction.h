#pragma once

#include "Amount.h"
#include "Db.h"

#include <QDate>
#include <QString>

// The writes of the client screens. Each routine runs one statement on the connection given
// (the main one unless said), inside the caller's transaction; errors reach the caller as
// DbError. Modes are "Insert" and "Edit"; any other mode is refused with a DbError.
namespace orv {

class Dialect;

// One contract row (table client).
struct ClientRow {
    int id = 0;
    int sn = 0;
    int grpid = 0;
    int ac_code = 0;
    QString dda;
    QString remarks;
    QString regno;
    int firm = 0;
    QDate ddate;
    QString status;
    Amount annualfee;
    QString firmname;
};

// How a contract row's annual fee is billed: periods of 12, 6, 3 or 1 months counted from
// the fiscal year's first month (client.billperiod), in the order the client screen offers
// them.
struct BillPeriodChoice {
    int months;
    const char* name;
};
inline constexpr BillPeriodChoice kBillPeriods[] = {
    {12, "Yearly"}, {6, "Half-yearly"}, {3, "Quarterly"}, {1, "Monthly"}};
// The name of a period length; empty for a length that is not one.
QString billperiodname(int months);
void clientbillperiodsave(int sn, int months, const QSqlDatabase& db = mainDb());
// The contract row's period length; 12 when there is no such row.
int clientbillperiod(int sn, const QSqlDatabase& db = mainDb());

// One site row (table clientinfo).
struct SiteRow {
    int id = 0;
    int staff = 0;
    int sector = 0;
    int dis_id = 0;
    int firm = 0;
    int compile_type_id = 0;
    int program_type_id = 0;
    int program_version_id = 0;
    int platform_id = 0;
    QString supervisor;
    QString address;
    QString telephone;
    QString mobile;
    QString email;
    QString category;
    int grpid = 0;
    bool dos2visual = false;
    QString clienttype;
    QString remarks;
    Amount milage;
    Amount prog_rate;
    int area_id = 0;
};

// One ledger account (table ac_code), every column.
struct AcCodeRow {
    int ac_code = 0;
    int gr_code = 0;
    int sb_code = 0;
    QString ref_code;
    QString particular;
    QString reg_no;
    QString address;
    QString c_person;
    QString telephone;
    Amount cr_limit;
    int cr_days = 0;
    int sect_code = 0;
    bool locked = false;
    bool withheld = false;
    QString boss;
    bool fixed = false;
    int tds_code = 0;
    int dep_code = 0;
    int main_code = 0;
    int firm = 0;
    int serial = 0;
    int dp_id = 0;
    Amount tds;
    Amount disc;
    int bank_code = 0;
    QString bankno;
    QString paymode;
    int category = 0;
    QString u_category;
    bool debtor = false;
    bool supplier = false;
    QString shortname;
    bool bank = false;
    bool crcard = false;
    int term = 0;
    QString mobileno;
    int pan = 0;
    QString dda;
    QString ncda;
    QString email;
    QString email1;
    QString mobile1;
    int sect_code1 = 0;
};

// The per-user work tables: tClient<userid>_<session> and tHardware<userid>. The pending
// contract rows are kept per login (the session's user-log number) too, so one user logged
// in at two workstations never empties or saves the other's rows.
QString clientWorkTable(int userId, int sessionNo);
QString hardwareWorkTable(int userId);

// The folder of the clients' PDF documents: "Client" under the configured IMAGEPATH, or
// under the workstation folder's "Images" when none is configured. Throws DbError.
QString clientdocumentfolder(const QSqlDatabase& db = mainDb());
// A contract row's document: <folder>/<sn>.PDF.
QString clientdocumentpath(int sn, const QSqlDatabase& db = mainDb());
// One line of a hardware bill. A user's lines wait in tHardware<userid> under the
// workstation they were typed on (station), so a user on two workstations keeps two bills
// apart.
struct HardwareLine {
    int sn = 0;
    QString particular;
    QString type; // "S" or "P"
    int qty = 0;
    Amount rate;
    Amount inhouse;
    Amount cost;
    Amount margin; // per cent of the net margin that goes to expenses
    Amount income;
    Amount expenses;
};
void hardwaretempsave(const QString& table, const QString& station, const HardwareLine& line,
                      const QSqlDatabase& db = mainDb());

// One row of table hardwarebill.
struct HardwareBillRow {
    int entryid = 0;
    int serial = 0;
    int firm = 0;
    QString fy;
    QString billtime;
    QDate ddate;
    QString inv_no;
    int clid = 0;
    int sn = 0;
    QString clientname;
    HardwareLine line;
    Amount amount;
};
void hardwarebillsave(const HardwareBillRow& row, const QSqlDatabase& db = mainDb());

void clientsave(const ClientRow& row, const QString& mode, const QSqlDatabase& db = mainDb());
void clientregnosave(int sn, const QString& regno, const QSqlDatabase& db = mainDb());
void clientinfosave(const SiteRow& row, const QString& mode, const QSqlDatabase& db = mainDb());
// A pending contract row of a client not saved yet (mode "Insert" only).
void tclientsave(int userId, int sessionNo, int id, int sn, int grpid, const Amount& annualfee,
                 const QString& mode, const QString& firmname, const QSqlDatabase& db = mainDb());
// kind "CLIENT" or "HARDWARE". A table already there is left as it is.
void createtemptable(const QString& kind, int userId, int sessionNo,
                     const QSqlDatabase& db = mainDb());
// Yes/no columns are bound the way the dialect's columns take them.
void accodesave(const Dialect& dialect, const QString& mode, const AcCodeRow& row,
                const QSqlDatabase& db = mainDb());

// The ledger account every new client gets: debtor of group 101, sub-group 102, paying on
// credit. The name is cut to the 50 characters the account's name holds.
AcCodeRow clientAccount(int acCode, const QString& clientName, const QString& pan,
                        const QString& address, const QString& supervisor, const QString& telephone,
                        const QString& mobile, const QString& email, const QString& dda);

} // namespace orv
