/*
 * Tests that writes to the billing tables leave audit_log rows under the identity in force, and
 * checks the rules around them. Each slot builds its own Fixture, which records writes as user 5
 * at DESK-1 and stops the clock. Before acting, a slot takes the highest sno as a mark, then
 * compares the lines logged after it and the JSON changes of the newest row for a document. Other
 * slots check that deletes and changes of the log are refused, that printing counts copies in the
 * database, that a cancelled invoice drops out of dues and totals, and that the audit trail screen
 * filters and exports its rows.
 */
#include "AuditTrail_frm.h"
#include "BillingFunction.h"
#include "BookFixture.h"
#include "BookPosting.h"
#include "BsDateEdit.h"
#include "CashReceiptBook_frm.h"
#include "ClientInvoice_frm.h"
#include "Fields.h"
#include "HardwareBillPosting.h"
#include "InvoiceBook_frm.h"
#include "InvoicePosting.h"
#include "ReceiptPosting.h"
#include "TestMain.h"
#include "invoice_qrp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QSqlRecord>

using orv::Amount;
using orv::DataGrid;
using orv::DbError;
using orv::Dialect;
using orv::Prompter;
using orv::TCashReceiptBook_frm;
using orv::TInvoiceBook_frm;
using orv::test::BookFixture;
using orv::test::child;
using orv::test::edit;
using orv::test::trigger;

namespace {

// Dialect handed to the invoice, receipt and cheque postings; hardwareBill passes a
// default-constructed Dialect instead.
const Dialect kPostgres(Dialect::Kind::Postgres);
// Workstation that Fixture::logged expects on every row; also given to the hardware work table and
// bill document.
const QString kStation = QStringLiteral("DESK-1");

// Parses the text as an Amount with two decimal places and dereferences the result unchecked; only
// literal figures are passed.
Amount money(const char* text) {
    return *Amount::parse(QString::fromLatin1(text), 2);
}

// The user and workstation every write of the test is recorded with; nobody afterwards.
struct Identity {
    // Setting the identity on construction and clearing it on destruction scopes it to a block;
    // clearing resets to user 0, not to any enclosing Identity.
    explicit Identity(int userId, const QString& station = kStation) {
        orv::setAuditIdentity(userId, station);
    }
    ~Identity() { orv::setAuditIdentity(0, QString()); }
};

// A fixture whose session's writes are recorded as user 5 at DESK-1, with the clock stopped.
struct Fixture : BookFixture {
    // Held as a member, so the identity lasts as long as the fixture and is cleared when it is
    // destroyed.
    Identity identity{5};

    // Stopping the clock makes logged_at predictable; invoiceInsertWithPayment compares it to
    // exactly this instant.
    Fixture() { db->setClock(QDateTime(QDate(2024, 4, 11), QTime(10, 30))); }

