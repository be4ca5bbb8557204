/*
 * Tests the schema steps and the orvante-db tool: ordered step numbers, an upgrade of a current
 * database that changes nothing, and init and upgrade run as separate processes. It also covers
 * the rows an upgrade across the money_checks step refuses, the non-negative money and unique
 * receipt-letter checks, sp_update_firms, the calendar table and the reference rows. fingerprint
 * folds structure and reference data into one text and dataFingerprint folds chosen rows, so two
 * databases, or one database before and after a step, compare as single strings. DatabaseBefore
 * builds a throwaway database at the version before a given step and drops it when it goes out of
 * scope; runTool drives the tool against it.
 */
#include "AppSettings.h"
#include "Db.h"
#include "Errors.h"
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
    // Concatenates md5 digests of the public columns with their types, the indexes, the functions
    // (name, a digest of the source, result type and settings) and the constraints, then adds the
    // calendar row count and the config items. Each aggregate has an explicit order, so the text
    // depends only on content; functions sort by source digest after name, so overloads of one
    // name come out in a fixed order.
    return scalar(QStringLiteral(
                      "select (select md5(string_agg(table_name || '.' || column_name || ':' || "
                      "data_type, ',' order by table_name, column_name)) from "
                      "information_schema.columns where table_schema = 'public') || "
                      "(select md5(string_agg(indexname || indexdef, ',' order by indexname)) from "
                      "pg_indexes where schemaname = 'public') || (select md5(string_agg(p.proname "
                      "|| md5(p.prosrc) || pg_get_function_result(p.oid) || coalesce(p.proconfig::"
                      "text, ''), ',' order by p.proname, md5(p.prosrc))) from pg_proc p join "
                      "pg_namespace n on n.oid = p.pronamespace where n.nspname = 'public') || "
                      "(select md5(string_agg(conname || pg_get_constraintdef(oid), ',' order by "
                      "conname)) from pg_constraint where connamespace = 'public'::regnamespace) "
                      "|| (select count(*) from calendar)::text || (select md5(string_agg(item || "
                      "'=' || coalesce(value, ''), ',' order by item)) from config)"),
                  {}, db)
        .toString();
}

// The rows an upgrade must leave as they are.
// The rows' values; the columns a later step adds (with their defaults) are left out.
QString dataFingerprint(const QSqlDatabase& db) {
    // Per table, each row becomes its jsonb text minus cancelled_by, cancelled_at, cancel_reason
    // and prints; the texts are sorted and digested, and the six digests are joined. coalesce
    // gives an empty table the digest of an empty string, so it still adds a part.
    QString all;
    for (const char* table : {"firms", "invoice", "cashreceipt", "ledger", "client", "clientinfo"})
        all += scalar(QStringLiteral("select md5(coalesce(string_agg(x, '|' order by x), '')) "
                                     "from (select (to_jsonb(t) - '{cancelled_by, cancelled_at, "
                                     "cancel_reason, prints}'::text[])::text as x from %1 t) s")
                          .arg(QString::fromLatin1(table)),
                      {}, db)
                   .toString();
    return all;
}

QString tool() {
    // The path is fixed at build time from ORVANTE_BINARY_DIR.
    return QStringLiteral(ORVANTE_BINARY_DIR "/orvante-db");
}

// Output and errors come merged, so checks see both. Closing the write channel after the input
// lets a tool reading a password from stdin reach end of input. Waits up to two minutes, returns
// all output and passes the exit code back through exitCode.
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

