/*
 * Exercises the invoice book screen against the data seeded by BookFixture: its four roles, row
 * amounts, filters and totals, sorting, paging, pay day entry, editing, distribution marks, the
 * printed list, export and the report program's items. Each test builds a Book, which owns a
 * TInvoiceBook_frm wired to the fixture's session, prompter, date range and workstation and finds
 * its grid by object name. Nothing is listed until refresh clicks Button1, so most tests refresh
 * first. The fixture records opened dialogs, prompts and report lines, and tests check those
 * records to prove what the screen showed or wrote.
 */
#include "BookFixture.h"
#include "BsDateEdit.h"
#include "Fields.h"
#include "InvoiceBook_frm.h"
#include "InvoiceBook_qrp.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>

using orv::Amount;
using orv::DataGrid;
using orv::TInvoiceBook_frm;
using orv::test::BookFixture;
using orv::test::child;
using orv::test::combo;
using orv::test::edit;
using orv::test::trigger;
using Role = TInvoiceBook_frm::Role;

// Registers Role with the meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(TInvoiceBook_frm::Role)

namespace {

// Binds one screen to a fixture for a single test; f is a reference, so the fixture must outlive
// the Book.
struct Book {
    BookFixture& f;
    TInvoiceBook_frm screen;
    DataGrid* grid;

    // The role is set before the screen is shown, and the grid is looked up afterwards by its
    // object name DBGrid1.
    Book(BookFixture& fixture, Role role)
        : f(fixture), screen(f.session, f.prompter, *f.dateRange, *f.workstation) {
        screen.setRole(role);
        screen.show();
        grid = child<DataGrid>(screen, "DBGrid1");
    }
    // Clicks Button1, whose caption depends on the role; in the Book role this click also opens
    // the date range dialog.
    void refresh() { QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton); }
    // Sorted, so comparisons ignore the grid's current order and paging.
    QStringList invoices() {
        QStringList out;
        for (const QVariant& v : orv::test::columnValues(*grid, QStringLiteral("inv_no")))
            out << v.toString();
        std::sort(out.begin(), out.end());
        return out;
    }
    // Reads a totals box: thousands separators are removed and the text parsed with two decimals,
    // so "4,900.00" becomes 4900.00. The parse result is dereferenced unchecked, so the box must
    // hold a number.
    Amount total(const char* name) {
        return *Amount::parse(edit(screen, name)->text().remove(QLatin1Char(',')), 2);
    }
};

// Extracts the PDF's text with pdftotext, keeping the layout and writing to standard output. On a
// timeout or a non-zero exit it returns the error text instead, so the caller's contains checks
// fail with that text in their message. simplified() collapses runs of spaces and line breaks, so
// expected strings match with single spaces.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

