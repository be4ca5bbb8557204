#pragma once

#include "BandedReport.h"

#include <QString>

class QWidget;

namespace orv {

class Prompter;
struct Session;

// The estimate of one invoice: the billing firm's heading, the client, the narration and
// period with the amount, the total and the total in words, the payment notes and the
// signature line. The final tax invoice is issued elsewhere.
class Tinvoice_qrp {
public:
    explicit Tinvoice_qrp(const Session& session);

    // Reads the invoice into the layout and sets the total caption and the words line. An
    // unknown number gives a layout without detail whose total reads 0. Each print or PDF
    // of it afterwards is counted on the invoice; every one after the first is marked
    // "COPY OF ORIGINAL (n)".
    void open(const QString& invNo, Prompter& prompter);

    BandedReport& report() { return m_report; }
    const BandedReport& report() const { return m_report; }

    // The mark of the print-th print of an invoice (1 is the original: no mark).
    static QString copyCaption(int print);

    Tinvoice_qrp(const Tinvoice_qrp&) = delete;
    Tinvoice_qrp& operator=(const Tinvoice_qrp&) = delete;

private:
    void setCopy(int print);

    BandedReport m_report;
};

// Loads the invoice into the estimate and shows it in the preview (how "Preview") or sends
// it to the default printer (anything else).
void invoiceprint(const QString& invNo, const QString& how, const Session& session,
                  Prompter& prompter, QWidget* parent = nullptr);

} // namespace orv
