#pragma once

#include "BandedReport.h"
#include "Db.h"

#include <QString>

namespace orv {

// What the printed invoice list says above its rows.
struct InvoiceBookHeading {
    QString firmName;
    QString address;
    QString caption; // the window caption and the staff list's text
    QString workingDateAd;
    QString workingDateBs;
    QString range; // empty when no range is shown
};

// The invoice book's list on Letter paper: date, client, narration, amount and due of each
// row and their totals, with the page number and count on every page.
class TInvoiceBook_Qrp {
public:
    explicit TInvoiceBook_Qrp(const InvoiceBookHeading& heading);

    // Runs the list's statement; throws DbError.
    void open(const QString& statement, const QSqlDatabase& db = mainDb());

    BandedReport& report() { return m_report; }
    const BandedReport& report() const { return m_report; }

private:
    BandedReport m_report;
};

} // namespace orv