// A database of the test server brought up to the step before the one given, as a site
// that has not upgraded yet has it; dropped at the end.
struct DatabaseBefore {
    // Twelve characters of a fresh UUID keep the name apart from other databases on the shared
    // test server; the connection name is derived from it.
    QString name = QStringLiteral("before_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString connection = QStringLiteral("before-") + name;
    QSqlDatabase db;

    // Creates the database, opens it and upgrades it to step - 1; both callers then check that the
    // version equals versionBefore(step), which holds when step numbers run without gaps.
    explicit DatabaseBefore(int step) {
        orv::createDatabase(orv::test::testServer(), name);
        db = orv::openConnection(connection, orv::test::testServer(name));
        orv::Schema(db).upgrade(step - 1);
    }
    // Closes the handle and drops it before removeDatabase, then drops the database with force,
    // which also ends any other sessions still on it.
    ~DatabaseBefore() {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        orv::test::adminExec(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    }
    // Arguments for upgrading this database on the test server's host.
    QStringList upgradeArgs() const {
        return {QStringLiteral("upgrade"), QStringLiteral("--host"), orv::test::testServer().host,
                QStringLiteral("--dbname"), name};
    }
};

// Gives 0 when no step has that name; callers check for a positive result.
int stepNamed(const QString& name) {
    for (const auto& step : orv::Schema::steps())
        if (step.name == name)
            return step.number;
    return 0;
}

// The version a database has before the step given.
int versionBefore(int number) {
    // Steps come in rising order, so the last number below wins: with steps 1, 2 and 5,
    // versionBefore(5) is 2, and for the first step it is 0.
    int version = 0;
    for (const auto& step : orv::Schema::steps())
        if (step.number < number)
            version = step.number;
    return version;
}

} // namespace

class Schema : public QObject {
    Q_OBJECT
private slots:
    // Numbers must rise strictly, so a repeated or out-of-order step fails; at least five steps
    // must exist.
    void stepsAreNumberedAndOrdered() {
        const auto steps = orv::Schema::steps();
        QVERIFY(steps.size() >= 5);
        for (qsizetype i = 1; i < steps.size(); ++i)
            QVERIFY(steps[i - 1].number < steps[i].number);
    }

    // The template is already at the latest version; upgrade returns the count of steps applied, 0
    // here, and the fingerprint must not move.
    void upgradeOfCurrentDatabaseChangesNothing() {
        TestDb db;
        orv::Schema schema(db.db());
        QCOMPARE(schema.currentVersion(), orv::Schema::latestVersion());
        const QString before = fingerprint(db.db());
        QCOMPARE(schema.upgrade(), 0);
        QCOMPARE(fingerprint(db.db()), before);
    }

