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
    // unknown number gives a layout without detail whose total reads 0.
    void open(const QString& invNo, Prompter& prompter);

    BandedReport& report() { return m_report; }
    const BandedReport& report() const { return m_report; }

private:
    BandedReport m_report;
};

// Loads the invoice into the estimate and shows it in the preview (how "Preview") or sends
// it to the default printer (anything else).
void invoiceprint(const QString& invNo, const QString& how, const Session& session,
                  Prompter& prompter, QWidget* parent = nullptr);

} // namespace orv
