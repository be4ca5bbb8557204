/*
 * Holds the user-administration dialogs. Tuserseek_frm picks one user from a filtered list.
 * Tuseraddeditfrm turns its fields into a UserDocument and hands it to UserPosting to check and
 * save. TUserDepart_frm switches a user's department or division memberships. Tusersetupfrm is the
 * list screen that opens the others modally, hides itself while the record or grant screen runs,
 * and reloads afterwards with the cursor on the saved or current user. Helpers in the anonymous
 * namespace map the grid cursor through an optional sort model to query-model rows, and keep
 * exceptions from leaving event handlers.
 */
#include "UserScreens.h"

#include "Calendar.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "DataModule.h"
#include "DateRangeFrm.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "LoginLockout.h"
#include "Modal.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "ReportExport.h"
#include "Session.h"
#include "TextRoutines.h"
#include "UserMenuScreens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// Returns 0 for any event that is not a key press, so every key test in the event filters is false
// for such events.
int keyOf(QEvent* event) {
    return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
}

bool isEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Auto-default is switched off so that Enter in a dialog does not press the button. Enter is
// handled instead by the event filters and the EnterChain.
QPushButton* button(QWidget* parent, const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The action's Escape shortcut rejects the dialog, closing it as a cancel.
QMenuBar* exitMenu(QDialog& d, const QString& caption) {
    auto* bar = new QMenuBar(&d);
    QAction* exit = bar->addAction(caption);
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(Qt::Key_Escape);
    QObject::connect(exit, &QAction::triggered, &d, &QDialog::reject);
    return bar;
}

// Centres the widget on the available area of its screen. If the widget has no screen, it stays
// where it is.
void centre(QWidget& w) {
    if (const QScreen* s = w.screen())
        w.move(s->availableGeometry().center() - w.rect().center());
}

// The grid's current index belongs to the sorted view, so it is mapped back to the query model
// before the record is read. With no current row or an empty model the record is empty, and
// callers test isEmpty().
QSqlRecord rowAt(const DataGrid& grid, const QSqlQueryModel& model) {
    QModelIndex index = grid.currentIndex();
    if (!index.isValid() || model.rowCount() == 0)
        return {};
    if (GridSortModel* sort = grid.sortModel())
        index = sort->mapToSource(index);
    return model.record(index.row());
}

// Puts the cursor on the row whose column holds the key; the first row when none does.
void putCursor(DataGrid& grid, const QSqlQueryModel& model, const char* column, int key) {
    int row = 0;
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.record(r).value(QLatin1String(column)).toInt() == key) {
            row = r;
            break;
        }
    // With no rows the loop does nothing and there is no cursor to place. Otherwise an unmatched
    // key, such as 0 when no user was current, leaves the cursor on row 0.
    if (model.rowCount() == 0)
        return;
    QModelIndex index = model.index(row, 0);
    // The opposite of rowAt: the source row is mapped into the sorted view before it is made
    // current.
    if (GridSortModel* sort = grid.sortModel())
        index = sort->mapFromSource(index);
    grid.setCurrentIndex(index);
}

// Titles are matched by column name, so a column the statement did not return is simply skipped.
void setTitles(QSqlQueryModel& model, const QList<QPair<const char*, QString>>& titles) {
    for (const auto& [column, title] : titles) {
        const int i = model.record().indexOf(QLatin1String(column));
        if (i >= 0)
            model.setHeaderData(i, Qt::Horizontal, title);
    }
}

// No exception leaves an event handler: whatever failed is shown.
template <class F> void guarded(Prompter& prompter, F&& action) {
    try {
        action();
    } catch (const std::exception& e) {
        showError(prompter, e);
    }
}

// document() divides Amount units by 10000, so these 1000000 units are 100.00. This is the upper
// limit given to both percent fields.
const Amount kHundredPercent = Amount::fromUnits(Q_INT64_C(1000000));

} // namespace

// ---------------------------------------------------------------------------------------
// Application User Select

Tuserseek_frm::Tuserseek_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("Tuserseek_frm"));
    setWindowTitle(QStringLiteral("Application User Select"));
    Edit1 = textField(this, "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("Type part of the user name"));
    DBGrid1 = makeGrid(this, "DBGrid1", session);
    m_users = new QSqlQueryModel(this);
    DBGrid1->setSourceModel(m_users);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Edit1);
    top->addWidget(DBGrid1, 1);
    // Both widgets are filtered, so Enter in either the search box or the grid chooses the current
    // row.
    Edit1->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    // textEdited fires only on typing, not on setText, so each keystroke runs a new filtered
    // query.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { search(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { choose(); });
    resize(479, 395);
}

