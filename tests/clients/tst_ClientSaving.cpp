/*
 * Tests how a client is saved through ClientPosting and how typed contract rows are saved through
 * ContractRowPosting, against the database that ClientFixture provides. Each slot builds a
 * PostingFixture, which holds the work table tclient5_0 and one ledger account 500. It then starts
 * from newClient(), changes a field or injects a fault (a trigger, a killed backend, a failing
 * step hook or a missing file), and checks refusals, row counts, serials and account codes.
 * Data-driven slots pair a _data function with QFETCH, and some carry the change as a Change
 * lambda. Several cases act at PostStep::Committing through setStepHook, then ask
 * savedAfterFailure or outcomeOfFailedPost whether anything reached the database.
 */
#include "ClientFixture.h"
#include "ClientFunction.h"
#include "ClientPosting.h"
#include "DataAccess.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

using namespace orv;
using orv::test::ClientFixture;

using Change = std::function<void(ClientDocument&)>;
// Registers the std::function type with Qt's meta-type system, so QTest::addColumn<Change> and
// QFETCH can carry the lambdas as test data.
Q_DECLARE_METATYPE(Change)

namespace {

// A new client of the fixture's reference rows, with a new account, one the posting takes.
ClientDocument newClient() {
    // Every test derives its document from this one, so a change here shifts the expected values
    // in many slots at once.
    ClientDocument d;
    d.userId = 5;
    d.mode = EditMode::Insert;
    d.createAccount = true;
    // The apostrophe, percent sign and underscore must come back unchanged; newClientWithTypedRows
    // compares the stored firmname and ledger particular with this text.
    d.name = QStringLiteral("Om's 100% Pharma_Care");
    d.pan = QStringLiteral("601234567");
    d.dda = QStringLiteral("DDA'1");
    d.remarks = QStringLiteral("Pays on the 5th");
    d.firm = 1;
    // newClientWithTypedRows expects this text to be stored on the main row as the date
    // 2023-04-14.
    d.startDateText = QStringLiteral("2080/01/01");
    d.status = QStringLiteral("Active");
    // Read back through annualfee::text as "25000.00".
    d.annualFee = Amount::fromWhole(25000);
    // Typed rows take this date and newRowsStatus rather than the main row's;
    // newClientWithTypedRows expects 2024-04-11 and "Deactive" on them.
    d.newRowsDateText = ClientFixture::kToday;
    d.newRowsStatus = QStringLiteral("Deactive");
    d.staff = 2;
    d.sector = 2;
    // mobileWanted swaps only this name to switch between the HO and PVT rules; the numeric sector
    // stays 2.
    d.sectorName = QStringLiteral("PVT");
    d.district = 2;
    d.platform = 1;
    d.programType = 2;
    d.version = 3;
    d.compile = 2;
    d.area = 2;
    d.category = QStringLiteral("B");
    d.clientType = QStringLiteral("2 Visit");
    d.groupId = 1;
    // Stored in clientinfo as 1.
    d.dos2visual = true;
    d.supervisor = QStringLiteral("D'Souza");
    d.address = QStringLiteral("Ward 4, O'Hara Marg");
    d.telephone = QStringLiteral("01-4411");
    d.mobile = QStringLiteral("9841000001");
    d.email = QStringLiteral("om@mail.np");
    // value() assumes the parse succeeds; the site row is expected to hold 12.5.
    d.mileage = Amount::parse(u"12.5").value();
    d.programRate = Amount::fromWhole(1500);
    return d;
}

// Adds the pieces the posting tests share: the work table for user 5, session 0, and an existing
// account 500 in group 101 and sub-group 102.
struct PostingFixture : ClientFixture {
    PostingFixture() {
        // Its rows are counted as tclient5_0; twoSessionsOfOneUser makes the tables for sessions 1
        // and 2 the same way.
        createtemptable(QStringLiteral("CLIENT"), 5, 0);
        // This account is the baseline for every ac_code count: a count of 1 means the save made
        // no account. The new account in newClientWithTypedRows is expected to carry the same 101
        // and 102 codes.
        exec(QStringLiteral("insert into ac_code (ac_code, particular, firm, gr_code, sb_code) "
                            "values (500, 'Existing Account', 0, 101, 102)"));
    }
    // Posts a row with pending and clientId left at their defaults; the tests find such a row in
    // tclient5_0 (refusals counts 1 after one call).
    void typeRow(const QString& name, const QString& fee) {
        ContractRowDocument r;
        r.userId = 5;
        r.name = name;
        // The fee text must parse, or value() has nothing to return.
        r.fee = Amount::parse(fee).value();
        ContractRowPosting(r, Dialect()).post();
    }
    // The table name is concatenated into the SQL, so callers pass only fixed literals.
    int count(const char* table) {
        return value(QStringLiteral("select count(*) from ") + QLatin1String(table)).toInt();
    }
};

// Runs a query on the main connection and returns each result row as a map from column name to
// value, in query order; a failing query aborts the whole test run through qFatal.
QList<QVariantMap> rows(const QString& sql) {
    QSqlQuery q(mainDb());
    if (!q.exec(sql))
        qFatal("%s", qPrintable(sql));
    QList<QVariantMap> out;
    while (q.next()) {
        QVariantMap m;
        // Column names come from the query's aliases, so casts such as annualfee::text are given
        // aliases to be found by name.
        for (int i = 0; i < q.record().count(); ++i)
            m.insert(q.record().fieldName(i), q.value(i));
        out << m;
    }
    return out;
}

// Returns the server process id of the given connection, so another connection can terminate it.
int backendPid(const QSqlDatabase& db) {
    return scalar(QStringLiteral("select pg_backend_pid()"), {}, db).toInt();
}

} // namespace

