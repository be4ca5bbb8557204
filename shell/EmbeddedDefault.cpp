/*
 * Decides at start-up whether this workstation's private database server must be made, started or
 * left alone, judging by whether the workstation's service file exists. On a first start it reuses
 * a cluster already on disk, asks for an administrator password only when the database itself is
 * missing, creates and starts the server, initialises the database and offers demonstration data
 * through an external tool. Only then are the connection file and the service file written. Every
 * DbError, FileError or other std::exception is shown through the prompter and becomes a false
 * return.
 */
#include "EmbeddedDefault.h"

#include "Db.h"
#include "EmbeddedServer.h"
#include "Errors.h"
#include "Prompter.h"
#include "Schema.h"
#include "Workstation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>

namespace orv {

namespace {

// Loops until two equal, non-empty entries are typed. Cancelling either prompt returns false at
// once and leaves *password untouched. An empty first entry warns and starts over without asking
// for the repeat.
bool askAdminPassword(Prompter& prompter, QString* password) {
    const QString caption = QStringLiteral("New Database");
    for (;;) {
        bool ok = false;
        const QString first = prompter.password(
            caption, QStringLiteral("Password of the administrator (user ADMIN):"), &ok);
        if (!ok)
            return false;
        if (first.isEmpty()) {
            prompter.warning(QStringLiteral("The password must not be empty."), caption);
            continue;
        }
        const QString again = prompter.password(caption, QStringLiteral("Type it again:"), &ok);
        if (!ok)
            return false;
        if (first == again) {
            *password = first;
            return true;
        }
        prompter.warning(QStringLiteral("The two passwords differ."), caption);
    }
}

// Needs a running server. It connects to the "postgres" maintenance database through the server's
// socket directory, under a connection name of its own, and counts pg_database rows named
// EmbeddedServer::DatabaseName.
bool databaseExists(const EmbeddedServer& server) {
    ConnectionTarget t;
    t.host = server.socketDir();
    t.dbname = QStringLiteral("postgres");
    const QString name = QStringLiteral("orvante-embedded-probe");
    bool found = false;
    {
        QSqlDatabase db = openConnection(name, t);
        found = scalar(QStringLiteral("select count(*) from pg_database where datname=:n"),
                       {{QStringLiteral(":n"), EmbeddedServer::DatabaseName}}, db)
                    .toInt() > 0;
        // The inner scope ends the QSqlDatabase handle before removeDatabase, because Qt keeps a
        // connection that still has a live handle and warns about it.
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

// The demo data come from the database tool beside the program; the program itself does not
// carry the generator.
void offerDemoData(const EmbeddedServer& server, Prompter& prompter) {
    const QString caption = QStringLiteral("New Database");
    // No is the default answer, so pressing Enter leaves the database empty.
    if (prompter.question(QStringLiteral("Fill the new database with demonstration data of a "
                                         "software house?\r(No leaves it empty.)"),
                          caption, Prompter::Buttons::YesNo,
                          Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("orvante-db"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The wait cursor is only touched when a GUI application object exists; the same test guards
    // the restore, so the two calls always pair up.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    p.start(tool, {QStringLiteral("demo"), QStringLiteral("--host"), server.socketDir(),
                   QStringLiteral("--dbname"), EmbeddedServer::DatabaseName,
                   QStringLiteral("--scale"), QStringLiteral("1")});
    // Waits up to 10 seconds for the tool to start and up to 600 seconds for it to finish.
    const bool started = p.waitForStarted(10000);
    if (started)
        p.waitForFinished(600000);
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    const QString out = QString::fromLocal8Bit(p.readAll()).trimmed();
    // Anything other than a normal exit with code 0 counts as a failure. If the tool started, its
    // merged output is shown; if it did not, a not-found message is shown.
    if (!started || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        prompter.information(QStringLiteral("The demonstration data could not be loaded.\r") +
                                 (started ? out : QStringLiteral("%1 was not found.").arg(tool)),
                             caption);
    else {
        // The tool lists every table it filled; the user needs only its closing summary.
        const qsizetype summary = out.indexOf(QStringLiteral("Demo data written"));
        // When the marker text is absent, the whole output is shown.
        prompter.information(summary >= 0 ? out.mid(summary) : out, caption);
    }
}

} // namespace

bool ensureEmbeddedDefault(const Workstation& workstation, Prompter& prompter) {
    EmbeddedServer server(workstation.home());
    const bool firstStart = !QFile::exists(workstation.serviceFile());
    try {
        if (!firstStart) {
            // On later starts nothing is created. The server is started only when its cluster
            // exists and the workstation lists the embedded service; either way the result is
            // true.
            if (server.exists() && workstation.services().contains(EmbeddedServer::Service))
                server.start();
            return true;
        }
        // A private cluster whose service file was lost is found again; the administrator's
        // password is asked for only when there is a database to make.
        const bool hadCluster = server.exists();
        // Must precede databaseExists, which connects to the server.
        if (hadCluster)
            server.start();
        const bool makeDatabase = !hadCluster || !databaseExists(server);
        QString password;
        // The password is asked for before any folder or cluster is made, so cancelling leaves
        // nothing on disk and returns false.
        if (makeDatabase && !askAdminPassword(prompter, &password))
            return false;
        workstation.prepareFolders();
        if (!hadCluster)
            server.create();
        server.start();
        if (makeDatabase) {
            ConnectionTarget t;
            t.host = server.socketDir();
            initDatabase(t, EmbeddedServer::DatabaseName, password,
                         workstation.settings().databaseKey());
            offerDemoData(server, prompter);
        }
        // The private server trusts the operating-system logon.
        workstation.writeconnfile(EmbeddedServer::Service, QString(), QString(),
                                  QStringLiteral("WINDOWS"));
        // Written last: if any earlier step throws, the service file is still absent and the next
        // start takes the first-start path again.
        server.writeService(workstation.serviceFile());
        return true;
    } catch (const DbError& e) {
        prompter.information(QStringLiteral("The database could not be prepared.\r") + e.message());
    } catch (const FileError& e) {
        prompter.information(QStringLiteral("The database could not be prepared.\r") + e.message());
    } catch (const std::exception& e) {
        prompter.information(QStringLiteral("The database could not be prepared.\r") +
                             QString::fromLocal8Bit(e.what()));
    }
    // Reached only after one of the handlers above has told the user why.
    return false;
}

} // namespace orv
