/*
 * Holds three modal password dialogs that share a grey, fixed-size look and Enter-key navigation.
 * An event filter on the boxes moves focus with Enter; Enter in the last box saves or checks. Each
 * dialog keeps the workstation key and passes it to the password functions. DbError and
 * ConversionError are shown through showError: the change dialogs stay open, while the master
 * check always closes.
 */
#include "PasswordScreens.h"

#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Modal.h"
#include "PasswordFunction.h"
#include "Prompter.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

namespace {

// Both the main Return key and the keypad Enter count.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QLineEdit* passwordBox(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(150);
    return edit;
}

// autoFill is needed for the grey Window colour to be painted.
void fixedDialog(QDialog& d, const QString& caption) {
    d.setWindowTitle(caption);
    d.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPalette grey = d.palette();
    grey.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    d.setPalette(grey);
    d.setAutoFillBackground(true);
}

QMenuBar* exitMenu(QDialog& d, const QString& caption) {
    auto* menuBar = new QMenuBar(&d);
    addExitItem(menuBar, &d, caption, QStringLiteral("Exit1"));
    return menuBar;
}

// Runs after the base showEvent so the size is known. Does nothing when the dialog has no screen.
void centre(QDialog& d) {
    if (const QScreen* s = d.screen())
        d.move(s->availableGeometry().center() - d.rect().center());
}

} // namespace

// --- Change Password ---

TChangePw_frm::TChangePw_frm(Session& session, Prompter& prompter, quint8 databaseKey,
                             QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_key(databaseKey) {
    setObjectName(QStringLiteral("TChangePw_frm"));
    fixedDialog(*this, QStringLiteral("Change Password"));
    Edit1 = passwordBox(this, "Edit1");
    Edit2 = passwordBox(this, "Edit2");
    Edit3 = passwordBox(this, "Edit3");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Old Password"), this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("New Password"), this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm Password"), this), 2, 0);
    grid->addWidget(Edit3, 2, 1);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(exitMenu(*this, QStringLiteral("Exit")));
    top->setContentsMargins(14, 8, 14, 12);
    top->addLayout(grid);
    // The dialog takes the layout's size and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
}

void TChangePw_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre(*this);
    Edit1->setFocus(Qt::OtherFocusReason);
}

// Enter is always consumed, so it never reaches the dialog's own key handling. Other events pass
// to the base.
bool TChangePw_frm::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == Edit1)
        Edit2->setFocus(Qt::TabFocusReason);
    else if (watched == Edit2)
        Edit3->setFocus(Qt::TabFocusReason);
    else if (watched == Edit3)
        save();
    return true;
}

// Order of checks: first the complexity rule, before any database work, which needs at least two
// characters of each countcharclass class whenever gPassword_Check is YES. Then the stored
// password is read, so a read failure shows even if the boxes differ. Then new and confirm must
// match exactly, including case, and the old one must match ignoring case.
void TChangePw_frm::save() {
    const QString newPassword = Edit2->text();
    if (m_session.gPassword_Check == QLatin1String("YES") &&
        (countcharclass(newPassword, QStringLiteral("YES")) < 2 ||
         countcharclass(newPassword, QStringLiteral("NO")) < 2)) {
        m_prompter.information(QStringLiteral("Compulsory Numeric / Alpha Value (More Than One)"),
                               QStringLiteral("Change Passowrd"));
        return;
    }
    // On any error the dialog stays open and nothing is saved.
    try {
        const QString current = userpassword(m_session.gUserId, m_key);
        if (newPassword != Edit3->text()) {
            m_prompter.warning(QStringLiteral("Password Does not Match"));
            return;
        }
        // As the login compares: the user screen stores passwords in capitals.
        if (Edit1->text().toUpper() != current.toUpper()) {
            m_prompter.warning(QStringLiteral("Check Old Password"));
            return;
        }
        saveuserpassword(m_session.gUserId, newPassword, m_key);
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return;
    } catch (const ConversionError& e) {
        showError(m_prompter, e);
        return;
    }
    // Reached only after the save succeeded.
    m_prompter.information(QStringLiteral("Password Has Been Changed"));
    accept();
}

// --- Enter Password ---

