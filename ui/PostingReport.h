#pragma once

#include "Posting.h"

#include <QSqlDatabase>
#include <functional>
#include <optional>

class QWidget;

// How a screen tells the user about a posting's refusals and failures.
namespace orv {

class Prompter;

// Shows the refusal's message and puts the focus on its field (found by its control name).
void showRefusal(QWidget* screen, Prompter& prompter, const Refusal& refusal);
// The first refusal of them; false when there is none.
bool showFirstRefusal(QWidget* screen, Prompter& prompter, const Refusals& refusals);

// A post that threw: a refusal found under the locks is shown as a refusal; any other error
// through showError, saying what became of the work (outcomeOfFailedPost). A connection that
// went away is opened again. Returns what became of the work (NothingSaved for a refusal).
Outcome reportFailedPost(QWidget* screen, Prompter& prompter, const std::exception& e,
                         const QString& whatFailed,
                         const std::function<std::optional<bool>()>& savedAfterFailure,
                         QSqlDatabase db);

// One change to a document that the user confirms: its refusals shown, "Are You Sure" asked
// under the caption (No by default), then posted on the main connection; a failure reported
// as reportFailedPost does, whether it was saved found by savedCount (a count statement with
// its binds) on a connection of its own. True when it was posted.
bool confirmAndPost(QWidget* screen, Prompter& prompter, const std::function<Refusals()>& validate,
                    const QString& caption, const std::function<void()>& post,
                    const QString& whatFailed, const QString& savedCount, const QVariantMap& binds);

} // namespace orv
