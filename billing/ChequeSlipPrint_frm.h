#pragma once

#include "ChequeSlipPrint_Qrp.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orv {

class AmountField;
class BsDateEdit;
class Prompter;
struct Session;

// "Cheque Slip Print": a payee, a date, an amount and a narration printed on a cheque leaf
// at the positions of the bank's layout, with the amount in words and the date's digits.
class TChequeSlipPrint_frm : public QDialog {
    Q_OBJECT
public:
    TChequeSlipPrint_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TChequeSlipPrint_frm() override;

    // What the print button does with the layout: the preview, unless replaced.
    std::function<void(TChequeSlipPrint_Qrp&)> present;

    // The cheque as the fields hold it; the first refusal shown when they do not make one.
    std::optional<Cheque> cheque();
    // "Cheque Print".
    void ChequePrintClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void showBank();
    void openSetup();

    Session& m_session;
    Prompter& m_prompter;
    bool m_opened = false;

    QLineEdit* txtparticular = nullptr;
    QLineEdit* txtpt_code = nullptr;
    BsDateEdit* txtbs_date = nullptr;
    AmountField* txtamount = nullptr;
    QLineEdit* txtnaration = nullptr;
    QLineEdit* txtbank_code = nullptr;
    QLineEdit* txtbankname = nullptr;
    QCheckBox* chkacpayee = nullptr;
    QPushButton* btnprint = nullptr;
    QPushButton* btnclose = nullptr;
};

} // namespace orv
