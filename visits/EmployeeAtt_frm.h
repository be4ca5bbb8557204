#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace orv {

class BsDateEdit;
class KeyedList;
class Prompter;
struct Session;

// A manual line of the attendance log: a user's time in on a day, or his leave, beside the
// lines the attendance device writes. One line per user and day, within a week of today.
class TEmployeeAtt_frm : public QDialog {
    Q_OBJECT
public:
    TEmployeeAtt_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // "Insert" writes the line; the opener sets it.
    QString mode = QStringLiteral("Insert");

    void SaveClick();

    KeyedList* cboemp;
    QDateEdit* DateTimePicker1;
    BsDateEdit* txtbs_date;
    QLineEdit* txtin_time;
    QLineEdit* txtremarks;
    QCheckBox* chkleave;
    QPushButton* btnsave;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadUsers();
    void save();
    void dateLeft();

    Session& m_session;
    Prompter& m_prompter;
};

} // namespace orv
