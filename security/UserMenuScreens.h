#pragma once

#include <QDialog>
#include <QHash>
#include <QSet>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTimer;

namespace orv {

class DataGrid;
class Prompter;
struct Session;

// "User Menu Setup": the catalogue, from which menus are granted one at a time.
class TUserMnuAddFrm : public QDialog {
    Q_OBJECT
public:
    TUserMnuAddFrm(int userId, Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void search();
    void select();

    int m_userId;
    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* Edit1 = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_catalogue = nullptr;
};

// "User-Menu ": one user's grants; revoke one or all, add, or copy another user's.
class Tusermenufrm : public QDialog {
    Q_OBJECT
public:
    Tusermenufrm(int userId, const QString& userName, Session& session, Prompter& prompter,
                 QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void revoke();
    void revokeAll();
    void copyFrom();
    void add();

    int m_userId;
    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* Edit1 = nullptr;
    DataGrid* DBGrid2 = nullptr;
    QSqlQueryModel* m_grants = nullptr;
};

// "Menu Rights Control": every user with Yes or No for one menu.
class TMenuRights_frm : public QDialog {
    Q_OBJECT
public:
    TMenuRights_frm(int menuId, Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void search(const QString& text);
    void toggle();

    int m_menuId;
    Session& m_session;
    Prompter& m_prompter;
    QLineEdit* Edit1 = nullptr;
    DataGrid* DBGrid1 = nullptr;
    QSqlQueryModel* m_users = nullptr;
};

// "Menu Control": the main menu's items, ticked for one user (user-wise) or each opening
// the list of all users for that item.
class TMenuControl_frm : public QDialog {
    Q_OBJECT
public:
    TMenuControl_frm(Session& session, Prompter& prompter, const QString& alias,
                     QWidget* parent = nullptr);

    QString USERWISE;
    int USERID = 0;
    // Asks the mode (and the user); false when nothing is to be edited and the screen closes.
    bool activation();
    QAction* item(int id) const { return m_items.value(id); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void tickItems();
    void clicked(int id);
    void tick();

    Session& m_session;
    Prompter& m_prompter;
    QString m_alias;
    QString m_pickedName;
    QHash<int, QAction*> m_items;
    QTimer* m_clock = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* modeHint = nullptr;
};

} // namespace orv
