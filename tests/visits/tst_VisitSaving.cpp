/*
 * Tests how VisitPosting checks and saves a typed visit. It covers refusals that write nothing,
 * visit numbering across firms and fiscal years, the client's mobile number, edits of an existing
 * record, the SMS rule, and how a failed write is reported. Each test makes its own VisitFixture,
 * takes the accepted visit from visitOf(), changes one thing and then reads clientvisit and
 * clientinfo back. The data-driven slots pair a _data slot of named rows with a slot that QFETCHes
 * them, and a Change lambda carries each row's edit to the document.
 */
#include "TestMain.h"
#include "VisitFixture.h"
#include "VisitPosting.h"

#include <QSqlRecord>

using namespace orv;
using orv::test::VisitFixture;

using Change = std::function<void(VisitDocument&)>;
// Lets QTest::addColumn<Change> and QFETCH store and hand back the std::function, which QTest can
// only do for a registered metatype.
Q_DECLARE_METATYPE(Change)

namespace {

// A solved remote visit of the fixture's client by Hari, one the posting takes.
VisitDocument visitOf(const VisitFixture& f) {
    // Starts from the document for the fixture's session, then sets every field the posting checks
    // to a value it accepts.
    VisitDocument d = VisitDocument::forSession(f.session);
    d.dateText = VisitFixture::kToday;
    d.clientId = 4;
    d.rowSn = 9;
    // The apostrophes show that quotes in the text reach the database unchanged;
    // editKeepsNumberAndTime compares the stored service with this text.
    d.service = QStringLiteral("Stock report fixed; O'Brien's printer");
    // value() presumes the parse of "0.25" succeeded.
    d.hours = Amount::parse(u"0.25").value();
    d.amc = Amount::fromWhole(12000);
    d.visitCharge = Amount::fromWhole(500);
    d.staff = 1;
    d.assistedBy = 2;
    d.flags[14] = true;
    d.solved = true;
    d.serviceCategory = QStringLiteral("Hardware Issue");
    // Method 2 is the remote method, as the tellsClient rows name it, so this solved visit is one
    // whose SMS goes out.
    d.supportMethod = 2;
    // Matches the number already stored for client 4, so a test that wants the mobile written must
    // type another one.
    d.mobile = QStringLiteral("9841000001");
    return d;
}

// Counts every row of clientvisit; a result of 0 after a refusal shows that nothing was inserted.
int visits(VisitFixture& f) {
    return f.value(QStringLiteral("select count(*) from clientvisit")).toInt();
}

} // namespace

