/*
 * Opens the program's named Qt PostgreSQL connections on service aliases from the workstation's
 * service file. The constructor points libpq at that file through PGSERVICEFILE, so every later
 * connect resolves aliases through it. open reads the alias's AUTH, USERNAME and PASSWORD settings
 * and connects through openConnection. For the main connection it also sets the read-server
 * target. The three public open methods wrap open and differ only in what they show through the
 * Prompter on failure. The destructor closes and removes every connection by calling closeAll.
 */
#include "DataModule.h"

#include "Db.h"
#include "Errors.h"
#include "Prompter.h"
#include "ReadServer.h"

namespace orv {

DataModule::DataModule(const Workstation& workstation, Prompter& prompter)
    : m_workstation(workstation), m_prompter(prompter) {
    // libpq finds the aliases in the workstation's own service file.
    qputenv("PGSERVICEFILE", m_workstation.serviceFile().toLocal8Bit());
}

DataModule::~DataModule() {
    closeAll();
}

QSqlDatabase DataModule::database(const QString& connection) const {
    // Passing false does not open the connection; an unknown name gives an invalid QSqlDatabase.
    return QSqlDatabase::database(connection, false);
}

void DataModule::closeAll() {
    // The read connection is closed first, then each named connection that exists is closed and
    // removed.
    closeReadConnection();
    for (const QString& name : {Main, Ado, Login})
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
}

void DataModule::open(const QString& connection, const QString& alias) {
    const QString sa = QStringLiteral("sa");
    const QString auth = m_workstation.readconnsetting(QStringLiteral("AUTH"), alias, sa);
    ConnectionTarget t;
    t.service = alias;
    // Any AUTH other than WINDOWS, compared without regard to case, sends the user and password.
    // With WINDOWS both stay empty in the target.
    if (auth.compare(QLatin1String("WINDOWS"), Qt::CaseInsensitive) != 0) {
        t.user = m_workstation.readconnsetting(QStringLiteral("USERNAME"), alias, sa);
        t.password = m_workstation.readconnsetting(QStringLiteral("PASSWORD"), alias, sa);
    }
    openConnection(connection, t);
    if (connection == Main) {
        // The alias's read server, when the service file has one, with the same logon: a
        // standby has the main server's roles.
        std::optional<ConnectionTarget> read;
        const QString service = readServiceOf(alias);
        // The read service is used only if the service file lists it. Otherwise setReadTarget gets
        // an empty optional. The target is set again every time Main is opened.
        if (m_workstation.services().contains(service, Qt::CaseInsensitive)) {
            read = t;
            read->service = service;
        }
        setReadTarget(read);
    }
}

// Picks the text by the exception's dynamic type: a DbError's message, a ConversionError's message
// after a note that the password could not be read, another Error's message, or else what().
static QString failureText(const std::exception& e) {
    if (auto d = dynamic_cast<const DbError*>(&e))
        return d->message();
    if (auto c = dynamic_cast<const ConversionError*>(&e))
        return QStringLiteral("The connection file's password is not readable: ") + c->message();
    if (auto err = dynamic_cast<const Error*>(&e))
        return err->message();
    return QString::fromLocal8Bit(e.what());
}

bool DataModule::opendatabase(const QString& connection, const QString& alias) {
    try {
        open(connection, alias);
        return true;
    } catch (const std::exception& e) {
        // The "\r" separates the heading from the reason.
        m_prompter.information(QStringLiteral("Connection Failed!!!\r") + failureText(e));
        return false;
    }
}

bool DataModule::opendatabasequiet(const QString& connection, const QString& alias) {
    try {
        open(connection, alias);
        return true;
    } catch (const std::exception&) {
        // Only the heading is shown; the reason is dropped.
        m_prompter.information(QStringLiteral("Connection Failed!!!"));
        return false;
    }
}

bool DataModule::openadoconnection(const QString& connection, const QString& alias,
                                   const QString& /*dialect*/, const QString& messageSwitch) {
    try {
        open(connection, alias);
        return true;
    } catch (const std::exception&) {
        // Any messageSwitch other than exactly "NO", compared with case, shows the failure.
        if (messageSwitch != QLatin1String("NO"))
            m_prompter.information(QStringLiteral("Ado Connection Failed!!!"));
        return false;
    }
}

QString DataModule::adoConnectionString(const QString& dialect, const QString& auth,
                                        const QString& user, const QString& password,
                                        const QString& server, const QString& databaseName,
                                        const QString& instance, const QString& alias) {
    // POSTGRES needs only the alias. Any dialect other than POSTGRES and SQL gets the first
    // provider form, built from the user, password and server. For SQL, WINDOWS auth (compared
    // with case here, unlike in open) uses databaseName and instance. Any other auth uses the
    // alias as the data source.
    if (dialect == QLatin1String("POSTGRES"))
        return QStringLiteral("service=") + alias;
    if (dialect != QLatin1String("SQL"))
        return QStringLiteral("Provider=MSDAORA.1;Password=") + password +
               QStringLiteral(";User ID=") + user + QStringLiteral(";Data Source=") + server +
               QStringLiteral(";Persist Security Info=True ");
    if (auth == QLatin1String("WINDOWS"))
        return QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security "
                              "Info=False;Initial Catalog=") +
               databaseName + QStringLiteral(";Data Source=") + instance;
    return QStringLiteral("Provider=MSDASQL.1;Password=") + password +
           QStringLiteral(";Persist Security Info=True;User ID=") + user +
           QStringLiteral(";Data Source=") + alias;
}

} // namespace orv
