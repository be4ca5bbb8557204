/*
 * Overrides QApplication::notify to catch exceptions that escape event delivery. A std::exception
 * is shown through the prompter given to setPrompter, with g_reporting stopping a report inside a
 * report; without a prompter, or while a report is up, it is only logged. Any other exception
 * writes one line to standard error.
 */
#include "GuardedApplication.h"

#include "ErrorReport.h"
#include "Prompter.h"

#include <cstdio>

namespace orv {

namespace {
// Set by setPrompter and read by prompter(); not owned here.
Prompter* g_prompter = nullptr;
bool g_reporting = false;
} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GuardedApplication::setPrompter(Prompter* prompter) {
    g_prompter = prompter;
}

Prompter* GuardedApplication::prompter() {
    return g_prompter;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // A second failure while the first is on screen is only logged: one message, not a
        // cascade of them.
        if (g_prompter && !g_reporting) {
            g_reporting = true;
            try {
                showError(*g_prompter, e, Outcome::NoWrite,
                          QStringLiteral("That could not be done."));
            } catch (...) {
            }
            g_reporting = false;
        } else {
            logError(e, QStringLiteral("unhandled"));
        }
    } catch (...) {
        std::fputs("orvante: an unknown error reached the event loop\n", stderr);
    }
    // After an exception the event counts as not handled.
    return false;
}

} // namespace orv
