/*
 * Tests the hardware bill: the per-item arithmetic that splits a line's margin into income and
 * expenses, item and bill validation, work tables keyed by user and workstation where lines wait,
 * and the posting that turns one workstation's lines into numbered hardwarebill rows. A work table
 * is created before lines are added. A posting reads the lines of the station its document names,
 * and after a successful post that table is empty while other stations keep theirs. A failure
 * after the rows are written leaves no rows and keeps the lines. The screen tests drive the entry
 * form by keyboard and by its post and addItem calls, with answers queued on the fixture's
 * prompter.
 */
#include "BillingFixture.h"
#include "BsDateEdit.h"
#include "Controls.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "Fields.h"
#include "HardwareBillEntry_frm.h"
#include "HardwareBillPosting.h"
#include "TestMain.h"
#include "TextRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

using orv::Amount;
using orv::HardwareBillDocument;
using orv::HardwareBillPosting;
using orv::HardwareItem;
using orv::HardwareWorkTable;
using orv::Prompter;
using orv::THardwareBillEntry_frm;
using orv::test::BillingFixture;
using orv::test::enterField;

namespace {

// Parses with two decimals and dereferences the result, so the text must be parseable.
Amount money(const QString& text) {
    return *Amount::parse(text, 2);
}

// The margin is taken from the type, so a caller that changes the type afterwards must set the
// margin again, as arithmetic does.
HardwareItem item(const char* particular, const char* type, int qty, const char* rate,
                  const char* inhouse, const char* cost) {
    HardwareItem i;
    i.particular = QString::fromLatin1(particular);
    i.type = QString::fromLatin1(type);
    i.margin = HardwareItem::marginFor(i.type);
    i.qty = qty;
    i.rate = money(QString::fromLatin1(rate));
    i.inhouse = money(QString::fromLatin1(inhouse));
    i.cost = money(QString::fromLatin1(cost));
    return i;
}

// Site 1 with contract row 11, the session in year K on its firm 1.
void addClient(BillingFixture& f) {
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, staff, address) values (1, 1, 'Patan Dhoka');
        insert into client (sn, id, firmname, annualfee, status, firm)
            values (11, 1, 'Om Pharma', 12000, 'Active', 1);
    )"));
    orv::loadsessionfiscalbounds(f.session);
}

// The station chooses whose work-table lines the posting reads. The entry id defaults to 1 and the
// bill date is the fixture's today text.
HardwareBillDocument bill(BillingFixture& f, const QString& station, int entryId = 1) {
    HardwareBillDocument d = HardwareBillDocument::forSession(f.session, station);
    d.entryId = entryId;
    d.clientId = 1;
    d.sn = 11;
    d.clientName = QStringLiteral("Om Pharma");
    d.billDateText = BillingFixture::kToday;
    return d;
}

// Keeps only the blamed field names, in order, so tests compare which fields were refused and in
// what order.
QStringList refusals(const orv::Refusals& list) {
    QStringList out;
    for (const orv::Refusal& r : list)
        out << r.field;
    return out;
}

} // namespace