    // coalesce gives 0 on an empty log, so "sno > mark" then takes every row.
    int lastLog() {
        return value(QStringLiteral("select coalesce(max(sno), 0) from audit_log")).toInt();
    }
    // "table action document" of the rows logged after the mark, in order.
    QStringList logged(int since) {
        // Each row becomes one "table action docno" entry; a row by anyone other than user 5 at
        // DESK-1 adds a marker entry after it, so a wrong identity shows up in the QCOMPARE diff
        // itself. In Postgres a null docno makes the whole concatenation null, which gives an
        // empty entry.
        QStringList out;
        for (const QVariantMap& r :
             rows(QStringLiteral("select table_name || ' ' || action || ' ' || docno as line, "
                                 "userid, station from audit_log where sno > %1 order by sno")
                      .arg(since))) {
            out << r.value(QStringLiteral("line")).toString();
            if (r.value(QStringLiteral("userid")).toInt() != 5 ||
                r.value(QStringLiteral("station")).toString() != kStation)
                out << QStringLiteral("(not user 5 at DESK-1)");
        }
        return out;
    }
    // The changes of the last row logged for the document, column -> {old, new}.
    QJsonObject changes(const QString& table, const QString& docno) {
        // table and docno are pasted into the SQL text, so only test constants are passed.
        // Unparseable or missing text gives an empty object. Inserts carry only "new" per column,
        // updates carry both.
        const QString text =
            value(QStringLiteral("select changes::text from audit_log where table_name='%1' and "
                                 "docno='%2' order by sno desc limit 1")
                      .arg(table, docno))
                .toString();
        return QJsonDocument::fromJson(text.toUtf8()).object();
    }
};

QStringList repeated(const QString& line, int times) {
    // A count of zero or less gives an empty list.
    QStringList out;
    for (int i = 0; i < times; ++i)
        out << line;
    return out;
}

QString pdfText(const QString& file) {
    QProcess p;
    // -layout keeps the page's columns, and "-" sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // On timeout or failure the stderr text is returned, so a QVERIFY2 that prints the result
    // shows why.
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError());
    // simplified() collapses the layout's line breaks and runs of spaces, so a phrase such as
    // "COPY OF ORIGINAL (1)" matches even where layout split it.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Opens an invoice book on the fixture's session, prompter, date range and workstation, with the
// grid already loaded.
struct InvoiceBook {
    TInvoiceBook_frm screen;
    DataGrid* grid;

    explicit InvoiceBook(BookFixture& f, TInvoiceBook_frm::Role role = TInvoiceBook_frm::Role::Book)
        : screen(f.session, f.prompter, *f.dateRange, *f.workstation) {
        // The role is set before show; Role::Due makes the same screen list the due list.
        screen.setRole(role);
        screen.show();
        grid = child<DataGrid>(screen, "DBGrid1");
        // Button1 loads the grid; without the click the grid has no rows to select.
        QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
    }
    Amount total(const char* name) {
        // Commas are removed before parsing, so "1,500.00" reads as 1500.00.
        return *Amount::parse(edit(screen, name)->text().remove(QLatin1Char(',')), 2);
    }
};

// Receipt book counterpart of InvoiceBook, loaded once on construction.
struct ReceiptBook {
    TCashReceiptBook_frm screen;
    DataGrid* grid;

    explicit ReceiptBook(BookFixture& f)
        : screen(f.session, f.prompter, *f.dateRange, *f.workstation) {
        screen.show();
        grid = child<DataGrid>(screen, "DBGrid1");
        refresh();
    }
    void refresh() { QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton); }
};

} // namespace

class AuditTrail : public QObject {
    Q_OBJECT

private slots:
    // An invoice taken with its payment: the invoice and the receipt, nothing else.
    void invoiceInsertWithPayment() {
        // A fresh fixture per slot, so identity and clock are set anew.
        Fixture f;
        // Taken after the fixture's setup, so only rows written by the posting are compared.
        const int mark = f.lastLog();
        orv::InvoiceDocument d = orv::InvoiceDocument::forSession(f.session);
        d.dateText = BookFixture::kToday;
        d.firm = 1;
        d.clientId = 1;
        d.sn = 11;
        d.staff = 2;
        d.salesType = QStringLiteral("SL");
        d.narration = QStringLiteral("VISIT CHARGE");
        d.amount = money("1500");
        d.mobile = QStringLiteral("9841000001");
        // A payment on the invoice makes the posting write a receipt as well, which is why two
        // rows are expected.
        orv::InvoicePayment pay;
        pay.received = money("1000");
        pay.chequeDateText = BookFixture::kToday;
        pay.depositDateText = BookFixture::kToday;
        pay.depositAccount = 501;
        d.payment = pay;
        orv::InvoicePosting posting(d, kPostgres);
        const orv::InvoicePosted posted = posting.post();
        // Numbers are taken from the posting's result because they are assigned at posting time;
        // the invoice's row comes before the receipt's.
        QCOMPARE(f.logged(mark),
                 (QStringList{QStringLiteral("invoice INSERT ") + posted.invoiceNo,
                              QStringLiteral("cashreceipt INSERT ") + posted.receiptNo}));
        const QJsonObject c = f.changes(QStringLiteral("invoice"), posted.invoiceNo);
        QCOMPARE(
            c.value(QStringLiteral("amount")).toObject().value(QStringLiteral("new")).toDouble(),
            1500.0);
        // An insert has no previous value, so "old" is absent rather than zero.
        QVERIFY(!c.value(QStringLiteral("amount")).toObject().contains(QStringLiteral("old")));
        // The newest row overall is the receipt's insert, stamped with the fixture's stopped
        // clock.
        QCOMPARE(
            f.value(QStringLiteral("select logged_at from audit_log order by sno desc limit 1"))
                .toDateTime(),
            QDateTime(QDate(2024, 4, 11), QTime(10, 30)));
    }

