/*
 * Runs the workstation check with no person present. ConsolePrompter prints every message to
 * standard error and answers each prompt with the default or an empty, declined result.
 * runInstallCheck follows the normal start-up path through folder preparation, the embedded
 * default, Startup and screen registration, then probes the services list, the main database's
 * schema step and the report program. Failures before Startup end at once with exit code 1. After
 * that, each failed probe only clears good, so every remaining probe still prints its line.
 */
#include "InstallCheck.h"

#include "DataModule.h"
#include "EmbeddedDefault.h"
#include "Errors.h"
#include "Prompter.h"
#include "ReportProgramPath.h"
#include "Schema.h"
#include "Screens.h"
#include "Startup.h"
#include "Workstation.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace orv {

namespace {

// Flushes after each line so lines on standard output and standard error keep their order when
// both go to one terminal or file.
void say(FILE* to, QString text) {
    // The program's messages break their lines with a carriage return, for message boxes.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
    std::fflush(to);
}

// Every dialog request here is declined: file and folder pickers return empty, password and text
// prompts report ok false, and opening with the system fails.
class ConsolePrompter : public Prompter {
public:
    void information(const QString& text, const QString&) override { say(stderr, text); }
    void warning(const QString& text, const QString&) override { say(stderr, text); }
    Answer question(const QString& text, const QString&, Buttons, Answer defaultAnswer) override {
        say(stderr, text);
        return defaultAnswer;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    // entry is set to 0 as well, so callers reading it get a defined value.
    QString saveFileNameEntry(const QString&, const QString&, const QString&, int* entry) override {
        *entry = 0;
        return {};
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    QString password(const QString&, const QString&, bool* ok) override {
        *ok = false;
        return {};
    }
    QString text(const QString&, const QString&, bool* ok) override {
        *ok = false;
        return {};
    }
    bool openWithSystem(const QUrl&) override { return false; }
};

} // namespace

int runInstallCheck(Workstation& workstation) {
    ConsolePrompter prompter;
    try {
        workstation.prepareFolders();
        workstation.settings().checkKeys();
    } catch (const Error& e) {
        say(stderr, e.message());
        return 1;
    }
    // The first start's questions need a person; the check only looks.
    if (!QFile::exists(workstation.serviceFile())) {
        say(stderr, QStringLiteral("No services: %1 is missing.").arg(workstation.serviceFile()));
        return 1;
    }
    if (!ensureEmbeddedDefault(workstation, prompter))
        return 1;
    Startup startup(workstation, prompter);
    registerScreens(startup, prompter);
    startup.show();
    // One event pass lets pending work from show() run before the login's alias is read.
    QCoreApplication::processEvents();
    bool good = true;
    const QString alias = startup.login.alias();
    say(stdout,
        QStringLiteral("Services: ") + workstation.fillaliaslist().join(QStringLiteral(", ")));
    // An empty alias or a failed open makes the check fail, and the schema probe is skipped.
    if (alias.isEmpty() || !startup.dm.opendatabase(DataModule::Main, alias)) {
        good = false;
    } else {
        try {
            const int at = Schema(startup.dm.database(DataModule::Main)).currentVersion();
            say(stdout, QStringLiteral("Database %1: schema step %2 of %3")
                            .arg(alias)
                            .arg(at)
                            .arg(Schema::latestVersion()));
            // The check passes only on an exact match: a database at an older or a newer step both
            // fail.
            good = good && at == Schema::latestVersion();
        } catch (const Error& e) {
            say(stderr, e.message());
            good = false;
        }
    }
    const QString report = reportProgramPath(workstation.settings());
    say(stdout, QStringLiteral("Report program: ") +
                    (report.isEmpty() ? QStringLiteral("not found") : report));
    good = good && !report.isEmpty();
    // Connections are closed and the login hidden before returning, so nothing stays open when the
    // process exits.
    startup.dm.closeAll();
    startup.login.hide();
    return good ? 0 : 1;
}

} // namespace orv
