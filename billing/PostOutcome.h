#pragma once

#include "Amount.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Posting.h"
#include "Prompter.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

namespace orv {

struct Session;
class Dialect;

// Shows the first refusal and puts the focus on its field; false when there is none.
bool showRefusal(Prompter& prompter, QWidget* screen, const Refusals& refusals);

// After a post threw: says what failed and what became of the document. After a lost
// connection a fresh one asks whether the document was saved, and the user is offered to
// reconnect. True when the document is in the database.
template <class Posting>
bool reportPostFailure(Prompter& prompter, QWidget* screen, const std::exception& e,
                       const Posting& posting, const QString& document) {
    if (const auto* refused = dynamic_cast<const PostingRefused*>(&e)) {
        showRefusal(prompter, screen, {refused->refusal()});
        return false;
    }
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db || !db->connectionLost()) {
        showError(prompter, e, Outcome::NothingSaved, document + QStringLiteral(" not saved."));
        return false;
    }
    const std::optional<bool> saved = posting.savedAfterFailure(mainDb());
    if (saved && *saved) {
        showError(prompter, e, Outcome::Saved,
                  document + QLatin1Char(' ') + posting.number() + QStringLiteral(" was saved."));
        return true;
    }
    showError(prompter, e, saved ? Outcome::NothingSaved : Outcome::Unknown,
              document + QStringLiteral(" post failed."));
    return false;
}

// The e-mails that tell the staff and the head office of money received: one per address,
// blank addresses skipped. Throws NoticeError or DbError.
void sendPaymentEmails(const Dialect& d, const Session& session, const QStringList& recipients,
                       const QString& collector, const QString& clientName,
                       const QString& amountText);

} // namespace orv
