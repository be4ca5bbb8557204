/*
 * Tests the cash receipt book form, and the same form in its "Cheques in Hand" mode, against a
 * BookFixture database. seed() adds a cheque receipt and a receipt of another firm to the
 * fixture's rows, and Screen wraps a shown form with helpers to refresh, tick filters, read totals
 * and pick a month. Each slot builds its own fixture, so database changes made by posting,
 * cancelling or bouncing do not reach other slots. The fixture's prompter stands in for the user:
 * queued answers, inputs and file names are consumed in order, and the messages shown and dialogs
 * answered are recorded for the checks.
 */
#include "BookFixture.h"
#include "CashReceiptBook_frm.h"
#include "Fields.h"
#include "TestMain.h"
#include "WorkbookReader.h"

#include <QCheckBox>
#include <QFont>
#include <QHash>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

using orv::Amount;
using orv::DataGrid;
using orv::TCashReceiptBook_frm;
using orv::test::BookFixture;
using orv::test::child;
using orv::test::combo;
using orv::test::edit;
using orv::test::trigger;

namespace {

// Besides the fixture's receipts: a cheque of 2,000 with TDS 67.27 deposited after the
// working day and not posted, and a receipt of a deactivated client. Clearing months:
// 2080/03 for KARE0000001 and the cheque, 2080/04 for KARE0000002.
void seed(BookFixture& f) {
    // The paid amounts match the receipts added below: 2067.27 for the cheque receipt KARE0000005
    // (total 2000 plus TDS 67.27) and 500 for KBRE0000001. KARE0000005 has cash=0 and
    // ledgerpost=0, so it is an unposted cheque; KBRE0000001 is cash, already posted, with no
    // clearing month.
    f.exec(QStringLiteral(R"(
        update invoice set paid=2067.27 where inv_no='KASL0000002';
        update invoice set paid=500 where inv_no='KBSL0000001';
        insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, total, discount, tds,
                                 ddate, cash, ledgerpost, staff, staff1, ac_code, deposit_date,
                                 chequeno, bankname, docno, remarks, bs_month) values
            ('KARE0000005', 'K', 1, 1, 11, 'KASL0000002', 2067.27, 2000, 0, 67.27, '2024-04-08',
             0, 0, 2, 1, 500, '2024-04-15', 'CHQ-77', 'NABIL', 'P-5', '', '2080/03'),
            ('KBRE0000001', 'K', 2, 3, 31, 'KBSL0000001', 500, 500, 0, 0, '2024-04-09',
             1, 1, 2, 1, 501, '2024-04-09', '', '', 'P-6', '', null);
        update cashreceipt set bs_month='2080/03' where r_no='KARE0000001';
        update cashreceipt set bs_month='2080/04' where r_no='KARE0000002';
    )"));
}

// Owns one receipt book form built from the fixture's session, prompter, date range and
// workstation, shown at once so that clicks and key presses reach it.
struct Screen {
    // Declared before screen because members are initialised in declaration order and the form's
    // constructor reads the fixture through f.
    BookFixture& f;
    TCashReceiptBook_frm screen;
    DataGrid* grid;

    explicit Screen(BookFixture& fixture)
        : f(fixture), screen(f.session, f.prompter, *f.dateRange, *f.workstation) {
        screen.show();
        // Looked up after show(), and kept for the life of the form.
        grid = child<DataGrid>(screen, "DBGrid1");
    }
    // Button1 is the form's refresh button; several filters take effect only after it is clicked.
    void refresh() { QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton); }
    void tick(const char* name) {
        QTest::mouseClick(child<QCheckBox>(screen, name), Qt::LeftButton);
    }
    Amount total(const char* name) {
        // Strips the thousands separators before parsing with two decimals, so "2,067.27" becomes
        // 2067.27; the field must hold a parseable amount.
        return *Amount::parse(edit(screen, name)->text().remove(QLatin1Char(',')), 2);
    }
    // Picks the entry whose text starts with the serial and a blank, so "03" matches "03 ..." but
    // not "030"; if several match, the last one stays current.
    void chooseMonth(const QString& serial) {
        QComboBox* months = combo(screen, "cbomonth");
        for (int i = 0; i < months->count(); ++i)
            if (months->itemText(i).startsWith(serial + QLatin1Char(' ')))
                months->setCurrentIndex(i);
    }
};

} // namespace