// Each slot builds its own BookFixture, so no test sees another's writes.
class InvoiceBook : public QObject {
    Q_OBJECT
private slots:
    // Each role: its caption, its button, whether the range shows, what it lists. The three
    // due roles reach back past the range to every invoice up to the newest.
    void roles_data() {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("rangeShown");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("book") << Role::Book << "Invoice Book"
                              << "&Date Range" << true
                              << QStringList{"KASL0000001", "KASL0000002", "KASL0000004",
                                             "KASL0000005"};
        QTest::newRow("due") << Role::Due << "Due Invoice"
                             << "&Refresh" << false
                             << QStringList{"KASL0000001", "KASL0000002", "KASL0000005",
                                            "KBSL0000001"};
        QTest::newRow("not distributed") << Role::NotDistributed << "Invoice Not Distribute"
                                         << "&Refresh" << true
                                         << QStringList{"KASL0000001", "KASL0000002", "KASL0000003",
                                                        "KASL0000004", "KBSL0000001"};
        QTest::newRow("original not distributed")
            << Role::OriginalNotDistributed << "Original Invoice Not Distribute"
            << "&Refresh" << true << QStringList{"KASL0000001", "KASL0000003", "KASL0000004"};
    }
    void roles() {
        QFETCH(Role, role);
        QFETCH(QString, caption);
        QFETCH(QString, button);
        QFETCH(bool, rangeShown);
        QFETCH(QStringList, listed);
        BookFixture f;
        // A range the due roles must not keep to.
        f.session.fromdate = QDate(2024, 4, 1);
        f.session.todate = QDate(2024, 4, 1);
        Book b(f, role);
        QCOMPARE(b.screen.windowTitle(), caption);
        QCOMPARE(child<QPushButton>(b.screen, "Button1")->text(), button);
        // panel3 holds the date range; only the Due role hides it.
        QCOMPARE(child<QWidget>(b.screen, "panel3")->isVisible(), rangeShown);
        // These three check boxes stay hidden in every role.
        for (const char* hidden : {"chkdue", "chkdistribute", "chkorg_inv"})
            QVERIFY(!child<QCheckBox>(b.screen, hidden)->isVisible());
        // Each distribute action is enabled only in its own role.
        QCOMPARE(child<QAction>(b.screen, "InvoiceDistribute")->isEnabled(),
                 role == Role::NotDistributed);
        QCOMPARE(child<QAction>(b.screen, "OriginalInvoiceDistribute")->isEnabled(),
                 role == Role::OriginalNotDistributed);
        // The grid starts empty; nothing is read until the first refresh.
        QCOMPARE(orv::test::allRows(*b.grid), 0);
        b.refresh();
        // Only the Book role's refresh opens the date range dialog; the other roles read the list
        // straight away.
        QCOMPARE(f.dialogs,
                 role == Role::Book ? QStringList{QStringLiteral("TDateRangeFrm")} : QStringList{});
        QCOMPARE(b.invoices(), listed);
        // No prompt may appear; on failure the joined prompt texts show why.
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
    }