    // Runs init with the password on stdin, then compares the result against a template and runs a
    // second upgrade and a second init on the same name; the password must not appear in the
    // tool's output.
    void initAndUpgradeThroughTheTool() {
        const QString name =
            QStringLiteral("init_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const QString host = orv::test::testServer().host;
        int rc = -1;
        QString out =
            runTool({QStringLiteral("init"), QStringLiteral("--host"), host,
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
            // One schema_version row per step: each step was recorded once, with none skipped or
            // repeated.
            QCOMPARE(
                scalar(QStringLiteral("select count(*) from schema_version"), {}, fresh).toInt(),
                int(orv::Schema::steps().size()));
            QCOMPARE(fingerprint(fresh), fingerprint(tpl.db()));
            // The administrator's password is stored scrambled, never in the clear.
            const QString stored =
                scalar(QStringLiteral("select password from userlist where userid=1"), {}, fresh)
                    .toString();
            // The typed s3cret comes back through plainpassword with the settings key as S3CRET,
            // and the stored text holds it in neither case.
            QVERIFY(!stored.contains(QStringLiteral("S3CRET"), Qt::CaseInsensitive));
            QCOMPARE(orv::plainpassword(stored, orv::AppSettings().databaseKey()),
                     QStringLiteral("S3CRET"));
            // Closed here, and the handle goes out of scope before removeDatabase releases the
            // connection name.
            fresh.close();
        }
        QSqlDatabase::removeDatabase(conn);

        out = runTool({QStringLiteral("upgrade"), QStringLiteral("--host"), host,
                       QStringLiteral("--dbname"), name},
                      {}, &rc);
        QVERIFY2(rc == 0, qPrintable(out));
        // A database fresh from init needs no further step.
        QVERIFY2(out.contains(QStringLiteral("0 schema step(s) applied")), qPrintable(out));

        // A second init on the same name fails with the server's word and changes nothing.
        out = runTool({QStringLiteral("init"), QStringLiteral("--host"), host,
                       QStringLiteral("--dbname"), name, QStringLiteral("--password-stdin")},
                      "other\n", &rc);
        // Exit code 1 with the server's text; the drop below has no if exists, so it fails if the
        // database is gone.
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
        // An empty line as password exits 1, and never_made does not appear in pg_database
        // afterwards.
        QCOMPARE(rc, 1);
        QVERIFY(out.contains(QStringLiteral("must not be empty")));
        QCOMPARE(
            scalar(QStringLiteral("select count(*) from pg_database where datname='never_made'"),
                   {}, TestDb().db())
                .toInt(),
            0);
    }

    // Rows a site wrote before money had to be at least 0 and firms had to differ in their
    // receipt letter: the upgrade names them, changes nothing and records no step; once the
    // administrator has corrected them, the same upgrade goes through.
    void upgradeNamesTheRowsItWouldRefuse_data() {
        // Each row gives SQL adding rows that break a rule, lines the refusal must contain, and
        // SQL correcting them. Amounts in the report carry two decimals, so -1 appears as -1.00.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QString>("correction");
        QTest::newRow("invoice amount")
            << "insert into invoice (inv_no, sn, amount, paid) values ('NASL0000007', 1, -250.50, "
               "0)"
            << QStringList{"invoice.amount below 0: NASL0000007 (-250.50)"}
            << "update invoice set amount = 250.50";
        QTest::newRow("invoice paid")
            << "insert into invoice (inv_no, amount, paid) values ('NASL0000008', 10, -0.01)"
            << QStringList{"invoice.paid below 0: NASL0000008 (-0.01)"}
            << "update invoice set paid = 0";
        QTest::newRow("receipt total, discount and TDS")
            << "insert into cashreceipt (r_no, amount, total, discount, tds) values "
               "('NARE0000002', 5, -1, -2, 8), ('NARE0000003', 1, 1, 0, -3)"
            << QStringList{"cashreceipt.total below 0: NARE0000002 (-1.00)",
                           "cashreceipt.discount below 0: NARE0000002 (-2.00)",
                           "cashreceipt.tds below 0: NARE0000003 (-3.00)"}
            << "update cashreceipt set total = abs(total), discount = abs(discount), tds = "
               "abs(tds), amount = abs(total) + abs(discount) + abs(tds)";
        QTest::newRow("ledger debit and credit")
            << "insert into ledger (sn, vr_no, ac_code, debit, credit) values "
               "(1, 'NARE0000002', 12, -40, 0), (2, 'NARE0000002', 900, 0, -40)"
            << QStringList{"ledger.debit below 0: voucher NARE0000002 line 1 account 12 (-40.00)",
                           "ledger.credit below 0: voucher NARE0000002 line 2 account 900 "
                           "(-40.00)"}
            << "update ledger set debit = abs(debit), credit = abs(credit)";
        QTest::newRow("annual fee and program rate")
            << "insert into client (sn, id, firmname, annualfee) values (4, 4, 'CITY PHARMACY', "
               "-1200); insert into clientinfo (id, prog_rate) values (4, -0.5)"
            << QStringList{"client.annualfee below 0: contract row 4 CITY PHARMACY (-1200.00)",
                           "clientinfo.prog_rate below 0: site 4 (-0.50)"}
            << "update client set annualfee = 0; update clientinfo set prog_rate = 0";
        // generate_series(10, 22) makes 13 invoices, NASL0000010 to NASL0000022 with amounts -10
        // to -22; the report lists the first ten, up to NASL0000019, and counts the other three.
        QTest::newRow("many rows: the first ten and how many more")
            << "insert into invoice (inv_no, amount) select 'NASL00000' || g, -g from "
               "generate_series(10, 22) g"
            << QStringList{"NASL0000010 (-10.00), NASL0000011 (-11.00)",
                           "NASL0000019 (-19.00) and 3 more"}
            << "update invoice set amount = -amount";
        // Firm 3 takes A, which firm 1 already holds; firm 4's D clashes with none, as the upgrade
        // after correcting only firm 3 shows.
        QTest::newRow("firms sharing a letter")
            << "insert into firms (firm, firmname, active, firmtype) values (3, 'Kori & Sons', 1, "
               "'A'), (4, 'Other', 1, 'D')"
            << QStringList{"firms sharing the receipt letter A: firm 1 (Orvante Solutions Pvt. "
                           "Ltd.), firm 3 (Kori & Sons)"}
            << "update firms set firmtype = 'C' where firm = 3";
        // Lowercase b clashes with firm 2's B; the report names the letter in upper case.
        QTest::newRow("letters differing in case")
            << "insert into firms (firm, firmname, firmtype) values (3, 'Kori & Sons', 'b')"
            << QStringList{"firms sharing the receipt letter B: firm 2 (PROVISION 2), firm 3 "
                           "(Kori & Sons)"}
            << "update firms set firmtype = 'C' where firm = 3";
        // One refused run names every kind of problem at once: a negative paid and two letter
        // pairs.
        QTest::newRow("every problem in one report")
            << "insert into firms (firm, firmname, firmtype) values (3, 'Kori', 'A'), (4, "
               "'Lama', 'B'); insert into invoice (inv_no, amount, paid) values ('NASL0000009', "
               "0, -5)"
            << QStringList{"invoice.paid below 0: NASL0000009 (-5.00)",
                           "letter A: firm 1 (Orvante Solutions Pvt. Ltd.), firm 3 (Kori)",
                           "letter B: firm 2 (PROVISION 2), firm 4 (Lama)"}
            << "update firms set firmtype = null where firm > 2; update invoice set paid = 0";
    }
    // Adds the offending rows to a database one step short, runs the tool's upgrade and expects
    // exit 1, the named rows, no change of version and unchanged data. After the correction the
    // same upgrade must reach the latest version and match a fresh template exactly, so the
    // refused run left nothing half applied.
    void upgradeNamesTheRowsItWouldRefuse() {
        QFETCH(QString, rows);
        QFETCH(QStringList, named);
        QFETCH(QString, correction);
        const int step = stepNamed(QStringLiteral("money_checks"));
        QVERIFY(step > 0);
        DatabaseBefore old(step);
        QCOMPARE(orv::Schema(old.db).currentVersion(), versionBefore(step));
        orv::execScript(old.db, rows);
        const QString before = dataFingerprint(old.db);

        int rc = -1;
        QString out = runTool(old.upgradeArgs(), {}, &rc);
        QCOMPARE(rc, 1);
        QVERIFY2(out.contains(QStringLiteral("nothing was changed")), qPrintable(out));
        for (const QString& text : named)
            QVERIFY2(out.contains(text), qPrintable(out));
        QCOMPARE(orv::Schema(old.db).currentVersion(), versionBefore(step));
        QCOMPARE(dataFingerprint(old.db), before);

        orv::execScript(old.db, correction);
        out = runTool(old.upgradeArgs(), {}, &rc);
        QVERIFY2(rc == 0, qPrintable(out));
        QCOMPARE(orv::Schema(old.db).currentVersion(), orv::Schema::latestVersion());
        TestDb fresh;
        QCOMPARE(fingerprint(old.db), fingerprint(fresh.db()));
    }

    // Firms still without a letter are no pair; nor are zero amounts.
    void upgradeKeepsRowsWithinTheRules() {
        // Empty, blank and null letters never pair, and 'f' clashes with no letter already
        // present; a zero invoice and a receipt given only its number pass the money checks.
        const int step = stepNamed(QStringLiteral("money_checks"));
        QVERIFY(step > 0);
        DatabaseBefore old(step);
        QCOMPARE(orv::Schema(old.db).currentVersion(), versionBefore(step));
        orv::execScript(
            old.db, QStringLiteral("insert into firms (firm, firmname, firmtype) values (3, 'X', "
                                   "''), (4, 'Y', ' '), (5, 'Z', null), (6, 'F', 'f'); "
                                   "insert into invoice (inv_no, amount, paid) values "
                                   "('NASL0000001', 0, 0); insert into cashreceipt (r_no) "
                                   "values ('NARE0000001')"));
        const QString before = dataFingerprint(old.db);
        int rc = -1;
        const QString out = runTool(old.upgradeArgs(), {}, &rc);
        QVERIFY2(rc == 0, qPrintable(out));
        // Rows match before and after because dataFingerprint leaves out the columns the upgrade
        // adds.
        QCOMPARE(dataFingerprint(old.db), before);
        QCOMPARE(orv::Schema(old.db).currentVersion(), orv::Schema::latestVersion());
    }

    void moneyBelowZeroIsRefused_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("constraint");
        // Each check gives a table, a column and the constraint name the refusal must carry.
        const char* const checks[][3] = {
            {"invoice", "amount", "invoice_amount_not_negative"},
            {"invoice", "paid", "invoice_paid_not_negative"},
            {"cashreceipt", "amount", "cashreceipt_amount_not_negative"},
            {"cashreceipt", "total", "cashreceipt_total_not_negative"},
            {"cashreceipt", "discount", "cashreceipt_discount_not_negative"},
            {"cashreceipt", "tds", "cashreceipt_tds_not_negative"},
            {"ledger", "debit", "ledger_debit_not_negative"},
            {"ledger", "credit", "ledger_credit_not_negative"},
            {"client", "annualfee", "client_annualfee_not_negative"},
            {"clientinfo", "prog_rate", "clientinfo_prog_rate_not_negative"},
        };
        for (const auto& c : checks)
            QTest::addRow("%s.%s", c[0], c[1]) << c[0] << c[1] << c[2];
    }
    void moneyBelowZeroIsRefused() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, constraint);
        TestDb db;
        // One row per table with 5 in each checked column, so each update below touches a row.
        orv::execScript(
            db.db(), QStringLiteral("insert into invoice (inv_no, amount, paid) values "
                                    "('NASL0000001', 5, 5); insert into cashreceipt (r_no, "
                                    "amount, total) values ('NARE0000001', 5, 5); insert into "
                                    "ledger (sn, vr_no, debit, credit) values (1, 'NARE0000001', "
                                    "5, 5); insert into client (sn, annualfee) values (1, 5); "
                                    "insert into clientinfo (id, prog_rate) values (1, 5)"));
        // %1 and %2 are filled now and %3 stays for later: for invoice.amount this gives "update
        // invoice set amount = %3", and set.arg("-0.01") then makes it "update invoice set amount
        // = -0.01".
        const QString set = QStringLiteral("update %1 set %2 = %3").arg(table, column);
        try {
            orv::execScript(db.db(), set.arg(QStringLiteral("-0.01")));
            QFAIL("a negative amount was stored");
        } catch (const orv::DbError& e) {
            // The refusal must name this column's constraint, not merely fail.
            QVERIFY2(e.fullText().contains(constraint), qPrintable(e.fullText()));
        }
        // Zero is allowed and reads back as 0.00.
        orv::execScript(db.db(), set.arg(QStringLiteral("0")));
        QCOMPARE(
            scalar(QStringLiteral("select %1 from %2").arg(column, table), {}, db.db()).toString(),
            QStringLiteral("0.00"));
    }

