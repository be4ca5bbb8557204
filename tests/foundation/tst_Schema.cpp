#include "AppSettings.h"
#include "Db.h"
#include "Schema.h"
#include "Scrambler.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QUuid>

using orv::scalar;
using orv::test::TestDb;

namespace {

// Everything a schema step can change, folded into one text.
QString fingerprint(const QSqlDatabase& db) {
    return scalar(QStringLiteral(
                      "select (select md5(string_agg(table_name || '.' || column_name || ':' || "
                      "data_type, ',' order by table_name, column_name)) from "
                      "information_schema.columns where table_schema = 'public') || "
                      "(select md5(string_agg(indexname || indexdef, ',' order by indexname)) from "
                      "pg_indexes where schemaname = 'public') || (select md5(string_agg(p.proname "
                      "|| md5(p.prosrc), ',' order by p.proname, md5(p.prosrc))) from pg_proc p "
                      "join pg_namespace n on n.oid = p.pronamespace where n.nspname = 'public') "
                      "|| (select count(*) from calendar)::text || (select md5(string_agg(item || "
                      "'=' || coalesce(value, ''), ',' order by item)) from config)"),
                  {}, db)
        .toString();
}

QString tool() { return QStringLiteral(ORVANTE_BINARY_DIR "/orvante-db"); }

QString runTool(const QStringList& args, const QByteArray& input, int* exitCode) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(tool(), args);
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    *exitCode = p.exitCode();
    return QString::fromLocal8Bit(p.readAll());
}

} // namespace

class Schema : public QObject {
    Q_OBJECT
private slots:
    void stepsAreNumberedAndOrdered() {
        const auto steps = orv::Schema::steps();
        QVERIFY(steps.size() >= 5);
        for (qsizetype i = 1; i < steps.size(); ++i)
            QVERIFY(steps[i - 1].number < steps[i].number);
    }

    void upgradeOfCurrentDatabaseChangesNothing() {
        TestDb db;
        orv::Schema schema(db.db());
        QCOMPARE(schema.currentVersion(), orv::Schema::latestVersion());
        const QString before = fingerprint(db.db());
        QCOMPARE(schema.upgrade(), 0);
        QCOMPARE(fingerprint(db.db()), before);
    }

    void initAndUpgradeThroughTheTool() {
        const QString name = QStringLiteral("init_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString host = orv::test::testServer().host;
        int rc = -1;
        QString out = runTool({QStringLiteral("init"), QStringLiteral("--host"), host,
                               QStringLiteral("--dbname"), name, QStringLiteral("--password-stdin")},
                              "s3cret\n", &rc);
        QVERIFY2(rc == 0, qPrintable(out));
        QVERIFY(!out.contains(QStringLiteral("s3cret")));

        // Every step ran once; a fresh database and the template end the same.
        TestDb tpl;
        const QString conn = QStringLiteral("fresh");
        {
            QSqlDatabase fresh = orv::openConnection(conn, orv::test::testServer(name));
            QCOMPARE(orv::Schema(fresh).currentVersion(), orv::Schema::latestVersion());
            QCOMPARE(scalar(QStringLiteral("select count(*) from schema_version"), {}, fresh).toInt(),
                     int(orv::Schema::steps().size()));
            QCOMPARE(fingerprint(fresh), fingerprint(tpl.db()));
            // The administrator's password is stored scrambled, never in the clear.
            const QString stored =
                scalar(QStringLiteral("select password from userlist where userid=1"), {}, fresh)
                    .toString();
            QVERIFY(!stored.contains(QStringLiteral("S3CRET"), Qt::CaseInsensitive));
            QCOMPARE(orv::plainpassword(stored, orv::AppSettings().databaseKey()),
                     QStringLiteral("S3CRET"));
            fresh.close();
        }
        QSqlDatabase::removeDatabase(conn);

        out = runTool({QStringLiteral("upgrade"), QStringLiteral("--host"), host,
                       QStringLiteral("--dbname"), name},
                      {}, &rc);
        QVERIFY2(rc == 0, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("0 schema step(s) applied")), qPrintable(out));

        // A second init on the same name fails with the server's word and changes nothing.
        out = runTool({QStringLiteral("init"), QStringLiteral("--host"), host,
                       QStringLiteral("--dbname"), name, QStringLiteral("--password-stdin")},
                      "other\n", &rc);
        QCOMPARE(rc, 1);
        QVERIFY2(out.contains(QStringLiteral("already exists")), qPrintable(out));
        orv::test::adminExec(QStringLiteral("drop database %1 with (force)").arg(name));
    }

