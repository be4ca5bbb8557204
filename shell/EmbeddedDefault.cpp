#include "EmbeddedDefault.h"

#include "Db.h"
#include "EmbeddedServer.h"
#include "Errors.h"
#include "Prompter.h"
#include "Schema.h"
#include "Workstation.h"

#include <QFile>

namespace orv {

namespace {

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
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

} // namespace

bool ensureEmbeddedDefault(const Workstation& workstation, Prompter& prompter) {
    EmbeddedServer server(workstation.home());
    const bool firstStart = !QFile::exists(workstation.serviceFile());
    try {
        if (!firstStart) {
            if (server.exists() && workstation.services().contains(EmbeddedServer::Service))
                server.start();
            return true;
        }
        QString password;
        if (!askAdminPassword(prompter, &password))
            return false;
        workstation.prepareFolders();
        if (!server.exists())
            server.create();
        server.start();
        if (!databaseExists(server)) {
            ConnectionTarget t;
            t.host = server.socketDir();
            initDatabase(t, EmbeddedServer::DatabaseName, password,
                         workstation.settings().databaseKey());
        }
        // The private server trusts the operating-system logon.
        workstation.writeconnfile(EmbeddedServer::Service, QString(), QString(),
                                  QStringLiteral("WINDOWS"));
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
    return false;
}

} // namespace orv