TMasterPw_frm::TMasterPw_frm(Prompter& prompter, quint8 databaseKey, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_key(databaseKey) {
    setObjectName(QStringLiteral("TMasterPw_frm"));
    fixedDialog(*this, QStringLiteral("Enter Password"));
    Edit1 = passwordBox(this, "Edit1");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(10, 8, 10, 8);
    top->addWidget(Edit1);
    top->setSizeConstraint(QLayout::SetFixedSize);
    Edit1->installEventFilter(this);
}

// The result is m_ok, which showEvent clears. Any way of closing other than a right Enter leaves
// it false.
bool TMasterPw_frm::confirm(Prompter& prompter, quint8 databaseKey, QWidget* parent) {
    TMasterPw_frm dialog(prompter, databaseKey, parent);
    execModal(dialog);
    return dialog.masterpasswordok();
}

void TMasterPw_frm::showEvent(QShowEvent* event) {
    // Cleared on every showing, so a dialog shown again does not keep an earlier result.
    m_ok = false;
    QDialog::showEvent(event);
    centre(*this);
    Edit1->setFocus(Qt::OtherFocusReason);
}

bool TMasterPw_frm::eventFilter(QObject* watched, QEvent* event) {
    // Only Enter in the password box is handled.
    if (watched != Edit1 || !isEnter(event))
        return QDialog::eventFilter(watched, event);
    check();
    return true;
}

void TMasterPw_frm::check() {
    try {
        // A master password never set must not let an empty box through.
        const QString master = typepassword(kMasterPassword, m_key);
        // Example: an empty master with an empty box gives false.
        m_ok = !master.isEmpty() && master.toUpper() == Edit1->text().toUpper();
    } catch (const DbError& e) {
        // Not checked is not wrong: the database's failure is said, not a bad password.
        m_ok = false;
        Edit1->clear();
        showError(m_prompter, e);
        reject();
        return;
    } catch (const ConversionError& e) {
        // Falls through, so the box is cleared, the invalid-password warning shows, and the dialog
        // is rejected.
        m_ok = false;
        showError(m_prompter, e);
    }
    Edit1->clear();
    if (!m_ok)
        m_prompter.warning(QStringLiteral("Invalid Password, Please Try Again"));
    // There is one try per showing; both outcomes close the dialog.
    m_ok ? accept() : reject();
}

// --- Change Master Password ---

TMasterPwSetup_frm::TMasterPwSetup_frm(Session& session, Prompter& prompter, quint8 databaseKey,
                                       QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_key(databaseKey) {
    setObjectName(QStringLiteral("TMasterPwSetup_frm"));
    fixedDialog(*this, QStringLiteral("Change Master Password"));
    cboPassword = new QComboBox(this);
    cboPassword->setObjectName(QStringLiteral("cboPassword"));
    cboPassword->setMinimumWidth(180);
    Edit1 = passwordBox(this, "Edit1");
    Edit2 = passwordBox(this, "Edit2");
    Edit3 = passwordBox(this, "Edit3");
    // The old password is typed in capitals, as it is stored.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so its position is restored.
        const int at = Edit1->cursorPosition();
        Edit1->setText(text.toUpper());
        Edit1->setCursorPosition(at);
    });
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Password Type"), this), 0, 0);
    grid->addWidget(cboPassword, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Old Password"), this), 1, 0);
    grid->addWidget(Edit1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("New Password"), this), 2, 0);
    grid->addWidget(Edit2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm Password"), this), 3, 0);
    grid->addWidget(Edit3, 3, 1);
    auto* top = new QVBoxLayout(this);
    top->setMenuBar(exitMenu(*this, QStringLiteral("E&xit")));
    top->setContentsMargins(14, 8, 14, 12);
    top->addLayout(grid);
    top->setSizeConstraint(QLayout::SetFixedSize);
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
}

// The list is refilled on every showing, with the master first at index 0. If the read fails, only
// the master is listed and the dialog stays usable.
void TMasterPwSetup_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre(*this);
    cboPassword->clear();
    try {
        cboPassword->addItems(passwordtypes());
    } catch (const DbError& e) {
        cboPassword->addItem(kMasterPassword);
        showError(m_prompter, e);
    }
    cboPassword->setCurrentIndex(0);
    Edit1->setFocus(Qt::OtherFocusReason);
}

bool TMasterPwSetup_frm::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnter(event))
        return QDialog::eventFilter(watched, event);
    if (watched == Edit1)
        Edit2->setFocus(Qt::TabFocusReason);
    else if (watched == Edit2)
        Edit3->setFocus(Qt::TabFocusReason);
    else if (watched == Edit3)
        save();
    return true;
}

// New and confirm are compared ignoring case, since storage upper-cases them. The old value is
// read first: a name the bank lacks reads as empty, so its old box must be empty. The dialog
// closes without a message.
void TMasterPwSetup_frm::save() {
    const QString type = cboPassword->currentText();
    try {
        const QString current = typepassword(type, m_key);
        if (Edit2->text().toUpper() != Edit3->text().toUpper()) {
            m_prompter.warning(QStringLiteral("Password Does not Match"));
            return;
        }
        if (Edit1->text().toUpper() != current.toUpper()) {
            m_prompter.warning(QStringLiteral("Check Old Password"));
            return;
        }
        // The dialect, taken from the session, quotes Config's Value column.
        savetypepassword(Dialect::of(m_session), type, Edit2->text(), m_key);
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return;
    } catch (const ConversionError& e) {
        showError(m_prompter, e);
        return;
    }
    accept();
}

} // namespace orv