    // A receipt number is the prefix, the firm's letter, RE and the firm's own serial.
    void firmsNeverShareAReceiptLetter_data() {
        QTest::addColumn<QString>("firms");
        QTest::addColumn<bool>("refused");
        // 'A' collides with firm 1, and 'b' with firm 2's B regardless of case; Q and q on two new
        // firms collide with each other in one insert; blank, space, null and a repeated empty
        // letter are all accepted.
        QTest::newRow("same letter") << "(3, 'X', 'A')" << true;
        QTest::newRow("other case") << "(3, 'X', 'b')" << true;
        QTest::newRow("two new firms alike") << "(3, 'X', 'Q'), (4, 'Y', 'q')" << true;
        QTest::newRow("letters of their own") << "(3, 'X', 'c'), (4, 'Y', 'Z')" << false;
        QTest::newRow("no letter yet") << "(3, 'X', ''), (4, 'Y', ' '), (5, 'Z', null), (6, 'W', "
                                          "'')"
                                       << false;
    }
    void firmsNeverShareAReceiptLetter() {
        QFETCH(QString, firms);
        QFETCH(bool, refused);
        TestDb db;
        const QString insert =
            QStringLiteral("insert into firms (firm, firmname, firmtype) values ") + firms;
        // Refused rows must throw naming firms_firmtype_unique; accepted rows must not throw at
        // all.
        try {
            orv::execScript(db.db(), insert);
            QVERIFY(!refused);
        } catch (const orv::DbError& e) {
            QVERIFY2(refused, qPrintable(e.fullText()));
            QVERIFY2(e.fullText().contains(QStringLiteral("firms_firmtype_unique")),
                     qPrintable(e.fullText()));
        }
    }