class ReceiptBook : public QObject {
    Q_OBJECT
private slots:
    // Whatever the filters, the totals sum the rows listed, and the two discount totals make
    // up the discount.
    void totalsFollowFilters_data() {
        // setting is "key=value", a bare checkbox name, or empty for the date range alone; listed
        // is the sorted r_no set expected.
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("the range") << ""
                                   << QStringList{"KARE0000001", "KARE0000002", "KARE0000004",
                                                  "KARE0000005", "KBRE0000001"};
        // The apostrophe in the search must be taken literally.
        QTest::newRow("name search")
            << "search=om's" << QStringList{"KARE0000001", "KARE0000002", "KARE0000005"};
        // '%' and '_' are literal too, so only the receipt whose name holds "100%_" is listed.
        QTest::newRow("name search taken literally")
            << "search=100%_" << QStringList{"KARE0000004"};
        // "collector" selects in cbostaff1 and "staff" in cbostaff, as the branch below maps them.
        QTest::newRow("collected by") << "collector=Gita Sharma" << QStringList{"KARE0000001"};
        QTest::newRow("invoice staff")
            << "staff=Gita Sharma" << QStringList{"KARE0000005", "KBRE0000001"};
        QTest::newRow("discount") << "chkdiscount" << QStringList{"KARE0000001", "KARE0000004"};
        QTest::newRow("100 % discount") << "chk100_disc" << QStringList{"KARE0000004"};
        QTest::newRow("partial discount") << "chkpartdisc" << QStringList{"KARE0000001"};
        QTest::newRow("cheque only") << "chkCheque" << QStringList{"KARE0000005"};
        QTest::newRow("cheque unposted") << "chkunpost" << QStringList{"KARE0000005"};
        // The bank filter uses the clearing month: year 2080 with month 03 lists the two receipts
        // seeded with bs_month 2080/03.
        QTest::newRow("bank date year 2080/03")
            << "bank=03" << QStringList{"KARE0000001", "KARE0000005"};
    }
    void totalsFollowFilters() {
        QFETCH(QString, setting);
        QFETCH(QStringList, listed);
        BookFixture f;
        seed(f);
        Screen b(f);
        b.refresh();
        // section(0,0) is the text before the first '=', and section(1) is everything after it, so
        // a value containing '=' stays whole.
        const QString key = setting.section(QLatin1Char('='), 0, 0);
        const QString value = setting.section(QLatin1Char('='), 1);
        if (key == QLatin1String("search")) {
            // The search filters as it is typed, with no refresh.
            QTest::keyClicks(edit(b.screen, "txtsearch"), value);
        } else if (key == QLatin1String("collector") || key == QLatin1String("staff")) {
            // The staff combos only take effect on the next read, hence the refresh.
            combo(b.screen, key == QLatin1String("staff") ? "cbostaff" : "cbostaff1")
                ->setCurrentText(value);
            b.refresh();
        } else if (key == QLatin1String("bank")) {
            combo(b.screen, "cboyear")->setCurrentText(QStringLiteral("2080"));
            b.chooseMonth(value);
            b.tick("chkbank");
        } else if (!key.isEmpty()) {
            // Any other key is a checkbox's object name, ticked with a mouse click.
            b.tick(key.toLatin1().constData());
        }
        // No filter may raise a message; the joined texts are printed if one does.
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
        QStringList got;
        for (const QVariant& v : orv::test::columnValues(*b.grid, QStringLiteral("r_no")))
            got << v.toString();
        // Sorted because only the set of rows matters here, not the grid's order.
        std::sort(got.begin(), got.end());
        QCOMPARE(got, listed);
        // Each total box must equal the sum of its column over the rows the filter left.
        QCOMPARE(b.total("txtamount"), orv::test::columnSum(*b.grid, QStringLiteral("total")));
        QCOMPARE(b.total("txtdiscount"), orv::test::columnSum(*b.grid, QStringLiteral("discount")));
        QCOMPARE(b.total("txttds"), orv::test::columnSum(*b.grid, QStringLiteral("tds")));
        // The 100 % and partial discount totals split the discount total between them.
        QCOMPARE(b.total("txtdisc_100") + b.total("txtdisc_part"), b.total("txtdiscount"));
        if (key == QLatin1String("bank"))
            QCOMPARE(b.total("txtbankamount"), Amount::fromWhole(2200));
    }

