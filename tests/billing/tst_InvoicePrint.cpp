/*
 * Prints invoice estimates to PDF and checks the text that pdftotext extracts from them. Each test
 * function gets a fresh test database, seeded in init with one staff member, one client and two
 * invoices of different firms, and cleanup drops it; the session and the temporary directory last
 * for the whole run. A layout is opened on an invoice number with a scripted prompter, and its
 * report is written to a PDF in the temporary directory. The extracted text, with whitespace
 * collapsed, is then searched for the expected strings. The last test reaches the preview dialog
 * through the modal driver hook instead of opening a window.
 */
#include "Db.h"
#include "Modal.h"
#include "ReportPreview.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"
#include "invoice_qrp.h"

#include <QAction>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using orv::Session;
using orv::Tinvoice_qrp;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// Runs pdftotext with -layout and with "-" as the output, so the text arrives on standard output.
// After a 20 second timeout or a nonzero exit, it returns a message starting with "pdftotext
// failed:" plus the tool's error output. Every containment check then fails and prints that
// message, rather than silently searching an empty string.
QString pdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Blanks collapsed, so that the layout's column spacing does not matter.
QString simplified(const QString& text) {
    // QString::simplified also turns newlines into single spaces. A caption and its figure laid
    // out in separate columns, as in "TOTAL (Including 13% Vat) 1,500.50", therefore match as one
    // phrase.
    return text.simplified();
}

} // namespace

class InvoicePrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // One directory serves the whole object; each test writes a differently named PDF, so the
    // files do not collide between test functions.
    QTemporaryDir m_dir;
    // Shared by all tests; init sets the company address each time, and the printed heading is
    // checked for it.
    Session m_session;