class HardwareBill : public QObject {
    Q_OBJECT

private slots:
    // Total = amount − inhouse − cost, and the expense share = total × margin, rounded once.
    // Income = inhouse + (total − share) and expenses = cost + share, so income plus expenses
    // always equals the amount.
    void arithmetic_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("inhouse");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("margin");
        // amount|total|expense share|income|expenses
        QTest::addColumn<QString>("figures");
        // Parts at 70%: 2 × 1500 = 3000, total 3000 − 500 − 1800 = 700, share 490, income 500 +
        // 210 = 710, expenses 1800 + 490 = 2290.
        QTest::newRow("parts") << "P" << 2 << "1500.00"
                               << "500.00"
                               << "1800.00"
                               << "70.00"
                               << "3000.00|700.00|490.00|710.00|2290.00";
        // Services at 50% on the same figures: share 350, income 500 + 350 = 850, expenses 1800 +
        // 350 = 2150.
        QTest::newRow("service") << "S" << 2 << "1500.00"
                                 << "500.00"
                                 << "1800.00"
                                 << "50.00"
                                 << "3000.00|700.00|350.00|850.00|2150.00";
        // 100.01 × 70 % = 70.007: the share is rounded once, income takes the rest.
        QTest::newRow("share rounded to the paisa") << "P" << 1 << "100.01"
                                                    << "0.00"
                                                    << "0.00"
                                                    << "70.00"
                                                    << "100.01|100.01|70.01|30.00|70.01";
        // 3 × 0.10 = 0.30 minus 0.10 and 0.20 leaves a total of 0, so nothing is shared: income is
        // the inhouse 0.10 and expenses the cost 0.20.
        QTest::newRow("nothing left over") << "S" << 3 << "0.10"
                                           << "0.10"
                                           << "0.20"
                                           << "50.00"
                                           << "0.30|0.00|0.00|0.10|0.20";
        QTest::newRow("no margin to split") << "P" << 1 << "999.99"
                                            << "0.00"
                                            << "999.99"
                                            << "70.00"
                                            << "999.99|0.00|0.00|0.00|999.99";
        // A negative total is shared too: −50 × 70% = −35, giving income −15 and expenses 150 − 35
        // = 115.
        QTest::newRow("a loss") << "P" << 1 << "100.00"
                                << "0.00"
                                << "150.00"
                                << "70.00"
                                << "100.00|-50.00|-35.00|-15.00|115.00";
    }
    void arithmetic() {
        QFETCH(QString, type);
        QFETCH(int, qty);
        QFETCH(QString, rate);
        QFETCH(QString, inhouse);
        QFETCH(QString, cost);
        QFETCH(QString, margin);
        QFETCH(QString, figures);
        HardwareItem i = item("Keyboard", "P", qty, "0", "0", "0");
        i.type = type;
        i.rate = money(rate);
        i.inhouse = money(inhouse);
        i.cost = money(cost);
        // Type P maps to a 70.00 margin and S to 50.00.
        QCOMPARE(HardwareItem::marginFor(type).toString(2), margin);
        i.margin = HardwareItem::marginFor(type);
        QCOMPARE(QStringList({i.amount().toString(2), i.total().toString(2),
                              i.expenseShare().toString(2), i.income().toString(2),
                              i.expenses().toString(2)})
                     .join(QLatin1Char('|')),
                 figures);
    }

    void itemRefusals_data() {
        // Rate 1500 and inhouse 500 are fixed, and only the particular, quantity and cost vary per
        // row.
        QTest::addColumn<QString>("particular");
        QTest::addColumn<int>("qty");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QStringList>("fields");
        // A cost of 1500.01 leaves a total of −0.01, which blames txttotal.
        QTest::newRow("a negative total") << "Monitor" << 1 << "1500.01" << QStringList{"txttotal"};
        QTest::newRow("no particular") << "  " << 1 << "0" << QStringList{"txtparticular"};
        // A particular of 51 characters is refused, and so is one of spaces only.
        QTest::newRow("a particular the bill cannot keep")
            << QString(51, QLatin1Char('x')) << 1 << "0" << QStringList{"txtparticular"};
        QTest::newRow("too many") << "Cable" << 1000000 << "0" << QStringList{"txtqty"};
        // A cost of 1000.00 leaves a total of exactly 0, which is accepted.
        QTest::newRow("a total of 0 is an item") << "Cable" << 1 << "1000.00" << QStringList{};
    }
    void itemRefusals() {
        QFETCH(QString, particular);
        QFETCH(int, qty);
        QFETCH(QString, cost);
        QFETCH(QStringList, fields);
        HardwareItem i = item("", "P", qty, "1500.00", "500.00", "0");
        i.particular = particular;
        i.cost = money(cost);
        QCOMPARE(refusals(HardwareWorkTable::validate(i)), fields);
    }

    // Lines are numbered from 1 per workstation; a user's other workstation keeps its own.
    void linesPerWorkstation() {
        BillingFixture f;
        addClient(f);
        // Both tables belong to user 5 and differ only by station, so their line numbers and
        // totals are separate.
        const HardwareWorkTable here(orv::Dialect(), 5, QStringLiteral("DESK-1"));
        const HardwareWorkTable there(orv::Dialect(), 5, QStringLiteral("DESK-2"));
        here.create();
        there.create();
        QCOMPARE(here.add(item("Keyboard", "P", 2, "1500", "500", "1800")), 1);
        QCOMPARE(here.add(item("Cabling", "S", 1, "1000", "0", "200")), 2);
        QCOMPARE(there.add(item("Mouse", "P", 1, "500", "0", "300")), 1);
        // A cost of 101 against a rate of 100 gives a negative total, so add refuses it.
        QVERIFY_THROWS_EXCEPTION(orv::PostingRefused,
                                 here.add(item("Monitor", "P", 1, "100", "0", "101")));
        // Keyboard 3000 + cabling 1000 = 4000. Income is 710 + 400 and expenses 2290 + 600, where
        // cabling's total of 800 is split at 50%.
        QCOMPARE(here.totals().amount, money("4000.00"));
        QCOMPARE(here.totals().income, money("1110.00"));
        QCOMPARE(here.totals().expenses, money("2890.00"));
        QCOMPARE(there.totals().amount, money("500.00"));
        here.remove(1);
        QCOMPARE(here.totals().amount, money("1000.00"));
        QCOMPARE(there.totals().amount, money("500.00"));
    }

    void postBills() {
        BillingFixture f;
        addClient(f);
        const HardwareWorkTable lines(orv::Dialect(), 5, QStringLiteral("DESK-1"));
        const HardwareWorkTable other(orv::Dialect(), 5, QStringLiteral("DESK-2"));
        lines.create();
        lines.add(item("Keyboard", "P", 2, "1500", "500", "1800"));
        lines.add(item("Mouse", "P", 1, "400", "0", "300"));
        lines.add(item("Cabling", "S", 1, "1000", "0", "200"));
        lines.remove(2);
        other.add(item("Printer", "P", 1, "9000", "0", "8000"));

        HardwareBillPosting first(bill(f, lines.station(), 7), orv::Dialect());
        QVERIFY(first.validate().isEmpty());
        const orv::HardwareBillPosted posted = first.post();
        // The first bill of year K takes number 1 in the HD series.
        QCOMPARE(posted.billNo, QStringLiteral("KAHD0000001"));
        QCOMPARE(posted.rows, 2);
        // Each row repeats the bill's header fields and carries the margin, income and expenses
        // worked out for its line. Money columns come back as two-decimal text.
        QCOMPARE(f.rows(QStringLiteral(
                     "select entryid, serial, firm, fy, ddate, inv_no, clid, sn, clientname, "
                     "particular, type, qty, rate, amount, inhouse, cost, margin, income, "
                     "expenses from hardwarebill order by serial")),
                 (QList<QVariantMap>{{{"entryid", 7},
                                      {"serial", 1},
                                      {"firm", 1},
                                      {"fy", "K"},
                                      {"ddate", QDate(2024, 4, 11)},
                                      {"inv_no", "KAHD0000001"},
                                      {"clid", 1},
                                      {"sn", 11},
                                      {"clientname", "Om Pharma"},
                                      {"particular", "Keyboard"},
                                      {"type", "P"},
                                      {"qty", 2},
                                      {"rate", "1500.00"},
                                      {"amount", "3000.00"},
                                      {"inhouse", "500.00"},
                                      {"cost", "1800.00"},
                                      {"margin", "70.00"},
                                      {"income", "710.00"},
                                      {"expenses", "2290.00"}},
                                     {{"entryid", 7},
                                      {"serial", 2},
                                      {"firm", 1},
                                      {"fy", "K"},
                                      {"ddate", QDate(2024, 4, 11)},
                                      {"inv_no", "KAHD0000001"},
                                      {"clid", 1},
                                      {"sn", 11},
                                      {"clientname", "Om Pharma"},
                                      {"particular", "Cabling"},
                                      {"type", "S"},
                                      {"qty", 1},
                                      {"rate", "1000.00"},
                                      {"amount", "1000.00"},
                                      {"inhouse", "0.00"},
                                      {"cost", "200.00"},
                                      {"margin", "50.00"},
                                      {"income", "400.00"},
                                      {"expenses", "600.00"}}}));
        // The work table of this workstation is empty; the other one's line waits.
        QCOMPARE(lines.totals().amount, Amount());
        QCOMPARE(other.totals().amount, money("9000.00"));

        // The next bill of the year, whatever firm, takes the next number.
        f.session.curfirm = 2;
        HardwareBillPosting second(bill(f, other.station(), 7), orv::Dialect());
        QCOMPARE(second.post().billNo, QStringLiteral("KAHD0000002"));
        QCOMPARE(f.value(QStringLiteral("select firm from hardwarebill where inv_no = "
                                        "'KAHD0000002'"))
                     .toInt(),
                 2);
    }

    void refusedBills_data() {
        QTest::addColumn<QString>("billDate");
        QTest::addColumn<int>("client");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<QStringList>("fields");
        // Month 13 does not exist, which blames the date field.
        QTest::newRow("a day the calendar lacks")
            << "2080/13/01" << 1 << true << QStringList{"txtbs_date1"};
        QTest::newRow("no client") << BillingFixture::kToday << 0 << true << QStringList{"txtid"};
        // A bill with no lines blames the particular field, and post itself throws.
        QTest::newRow("no lines") << BillingFixture::kToday << 1 << false
                                  << QStringList{"txtparticular"};
    }
    void refusedBills() {
        QFETCH(QString, billDate);
        QFETCH(int, client);
        QFETCH(bool, withLines);
        QFETCH(QStringList, fields);
        BillingFixture f;
        addClient(f);
        const HardwareWorkTable lines(orv::Dialect(), 5, QStringLiteral("DESK-1"));
        lines.create();
        if (withLines)
            lines.add(item("Keyboard", "P", 2, "1500", "500", "1800"));
        HardwareBillDocument d = bill(f, lines.station());
        d.billDateText = billDate;
        d.clientId = client;
        d.sn = client == 0 ? 0 : 11;
        HardwareBillPosting posting(d, orv::Dialect());
        QCOMPARE(refusals(posting.validate()), fields);
        // Only the empty-lines case is posted. For every row, the bill table must stay empty.
        if (!withLines)
            QVERIFY_THROWS_EXCEPTION(orv::PostingRefused, posting.post());
        QCOMPARE(f.value(QStringLiteral("select count(*) from hardwarebill")).toInt(), 0);
    }

    // A failure after the rows are written takes them back and leaves the lines.
    void failedPostKeepsLines() {
        BillingFixture f;
        addClient(f);
        const HardwareWorkTable lines(orv::Dialect(), 5, QStringLiteral("DESK-1"));
        lines.create();
        lines.add(item("Keyboard", "P", 2, "1500", "500", "1800"));
        HardwareBillPosting posting(bill(f, lines.station()), orv::Dialect());
        // The hook is called at each posting step. Throwing once the document is written simulates
        // a failure after the rows reach the database.
        posting.setStepHook([](orv::PostStep s) {
            if (s == orv::PostStep::DocumentWritten)
                throw orv::DbError(QStringLiteral("the server went away"));
        });
        QVERIFY_THROWS_EXCEPTION(orv::DbError, posting.post());
        // The written rows are rolled back and the work-table line keeps its 3000.
        QCOMPARE(f.value(QStringLiteral("select count(*) from hardwarebill")).toInt(), 0);
        QCOMPARE(lines.totals().amount, money("3000.00"));
        // The optional holds false: the posting can report that the bill was not saved after the
        // failure.
        QCOMPARE(posting.savedAfterFailure(orv::mainDb()), std::optional<bool>(false));
    }

    // The screen as a user types two bills in one opening.
    void screenPostsTwoBills() {
        BillingFixture f;
        addClient(f);
        // An existing row with entry id 41 makes the screen offer 42. Its number is outside the K
        // series, so the screen's bills still start at 1.
        f.exec(QStringLiteral("insert into hardwarebill (entryid, serial, inv_no) values (41, "
                              "1, 'JAHD0000009')"));
        auto screen = std::make_unique<THardwareBillEntry_frm>(f.session, f.prompter);
        screen->show();
        QCOMPARE(screen->txtEntryId->text(), QStringLiteral("42"));
        QCOMPARE(screen->txtbs_date->text(), BillingFixture::kToday);
        // The type list opens on index 0, whose 50.00 margin matches services; index 1 is parts.
        QCOMPARE(screen->txtmargin->text(), QStringLiteral("50.00"));

        // Return walks the focus from particular to type and then through quantity, rate, inhouse
        // and cost, and each step checks where the focus is. The Return on cost adds the item.
        const auto typeItem = [&](const QString& particular, int typeIndex, const QString& qty,
                                  const QString& rate, const QString& inhouse,
                                  const QString& cost) {
            enterField(*screen, screen->txtparticular);
            QTest::keyClicks(screen->txtparticular, particular);
            QTest::keyClick(screen->txtparticular, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), screen->cbotype);
            screen->cbotype->setCurrentIndex(typeIndex);
            QTest::keyClick(screen->cbotype, Qt::Key_Return);
            for (auto [field, text] : {std::pair<QLineEdit*, QString>{screen->txtqty, qty},
                                       {screen->txtrate, rate},
                                       {screen->txtinhouse, inhouse},
                                       {screen->txtcost, cost}}) {
                QCOMPARE(QApplication::focusWidget(), field);
                field->selectAll();
                QTest::keyClicks(field, text);
                QTest::keyClick(field, Qt::Key_Return);
            }
        };
        // The fixture's picker fills the client, and leaving the id field fills sn later, so QTRY
        // waits for it.
        const auto pick = [&] {
            f.pickClient(QStringLiteral("Om Pharma"));
            enterField(*screen, screen->txtid);
            QTRY_COMPARE(screen->txtsn->text(), QStringLiteral("11"));
        };

        pick();
        typeItem(QStringLiteral("Keyboard"), 1, QStringLiteral("2"), QStringLiteral("1500"),
                 QStringLiteral("500"), QStringLiteral("1800"));
        QCOMPARE(QApplication::focusWidget(), screen->txtparticular);
        QCOMPARE(screen->txtincome1->text(), QStringLiteral("710.00"));
        // A negative total is not added: the focus goes to the total.
        typeItem(QStringLiteral("Monitor"), 1, QStringLiteral("1"), QStringLiteral("100"),
                 QStringLiteral("0"), QStringLiteral("101"));
        QCOMPARE(QApplication::focusWidget(), screen->txttotal);
        QCOMPARE(f.prompter.shown.size(), 1);
        QVERIFY(f.prompter.last().startsWith(QStringLiteral("Total:")));
        // Cabling at index 0 is a service. The two accepted lines total 3000 + 1000, and expenses
        // 2290 + 600.
        typeItem(QStringLiteral("Cabling"), 0, QStringLiteral("1"), QStringLiteral("1000"),
                 QStringLiteral("0"), QStringLiteral("200"));
        QCOMPARE(screen->DBGrid1->model()->rowCount(), 2);
        QCOMPARE(screen->txtamount1->text(), QStringLiteral("4,000.00"));
        QCOMPARE(screen->txtexpenses1->text(), QStringLiteral("2,890.00"));

        // An empty Particular goes to Post.
        enterField(*screen, screen->txtparticular);
        QTest::keyClick(screen->txtparticular, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->btnpost);

        f.prompter.shown.clear();
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        // Post asks for confirmation under its own caption. After a Yes, the grid, the client and
        // the totals are cleared for the next bill.
        QTest::mouseClick(screen->btnpost, Qt::LeftButton);
        QCOMPARE(f.prompter.texts(), QStringList{QStringLiteral("Are You Sure")});
        QCOMPARE(f.prompter.shown.first().caption, QStringLiteral("All Information Correct"));
        QCOMPARE(screen->DBGrid1->model()->rowCount(), 0);
        QCOMPARE(screen->txtid->text(), QString());
        QCOMPARE(screen->txtamount1->text(), QStringLiteral("0.00"));

        // The second bill of this opening: the same entry id, the next number.
        pick();
        typeItem(QStringLiteral("Mouse"), 1, QStringLiteral("1"), QStringLiteral("400"),
                 QStringLiteral("0"), QStringLiteral("300"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        // post() is called directly and returns true once the queued Yes is used.
        QVERIFY(screen->post());
        QCOMPARE(f.rows(QStringLiteral("select entryid, inv_no, serial from hardwarebill where "
                                       "entryid = 42 order by inv_no, serial")),
                 (QList<QVariantMap>{{{"entryid", 42}, {"inv_no", "KAHD0000001"}, {"serial", 1}},
                                     {{"entryid", 42}, {"inv_no", "KAHD0000001"}, {"serial", 2}},
                                     {{"entryid", 42}, {"inv_no", "KAHD0000002"}, {"serial", 1}}}));
    }

    // Lines not posted wait for the next opening; a line goes after its question.
    void screenKeepsAndRemovesLines() {
        BillingFixture f;
        addClient(f);
        {
            // The first screen lives in this block so that it is destroyed before the second one
            // opens.
            THardwareBillEntry_frm screen(f.session, f.prompter);
            screen.show();
            screen.txtparticular->setText(QStringLiteral("Keyboard"));
            screen.cbotype->setCurrentIndex(1);
            screen.txtqty->setText(QStringLiteral("2"));
            screen.txtrate->setAmount(money("1500"));
            QVERIFY(screen.addItem());
            screen.txtparticular->setText(QStringLiteral("Mouse"));
            screen.txtqty->setText(QStringLiteral("1"));
            screen.txtrate->setAmount(money("400"));
            QVERIFY(screen.addItem());
            // A post refused for want of a client writes nothing and keeps the lines.
            QVERIFY(!screen.post());
            QCOMPARE(f.prompter.last(), QStringLiteral("Client: pick the client the bill is for."));
        }
        // A new screen reloads the waiting lines: 3000 + 400 = 3,400.00, with inhouse and cost
        // left at their defaults.
        THardwareBillEntry_frm screen(f.session, f.prompter);
        screen.show();
        QAbstractItemModel* m = screen.DBGrid1->model();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(screen.txtamount1->text(), QStringLiteral("3,400.00"));
        screen.DBGrid1->setCurrentIndex(m->index(0, 1));
        // A double-click asks Delete Record: No keeps both rows, and Yes removes the first and
        // leaves 400.00.
        f.prompter.answers.enqueue(Prompter::Answer::No);
        emit screen.DBGrid1->doubleClicked(m->index(0, 1));
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(f.prompter.shown.last().caption, QStringLiteral("Delete Record"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        emit screen.DBGrid1->doubleClicked(m->index(0, 1));
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(screen.txtamount1->text(), QStringLiteral("400.00"));
    }

    void badBillDateKeepsFocus() {
        BillingFixture f;
        addClient(f);
        THardwareBillEntry_frm screen(f.session, f.prompter);
        screen.show();
        enterField(screen, screen.txtbs_date1);
        // Day 33 is not a valid day. Leaving the field sends the focus back to it, and QTRY waits
        // because the focus change comes after the event.
        screen.txtbs_date1->setText(QStringLiteral("2080/02/33"));
        enterField(screen, screen.txtparticular);
        QTRY_COMPARE(QApplication::focusWidget(), screen.txtbs_date1);
    }

    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        BillingFixture f;
        addClient(f);
        THardwareBillEntry_frm screen(f.session, f.prompter);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        screen.txtid->setText(QStringLiteral("1"));
        screen.txtsn->setText(QStringLiteral("11"));
        screen.txtClientname->setText(QStringLiteral("Om Pharma"));
        // Two lines are added. The third is typed but not added, so the picture shows a line being
        // entered.
        for (const HardwareItem& i : {item("Keyboard and mouse set", "P", 2, "1500", "500", "1800"),
                                      item("Network cabling", "S", 1, "12000", "2000", "4500")}) {
            screen.txtparticular->setText(i.particular);
            screen.cbotype->setCurrentText(i.type);
            screen.txtqty->setText(QString::number(i.qty));
            screen.txtrate->setAmount(i.rate);
            screen.txtinhouse->setAmount(i.inhouse);
            screen.txtcost->setAmount(i.cost);
            QVERIFY(screen.addItem());
        }
        screen.txtparticular->setText(QStringLiteral("UPS 1 kVA"));
        screen.txtqty->setText(QStringLiteral("1"));
        screen.txtrate->setAmount(money("9500"));
        screen.txtcost->setAmount(money("7000"));
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("hardware-bill.png"))));
    }
};

ORV_TEST(HardwareBill)
#include "tst_HardwareBill.moc"
