#pragma once

#include <QApplication>

namespace orv {

class Prompter;

// The last line of defence: an exception that leaves an event handler is logged and shown as
// one message, and the program goes on instead of aborting. Screens handle the errors they can
// say something useful about; this catches the rest.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    // Where the message goes; without one the error is only logged.
    static void setPrompter(Prompter* prompter);
    // The program's prompter, for the screen kit's own messages; null when none was set.
    static Prompter* prompter();

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace orv
