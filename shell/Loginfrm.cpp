/*
 * The login dialog: the user picks a database alias (listed as the fiscal year), a date, a
 * username and a password. Enter moves from field to field and, on the password, presses Login.
 * Leaving the alias combo opens that database; leaving the username looks the user up and sets the
 * session's dates. login() re-runs either step the keyboard skipped. It then builds a copy of the
 * session, checks lockout, password, status and online flag, reads settings and writes a login-log
 * row. Only after all that does it replace the session and emit loggedIn. Failed attempts share
 * session.loginattempts, and the third closes the dialog.
 */
#include "Loginfrm.h"

#include "Calendar.h"
#include "ConfigLookups.h"
#include "DataModule.h"
#include "Dialect.h"
#include "Errors.h"
#include "FiscalYears.h"
#include "Prompter.h"
#include "Scrambler.h"
#include "Session.h"
#include "ShellFunction.h"
#include "TextRoutines.h"
#include "Workstation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

namespace {

// Accepts both the main Return key and the keypad Enter key.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Leaving a field for another control of the dialog, not because a message box or another
// window took the focus for a while.
bool isExit(QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false;
    default:
        return true;
    }
}

// Tries the project's error types in turn and falls back to what() decoded as local 8-bit text.
QString errorText(const std::exception& e) {
    if (auto d = dynamic_cast<const DbError*>(&e))
        return d->message();
    if (auto c = dynamic_cast<const ConversionError*>(&e))
        return c->message();
    if (auto f = dynamic_cast<const FileError*>(&e))
        return f->message();
    return QString::fromLocal8Bit(e.what());
}

// A missing item reads as empty text, which fails to parse and throws a ConversionError naming
// both the text and the item. Surrounding spaces are ignored, so " 13 " gives 13.0.
double configNumber(const QString& item, const QHash<QString, QString>& config) {
    const QString text = config.value(item);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid number (%2)").arg(text, item));
    return value;
}

// Stricter than configNumber: "13.5" fails toInt and throws.
int configInteger(const QString& item, const QHash<QString, QString>& config) {
    const QString text = config.value(item);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer (%2)").arg(text, item));
    return value;
}

} // namespace

