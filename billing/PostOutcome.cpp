/*
 * Turns a refused post into a message and builds the staff payment e-mail. showRefusal looks only
 * at the first refusal: three date messages are shown as warnings and every other message as
 * information, and then the named field takes the focus if it can. sendPaymentEmails builds one
 * HTML body and sends it to each non-blank address.
 */
#include "PostOutcome.h"

#include "Calendar.h"
#include "Dialect.h"
#include "Notices.h"
#include "Session.h"

namespace orv {

bool showRefusal(Prompter& prompter, QWidget* screen, const Refusals& refusals) {
    if (refusals.isEmpty())
        return false;
    // Only the first refusal is shown, so the user sees one problem per post.
    const Refusal& r = refusals.first();
    if (r.message == QLatin1String("The Date Is Beyond Fiscal Period") ||
        r.message == QLatin1String("Invalid Deposit Date") ||
        r.message == QLatin1String("Invalid Cheque Date"))
        prompter.warning(r.message);
    else
        prompter.information(r.message);
    // r.field is an object name looked up among the screen's children. A name that matches no
    // widget, or a disabled widget, leaves the focus where it was.
    if (!r.field.isEmpty())
        if (auto* w = screen->findChild<QWidget*>(r.field); w && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
    // True means something was refused, even when no field took the focus.
    return true;
}

void sendPaymentEmails(const Dialect& d, const Session& session, const QStringList& recipients,
                       const QString& collector, const QString& clientName,
                       const QString& amountText) {
    const QString body =
        QStringLiteral("Dear <b>") + collector.toHtmlEscaped() + QStringLiteral("</b>, Rs.") +
        amountText + QStringLiteral(" deposited of <b>") + clientName.toHtmlEscaped() +
        QStringLiteral("</b> on ") + adtobs(session.gDate) + QStringLiteral(".<br>") +
        session.gUserName.toHtmlEscaped() + QStringLiteral("-KORIVA");
    for (const QString& to : recipients)
        if (!to.trimmed().isEmpty())
            emailsend(d, session.gIRDURL, to, to, QStringLiteral("Koriva"), clientName, body);
}

} // namespace orv
