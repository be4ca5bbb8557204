/*
 * Checks how DataModule opens its named connections (Main, Login and Ado) from a workstation's
 * service and connection files, and how it reports failures through a ScriptedPrompter instead of
 * dialogs. The workstation helper writes a service file in a temporary folder for each test. In
 * it, GOOD points at the test database and DOWN at a host with no server, so each outcome depends
 * only on the alias and the connection file the test writes. prompter.shown collects every
 * message, so tests can count them and read the last one. adoConnectionString is checked as plain
 * text, with no database.
 */
#include "DataModule.h"
#include "Db.h"
#include "ScriptedPrompter.h"
#include "Scrambler.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using orv::DataModule;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// QVERIFY returns only from this void helper on failure. The failure is recorded, but the calling
// test carries on without the file.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

} // namespace

class Connections : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_home;

    // A workstation whose service GOOD points at the test database, DOWN at a server
    // that is not running, and whose connection files are given per test.
    orv::Workstation workstation(const TestDb& db) {
        // Every call uses the same ws folder under m_dir, which lives as long as the test object,
        // so the service file is rewritten for each test.
        m_home = m_dir.path() + QStringLiteral("/ws");
        orv::Workstation ws(m_home);
        ws.prepareFolders();
        // DOWN's host is the temporary folder's path. libpq reads a host starting with a slash as
        // a Unix-socket directory, and no server listens there, so the connect fails.
        writeFile(ws.serviceFile(), QStringLiteral("[GOOD]\nhost=%1\ndbname=%2\n\n[DOWN]\nhost=%3\n"
                                                   "dbname=x\n")
                                        .arg(db.target().host, db.name(), m_dir.path())
                                        .toUtf8());
        return ws;
    }

