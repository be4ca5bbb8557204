/*
 * Shows a posting's refusals and failures on a screen. confirmAndPost sets the order: validate and
 * show the first refusal, ask for confirmation with No as the default, post, and on a throw hand
 * over to reportFailedPost. reportFailedPost shows a refusal raised during the post the way
 * showRefusal does. For any other error it asks outcomeOfFailedPost what became of the work, and
 * showError then reports it. showRefusal uses a warning box for the three range messages and an
 * information box for the rest, then focuses the named field.
 */
#include "PostingReport.h"

#include "Db.h"
#include "ErrorReport.h"
#include "Prompter.h"

#include <QWidget>

namespace orv {

void showRefusal(QWidget* screen, Prompter& prompter, const Refusal& refusal) {
    // Range checks come in a warning box, as every screen shows them.
    if (refusal.message == kBeyondFiscalPeriod ||
        refusal.message == QLatin1String("Invalid Deposit Date") ||
        refusal.message == QLatin1String("Invalid Cheque Date"))
        prompter.warning(refusal.message);
    else
        prompter.information(refusal.message);
    // A refusal without a field name only shows its message.
    if (refusal.field.isEmpty())
        return;
    // As the window coming back from the message would: a field whose entering opens a
    // search (the account, the client) takes the focus without opening it.
    if (auto* field = screen->findChild<QWidget*>(refusal.field);
        field && field->isEnabled() && field->isVisibleTo(screen))
        field->setFocus(Qt::ActiveWindowFocusReason);
}

bool showFirstRefusal(QWidget* screen, Prompter& prompter, const Refusals& refusals) {
    if (refusals.isEmpty())
        return false;
    showRefusal(screen, prompter, refusals.first());
    return true;
}

Outcome reportFailedPost(QWidget* screen, Prompter& prompter, const std::exception& e,
                         const QString& whatFailed,
                         const std::function<std::optional<bool>()>& savedAfterFailure,
                         QSqlDatabase db) {
    if (const auto* refused = dynamic_cast<const PostingRefused*>(&e)) {
        showRefusal(screen, prompter, refused->refusal());
        return Outcome::NothingSaved;
    }
    // savedAfterFailure is passed on, so outcomeOfFailedPost decides whether the saved-count check
    // runs at all.
    const Outcome outcome = outcomeOfFailedPost(e, savedAfterFailure);
    // showError offers to open the connections again.
    Q_UNUSED(db);
    showError(prompter, e, outcome, whatFailed);
    return outcome;
}

bool confirmAndPost(QWidget* screen, Prompter& prompter, const std::function<Refusals()>& validate,
                    const QString& caption, const std::function<void()>& post,
                    const QString& whatFailed, const QString& savedCount,
                    const QVariantMap& binds) {
    try {
        // Validation that throws is shown as an error and counts as not posted, and no question is
        // asked.
        if (showFirstRefusal(screen, prompter, validate()))
            return false;
    } catch (const std::exception& e) {
        showError(prompter, e);
        return false;
    }
    if (prompter.question(QStringLiteral("Are You Sure"), caption, Prompter::Buttons::YesNo,
                          Prompter::Answer::No) != Prompter::Answer::Yes)
        return false;
    try {
        post();
    } catch (const std::exception& e) {
        reportFailedPost(
            screen, prompter, e, whatFailed,
            [&] {
                return countAside(mainDb(), QStringLiteral("orvante_post_lookup"), savedCount,
                                  binds);
            },
            mainDb());
        // Any failure returns false, even when the count shows that the work was saved.
        return false;
    }
    return true;
}

} // namespace orv
