#pragma once

#include "Amount.h"
#include "LookupDialog.h"

namespace orv {

struct Session;

// Chooses a ledger account of firm 0 or of the current firm, by code or name.
class TAc_codeSeek_frm : public LookupDialog {
    Q_OBJECT
public:
    TAc_codeSeek_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Input: a code to search for at once (0: none).
    int Ac_code = 0;

    // Results
    int nAccode = 0;
    QString cAcName;
    QString ref_code;
    QString address;
    QString telephone;
    QString mobileno;
    QString reg_no;
    double discount = 0; // a percentage
    Amount crlimit;
    int cr_days = 0;
    bool locked = false;
    bool debtor = false;
    bool supplier = false;

protected:
    void showEvent(QShowEvent* event) override;
    void search(const QString& text) override;
    void takeResult() override;
    bool gridKeyPressed(QKeyEvent* event) override;
    void gridKeyReleased() override;
    void gridDoubleClicked() override;

private:
    Session& m_session;
};

} // namespace orv
