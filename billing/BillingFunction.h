#pragma once

#include "Amount.h"
#include "Db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// The writes and reads of the invoice and receipt screens. The writes run one statement on
// the connection given (the main one unless said), inside the caller's transaction; errors
// reach the caller as DbError. Modes are "Insert" and "Edit"; any other mode is refused with
// a DbError.
namespace orv {

class Dialect;

// One row of table invoice.
struct InvoiceRow {
    QString inv_no;
    QString fy;
    int firm = 0;
    QDate ddate;
    QString billtime;
    int id = 0;
    int sn = 0;
    QString naration;
    QString period;
    Amount amount;
    int staff = 0;
    QString remarks;
    Amount paid;
    QString salestype;
};

// One row of table cashreceipt. amount is what the receipt settles against the invoice:
// total (money received) + discount + tds.
struct CashReceiptRow {
    QString r_no;
    QString fy;
    int firm = 0;
    int id = 0;
    int sn = 0;
    QString inv_no;
    Amount amount;
    int staff = 0; // the invoice's staff member
    bool cash = true;
    QString bankname;
    QString chequeno;
    QDate cheque_date;
    int ac_code = 0;
    int userid = 0;
    QDate deposit_date;
    QDate ddate;
    Amount total;
    Amount discount;
    Amount tds;
    QString remarks;
    QString mobileno;
    QString docno;
    int staff1 = 0; // the collector
    bool ledgerpost = false;
};

void invoicesave(const QString& mode, const InvoiceRow& row, const QSqlDatabase& db = mainDb());
void cashreceiptsave(const QString& mode, const CashReceiptRow& row,
                     const QSqlDatabase& db = mainDb());

// The site's mobile number, as typed.
void clientmobilesave(int id, const QString& mobile, const QSqlDatabase& db = mainDb());

// The firm's one-letter type; empty for an unknown firm.
QString billingfirmtype(int firm, const QSqlDatabase& db = mainDb());

// Document numbers: prefix, two head characters and a 7-digit serial (nextcode). Inside a
// transaction they take the table's key lock; outside one they only show what comes next.
QString nextinvoiceno(const Dialect& d, const QString& prefix, const QString& head2,
                      const QString& head3, const QSqlDatabase& db = mainDb());
// One serial per firm and fiscal year.
QString nextreceiptno(const Dialect& d, const QString& prefix, int firm, const QString& firmType,
                      const QSqlDatabase& db = mainDb());

// An employee's e-mail address and mobile number (sp_EmplistById); empty when unknown.
struct StaffContact {
    QString email;
    QString mobileno;
};
StaffContact emplistbyid(const Dialect& d, int staffId, const QSqlDatabase& db = mainDb());

// The due of a contract row's invoices (sp_InvoiceclientDue).
Amount invoiceclientdue(const Dialect& d, int sn, const QSqlDatabase& db = mainDb());

// The annual fee of a contract row; empty when there is no such row.
std::optional<Amount> clientannualfee(int sn, const QSqlDatabase& db = mainDb());
void clientannualfeesave(int sn, const Amount& fee, const QSqlDatabase& db = mainDb());

// The head office's addresses that get a copy of each payment e-mail, from the
// installation's settings (notices/head_office_email1 ...); unset ones are left out.
QStringList headofficeemails(int count);

namespace billingqueries {

// The lists of the billing screens.
QString staffList();
QString serviceTypes();
QString activeFirms();
// Bank accounts; sorted by short name when asked.
QString bankAccounts(bool byShortName);

// The contract row's invoices not fully paid.
QString unpaidInvoices(int sn);
// Every invoice of the client, newest first, with its receipts' discount and last date.
QString clientInvoices(int id);
// One invoice with the names the invoice screen shows.
QString invoiceForEdit();

} // namespace billingqueries

} // namespace orv
