#pragma once

#include "Amount.h"
#include "BandedReport.h"
#include "ChequeSlip.h"

#include <QString>

namespace orv {

class Prompter;

// What one cheque says.
struct Cheque {
    QString payee;
    QString dateText; // BS, YYYY/MM/DD
    Amount amount;
    QString narration;
    bool acPayee = false;
};

// The amount in words as the leaf prints it, "Rs. " and the words, cut into the first 60
// characters and the rest.
struct ChequeWords {
    QString first;
    QString second;
};
ChequeWords chequewords(const Amount& amount, Prompter& prompter);

// A cheque on a pre-printed leaf, A4 landscape: the counterfoil on the left (date, payee,
// narration, amount), the leaf on the right (date, its digits in the boxes, payee, the
// amount in words on two lines, the amount, and the "A/C PAYEE" crossing when asked for),
// every text where the bank's layout puts it.
class TChequeSlipPrint_Qrp {
public:
    static constexpr int kWordsLine = 60;

    TChequeSlipPrint_Qrp(const ChequeSlipLayout& layout, const Cheque& cheque, Prompter& prompter);

    BandedReport& report() { return m_report; }
    const BandedReport& report() const { return m_report; }

private:
    BandedReport m_report;
};

} // namespace orv