TLoginfrm::TLoginfrm(Session& session, const Workstation& workstation, DataModule& dm,
                     Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_workstation(workstation), m_dm(dm),
      m_prompter(prompter) {
    setObjectName(QStringLiteral("Loginfrm"));
    buildForm();
    // Each new dialog resets the firm, the failed-attempt count and the seek flag in the shared
    // session.
    m_session.curfirm = 1;
    m_session.loginattempts = 0;
    m_session.seekflag = 0;
    try {
        // A failed alias list is only reported; the combo then stays empty.
        ComboBox1->addItems(m_workstation.fillaliaslist());
    } catch (const FileError& e) {
        m_prompter.information(e.message());
    }
    // With no entries the index is -1, so currentText is empty; aliasExit treats that as no
    // database.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
}

void TLoginfrm::buildForm() {
    setWindowTitle(QStringLiteral("Security Check"));
    // CustomizeWindowHint keeps only the title and close button; the dialog is fixed-size.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    QFont f(QStringLiteral("Liberation Serif"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(11);
    setFont(f);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(false);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtUserName = new QLineEdit(this);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Button1 = new QPushButton(QStringLiteral("&Login"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Enter is handled per field below; no button takes it on its own.
    for (QPushButton* b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(90);
    }

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    const QList<QPair<QString, QWidget*>> rows{{QStringLiteral("Fiscal Year"), ComboBox1},
                                               {QStringLiteral("Today"), DateTimePicker1},
                                               {QStringLiteral("Username"), edtUserName},
                                               {QStringLiteral("Password"), Edit1}};
    for (int i = 0; i < rows.size(); ++i) {
        auto* label = new QLabel(rows[i].first, this);
        label->setBuddy(rows[i].second);
        grid->addWidget(label, i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    grid->setColumnMinimumWidth(1, 220);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(18, 18, 18, 14);
    top->addLayout(grid);
    top->addSpacing(6);
    top->addLayout(buttons);
    // The dialog's size follows its contents and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(ComboBox1, DateTimePicker1);
    setTabOrder(DateTimePicker1, edtUserName);
    setTabOrder(edtUserName, Edit1);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);

    // These filters drive both the Enter navigation and the leave handlers in eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(DateTimePicker1),
                       static_cast<QWidget*>(edtUserName), static_cast<QWidget*>(Edit1)})
        w->installEventFilter(this);

    connect(Button1, &QPushButton::clicked, this, &TLoginfrm::login);
    connect(Button2, &QPushButton::clicked, this, &TLoginfrm::close);
}

QDate TLoginfrm::pickerDate() const {
    return DateTimePicker1->date();
}

void TLoginfrm::setPickerDate(const QDate& date) {
    DateTimePicker1->setDate(date);
}

QString TLoginfrm::alias() const {
    return ComboBox1->currentText();
}

// The dialog is centred on its current screen every time it is shown, including when it is shown
// again after a refusal.
void TLoginfrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Shown again after a refused password, the dialog keeps the date and the field the
    // user is working on.
    if (!m_shown) {
        m_shown = true;
        DateTimePicker1->setDate(QDate::currentDate());
        ComboBox1->setFocus(Qt::OtherFocusReason);
    }
}

// Enter is consumed so the field never sees it. The focus move it causes is a TabFocusReason
// focus-out, which isExit counts as leaving, so Enter on the combo or the username still runs
// aliasExit or userNameExit.
bool TLoginfrm::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == ComboBox1)
            DateTimePicker1->setFocus(Qt::TabFocusReason);
        else if (watched == DateTimePicker1)
            edtUserName->setFocus(Qt::TabFocusReason);
        else if (watched == edtUserName)
            Edit1->setFocus(Qt::TabFocusReason);
        else if (watched == Edit1)
            Button1->click();
        return true;
    }
    if (isExit(event)) {
        if (watched == ComboBox1)
            aliasExit();
        else if (watched == edtUserName)
            userNameExit();
    }
    // Every other event, including a handled focus-out, still reaches the base class.
    return QDialog::eventFilter(watched, event);
}

void TLoginfrm::aliasExit() {
    const QString alias = ComboBox1->currentText();
    m_session.alias = alias;
    // Cleared first and set only at the very end, so m_openAlias names an alias only after its
    // database opened and its configuration was read.
    m_openAlias.clear();
    if (alias.isEmpty()) {
        // Nothing to open: no connection file is made and no server is tried.
        m_prompter.information(
            QStringLiteral("No database is listed: AliasName.txt matches none of the services in "
                           "pg_service.conf."));
        ComboBox1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_dm.opendatabase(DataModule::Main, alias)) {
        ComboBox1->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        m_session.gDatabase = readconfig(QStringLiteral("DATABASE"));
        const ServerIdentity server = serveridentity();
        m_session.gDatabaseName = server.databaseName;
        m_session.gServerName = server.serverName;
    } catch (const std::exception& e) {
        m_prompter.information(errorText(e));
        ComboBox1->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // A failure to make the work folders is reported but does not stop the alias from counting
        // as open.
        m_workstation.makeworkfolders(alias);
    } catch (const FileError& e) {
        m_prompter.information(e.message());
    }
    // Choosing a database resets the date to today.
    DateTimePicker1->setDate(QDate::currentDate());
    m_openAlias = alias;
}

// Re-opens when no alias has succeeded yet, when the combo has changed since the last success, or
// when the main connection has closed.
bool TLoginfrm::ensureConnected() {
    if (m_openAlias.isEmpty() || m_openAlias != ComboBox1->currentText() ||
        !m_dm.database(DataModule::Main).isOpen())
        aliasExit();
    return !m_openAlias.isEmpty();
}

