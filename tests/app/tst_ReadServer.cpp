// The program on a main server of the test's own with a read server: a hot standby that
// streams from it. The dashboards and a report read on the standby, a post goes to the main
// server, a read right after the post sees it, and with the standby stopped the program
// reads on from the main server and says so once in its log.

#include "../shell/ShellHarness.h"
#include "Calendar.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "InvoicePosting.h"
#include "MainMenufrm.h"
#include "PrivateCluster.h"
#include "ReadServer.h"
#include "TestMain.h"

#include <QAbstractProxyModel>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlQueryModel>
#include <QThread>
#include <libpq-fe.h>

using orv::test::ShellWorkstation;

namespace {

const QString kDbName = QStringLiteral("orvante");
// A piece of the staff daily report's statement, as the servers log it.
const QString kReportText = QStringLiteral("tbl_attendancelog, p where logdate=p.d");
const QString kReadServerLogged = QStringLiteral("The read server cannot be used");

// The libpq connection under a grid's rows.
PGconn* connectionOf(const orv::DataGrid* grid) {
    const QAbstractItemModel* model = grid->model();
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model))
        model = proxy->sourceModel();
    const auto* rows = qobject_cast<const QSqlQueryModel*>(model);
    if (!rows || !rows->query().driver())
        return nullptr;
    const QVariant v = rows->query().driver()->handle();
    return v.isValid() ? *static_cast<PGconn* const*>(v.data()) : nullptr;
}

// Asked on the connection itself: is its server a standby?
bool onStandby(PGconn* conn) {
    if (!conn)
        return false;
    PGresult* r = PQexec(conn, "select pg_is_in_recovery()");
    const bool yes = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 &&
                     qstrcmp(PQgetvalue(r, 0, 0), "t") == 0;
    PQclear(r);
    return yes;
}

bool onStandby(const QSqlDatabase& db) {
    return orv::scalar(QStringLiteral("select pg_is_in_recovery()"), {}, db).toBool();
}

int logged(const QString& logFile, const QString& text) {
    QFile f(logFile);
    return f.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(f.readAll()).count(text)) : 0;
}

} // namespace

class ReadServer : public QObject {
    Q_OBJECT

    orv::test::PrivateCluster m_primary{QStringLiteral("orvante-read")};
    orv::test::PrivateCluster m_standby{QStringLiteral("orvante-read")};

    orv::ConnectionTarget target(const QString& host) const {
        orv::ConnectionTarget t;
        t.host = host;
        t.dbname = kDbName;
        return t;
    }

