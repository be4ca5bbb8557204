// Creates and upgrades Orvante databases.
#include "AppSettings.h"
#include "Db.h"
#include "DemoData.h"
#include "Errors.h"
#include "LoginLockout.h"
#include "PgTools.h"
#include "Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTextStream>
#include <QUuid>
#include <cstdio>
#include <iostream>
#include <termios.h>
#include <unistd.h>

using namespace orv;

namespace {

// Prints the prompt to standard error and reads one line. Echo is switched off only when standard
// input is a terminal whose settings could be read, and those settings are put back afterwards.
// With piped input the text is read as it comes, with echo left alone.
QString readSecretFromTerminal(const QString& prompt) {
    std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
    termios old{};
    const bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        // Only ECHO is cleared, so line editing still works. TCSAFLUSH throws away anything typed
        // before the prompt appeared.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    // Restoring the saved settings here is what gives the terminal its echo back.
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &old);
        // The user's Enter was not echoed, so the newline is written here to keep later output off
        // the prompt line.
        std::fprintf(stderr, "\n");
    }
    // Converted with the local encoding and not checked the way passwordLine checks. An empty
    // reply gets through here and is refused in main.
    return QString::fromLocal8Bit(line.c_str());
}

// The password given by file or on standard input is its first line exactly as given: only
// the line end (LF or CR LF) is dropped, so spaces inside and at either edge belong to it.
QString passwordLine(QByteArray line, const QString& source) {
    // The LF is cut first and then the CR, so "pw\r\n" and "pw\n" both give "pw". A lone trailing
    // "pw\r" also loses its CR.
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    // Tested after the line end is cut, so an empty file and a first line holding only "\r\n" are
    // both refused.
    if (line.isEmpty())
        throw Error(QStringLiteral("The administrator's password must not be empty: the first "
                                   "line of %1 is empty.")
                        .arg(source));
    // Refused before decoding, because a NUL would decode as valid UTF-8.
    if (line.contains('\0'))
        throw Error(QStringLiteral("The first line of %1 holds a NUL byte, which a password "
                                   "cannot contain.")
                        .arg(source));
    // Stateless, so that a sequence cut off at the end counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(line);
    // Any invalid or cut-off byte sequence makes the whole password fail rather than be replaced.
    if (utf8.hasError())
        throw Error(QStringLiteral("The first line of %1 is not UTF-8 text.").arg(source));
    return text;
}

// Takes the password from --password-file first, then --password-stdin, and otherwise prompts
// twice on the terminal. Only the first two pass through passwordLine.
QString adminPassword(const QCommandLineParser& p) {
    if (p.isSet(QStringLiteral("password-file"))) {
        QFile f(p.value(QStringLiteral("password-file")));
        if (!f.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("Cannot read %1: %2").arg(f.fileName(), f.errorString()));
        // readLine stops after the first LF, so anything after the first line of the file is
        // ignored.
        return passwordLine(f.readLine(), f.fileName());
    }
    if (p.isSet(QStringLiteral("password-stdin"))) {
        std::string line;
        // getline has already dropped the LF; a CR left from a CR LF line end is removed by
        // passwordLine. At end of input the line is empty and is refused.
        std::getline(std::cin, line);
        return passwordLine(QByteArray(line.data(), qsizetype(line.size())),
                            QStringLiteral("standard input"));
    }
    const QString first = readSecretFromTerminal(QStringLiteral("Administrator password: "));
    const QString again = readSecretFromTerminal(QStringLiteral("Again: "));
    // The two entries must match exactly, spaces included.
    if (first != again)
        throw FileError(QStringLiteral("The two passwords differ."));
    return first;
}