    // A cash receipt: the receipt, the invoice's paid and its two ledger lines.
    void cashReceipt() {
        Fixture f;
        const int mark = f.lastLog();
        orv::ReceiptDocument d = orv::ReceiptDocument::forSession(f.session);
        d.firm = 1;
        d.clientId = 1;
        d.sn = 11;
        d.clientAccount = 200;
        d.clientName = QStringLiteral("Om's Pharma");
        // An invoice seeded by the fixture with paid 0, as the "old" check below confirms.
        d.invNo = QStringLiteral("KASL0000002");
        d.total = money("1000");
        d.cash = true;
        d.chequeDateText = BookFixture::kToday;
        d.depositDateText = BookFixture::kToday;
        d.depositAccount = 501;
        d.mobile = QStringLiteral("9841000001");
        d.manualNo = QStringLiteral("P-17");
        d.collector = 2;
        orv::ReceiptPosting posting(d, kPostgres);
        const QString rNo = posting.post().receiptNo;
        // The invoice's paid is written before the receipt takes its number.
        QCOMPARE(f.logged(mark), QStringList({QStringLiteral("invoice UPDATE KASL0000002"),
                                              QStringLiteral("cashreceipt INSERT ") + rNo,
                                              QStringLiteral("ledger INSERT ") + rNo,
                                              QStringLiteral("ledger INSERT ") + rNo}));
        const QJsonObject paid = f.changes(QStringLiteral("invoice"), QStringLiteral("KASL0000002"))
                                     .value(QStringLiteral("paid"))
                                     .toObject();
        // Paid goes from 0 to the receipt's 1000.
        QCOMPARE(paid.value(QStringLiteral("old")).toDouble(), 0.0);
        QCOMPARE(paid.value(QStringLiteral("new")).toDouble(), 1000.0);
        // The invoice's row carries the paid column alone; any other changed column would raise
        // the size.
        QCOMPARE(f.changes(QStringLiteral("invoice"), QStringLiteral("KASL0000002")).size(), 1);
    }