// Each private slot is one test case run by QtTest; a slot named X_data supplies the rows for slot
// X.
class ClientSaving : public QObject {
    Q_OBJECT

private slots:
    // Each fault of a typed record is refused with a message naming its field, and nothing of
    // it is written, also when the screen posts without asking validate() first.
    void refusals_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Each account refusal is reported against this one control.
        const QString account = QStringLiteral("txtac_code");
        // The account code keeps its default from newClient(); with auto-create off, the message
        // also points at the tick box.
        QTest::newRow("box cleared, no account")
            << Change([](ClientDocument& d) { d.createAccount = false; }) << account
            << "*Account: choose the client's ledger account, or tick Auto Create Account Code.";
        // In Edit mode the message drops the tick-box hint.
        QTest::newRow("edited without an account") << Change([](ClientDocument& d) {
            d.mode = EditMode::Edit;
            d.clientId = 4;
            d.rowSn = 9;
            d.accountCode = 0;
        }) << account << "*Account: choose the client's ledger account.";
        // Only account 500 exists in the fixture, so 999 is refused by looking it up.
        QTest::newRow("account not in the ledger") << Change([](ClientDocument& d) {
            d.createAccount = false;
            d.accountCode = 999;
        }) << account << "*Account: account 999 is not in the ledger.";
        QTest::newRow("start date not a day")
            << Change([](ClientDocument& d) { d.startDateText = QStringLiteral("2080/13/40"); })
            << "txtdate"
            << "Start Date: not a day of the calendar.";
        // A text holding only the separators is refused with the same message as an impossible
        // day.
        QTest::newRow("start date left blank")
            << Change([](ClientDocument& d) { d.startDateText = QStringLiteral("//"); })
            << "txtdate"
            << "Start Date: not a day of the calendar.";
        QTest::newRow("typed rows' date not a day")
            << Change([](ClientDocument& d) { d.newRowsDateText = QStringLiteral("2081/02/33"); })
            << "txtdate1"
            << "Sub Firm Start Date: not a day of the calendar.";
        QTest::newRow("annual fee below 0")
            << Change([](ClientDocument& d) { d.annualFee = -Amount::fromWhole(5); })
            << "txtannualfee"
            << "Annual Fee: may not be below 0.";
        // 10,000,000,000 is 0.01 above the 9,999,999,999.99 limit named in the message.
        QTest::newRow("annual fee beyond the column")
            << Change([](ClientDocument& d) { d.annualFee = Amount::fromWhole(10000000000); })
            << "txtannualfee"
            << "Annual Fee: at most 9,999,999,999.99.";
        // By the "owing 0.01" row below, 100 units are 0.01, so this rate is -0.01.
        QTest::newRow("program rate below 0")
            << Change([](ClientDocument& d) { d.programRate = -Amount::fromUnits(100); })
            << "txtrate"
            << "Program Rate: may not be below 0.";
        QTest::newRow("milage beyond the column")
            << Change([](ClientDocument& d) { d.mileage = Amount::fromWhole(20000000000); })
            << "txtmilage"
            << "Milage: at most 9,999,999,999.99.";
        // One suffix is shared by every control-character refusal; only the field's label before
        // it differs.
        const QString control = QStringLiteral(": remove the control character (it cannot be "
                                               "stored).");
        QTest::newRow("NUL in the name")
            << Change([](ClientDocument& d) { d.name = QStringLiteral("CITY") + QChar(0); })
            << "txtclientname" << QStringLiteral("Client Name") + control;
        QTest::newRow("escape in the address")
            << Change([](ClientDocument& d) { d.address = QStringLiteral("Ward\x1b 4"); })
            << "txtaddress" << QStringLiteral("Address") + control;
        // A line feed counts as a control character here, even in remarks.
        QTest::newRow("line feed in the remarks")
            << Change([](ClientDocument& d) { d.remarks = QStringLiteral("two\nlines"); })
            << "txtremarks" << QStringLiteral("Remarks") + control;
        QTest::newRow("NUL in the PAN")
            << Change([](ClientDocument& d) { d.pan = QStringLiteral("60") + QChar(0); })
            << "txtregno" << QStringLiteral("PAN") + control;
        // One character over the 100 the message allows.
        QTest::newRow("address longer than kept")
            << Change([](ClientDocument& d) { d.address = QString(101, QLatin1Char('a')); })
            << "txtaddress"
            << "Address: at most 100 characters.";
        // Status and due together trigger the refusal; the message text and the cboStatus field
        // must match exactly.
        QTest::newRow("deactivated owing 0.01") << Change([](ClientDocument& d) {
            d.status = QStringLiteral("Deactive");
            d.due = Amount::fromUnits(100);
        }) << "cboStatus"
                                                << "Please Due Clear";
        // The trailing space in "Check Staff " is part of the expected message.
        QTest::newRow("no staff") << Change([](ClientDocument& d) { d.staff = 0; }) << "cbostaff"
                                  << "Check Staff ";
        QTest::newRow("no client type")
            << Change([](ClientDocument& d) { d.clientType.clear(); }) << "cboClientType"
            << "Check Client Type";
    }
    // Each row changes exactly one thing, so validate() must find exactly one refusal. post() must
    // then refuse with the same message even though the test ignores validate()'s answer.
    void refusals() {
        QFETCH(Change, change);
        QFETCH(QString, field);
        QFETCH(QString, message);
        PostingFixture f;
        // A typed row is present beforehand, so the test can check that a refused save leaves it
        // in the work table.
        f.typeRow(QStringLiteral("BRANCH"), QStringLiteral("100"));
        ClientDocument d = newClient();
        change(d);
        ClientPosting posting(d, Dialect());
        const Refusals refused = posting.validate();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().field, field);
        QCOMPARE(refused.first().message, message);
        // post() is expected to throw PostingRefused; returning normally fails the test.
        try {
            posting.post();
            QFAIL("posted");
        } catch (const PostingRefused& e) {
            QCOMPARE(e.refusal().message, message);
        }
        QCOMPARE(f.count("client"), 0);
        QCOMPARE(f.count("clientinfo"), 0);
        // 1 is the fixture's account 500, so no account was made.
        QCOMPARE(f.count("ac_code"), 1);
        QCOMPARE(f.count("tclient5_0"), 1);
    }

    // A Head-office client is saved without a mobile number of 10 characters only on the
    // user's word; no other sector asks.
    void mobileWanted_data() {
        // wanted is what mobileWanted() should return for that sector and mobile text.
        QTest::addColumn<QString>("sector");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("HO, 9 digits") << "HO"
                                      << "984100000" << true;
        QTest::newRow("HO, 10 digits") << "HO"
                                       << "9841000000" << false;
        QTest::newRow("PVT, none") << "PVT"
                                   << "" << false;
    }
    void mobileWanted() {
        QFETCH(QString, sector);
        QFETCH(QString, mobile);
        QFETCH(bool, wanted);
        ClientDocument d = newClient();
        d.sectorName = sector;
        d.mobile = mobile;
        QCOMPARE(ClientPosting(d, Dialect()).mobileWanted(), wanted);
    }

    // A new client with two rows typed before the save: the main row and the typed rows take
    // consecutive serials in typed order, all of one client, account, firm, PAN and DDA; the
    // typed rows carry the date and status of the new-row panel; one account is made.
    void newClientWithTypedRows() {
        PostingFixture f;
        f.typeRow(QStringLiteral("BRANCH'S 50%_A"), QStringLiteral("1200.5"));
        f.typeRow(QStringLiteral("SECOND_ROW"), QStringLiteral("800"));
        // With client 3, serial 7 and account 500 present, the save is expected to take the next
        // keys: id 4, serials 8 to 10, account 501.
        f.exec(QStringLiteral("insert into client (id, sn, firmname, ac_code) values (3, 7, "
                              "'EARLIER', 500)"));
        ClientPosting posting(newClient(), Dialect());
        const ClientPosted saved = posting.post();
        QCOMPARE(saved.clientId, 4);
        QCOMPARE(saved.rowSn, 8);
        QCOMPARE(saved.accountCode, 501);

        // annualfee is cast to text so the fee is compared in its stored two-decimal form
        // ("1200.5" becomes "1200.50").
        const auto contract = rows(QStringLiteral(
            "select sn, id, firmname, annualfee::text as fee, status, ddate, firm, regno, dda, "
            "remarks, ac_code, grpid from client where id=4 order by sn"));
        // One main row plus the two typed rows.
        QCOMPARE(contract.size(), 3);
        const QStringList names{newClient().name, QStringLiteral("BRANCH'S 50%_A"),
                                QStringLiteral("SECOND_ROW")};
        const QStringList fees{QStringLiteral("25000.00"), QStringLiteral("1200.50"),
                               QStringLiteral("800.00")};
        for (int i = 0; i < 3; ++i) {
            const QVariantMap& r = contract[i];
            // Serials 8, 9 and 10, in the order the rows were typed, with the main row first.
            QCOMPARE(r["sn"].toInt(), 8 + i);
            QCOMPARE(r["firmname"].toString(), names[i]);
            QCOMPARE(r["fee"].toString(), fees[i]);
            QCOMPARE(r["status"].toString(),
                     i == 0 ? QStringLiteral("Active") : QStringLiteral("Deactive"));
            // Row 0 carries the start date; the typed rows carry the new-row panel's date.
            QCOMPARE(r["ddate"].toDate(), i == 0 ? QDate(2023, 4, 14) : QDate(2024, 4, 11));
            QCOMPARE(r["firm"].toInt(), 1);
            QCOMPARE(r["regno"].toString(), QStringLiteral("601234567"));
            QCOMPARE(r["dda"].toString(), QStringLiteral("DDA'1"));
            QCOMPARE(r["remarks"].toString(), QStringLiteral("Pays on the 5th"));
            QCOMPARE(r["ac_code"].toInt(), 501);
            // grpid stays 0 on the contract rows, while the site row below holds the document's
            // group 1.
            QCOMPARE(r["grpid"].toInt(), 0);
        }
        const auto account = rows(QStringLiteral(
            "select serial, gr_code, sb_code, particular, reg_no, c_person, pan, paymode, debtor "
            "from ac_code where ac_code=501"));
        QCOMPARE(account.size(), 1);
        QCOMPARE(account[0]["serial"].toInt(), 501);
        QCOMPARE(account[0]["gr_code"].toInt(), 101);
        QCOMPARE(account[0]["sb_code"].toInt(), 102);
        QCOMPARE(account[0]["particular"].toString(), newClient().name);
        QCOMPARE(account[0]["c_person"].toString(), QStringLiteral("D'Souza"));
        // The PAN text is stored in a numeric column of the account.
        QCOMPARE(account[0]["pan"].toInt(), 601234567);
        // paymode and debtor are not fields of ClientDocument; the posting sets them for a made
        // account.
        QCOMPARE(account[0]["paymode"].toString(), QStringLiteral("Credit"));
        QCOMPARE(account[0]["debtor"].toInt(), 1);
        const auto site = rows(QStringLiteral(
            "select staff, sector, dis_id, program_version_id, grpid, dos2visual, clienttype, "
            "milage, prog_rate::text as rate, area_id, mobile from clientinfo where id=4"));
        // One site row per client, however many contract rows it has.
        QCOMPARE(site.size(), 1);
        QCOMPARE(site[0]["dis_id"].toInt(), 2);
        QCOMPARE(site[0]["program_version_id"].toInt(), 3);
        QCOMPARE(site[0]["grpid"].toInt(), 1);
        QCOMPARE(site[0]["dos2visual"].toInt(), 1);
        QCOMPARE(site[0]["milage"].toDouble(), 12.5);
        QCOMPARE(site[0]["rate"].toString(), QStringLiteral("1500.00"));
        QCOMPARE(site[0]["area_id"].toInt(), 2);
        // The typed rows are moved out of the work table by the save.
        QCOMPARE(f.count("tclient5_0"), 0);
        // After a save that succeeded, the look-up on the fixture's connection reports that it was
        // saved.
        QCOMPARE(posting.savedAfterFailure(f.db->db()), std::optional<bool>(true));
    }

    // An account chosen for the new client is kept as it is; none is made.
    void chosenAccountIsKept() {
        PostingFixture f;
        ClientDocument d = newClient();
        d.createAccount = false;
        d.accountCode = 500;
        ClientPosting(d, Dialect()).post();
        // The client row points at the chosen account 500.
        QCOMPARE(f.value(QStringLiteral("select ac_code from client")).toInt(), 500);
        // Still only the fixture's account: no account was made.
        QCOMPARE(f.count("ac_code"), 1);
    }

    // Edit rewrites the contract row shown and the site row, and nothing else.
    void editRewritesRowAndSite() {
        PostingFixture f;
        // On an empty table this first save takes id 1 and serial 1.
        const ClientPosted saved = ClientPosting(newClient(), Dialect()).post();
        // A second row of the same client, serial 2, which the edit must leave alone.
        f.exec(QStringLiteral("insert into client (id, sn, firmname, annualfee) values "
                              "(1, 2, 'OTHER ROW', 700)"));
        ClientDocument d = newClient();
        d.mode = EditMode::Edit;
        d.clientId = saved.clientId;
        d.rowSn = saved.rowSn;
        d.accountCode = saved.accountCode;
        d.annualFee = Amount::fromWhole(30000);
        d.address = QStringLiteral("New Road");
        d.status = QStringLiteral("Deactive");
        ClientPosting(d, Dialect()).post();
        // The edited row (serial 1) shows the new fee and status; the other row keeps 700.00 and
        // its null status, shown as the empty text after the space.
        QCOMPARE(f.value(QStringLiteral("select string_agg(annualfee::text || ' ' || "
                                        "coalesce(status, ''), ',' order by sn) from client"))
                     .toString(),
                 QStringLiteral("30000.00 Deactive,700.00 "));
        QCOMPARE(f.value(QStringLiteral("select address from clientinfo")).toString(),
                 QStringLiteral("New Road"));
        // The account made by the first save plus account 500; the edit adds none, although
        // createAccount is still true from newClient().
        QCOMPARE(f.count("ac_code"), 2);
    }

    // A failure anywhere in the save leaves no row of it and keeps the typed rows; the next
    // attempt takes fresh keys.
    void failureLeavesNothing_data() {
        // table gets a before-insert trigger that raises an error whenever the SQL condition in
        // when holds.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("when");
        QTest::newRow("account") << "ac_code"
                                 << "new.ac_code > 500";
        QTest::newRow("last typed row") << "client"
                                        << "new.firmname = 'SECOND_ROW'";
        QTest::newRow("site row") << "clientinfo"
                                  << "true";
    }
    void failureLeavesNothing() {
        QFETCH(QString, table);
        QFETCH(QString, when);
        PostingFixture f;
        // %1 is the row condition and %2 the table the trigger is put on.
        f.exec(QStringLiteral("create function refuse() returns trigger language plpgsql as $$ "
                              "begin if %1 then raise exception 'refused by the test'; end if; "
                              "return new; end $$; "
                              "create trigger refuse before insert on %2 for each row execute "
                              "function refuse();")
                   .arg(when, table));
        f.typeRow(QStringLiteral("BRANCH"), QStringLiteral("1200"));
        f.typeRow(QStringLiteral("SECOND_ROW"), QStringLiteral("800"));
        ClientPosting posting(newClient(), Dialect());
        try {
            posting.post();
            QFAIL("posted");
        } catch (const DbError& e) {
            QVERIFY(!e.connectionLost());
            QCOMPARE(outcomeOfFailedPost(e, {}), Outcome::NothingSaved);
        }
        QCOMPARE(f.count("client"), 0);
        QCOMPARE(f.count("clientinfo"), 0);
        QCOMPARE(f.count("ac_code"), 1);
        // Both typed rows are still in the work table for the next attempt.
        QCOMPARE(f.count("tclient5_0"), 2);
        // The look-up now reports that nothing was saved.
        QCOMPARE(posting.savedAfterFailure(f.db->db()), std::optional<bool>(false));

        f.exec(QStringLiteral("drop trigger refuse on %1").arg(table));
        // The same posting is reused after the trigger is dropped; serials 1, 2 and 3 show that
        // the failed attempt left no gap in the keys.
        const ClientPosted saved = posting.post();
        QCOMPARE(saved.rowSn, 1);
        QCOMPARE(f.value(QStringLiteral("select string_agg(sn::text, ',' order by sn) from "
                                        "client"))
                     .toString(),
                 QStringLiteral("1,2,3"));
    }

    // The connection lost at the commit: nothing is in the database, and the look-up on a
    // connection of its own says so.
    void lostCommitAnswer() {
        PostingFixture f;
        // A second connection, used both to kill the first one and to ask afterwards what was
        // saved.
        QSqlDatabase other = f.db->open(QStringLiteral("other-workstation"));
        const int pid = backendPid(f.db->db());
        ClientPosting posting(newClient(), Dialect());
        // Just before the commit, the hook terminates the server process behind the posting's
        // connection, so the commit's answer is lost.
        posting.setStepHook([&](PostStep s) {
            if (s == PostStep::Committing)
                scalar(QStringLiteral("select pg_terminate_backend(:pid)"),
                       {{QStringLiteral(":pid"), pid}}, other);
        });
        try {
            posting.post();
            QFAIL("posted");
        } catch (const DbError& e) {
            // This time the error is a lost connection, so the outcome cannot be known without
            // asking the database.
            QVERIFY(e.connectionLost());
            // The look-up runs on the surviving connection and must find that nothing was saved.
            QCOMPARE(outcomeOfFailedPost(e, [&] { return posting.savedAfterFailure(other); }),
                     Outcome::NothingSaved);
        }
        QCOMPARE(scalar(QStringLiteral("select count(*) from client"), {}, other).toInt(), 0);
    }

    // The document chosen with Document Add is filed under the main row's serial inside the
    // save; a copy that fails undoes the save.
    void documentFiledWithTheSave() {
        PostingFixture f;
        QTemporaryDir folder;
        // Points the document folder at a temporary directory.
        SqlQuery()
            .prepare(QStringLiteral("update config set value=:v where item='IMAGEPATH'"))
            .bind(QStringLiteral(":v"), folder.path())
            .exec();
        const QString source = folder.filePath(QStringLiteral("agreement.pdf"));
        {
            // The scope closes the file before the save copies it.
            QFile pdf(source);
            QVERIFY(pdf.open(QIODevice::WriteOnly));
            pdf.write("%PDF-1.4 agreement");
        }
        ClientDocument missing = newClient();
        missing.documentFile = folder.filePath(QStringLiteral("no-such.pdf"));
        // Copying a missing file throws FileError and undoes the save, so no client row remains.
        QVERIFY_THROWS_EXCEPTION(FileError, ClientPosting(missing, Dialect()).post());
        QCOMPARE(f.count("client"), 0);

        ClientDocument d = newClient();
        d.documentFile = source;
        ClientPosting(d, Dialect()).post();
        // Filed as Client/<main row serial>.PDF with an upper-case extension; the serial is 1
        // because the failed attempt left no row.
        QFile filed(QDir(folder.path()).filePath(QStringLiteral("Client/1.PDF")));
        QVERIFY(filed.open(QIODevice::ReadOnly));
        QCOMPARE(filed.readAll(), QByteArray("%PDF-1.4 agreement"));
    }

    // Without an IMAGEPATH the document goes under the workstation folder; a later document
    // replaces it only when its copy and the save both succeed, and a failed commit leaves
    // no file for the next client of that serial.
    void documentReplacedOnlyAfterTheSave() {
        PostingFixture f;
        QTemporaryDir home;
        // With IMAGEPATH empty, documents go under this directory, in Images/Client.
        qputenv("ORVANTE_HOME", home.path().toLocal8Bit());
        f.exec(QStringLiteral("update config set value='' where item='IMAGEPATH'"));
        // Writes a source file with the given content and returns its path, even if the file could
        // not be opened.
        const auto pdf = [&](const char* name, const QByteArray& text) {
            const QString file = home.filePath(QLatin1String(name));
            QFile out(file);
            if (out.open(QIODevice::WriteOnly))
                out.write(text);
            return file;
        };
        const QString filed = home.filePath(QStringLiteral("Images/Client/1.PDF"));
        // Reads the filed document, or "(none)" when there is no file yet.
        const auto content = [&] {
            QFile in(filed);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(none)");
        };

        // A commit that fails: no file.
        ClientDocument lost = newClient();
        lost.documentFile = pdf("lost.pdf", "lost");
        ClientPosting failing(lost, Dialect());
        // Dividing by zero just before the commit makes the save fail after the document step.
        failing.setStepHook([](PostStep s) {
            if (s == PostStep::Committing)
                execsql(QStringLiteral("select 1/0"));
        });
        QVERIFY_THROWS_EXCEPTION(DbError, failing.post());
        QCOMPARE(content(), QByteArray("(none)"));
        // No file named with a ".new" suffix may be left behind by the failed attempt.
        QVERIFY(!QFile::exists(filed + QStringLiteral(".new")));

        ClientDocument d = newClient();
        d.documentFile = pdf("first.pdf", "first");
        // Serial 1 again, since the failed attempt saved nothing.
        ClientPosting(d, Dialect()).post();
        QCOMPARE(content(), QByteArray("first"));

        // Edits of row 1: a copy that fails keeps the old document, a good one replaces it.
        ClientDocument edit = newClient();
        edit.mode = EditMode::Edit;
        edit.clientId = 1;
        edit.rowSn = 1;
        edit.createAccount = false;
        // Reuses the account the previous save made, so the edit makes none.
        edit.accountCode = f.value(QStringLiteral("select ac_code from client where sn=1")).toInt();
        edit.documentFile = home.filePath(QStringLiteral("no-such.pdf"));
        // The missing source must fail the edit and leave the "first" document in place.
        QVERIFY_THROWS_EXCEPTION(FileError, ClientPosting(edit, Dialect()).post());
        QCOMPARE(content(), QByteArray("first"));
        edit.documentFile = pdf("second.pdf", "second");
        const ClientPosted saved = ClientPosting(edit, Dialect()).post();
        // An empty documentProblem means the copy raised nothing to report.
        QCOMPARE(saved.documentProblem, QString());
        QCOMPARE(content(), QByteArray("second"));
        // The stored path for serial 1 is the same file the test has been reading.
        QCOMPARE(clientdocumentpath(1), filed);
    }

    // Deactivating a row is refused on what that row owes now, whatever the document says.
    void deactivationReadsTheRowsOwnDue() {
        PostingFixture f;
        ClientPosting(newClient(), Dialect()).post();
        // Client 1, row 1 now owes 5000 (amount 5000, paid 0).
        f.exec(QStringLiteral("insert into invoice (inv_no, id, sn, amount, paid, ddate) values "
                              "('KASL0000001', 1, 1, 5000, 0, '2024-04-01')"));
        ClientDocument d = newClient();
        d.mode = EditMode::Edit;
        d.clientId = 1;
        d.rowSn = 1;
        d.createAccount = false;
        d.accountCode = f.value(QStringLiteral("select ac_code from client where sn=1")).toInt();
        d.status = QStringLiteral("Deactive");
        d.due = Amount(); // what another row, picked last, owed
        // The refusal comes from the invoice, since the document's own due is zero.
        const Refusals refused = ClientPosting(d, Dialect()).validate();
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().message, QStringLiteral("Please Due Clear"));
        // Once the invoice is paid, the same document passes; the due is read again on each
        // validate().
        f.exec(QStringLiteral("update invoice set paid=5000"));
        QVERIFY(ClientPosting(d, Dialect()).validate().isEmpty());
    }

    // One user logged in at two workstations, both typing rows for a new client and saving
    // in turn: each client gets its own rows and neither session empties the other's.
    void twoSessionsOfOneUser() {
        PostingFixture f;
        // Work tables for sessions 1 and 2, beside the fixture's session 0.
        for (int session : {1, 2})
            createtemptable(QStringLiteral("CLIENT"), 5, session);
        const auto typeRow = [](int session, const char* name) {
            ContractRowDocument r;
            r.userId = 5;
            r.sessionNo = session;
            r.name = QLatin1String(name);
            r.fee = Amount::fromWhole(100);
            ContractRowPosting(r, Dialect()).post();
        };
        // Rows of the two sessions are typed in alternation, so any mixing would show in the
        // result.
        typeRow(1, "ONE BRANCH A");
        typeRow(2, "TWO BRANCH A");
        typeRow(1, "ONE BRANCH B");
        typeRow(2, "TWO BRANCH B");
        for (int session : {1, 2}) {
            ClientDocument d = newClient();
            d.sessionNo = session;
            d.name = session == 1 ? QStringLiteral("ONE") : QStringLiteral("TWO");
            ClientPosting(d, Dialect()).post();
        }
        // Pairs each BRANCH row with the lowest-serial row of its client (that client's main row),
        // in serial order.
        QCOMPARE(f.value(QStringLiteral("select string_agg(c.firmname || '>' || b.firmname, ',' "
                                        "order by b.sn) from client b join client c on "
                                        "c.id=b.id and c.sn=(select min(sn) from client x "
                                        "where x.id=b.id) where b.firmname like '%BRANCH%'"))
                     .toString(),
                 QStringLiteral("ONE>ONE BRANCH A,ONE>ONE BRANCH B,TWO>TWO BRANCH A,"
                                "TWO>TWO BRANCH B"));
        // Each save emptied only its own session's work table, and both are empty at the end.
        QCOMPARE(f.count("tclient5_1") + f.count("tclient5_2"), 0);
    }

    // Another workstation taking client and account keys at the same moment: the save waits
    // for it and takes the keys after its rows.
    void keysOfTwoWorkstations() {
        PostingFixture f;
        // Set once the other thread holds the key locks, or once it has failed, so the wait below
        // cannot spin forever.
        std::atomic<bool> holding = false;
        std::atomic<bool> failed = false;
        // Only the connection target crosses into the thread; a QSqlDatabase connection must be
        // opened and used in the thread that uses it.
        const ConnectionTarget target = f.db->target();
        std::thread other([&] {
            const QString name = QStringLiteral("other-workstation");
            {
                QSqlDatabase db = openConnection(name, target);
                try {
                    Transaction t(db);
                    // Both key tables are locked inside the transaction, so the main thread's save
                    // must wait on them until the commit.
                    lockKeys(QStringLiteral("client"), db);
                    lockKeys(QStringLiteral("ac_code"), db);
                    holding = true;
                    // Holds the locks long enough for the main thread to start its save and block.
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    // Takes client id 1, serial 1 and account 501 before the main save can.
                    SqlQuery(db).exec(QStringLiteral(
                        "insert into client (id, sn, firmname, ac_code) values (1, 1, 'OTHER', "
                        "501); insert into ac_code (ac_code, particular) values (501, 'OTHER')"));
                    t.commit();
                } catch (...) {
                    failed = true;
                    holding = true;
                }
                // The connection is closed, and the QSqlDatabase object goes out of scope before
                // removeDatabase, as Qt requires.
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        // Starts the save only after the locks are held.
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const ClientPosted saved = ClientPosting(newClient(), Dialect()).post();
        other.join();
        QVERIFY(!failed);
        // The keys follow the other workstation's rows: id 2, serial 2, account 502.
        QCOMPARE(saved.clientId, 2);
        QCOMPARE(saved.rowSn, 2);
        QCOMPARE(saved.accountCode, 502);
    }

    // Rows typed in the panel: a new client's wait in the work table (its 50 characters of a
    // name); a saved client's are written at once with its account, dated as typed.
    void contractRows_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("dateText");
        // An empty refusal means the row is expected to be accepted.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("typed for a new client") << true << "BRANCH'S"
                                                << "500"
                                                << ""
                                                << "";
        // One character over the 50 that the message allows.
        QTest::newRow("name longer than the work table keeps")
            << true << QString(51, QLatin1Char('B')) << "500"
            << ""
            << "Sub Firm: at most 50 characters.";
        QTest::newRow("fee below 0") << true << "BRANCH"
                                     << "-500"
                                     << ""
                                     << "Sub Firm Fee: may not be below 0.";
        QTest::newRow("added to a saved client") << false << "THIRD'S"
                                                 << "500"
                                                 << "2080/12/01"
                                                 << "";
        QTest::newRow("added, date not a day") << false << "THIRD'S"
                                               << "500"
                                               << "2080/12/32"
                                               << "Sub Firm Start Date: not a day of the calendar.";
        QTest::newRow("added, NUL in the name")
            << false << QStringLiteral("THIRD") + QChar(0) << "500"
            << "2080/12/01"
            << "Sub Firm: remove the control character (it cannot be stored).";
    }
    void contractRows() {
        QFETCH(bool, pending);
        QFETCH(QString, name);
        QFETCH(QString, fee);
        QFETCH(QString, dateText);
        QFETCH(QString, refusal);
        PostingFixture f;
        // A saved client 4 with serial 9 and account 500, for the rows added directly to client.
        f.exec(QStringLiteral("insert into client (id, sn, firmname, ac_code) values (4, 9, "
                              "'MAIN', 500)"));
        ContractRowDocument r;
        r.userId = 5;
        r.pending = pending;
        // A pending row belongs to no client yet, so its id is 0.
        r.clientId = pending ? 0 : 4;
        r.name = name;
        r.fee = Amount::parse(fee).value();
        r.firm = 1;
        r.accountCode = 500;
        r.dateText = dateText;
        r.status = QStringLiteral("Active");
        ContractRowPosting posting(r, Dialect());
        const Refusals refused = posting.validate();
        // Only the first refusal's message is compared.
        QCOMPARE(refused.isEmpty() ? QString() : refused.first().message, refusal);
        const char* table = pending ? "tclient5_0" : "client";
        const int before = f.count(table);
        // A refused row must throw and leave its table's count unchanged.
        if (!refusal.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(PostingRefused, posting.post());
            QCOMPARE(f.count(table), before);
            return;
        }
        const int sn = posting.post();
        // The first row in the empty work table gets serial 1; a row added to client 4 follows
        // serial 9.
        QCOMPARE(sn, pending ? 1 : 10);
        const auto written = rows(QStringLiteral("select * from ") + QLatin1String(table) +
                                  QStringLiteral(" where sn=") + QString::number(sn));
        QCOMPARE(written.size(), 1);
        QCOMPARE(written[0]["firmname"].toString(), name);
        QCOMPARE(Amount::fromSql(written[0]["annualfee"]), Amount::fromWhole(500));
        if (!pending) {
            QCOMPARE(written[0]["id"].toInt(), 4);
            QCOMPARE(written[0]["ac_code"].toInt(), 500);
            // The typed date "2080/12/01" is expected to be stored as 2024-03-14.
            QCOMPARE(written[0]["ddate"].toDate(), QDate(2024, 3, 14));
        }
    }
};

ORV_TEST(ClientSaving)
#include "tst_ClientSaving.moc"
