/*
 * Edits one own entry of the telephone directory in a form with name, address, telephone and note.
 * The caller sets mode and, for Edit, sn and the fields before showing the dialog. Save checks
 * that a name was given, asks for confirmation, and writes inside a transaction. Only after the
 * commit does it keep the key it wrote and accept the dialog.
 */
#include "TelephoneSetup_frm.h"

#include "DataAccess.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Modal.h"
#include "Prompter.h"
#include "Session.h"
#include "TelephoneFunction.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace orv {

TTelephoneSetup_frm::TTelephoneSetup_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TTelephoneSetup_frm"));
    setWindowTitle(tr("Telephone Setup"));
    auto* form = new QFormLayout(this);
    auto* menuBar = new QMenuBar(this);
    addExitItem(menuBar, this, tr("Exit"), QStringLiteral("Exit1"));
    form->setMenuBar(menuBar);

    txtname = new QLineEdit(this);
    txtname->setObjectName(QStringLiteral("txtname"));
    txtname->setMinimumWidth(320);
    txtaddress = new QLineEdit(this);
    txtaddress->setObjectName(QStringLiteral("txtaddress"));
    txtaddress->setMaxLength(100); // the column's width
    txttelephone = new QLineEdit(this);
    txttelephone->setObjectName(QStringLiteral("txttelephone"));
    txtnote = new QPlainTextEdit(this);
    txtnote->setObjectName(QStringLiteral("txtnote"));
    txtnote->setTabChangesFocus(true);
    txtnote->setFixedHeight(txtnote->fontMetrics().height() * 5 + 12);
    form->addRow(tr("Name"), txtname);
    form->addRow(tr("Address"), txtaddress);
    form->addRow(tr("Telephone No."), txttelephone);
    form->addRow(tr("Note"), txtnote);

    btnsave = new QPushButton(tr("&Save && Exit"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    // With auto-default off, Enter in a field does not press the button.
    btnsave->setAutoDefault(false);
    btncancel = new QPushButton(tr("&Cancel && Exit"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btncancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnsave);
    buttons->addWidget(btncancel);
    form->addRow(buttons);
    connect(btnsave, &QPushButton::clicked, this, [this] { save(); });
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTelephoneSetup_frm::save() {
    // An empty name does nothing and shows no message.
    if (txtname->text().isEmpty())
        return;
    // The default answer is No, so a stray Enter does not save.
    if (m_prompter.question(tr("All Information Correct ?"), windowTitle(),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    const Dialect d = Dialect::of(m_session);
    try {
        Transaction t;
        // Edit keeps the sn it was given; Insert takes the next free number of telephone.sn inside
        // the same transaction.
        int key = sn;
        if (mode == QLatin1String("Insert"))
            key = nextnumber(d, QStringLiteral("telephone"), QStringLiteral("sn"));
        // The e-mail is always written as an empty string, in both modes.
        telephonesave(d, mode, txtname->text(), QStringLiteral(""), key, txtnote->toPlainText(),
                      txttelephone->text(), txtaddress->text());
        t.commit();
        // Set only after the commit, so a failed save leaves savedSn unchanged.
        m_savedSn = key;
    } catch (const DbError& e) {
        // On a database error the dialog stays open with the fields as typed.
        showError(m_prompter, e);
        return;
    }
    accept();
}

} // namespace orv
