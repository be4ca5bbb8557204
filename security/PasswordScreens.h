#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orv {

class Prompter;
struct Session;

// "Change Password": the logged-in user changes his own login password. The new one is
// stored as typed; the old one, like the login, is compared without regard to case.
class TChangePw_frm : public QDialog {
    Q_OBJECT
public:
    TChangePw_frm(Session& session, Prompter& prompter, quint8 databaseKey,
                  QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void save();

    Session& m_session;
    Prompter& m_prompter;
    quint8 m_key;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
};

// "Enter Password": guards what only an administrator may start. Enter checks the master
// password (any letter case) and closes; every other way out leaves it unconfirmed.
class TMasterPw_frm : public QDialog {
    Q_OBJECT
public:
    TMasterPw_frm(Prompter& prompter, quint8 databaseKey, QWidget* parent = nullptr);

    bool masterpasswordok() const { return m_ok; }

    // Shows the dialog modally; true only when the right master password was typed.
    static bool confirm(Prompter& prompter, quint8 databaseKey, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void check();

    Prompter& m_prompter;
    quint8 m_key;
    bool m_ok = false;
    QLineEdit* Edit1 = nullptr;
};

// "Change Master Password": the master password or one of the named passwords of the
// database, all stored upper-cased.
class TMasterPwSetup_frm : public QDialog {
    Q_OBJECT
public:
    TMasterPwSetup_frm(Session& session, Prompter& prompter, quint8 databaseKey,
                       QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void save();

    Session& m_session;
    Prompter& m_prompter;
    quint8 m_key;
    QComboBox* cboPassword = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
};

} // namespace orv
