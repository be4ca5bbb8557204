/*
 * Dialogs for granting and withdrawing menu items, each reading through a QSqlQueryModel shown in
 * a DataGrid and writing through the UserFunction statements. Tusermenufrm lists one user's grants
 * and can revoke one or all of them, or copy another user's grants after a Tuserseek_frm pick. Its
 * Add button opens TUserMnuAddFrm, which adds catalogue items one at a time. TMenuControl_frm
 * copies the main menu as checkable items and first asks for a mode in activation. In the userwise
 * mode a click grants or withdraws the item for the picked user; in the all-users mode it opens
 * TMenuRights_frm, which lists every user's Yes/No for that menu and flips one user at a time.
 * After each write, the screen that made it queries the database again, and errors are passed to
 * showError.
 */
#include "UserMenuScreens.h"

#include "Calendar.h"
#include "DataGrid.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "Modal.h"
#include "Prompter.h"
#include "Session.h"
#include "UserFunction.h"
#include "UserScreens.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

// The type is checked before the cast, so the static_cast to QKeyEvent is only made on key
// presses. Either the main Return key or the keypad Enter counts.
bool isEnterEvent(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Auto-default is switched off so that Return in the dialog does not press whichever button last
// had focus. The parent owns the button.
QPushButton* button(QWidget* parent, const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A top-level action on the bar, so Escape or a click rejects the dialog. TMenuControl_frm renames
// the returned action and files it under id 49.
QAction* exitItem(QMenuBar* bar, QDialog& d, const QString& caption) {
    QAction* exit = bar->addAction(caption);
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(Qt::Key_Escape);
    QObject::connect(exit, &QAction::triggered, &d, &QDialog::reject);
    return exit;
}

// Widget-local rect centre is subtracted from the screen centre. For example, a 442x462 dialog has
// a rect centre of (220, 230), so on an area centred on (960, 520) its top-left goes to (740,
// 290). Nothing moves while the widget has no screen.
void centre(QWidget& w) {
    if (const QScreen* s = w.screen())
        w.move(s->availableGeometry().center() - w.rect().center());
}

// An empty record is the callers' signal to do nothing. The current index lives in the grid's
// (possibly sorted) model, so it is mapped back to the source model before the record is read;
// otherwise a sorted grid would act on the wrong row.
QSqlRecord rowAt(const DataGrid& grid, const QSqlQueryModel& model) {
    QModelIndex index = grid.currentIndex();
    if (!index.isValid() || model.rowCount() == 0)
        return {};
    if (GridSortModel* sort = grid.sortModel())
        index = sort->mapToSource(index);
    return model.record(index.row());
}

// The grid's own model is used, which may be the sort proxy, so the row picked is the first one as
// displayed. An empty result leaves no current row.
void firstRow(DataGrid& grid) {
    if (grid.model()->rowCount() > 0)
        grid.setCurrentIndex(grid.model()->index(0, 0));
}

} // namespace

// ---------------------------------------------------------------------------------------
// User Menu Setup

TUserMnuAddFrm::TUserMnuAddFrm(int userId, Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_userId(userId), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TUserMnuAddFrm"));
    setWindowTitle(QStringLiteral("User Menu Setup"));
    auto* bar = new QMenuBar(this);
    exitItem(bar, *this, QStringLiteral("Exit"));
    Edit1 = textField(this, "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("Type part of the menu name"));
    DBGrid1 = makeGrid(this, "DBGrid1", session);
    m_catalogue = new QSqlQueryModel(this);
    DBGrid1->setSourceModel(m_catalogue);
    QPushButton* select = button(this, QStringLiteral("&Select"), "btnselect");
    QPushButton* close = button(this, QStringLiteral("&Close"), "btnclose");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(select);
    buttons->addWidget(close);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(bar);
    top->addWidget(Edit1);
    top->addWidget(DBGrid1, 1);
    top->addLayout(buttons);
    // textEdited fires only on user edits, not on setText, and each keystroke runs a fresh
    // catalogue query.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { search(); });
    connect(select, &QPushButton::clicked, this, [this] { this->select(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { this->select(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(442, 462);
}

// The query runs on every show rather than in the constructor, so a dialog shown again gets a
// fresh list.
void TUserMnuAddFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre(*this);
    search();
    Edit1->setFocus();
}

void TUserMnuAddFrm::search() {
    try {
        // Columns are addressed by position: 0 is the menu id and 1 is the name.
        fillquery(*m_catalogue, menucatalogstatement(Dialect::of(m_session), Edit1->text()));
        m_catalogue->setHeaderData(0, Qt::Horizontal, QStringLiteral("MenuId"));
        m_catalogue->setHeaderData(1, Qt::Horizontal, QStringLiteral("Menu Name"));
        DBGrid1->setColumnWidth(0, 76);
        firstRow(*DBGrid1);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// The dialog stays open after a grant, so several items can be added in turn. The success message
// is reached only when no exception was thrown and the grant did not already exist.
void TUserMnuAddFrm::select() {
    const QSqlRecord r = rowAt(*DBGrid1, *m_catalogue);
    if (r.isEmpty())
        return;
    try {
        if (addusermenu(Dialect::of(m_session), m_userId, r.value(0).toInt()) ==
            GrantResult::AlreadyExists) {
            m_prompter.information(QStringLiteral("Already Exist"));
            return;
        }
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved);
        return;
    }
    m_prompter.information(QStringLiteral("Menu Item Selected !"));
}

// ---------------------------------------------------------------------------------------
// User-Menu

Tusermenufrm::Tusermenufrm(int userId, const QString& userName, Session& session,
                           Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_userId(userId), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("Tusermenufrm"));
    setWindowTitle(QStringLiteral("User-Menu "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* bar = new QMenuBar(this);
    QMenu* function = bar->addMenu(QStringLiteral("Fucntion"));
    QAction* exit = function->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, &QDialog::reject);
    QAction* all = function->addAction(QStringLiteral("Delete All"));
    all->setObjectName(QStringLiteral("DeleteAll1"));
    connect(all, &QAction::triggered, this, [this] { revokeAll(); });

    // Shows id and name joined by a space; for example, user 5 named Admin reads "5 Admin".
    Edit1 = textField(this, "Edit1", 0, true);
    Edit1->setText(QString::number(userId) + QLatin1Char(' ') + userName);
    DBGrid2 = makeGrid(this, "DBGrid2", session);
    m_grants = new QSqlQueryModel(this);
    DBGrid2->setSourceModel(m_grants);
    QPushButton* remove = button(this, QStringLiteral("&Delete"), "btndelete");
    QPushButton* copy = button(this, QStringLiteral("="), "btncopy");
    copy->setToolTip(QStringLiteral("Copy the grants of another user"));
    QPushButton* addButton = button(this, QStringLiteral("&Add"), "btnadd");
    QPushButton* close = button(this, QStringLiteral("&Close"), "btnclose");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {remove, copy, addButton, close})
        buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(bar);
    top->addWidget(Edit1);
    top->addWidget(DBGrid2, 1);
    top->addLayout(buttons);
    connect(remove, &QPushButton::clicked, this, [this] { revoke(); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { revoke(); });
    connect(copy, &QPushButton::clicked, this, [this] { copyFrom(); });
    connect(addButton, &QPushButton::clicked, this, [this] { add(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(427, 481);
}

void Tusermenufrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre(*this);
    reload();
}

// Columns are found by name rather than position. The two id columns nouseid and userid are
// hidden, leaving menuid and menuname visible.
void Tusermenufrm::reload() {
    try {
        fillquery(*m_grants, usermenustatement(m_userId));
        const QSqlRecord r = m_grants->record();
        DBGrid2->setColumnHidden(r.indexOf(QStringLiteral("nouseid")), true);
        DBGrid2->setColumnHidden(r.indexOf(QStringLiteral("userid")), true);
        m_grants->setHeaderData(r.indexOf(QStringLiteral("menuid")), Qt::Horizontal,
                                QStringLiteral("MenuID"));
        m_grants->setHeaderData(r.indexOf(QStringLiteral("menuname")), Qt::Horizontal,
                                QStringLiteral("MenuName"));
        DBGrid2->setColumnWidth(r.indexOf(QStringLiteral("menuid")), 72);
        firstRow(*DBGrid2);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// The question defaults to No, so pressing Return keeps the grant. revokeusermenu removes the
// menu's rows for every firm, and its "had rows" result is not used: the list is reloaded after
// any successful call.
void Tusermenufrm::revoke() {
    const QSqlRecord r = rowAt(*DBGrid2, *m_grants);
    if (r.isEmpty())
        return;
    if (m_prompter.question(QStringLiteral("Revoke Menu?"), QStringLiteral("User menu "),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        revokeusermenu(m_userId, r.value(QStringLiteral("menuid")).toInt());
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved);
        return;
    }
    reload();
}

// With an empty grid nothing is asked or deleted. A non-zero rowCount is enough here, even if the
// model has not fetched every row yet.
void Tusermenufrm::revokeAll() {
    if (m_grants->rowCount() == 0)
        return;
    if (m_prompter.question(QStringLiteral("Delete All Menu"), QStringLiteral("User menu "),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        revokeallusermenu(m_userId);
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved);
        return;
    }
    reload();
}

// copyusermenu replaces the target's grants with the picked user's. Picking user 1 copies the
// whole catalogue, as the declaration states.
void Tusermenufrm::copyFrom() {
    Tuserseek_frm picker(m_session, m_prompter, this);
    execModal(picker);
    // A picker closed without a choice copies nothing: the grants stay as they are.
    if (!picker.chosen())
        return;
    try {
        copyusermenu(Dialect::of(m_session), m_session, picker.nUserid, m_userId);
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved);
        return;
    }
    reload();
}

// The grants list is hidden while the catalogue is open, then shown again and reloaded so that
// items added there appear.
void Tusermenufrm::add() {
    TUserMnuAddFrm catalogue(m_userId, m_session, m_prompter, this);
    hide();
    execModal(catalogue);
    show();
    reload();
}

// ---------------------------------------------------------------------------------------
// Menu Rights Control

TMenuRights_frm::TMenuRights_frm(int menuId, Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_menuId(menuId), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TMenuRights_frm"));
    setWindowTitle(QStringLiteral("Menu Rights Control"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* bar = new QMenuBar(this);
    exitItem(bar, *this, QStringLiteral("Exit"));
    Edit1 = textField(this, "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("Type part of the user name"));
    DBGrid1 = makeGrid(this, "DBGrid1", session);
    m_users = new QSqlQueryModel(this);
    DBGrid1->setSourceModel(m_users);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(bar);
    top->addWidget(Edit1);
    top->addWidget(DBGrid1, 1);
    // Both widgets are filtered by this dialog; see eventFilter for the two keys taken over.
    Edit1->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) { search(t); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { toggle(); });
    setFixedSize(420, 460);
}

void TMenuRights_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre(*this);
    search(Edit1->text());
    Edit1->setFocus();
}

// Down in the search field moves focus into the grid, and Return/Enter on the grid flips the
// current user's right. Returning true consumes the key, so the grid never handles that Enter
// itself.
bool TMenuRights_frm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    if (watched == DBGrid1 && isEnterEvent(event)) {
        toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TMenuRights_frm::search(const QString& text) {
    try {
        // Columns by position: 0 user id, 1 name, 2 the Yes/No right.
        fillquery(*m_users, menurightsstatement(Dialect::of(m_session), m_menuId, text));
        m_users->setHeaderData(0, Qt::Horizontal, QStringLiteral("Userid"));
        m_users->setHeaderData(1, Qt::Horizontal, QStringLiteral("UserName"));
        m_users->setHeaderData(2, Qt::Horizontal, QStringLiteral("Rights"));
        DBGrid1->setColumnWidth(0, 60);
        DBGrid1->setColumnWidth(1, 220);
        firstRow(*DBGrid1);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

// Column 2 is compared to "Yes" exactly; any other text is passed as "not shown Yes", so the
// toggle grants.
void TMenuRights_frm::toggle() {
    const QSqlRecord r = rowAt(*DBGrid1, *m_users);
    if (r.isEmpty())
        return;
    const int userId = r.value(0).toInt();
    try {
        togglemenuright(Dialect::of(m_session), userId, m_menuId,
                        r.value(2).toString() == QLatin1String("Yes"));
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved);
        return;
    }
    // The whole list again, the cursor back on the user.
    search(QString());
    // The source row is found by user id and mapped into the proxy's coordinates. If the user is
    // no longer listed, the cursor stays on the first row that firstRow set.
    for (int row = 0; row < m_users->rowCount(); ++row)
        if (m_users->record(row).value(0).toInt() == userId) {
            QModelIndex index = m_users->index(row, 0);
            if (GridSortModel* sort = DBGrid1->sortModel())
                index = sort->mapFromSource(index);
            DBGrid1->setCurrentIndex(index);
            break;
        }
}

// ---------------------------------------------------------------------------------------
// Menu Control

TMenuControl_frm::TMenuControl_frm(Session& session, Prompter& prompter, const QString& alias,
                                   QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_alias(alias) {
    setObjectName(QStringLiteral("TMenuControl_frm"));
    setWindowTitle(QStringLiteral("Menu Control"));
    // buildMenus must run first: findChild<QMenuBar*> below relies on the bar it creates being the
    // dialog's only QMenuBar.
    buildMenus();
    // Bold labels of the given point size; their text is filled in by activation and tick.
    const auto label = [this](const char* name, int points) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        QFont f = l->font();
        f.setPointSize(points);
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    Label5 = label("Label5", 11);
    Label6 = label("Label6", 11);
    Label4 = label("Label4", 20);
    Label4->setAlignment(Qt::AlignCenter);
    Label2 = label("Label2", 14);
    Label3 = label("Label3", 11);
    Label1 = label("Label1", 11);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    modeHint = new QLabel(this);
    modeHint->setObjectName(QStringLiteral("lblHint"));
    modeHint->setAlignment(Qt::AlignCenter);
    auto* who = new QHBoxLayout;
    who->addWidget(Label6);
    who->addStretch(1);
    who->addWidget(Label5);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label3, 1);
    bottom->addWidget(Label1, 1);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(findChild<QMenuBar*>());
    top->addLayout(who);
    top->addWidget(Label4);
    top->addWidget(Label2, 0, Qt::AlignCenter);
    top->addWidget(modeHint, 1);
    top->addLayout(bottom);
    // The timer is created stopped; showEvent starts it.
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &TMenuControl_frm::tick);
    resize(1024, 768);
}

// m_items maps each id to its action, and every checkable item sends its id to clicked. The Firm
// menu's 26 entries are disabled and kept out of m_items.
void TMenuControl_frm::buildMenus() {
    auto* bar = new QMenuBar(this);
    struct Item {
        int id;
        const char* caption;
    };
    const auto group = [&](int id, const char* caption, const QList<Item>& items) {
        QMenu* m = bar->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QStringLiteral("menu_%1").arg(id));
        // The group's own id comes first, so the heading is a grantable item too. For example,
        // group 10 gives actions _10, _11, _14, _12, _13 and _15, in that order, because the
        // listed ids need not ascend.
        QList<Item> all{{id, caption}};
        all += items;
        for (const Item& i : all) {
            QAction* a = m->addAction(QString::fromLatin1(i.caption));
            a->setObjectName(QStringLiteral("_%1").arg(i.id));
            a->setCheckable(true);
            const int itemId = i.id;
            connect(a, &QAction::triggered, this, [this, itemId] { clicked(itemId); });
            m_items.insert(i.id, a);
        }
        return m;
    };
    QMenu* firms = group(1, "&Firm", {});
    for (int n = 1; n <= 26; ++n) {
        QAction* a = firms->addAction(QStringLiteral("Firm %1").arg(n));
        a->setObjectName(QStringLiteral("firm%1").arg(n));
        a->setEnabled(false); // firms are chosen in the main menu, not granted
    }
    group(2, "Client Profile",
          {{3, "Client Info"},
           {4, "Hardware Bill Entry"},
           {5, "Staffwise Client List"},
           {6, "Prog Typewise Client List"},
           {7, "Companywise Client List"},
           {8, "Visit Charge Client List"},
           {9, "Deactivated Client List"}});
    group(10, "Visit",
          {{11, "Visit Entry"},
           {14, "Staff Visit Detail"},
           {12, "Client Visit Summary"},
           {13, "Staff Visit Summary"},
           {15, "Servicetype Visit Detail"}});
    group(16, "Invoice",
          {{17, "Invoice Entry"},
           {18, "Invoice Book"},
           {19, "AMC Bill Not Raised"},
           {51, "AMC Invoice Run"},
           {20, "Invoice Not Distributed"},
           {21, "Original Invoice not Distributed"},
           {22, "Due Report"},
           {52, "Due Reminders"}});
    group(23, "Receipt",
          {{24, "Cash / Cheque Receipt"},
           {25, "Receipt Book"},
           {53, "Cheques in Hand"},
           {26, "Staffwise Collection Summary"},
           {27, "AMC Collection Report"}});
    group(28, "Catalogue",
          {{29, "Staff Setup"},
           {30, "Prg Type Setup"},
           {31, "Version Setup"},
           {32, "Compile Type Setup"}});
    // "&&" shows a literal ampersand rather than marking a mnemonic.
    group(33, "Maintaince && Utility",
          {{34, "Data Import"},
           {35, "Closing Balance"},
           {36, "Telephone"},
           {37, "Year Closing"},
           {38, "Fiscal Year Close"},
           {39, "Fiscal Year Re-Open"},
           {40, "Calculator"},
           {41, "Change Effective Date"},
           {42, "Date Convertor"},
           {43, "Backup Database"},
           {55, "Dashboard Charts"}});
    group(44, "&Setup",
          {{45, "&User Setup"},
           {50, "Company Profile"},
           {46, "Master Password Change"},
           {47, "Menu Control"},
           {48, "Change Password"},
           {54, "Audit Trail"}});
    // Exit is stored under 49 so tickItems can skip it. It is not checkable, and its trigger
    // rejects the dialog instead of calling clicked.
    QAction* exit = exitItem(bar, *this, QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("_49"));
    m_items.insert(49, exit);
}

// Yes selects the all-users mode with USERID 0; No asks for a user. The method returns false only
// when the picker closes without a choice; the labels are filled before true is returned.
bool TMenuControl_frm::activation() {
    const Prompter::Answer answer = m_prompter.question(
        QStringLiteral("Yes. = All User\nNo. = Userwise"), QStringLiteral("User Menu Grant"),
        Prompter::Buttons::YesNo, Prompter::Answer::No);
    if (answer == Prompter::Answer::Yes) {
        USERWISE = QStringLiteral("NO");
        USERID = 0;
    } else {
        USERWISE = QStringLiteral("YES");
        Tuserseek_frm picker(m_session, m_prompter, this);
        execModal(picker);
        // Nobody chosen: nothing to edit, rather than whichever row was current.
        if (!picker.chosen())
            return false;
        USERID = picker.nUserid;
        m_pickedName = picker.cUsername;
    }
    tickItems();
    Label5->setText(m_alias);
    Label6->setText(QStringLiteral("User : ") + m_session.gUserName);
    Label4->setText(m_session.curfirmname);
    // Whose menus a click changes, since the labels name the logged-in user.
    modeHint->setText(USERWISE == QLatin1String("YES")
                          ? QStringLiteral("Menus of %1 (user %2): a click grants or withdraws "
                                           "the item.")
                                .arg(m_pickedName)
                                .arg(USERID)
                          : QStringLiteral("All users: a click opens the list of users for the "
                                           "item."));
    try {
        const QDate day = m_session.gDate;
        const QString bs = adtobs(day);
        // The converted date string is read by position: characters 8–9 follow the month name, and
        // the first four come after the comma. A failing conversion is reported, but activation
        // still returns true.
        Label2->setText(nepalimonthname(day) + QLatin1Char(' ') + bs.mid(8, 2) +
                        QStringLiteral(", ") + bs.left(4));
        Label3->setText(QLocale().toString(day, QStringLiteral("dddd, MMMM dd, yyyy ")));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
    return true;
}

// The window is centred horizontally with its bottom edge on the bottom of the available area.
// tick runs once right away so the clock label is not blank for the first second.
void TMenuControl_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center().x() - width() / 2,
             s->availableGeometry().bottom() - height());
    tick();
    m_clock->start();
}

// In the all-users mode, or when the query fails, the set stays empty and every item is unticked.
// A checkable action flips its own tick when clicked, so this resets all ticks to what was read.
void TMenuControl_frm::tickItems() {
    QSet<int> held;
    if (USERWISE == QLatin1String("YES")) {
        try {
            held = heldmenuids(USERID);
        } catch (const std::exception& e) {
            showError(m_prompter, e);
        }
    }
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if (it.key() != 49)
            it.value()->setChecked(held.contains(it.key()));
}

// In the userwise mode the grant changes for USERID in the session's current firm.
void TMenuControl_frm::clicked(int id) {
    if (USERWISE == QLatin1String("YES")) {
        try {
            toggleusermenu(Dialect::of(m_session), m_session, id, USERID, m_session.curfirm);
        } catch (const std::exception& e) {
            showError(m_prompter, e, Outcome::NothingSaved);
        }
        // Ticks as the database holds them, also after a failure.
        tickItems();
        return;
    }
    // Undoes the tick Qt set on the clicked action, since nothing is held in this mode.
    tickItems();
    TMenuRights_frm rights(id, m_session, m_prompter, this);
    execModal(rights);
    // Once the rights list closes, the mode is asked again; cancelling the user pick closes Menu
    // Control itself.
    if (!activation())
        reject();
}

// The hour before noon decides the suffix; for example, 09:30:00 becomes "09:30:00 AM".
void TMenuControl_frm::tick() {
    const QTime now = QTime::currentTime();
    Label1->setText(now.toString(QStringLiteral("HH:mm:ss")) +
                    (now.hour() < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM")));
}

} // namespace orv