void Tuserseek_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre(*this);
    // The query runs on every show, so a reopened picker lists current data.
    search();
    Edit1->setFocus();
}

void Tuserseek_frm::search() {
    guarded(m_prompter, [this] {
        fillquery(*m_users, userpickerstatement(Dialect::of(m_session), Edit1->text()));
        setTitles(*m_users, {{"userid", QStringLiteral("User Id")},
                             {"username", QStringLiteral("User Name")}});
        // The supervisor column is fetched only for choose() and is hidden from view.
        DBGrid1->setColumnHidden(m_users->record().indexOf(QStringLiteral("supervisor")), true);
        DBGrid1->setColumnWidth(0, 82);
        // The first row is made current so that Enter straight after typing picks it.
        if (m_users->rowCount() > 0)
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    });
}

void Tuserseek_frm::choose() {
    const QSqlRecord r = rowAt(*DBGrid1, *m_users);
    if (r.isEmpty())
        return; // nobody to choose; the picker stays open
    // The results are left in the public fields. m_chosen tells a real choice apart from closing
    // the picker.
    nUserid = r.value(QStringLiteral("userid")).toInt();
    cUsername = r.value(QStringLiteral("username")).toString();
    supervisor = r.value(QStringLiteral("supervisor")).toInt() != 0;
    m_chosen = true;
    accept();
}

