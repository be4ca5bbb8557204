/*
 * Asks for a group name and writes it by calling the sp_clientgroupInsert procedure, in the form
 * the session's dialect gives, inside one transaction. Nothing is written unless the confirmation
 * is answered Yes. A DbError is shown and leaves the dialog open; only a committed insert closes
 * it with accept.
 */
#include "ClientGroupSetup_frm.h"

#include "Db.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Prompter.h"
#include "Session.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace orv {

TClientGroupSetup_frm::TClientGroupSetup_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TClientGroupSetup_frm"));
    setWindowTitle(QStringLiteral("ClientGroupSetup_frm"));
    auto* form = new QFormLayout(this);
    txtgroupname = new QLineEdit(this);
    txtgroupname->setObjectName(QStringLiteral("txtgroupname"));
    txtgroupname->setMinimumWidth(280);
    form->addRow(tr("Groupname"), txtgroupname);
    btnsave = new QPushButton(tr("&Save"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    // Not auto-default, so Enter in the name field does not press Save; the button is clicked or
    // reached with Alt+S.
    btnsave->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnsave);
    form->addRow(buttons);
    connect(btnsave, &QPushButton::clicked, this, [this] { save(); });
}

void TClientGroupSetup_frm::save() {
    // The default answer is No, so pressing Enter on the question cancels the save.
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("Client Group Setup"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        Transaction t;
        SqlQuery q;
        q.prepare(Dialect::of(m_session).procedureCall(QStringLiteral("sp_clientgroupInsert"),
                                                       {QStringLiteral(":groupname")}))
            .bind(QStringLiteral(":groupname"), txtgroupname->text())
            .exec();
        // Commit is reached only when exec returned without throwing; a DbError jumps past it to
        // the catch.
        t.commit();
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return;
    }
    accept();
}

} // namespace orv
