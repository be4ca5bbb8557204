#pragma once

#include "Amount.h"
#include "Db.h"

#include <QDate>
#include <QString>
#include <array>

// The writes and reads of the visit screens. The writes run on the connection given (the
// main one unless said) inside the caller's transaction, except where said; errors reach
// the caller as DbError.
namespace orv {

class Dialect;

// The nineteen service flags of a visit, in the table's column order.
inline constexpr std::array<const char*, 19> kVisitFlagColumns{"invoiceissue",
                                                               "paymentfollowup",
                                                               "paymentcollection",
                                                               "originalinvoiceissue",
                                                               "windowsinstall",
                                                               "viruscleaning",
                                                               "partsreplacement",
                                                               "networking",
                                                               "systemrequirementmeeting",
                                                               "proposalsubmit",
                                                               "contractsign",
                                                               "installationtraining",
                                                               "lackofbasictraining",
                                                               "indexproblem",
                                                               "mapping",
                                                               "closing",
                                                               "virusproblem",
                                                               "softwareproblem",
                                                               "other"};

// One row of clientvisit, as the visit screen writes it.
struct VisitRow {
    QDate ddate;
    QString fy;
    int firm = 0;
    int userid = 0;
    QString inv_no;
    int sn = 0;
    int id = 0;
    QString service;
    Amount hrs;
    Amount amc;
    Amount visitcharge;
    int staff = 0;
    int staff1 = 0;
    std::array<bool, 19> flags{};
    bool telsupport = false;
    bool solved = false;
    QString billtime; // written by "Insert" only
    QString service_type;
    int service_method = 0;
    QString further_detail;
};

// mode "Insert" adds the row (online false); any other mode rewrites the row of its inv_no,
// keeping inv_no, billtime and whether it was an online visit.
void clientvisitsave(const QString& mode, const VisitRow& row, const QSqlDatabase& db = mainDb());

// The client's site row takes the mobile number typed on a visit; the number is a text.
void updateclientmobile(int id, const QString& mobile, const QSqlDatabase& db = mainDb());

// Marks an online visit as attended at the time given ("HH:MM"). One statement, no
// transaction of its own.
void visitattendance(const QString& invNo, const QString& inTime,
                     const QSqlDatabase& db = mainDb());

// One manual line of the attendance log: a user's time of a day, or his leave.
struct AttendanceLine {
    int emp_code = 0;
    QDate logdate;
    QString logtime;
    QString remarks;
    bool leave = false;
};
void attendancelogsave(const AttendanceLine& line, const QSqlDatabase& db = mainDb());
bool attendancelogexists(const Dialect& d, int empCode, const QDate& day,
                         const QSqlDatabase& db = mainDb());

// "HH:MM" of a real time of day.
bool isclocktime(const QString& text);

namespace visitqueries {

// Staff of the support department, by name.
QString staffList();
// The employee row of a login user.
QString employeeOfUser(int userId);
// Active users of the attendance device, by name.
QString deviceUsers();
// The client's invoices and visits, newest first.
QString clientInvoices(int id);
QString clientVisits(int id);
// The visits an employee made, newest first.
QString employeeVisits(int staff);
QString clientDue(const Dialect& d, int sn);
// The address and mobile number of a contract row's site; binds :sn.
QString contractRowContact();

} // namespace visitqueries

} // namespace orv
