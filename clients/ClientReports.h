#pragma once

#include "BandedReport.h"
#include "Db.h"

#include <QDate>
#include <QList>
#include <QString>

namespace orv {

class Dialect;
class Prompter;

// The envelope of a client: its name and, below, its address across the width of a
// landscape envelope, both with only the first letter of each word in capitals.
class TEnvelopSlip_Qrp {
public:
    TEnvelopSlip_Qrp(const QString& firmname, const QString& address);

    // To the printer without preview; with no printer, offered as a PDF instead. A file
    // that cannot be written is shown.
    void send(Prompter& prompter) const;

    BandedReport& report() { return m_report; }
    const BandedReport& report() const { return m_report; }

private:
    BandedReport m_report;
};

// Every employee and, each level further right, the platforms, program types, client
// types and contract rows of the sites in the employee's charge.
class TClientStaffList_Qrp {
public:
    explicit TClientStaffList_Qrp(const QString& firmname);

    // Reads the list. Throws DbError.
    void open(const QSqlDatabase& db = mainDb());

    BandedReport& report() { return m_report; }
    const BandedReport& report() const { return m_report; }

private:
    BandedReport m_report;
};

// The client screen's items that start the report program: what each writes in the
// request file.
struct ClientReportItem {
    const char* name;    // the menu item's object name
    const char* caption; // its text
    const char* report;  // REPORT=
    const char* invno;   // INV_NO=
    bool period;         // FROM_DATE= the period line, INIT= and FINAL= the range
};
const QList<ClientReportItem>& clientreportitems();

// Copies the contract row and its site to the older system's register. One statement.
// Throws DbError.
void clientimport(const Dialect& d, int sn, const QSqlDatabase& db = mainDb());

namespace clientqueries {

// The outline of the staff list: lvl 1 employee to 5 contract row, text the line printed,
// in print order.
QString staffProgramList();
// New contract rows per BS month of the range, every firm's (sp_MonthlyClient). Bound
// values in binds.
QString monthlyClients(const Dialect& d, const QDate& from, const QDate& to, QVariantMap& binds);

} // namespace clientqueries

} // namespace orv
