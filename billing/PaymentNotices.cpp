/*
 * Builds one HTML message about money received and sends it to each non-blank address in the list,
 * so every recipient gets the same wording.
 */
#include "PaymentNotices.h"

#include "Calendar.h"
#include "Dialect.h"
#include "Notices.h"
#include "Session.h"

namespace orv {

void sendPaymentEmails(const Dialect& d, const Session& session, const QStringList& recipients,
                       const QString& collector, const QString& clientName,
                       const QString& amountText) {
    // The collector, client and user names are HTML-escaped because they go into markup;
    // amountText goes in as given, and the date is session.gDate passed through adtobs.
    const QString body =
        QStringLiteral("Dear <b>") + collector.toHtmlEscaped() + QStringLiteral("</b>, Rs.") +
        amountText + QStringLiteral(" deposited of <b>") + clientName.toHtmlEscaped() +
        QStringLiteral("</b> on ") + adtobs(session.gDate) + QStringLiteral(".<br>") +
        session.gUserName.toHtmlEscaped() + QStringLiteral("-KORIVA");
    // An address of only spaces is skipped. The same address is passed twice to emailsend.
    for (const QString& to : recipients)
        if (!to.trimmed().isEmpty())
            emailsend(d, session.gIRDURL, to, to, QStringLiteral("Koriva"), clientName, body);
}

} // namespace orv