class VisitSaving : public QObject {
    Q_OBJECT
private slots:
    // Each fault of a typed visit is refused with a message naming its field and nothing is
    // written, also when the screen posts without asking validate() first.
    void refusals_data() {
        // Each row holds the edit made to visitOf()'s document, the object name of the control the
        // refusal points to, and the exact message.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("no service")
            << Change([](VisitDocument& d) { d.service.clear(); }) << "txtservice"
            << "Empty Service";
        QTest::newRow("no hours") << Change([](VisitDocument& d) { d.hours = Amount(); })
                                  << "txthrs"
                                  << "Fill Effective Hrs";
        // A slash-formatted text that is not a calendar day gets the same message as the blank
        // "//" of the next row.
        QTest::newRow("date not a day")
            << Change([](VisitDocument& d) { d.dateText = QStringLiteral("2080/12/31"); })
            << "txtbs_date"
            << "Date: not a day of the calendar.";
        QTest::newRow("date left blank")
            << Change([](VisitDocument& d) { d.dateText = QStringLiteral("//"); }) << "txtbs_date"
            << "Date: not a day of the calendar.";
        QTest::newRow("visit charge below 0")
            << Change([](VisitDocument& d) { d.visitCharge = -Amount::fromWhole(5); })
            << "txtvisitcharge"
            << "Visit Charge: may not be below 0.";
        // 10,000,000,000 is the first whole amount above the column's limit of 9,999,999,999.99
        // that the message quotes.
        QTest::newRow("visit charge beyond the column")
            << Change([](VisitDocument& d) { d.visitCharge = Amount::fromWhole(10000000000); })
            << "txtvisitcharge"
            << "Visit Charge: at most 9,999,999,999.99.";
        QTest::newRow("hours below 0")
            << Change([](VisitDocument& d) { d.hours = -Amount::fromWhole(1); }) << "txthrs"
            << "Total Effective Hrs.: may not be below 0.";
        QTest::newRow("AMC beyond the column")
            << Change([](VisitDocument& d) { d.amc = Amount::fromWhole(10000000000); }) << "txtamc"
            << "AMC: at most 9,999,999,999.99.";
        // Shared suffix of the three control-character rows; each message is the field's label
        // followed by this text.
        const QString control =
            QStringLiteral(": remove the control character (it cannot be stored).");
        QTest::newRow("NUL in the service")
            << Change([](VisitDocument& d) { d.service += QChar(0); }) << "txtservice"
            << QStringLiteral("Service Detail") + control;
        QTest::newRow("bell in the further details")
            << Change([](VisitDocument& d) { d.furtherDetail = QStringLiteral("cable\a"); })
            << "txtfurther_detail" << QStringLiteral("Further Details") + control;
        QTest::newRow("NUL in the mobile")
            << Change([](VisitDocument& d) { d.mobile = QStringLiteral("98410") + QChar(0); })
            << "txtmobileno" << QStringLiteral("Mobile No.") + control;
        // Edit mode names a record that the empty clientvisit table lacks; the refusal belongs to
        // no control, so its field is empty.
        QTest::newRow("edited record not there")
            << Change([](VisitDocument& d) {
                   d.mode = EditMode::Edit;
                   d.recordNo = QStringLiteral("KACV0000099");
               })
            << ""
            << "Record No.: KACV0000099 is not in the database.";
    }
    void refusals() {
        QFETCH(Change, change);
        QFETCH(QString, field);
        QFETCH(QString, message);
        VisitFixture f;
        VisitDocument d = visitOf(f);
        // A mobile number different from the stored one, so that any write of it would show in the
        // check at the end.
        d.mobile = QStringLiteral("9800000000");
        change(d);
        VisitPosting posting(d, Dialect());
        const Refusals refused = posting.validate();
        // Exactly one refusal, so each row's change trips only its own check and the rest of
        // visitOf() passes.
        QCOMPARE(refused.size(), 1);
        QCOMPARE(refused.first().field, field);
        QCOMPARE(refused.first().message, message);
        // post() refuses by itself and does not depend on the caller having heeded validate().
        QVERIFY_THROWS_EXCEPTION(PostingRefused, posting.post());
        // Neither the visit nor the mobile number was written: the row count is 0 and client 4
        // keeps its old number.
        QCOMPARE(visits(f), 0);
        QCOMPARE(f.value(QStringLiteral("select mobile from clientinfo where id=4")).toString(),
                 QStringLiteral("9841000001"));
    }

    // One sequence per fiscal year over all firms, compared by its serial; the number carries
    // the saving firm's letter, and the number shown is the one saved.
    void numbering_data() {
        // existing is a list of (inv_no, fy, firm) value tuples inserted before posting, firm is
        // the saving firm, and saved is the number expected both shown and stored.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("firm");
        QTest::addColumn<QString>("saved");
        QTest::newRow("first of the year") << "" << 1 << "KACV0000001";
        QTest::newRow("after 9") << "('KACV0000009', 'K', 1)" << 1 << "KACV0000010";
        // Firm 1 gets 16 after firm 2's 15, so the serial runs across all firms rather than per
        // firm.
        QTest::newRow("two firms")
            << "('KACV0000003', 'K', 1), ('KACV0000015', 'K', 2)" << 1 << "KACV0000016";
        QTest::newRow("firm of type B after A's 10")
            << "('KACV0000010', 'K', 1)" << 2 << "KBCV0000011";
        // The highest serial wins whatever firm letter it carries: 50 beats B's 3, and in the next
        // row B's 60 gives firm A its 61.
        QTest::newRow("A's 50 above B's 3, by serial")
            << "('KACV0000050', 'K', 1), ('KBCV0000003', 'K', 2)" << 1 << "KACV0000051";
        QTest::newRow("B's 60 above A's 50")
            << "('KACV0000050', 'K', 1), ('KBCV0000060', 'K', 2)" << 1 << "KACV0000061";
        // Rows of another fy value are ignored, so the year starts again at serial 1.
        QTest::newRow("other year") << "('JACV0000020', 'J', 1)" << 1 << "KACV0000001";
    }
    void numbering() {
        QFETCH(QString, existing);
        QFETCH(int, firm);
        QFETCH(QString, saved);
        VisitFixture f;
        f.session.curfirm = firm;
        // Firm 2 has type B and every other firm type A; the letter appears after the fy letter,
        // as KA or KB.
        f.session.curfirmtype = firm == 2 ? QStringLiteral("B") : QStringLiteral("A");
        // Empty means a first-of-year case with no rows, and also avoids running an insert with
        // nothing after "values".
        if (!existing.isEmpty())
            f.exec(QStringLiteral("insert into clientvisit (inv_no, fy, firm) values ") + existing);
        QCOMPARE(nextVisitNumberOfFirm(Dialect(), QStringLiteral("K"), firm, f.session.curfirmtype),
                 saved);
        VisitPosting posting(visitOf(f), Dialect());
        QCOMPARE(posting.post(), saved);
        // Exactly one row carries the number, with fy K and the saving firm.
        QCOMPARE(f.value(QStringLiteral("select count(*) from clientvisit where inv_no='%1' and "
                                        "fy='K' and firm=%2")
                             .arg(saved)
                             .arg(firm))
                     .toInt(),
                 1);
    }

