#pragma once

#include <QDate>
#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace orv {

class DataModule;
class Prompter;
class Workstation;
struct Session;
struct UserRow;

// "Security Check": the program's first window. The user picks the database (alias), the
// working date and the user name and types the password; a good login writes the user-log
// row, loads the session and hands over to the main menu. Closing it ends the program.
class TLoginfrm : public QDialog {
    Q_OBJECT
public:
    // The data module is made after this dialog; it is first used when the alias list is
    // left.
    TLoginfrm(Session& session, const Workstation& workstation, DataModule& dm, Prompter& prompter,
              QWidget* parent = nullptr);

    // The "Today" picker: the working date as the dialog shows it.
    QDate pickerDate() const;
    // A working date changed after the login; the main menu shows the picker's date.
    void setPickerDate(const QDate& date);
    QString alias() const;

signals:
    // A good login: the session is loaded and the dialog hidden.
    void loggedIn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void aliasExit();
    // Opens the chosen alias when its leaving went unnoticed (no focus change reached us).
    bool ensureConnected();
    void userNameExit();
    void login();
    // Repeated guessing: a locked user is refused whatever the password; each wrong one
    // is recorded.
    bool refusedByLockout(const UserRow& user);
    void noteFailedLogin(const UserRow& user);
    // The user whose name begins with the field's text; fills the field with the full name.
    std::optional<UserRow> findUser();
    bool readSessionSettings(Session& staged);
    void again(QWidget* focus);

    Session& m_session;
    const Workstation& m_workstation;
    DataModule& m_dm;
    Prompter& m_prompter;
    bool m_shown = false;
    QString m_openAlias;

    QComboBox* ComboBox1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

} // namespace orv
