#pragma once

#include <QString>
#include <exception>

namespace orv {

class Prompter;

// What became of the user's work when an action failed; the message says it in words.
enum class Outcome {
    NoWrite,      // the action only read or showed something
    NothingSaved, // the transaction was rolled back
    Saved,        // the work is in the database; something after it failed
    Unknown,      // the answer to the commit was lost and could not be looked up
};

// The user's text for any exception of the program: the short message of the error family,
// never a server's own text.
QString errorText(const std::exception& e);

// Appends the error, with the server's text and the statement, to orvante.log in the
// workstation folder. Never throws.
void logError(const std::exception& e, const QString& context = {});

// The one way an error is shown: logged, then one information box saying what failed (when
// given), why, and what became of the work.
void showError(Prompter& prompter, const std::exception& e, Outcome outcome = Outcome::NoWrite,
               const QString& whatFailed = {});

// While one lives, showError shows the first error and only logs the others: an action made
// of several reads (a screen filling its lists as it opens) says once that they failed, and
// asks once to reconnect.
class FirstErrorOnly {
public:
    FirstErrorOnly();
    ~FirstErrorOnly();
    FirstErrorOnly(const FirstErrorOnly&) = delete;
    FirstErrorOnly& operator=(const FirstErrorOnly&) = delete;
};

// The sentence for an outcome ("Nothing was saved."); empty for NoWrite.
QString outcomeText(Outcome outcome);

} // namespace orv