    // Discounts of the receipts count apart from paid; every row adds up.
    void rowAmounts() {
        BookFixture f;
        Book b(f, Role::Book);
        b.refresh();
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), QStringLiteral("KASL0000001")));
        const QSqlRecord r = b.screen.currentRow();
        // KASL0000001 splits as discount 100, paid 500 and due 400, so discounts taken on receipts
        // are not counted as paid.
        QCOMPARE(Amount::fromSql(r.value("discount")), Amount::fromWhole(100));
        QCOMPARE(Amount::fromSql(r.value("paid")), Amount::fromWhole(500));
        QCOMPARE(Amount::fromSql(r.value("due")), Amount::fromWhole(400));
        const int rows = orv::test::allRows(*b.grid);
        // Walks every row by making it current, since currentRow reads the grid's current index.
        for (int i = 0; i < rows; ++i) {
            b.grid->setCurrentIndex(b.grid->model()->index(i, 0));
            const QSqlRecord row = b.screen.currentRow();
            QCOMPARE(Amount::fromSql(row.value("amount")), Amount::fromSql(row.value("discount")) +
                                                               Amount::fromSql(row.value("paid")) +
                                                               Amount::fromSql(row.value("due")));
        }
        // Shown grouped, with their titles, in the screen's order.
        const QModelIndex amount =
            b.grid->model()->index(0, b.grid->sortModel()->columnOfField(QStringLiteral("amount")));
        // Row 0 shows 1,000.00, grouped with two decimals; the column was found through the sort
        // model by field name, not by position.
        QCOMPARE(amount.data().toString(), QStringLiteral("1,000.00"));
        // The header text is compared with its leading space.
        QCOMPARE(b.grid->model()->headerData(amount.column(), Qt::Horizontal).toString(),
                 QStringLiteral(" Amount"));
    }

    // Whatever the filters, the totals line sums exactly the rows listed.
    void totalsFollowFilters_data() {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("rows");
        // Row counts come from the fixture's data; with no filter the Book role lists four
        // invoices.
        QTest::newRow("all") << Role::Book << "" << 4;
        // Search matches part of the client name in any case and keeps the apostrophe as plain
        // text.
        QTest::newRow("name part, any case") << Role::Book << "search=OM'S" << 2;
        // Percent and underscore in the search text match themselves, so h_m in the next row finds
        // nothing even though as a pattern the underscore would stand for any one letter.
        QTest::newRow("percent and underscore taken literally")
            << Role::Book << "search=100%_" << 2;
        QTest::newRow("a wildcard alone finds none") << Role::Book << "search=h_m" << 0;
        QTest::newRow("staff") << Role::Book << "staff=Gita Sharma" << 1;
        QTest::newRow("service type") << Role::Book << "type=VISIT CHARGE" << 3;
        QTest::newRow("current firm only") << Role::Due << "firm" << 3;
        // Both ends are written as year/month/day and split on the hyphen by the test.
        QTest::newRow("expected payment range")
            << Role::Due << "paydate=2081/01/01-2081/01/15" << 1;
        QTest::newRow("by payment date") << Role::Book << "kind=Payment" << 0;
    }
    void totalsFollowFilters() {
        QFETCH(Role, role);
        QFETCH(QString, setting);
        QFETCH(int, rows);
        BookFixture f;
        Book b(f, role);
        // The setting splits at its first '=': "paydate=2081/01/01-2081/01/15" gives key paydate
        // and value 2081/01/01-2081/01/15, while "firm" has no value.
        const QString key = setting.section(QLatin1Char('='), 0, 0);
        const QString value = setting.section(QLatin1Char('='), 1);
        // Search, staff and date kind take effect as they change, with no further refresh; type,
        // firm and pay date need the list read again, hence their refresh calls.
        b.refresh();
        if (key == QLatin1String("search")) {
            QTest::keyClicks(edit(b.screen, "txtsearch"), value);
        } else if (key == QLatin1String("staff")) {
            combo(b.screen, "cbostaff")->setCurrentText(value);
        } else if (key == QLatin1String("type")) {
            combo(b.screen, "cbotype")->setCurrentText(value);
            b.refresh();
        } else if (key == QLatin1String("firm")) {
            child<QCheckBox>(b.screen, "chkfirm")->setChecked(false);
            b.refresh();
        } else if (key == QLatin1String("paydate")) {
            child<QCheckBox>(b.screen, "chkpay_date")->setChecked(true);
            edit(b.screen, "txtpay_date_init")->setText(value.section(QLatin1Char('-'), 0, 0));
            edit(b.screen, "txtpay_date_final")->setText(value.section(QLatin1Char('-'), 1));
            b.refresh();
        } else if (key == QLatin1String("kind")) {
            combo(b.screen, "cbodate")->setCurrentText(value);
        }
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
        QCOMPARE(orv::test::allRows(*b.grid), rows);
        // Each totals box must equal its column's sum over exactly the rows shown.
        for (const auto& [field, total] :
             {std::pair{"amount", "txtamount"}, std::pair{"discount", "txtdiscount"},
              std::pair{"paid", "txtpaid"}, std::pair{"due", "txtdue"}})
            QCOMPARE(b.total(total), orv::test::columnSum(*b.grid, QLatin1String(field)));
    }

    // A pay day that is no whole number above 0 is refused by name; nothing is written.
    void badFilterAndPayDayInput() {
        BookFixture f;
        Book b(f, Role::Due);
        child<QCheckBox>(b.screen, "chkpay_date")->setChecked(true);
        // Month 13 and day 40 make the start date invalid, so the refresh must refuse it with a
        // prompt naming the field.
        edit(b.screen, "txtpay_date_init")->setText(QStringLiteral("2081/13/40"));
        edit(b.screen, "txtpay_date_final")->setText(QStringLiteral("2081/01/15"));
        b.refresh();
        QVERIFY(f.prompter.last().startsWith(QLatin1String("Expected Payment Datewise")));
        // The refused refresh reads no list.
        QCOMPARE(orv::test::allRows(*b.grid), 0);
    }

    // Title clicks sort by the server, first up then down, and are remembered.
    void titleSort() {
        BookFixture f;
        Book b(f, Role::Due);
        b.refresh();
        // The first click on the amount title sorts ascending; the second flips it to descending.
        orv::test::clickTitle(*b.grid, QStringLiteral("amount"));
        QCOMPARE(orv::test::columnValues(*b.grid, QStringLiteral("inv_no")).first().toString(),
                 QStringLiteral("KASL0000005"));
        // The sort field and direction stay on the screen; OrderBy's text differs by direction,
        // spaces included.
        QCOMPARE(b.screen.OrderField, QStringLiteral("amount"));
        QCOMPARE(b.screen.OrderBy, QStringLiteral(" ASC "));
        orv::test::clickTitle(*b.grid, QStringLiteral("amount"));
        QCOMPARE(orv::test::columnValues(*b.grid, QStringLiteral("inv_no")).first().toString(),
                 QStringLiteral("KASL0000002"));
        QCOMPARE(b.screen.OrderBy, QStringLiteral(" desc"));
        // The serial keeps to date order.
        QCOMPARE(orv::test::columnValues(*b.grid, QStringLiteral("serial")).first().toInt(), 4);
    }

    // Read a page at a time, the list is the whole statement's in either sort, the last page
    // short, the serial in date order; the pay day finds its invoice on a later page and
    // moves to the row after it.
    void paging_data() {
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("payDay");
        QTest::addColumn<QString>("next");
        // Each row gives the page size, how many amount title clicks to make (none, one for
        // ascending, two for descending), the invoice whose pay day is set and the invoice
        // expected current afterwards.
        QTest::newRow("one page") << 10 << 0 << "KASL0000001"
                                  << "KASL0000005";
        // Four rows at three a page leave a second page of one row.
        QTest::newRow("last page short") << 3 << 0 << "KASL0000002"
                                         << "KASL0000004";
        QTest::newRow("amount up, a row a page") << 1 << 1 << "KASL0000001"
                                                 << "KASL0000002";
        QTest::newRow("amount down") << 3 << 2 << "KASL0000004"
                                     << "KASL0000005";
    }
    void paging() {
        QFETCH(int, pageSize);
        QFETCH(int, clicks);
        QFETCH(QString, payDay);
        QFETCH(QString, next);
        BookFixture f;
        // A fixed clock keeps the dates written and compared the same on every run.
        f.db->setClock(QDateTime(QDate(2024, 4, 12), QTime(9, 0)));
        Book b(f, Role::Book);
        orv::test::setPageSize(*b.grid, pageSize);
        b.refresh();
        for (int i = 0; i < clicks; ++i)
            orv::test::clickTitle(*b.grid, QStringLiteral("amount"));
        // The grid's texts must match a direct read of the screen's own list statement, field by
        // field, so paging neither drops nor repeats rows and keeps the sort.
        for (const char* field : {"inv_no", "serial", "paid"})
            QCOMPARE(orv::test::columnTexts(*b.grid, QLatin1String(field)),
                     orv::test::statementColumn(f, b.screen.listStatement(), QLatin1String(field)));
        QCOMPARE(orv::test::allRows(*b.grid), 4);

        // The invoice is found even when it sits on a page not yet read, with pay_day named as the
        // column.
        QVERIFY(orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), payDay,
                                     QStringLiteral("pay_day")));
        QLineEdit* box = edit(b.screen, "txtpay_day");
        box->setText(QStringLiteral("15"));
        // Return saves the pay day; the row after the edited one must then be current.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
        QCOMPARE(b.screen.currentRow().value("inv_no").toString(), next);
    }

    // Enter with a number of days writes the expected payment and moves on; anything else
    // is refused by name.
    void payDay() {
        BookFixture f;
        f.db->setClock(QDateTime(QDate(2024, 4, 12), QTime(9, 0)));
        Book b(f, Role::Book);
        b.refresh();
        QVERIFY(orv::test::selectRow(*b.grid, QStringLiteral("inv_no"),
                                     QStringLiteral("KASL0000001"), QStringLiteral("pay_day")));
        QLineEdit* payDay = edit(b.screen, "txtpay_day");
        QVERIFY(payDay->isVisible());
        // selectAll makes the typed text replace whatever the box held.
        payDay->selectAll();
        QTest::keyClicks(payDay, QStringLiteral("15"));
        QTest::keyClick(payDay, Qt::Key_Return);
        // f.rows returns each row as a map from column name to value; first() takes the single
        // invoice row.
        const QVariantMap row =
            f.rows(QStringLiteral("select payment_date, pay_day, pay_id, pay_date_entry from "
                                  "invoice where inv_no='KASL0000001'"))
                .first();
        // With the clock at 2024-04-12, a pay day of 15 stores payment_date 2024-04-26 and stamps
        // pay_date_entry with the clock's date.
        QCOMPARE(row.value("payment_date").toDate(), QDate(2024, 4, 26));
        QCOMPARE(row.value("pay_day").toInt(), 15);
        QCOMPARE(row.value("pay_id").toInt(), 5);
        QCOMPARE(row.value("pay_date_entry").toDate(), QDate(2024, 4, 12));
        // The list was read again: the row shows it, and the next row is current.
        QCOMPARE(b.screen.currentRow().value("inv_no").toString(), QStringLiteral("KASL0000005"));
        QVERIFY(payDay->isVisible());
        QVERIFY(orv::test::selectRow(*b.grid, QStringLiteral("inv_no"),
                                     QStringLiteral("KASL0000001"), QStringLiteral("pay_day")));
        QCOMPARE(payDay->text(), QStringLiteral("15"));

        // Down moves the current row on to the next invoice, as Return did after saving.
        QTest::keyClick(payDay, Qt::Key_Down);
        QCOMPARE(b.screen.currentRow().value("inv_no").toString(), QStringLiteral("KASL0000005"));
        // Text that is no number is refused with a prompt starting "Pay Day:", and nothing is
        // written, so pay_day stays null.
        payDay->setText(QStringLiteral("next week"));
        QTest::keyClick(payDay, Qt::Key_Return);
        QVERIFY(f.prompter.last().startsWith(QLatin1String("Pay Day:")));
        QVERIFY(f.value(QStringLiteral("select pay_day from invoice where inv_no='KASL0000005'"))
                    .isNull());
    }

    // Paid invoices are not edited; one settled by discounts alone shows nothing paid and is.
    void editInvoice_data() {
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<bool>("opened");
        // A partly paid invoice cannot be opened; an unpaid one and one settled only by discount
        // can.
        QTest::newRow("paid in part") << "KASL0000001" << false;
        QTest::newRow("unpaid") << "KASL0000002" << true;
        QTest::newRow("settled by discount alone") << "KASL0000004" << true;
    }
    void editInvoice() {
        QFETCH(QString, invoice);
        QFETCH(bool, opened);
        BookFixture f;
        Book b(f, Role::Book);
        b.refresh();
        // Drops the date range dialog recorded by the Book role's refresh, so only dialogs opened
        // by Edit remain.
        f.dialogs.clear();
        QVERIFY(orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), invoice));
        QString edited;
        // Replaces the opener's editor with a lambda that records which invoice it was asked for.
        b.screen.invoiceEditor = [&](const QString& invNo) { edited = invNo; };
        trigger(b.screen, "Edit");
        QCOMPARE(edited, opened ? invoice : QString());
        // A refused edit shows exactly one prompt and never calls the editor.
        QCOMPARE(f.prompter.texts(),
                 opened ? QStringList{} : QStringList{QStringLiteral("Sorry, Paid Inovice")});
        // Without an editor of the opener's, the invoice screen itself opens.
        if (opened) {
            // With no editor set, Edit opens the invoice screen itself, recorded as
            // TClientInvoice_frm.
            b.screen.invoiceEditor = nullptr;
            trigger(b.screen, "Edit");
            QVERIFY2(f.dialogs.contains(QStringLiteral("TClientInvoice_frm")),
                     qPrintable(f.dialogs.join('|')));
        }
    }

    // The mark is written on Yes and the row stays until the next refresh.
    void distribute_data() {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("column");
        // Each row pairs a role with its action, the caption of its confirmation prompt and the
        // invoice column it sets.
        QTest::newRow("estimate") << Role::NotDistributed << "InvoiceDistribute"
                                  << "Estimated Invoice Distributed"
                                  << "distribute";
        QTest::newRow("original") << Role::OriginalNotDistributed << "OriginalInvoiceDistribute"
                                  << "Original Invoice Distributed"
                                  << "original_inv";
    }
    void distribute() {
        QFETCH(Role, role);
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, column);
        BookFixture f;
        Book b(f, role);
        b.refresh();
        const int before = orv::test::allRows(*b.grid);
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), QStringLiteral("KASL0000001")));
        // The Yes answer is queued before the action, so it answers the confirmation prompt the
        // action shows.
        f.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        trigger(b.screen, item.toLatin1().constData());
        // The last prompt's caption shows which confirmation was asked.
        QCOMPARE(f.prompter.shown.last().caption, caption);
        QCOMPARE(
            f.value(QStringLiteral("select %1 from invoice where inv_no='KASL0000001'").arg(column))
                .toInt(),
            1);
        // The marked row is not removed at once; the next refresh drops it, leaving one fewer than
        // before.
        QCOMPARE(orv::test::allRows(*b.grid), before);
        b.refresh();
        QCOMPARE(orv::test::allRows(*b.grid), before - 1);
    }

    // The printed list: its headings, rows, totals and page count.
    void printedList() {
        BookFixture f;
        Book b(f, Role::Book);
        b.refresh();
        // Heading values are set by hand, so the printed page must show these exact strings.
        orv::InvoiceBookHeading h;
        h.firmName = f.session.curfirmname;
        h.address = f.session.companyaddress;
        h.caption = QStringLiteral("Invoice Book All Staff");
        h.workingDateAd = QStringLiteral("4/11/24");
        h.workingDateBs = QStringLiteral("2080/12/29");
        h.range = QStringLiteral("Invoice Date| From: 2080/12/19 To 2080/12/29");
        orv::TInvoiceBook_Qrp layout(h);
        // The report reads the same statement the screen lists from, so it holds the same four
        // invoices.
        layout.open(b.screen.listStatement());
        QCOMPARE(layout.report().records.size(), 4);
        const QString file = f.home.filePath(QStringLiteral("book.pdf"));
        layout.report().writePdf(file);
        const QString text = pdfText(file);
        // Checks the firm heading, caption, working date, single page, column titles, range, one
        // row's amount and due, and the grand totals of 4,900.00 amount and 3,500.00 due.
        for (const QString& expected :
             {QStringLiteral("Orvante Solutions Pvt. Ltd."),
              QStringLiteral("Invoice Book All Staff"), QStringLiteral("Date: 4/11/24"),
              QStringLiteral("Page 1 of 1"), QStringLiteral("Date Client Name Naration Amount Due"),
              QStringLiteral("Invoice Date| From: 2080/12/19 To 2080/12/29"),
              QStringLiteral("Om's Pharma ANNUAL SERVICE 1,000.00 400.00"),
              QStringLiteral("Total 4,900.00 3,500.00")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // Only when ORVANTE_SCREENSHOT_DIR is set are a copy of the PDF and a 1400 by 700 grab of
        // the screen written there.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            layout.report().writePdf(QDir(dir).filePath(QStringLiteral("invoice-book.pdf")));
            b.screen.resize(1400, 700);
            QVERIFY(b.screen.grab().save(QDir(dir).filePath(QStringLiteral("invoice-book.png"))));
        }
    }

    // The list as it is shown, with the book's titles.
    void exportList() {
        BookFixture f;
        Book b(f, Role::Book);
        b.refresh();
        // Typing om narrows the list before export, so the file must hold only the rows shown.
        QTest::keyClicks(edit(b.screen, "txtsearch"), QStringLiteral("om"));
        const QString file = f.home.filePath(QStringLiteral("book.html"));
        // The queued path answers the file prompt that the export shows.
        f.prompter.files.enqueue(file);
        trigger(b.screen, "Export");
        QFile html(file);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(html.readAll());
        for (const char* expected : {"Invoice Book", "From: 2080/12/19 To 2080/12/29",
                                     "Putalisadak, Kathmandu", "KASL0000001", "KASL0000002"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
        // KASL0000004 was filtered out by the search and must not be exported.
        QVERIFY(!text.contains(QLatin1String("KASL0000004")));
    }

    // The report program's items write exactly these values.
    void reportItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("allYears");
        QTest::addColumn<QStringList>("lines");
        // The range text that each item writes in FROM_DATE.
        const QString from = QStringLiteral("From: 2080/12/19 To 2080/12/29");
        // One year: CAPTION is K and FROM_DATE adds the financial year after two spaces; with all
        // years CAPTION is empty and FROM_DATE ends in one space.
        QTest::newRow("due list, one year")
            << "DueList" << false
            << QStringList{
                   "REPORT=CLIENTDUELIST", "CAPTION=K", "INIT=VC",
                   "FINAL=2024-04-11",     "INV_NO=2",  "FROM_DATE=" + from + "  FY: FY8081"};
        QTest::newRow("due list, all years")
            << "DueList" << true
            << QStringList{"REPORT=CLIENTDUELIST", "CAPTION=", "INIT=VC",
                           "FINAL=2024-04-11",     "INV_NO=2", "FROM_DATE=" + from + " "};
        // The ageing list writes the range with nothing after it.
        QTest::newRow("ageing list")
            << "AgeingList" << true
            << QStringList{"REPORT=CLIENTAGEDUELIST", "CAPTION=", "INIT=VC",
                           "FINAL=2024-04-11",        "INV_NO=2", "FROM_DATE=" + from};
        // The weekly target starts INIT at 2024-04-01 and writes INV_NO=0, where the due lists
        // write VC and 2.
        QTest::newRow("weekly target")
            << "WeeklyTarget" << true
            << QStringList{"REPORT=TEAMWISECOLLECTION", "CAPTION=", "INIT=2024-04-01",
                           "FINAL=2024-04-11",          "INV_NO=0", "FROM_DATE=" + from};
    }
    void reportItems() {
        QFETCH(QString, item);
        QFETCH(bool, allYears);
        QFETCH(QStringList, lines);
        BookFixture f;
        Book b(f, Role::Book);
        b.refresh();
        // The fy check box follows the row's allYears value; type and staff filters are set before
        // the item runs.
        child<QCheckBox>(b.screen, "chkfy")->setChecked(allYears);
        combo(b.screen, "cbotype")->setCurrentText(QStringLiteral("VISIT CHARGE"));
        combo(b.screen, "cbostaff")->setCurrentText(QStringLiteral("Gita Sharma"));
        trigger(b.screen, item.toLatin1().constData());
        // Each expected line must appear whole among the written lines; their order and any extra
        // lines are not checked.
        const QStringList written = f.reportLines();
        // Besides its own lines, every item writes the company, address, engine, preview output,
        // and empty date and firm fields.
        for (const QString& line :
             lines + QStringList{"COMPANY=Orvante Solutions Pvt. Ltd.",
                                 "ADDRESS=Putalisadak, Kathmandu", "POWEREDBY=CRYSTAL",
                                 "OUTPUT=Preview", "ADATE=", "BDATE=", "FIRM="})
            QVERIFY2(written.contains(line), qPrintable(line + " in " + written.join('|')));
    }
};

ORV_TEST(InvoiceBook)
#include "tst_InvoiceBook.moc"