// Bad --scale or --seed values return 2, the same code main uses for wrong usage, before any
// connection is opened.
int fillDemo(const QCommandLineParser& p, ConnectionTarget t, const QString& dbname) {
    bool ok = false;
    const double scale = p.value(QStringLiteral("scale")).toDouble(&ok);
    // "0", "-1", "101" and non-numbers are refused, and 100 is accepted.
    if (!ok || scale <= 0 || scale > 100) {
        std::fprintf(stderr, "orvante-db: --scale takes a number above 0, at most 100.\n");
        return 2;
    }
    // toUInt fails on negatives and fractions, so "-5" or "1.5" end here.
    const quint32 seed = p.value(QStringLiteral("seed")).toUInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "orvante-db: --seed takes a whole number.\n");
        return 2;
    }
    t.dbname = dbname;
    // The connection name is unique on each run. The destructor closes it, drops the handle and
    // then removes the connection by name, so it is cleaned up even when openConnection or
    // fillDemoData throws.
    struct Connection {
        QString name =
            QStringLiteral("orvante-demo-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase db;
        ~Connection() {
            db.close();
            // The handle is dropped before removeDatabase, because Qt warns of a connection still
            // in use while a QSqlDatabase still refers to it.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
    } c;
    QElapsedTimer clock;
    // The clock starts before connecting, so the time printed includes opening the connection.
    clock.start();
    c.db = openConnection(c.name, t);
    const DemoSummary summary = fillDemoData(c.db, scale, seed, [](const QString& line) {
        // Each progress line is flushed at once, so it shows up live even when output goes to a
        // pipe or file.
        std::printf("%s\n", line.toLocal8Bit().constData());
        std::fflush(stdout);
    });
    // The elapsed time is in milliseconds; for example 12345 ms prints as "12.3 s".
    std::printf("Demo data written to %s in %.1f s: fiscal years %s.\n",
                dbname.toLocal8Bit().constData(), double(clock.elapsed()) / 1000.0,
                summary.fiscalYears.join(QStringLiteral(", ")).toLocal8Bit().constData());
    // The first users are the management, who may use every menu.
    std::printf("%lld demo users, among them %s; each one's password is its own user name.\n",
                qint64(summary.users.size()),
                summary.users.mid(0, 4).join(QStringLiteral(", ")).toLocal8Bit().constData());
    return 0;
}

// The user by id, or by name in any letter case.
int unlock(const ConnectionTarget& t, const QString& who) {
    // The same scoped connection pattern as in fillDemo, under its own name prefix.
    struct Connection {
        QString name =
            QStringLiteral("orvante-unlock-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase db;
        ~Connection() {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
    } c;
    c.db = openConnection(c.name, t);
    bool isId = false;
    // Text that parses wholly as a number is taken as an id, so a user whose name is all digits
    // can only be unlocked by its id.
    const int id = who.toInt(&isId);
    // Both queries give NULL when nothing matches. min() picks the lowest id if several names
    // differ only in letter case.
    const QVariant found =
        isId ? scalar(QStringLiteral("select userid from userlist where userid=:id"),
                      {{QStringLiteral(":id"), id}}, c.db)
             : scalar(QStringLiteral("select min(userid) from userlist where "
                                     "upper(username)=upper(:name)"),
                      {{QStringLiteral(":name"), who.trimmed()}}, c.db);
    if (found.isNull()) {
        std::fprintf(stderr, "orvante-db: no user %s.\n", who.toLocal8Bit().constData());
        return 1;
    }
    // unlockuser returns how many failed logins it cleared, which is reported to the user.
    const int cleared = unlockuser(found.toInt(), c.db);
    std::printf("User %d unlocked (%d failed login(s) cleared).\n", found.toInt(), cleared);
    return 0;
}

// Restores a backup file into a database made for it; an existing database is never
// touched. The logon reaches pg_restore through its environment.
int restoreBackup(ConnectionTarget t, const QString& file, const QString& dbname) {
    // The file is checked before any connection is made, so a bad path leaves the server
    // untouched.
    if (!QFileInfo(file).isReadable())
        throw FileError(QStringLiteral("Cannot read the backup file %1.").arg(file));
    ConnectionTarget maint = t;
    // The target database must not exist yet, so the check connects to the "postgres" maintenance
    // database. The block closes that connection before the restore starts.
    maint.dbname = QStringLiteral("postgres");
    int serverMajor = 0;
    {
        struct Connection {
            QString name = QStringLiteral("orvante-restore-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces);
            QSqlDatabase db;
            ~Connection() {
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(name);
            }
        } c;
        c.db = openConnection(c.name, maint);
        // The server's major version is read here so that pgClientProgram can pick a pg_restore to
        // match it.
        serverMajor = serverMajorVersion(c.db);
        if (scalar(QStringLiteral("select count(*) from pg_database where datname=:name"),
                   {{QStringLiteral(":name"), dbname}}, c.db)
                .toInt() > 0)
            throw FileError(
                QStringLiteral("The database %1 exists already; restore into a new name.")
                    .arg(dbname));
    }
    const QString program = pgClientProgram(QStringLiteral("pg_restore"), serverMajor);
    QElapsedTimer clock;
    clock.start();
    // The database is made only after the check above. From then on t points at it so that
    // pgEnvironment gives pg_restore the logon for it.
    createDatabase(t, dbname);
    t.dbname = dbname;
    QProcess p;
    p.setProcessEnvironment(pgEnvironment(t));
    // pg_restore's own messages go straight to this process's output and error streams.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    // --no-password makes pg_restore fail instead of prompting. --single-transaction with
    // --exit-on-error rolls back all restored objects at the first error, but the created database
    // itself remains.
    p.start(program, {QStringLiteral("--no-password"), QStringLiteral("--exit-on-error"),
                      QStringLiteral("--no-owner"), QStringLiteral("--single-transaction"),
                      QStringLiteral("--dbname=") + dbname, file});
    // waitForFinished(-1) has no time limit and returns false if the program could not start. A
    // failed start, a crash or a nonzero exit all count as failure.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr,
                     "orvante-db: the restore failed; the database %s was made for it and is "
                     "left for inspection (drop it before trying again).\n",
                     dbname.toLocal8Bit().constData());
        return 1;
    }
    std::printf("Backup %s restored into %s in %.1f s.\n", file.toLocal8Bit().constData(),
                dbname.toLocal8Bit().constData(), double(clock.elapsed()) / 1000.0);
    return 0;
}

} // namespace

// The exit codes are 0 for success, 1 for a failed operation and 2 for wrong usage.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvante-db"));
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Creates and upgrades Orvante databases.\n\n"
                       "  init     create the database, load the schema and reference data\n"
                       "  upgrade  apply the schema steps the database lacks\n"
                       "  demo     fill a new database with the demo data of a software house\n"
                       "  unlock   USER: free a user (name or id) locked by wrong passwords\n"
                       "  restore  FILE NAME: restore a backup file into a new database NAME"));
    p.addHelpOption();
    p.addPositionalArgument(QStringLiteral("command"),
                            QStringLiteral("init, upgrade, demo, unlock USER or restore FILE NAME"));
    p.addOptions({
        {QStringLiteral("service"), QStringLiteral("Connection service name."), QStringLiteral("name")},
        {QStringLiteral("host"), QStringLiteral("Server host or socket folder."), QStringLiteral("host")},
        {QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("port")},
        {QStringLiteral("user"), QStringLiteral("Logon user."), QStringLiteral("user")},
        {QStringLiteral("dbname"), QStringLiteral("Database name (default koriva)."), QStringLiteral("name")},
        {QStringLiteral("password-file"), QStringLiteral("Read the administrator's password from a file."),
         QStringLiteral("file")},
        {QStringLiteral("password-stdin"), QStringLiteral("Read the administrator's password from standard input.")},
        {QStringLiteral("scale"),
         QStringLiteral(
             "Demo size: 1 is about 500 client sites over 3 fiscal years, 10 about 5,000 over 10."),
         QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("seed"),
         QStringLiteral("Demo seed; the same seed on the same day gives the same data."),
         QStringLiteral("k"), QStringLiteral("1")},
    });
    p.process(app);
    const QStringList args = p.positionalArguments();
    const bool isUnlock = !args.isEmpty() && args[0] == QLatin1String("unlock");
    const bool restoring = !args.isEmpty() && args[0] == QLatin1String("restore");
    // unlock expects 2 arguments, restore 3 and every other command 1. For example, "restore
    // a.dump" has 2 arguments, so the help is printed and 2 returned.
    if (args.size() != (isUnlock ? 2 : restoring ? 3 : 1)) {
        std::fprintf(stderr, "%s", p.helpText().toLocal8Bit().constData());
        return 2;
    }
    // A value already set in the environment wins. Otherwise libpq looks up --service names in the
    // workstation's home folder.
    if (qEnvironmentVariableIsEmpty("PGSERVICEFILE"))
        qputenv("PGSERVICEFILE", (AppSettings::workstationHome() + QStringLiteral("/pg_service.conf")).toLocal8Bit());
    ConnectionTarget t;
    t.service = p.value(QStringLiteral("service"));
    t.host = p.value(QStringLiteral("host"));
    // -1 stands for no port given. A non-numeric --port becomes 0, since toInt returns 0 on
    // failure.
    t.port = p.isSet(QStringLiteral("port")) ? p.value(QStringLiteral("port")).toInt() : -1;
    t.user = p.value(QStringLiteral("user"));
    // A server password, when one is needed, comes from the environment (PGPASSWORD) or
    // the password file of libpq, never from the command line.
    const QString dbname = p.isSet(QStringLiteral("dbname")) ? p.value(QStringLiteral("dbname"))
                                                             : QStringLiteral("koriva");
    try {
        if (args[0] == QLatin1String("init")) {
            const QString password = adminPassword(p);
            // This is needed for the terminal path, which does not refuse an empty entry as
            // passwordLine does.
            if (password.isEmpty())
                throw FileError(QStringLiteral("The administrator's password must not be empty."));
            initDatabase(t, dbname, password, AppSettings().databaseKey());
            std::printf("Database %s created at schema version %d.\n", dbname.toLocal8Bit().constData(),
                        Schema::latestVersion());
        } else if (args[0] == QLatin1String("upgrade")) {
            // init takes the name as a separate argument, but upgrade and unlock read it from the
            // target.
            t.dbname = dbname;
            const int n = upgradeDatabase(t);
            std::printf("%d schema step(s) applied.\n", n);
        } else if (args[0] == QLatin1String("demo")) {
            return fillDemo(p, t, dbname);
        } else if (isUnlock) {
            t.dbname = dbname;
            return unlock(t, args[1]);
        } else if (restoring) {
            // restore takes the database name from its third argument and ignores --dbname.
            return restoreBackup(t, args[1], args[2]);
        } else {
            std::fprintf(stderr, "Unknown command %s\n", args[0].toLocal8Bit().constData());
            return 2;
        }
    } catch (const DemoDataRefused& e) {
        // DemoDataRefused is reported by its message, DbError by its full text and any other
        // std::exception by what(). Every one of them exits with 1.
        std::fprintf(stderr, "orvante-db: %s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "orvante-db: %s\n", e.fullText().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvante-db: %s\n", e.what());
        return 1;
    }
    // Only init and upgrade reach this line; the other commands return their own codes.
    return 0;
}
