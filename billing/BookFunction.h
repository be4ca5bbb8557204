#pragma once

#include "Db.h"
#include "Dialect.h"
#include "Workstation.h"

#include <QDate>
#include <QString>
#include <optional>

// The reads and single-statement writes of the invoice book and the receipt book. A list and
// its totals are made from one from-and-where text, so the totals always sum the rows the
// list shows. Values typed by the user reach the text only through quoted / likepattern,
// and sort columns only as ordinals.
namespace orv {

struct Session;

// What the invoice book lists.
struct InvoiceBookFilter {
    enum class DateKind { Invoice, Issue, Payment };

    DateKind dateKind = DateKind::Invoice;
    bool dueRoles = false; // duewise "YES": every invoice up to upperDate
    QDate fromDate;        // the session's range
    QDate toDate;
    QDate upperDate;                // the latest invoice date, in the due roles
    bool notDistributed = false;    // "Distribute"
    bool originalNotIssued = false; // "Org Inv Distribute"
    bool allFirms = true;
    int firm = 0;
    QString search;
    QString salesType;    // empty: all service types
    int staff = 0;        // 0: all staff
    bool dueOnly = false; // "Due Invoice"
    bool payDateRange = false;
    QDate payDateFrom;
    QDate payDateTo;
};

// A title-click order: the statement's column (0-based) and direction; column < 0 keeps the
// book's own order.
struct ListOrder {
    int column = -1;
    bool descending = false;
};

namespace bookqueries {

QString invoiceBookFrom(const Dialect& d, const InvoiceBookFilter& f);
// The whole list, for printing and export.
QString invoiceBookList(const Dialect& d, const InvoiceBookFilter& f, const ListOrder& order = {});
// At most limit rows of the list from row offset (from 0), in the list's order: the order is
// worked out on the keys, the rows are looked up whole only for the page.
QString invoiceBookPage(const Dialect& d, const InvoiceBookFilter& f, const ListOrder& order,
                        int offset, int limit);
// The row (from 0) of the invoice in the list's order as "at_row"; no row when it is not
// listed.
QString invoiceBookPosition(const Dialect& d, const InvoiceBookFilter& f, const ListOrder& order,
                            const QString& invNo);
// rows (the count), amount, paid, discount, due of the listed rows.
QString invoiceBookTotals(const Dialect& d, const InvoiceBookFilter& f);

} // namespace bookqueries

// What the receipt book lists.
struct ReceiptBookFilter {
    bool bankMonth = false; // "Bank Date Year": the clearing month instead of the range
    QString clearingMonth;  // "YYYY/MM"
    QDate fromDate;
    QDate toDate;
    int staff = 0;     // the invoice's staff member
    int collector = 0; // staff1
    bool discountOnly = false;
    bool fullDiscount = false;
    bool partDiscount = false;
    bool chequeOnly = false;
    bool unposted = false;
    bool inHand = false; // cheques received and neither cleared nor bounced, of any day
    QString search;
};

namespace bookqueries {

QString receiptBookList(const Dialect& d, const ReceiptBookFilter& f, const ListOrder& order = {});
// As invoiceBookPage and invoiceBookPosition, for receipts.
QString receiptBookPage(const Dialect& d, const ReceiptBookFilter& f, const ListOrder& order,
                        int offset, int limit);
QString receiptBookPosition(const Dialect& d, const ReceiptBookFilter& f, const ListOrder& order,
                            const QString& rNo);
// rows (the count), amount (money received), discount, tds, discount_100, discount_partial of
// the listed rows, bounced cheques left out; bounced, the money of the bounced cheques listed.
QString receiptBookTotals(const Dialect& d, const ReceiptBookFilter& f);
// The money received in the clearing month, by the staff and name conditions, bounced cheques
// left out.
QString receiptBankAmount(const Dialect& d, const ReceiptBookFilter& f);

} // namespace bookqueries

// "YYYY/MM" with a month 01 to 12; empty when the text is such a month, else the refusal.
QString clearingmonthrefusal(const QString& text);
// Sets the receipt's clearing month; false when there is no such receipt. Throws DbError.
bool setclearingmonth(const QString& rNo, const QString& month, const QSqlDatabase& db = mainDb());

// Marks the invoice distributed ("distribute") or its original issued ("original_inv").
// Throws DbError.
enum class DistributionMark { Estimate, Original };
void markdistributed(const QString& invNo, DistributionMark mark,
                     const QSqlDatabase& db = mainDb());

// A request for the report program from this session; the caller fills report, caption,
// init, final, invno and fromdate.
ReportRequest bookreportrequest(const Session& session);

} // namespace orv