    void initRefusesAnEmptyPassword() {
        int rc = -1;
        const QString out =
            runTool({QStringLiteral("init"), QStringLiteral("--host"), orv::test::testServer().host,
                     QStringLiteral("--dbname"), QStringLiteral("never_made"),
                     QStringLiteral("--password-stdin")},
                    "\n", &rc);
        QCOMPARE(rc, 1);
        QVERIFY(out.contains(QStringLiteral("must not be empty")));
        QCOMPARE(scalar(QStringLiteral("select count(*) from pg_database where datname='never_made'"),
                        {}, TestDb().db())
                     .toInt(),
                 0);
    }

    void calendarFollowsTheMonthTable() {
        TestDb db;
        QCOMPARE(scalar(QStringLiteral("select count(*) from calendar"), {}, db.db()).toInt(), 41274);
        QFile csv(QStringLiteral(ORVANTE_SOURCE_DIR "/foundation/data/bs-calendar.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        csv.readLine();
        QStringList expected;
        while (!csv.atEnd()) {
            const QStringList f = QString::fromLatin1(csv.readLine()).trimmed().split(QLatin1Char(','));
            for (int m = 1; m <= 12; ++m)
                expected << QStringLiteral("%1/%2=%3").arg(f[0]).arg(m, 2, 10, QLatin1Char('0')).arg(f[m]);
        }
        orv::SqlQuery q(db.db());
        q.exec(QStringLiteral("select m || '=' || n from (select substring(bs_date,1,7) as m, "
                              "count(*) as n from calendar group by 1) s order by m"));
        QStringList actual;
        while (q.next())
            actual << q.value(0).toString();
        QCOMPARE(actual, expected);
        // Days follow each other with no gap or repeat.
        QCOMPARE(scalar(QStringLiteral("select count(*) from (select ad_date - lag(ad_date) over "
                                       "(order by bs_date) as step from calendar) s where step <> 1"),
                        {}, db.db())
                     .toInt(),
                 0);
    }

    void calendarSpotChecks_data() {
        QTest::addColumn<QString>("bs");
        QTest::addColumn<QDate>("ad");
        QTest::newRow("first day") << "1978/01/01" << QDate(1921, 4, 13);
        QTest::newRow("anchor") << "2000/01/01" << QDate(1943, 4, 14);
        QTest::newRow("chaitra end 2000") << "2000/12/31" << QDate(1944, 4, 12);
        QTest::newRow("baisakh end 2062") << "2062/01/30" << QDate(2005, 5, 13);
        QTest::newRow("chaitra end 2076") << "2076/12/30" << QDate(2020, 4, 12);
        QTest::newRow("jestha end 2081") << "2081/02/32" << QDate(2024, 6, 14);
        QTest::newRow("kartik 2083") << "2083/07/01" << QDate(2026, 10, 18);
        QTest::newRow("last day") << "2090/12/30" << QDate(2034, 4, 13);
    }
    void calendarSpotChecks() {
        QFETCH(QString, bs);
        QFETCH(QDate, ad);
        TestDb db;
        QCOMPARE(scalar(QStringLiteral("select ad_date from calendar where bs_date=:b"),
                        {{QStringLiteral(":b"), bs}}, db.db())
                     .toDate(),
                 ad);
    }

    void referenceData() {
        TestDb db;
        const auto one = [&](const char* sql) { return scalar(QLatin1String(sql), {}, db.db()); };
        QCOMPARE(one("select value from config where item='DATABASE'").toString(), QStringLiteral("POSTGRES"));
        QCOMPARE(one("select value from config where item='VAT'").toString(), QStringLiteral("13"));
        // The current prefix is the fiscal year holding today.
        QCOMPARE(one("select value from config where item='PREFIX'").toString(),
                 one("select f.prefix from fiscalyr f join calendar c on c.bs_date=f.startdate "
                     "where c.ad_date<=current_date order by f.startdate desc limit 1")
                     .toString());
        QCOMPARE(one("select count(*) from fiscalyr where account_close='FALSE' and startdate "
                     "between '2075/04/01' and '2090/04/01'")
                     .toInt(),
                 16);
        QCOMPARE(one("select fiscalyear from fiscalyr where startdate='2082/04/01'").toString(),
                 QStringLiteral("FY8283"));
        QCOMPARE(one("select count(distinct menuid) from menusys where menuid between 1 and 50").toInt(), 50);
        QCOMPARE(one("select monthname from nepalimonth where serial='04'").toString(), QStringLiteral("Shrawan"));
        QCOMPARE(one("select username from userlist where userid=1").toString(), QStringLiteral("ADMIN"));
        QCOMPARE(one("select active from firms where firm=1").toInt(), 1);
        QVERIFY(one("select getdate()").toDateTime().isValid());
    }
};

ORV_TEST(Schema)
#include "tst_Schema.moc"
