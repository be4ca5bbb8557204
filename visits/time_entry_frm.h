#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orv {

class Prompter;

// "Attendance": marks an online visit as attended and records the time the staff member
// came in. The opener sets the visit number and re-reads its list afterwards.
class Ttime_entry_frm : public QDialog {
    Q_OBJECT
public:
    explicit Ttime_entry_frm(Prompter& prompter, QWidget* parent = nullptr);

    QString inv_no;

    void SaveClick();

    QLineEdit* txttime;
    QPushButton* btnsave;

private:
    Prompter& m_prompter;
};

} // namespace orv