    // The site row takes a mobile number of 10 characters, as a text; any other length
    // leaves it.
    void mobileNumber_data() {
        // typed goes into the document; stored is what clientinfo holds for client 4 afterwards.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Keeping the leading zero shows that the number is stored as text and not converted to a
        // number.
        QTest::newRow("10 characters, leading zero") << "0123456789"
                                                     << "0123456789";
        // Nine characters leave the fixture's number in place, and so does the empty text in the
        // next row.
        QTest::newRow("9 characters") << "985100000"
                                      << "9841000001";
        QTest::newRow("none") << ""
                              << "9841000001";
    }
    void mobileNumber() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        VisitFixture f;
        VisitDocument d = visitOf(f);
        d.mobile = typed;
        VisitPosting(d, Dialect()).post();
        QCOMPARE(f.value(QStringLiteral("select mobile from clientinfo where id=4")).toString(),
                 stored);
    }

    // An edit keeps the record's number and time of day and writes what the document says.
    void editKeepsNumberAndTime() {
        VisitFixture f;
        // Seeds record 7 with old values: user 9, time 09:15:00, staff 1, method 3 and a date of
        // 2024-04-01.
        f.exec(QStringLiteral(R"(
            insert into clientvisit (inv_no, ddate, fy, firm, userid, sn, id, service, hrs,
                                     billtime, staff, service_method)
                values ('KACV0000007', '2024-04-01', 'K', 1, 9, 9, 4, 'Old text', 1.5,
                        '09:15:00', 1, 3);
        )"));
        VisitDocument d = visitOf(f);
        d.mode = EditMode::Edit;
        d.recordNo = QStringLiteral("KACV0000007");
        // The typed date differs from the stored one, yet ddate stays 2024-04-01 afterwards.
        d.dateText = QStringLiteral("2080/12/19");
        d.staff = 2;
        // The edit returns the record's own number, and the count stays at 1, so the row is
        // updated in place and no second row is added.
        QCOMPARE(VisitPosting(d, Dialect()).post(), QStringLiteral("KACV0000007"));
        QCOMPARE(visits(f), 1);
        SqlQuery q;
        q.exec(QStringLiteral("select billtime, staff, userid, service, service_method, "
                              "visitcharge::text as charge, mapping, ddate from clientvisit"));
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("billtime")).toString(), QStringLiteral("09:15:00"));
        QCOMPARE(q.value(QStringLiteral("staff")).toInt(), 2);
        // userid becomes 5 rather than the seeded 9, so the edit rewrites it.
        QCOMPARE(q.value(QStringLiteral("userid")).toInt(), 5);
        QCOMPARE(q.value(QStringLiteral("service")).toString(), visitOf(f).service);
        QCOMPARE(q.value(QStringLiteral("service_method")).toInt(), 2);
        // Casting the numeric to text shows its stored scale: the charge of 500 reads back as
        // "500.00".
        QCOMPARE(q.value(QStringLiteral("charge")).toString(), QStringLiteral("500.00"));
        // mapping is not in the seed insert; the edit writes it as 1.
        QCOMPARE(q.value(QStringLiteral("mapping")).toInt(), 1);
        QCOMPARE(q.value(QStringLiteral("ddate")).toDate(), QDate(2024, 4, 1));
    }

    // The SMS of a solved issue goes out unless the work was an extra activity.
    void tellsClient_data() {
        // The method column uses the same numbering as supportMethod; 4 is the extra-activities
        // method named by its row.
        QTest::addColumn<bool>("solved");
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("tells");
        QTest::newRow("solved remotely") << true << 2 << true;
        QTest::newRow("solved, extra activities") << true << 4 << false;
        QTest::newRow("not solved") << false << 1 << false;
    }
    void tellsClient() {
        QFETCH(bool, solved);
        QFETCH(int, method);
        QFETCH(bool, tells);
        // A default document with only these two fields set: tellsClient() needs no fixture or
        // database.
        VisitDocument d;
        d.solved = solved;
        d.supportMethod = method;
        QCOMPARE(d.tellsClient(), tells);
    }

    // A failed write undoes the visit and the mobile number alike; the connection lost at the
    // commit leaves nothing, and the look-up on a connection of its own says so.
    void failures() {
        VisitFixture f;
        // A trigger that raises on every clientinfo update, so the mobile write fails after the
        // visit row has been inserted.
        f.exec(QStringLiteral(R"(
            create function refuse_mobile() returns trigger language plpgsql as $$
            begin raise exception 'mobile numbers are locked'; end $$;
            create trigger refuse_mobile before update on clientinfo
                for each row execute function refuse_mobile();
        )"));
        VisitDocument d = visitOf(f);
        // A new number, so the posting does try the clientinfo update that the trigger refuses.
        d.mobile = QStringLiteral("9800000000");
        VisitPosting refused(d, Dialect());
        try {
            refused.post();
            QFAIL("posted");
        } catch (const DbError& e) {
            // A refused statement is judged NothingSaved without any look-up, and the count below
            // confirms that the visit insert was undone with it.
            QCOMPARE(outcomeOfFailedPost(e, {}), Outcome::NothingSaved);
        }
        QCOMPARE(visits(f), 0);
        // Removed so that the later posts in this test can update clientinfo.
        f.exec(QStringLiteral("drop trigger refuse_mobile on clientinfo"));

        // A second connection, standing in for another workstation, that outlives the one that is
        // cut.
        QSqlDatabase other = f.db->open(QStringLiteral("other-workstation"));
        // Backend pid of the default connection, the one whose loss is simulated at the commit.
        const int pid = scalar(QStringLiteral("select pg_backend_pid()")).toInt();
        VisitPosting lost(visitOf(f), Dialect());
        // When the posting reaches Committing, the other connection ends the main backend, so the
        // commit never arrives.
        lost.setStepHook([&](PostStep s) {
            if (s == PostStep::Committing)
                scalar(QStringLiteral("select pg_terminate_backend(:pid)"),
                       {{QStringLiteral(":pid"), pid}}, other);
        });
        try {
            lost.post();
            QFAIL("posted");
        } catch (const DbError& e) {
            QVERIFY(e.connectionLost());
            // The number was already assigned before the failure: the first of the year.
            QCOMPARE(lost.number(), QStringLiteral("KACV0000001"));
            // Because the connection was lost, the outcome comes from the look-up on the surviving
            // connection; it finds no record, so NothingSaved.
            QCOMPARE(outcomeOfFailedPost(e, [&] { return lost.savedAfterFailure(other); }),
                     Outcome::NothingSaved);
        }
        QCOMPARE(scalar(QStringLiteral("select count(*) from clientvisit"), {}, other).toInt(), 0);

        QSqlDatabase main = f.db->db();
        // The terminated connection must be opened again before the next post.
        QVERIFY(reconnect(main));
        VisitPosting saved(visitOf(f), Dialect());
        saved.post();
        // After a post that succeeds, the same look-up reports the record as saved.
        QCOMPARE(saved.savedAfterFailure(other), std::optional<bool>(true));
    }
};

ORV_TEST(VisitSaving)
#include "tst_VisitSaving.moc"