    // A statement on a connection of the test's own, opened and removed around it.
    QVariant on(const QString& host, const QString& sql) {
        const QString name = QStringLiteral("read-server-check");
        QVariant v;
        {
            QSqlDatabase db = orv::openConnection(name, target(host));
            v = orv::scalar(sql, {}, db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return v;
    }

    // Until the standby has replayed all the main server has; bounded by attempts.
    bool standbyCaughtUp() {
        const QString p = QStringLiteral("read-server-primary"),
                      s = QStringLiteral("read-server-sb");
        bool done = false;
        {
            QSqlDatabase primary = orv::openConnection(p, target(m_primary.host));
            QSqlDatabase standby = orv::openConnection(s, target(m_standby.host));
            for (int attempt = 0; attempt < 3000 && !done; ++attempt) {
                done = orv::replayedUpTo(standby, orv::mainWalPosition(primary));
                if (!done) {
                    QCoreApplication::processEvents();
                    QThread::msleep(20);
                }
            }
            primary.close();
            standby.close();
        }
        QSqlDatabase::removeDatabase(p);
        QSqlDatabase::removeDatabase(s);
        return done;
    }

    // An invoice of the working day, written through its posting class; its number.
    QString postInvoice(const orv::Session& session) {
        orv::InvoiceDocument doc = orv::InvoiceDocument::forSession(session);
        doc.dateText = orv::adtobs(session.gDate);
        doc.firm = 1;
        doc.clientId = 1;
        doc.sn = 11;
        doc.staff = 1;
        doc.salesType = QStringLiteral("SL");
        doc.narration = QStringLiteral("VISIT CHARGE");
        doc.amount = *orv::Amount::parse(QStringLiteral("1500"), 2);
        orv::InvoicePosting posting(doc, orv::Dialect::of(session));
        return posting.post().invoiceNo;
    }

    // The staff daily report of the working day through the report program; its exit code.
    int runReport(ShellWorkstation& ws, const QString& pdf) {
        orv::ReportRequest r;
        r.report = QStringLiteral("STAFFDAILY");
        r.init = r.final = orv::reportdate(orv::test::kWorkingDay);
        orv::ReportSessionInfo info;
        info.alias = orv::test::kAlias;
        info.serverName = m_primary.host;
        info.databaseName = kDbName;
        ws.workstation->writereportfile(r, info);
        QProcess p;
        p.start(QStringLiteral(ORVANTE_BINARY_DIR "/orvante-report"),
                {QStringLiteral("--pdf"), pdf, ws.workstation->reportFile()});
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit)
            return -1;
        if (p.exitCode() != 0)
            qWarning("%s", p.readAllStandardError().constData());
        return p.exitCode();
    }

    static int messages(const ShellWorkstation& ws) { return int(ws.prompter.shown.size()); }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(m_primary.start(&error), qPrintable(error));
        QString out;
        QVERIFY2(orv::test::runProgram(QStringLiteral(ORVANTE_BINARY_DIR "/orvante-db"),
                                       {QStringLiteral("init"), QStringLiteral("--host"),
                                        m_primary.host, QStringLiteral("--dbname"), kDbName,
                                        QStringLiteral("--password-stdin")},
                                       &out, "admin\n"),
                 qPrintable(out));
        // The fiscal year of the log-in's working day, a staff member and a client to bill;
        // every statement in the servers' logs (the standby takes the setting with its copy).
        {
            const QString name = QStringLiteral("read-server-setup");
            {
                QSqlDatabase db = orv::openConnection(name, target(m_primary.host));
                orv::execScript(db, QStringLiteral(R"(
                    update config set value = (select prefix from fiscalyr where fiscalyear = '%1')
                    where item = 'PREFIX';
                    insert into emplist (id, empname, status, department) values (1, 'HARI', 1, 1);
                    insert into clientinfo (id, staff, mobile, firm) values (1, 1, '9841000001', 1);
                    insert into client (sn, id, firmname, annualfee, status, firm, ac_code, regno)
                        values (11, 1, 'CITY PHARMACY', 12000, 'Active', 1, 0, '601234567');
                    create table scratch (n int);
                    insert into scratch values (0);
                )")
                                        .arg(orv::test::kFiscalYear));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        on(m_primary.host, QStringLiteral("alter system set log_statement = 'all'"));
        on(m_primary.host, QStringLiteral("select pg_reload_conf()"));
        QVERIFY2(m_standby.startStandbyOf(m_primary, &error), qPrintable(error));
        QVERIFY(on(m_standby.host, QStringLiteral("select pg_is_in_recovery()")).toBool());
        QVERIFY(standbyCaughtUp());
    }

    // Which statements hold the next read on the main server until the standby has them: run
    // on the main connection while the standby's replay is paused.
    void statementsThatHoldTheNextRead_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("writes");
        const auto row = [](const char* statement, bool writes) {
            QTest::newRow(statement) << QString::fromLatin1(statement) << writes;
        };
        row("insert into scratch values (1)", true);
        row("  UPDATE scratch set n = n + 1", true);
        row("with added as (insert into scratch values (2) returning n) select count(*) from added",
            true);
        row("select count(*) from scratch", false);
        row("(select n from scratch) union all (select 1)", false);
        row("with t as (select n from scratch) select count(*) from t where n > 0", false);
        row("values (1)", false);
    }
    void statementsThatHoldTheNextRead() {
        QFETCH(QString, statement);
        QFETCH(bool, writes);
        struct Connections {
            Connections(const orv::ConnectionTarget& main, const orv::ConnectionTarget& read) {
                orv::openConnection(QStringLiteral("dKoriva"), main);
                orv::setReadTarget(read);
            }
            ~Connections() {
                orv::setReadTarget(std::nullopt);
                orv::closeReadConnection();
                QSqlDatabase::database(QStringLiteral("dKoriva"), false).close();
                QSqlDatabase::removeDatabase(QStringLiteral("dKoriva"));
            }
        } connections(target(m_primary.host), target(m_standby.host));
        QVERIFY(standbyCaughtUp());
        QVERIFY(onStandby(orv::readDb()));
        on(m_standby.host, QStringLiteral("select pg_wal_replay_pause()"));
        orv::SqlQuery(orv::mainDb()).exec(statement);
        const bool onMain = !onStandby(orv::readDb());
        on(m_standby.host, QStringLiteral("select pg_wal_replay_resume()"));
        QCOMPARE(onMain, writes);
        // Inside a transaction every read is the main connection's.
        QVERIFY(standbyCaughtUp());
        QVERIFY(onStandby(orv::readDb()));
        orv::Transaction t;
        QCOMPARE(orv::readDb().connectionName(), orv::mainDb().connectionName());
    }

    void readsOnTheStandbyWritesOnTheMainServer() {
        ShellWorkstation ws(m_primary.host, kDbName);
        qputenv("ORVANTE_HOME", ws.home().toLocal8Bit());
        {
            QFile service(ws.workstation->serviceFile());
            QVERIFY(service.open(QIODevice::Append));
            service.write(QStringLiteral("[%1]\nhost=%2\ndbname=%3\n")
                              .arg(orv::readServiceOf(orv::test::kAlias), m_standby.host, kDbName)
                              .toUtf8());
        }
        const QString log = ws.home() + QStringLiteral("/orvante.log");
        ws.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        orv::TMainMenufrm& menu = ws.startup->mainMenu;
        QVERIFY(menu.isVisible());
        QVERIFY2(ws.prompter.shown.isEmpty(), qPrintable(ws.prompter.texts().join('|')));
        // The read server is no alias of its own to log in to.
        QCOMPARE(ws.login<QComboBox>("ComboBox1")->count(), 1);

        // The dashboards read on the standby once it has what the log-in wrote.
        QVERIFY(standbyCaughtUp());
        menu.refreshDashboards();
        for (const char* grid : {"DBGrid1", "DBGrid2", "DBGrid4"}) {
            const auto* g = menu.findChild<orv::DataGrid*>(QLatin1String(grid));
            QVERIFY2(g->model()->columnCount() > 0, grid);
            QVERIFY2(onStandby(connectionOf(g)), grid);
        }
        QVERIFY(onStandby(orv::readDb()));

        // A post goes to the main server. The standby does not replay it yet: a read right
        // after it (a book refreshed) reads the main server and sees it.
        on(m_standby.host, QStringLiteral("select pg_wal_replay_pause()"));
        const QString invoice = postInvoice(ws.startup->session);
        QVERIFY(!onStandby(orv::mainDb()));
        const QString count = QStringLiteral("select count(*) from invoice where inv_no = '%1'");
        QCOMPARE(on(m_primary.host, count.arg(invoice)).toInt(), 1);
        QCOMPARE(on(m_standby.host, count.arg(invoice)).toInt(), 0);
        QVERIFY(!onStandby(orv::readDb()));
        QCOMPARE(orv::scalar(count.arg(invoice), {}, orv::readDb()).toInt(), 1);
        menu.refreshDashboards();
        QVERIFY(
            !onStandby(connectionOf(menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid4")))));
        // Replayed, reads go back to the standby.
        on(m_standby.host, QStringLiteral("select pg_wal_replay_resume()"));
        QVERIFY(standbyCaughtUp());
        QVERIFY(onStandby(orv::readDb()));
        QCOMPARE(orv::scalar(count.arg(invoice), {}, orv::readDb()).toInt(), 1);

        // The report program reads on the standby, and not on the main server.
        QTemporaryDir out;
        qint64 primaryLog = m_primary.logSize(), standbyLog = m_standby.logSize();
        QCOMPARE(runReport(ws, out.filePath(QStringLiteral("on-standby.pdf"))), 0);
        QVERIFY(m_standby.logSince(standbyLog).contains(kReportText));
        QVERIFY(!m_primary.logSince(primaryLog).contains(kReportText));
        QCOMPARE(logged(log, kReadServerLogged), 0);

        // The standby stops: the dashboards and the other reads go on from the main server
        // without a message, and the log says it once.
        m_standby.stop();
        const int shown = messages(ws);
        for (int refresh = 0; refresh < 3; ++refresh) {
            menu.refreshDashboards();
            for (const char* grid : {"DBGrid1", "DBGrid2", "DBGrid4"}) {
                const auto* g = menu.findChild<orv::DataGrid*>(QLatin1String(grid));
                QVERIFY2(g->model()->columnCount() > 0, grid);
                QVERIFY2(connectionOf(g) && !onStandby(connectionOf(g)), grid);
            }
        }
        QCOMPARE(orv::scalar(count.arg(invoice), {}, orv::readDb()).toInt(), 1);
        QCOMPARE(messages(ws), shown);
        QCOMPARE(logged(log, kReadServerLogged), 1);
        // Posts go on as before.
        const QString next = postInvoice(ws.startup->session);
        QCOMPARE(orv::scalar(count.arg(next), {}, orv::readDb()).toInt(), 1);
        QCOMPARE(messages(ws), shown);

        // The report program reads from the main server, and its log line is its own.
        primaryLog = m_primary.logSize();
        QCOMPARE(runReport(ws, out.filePath(QStringLiteral("on-main.pdf"))), 0);
        QVERIFY(m_primary.logSince(primaryLog).contains(kReportText));
        QCOMPARE(logged(log, kReadServerLogged), 2);
    }
};

ORV_TEST(ReadServer)
#include "tst_ReadServer.moc"