    // Saving a firm gives it a letter no other firm holds.
    void savedFirmGetsAFreeLetter_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("firm");
        QTest::addColumn<QString>("letter");
        // A new firm 3 gets C, the third letter, when it is free. When firm 1 holds C or c, firm 3
        // gets A, the first letter no firm holds. Firm 4 with a blank letter gets D, or C when
        // firm 5 holds D, since firms 1 and 2 hold A and B. A firm that already has a letter keeps
        // it as stored, lowercase q included.
        QTest::newRow("new firm: its number's letter") << "" << 3 << "C";
        QTest::newRow("new firm whose letter is taken")
            << "update firms set firmtype = 'C' where firm = 1" << 3 << "A";
        QTest::newRow("taken in the other case")
            << "update firms set firmtype = 'c' where firm = 1" << 3 << "A";
        QTest::newRow("existing firm keeps its letter")
            << "update firms set firmtype = 'q' where firm = 2" << 2 << "q";
        QTest::newRow("existing firm without a letter")
            << "insert into firms (firm, firmname, firmtype) values (4, 'Y', ' ')" << 4 << "D";
        QTest::newRow("without a letter, its own taken")
            << "insert into firms (firm, firmname, firmtype) values (4, 'Y', null), (5, 'Z', 'D')"
            << 4 << "C";
    }
    void savedFirmGetsAFreeLetter() {
        QFETCH(QString, before);
        QFETCH(int, firm);
        QFETCH(QString, letter);
        TestDb db;
        if (!before.isEmpty())
            orv::execScript(db.db(), before);
        // The seventh argument is the firm number; the first is the name checked below.
        orv::execScript(db.db(),
                        QStringLiteral("select sp_update_firms('New Firm', 1, '', 'NF', 0, 0, %1, "
                                       "0, 0, '')")
                            .arg(firm));
        QCOMPARE(scalar(QStringLiteral("select firmtype from firms where firm = :f"),
                        {{QStringLiteral(":f"), firm}}, db.db())
                     .toString(),
                 letter);
        QCOMPARE(scalar(QStringLiteral("select firmname from firms where firm = :f"),
                        {{QStringLiteral(":f"), firm}}, db.db())
                     .toString(),
                 QStringLiteral("New Firm"));
    }

    // The calendar holds 41274 days. Each CSV line after the header is a year followed by twelve
    // month lengths, turned into year/MM=days, such as 2081/02=32 when the second length for 2081
    // is 32. The calendar grouped by the first seven characters of bs_date must give the same list
    // in the same order. Below, lag over bs_date order gives each day's distance from the one
    // before; any value other than 1 is a gap or a repeat, and the first row's null is not
    // counted.
    void calendarFollowsTheMonthTable() {
        TestDb db;
        QCOMPARE(scalar(QStringLiteral("select count(*) from calendar"), {}, db.db()).toInt(),
                 41274);
        QFile csv(QStringLiteral(ORVANTE_SOURCE_DIR "/foundation/data/bs-calendar.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        csv.readLine();
        QStringList expected;
        while (!csv.atEnd()) {
            const QStringList f =
                QString::fromLatin1(csv.readLine()).trimmed().split(QLatin1Char(','));
            for (int m = 1; m <= 12; ++m)
                expected << QStringLiteral("%1/%2=%3")
                                .arg(f[0])
                                .arg(m, 2, 10, QLatin1Char('0'))
                                .arg(f[m]);
        }
        orv::SqlQuery q(db.db());
        q.exec(QStringLiteral("select m || '=' || n from (select substring(bs_date,1,7) as m, "
                              "count(*) as n from calendar group by 1) s order by m"));
        QStringList actual;
        while (q.next())
            actual << q.value(0).toString();
        QCOMPARE(actual, expected);
        // Days follow each other with no gap or repeat.
        QCOMPARE(
            scalar(QStringLiteral("select count(*) from (select ad_date - lag(ad_date) over "
                                  "(order by bs_date) as step from calendar) s where step <> 1"),
                   {}, db.db())
                .toInt(),
            0);
    }

    void calendarSpotChecks_data() {
        QTest::addColumn<QString>("bs");
        QTest::addColumn<QDate>("ad");
        // Fixed pairs, among them the table's first and last days.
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

    // Checks seeded rows against known values; the expected PREFIX is read from the latest fiscal
    // year whose start date, turned into an AD date through calendar, is no later than today.
    void referenceData() {
        TestDb db;
        const auto one = [&](const char* sql) { return scalar(QLatin1String(sql), {}, db.db()); };
        QCOMPARE(one("select value from config where item='DATABASE'").toString(),
                 QStringLiteral("POSTGRES"));
        QCOMPARE(one("select value from config where item='VAT'").toString(), QStringLiteral("13"));
        // The current prefix is the fiscal year holding today.
        QCOMPARE(one("select value from config where item='PREFIX'").toString(),
                 one("select f.prefix from fiscalyr f join calendar c on c.bs_date=f.startdate "
                     "where c.ad_date<=current_date order by f.startdate desc limit 1")
                     .toString());
        // Start dates 2075/04/01 through 2090/04/01 inclusive cover 16 fiscal years, all of them
        // open.
        QCOMPARE(one("select count(*) from fiscalyr where account_close='FALSE' and startdate "
                     "between '2075/04/01' and '2090/04/01'")
                     .toInt(),
                 16);
        QCOMPARE(one("select fiscalyear from fiscalyr where startdate='2082/04/01'").toString(),
                 QStringLiteral("FY8283"));
        QCOMPARE(
            one("select count(distinct menuid) from menusys where menuid between 1 and 50").toInt(),
            50);
        QCOMPARE(one("select monthname from nepalimonth where serial='04'").toString(),
                 QStringLiteral("Shrawan"));
        QCOMPARE(one("select username from userlist where userid=1").toString(),
                 QStringLiteral("ADMIN"));
        QCOMPARE(one("select active from firms where firm=1").toInt(), 1);
        // getdate must exist and return a valid timestamp.
        QVERIFY(one("select getdate()").toDateTime().isValid());
    }
};

ORV_TEST(Schema)
#include "tst_Schema.moc"