bool Tuserseek_frm::eventFilter(QObject* watched, QEvent* event) {
    const int key = keyOf(event);
    if (isEnterKey(key)) {
        choose();
        return true;
    }
    // Down moves from the search box into the grid, and Escape in the grid goes back to the search
    // box instead of closing the dialog.
    if (watched == Edit1 && key == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    if (watched == DBGrid1 && key == Qt::Key_Escape) {
        Edit1->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Application User Setup

Tuseraddeditfrm::Tuseraddeditfrm(Session& session, DataModule& dm, Prompter& prompter,
                                 quint8 databaseKey, QWidget* parent)
    : QDialog(parent), m_session(session), m_dm(dm), m_prompter(prompter), m_key(databaseKey) {
    setObjectName(QStringLiteral("Tuseraddeditfrm"));
    setWindowTitle(QStringLiteral("Application User Setup"));
    QFont f(QStringLiteral("Liberation Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(11);
    setFont(f);
    buildForm();
}

QCheckBox* Tuseraddeditfrm::flagBox(const char* name, const QString& caption,
                                    const QString& column) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    // The boxes are keyed by their column name, which links them to UserDocument::flags in both
    // fill() and document().
    m_flagBoxes.insert(column, box);
    return box;
}

void Tuseraddeditfrm::buildForm() {
    txtUserid = textField(this, "txtUserid", 0, true);
    txtloginid = textField(this, "txtloginid");
    txtusername = textField(this, "txtusername");
    edtPw = textField(this, "edtPw");
    edtPw->setEchoMode(QLineEdit::Password);
    edtverify = textField(this, "edtverify");
    edtverify->setEchoMode(QLineEdit::Password);
    chkPasswordChange = new QCheckBox(QStringLiteral("Password Change"), this);
    chkPasswordChange->setObjectName(QStringLiteral("chkPasswordChange"));
    cbostatus = new QComboBox(this);
    cbostatus->setObjectName(QStringLiteral("cbostatus"));
    cbostatus->addItems({QStringLiteral("Active"), QStringLiteral("Deactive")});
    txtopddisc = new AmountField(this, "txtopddisc", QStringLiteral("Opd Max Disc"));
    txtopddisc->setLimit(kHundredPercent);
    txtUserPharmaDisc = new AmountField(this, "txtUserPharmaDisc", QStringLiteral("Pharma Disc"));
    txtUserPharmaDisc->setLimit(kHundredPercent);
    txtbimaid = textField(this, "txtbimaid");
    txtbimapw = textField(this, "txtbimapw");
    txtbimapw->setEchoMode(QLineEdit::Password);
    txtdesignation = textField(this, "txtdesignation", 50);
    txtnmcno = textField(this, "txtnmcno", 20);
    txtrefid = textField(this, "txtrefid");
    txtreferer = textField(this, "txtreferer", 0, true);
    // Restoring the cursor position keeps typing in the middle of the text from jumping to the
    // end. setText does not emit textEdited, so this slot does not call itself again.
    for (QLineEdit* upper : {txtloginid, txtusername})
        connect(upper, &QLineEdit::textEdited, upper, [upper](const QString& text) {
            const int at = upper->cursorPosition();
            upper->setText(text.toUpper());
            upper->setCursorPosition(at);
        });
    // In Insert mode the user name copies the login id as it is typed. This slot is connected
    // after the uppercasing one, so it copies the already uppercased text.
    connect(txtloginid, &QLineEdit::textEdited, this, [this](const QString&) {
        if (m_mode == EditMode::Insert)
            txtusername->setText(txtloginid->text());
    });
    connect(chkPasswordChange, &QCheckBox::toggled, this, &Tuseraddeditfrm::passwordChangeToggled);

    auto* fields = new QGridLayout;
    int row = 0;
    const auto addRow = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) {
        fields->addWidget(new QLabel(caption, this), row, 0);
        fields->addWidget(a, row, 1);
        if (b)
            fields->addWidget(b, row, 2);
        ++row;
    };
    addRow(QStringLiteral("User Id"), txtUserid);
    addRow(QStringLiteral("Login Id"), txtloginid);
    addRow(QStringLiteral("User Name"), txtusername);
    addRow(QStringLiteral("Password"), edtPw, chkPasswordChange);
    addRow(QStringLiteral("Verify"), edtverify);
    addRow(QStringLiteral("Status"), cbostatus);
    addRow(QStringLiteral("Designation"), txtdesignation);
    addRow(QStringLiteral("Reg No."), txtnmcno);
    addRow(QStringLiteral("Opd Max Disc"), txtopddisc);
    addRow(QStringLiteral("Pharma Disc"), txtUserPharmaDisc);
    addRow(QStringLiteral("Bima UserId"), txtbimaid);
    addRow(QStringLiteral("Bima PW"), txtbimapw);
    addRow(QStringLiteral("Referrer"), txtrefid, txtreferer);

    auto* flags = new QGroupBox(QStringLiteral("Rights"), this);
    auto* flagGrid = new QGridLayout(flags);
    const QList<std::tuple<const char*, const char*, const char*>> boxes{
        {"chkdiscount", "Discount", "discount"},
        {"chkC_price", "Show Cost", "c_price"},
        {"chksupervisor", "Supervisor", "supervisor"},
        {"chkopdcredit", "OPD Credit", "opdcredit"},
        {"chkBlockLy", "Block LY", "blocklastyr"},
        {"chkmemberedit", "Member Edit", "memberedit"},
        {"chkcashreport", "User Cash Control", "cashreport"},
        {"chkbackup", "Auto Backup in Prog  Close", "auto_backup"},
        {"chkipdcredit", "IPD Credit", "ipdcredit"},
        {"chkgencredit", "Gen. Credit", "gencredit"},
        {"chkipdcash", "IPD Cash", "ipdcash"},
        {"chkgencash", "Gen. Cash", "gencash"},
        {"chksalreturn", "Return", "salreturn"},
        {"chkopensales", "Open Sales", "opensales"},
        {"chkinvreturn", "Inv Return", "user_inv_return"},
        {"chkrefund", "Refund", "refund"},
        {"chksample", "Sample", "sample_collection"},
        {"chkresult", "Result Entry", "testresult"},
        {"chkverify", "Test Verify", "verify"},
        {"chkreport", "Test Report", "report"},
        {"chksetup", "Test Setup", "setup"}};
    // Three boxes per row, in list order. For example, index 7 (auto_backup) lands at row 2,
    // column 1, and the 21 boxes fill 7 rows.
    for (int i = 0; i < boxes.size(); ++i) {
        const auto& [name, caption, column] = boxes[i];
        flagGrid->addWidget(flagBox(name, QLatin1String(caption), QLatin1String(column)), i / 3,
                            i % 3);
    }

    photoBox = new QLabel(this);
    photoBox->setObjectName(QStringLiteral("Image1"));
    photoBox->setFixedSize(120, 140);
    photoBox->setFrameShape(QFrame::Box);
    photoBox->setAlignment(Qt::AlignCenter);
    photoBox->setText(QStringLiteral("No photo"));
    btnUpload = button(this, QStringLiteral("&Upload"), "btnUpload");
    btnSave = button(this, QStringLiteral("&Save && Exit"), "btnSave");
    btnCancel = button(this, QStringLiteral("&Cancel &&Exit"), "btnCancel");
    connect(btnUpload, &QPushButton::clicked, this, [this] { upload(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { save(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* photo = new QVBoxLayout;
    photo->addWidget(photoBox);
    photo->addWidget(btnUpload);
    photo->addStretch(1);
    auto* upper = new QHBoxLayout;
    upper->addLayout(fields, 1);
    upper->addLayout(photo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(exitMenu(*this, QStringLiteral("E&xit")));
    top->addLayout(upper);
    top->addWidget(flags);
    top->addLayout(buttons);

    auto* chain = new EnterChain(this);
    chain->link(txtloginid, txtusername)
        .link(txtusername, edtPw)
        .link(edtPw, edtverify)
        .link(txtdesignation, edtverify)
        .link(edtverify, btnSave)
        .link(txtnmcno, btnSave)
        .link(txtUserPharmaDisc, btnSave)
        .link(txtopddisc, cbostatus);
    // The amount fields report a refused entry, such as a value above their limit, through a
    // warning.
    connect(txtopddisc, &AmountField::refused, this,
            [this](const QString& m) { m_prompter.warning(m); });
    connect(txtUserPharmaDisc, &AmountField::refused, this,
            [this](const QString& m) { m_prompter.warning(m); });
}

void Tuseraddeditfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred over the parent's window rather than the screen. The first field to edit gets focus:
    // the login id for a new user, the user name for an edit.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    (m_mode == EditMode::Insert ? txtloginid : txtusername)->setFocus();
}

// A new user starts from the default flags. "Password Change" is forced on and hidden, because a
// password is always required here.
void Tuseraddeditfrm::startInsert() {
    m_mode = EditMode::Insert;
    UserDocument doc;
    doc.flags = newUserFlags();
    fill(doc);
    // Shown only; the saved id is taken again under the key lock.
    txtUserid->setText(QString::number(
        nextnumber(Dialect::of(m_session), QStringLiteral("userlist"), QStringLiteral("userid"))));
    chkPasswordChange->setChecked(true);
    chkPasswordChange->setVisible(false);
    passwordChangeToggled(true);
}

void Tuseraddeditfrm::startEdit(int userId) {
    m_mode = EditMode::Edit;
    // loaduser may throw, and the caller reports the error without showing the dialog.
    fill(loaduser(userId));
    txtUserid->setText(QString::number(userId));
    txtloginid->setReadOnly(true);
    // User 1's name is read-only here, and UserPosting's Update keeps it unchanged in any case.
    txtusername->setReadOnly(userId == 1);
    chkPasswordChange->setChecked(false);
    passwordChangeToggled(false);
    const QString photo =
        QDir(m_session.gImagePath).filePath(QStringLiteral("USER/U-%1.jpg").arg(userId));
    // A missing or unreadable photo is no error.
    if (!m_session.gImagePath.isEmpty() && QFile::exists(photo)) {
        QPixmap picture(photo);
        // A file that exists but does not load as a picture leaves the "No photo" text in place.
        if (!picture.isNull())
            photoBox->setPixmap(picture.scaled(photoBox->size(), Qt::KeepAspectRatio));
    }
}

void Tuseraddeditfrm::fill(const UserDocument& doc) {
    txtloginid->setText(doc.loginid);
    txtusername->setText(doc.username);
    edtPw->clear();
    edtverify->clear();
    selectText(cbostatus, doc.status);
    // A status that is not in the list falls back to the first item, "Active".
    if (cbostatus->currentIndex() < 0)
        cbostatus->setCurrentIndex(0);
    for (auto it = m_flagBoxes.begin(); it != m_flagBoxes.end(); ++it)
        it.value()->setChecked(doc.flags.value(it.key()));
    txtopddisc->setText(QString::number(doc.opddisc, 'f', 2));
    txtUserPharmaDisc->setText(QString::number(doc.pharmadisc, 'f', 2));
    txtbimaid->setText(doc.bimaid);
    txtbimapw->setText(doc.bimapw);
    txtdesignation->setText(doc.designation);
    txtnmcno->setText(doc.nmcno);
    // A refid of 0 is shown as an empty field, and safestrtoint turns it back into 0 in
    // document().
    txtrefid->setText(doc.refid ? QString::number(doc.refid) : QString());
}

void Tuseraddeditfrm::passwordChangeToggled(bool on) {
    edtPw->setReadOnly(!on);
    edtverify->setReadOnly(!on);
    // Clearing the fields when the box is turned off means an edit without a password change sends
    // empty passwords, which validate() then skips.
    if (!on) {
        edtPw->clear();
        edtverify->clear();
    }
}

UserDocument Tuseraddeditfrm::document() const {
    UserDocument doc;
    doc.mode = m_mode;
    // In Insert mode this is only the number shown on screen. post() takes the id it saves afresh.
    doc.userid = safestrtoint(txtUserid->text());
    doc.passwordChange = m_mode == EditMode::Insert || chkPasswordChange->isChecked();
    doc.loginid = txtloginid->text();
    doc.username = txtusername->text();
    doc.password = edtPw->text();
    doc.verify = edtverify->text();
    doc.status = cbostatus->currentText();
    for (auto it = m_flagBoxes.begin(); it != m_flagBoxes.end(); ++it)
        doc.flags[it.key()] = it.value()->isChecked();
    // Units are converted to a percent. For example, 12.5% is 125000 units, which becomes 125000 /
    // 10000 = 12.5.
    doc.opddisc = double(txtopddisc->amount().units()) / 10000.0;
    doc.pharmadisc = double(txtUserPharmaDisc->amount().units()) / 10000.0;
    doc.bimaid = txtbimaid->text();
    doc.bimapw = txtbimapw->text();
    doc.designation = txtdesignation->text();
    doc.nmcno = txtnmcno->text();
    doc.refid = safestrtoint(txtrefid->text());
    // m_photoFile is set only by upload(), so it is empty unless a new picture was chosen, and an
    // empty value keeps the stored photo.
    doc.photoFile = m_photoFile;
    return doc;
}

void Tuseraddeditfrm::upload() {
    const QString file = m_prompter.openFileName(QStringLiteral("Photo"), QString(),
                                                 QStringLiteral("Pictures (*.jpg *.jpeg *.png)"));
    if (file.isEmpty())
        return;
    // The file is loaded once as a check, so a file that is not a picture is refused before it is
    // remembered.
    QPixmap picture(file);
    if (picture.isNull()) {
        m_prompter.warning(QStringLiteral("The file is not a picture."));
        return;
    }
    photoBox->setPixmap(picture.scaled(photoBox->size(), Qt::KeepAspectRatio));
    m_photoFile = file;
}

// The steps run in order: validate so the refusal can focus its field, ask for confirmation with
// No as the default, open the Login database, then post, which validates again. accept() is
// reached only after a successful post, so savedUserId() is valid only when the dialog is
// accepted.
void Tuseraddeditfrm::save() {
    UserPosting posting(document(), m_session, m_key);
    if (showFirstRefusal(this, m_prompter, posting.validate()))
        return;
    if (m_prompter.question(QStringLiteral("All Information Correct"), QStringLiteral("Save"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    if (!m_dm.opendatabasequiet(DataModule::Login, m_session.alias))
        return;
    try {
        m_savedUserId = posting.post(m_dm.database(DataModule::Login));
    } catch (const std::exception& e) {
        // A refusal raised inside post(), such as a user deleted meanwhile, is shown like a
        // validation refusal. Any other error is reported as nothing saved.
        if (const auto* refused = dynamic_cast<const PostingRefused*>(&e)) {
            showRefusal(this, m_prompter, refused->refusal());
            return;
        }
        showError(m_prompter, e, Outcome::NothingSaved, QStringLiteral("The user was not saved."));
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------------------
// Departments and divisions

TUserDepart_frm::TUserDepart_frm(Membership kind, int userId, Session& session, Prompter& prompter,
                                 QWidget* parent)
    : QDialog(parent), m_kind(kind), m_userId(userId), m_session(session), m_prompter(prompter) {
    // The kind chooses the object name, the title and, through membershipstatement, which list is
    // shown.
    const bool depart = kind == Membership::Department;
    setObjectName(depart ? QStringLiteral("TUserDepart_frm") : QStringLiteral("TUserDivision_frm"));
    setWindowTitle(depart ? QStringLiteral("UserDepart_frm") : QStringLiteral("User Division"));
    Edit1 = textField(this, "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("Type part of the name"));
    DBGrid1 = makeGrid(this, "DBGrid1", session);
    m_groups = new QSqlQueryModel(this);
    DBGrid1->setSourceModel(m_groups);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(exitMenu(*this, QStringLiteral("Exit")));
    top->addWidget(Edit1);
    top->addWidget(DBGrid1, 1);
    DBGrid1->installEventFilter(this);
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) { search(t); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { toggle(); });
    resize(505, 503);
}

void TUserDepart_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre(*this);
    search(QString());
    Edit1->setFocus();
}

void TUserDepart_frm::search(const QString& text) {
    guarded(m_prompter, [&] {
        fillquery(*m_groups, membershipstatement(Dialect::of(m_session), m_kind, m_userId, text));
        // Titles are set by position: column 0 is the group id and column 2 is the rights text
        // that toggle() passes on.
        m_groups->setHeaderData(0, Qt::Horizontal, QStringLiteral("Grpid"));
        m_groups->setHeaderData(1, Qt::Horizontal, QStringLiteral("GroupName"));
        m_groups->setHeaderData(2, Qt::Horizontal, QStringLiteral("Rights "));
        DBGrid1->setColumnWidth(0, 60);
        DBGrid1->setColumnWidth(1, 320);
        if (m_groups->rowCount() > 0)
            DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 0));
    });
}

void TUserDepart_frm::toggle() {
    const QSqlRecord r = rowAt(*DBGrid1, *m_groups);
    if (r.isEmpty())
        return;
    const int id = r.value(0).toInt();
    try {
        // togglemembership receives column 2's current text along with the group and user ids. On
        // failure the list is left as it was.
        togglemembership(m_kind, id, m_userId, r.value(2).toString());
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NothingSaved);
        return;
    }
    // After a successful toggle the list reloads unfiltered, and the cursor returns to the same
    // id. That id is in the grpid column for departments and the dp_id column for divisions.
    search(QString());
    putCursor(*DBGrid1, *m_groups, m_kind == Membership::Department ? "grpid" : "dp_id", id);
}

bool TUserDepart_frm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the grid toggles the current row, the same as a double click.
    if (watched == DBGrid1 && isEnterKey(keyOf(event))) {
        toggle();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Application User Coding

Tusersetupfrm::Tusersetupfrm(Session& session, DataModule& dm, Prompter& prompter,
                             TDateRangeFrm& dateRange, quint8 databaseKey, QWidget* parent)
    : QDialog(parent), m_session(session), m_dm(dm), m_prompter(prompter), m_dateRange(dateRange),
      m_key(databaseKey) {
    setObjectName(QStringLiteral("Tusersetupfrm"));
    setWindowTitle(QStringLiteral("Application User Coding"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setStyleHint(QFont::Serif);
    setFont(f);
    buildForm();
}

void Tusersetupfrm::buildForm() {
    auto* bar = new QMenuBar(this);
    QMenu* function = bar->addMenu(QStringLiteral("Function"));
    // Adds one item to the Function menu, with its object name, and connects it to the given
    // action.
    const auto item = [&](const char* name, const QString& caption, auto action) {
        QAction* a = function->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, action);
    };
    item("UserLogExport1", QStringLiteral("UserLog Export"), [this] { exportUserLog(false); });
    item("UserLogExportAll1", QStringLiteral("UserLog Export All"),
         [this] { exportUserLog(true); });
    function->addSeparator();
    item("DropTemsalrec1", QStringLiteral("Drop Temsalrec + UserId Table"),
         [this] { dropTempsalrec(); });
    item("UserGrantList1", QStringLiteral("User Grant List"), [this] { exportGrantList(); });
    QAction* exit = bar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    auto* topBar = new QHBoxLayout;
    // The navigation buttons take no focus, so clicking them leaves the keyboard in the search box
    // or grid.
    const auto nav = [&](const char* name, Qt::ArrowType arrow, const QString& tip, auto step) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(arrow);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, step);
        topBar->addWidget(b);
    };
    nav("nbFirst", Qt::UpArrow, QStringLiteral("First"), [this] { move(0); });
    nav("nbPrior", Qt::LeftArrow, QStringLiteral("Prior"),
        [this] { move(DBGrid1->currentIndex().row() - 1); });
    nav("nbNext", Qt::RightArrow, QStringLiteral("Next"),
        [this] { move(DBGrid1->currentIndex().row() + 1); });
    nav("nbLast", Qt::DownArrow, QStringLiteral("Last"),
        [this] { move(DBGrid1->model()->rowCount() - 1); });
    Edit1 = textField(this, "Edit1");
    Edit1->setPlaceholderText(QStringLiteral("Search user name"));
    cbostatus = new QComboBox(this);
    cbostatus->setObjectName(QStringLiteral("cbostatus"));
    cbostatus->addItems(
        {QStringLiteral("All"), QStringLiteral("Active"), QStringLiteral("Deactive")});
    // The list opens showing only active users.
    cbostatus->setCurrentIndex(1);
    topBar->addSpacing(12);
    topBar->addWidget(new QLabel(QStringLiteral("Search"), this));
    topBar->addWidget(Edit1, 1);
    topBar->addWidget(new QLabel(QStringLiteral("Status"), this));
    topBar->addWidget(cbostatus);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    m_users = new QSqlQueryModel(this);
    DBGrid1->setSourceModel(m_users);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](const QString& caption, const char* name, auto action) {
        QPushButton* b = button(this, caption, name);
        connect(b, &QPushButton::clicked, this, action);
        buttons->addWidget(b);
        return b;
    };
    addButton(QStringLiteral("&Add"), "btnadd", [this] { add(); });
    addButton(QStringLiteral("&Edit"), "btnedit", [this] { edit(); });
    // Delete, Referer and List are shown disabled, with no action connected.
    addButton(QStringLiteral("&Delete"), "btndelete", [] {})->setEnabled(false);
    addButton(QStringLiteral("&Menu Grant"), "btnmenugrant", [this] { menuGrant(); });
    addButton(QStringLiteral("&Department"), "btndepartment",
              [this] { memberships(Membership::Department); });
    addButton(QStringLiteral("D&ivision"), "btndivision",
              [this] { memberships(Membership::Division); });
    addButton(QStringLiteral("&Unlock"), "btnunlock", [this] {
        unlock();
    })->setToolTip(QStringLiteral("Frees a user locked by wrong passwords"));
    addButton(QStringLiteral("&Referer"), "btnreferer", [] {})->setEnabled(false);
    addButton(QStringLiteral("&List"), "btnlist", [] {})->setEnabled(false);
    buttons->addStretch(1);
    addButton(QStringLiteral("&Close"), "btnclose", [this] { reject(); });

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(bar);
    top->addLayout(topBar);
    top->addWidget(DBGrid1, 1);
    top->addLayout(buttons);
    Edit1->installEventFilter(this);
    // Both filters reload while keeping the current user under the cursor, if that user is still
    // listed.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { reload(currentUserId()); });
    connect(cbostatus, &QComboBox::currentIndexChanged, this, [this] { reload(currentUserId()); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { edit(); });
    setFixedSize(1111, 613);
}

void Tusersetupfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre(*this);
    reload();
    Edit1->setFocus();
}

bool Tusersetupfrm::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the search box moves into the grid instead of triggering any button.
    if (watched == Edit1 && isEnterKey(keyOf(event))) {
        DBGrid1->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tusersetupfrm::reload(int keepUserId) {
    guarded(m_prompter, [&] {
        fillquery(*m_users, userliststatement(Dialect::of(m_session), Edit1->text(),
                                              cbostatus->currentText()));
        setTitles(*m_users, {{"userid", QStringLiteral("User Id")},
                             {"loginid", QStringLiteral("LoginId")},
                             {"username", QStringLiteral("User Name")},
                             {"c_price", QStringLiteral("C_price ")},
                             {"discount", QStringLiteral("Discount ")},
                             {"supervisor", QStringLiteral("Supervisor ")},
                             {"opdcredit", QStringLiteral("OpdCredit")},
                             {"logedin", QStringLiteral("Logedin")},
                             {"status", QStringLiteral("Status ")},
                             {"referer", QStringLiteral("Referer")}});
        // Widths are set by position for the first nine columns of the statement's result.
        const QList<int> widths{51, 189, 251, 69, 73, 71, 74, 63, 58};
        for (int i = 0; i < widths.size(); ++i)
            DBGrid1->setColumnWidth(i, widths[i]);
        putCursor(*DBGrid1, *m_users, "userid", keepUserId);
    });
}

QSqlRecord Tusersetupfrm::current() const {
    return rowAt(*DBGrid1, *m_users);
}

int Tusersetupfrm::currentUserId() const {
    return current().value(QStringLiteral("userid")).toInt();
}

void Tusersetupfrm::move(int row) {
    const int rows = DBGrid1->model()->rowCount();
    if (rows == 0)
        return;
    // An out-of-range row is clamped to the first or last row. For example, Next on the last of 10
    // rows asks for 10 and stays on 9.
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(std::clamp(row, 0, rows - 1), 0));
}

void Tusersetupfrm::openRecord(Tuseraddeditfrm& record) {
    // The list screen is hidden while the record screen runs. Afterwards it reloads onto the saved
    // user if the record was accepted, and onto the previously current user if not.
    hide();
    const int result = execModal(record);
    show();
    reload(result == QDialog::Accepted ? record.savedUserId() : currentUserId());
}

void Tusersetupfrm::add() {
    Tuseraddeditfrm record(m_session, m_dm, m_prompter, m_key, this);
    try {
        // startInsert() can throw while it reads the next user number. The record screen is then
        // never shown.
        record.startInsert();
    } catch (const std::exception& e) {
        showError(m_prompter, e);
        return;
    }
    openRecord(record);
}

void Tusersetupfrm::edit() {
    const int userId = currentUserId();
    if (userId == 0)
        return;
    // The same rule as UserPosting::validate, checked here so the record screen does not open at
    // all.
    if (userId == 1 && m_session.gUserId != 1) {
        m_prompter.information(QStringLiteral("Only user 1 may edit user 1."));
        return;
    }
    Tuseraddeditfrm record(m_session, m_dm, m_prompter, m_key, this);
    try {
        record.startEdit(userId);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
        return;
    }
    openRecord(record);
}

void Tusersetupfrm::menuGrant() {
    const QSqlRecord r = current();
    if (r.isEmpty())
        return;
    // nCurId and cCurUser are set before the user-1 check, so they hold the last user chosen even
    // when no screen opens.
    nCurId = r.value(QStringLiteral("userid")).toInt();
    cCurUser = r.value(QStringLiteral("username")).toString();
    if (nCurId == 1)
        return; // user 1 holds every menu without grants
    Tusermenufrm grants(nCurId, cCurUser, m_session, m_prompter, this);
    hide();
    execModal(grants);
    show();
}

void Tusersetupfrm::memberships(Membership kind) {
    const int userId = currentUserId();
    if (userId == 0)
        return;
    TUserDepart_frm screen(kind, userId, m_session, m_prompter, this);
    execModal(screen);
}

void Tusersetupfrm::unlock() {
    const QSqlRecord r = current();
    if (r.isEmpty())
        return;
    const int userId = r.value(QStringLiteral("userid")).toInt();
    guarded(m_prompter, [&] {
        // userlocked is checked first, so a user who is not locked gets a message and no
        // transaction runs.
        if (!userlocked(userId)) {
            m_prompter.information(QStringLiteral("User Is Not Locked"));
            return;
        }
        Transaction t;
        // The unlock runs in its own transaction, and the message appears only after commit().
        unlockuser(userId);
        t.commit();
        m_prompter.information(QStringLiteral("User Unlocked: ") +
                               r.value(QStringLiteral("username")).toString());
    });
}

void Tusersetupfrm::exportUserLog(bool allUsers) {
    const QSqlRecord r = current();
    if (!allUsers && r.isEmpty())
        return;
    execModal(m_dateRange);
    // A userId of 0 selects every user. Otherwise only the current row is exported, and without a
    // current row nothing is exported.
    const int userId = allUsers ? 0 : r.value(QStringLiteral("userid")).toInt();
    guarded(m_prompter, [&] {
        // The statement uses the session's fromdate and todate as they stand after the date-range
        // dialog returns.
        const Statement s = userlogstatement(userId, m_session.fromdate, m_session.todate);
        exportdataset(
            m_prompter, m_session.curfirmname, m_session.companyaddress, QStringLiteral("User Log"),
            QStringLiteral("Date: ") + QLocale().toString(m_session.gDate, QLocale::ShortFormat) +
                QStringLiteral(" (") + adtobs(m_session.gDate) + QStringLiteral(")"),
            QStringLiteral("From: ") + adtobs(m_session.fromdate) + QStringLiteral(" To ") +
                adtobs(m_session.todate),
            mainDb(), s.text, {}, {}, {}, s.binds);
    });
}

void Tusersetupfrm::exportGrantList() {
    const QSqlRecord r = current();
    if (r.isEmpty())
        return;
    const int userId = r.value(QStringLiteral("userid")).toInt();
    guarded(m_prompter, [&] {
        const Statement s = usergrantliststatement(userId);
        // The title names the user by id and name. The header carries the same date lines as the
        // user log export.
        exportdataset(m_prompter, m_session.curfirmname, m_session.companyaddress,
                      QStringLiteral("User Menu List: ") + QString::number(userId) +
                          QLatin1Char(' ') + r.value(QStringLiteral("username")).toString(),
                      QStringLiteral("Date: ") +
                          QLocale().toString(m_session.gDate, QLocale::ShortFormat) +
                          QStringLiteral(" (") + adtobs(m_session.gDate) + QStringLiteral(")"),
                      QStringLiteral("From: ") + adtobs(m_session.fromdate) +
                          QStringLiteral(" To ") + adtobs(m_session.todate),
                      mainDb(), s.text, {}, {}, {}, s.binds);
    });
}

void Tusersetupfrm::dropTempsalrec() {
    const int userId = currentUserId();
    if (userId == 0)
        return;
    // Dropping a table is not undone: asked first.
    if (m_prompter.question(QStringLiteral("Drop table tempsalrec%1?").arg(userId),
                            QStringLiteral("Drop Temsalrec + UserId Table"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    // Errors from the drop are shown rather than thrown out of the menu handler.
    guarded(m_prompter, [&] { droptempsalrec(userId); });
}

} // namespace orv