private slots:
    void opensOnTheServiceWithOsLogon() {
        TestDb db(QStringLiteral("other"));
        orv::Workstation ws = workstation(db);
        // With windows auth and a blank user and password, the session logs in as the
        // operating-system user, and no prompt may appear.
        ws.writeconnfile(QStringLiteral("GOOD"), QString(), QString(), QStringLiteral("windows"));
        ScriptedPrompter prompter;
        DataModule dm(ws, prompter);
        QVERIFY(dm.opendatabase(DataModule::Main, QStringLiteral("GOOD")));
        QVERIFY(dm.openadoconnection(DataModule::Ado, QStringLiteral("GOOD"),
                                     QStringLiteral("POSTGRES"), QStringLiteral("SQL")));
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(orv::scalar(QStringLiteral("select current_database()"), {},
                             dm.database(DataModule::Main))
                     .toString(),
                 db.name());
        // The session speaks the workstation's time zone, so timestamps do not shift.
        QCOMPARE(orv::scalar(QStringLiteral("select current_setting('TimeZone')"), {},
                             dm.database(DataModule::Ado))
                     .toString(),
                 QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        // localtimestamp is the server's wall clock in the session zone. A minute's slack still
        // catches a shift of 5:45.
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime server =
            orv::scalar(QStringLiteral("select localtimestamp"), {}, dm.database(DataModule::Main))
                .toDateTime();
        QVERIFY(qAbs(server.secsTo(now)) < 60);
    }

    // Each row pairs an alias and a connection file with a word the failure message must contain,
    // ignoring case. The word is the alias for a missing service, "connect" for a dead server,
    // "password" for a malformed password line, and the user name for a rejected login.
    void failures_data() {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QByteArray>("connfile");
        QTest::addColumn<QString>("contains");
        QTest::newRow("missing service") << QStringLiteral("NOSUCH") << QByteArray("auth=WINDOWS\r\n")
                                         << QStringLiteral("NOSUCH");
        QTest::newRow("server down") << QStringLiteral("DOWN") << QByteArray("auth=WINDOWS\r\n")
                                     << QStringLiteral("connect");
        QTest::newRow("bad password line")
            << QStringLiteral("GOOD") << QByteArray("auth=SQL\r\nusername=sa\r\npassword=1,2,x,\r\n")
            << QStringLiteral("password");
        QTest::newRow("wrong user")
            << QStringLiteral("GOOD") << QByteArray("auth=SQL\r\nusername=nobody\r\npassword=\r\n")
            << QStringLiteral("nobody");
    }
    void failures() {
        QFETCH(QString, alias);
        QFETCH(QByteArray, connfile);
        QFETCH(QString, contains);
        TestDb db(QStringLiteral("other"));
        orv::Workstation ws = workstation(db);
        writeFile(ws.connectionFile(alias), connfile);
        ScriptedPrompter prompter;
        DataModule dm(ws, prompter);

        // opendatabase shows one message, made of the failure heading, a carriage return and the
        // reason, and leaves the connection closed.
        QVERIFY(!dm.opendatabase(DataModule::Main, alias));
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY(prompter.last().startsWith(QStringLiteral("Connection Failed!!!\r")));
        QVERIFY2(prompter.last().contains(contains, Qt::CaseInsensitive), qPrintable(prompter.last()));
        QVERIFY(!dm.database(DataModule::Main).isOpen());

        // The quiet variant still shows a message, but only the bare heading with no reason; that
        // is the second entry in shown.
        QVERIFY(!dm.opendatabasequiet(DataModule::Login, alias));
        QCOMPARE(prompter.last(), QStringLiteral("Connection Failed!!!"));

        // With NO as the last argument, the ado failure adds no message, as the count stays at
        // two. With an empty argument it shows its own heading.
        QVERIFY(!dm.openadoconnection(DataModule::Ado, alias, QStringLiteral("POSTGRES"),
                                      QStringLiteral("NO")));
        QCOMPARE(prompter.shown.size(), 2);
        QVERIFY(!dm.openadoconnection(DataModule::Ado, alias, QStringLiteral("POSTGRES"), QString()));
        QCOMPARE(prompter.last(), QStringLiteral("Ado Connection Failed!!!"));
        // Nothing was written into the connection file.
        QFile f(ws.connectionFile(alias));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), connfile);
    }

    // Without an alias there is nothing to open: no "_password.txt" is made and no server is
    // tried, not even the one libpq's own defaults would reach.
    void noAliasOpensNothing() {
        TestDb db(QStringLiteral("other"));
        orv::Workstation ws = workstation(db);
        ScriptedPrompter prompter;
        DataModule dm(ws, prompter);
        const QString stray = ws.connectionFile(QString());
        QVERIFY(!dm.opendatabase(DataModule::Main, QString()));
        QCOMPARE(prompter.texts(),
                 QStringList{QStringLiteral("Connection Failed!!!\rNo database was chosen.")});
        QVERIFY(!QFile::exists(stray));

        // PGHOST and PGDATABASE point at the live test database. If an empty alias fell through to
        // libpq's environment defaults, the open would succeed. The scope guard restores the old
        // values even when a QVERIFY returns early.
        const QByteArray oldHost = qgetenv("PGHOST");
        const QByteArray oldDb = qgetenv("PGDATABASE");
        const auto restore = qScopeGuard([&] {
            qputenv("PGHOST", oldHost);
            qputenv("PGDATABASE", oldDb);
        });
        qputenv("PGHOST", QFile::encodeName(db.target().host));
        qputenv("PGDATABASE", db.name().toUtf8());
        // A connection file for the blank alias now exists, so only the missing alias can stop the
        // opens.
        writeFile(stray, "auth=WINDOWS\r\n");
        QVERIFY(!dm.opendatabase(DataModule::Main, QString()));
        QVERIFY(!dm.opendatabasequiet(DataModule::Login, QString()));
        QVERIFY(!dm.openadoconnection(DataModule::Ado, QString(), QStringLiteral("POSTGRES"),
                                      QStringLiteral("NO")));
        // None of the three named connections may be left open by the attempts.
        for (const QString& c : {DataModule::Main, DataModule::Login, DataModule::Ado})
            QVERIFY2(!dm.database(c).isOpen(), qPrintable(c));
    }

    // adoConnectionString is static, and only dialect and auth vary here. ORACLE uses password,
    // user and ORCL, with a trailing blank in the text. SQL with WINDOWS uses integrated security
    // with koriva and HOST\SQL. SQL with SQL auth takes KORIVA as its data source.
    void adoConnectionTexts() {
        const auto text = [](const char* dialect, const char* auth) {
            return DataModule::adoConnectionString(
                QLatin1String(dialect), QLatin1String(auth), QStringLiteral("sa"),
                QStringLiteral("pw"), QStringLiteral("ORCL"), QStringLiteral("koriva"),
                QStringLiteral("HOST\\SQL"), QStringLiteral("KORIVA"));
        };
        QCOMPARE(text("ORACLE", "SQL"), QStringLiteral("Provider=MSDAORA.1;Password=pw;User ID=sa;"
                                                       "Data Source=ORCL;Persist Security Info=True "));
        QCOMPARE(text("SQL", "WINDOWS"),
                 QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security "
                                "Info=False;Initial Catalog=koriva;Data Source=HOST\\SQL"));
        QCOMPARE(text("SQL", "SQL"), QStringLiteral("Provider=MSDASQL.1;Password=pw;Persist "
                                                    "Security Info=True;User ID=sa;Data Source=KORIVA"));
    }
};

ORV_TEST(Connections)
#include "tst_Connections.moc"