    // Deposited after the working day: orange; a deactivated client, or a receipt of
    // discount alone: red.
    void rowColours() {
        BookFixture f;
        seed(f);
        Screen b(f);
        b.refresh();
        // (255,128,0) is orange; an empty QColor stands for no background at all.
        const QList<std::pair<QString, QColor>> expected{
            {QStringLiteral("KARE0000005"), QColor(255, 128, 0)},
            {QStringLiteral("KBRE0000001"), QColor(Qt::red)},
            {QStringLiteral("KARE0000004"), QColor(Qt::red)},
            {QStringLiteral("KARE0000002"), QColor()}};
        for (const auto& [rNo, colour] : expected) {
            QVERIFY(orv::test::selectRow(*b.grid, QStringLiteral("r_no"), rNo));
            const QVariant bg = b.grid->currentIndex().data(Qt::BackgroundRole);
            // An invalid BackgroundRole is mapped to an empty QColor so "no colour" can be
            // compared.
            QCOMPARE(bg.isValid() ? bg.value<QColor>() : QColor(), colour);
        }
    }

    // F6 posts a cheque once: not without "Cheque Only", and not again from a row that was
    // not read since.
    void chequePosting() {
        BookFixture f;
        seed(f);
        Screen b(f);
        b.refresh();
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("r_no"), QStringLiteral("KARE0000005")));
        // Without "Cheque Only" ticked, F6 refuses with a message naming that filter and writes
        // nothing to the ledger.
        trigger(b.screen, "ChequePosting");
        QVERIFY(f.prompter.last().contains(QLatin1String("Cheque Only")));
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(), 0);

        b.tick("chkCheque");
        // Ticking the box re-reads the list, so the row is selected again before posting.
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("r_no"), QStringLiteral("KARE0000005")));
        // Cleared so any message from the posting itself would show.
        f.prompter.shown.clear();
        trigger(b.screen, "ChequePosting");
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
        // Posting writes four ledger lines whose debits sum to 2067.27, the receipt's amount, that
        // is the total 2000 plus the TDS 67.27.
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(), 4);
        QCOMPARE(f.value(QStringLiteral("select sum(debit)::text from ledger")).toString(),
                 QStringLiteral("2067.27"));
        // A second F6 on the same row is refused by name and adds no ledger lines.
        trigger(b.screen, "ChequePosting");
        QCOMPARE(f.prompter.last(),
                 QStringLiteral("Receipt KARE0000005 is already posted to the ledger."));
        QCOMPARE(f.value(QStringLiteral("select count(*) from ledger")).toInt(), 4);
    }

    // Enter in the clearing month writes a month of YYYY/MM and refuses anything else.
    void clearingMonth_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The field fills in the slash, so "208101" is stored as 2081/01.
        QTest::newRow("a month") << "208101"
                                 << "2081/01";
        // Month 13 is refused and the seeded 2080/04 stays.
        QTest::newRow("month 13") << "208013"
                                  << "2080/04";
        // An incomplete month is refused as well.
        QTest::newRow("half typed") << "20"
                                    << "2080/04";
    }
    void clearingMonth() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        BookFixture f;
        seed(f);
        Screen b(f);
        b.refresh();
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("r_no"), QStringLiteral("KARE0000002")));
        QLineEdit* month = edit(b.screen, "txtbsmonth");
        // The field shows the current receipt's clearing month when the row is selected.
        QCOMPARE(month->text(), QStringLiteral("2080/04"));
        month->clear();
        // Typing starts from the first position so the digits fill the masked field from its
        // start.
        month->setCursorPosition(0);
        QTest::keyClicks(month, typed);
        QTest::keyClick(month, Qt::Key_Return);
        QCOMPARE(
            f.value(QStringLiteral("select bs_month from cashreceipt where r_no='KARE0000002'"))
                .toString(),
            stored);
        if (stored == QLatin1String("2081/01")) {
            QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
            // After the write the list is re-read, and the same receipt stays current with its new
            // month.
            QCOMPARE(b.screen.currentRow().value("r_no").toString(), QStringLiteral("KARE0000002"));
            QCOMPARE(b.screen.currentRow().value("bs_month").toString(), QStringLiteral("2081/01"));
        } else {
            // Each refusal raises a message headed with the field's caption.
            QVERIFY(f.prompter.last().startsWith(QLatin1String("Clearing Month:")));
        }
    }

    // Read a page at a time, the list is the whole statement's in either sort; a receipt on
    // a later page is found again after its clearing month is written.
    void paging_data() {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("clicks");
        // The page size 10 holds all rows in one page; size 1 reads one row per page, and size 2
        // with one or two title clicks sorts on total one way and then the other.
        QTest::newRow("one page") << 10 << 0;
        QTest::newRow("a row a page") << 1 << 0;
        QTest::newRow("total up") << 2 << 1;
        QTest::newRow("total down") << 2 << 2;
    }
    void paging() {
        QFETCH(int, pageSize);
        QFETCH(int, clicks);
        BookFixture f;
        seed(f);
        Screen b(f);
        // Set before the first read so that refresh loads in pages.
        orv::test::setPageSize(*b.grid, pageSize);
        b.refresh();
        for (int i = 0; i < clicks; ++i)
            orv::test::clickTitle(*b.grid, QStringLiteral("total"));
        // The form's own list statement, run directly, gives the whole expected list; the grid
        // must show the same r_no and total values in the same order, whatever the page size.
        const QStringList whole =
            orv::test::statementColumn(f, b.screen.listStatement(), QStringLiteral("r_no"));
        QCOMPARE(orv::test::columnTexts(*b.grid, QStringLiteral("r_no")), whole);
        QCOMPARE(orv::test::columnTexts(*b.grid, QStringLiteral("total")),
                 orv::test::statementColumn(f, b.screen.listStatement(), QStringLiteral("total")));

        // The last row is on the last page whenever the page size is smaller than the row count.
        const QString last = whole.last();
        QVERIFY(orv::test::selectRow(*b.grid, QStringLiteral("r_no"), last));
        QLineEdit* month = edit(b.screen, "txtbsmonth");
        month->clear();
        month->setCursorPosition(0);
        QTest::keyClicks(month, QStringLiteral("208102"));
        QTest::keyClick(month, Qt::Key_Return);
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
        // After writing the month the grid still points at the last position and the same receipt,
        // so re-reading found it again beyond the first page.
        QCOMPARE(b.grid->currentIndex().row(), int(whole.size()) - 1);
        QCOMPARE(b.screen.currentRow().value("r_no").toString(), last);
        QCOMPARE(b.screen.currentRow().value("bs_month").toString(), QStringLiteral("2081/02"));
    }

    // A supervisor cancels on Yes; No, the default, leaves the receipt.
    void cancel() {
        BookFixture f;
        seed(f);
        Screen b(f);
        b.refresh();
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("r_no"), QStringLiteral("KARE0000002")));
        // No reason typed: nothing asked further.
        const qsizetype shown = f.prompter.shown.size();
        trigger(b.screen, "ReceiptCancel");
        // With no input queued, no reason comes back and no further dialog is shown.
        QCOMPARE(f.prompter.shown.size(), shown);
        f.prompter.inputs.enqueue(QStringLiteral("Typed twice"));
        trigger(b.screen, "ReceiptCancel");
        // With a reason but no queued answer, the confirmation appears and takes its default, No.
        QCOMPARE(f.prompter.shown.last().caption, QStringLiteral("Cancel Receipt"));
        const QString live =
            QStringLiteral("select count(*) from cashreceipt where cancelled_at is null");
        // Six receipts are still live: the fixture's and the two from seed().
        QCOMPARE(f.value(live).toInt(), 6);
        f.prompter.inputs.enqueue(QStringLiteral("Typed twice"));
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        // Yes with a reason cancels the receipt: one live receipt fewer, and the invoice's paid
        // amount falls to 300.00.
        trigger(b.screen, "ReceiptCancel");
        QCOMPARE(f.value(live).toInt(), 5);
        QCOMPARE(
            f.value(QStringLiteral("select paid::text from invoice where inv_no='KASL0000001'"))
                .toString(),
            QStringLiteral("300.00"));
        // Still listed with its number, struck out.
        QCOMPARE(orv::test::allRows(*b.grid), 5);
        // The cancelled receipt is still in the grid, struck out and carrying the typed reason.
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("r_no"), QStringLiteral("KARE0000002")));
        QVERIFY(b.grid->currentIndex().data(Qt::FontRole).value<QFont>().strikeOut());
        QCOMPARE(b.screen.currentRow().value("cancel_reason").toString(),
                 QStringLiteral("Typed twice"));
    }

    // Cheques in Hand lists the cheques neither cleared nor bounced, of any day, post-dated
    // ones orange. F6 clears one that is due and refuses one dated later; "Cheque Bounce"
    // takes a day and a reason. In the book a bounced receipt is struck out, its money stands
    // apart from the totals, and it cannot be cancelled.
    void chequesInHand() {
        BookFixture f;
        seed(f);
        // Two more cheque receipts on KASL0000002, adding 500 + 300 = 800 to its paid amount:
        // KARE0000006 with a cheque dated after its deposit and KARE0000007 with cheque and
        // deposit on the same day.
        f.exec(QStringLiteral(R"(
            update invoice set paid=paid+800 where inv_no='KASL0000002';
            insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, total, discount, tds,
                                     ddate, cash, ledgerpost, staff, staff1, ac_code, deposit_date,
                                     cheque_date, chequeno, bankname, docno, remarks) values
                ('KARE0000006', 'K', 1, 1, 11, 'KASL0000002', 500, 500, 0, 0, '2024-03-30',
                 0, 0, 2, 1, 500, '2024-04-10', '2024-04-20', 'CHQ-81', 'NIC', 'P-7', ''),
                ('KARE0000007', 'K', 1, 1, 11, 'KASL0000002', 300, 300, 0, 0, '2024-04-10',
                 0, 0, 2, 1, 500, '2024-04-10', '2024-04-10', 'CHQ-82', 'NIC', 'P-8', '');
        )"));
        TCashReceiptBook_frm screen(f.session, f.prompter, *f.dateRange, *f.workstation);
        // Switches the form to the Cheques in Hand list before it is shown, which sets the title
        // and ticks chkinhand.
        screen.showChequesInHand();
        screen.show();
        DataGrid* grid = child<DataGrid>(screen, "DBGrid1");
        const auto listed = [&] {
            QStringList got;
            for (const QVariant& v : orv::test::columnValues(*grid, QStringLiteral("r_no")))
                got << v.toString();
            return got;
        };
        QCOMPARE(screen.windowTitle(), QStringLiteral("Cheques in Hand"));
        QVERIFY(child<QCheckBox>(screen, "chkinhand")->isChecked());
        // Only uncleared, unbounced cheques are listed, in this order; the cash and cleared
        // receipts are not.
        QCOMPARE(listed(), (QStringList{"KARE0000006", "KARE0000005", "KARE0000007"}));
        const QList<std::pair<QString, QColor>> colours{
            {QStringLiteral("KARE0000006"), QColor(255, 128, 0)}, // cheque dated after today
            {QStringLiteral("KARE0000005"), QColor(255, 128, 0)}, // deposited after today
            {QStringLiteral("KARE0000007"), QColor()}};
        for (const auto& [rNo, colour] : colours) {
            QVERIFY(orv::test::selectRow(*grid, QStringLiteral("r_no"), rNo));
            const QVariant bg = grid->currentIndex().data(Qt::BackgroundRole);
            QCOMPARE(bg.isValid() ? bg.value<QColor>() : QColor(), colour);
        }

        QVERIFY(orv::test::selectRow(*grid, QStringLiteral("r_no"), QStringLiteral("KARE0000006")));
        // F6 refuses a cheque whose date is later than the working day, saying so.
        trigger(screen, "ChequePosting");
        QVERIFY2(f.prompter.last().contains(QLatin1String("the cheque is dated")),
                 qPrintable(f.prompter.texts().join('|')));
        QVERIFY(orv::test::selectRow(*grid, QStringLiteral("r_no"), QStringLiteral("KARE0000007")));
        f.prompter.shown.clear();
        // A cheque that is due is cleared with no message, and its cheque_state becomes Cleared.
        trigger(screen, "ChequePosting");
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
        QCOMPARE(f.value(QStringLiteral("select cheque_state from cashreceipt where "
                                        "r_no='KARE0000007'"))
                     .toString(),
                 QStringLiteral("Cleared"));

        // Wraps the fixture's dialog handler: the bounce dialog is filled and submitted here, and
        // every other dialog goes to the previous handler.
        const auto answerBefore = f.answer;
        f.answer = [&](QDialog& d) {
            if (d.objectName() != QLatin1String("TChequeBounce_frm"))
                return answerBefore(d);
            QLineEdit* day = edit(d, "txtbounce_date");
            // Selecting all first so the typed day replaces the field's default.
            day->selectAll();
            QTest::keyClicks(day, QStringLiteral("20801228"));
            QTest::keyClicks(edit(d, "txtreason"), QStringLiteral("Account closed"));
            QTest::mouseClick(child<QPushButton>(d, "btnBounce"), Qt::LeftButton);
            return d.result();
        };
        QVERIFY(orv::test::selectRow(*grid, QStringLiteral("r_no"), QStringLiteral("KARE0000005")));
        // Yes confirms the bounce; the confirmation's caption is checked below.
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        trigger(screen, "ChequeBounce");
        QCOMPARE(f.prompter.shown.last().caption, QStringLiteral("Cheque Bounce"));
        // The bounce is recorded in cheque_state_history with its reason, the typed day stored in
        // the table's own date form.
        QCOMPARE(f.value(QStringLiteral("select state || ' ' || ddate || ' ' || reason from "
                                        "cheque_state_history where r_no='KARE0000005' and "
                                        "state='Bounced'"))
                     .toString(),
                 QStringLiteral("Bounced 2024-04-10 Account closed"));
        // The bounce takes the receipt's 2067.27 off the invoice: 2067.27 + 800 − 2067.27 leaves
        // 800.00.
        QCOMPARE(
            f.value(QStringLiteral("select paid::text from invoice where inv_no='KASL0000002'"))
                .toString(),
            QStringLiteral("800.00"));
        // KARE0000007 was cleared and KARE0000005 bounced, so only the post-dated cheque remains
        // in hand.
        QCOMPARE(listed(), QStringList{"KARE0000006"});

        // The book over the range: the bounced receipt stays, struck out and counted apart.
        child<QCheckBox>(screen, "chkinhand")->setChecked(false);
        // With the box unticked, the refresh reads the whole book over the date range again.
        QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
        QVERIFY(orv::test::selectRow(*grid, QStringLiteral("r_no"), QStringLiteral("KARE0000005")));
        QVERIFY(grid->currentIndex().data(Qt::FontRole).value<QFont>().strikeOut());
        const auto total = [&](const char* name) {
            return *Amount::parse(edit(screen, name)->text().remove(QLatin1Char(',')), 2);
        };
        // The bounced receipt's 2000 stands in its own total, and the amount total plus the
        // bounced total equals the total column's sum.
        QCOMPARE(total("txtbounced"), Amount::fromWhole(2000));
        QCOMPARE(total("txtamount") + total("txtbounced"),
                 orv::test::columnSum(*grid, QStringLiteral("total")));
        // The TDS total drops to zero once the bounced receipt's 67.27 is left out.
        QCOMPARE(total("txttds"), Amount());
        f.prompter.shown.clear();
        // A bounced receipt cannot be cancelled, and its row is still in the table.
        trigger(screen, "ReceiptCancel");
        QVERIFY2(f.prompter.last().contains(QLatin1String("cannot be cancelled")),
                 qPrintable(f.prompter.texts().join('|')));
        QCOMPARE(f.value(QStringLiteral("select count(*) from cashreceipt where "
                                        "r_no='KARE0000005'"))
                     .toInt(),
                 1);
    }

    void supervisorOnly() {
        BookFixture f;
        // A non-supervisor session hides the posting, cancelling and bounce actions.
        f.session.supervisor = false;
        Screen b(f);
        QVERIFY(!child<QAction>(b.screen, "ChequePosting")->isVisible());
        QVERIFY(!child<QAction>(b.screen, "ReceiptCancel")->isVisible());
        QVERIFY(!child<QAction>(b.screen, "ChequeBounce")->isVisible());
        // The opening month is the working day's.
        QCOMPARE(combo(b.screen, "cboyear")->currentText(), QStringLiteral("2080"));
        QVERIFY(combo(b.screen, "cbomonth")->currentText().startsWith(QLatin1String("12 ")));
    }

    void reportItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("lines");
        // Each menu item writes report lines naming its report and a range; MonthlyCollection
        // gives year/month bounds rather than days.
        QTest::newRow("preview") << "Preview"
                                 << QStringList{"REPORT=CLIENT_RECEIPT_BOOK", "INIT=2024-04-01",
                                                "FINAL=2024-04-11", "INV_NO=2"};
        QTest::newRow("employee collection")
            << "EmployeeCollection"
            << QStringList{"REPORT=EMPLOYEEVSCOLLECTION", "INIT=2024-04-01", "FINAL=2024-04-11",
                           "INV_NO=0"};
        QTest::newRow("monthly collection")
            << "MonthlyCollection"
            << QStringList{"REPORT=MONTHCOLLECTION", "INIT=2080/12", "FINAL=2080/12", "INV_NO=2"};
    }
    void reportItems() {
        QFETCH(QString, item);
        QFETCH(QStringList, lines);
        BookFixture f;
        Screen b(f);
        b.refresh();
        // A staff name is chosen before the report so that the report lines are written with that
        // filter set.
        combo(b.screen, "cbostaff")->setCurrentText(QStringLiteral("Gita Sharma"));
        trigger(b.screen, item.toLatin1().constData());
        const QStringList written = f.reportLines();
        // Lines common to every report are checked as well; each missing line is printed with
        // everything written.
        for (const QString& line :
             lines + QStringList{"CAPTION=", "COMPANY=Orvante Solutions Pvt. Ltd.",
                                 "POWEREDBY=CRYSTAL", "OUTPUT=Preview", "ADATE=", "BDATE=", "FIRM=",
                                 "FROM_DATE=From: 2080/12/19 To 2080/12/29"})
            QVERIFY2(written.contains(line), qPrintable(line + " in " + written.join('|')));
    }

    void exportList() {
        BookFixture f;
        seed(f);
        Screen b(f);
        b.refresh();
        // With only the cheque receipt listed, the export must hold it and not the cash receipt
        // KARE0000001.
        b.tick("chkCheque");
        const QString file = f.home.filePath(QStringLiteral("receipts.html"));
        // The prompter supplies the file name the save dialog would ask for; the .html name gives
        // an HTML export.
        f.prompter.files.enqueue(file);
        trigger(b.screen, "Export");
        QFile html(file);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(html.readAll());
        for (const char* expected : {"Receipt Book", "KARE0000005", "CHQ-77"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        QVERIFY(!text.contains(QLatin1String("KARE0000001")));
    }

    // The list as a workbook: the title lines above bold headings, amounts as numbers, the
    // receipt's day as a date, a client's name in Devanagari as it is.
    void exportWorkbook() {
        BookFixture f;
        seed(f);
        // A client name in Devanagari, written into client sn 11, must reach the workbook as it
        // stands.
        const QString name =
            QStringLiteral("\u0913\u092e \u092b\u093e\u0930\u094d\u092e\u0947\u0938\u0940");
        f.exec(QStringLiteral("update client set firmname='%1' where sn=11").arg(name));
        Screen b(f);
        b.refresh();
        b.tick("chkCheque");
        f.prompter.files.enqueue(f.home.filePath(QStringLiteral("receipts.xlsx")));
        // The prompter's file-entry queue gets the value 5 before the export asks for it.
        f.prompter.fileEntries.enqueue(5);
        trigger(b.screen, "Export");
        const QJsonObject book =
            orv::test::readWorkbook(f.home.filePath(QStringLiteral("receipts.xlsx")));
        const QJsonObject cells = book[QStringLiteral("cells")].toObject();
        QVERIFY2(!cells.isEmpty(), qPrintable(book[QStringLiteral("error")].toString()));
        const auto value = [&](const QString& ref) {
            return cells[ref][QStringLiteral("value")].toVariant().toString();
        };
        // Rows 1 to 4 hold the company, its address, the title and the date range, and row 5 the
        // print date.
        QCOMPARE((QStringList{value("A1"), value("A2"), value("A3"), value("A4")}),
                 (QStringList{"Orvante Solutions Pvt. Ltd.", "Putalisadak, Kathmandu",
                              "Receipt Book", "From: 2080/12/19 To 2080/12/29"}));
        QVERIFY(value("A5").startsWith(QLatin1String("Date: ")));
        // Row 7 the headings, row 8 the one cheque receipt, nothing under it.
        QHash<QString, QJsonObject> byHeading;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            // chopped(1) drops the last character of a cell reference, giving the column letters;
            // this holds only for single-digit rows, such as "B7" giving "B".
            const QString column = it.key().chopped(1);
            // Each row-7 cell is a heading and must be bold; it is mapped to the cell under it in
            // row 8.
            if (it.key().endsWith(QLatin1Char('7'))) {
                QVERIFY2(it.value().toObject()[QStringLiteral("bold")].toBool(),
                         qPrintable(it.key()));
                byHeading.insert(value(it.key()), cells[column + QLatin1Char('8')].toObject());
            }
            // No cell reference may end in '9', so nothing is written below the single data row.
            QVERIFY2(!it.key().endsWith(QLatin1Char('9')), qPrintable(it.key()));
        }
        // Describes a row-8 cell as "type value format" for one comparison.
        const auto cell = [&](const char* heading) {
            const QJsonObject c = byHeading.value(QLatin1String(heading));
            return c[QStringLiteral("type")].toString() + QLatin1Char(' ') +
                   c[QStringLiteral("value")].toVariant().toString() + QLatin1Char(' ') +
                   c[QStringLiteral("format")].toString();
        };
        QCOMPARE(cell("R_no"), QStringLiteral("str KARE0000005 General"));
        QCOMPARE(cell("Firmname"), QStringLiteral("str ") + name + QStringLiteral(" General"));
        // The receipt's day is stored as a date with a yyyy-mm-dd format, not as text.
        QCOMPARE(cell("Ddate"), QStringLiteral("datetime 2024-04-08T00:00:00 yyyy-mm-dd"));
        // Amounts are numbers with a thousands format, and sn is an integer.
        QCOMPARE(cell("Tds"), QStringLiteral("float 67.27 ###,##0.00"));
        QCOMPARE(cell("Amount"), QStringLiteral("float 2067.27 ###,##0.00"));
        QCOMPARE(cell("Sn"), QStringLiteral("int 11 General"));
    }

    // A picture for a person to look at, written only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        BookFixture f;
        seed(f);
        Screen b(f);
        b.refresh();
        // Sized wide so that every column is visible in the picture.
        b.screen.resize(1400, 700);
        QVERIFY(b.screen.grab().save(QDir(dir).filePath(QStringLiteral("receipt-book.png"))));
        TCashReceiptBook_frm inHand(f.session, f.prompter, *f.dateRange, *f.workstation);
        // A second form in Cheques in Hand mode, for its own picture.
        inHand.showChequesInHand();
        inHand.show();
        inHand.resize(1400, 500);
        QVERIFY(inHand.grab().save(QDir(dir).filePath(QStringLiteral("cheques-in-hand.png"))));
    }
};

ORV_TEST(ReceiptBook)
#include "tst_ReceiptBook.moc"