private slots:
    void init() {
        // A new database per test function, so rows written by one test never reach another.
        m_db = std::make_unique<TestDb>();
        m_session.companyaddress = QStringLiteral("Putalisadak, Kathmandu");
        // Both invoices share the client and the staff member but belong to firms 1 and 2, which
        // print different total captions. The doubled quote is SQL escaping for the apostrophe in
        // the client name.
        orv::execScript(m_db->db(), QStringLiteral(R"(
            insert into emplist (id, empname, status) values (7, 'Ram Bahadur', 1);
            insert into clientinfo (id, address, mobile) values (3, 'Lalitpur-5', '9841000001');
            insert into client (sn, id, firmname, regno, status, firm)
                values (30, 3, 'Om''s Pharmacy', '301234567', 'Active', 1);
            insert into invoice (inv_no, fy, firm, ddate, id, sn, naration, period, amount, staff, paid)
                values ('AAIN0000001', 'A', 1, '2024-04-11', 3, 30, 'Annual maintenance charge',
                        '2081/01/01 to 2081/12/30', 1500.50, 7, 0),
                       ('AAIN0000002', 'A', 2, '2024-04-11', 3, 30, 'Visit charge', '', 25021.05, 7, 0);
        )"));
    }
    void cleanup() { m_db.reset(); }

    void estimateOfFirmOne() {
        Tinvoice_qrp layout(m_session);
        ScriptedPrompter prompter;
        layout.open(QStringLiteral("AAIN0000001"), prompter);
        const QString file = m_dir.filePath(QStringLiteral("one.pdf"));
        layout.report().writePdf(file);
        const QString text = simplified(pdfText(file));
        // The bs_date printed beside the date is read from the calendar table for the same
        // ad_date, so the check follows the table rather than a fixed string.
        const QString bs =
            orv::scalar(QStringLiteral("select bs_date from calendar where ad_date='2024-04-11'"))
                .toString();
        for (const QString& expected :
             // The letter-spaced heading comes back from the PDF as one word.
             {QStringLiteral("Orvante Solutions Pvt. Ltd."),
              QStringLiteral("ESTIMATE"),
              QStringLiteral("Putalisadak, Kathmandu"),
              QStringLiteral("We Accept Fone Pay"),
              QStringLiteral("S.No.: AAIN0000001"),
              QStringLiteral("Date: 2024-04-11"),
              bs,
              QStringLiteral("CLIENT NAME: Om's Pharmacy"),
              QStringLiteral("301234567, Add: Lalitpur-5"),
              QStringLiteral("Mobile:9841000001"),
              QStringLiteral("PARTICULAR"),
              QStringLiteral("AMOUNT"),
              QStringLiteral("Annual maintenance charge"),
              QStringLiteral("2081/01/01 to 2081/12/30"),
              QStringLiteral("TOTAL (Including 13% Vat) 1,500.50"),
              QStringLiteral("Inwords Rs.: One Thousand Five Hundred And Paisa Fifty Only."),
              QStringLiteral("* Original Invoice will be issued after receiving full payment."),
              QStringLiteral("** Please don't forget to ask receipt of the payment."),
              QStringLiteral("***Payment received confirmation will be notified via SMS."),
              QStringLiteral("Received By"),
              QStringLiteral("Ram Bahadur")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // The amount must appear exactly twice, one of them on the total line checked above; a
        // missing or third copy fails.
        QCOMPARE(text.count(QStringLiteral("1,500.50")), 2);
    }

    void totalCaptionAndWords_data() {
        QTest::addColumn<QString>("invNo");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("words");
        // Invoice 2 belongs to firm 2, whose total is captioned "TOTAL:" without VAT; 25021.05 is
        // spelled as Twenty-five Thousand Twenty-one, with the 5 paisa after "And Paisa".
        QTest::newRow("firm 2") << "AAIN0000002"
                                << "TOTAL: 25,021.05"
                                << "Inwords Rs.: Twenty-five Thousand Twenty-one And Paisa Five "
                                   "Only.";
        // An unknown number prints the empty estimate: zero rupees have no words.
        QTest::newRow("unknown") << "AAIN0000099"
                                 << "TOTAL: 0.00"
                                 << "Inwords Rs.: Only.";
    }
    void totalCaptionAndWords() {
        QFETCH(QString, invNo);
        QFETCH(QString, total);
        QFETCH(QString, words);
        Tinvoice_qrp layout(m_session);
        ScriptedPrompter prompter;
        // An unknown number is not an error here: the layout prints an empty estimate with 0.00,
        // as the "unknown" row expects.
        layout.open(invNo, prompter);
        const QString file = m_dir.filePath(invNo + QStringLiteral(".pdf"));
        layout.report().writePdf(file);
        const QString text = simplified(pdfText(file));
        QVERIFY2(text.contains(total), qPrintable(text));
        QVERIFY2(text.contains(words), qPrintable(text));
        // Neither row is of firm 1, so the VAT caption must be absent.
        QVERIFY(!text.contains(QStringLiteral("Including 13% Vat")));
        // Both rows must fit on a single page.
        QCOMPARE(layout.report().pageCount(), 1);
    }

    // The preview is maximised, has no minimise button and saves the estimate as a PDF.
    void previewSavesPdf() {
        ScriptedPrompter prompter;
        const QString file = m_dir.filePath(QStringLiteral("saved.pdf"));
        // Queued as the answer to the file prompt that the save action raises, so the PDF lands at
        // a known path.
        prompter.files.enqueue(file);
        bool seen = false;
        // While installed, the driver is called with each modal dialog instead of running it, and
        // its return value stands in for the dialog's result. It hands back the driver it
        // replaced, so that one can be restored.
        const auto previous = orv::setModalDriver([&](QDialog& d) {
            auto* preview = qobject_cast<orv::ReportPreview*>(&d);
            // Any other dialog on the way is answered with 0, without checks.
            if (!preview)
                return 0;
            seen = true;
            // QVERIFY returns from the function it is in, with no value, when it fails. The checks
            // therefore sit in a void lambda inside the int-returning driver, and a failing check
            // skips the remaining ones and the save.
            [&] {
                QVERIFY(preview->windowState() & Qt::WindowMaximized);
                QVERIFY(!(preview->windowFlags() & Qt::WindowMinimizeButtonHint));
                auto* save = preview->findChild<QAction*>(QStringLiteral("savePdf"));
                QVERIFY(save);
                save->trigger();
            }();
            return 0;
        });
        orv::invoiceprint(QStringLiteral("AAIN0000001"), QStringLiteral("Preview"), m_session,
                          prompter);
        // Restored before any check below can return early, so a failure does not leave the hook
        // in place for later tests.
        orv::setModalDriver(previous);
        // Proves that invoiceprint actually showed the preview.
        QVERIFY(seen);
        QVERIFY(simplified(pdfText(file))
                    .contains(QStringLiteral(
                        "Inwords Rs.: One Thousand Five Hundred And Paisa Fifty Only.")));
    }
};

ORV_TEST(InvoicePrint)
#include "tst_InvoicePrint.moc"
