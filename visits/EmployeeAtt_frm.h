#pragma once

#include <QDialog>
#include <QHash>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace orv {

class BsDateEdit;
class Prompter;
struct Session;

// A manual line of the attendance log: a user's time in on a day, or his leave, beside the
// lines the attendance device writes. One line per user and day, within a week of today.
class TEmployeeAtt_frm : public QDialog {
    Q_OBJECT
public:
    TEmployeeAtt_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    QString mode = QStringLiteral("Insert");

    void SaveClick();

    QComboBox* cboemp;
    QDateEdit* DateTimePicker1;
    BsDateEdit* txtbs_date;
    QLineEdit* txtin_time;
    QLineEdit* txtremarks;
    QCheckBox* chkleave;
    QPushButton* btnsave;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadUsers();
    void save();

    Session& m_session;
    Prompter& m_prompter;
    QHash<QObject*, std::function<void()>> m_enter;
};

} // namespace orv