std::optional<UserRow> TLoginfrm::findUser() {
    // The typed name is trimmed before lookup; a match replaces the field with the name as stored.
    std::optional<UserRow> user = finduser(edtUserName->text().trimmed());
    if (user)
        edtUserName->setText(user->username);
    return user;
}

void TLoginfrm::userNameExit() {
    if (!ensureConnected())
        return;
    std::optional<UserRow> user;
    try {
        user = findUser();
    } catch (const std::exception& e) {
        m_prompter.information(errorText(e));
        return;
    }
    if (!user) {
        // An unknown name is cleared and focused again; an empty field is left alone.
        if (!edtUserName->text().isEmpty()) {
            edtUserName->clear();
            edtUserName->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    m_session.gDate = DateTimePicker1->date();
    QString bs;
    try {
        bs = adtobs(m_session.gDate);
    } catch (const std::exception& e) {
        m_prompter.information(errorText(e));
        return;
    }
    // Only a 10-character result is used, with the day in the last two characters.
    if (bs.size() != 10) {
        m_prompter.information(QStringLiteral("The date %1 is not in the calendar.")
                                   .arg(m_session.gDate.toString(QStringLiteral("yyyy/MM/dd"))));
        return;
    }
    const int day = bs.mid(8, 2).toInt();
    // Moves back to day 1 of the BS month: if the BS day is 15, fromdate becomes 14 days before
    // gDate.
    m_session.fromdate = m_session.gDate.addDays(1 - day);
    m_session.todate = m_session.gDate;
    m_session.uptodate = m_session.gDate;
    // Set last, so login() can tell from it whether this routine ran to the end for the name now
    // typed.
    m_session.gUserName = edtUserName->text();
}

bool TLoginfrm::readSessionSettings(Session& s) {
    try {
        const QHash<QString, QString> c =
            readconfigs({QStringLiteral("VAT"), QStringLiteral("TDS")});
        s.vatpercent = configNumber(QStringLiteral("VAT"), c);
        s.tdspercent = configNumber(QStringLiteral("TDS"), c);
        // A VAT of 13 gives a factor of (13 + 100) / 100 = 1.13.
        s.vatfactor = (s.vatpercent + 100) / 100;
    } catch (const std::exception& e) {
        m_prompter.information(errorText(e));
        return false;
    }
    return true;
}

void TLoginfrm::again(QWidget* focus) {
    // Needed because login() hides the dialog before checking the password.
    show();
    focus->setFocus(Qt::OtherFocusReason);
}

void TLoginfrm::login() {
    if (!ensureConnected())
        return;
    std::optional<UserRow> user;
    try {
        user = findUser();
    } catch (const std::exception& e) {
        m_prompter.information(errorText(e));
        return;
    }
    if (!user)
        return;
    // The name is confirmed on leaving its field; a login straight from the keyboard may
    // come before that was noticed.
    if (m_session.gUserName != edtUserName->text() || m_session.fromdate.isNull()) {
        userNameExit();
        // If the lookup or the date conversion failed, the name was never recorded, and the login
        // stops here.
        if (m_session.gUserName != edtUserName->text())
            return;
    }

    // Everything is read into a copy first, so that the session changes only with a
    // complete login.
    Session s = m_session;
    if (s.gDate.isNull())
        s.gDate = DateTimePicker1->date();
    s.gUserId = user->userid;
    s.supervisor = user->supervisor;
    if (!readSessionSettings(s))
        return;

    // Checked while the dialog is still visible; a locked account uses the same attempt counter as
    // wrong passwords.
    if (refusedByLockout(*user))
        return;

    hide();

    bool match = false;
    try {
        // The stored password is decoded with the workstation's database key and compared without
        // regard to case.
        match = plainpassword(user->password, m_workstation.settings().databaseKey()).toUpper() ==
                Edit1->text().toUpper();
    } catch (const ConversionError&) {
        match = false; // a stored form that does not decode matches no password
    } catch (const SettingError& e) {
        m_prompter.information(e.message());
        again(Edit1);
        return;
    }
    if (!match) {
        // Shown again first, because it was hidden just above.
        show();
        noteFailedLogin(*user);
        ++m_session.loginattempts;
        // The counter also includes refusals from a locked account, so three failures of either
        // kind close the dialog.
        if (m_session.loginattempts >= 3) {
            m_prompter.information(QStringLiteral("Invalid Password"));
            close();
            return;
        }
        Edit1->clear();
        Edit1->setFocus(Qt::OtherFocusReason);
        return;
    }

    if (user->status.compare(QLatin1String("Deactive"), Qt::CaseInsensitive) == 0) {
        m_prompter.information(QStringLiteral("User Deactivated"));
        Edit1->clear();
        again(edtUserName);
        return;
    }
    // Any non-zero online flag refuses the login.
    if (user->onlineUser != 0) {
        m_prompter.information(QStringLiteral("Online User, Login Not Allowed"));
        Edit1->clear();
        again(edtUserName);
        return;
    }

    // The settings are read before the user-log row is written, so that a bad one leaves
    // no row behind.
    try {
        s.datetype = QStringLiteral("BS");
        // The settings kept as the text stored.
        static const std::pair<const char*, QString Session::*> texts[] = {
            {"PREFIX", &Session::curprefix},
            {"ADDRESS", &Session::companyaddress},
            {"FOUR-DIGIT", &Session::gFourDigit},
            {"PASS-CHECK", &Session::gPassword_Check},
            {"BACKUP-PATH", &Session::GBACKPATH},
            {"IRDURL", &Session::gIRDURL},
            {"CRYSTALSERVER", &Session::gCrystalServer},
            {"CLIENT_EXPORT", &Session::gClientExport},
            {"SMSPASSWORD", &Session::GSMSPASSWORD},
            {"IMAGEPATH", &Session::gImagePath},
            {"BACKUP_NETWORK_SYSTEM", &Session::gBACKUP_NETWORK_SYSTEM},
            {"BACKUP_NETWORK_DRIVE", &Session::gBACKUP_NETWORK_DRIVE},
            {"BACKUP_NETWORK_PATH", &Session::gBACKUP_NETWORK_PATH},
            {"BACKUP_NETWORK_USERNAME", &Session::gBACKUP_NETWORK_USERNAME},
            {"BACKUP_NETWORK_PASSWORD", &Session::gBACKUP_NETWORK_PASSWORD},
            {"PRINTERS", &Session::gPrinters},
            {"THEME", &Session::gTheme},
        };
        QStringList items{QStringLiteral("VOUCHCOPY"), QStringLiteral("TDS_CODE")};
        for (const auto& [item, member] : texts)
            items << QLatin1String(item);
        // One read fetches the table's items plus VOUCHCOPY and TDS_CODE; an item that is absent
        // becomes empty text in the loop below.
        const QHash<QString, QString> c = readconfigs(items);
        for (const auto& [item, member] : texts)
            s.*member = c.value(QLatin1String(item));
        loadsessionfiscalbounds(s);
        // A missing or non-integer VOUCHCOPY throws and is caught below, so the login stops before
        // any log row is written.
        s.vouchcopy = configInteger(QStringLiteral("VOUCHCOPY"), c);
        s.gTdsCode = safestrtoint(c.value(QStringLiteral("TDS_CODE")));
    } catch (const std::exception& e) {
        m_prompter.information(errorText(e));
        again(Edit1);
        return;
    }

    try {
        // Every write from here on is recorded as this user's at this workstation.
        setAuditIdentity(s.gUserId, computername());
        // The number of the new log row is kept in the copy, gLogNo.
        s.gLogNo = writeloginlog(Dialect::of(s), s.gUserId);
    } catch (const std::exception&) {
        // Every failure here, whatever its cause, is shown as the same message.
        m_prompter.information(QStringLiteral("Network Busy"));
        again(Edit1);
        return;
    }

    // The only place the shared session changes on a successful path; every earlier return leaves
    // it as it was, apart from the attempt count and what userNameExit set.
    m_session = s;
    emit loggedIn();
}

} // namespace orv