    // The invoice book's Edit: one update of the invoice, with the old and new values of the
    // columns it changed and of no other.
    void invoiceBookEdit() {
        Fixture f;
        InvoiceBook b(f);
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), QStringLiteral("KASL0000002")));
        // Run before the mark, so this update's own log row is not counted.
        f.exec(
            QStringLiteral("update invoice set remarks='', period='' where inv_no='KASL0000002'"));
        const int mark = f.lastLog();
        // The fixture's previous dialog handler is kept by value, so dialogs other than the
        // invoice screen still get their usual answers.
        const auto others = f.answer;
        f.answer = [&f, others](QDialog& d) {
            auto* screen = qobject_cast<orv::TClientInvoice_frm*>(&d);
            if (!screen)
                return others(d);
            screen->amountField->clear();
            // The old amount was 3000 and the narration VISIT CHARGE, as the checks below confirm.
            QTest::keyClicks(screen->amountField, QStringLiteral("3500"));
            screen->narrationField->clear();
            QTest::keyClicks(screen->narrationField, QStringLiteral("VISIT TWICE"));
            // Queued before the click so the confirmation raised by posting is answered Yes.
            f.prompter.answers << Prompter::Answer::Yes;
            QTest::mouseClick(screen->postButton, Qt::LeftButton);
            return int(QDialog::Accepted);
        };
        trigger(b.screen, "Edit");
        QCOMPARE(f.logged(mark), QStringList{QStringLiteral("invoice UPDATE KASL0000002")});
        QJsonObject c = f.changes(QStringLiteral("invoice"), QStringLiteral("KASL0000002"));
        // The edit stamps the bill's time of day anew.
        QVERIFY(c.contains(QStringLiteral("billtime")));
        // Removed so the key comparison covers only the fields the test typed.
        c.remove(QStringLiteral("billtime"));
        // QJsonObject keeps its keys sorted, so the expected list is alphabetical; naration is the
        // column name as it stands.
        QVERIFY2(c.keys() == (QStringList{QStringLiteral("amount"), QStringLiteral("naration")}),
                 QJsonDocument(c).toJson().constData());
        QCOMPARE(c[QStringLiteral("amount")].toObject()[QStringLiteral("old")].toDouble(), 3000.0);
        QCOMPARE(c[QStringLiteral("amount")].toObject()[QStringLiteral("new")].toDouble(), 3500.0);
        QCOMPARE(c[QStringLiteral("naration")].toObject()[QStringLiteral("old")].toString(),
                 QStringLiteral("VISIT CHARGE"));
        QCOMPARE(c[QStringLiteral("naration")].toObject()[QStringLiteral("new")].toString(),
                 QStringLiteral("VISIT TWICE"));
    }

    // Cheque Posting writes the money's and the TDS's ledger lines and marks the receipt
    // posted; Receipt Cancel then lowers the invoice's paid, mirrors each line and marks the
    // receipt cancelled with the reason.
    void chequePostingThenCancel() {
        Fixture f;
        // Seeds an unposted cheque receipt (cash 0, ledgerpost 0) whose amount 2067.27 is total
        // 2000 plus TDS 67.27, and sets the invoice's paid to match.
        f.exec(QStringLiteral(R"(
            update invoice set paid=2067.27 where inv_no='KASL0000002';
            insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, total, discount, tds,
                                     ddate, cash, ledgerpost, staff, staff1, ac_code, deposit_date,
                                     chequeno, bankname, docno)
                values ('KARE0000005', 'K', 1, 1, 11, 'KASL0000002', 2067.27, 2000, 0, 67.27,
                        '2024-04-08', 0, 0, 2, 1, 500, '2024-04-09', 'CHQ-77', 'NABIL', 'P-5');
        )"));
        ReceiptBook b(f);
        // Toggled before Cheque Posting and again before the cancel, with the receipt selected
        // anew each time.
        QTest::mouseClick(child<QCheckBox>(b.screen, "chkCheque"), Qt::LeftButton);
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("r_no"), QStringLiteral("KARE0000005")));
        int mark = f.lastLog();
        trigger(b.screen, "ChequePosting");
        // Four ledger lines, two each for the money and the TDS, then the receipt's update and its
        // cheque state history.
        const QStringList posted =
            repeated(QStringLiteral("ledger INSERT KARE0000005"), 4) +
            QStringList{QStringLiteral("cashreceipt UPDATE KARE0000005"),
                        QStringLiteral("cheque_state_history INSERT KARE0000005")};
        QCOMPARE(f.logged(mark), posted);

        QTest::mouseClick(child<QCheckBox>(b.screen, "chkCheque"), Qt::LeftButton);
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("r_no"), QStringLiteral("KARE0000005")));
        mark = f.lastLog();
        // Both queues are consumed in order: the reason goes to the input prompt and Yes to the
        // confirmation.
        f.prompter.inputs.enqueue(QStringLiteral("Cheque returned"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        trigger(b.screen, "ReceiptCancel");
        // The invoice's paid is lowered first, then the four lines are mirrored, then the receipt
        // is logged as CANCEL rather than UPDATE.
        QCOMPARE(f.logged(mark), QStringList{QStringLiteral("invoice UPDATE KASL0000002")} +
                                     repeated(QStringLiteral("ledger INSERT KARE0000005"), 4) +
                                     QStringList{QStringLiteral("cashreceipt CANCEL KARE0000005")});
        const QJsonObject c =
            f.changes(QStringLiteral("cashreceipt"), QStringLiteral("KARE0000005"));
        QCOMPARE(c[QStringLiteral("cancel_reason")].toObject()[QStringLiteral("new")].toString(),
                 QStringLiteral("Cheque returned"));
        // cancelled_by is the audit identity, user 5.
        QCOMPARE(c[QStringLiteral("cancelled_by")].toObject()[QStringLiteral("new")].toInt(), 5);
        // The original lines and their mirrors net to zero on client account 200.
        QCOMPARE(f.value(QStringLiteral("select sum(debit) - sum(credit) from ledger where "
                                        "vr_no='KARE0000005' and ac_code=200"))
                     .toDouble(),
                 0.0);
        // A cancelled cheque is never posted again.
        orv::ChequePostDocument again = orv::ChequePostDocument::forSession(f.session);
        again.rNo = QStringLiteral("KARE0000005");
        // Posting the cancelled receipt again throws rather than writing more ledger lines.
        QVERIFY_THROWS_EXCEPTION(orv::PostingRefused, orv::ChequePosting(again, kPostgres).post());
    }

    // A hardware bill: one row per item.
    void hardwareBill() {
        Fixture f;
        // The work table is keyed by user 5 and the station and must be created before lines are
        // added.
        const orv::HardwareWorkTable lines(orv::Dialect(), 5, kStation);
        lines.create();
        orv::HardwareItem keyboard;
        keyboard.particular = QStringLiteral("Keyboard");
        keyboard.type = QStringLiteral("P");
        // The margin is derived from the item type "P".
        keyboard.margin = orv::HardwareItem::marginFor(keyboard.type);
        keyboard.qty = 2;
        keyboard.rate = money("1500");
        lines.add(keyboard);
        // The same item is reused, so the mouse keeps the keyboard's type, margin and rate.
        keyboard.particular = QStringLiteral("Mouse");
        keyboard.qty = 1;
        lines.add(keyboard);
        orv::HardwareBillDocument d = orv::HardwareBillDocument::forSession(f.session, kStation);
        d.entryId = 1;
        d.clientId = 1;
        d.sn = 11;
        d.clientName = QStringLiteral("Om's Pharma");
        d.billDateText = BookFixture::kToday;
        // Taken after filling the work table, so only the bill's rows are compared.
        const int mark = f.lastLog();
        const orv::HardwareBillPosted posted = orv::HardwareBillPosting(d, orv::Dialect()).post();
        // Two items give two hardwarebill rows under the one bill number.
        QCOMPARE(f.logged(mark),
                 repeated(QStringLiteral("hardwarebill INSERT ") + posted.billNo, 2));
    }

    // Deletes of the documents and any change of the log are refused, whoever asks: also a
    // role that is not the tables' owner and says it is doing maintenance.
    void deletesRefused_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("asClerk");
        // Each statement names its own row; "Ledger" works because Postgres folds unquoted names
        // to lower case.
        for (const char* s :
             {"delete from invoice", "delete from invoice where inv_no='KASL0000002'",
              "delete from cashreceipt", "delete from Ledger", "delete from hardwarebill",
              "truncate invoice", "update audit_log set docno='x'", "delete from audit_log",
              "truncate audit_log"})
            QTest::newRow(s) << QString::fromLatin1(s) << false;
        // The same delete, but from a non-owner role that has every grant and the maintenance
        // setting on.
        QTest::newRow("clerk in maintenance") << QStringLiteral("delete from invoice") << true;
    }
    void deletesRefused() {
        QFETCH(QString, statement);
        QFETCH(bool, asClerk);
        Fixture f;
        // Guarantees a log row exists, so a delete or truncate of audit_log that got through would
        // change its count.
        f.exec(QStringLiteral("update invoice set remarks='logged' where inv_no='KASL0000001'"));
        // One text such as "2/2/3" holding the counts of invoice, cashreceipt and audit_log.
        const QString counts =
            QStringLiteral("select (select count(*) from invoice) || '/' || (select count(*) "
                           "from cashreceipt) || '/' || (select count(*) from audit_log)");
        const QString before = f.value(counts).toString();
        if (asClerk) {
            // A role of this database alone, so that parallel runs do not meet.
            const QString clerk = f.db->name() + QStringLiteral("_clerk");
            // The clerk gets every grant on the public tables before taking the role, so a refusal
            // cannot come from a missing privilege.
            f.exec(QStringLiteral("create role %1; grant all on all tables in schema public to %1; "
                                  "set role %1; set orvante.maintenance = on")
                       .arg(clerk));
            QVERIFY_THROWS_EXCEPTION(DbError, f.exec(statement));
            // Resets the setting and role before dropping the clerk, so the fixture's own
            // connection is back to its owner.
            f.exec(QStringLiteral("reset orvante.maintenance; reset role; drop owned by %1; "
                                  "drop role %1")
                       .arg(clerk));
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, f.exec(statement));
        }
        // Counts must be unchanged, so a statement that raised an error after removing rows would
        // still fail here.
        QCOMPARE(f.value(counts).toString(), before);
    }

    // The estimate sent to a printer or a PDF is counted on the invoice, the preview not.
    // Two workstations that previewed it alike get the original and copy 1: the count is taken
    // in the database when each prints.
    void twoWorkstationsPrintOriginalAndCopy() {
        Fixture f;
        QTemporaryDir dir;
        orv::Tinvoice_qrp desk1(f.session);
        // Both reports use one session and preview the same invoice before either prints.
        orv::Tinvoice_qrp desk2(f.session);
        desk1.open(QStringLiteral("KASL0000002"), f.prompter);
        desk2.open(QStringLiteral("KASL0000002"), f.prompter);
        const QString mark = QStringLiteral("copyOfOriginal");
        // A preview before any print shows no copy mark and counts nothing.
        QCOMPARE(desk1.report().element(mark)->text, QString());
        QCOMPARE(desk2.report().element(mark)->text, QString());
        QCOMPARE(f.value(QStringLiteral("select prints from invoice where inv_no='KASL0000002'"))
                     .toInt(),
                 0);
        const QString first = dir.filePath(QStringLiteral("desk1.pdf"));
        const QString second = dir.filePath(QStringLiteral("desk2.pdf"));
        // desk1 writes first and gets the original; desk2, printing second, reads the count the
        // database now holds and gets copy 1, though both previews were alike.
        desk1.report().writePdf(first);
        desk2.report().writePdf(second);
        QVERIFY(!pdfText(first).contains(QStringLiteral("COPY OF ORIGINAL")));
        QVERIFY2(pdfText(second).contains(QStringLiteral("COPY OF ORIGINAL (1)")),
                 qPrintable(pdfText(second)));
        QCOMPARE(f.value(QStringLiteral("select prints from invoice where inv_no='KASL0000002'"))
                     .toInt(),
                 2);
        // A later preview shows what the next print will be; the book shows the count.
        orv::Tinvoice_qrp later(f.session);
        later.open(QStringLiteral("KASL0000002"), f.prompter);
        // With two prints counted, the next print would be copy 2.
        QCOMPARE(later.report().element(mark)->text, QStringLiteral("COPY OF ORIGINAL (2)"));
        InvoiceBook b(f);
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), QStringLiteral("KASL0000002")));
        // The book's prints column shows the same count of 2.
        QCOMPARE(b.screen.currentRow().value(QStringLiteral("prints")).toInt(), 2);
    }

    // A cancelled invoice stays in the book with its number, struck out, and leaves every
    // due and total; one with a live receipt is refused.
    void cancelledInvoiceLeavesDuesAndTotals() {
        Fixture f;
        // Four measures the cancel must lower: the due list's sum, the year's invoiced sum, client
        // 11's due, and the count of its unpaid invoices.
        const QString dues[] = {
            QStringLiteral("select coalesce(sum(due), 0) from sp_DueListFromAccount()"),
            QStringLiteral("select coalesce(sum(invoiced), 0) from receivable_year"),
            QStringLiteral("select due from sp_InvoiceclientDue(11)"),
            QStringLiteral("select count(*) from (%1) x")
                .arg(orv::billingqueries::unpaidInvoices(11))};
        QList<double> before;
        for (const QString& s : dues)
            before << f.value(s).toDouble();
        InvoiceBook b(f);
        // Book totals are read before cancelling to compare after.
        const Amount amount = b.total("txtamount");
        const Amount due = b.total("txtdue");
        const int rows = orv::test::allRows(*b.grid);

        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), QStringLiteral("KASL0000001")));
        f.prompter.inputs.enqueue(QStringLiteral("Billed twice"));
        trigger(b.screen, "InvoiceCancel");
        // KASL0000001 has a live receipt, so the cancel is refused with this message.
        QCOMPARE(f.prompter.shown.last().text,
                 QStringLiteral("Invoice KASL0000001 has receipts: cancel them first in the "
                                "receipt book."));

        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), QStringLiteral("KASL0000002")));
        const int mark = f.lastLog();
        f.prompter.inputs.enqueue(QStringLiteral("Billed twice"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        trigger(b.screen, "InvoiceCancel");
        // A single row with action CANCEL, no separate UPDATE.
        QCOMPARE(f.logged(mark), QStringList{QStringLiteral("invoice CANCEL KASL0000002")});
        // The cancelled invoice stays in the book, so the row count is unchanged.
        QCOMPARE(orv::test::allRows(*b.grid), rows);
        QVERIFY(
            orv::test::selectRow(*b.grid, QStringLiteral("inv_no"), QStringLiteral("KASL0000002")));
        // The reselected cancelled row is drawn struck out.
        QVERIFY(b.grid->currentIndex().data(Qt::FontRole).value<QFont>().strikeOut());
        // The invoice's amount is 3000, so the amount and due totals each fall by 3000.
        QCOMPARE(b.total("txtamount"), amount - money("3000"));
        QCOMPARE(b.total("txtdue"), due - money("3000"));
        // Each sum falls by 3000 and the unpaid count by one.
        const QList<double> after{before[0] - 3000, before[1] - 3000, before[2] - 3000,
                                  before[3] - 1};
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(f.value(dues[i]).toDouble(), after[i]);
        // Nor is it due in the due list, nor can it be edited or paid.
        InvoiceBook dueList(f, TInvoiceBook_frm::Role::Due);
        QVERIFY(!orv::test::columnValues(*dueList.grid, QStringLiteral("inv_no"))
                     .contains(QStringLiteral("KASL0000002")));
        // The cancelled invoice is still selected, so Edit is refused with a message.
        trigger(b.screen, "Edit");
        QCOMPARE(f.prompter.shown.last().text,
                 QStringLiteral("Invoice KASL0000002 is cancelled; it cannot be changed."));
    }

    // The screen lists the rows of the days, user, table and document chosen, and exports them.
    void screenListsAndExports() {
        Fixture f;
        // A userlist row for user 5, so the user filter can select key 5.
        f.exec(QStringLiteral("insert into userlist (userid, loginid, username) values (5, 'RAM', "
                              "'RAM')"));
        f.exec(QStringLiteral("update invoice set remarks='checked' where inv_no='KASL0000002'; "
                              "update cashreceipt set remarks='seen' where r_no='KARE0000002'"));
        {
            // Written as user 1 at DESK-9; leaving the block clears the identity to user 0, and
            // only reads follow.
            const Identity other(1, QStringLiteral("DESK-9"));
            f.exec(QStringLiteral("update invoice set remarks='by admin' where "
                                  "inv_no='KASL0000001'"));
        }
        orv::TAuditTrail_frm screen(f.session, f.prompter);
        screen.show();
        // This day holds the three rows just logged.
        screen.txtinit->setText(QStringLiteral("2080/12/29"));
        screen.txtfinal->setText(QStringLiteral("2080/12/29"));
        QVERIFY(screen.refresh());
        // Rows come in the order they were logged.
        QCOMPARE(orv::test::columnValues(*screen.DBGrid1, QStringLiteral("docno")),
                 (QVariantList{QStringLiteral("KASL0000002"), QStringLiteral("KARE0000002"),
                               QStringLiteral("KASL0000001")}));
        // Filtering by user 5 and the invoice table leaves only the invoice user 5 changed.
        QVERIFY(screen.cbouser->selectKey(5));
        screen.cbotable->setCurrentText(QStringLiteral("invoice"));
        QVERIFY(screen.refresh());
        QCOMPARE(orv::test::columnValues(*screen.DBGrid1, QStringLiteral("docno")),
                 QVariantList{QStringLiteral("KASL0000002")});
        QCOMPARE(orv::test::columnValues(*screen.DBGrid1, QStringLiteral("station")),
                 QVariantList{kStation});
        // Key 0 clears the user filter; "0001" is only part of a number, and of the three
        // documents only KASL0000001 contains it.
        screen.cbouser->selectKey(0);
        screen.txtdocno->setText(QStringLiteral("0001"));
        QVERIFY(screen.refresh());
        QCOMPARE(orv::test::columnValues(*screen.DBGrid1, QStringLiteral("station")),
                 QVariantList{QStringLiteral("DESK-9")});
        // A day before the rows: none.
        screen.txtdocno->clear();
        screen.txtfinal->setText(QStringLiteral("2080/12/28"));
        screen.txtinit->setText(QStringLiteral("2080/12/01"));
        QVERIFY(screen.refresh());
        QCOMPARE(orv::test::allRows(*screen.DBGrid1), 0);
        // Month 13 is not a valid date, so refresh fails and the prompt names the From field.
        screen.txtinit->setText(QStringLiteral("2080/13/01"));
        QVERIFY(!screen.refresh());
        QVERIFY(f.prompter.shown.last().text.startsWith(QStringLiteral("From: ")));

        screen.txtinit->setText(QStringLiteral("2080/12/29"));
        screen.txtfinal->setText(QStringLiteral("2080/12/29"));
        // Index 0 drops the table filter, so the receipt's row is back and appears in the export.
        screen.cbotable->setCurrentIndex(0);
        QVERIFY(screen.refresh());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("trail.xls"));
        // The export's file dialogs are answered from these queues.
        f.prompter.files.enqueue(file);
        f.prompter.fileEntries.enqueue(1);
        trigger(screen, "Export");
        QFile exported(file);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(exported.readAll());
        QVERIFY(text.contains(QStringLiteral("KARE0000002")));
        QVERIFY(text.contains(QStringLiteral("Audit Trail")));
    }

    // Screenshots of the invoice book with a cancelled invoice and of the audit trail.
    void screenshots() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        // The test only runs when an output directory is given.
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        Fixture f;
        // Cancels one invoice and marks the other printed, so the images show a struck-out row and
        // a print count.
        f.exec(QStringLiteral("select sp_InvoiceCancel('KASL0000002', 'Billed twice'); "
                              "select sp_InvoicePrinted('KASL0000001')"));
        InvoiceBook b(f);
        // A fixed size keeps the grabbed image the same across runs.
        b.screen.resize(1200, 500);
        QVERIFY(
            b.screen.grab().save(QDir(dir).filePath(QStringLiteral("invoice-book-cancel.png"))));
        orv::TAuditTrail_frm screen(f.session, f.prompter);
        screen.show();
        screen.txtinit->setText(QStringLiteral("2080/12/29"));
        screen.txtfinal->setText(QStringLiteral("2080/12/29"));
        QVERIFY(screen.refresh());
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("audit-trail.png"))));
    }
};

ORV_TEST(AuditTrail)
#include "tst_AuditTrail.moc"
