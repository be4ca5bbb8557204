#pragma once

#include "UserFunction.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QSqlRecord;

namespace orv {

class AmountField;
class DataGrid;
class DataModule;
class Prompter;
class TDateRangeFrm;
struct Session;

// "Application User Select": a user chosen from the active ones. It never reads a password.
class Tuserseek_frm : public QDialog {
    Q_OBJECT
public:
    Tuserseek_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Whether a user was chosen (Enter or a double click on a row); closing it any other
    // way, or on an empty list, chooses nobody.
    bool chosen() const { return m_chosen; }
    int nUserid = 0;
    QString cUsername;
    bool supervisor = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void search();
    void choose();

    Session& m_session;
    Prompter& m_prompter;
    bool m_chosen = false;
    QLineEdit* Edit1 = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_users = nullptr;
};

// "Application User Setup": one user added or edited.
class Tuseraddeditfrm : public QDialog {
    Q_OBJECT
public:
    Tuseraddeditfrm(Session& session, DataModule& dm, Prompter& prompter, quint8 databaseKey,
                    QWidget* parent = nullptr);

    // Opens a new user (Insert) or the stored one (Edit). Throws DbError.
    void startInsert();
    void startEdit(int userId);
    int savedUserId() const { return m_savedUserId; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    QCheckBox* flagBox(const char* name, const QString& caption, const QString& column);
    void fill(const UserDocument& doc);
    UserDocument document() const;
    void save();
    void upload();
    void passwordChangeToggled(bool on);

    Session& m_session;
    DataModule& m_dm;
    Prompter& m_prompter;
    quint8 m_key;
    EditMode m_mode = EditMode::Insert;
    int m_savedUserId = 0;
    QString m_photoFile;
    QMap<QString, QCheckBox*> m_flagBoxes; // by column

    QLineEdit* txtUserid = nullptr;
    QLineEdit* txtloginid = nullptr;
    QLineEdit* txtusername = nullptr;
    QLineEdit* edtPw = nullptr;
    QLineEdit* edtverify = nullptr;
    QCheckBox* chkPasswordChange = nullptr;
    QComboBox* cbostatus = nullptr;
    AmountField* txtopddisc = nullptr;
    AmountField* txtUserPharmaDisc = nullptr;
    QLineEdit* txtbimaid = nullptr;
    QLineEdit* txtbimapw = nullptr;
    QLineEdit* txtdesignation = nullptr;
    QLineEdit* txtnmcno = nullptr;
    QLineEdit* txtrefid = nullptr;
    QLineEdit* txtreferer = nullptr;
    QLabel* photoBox = nullptr;
    QPushButton* btnUpload = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
};

// "UserDepart_frm" / "User Division": the departments or divisions a user belongs to,
// toggled by a double click or Enter.
class TUserDepart_frm : public QDialog {
    Q_OBJECT
public:
    TUserDepart_frm(Membership kind, int userId, Session& session, Prompter& prompter,
                    QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void search(const QString& text);
    void toggle();

    Membership m_kind;
    int m_userId;
    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* Edit1 = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_groups = nullptr;
};

// "Application User Coding": the list of users, and what is done to them.
class Tusersetupfrm : public QDialog {
    Q_OBJECT
public:
    Tusersetupfrm(Session& session, DataModule& dm, Prompter& prompter, TDateRangeFrm& dateRange,
                  quint8 databaseKey, QWidget* parent = nullptr);

    // The user of the current row, for the grant screen.
    int nCurId = 0;
    QString cCurUser;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void reload(int keepUserId = 0);
    QSqlRecord current() const;
    int currentUserId() const;
    void move(int row);
    void add();
    void edit();
    void openRecord(Tuseraddeditfrm& record);
    void menuGrant();
    void memberships(Membership kind);
    void unlock();
    void exportUserLog(bool allUsers);
    void exportGrantList();
    void dropTempsalrec();

    Session& m_session;
    DataModule& m_dm;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    quint8 m_key;
    QLineEdit* Edit1 = nullptr;
    QComboBox* cbostatus = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_users = nullptr;
};

} // namespace orv
