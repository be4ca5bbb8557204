#pragma once

#include <QStringList>

namespace orv {

struct Session;
class Dialect;

// The e-mails that tell the staff and the head office of money received: one per address,
// blank addresses skipped. Throws NoticeError or DbError.
void sendPaymentEmails(const Dialect& d, const Session& session, const QStringList& recipients,
                       const QString& collector, const QString& clientName,
                       const QString& amountText);

} // namespace orv
