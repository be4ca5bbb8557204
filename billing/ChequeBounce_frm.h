#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class BsDateEdit;
class Prompter;
struct Session;

// A cheque the bank returned: the day it bounced and why. The bounce is posted here; the
// dialog closes accepted once it is saved and stays open on a refusal.
class TChequeBounce_frm : public QDialog {
    Q_OBJECT
public:
    TChequeBounce_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Set by the opener before showing: the receipt and what the user sees of it.
    QString r_no;
    QString description;

    void bounce();

    QLabel* lblreceipt;
    BsDateEdit* txtbounce_date;
    QLineEdit* txtreason;
    QPushButton* btnBounce;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    Prompter& m_prompter;
};

} // namespace orv
