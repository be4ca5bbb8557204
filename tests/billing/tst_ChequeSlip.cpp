/*
 * Checks cheque slip printing end to end. This covers the amount in words split over two lines,
 * report text placed where an account's stored layout says, the setup form that writes layouts to
 * cheque_slip_print, and the print form's entry flow, refusals and preview. Position checks write
 * the report as a PDF, list its words with pdftotext -bbox, and compare each word's corner with
 * the layout's pixel coordinates converted to points plus the top margin. kLeaf seeds two bank
 * accounts with layouts. ScriptedPrompter records every message and supplies queued answers or
 * file names. setModalDriver routes modal dialogs to a lambda that returns their result.
 */
#include "ChequeSlip.h"
#include "ChequeSlipPrintSetup_frm.h"
#include "ChequeSlipPrint_Qrp.h"
#include "ChequeSlipPrint_frm.h"
#include "Controls.h"
#include "DataGrid.h"
#include "Db.h"
#include "Fields.h"
#include "Modal.h"
#include "ReportPreview.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using orv::Amount;
using orv::ChequeSlipLayout;
using orv::Prompter;
using orv::test::child;
using orv::test::edit;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// A leaf whose date digits stand apart, so that each is a word of its own in the PDF.
const char* const kLeaf = R"(
    insert into ac_code (ac_code, particular, bank) values
        (4101, 'NABIL BANK CURRENT A/C', 1), (4102, 'HIMALAYAN BANK A/C', 1);
    insert into cheque_slip_print (ac_code, top_margin, left_date_top, left_date_left,
        left_party_top, left_party_left, left_naration_top, left_naration_left,
        left_amount_top, left_amount_left, right_date_top, right_date_left, right_party_top,
        right_party_left, right_inwords_top, right_inwords_left, right_amount_top,
        right_amount_left, day1, day2, month1, month2, year1, year2, year3, year4)
    values
        (4102, 1, 40, 96, 85, 20, 105, 20, 207, 20, 30, 900, 70, 400, 110, 400, 140, 900,
         760, 790, 680, 710, 520, 550, 580, 610),
        (4101, 2, 40, 96, 85, 20, 105, 20, 207, 20, 30, 900, 70, 400, 110, 400, 140, 900,
         760, 790, 680, 710, 520, 550, 580, 610);
)";

// One word from pdftotext's output, with its xMin and yMin corner in points.
struct Word {
    QString text;
    double x;
    double y;
};

// The words of a PDF with their top-left corners in points.
QList<Word> pdfWords(const QString& file) {
    // With "-" as the output, pdftotext writes its bbox listing to standard output.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    // If pdftotext is missing or fails, the output is empty, the list comes back empty, and every
    // position check then fails instead of the test hanging beyond 20 seconds.
    p.waitForFinished(20000);
    // Captures xMin, yMin and the word text from each word element; it is static so it is compiled
    // once across calls.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<Word> words;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        // Only &amp; is turned back into &; any other entity stays as written.
        words.append({m.captured(3).replace(QStringLiteral("&amp;"), QStringLiteral("&")),
                      m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return words;
}

// Layout pixels (96 to the inch) in points; the top also moves by the top margin in inches.
double pt(double pixels) {
    // At 96 pixels to 72 points, for example, 96 px gives 72 pt and 900 px gives 675 pt.
    return pixels * 72 / 96;
}

// The word printed at a layout position: its left edge within a point, its top within the
// font's leading.
bool printedAt(const QList<Word>& words, const QString& text, double leftPx, double topPx,
               double marginInches) {
    // The left edge must lie within 1.5 pt and the top within 5 pt. With a top of 40 px and a
    // margin of 2 inches, the expected top is 2 × 72 + 30 = 174 pt.
    for (const Word& w : words)
        if (w.text == text && std::abs(w.x - pt(leftPx)) < 1.5 &&
            std::abs(w.y - (marginInches * 72 + pt(topPx))) < 5)
            return true;
    return false;
}

// Lists every word as text@x,y, so a failed position check shows what was actually printed.
QString texts(const QList<Word>& words) {
    QStringList t;
    for (const Word& w : words)
        t << QStringLiteral("%1@%2,%3").arg(w.text).arg(w.x).arg(w.y);
    return t.join(QLatin1Char(' '));
}

// A session with user 1 and a working date, shared by the screen tests.
orv::Session session() {
    orv::Session s;
    s.gUserId = 1;
    s.gDate = QDate(2023, 7, 25); // 2080/04/09
    return s;
}

} // namespace

// m_dir holds the PDFs written during the run; initTestCase stops the run if it could not be
// created.
class ChequeSlip : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The words cut at 60 characters, whatever the length of the amount's words.
    void wordsOnTwoLines_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Each first line here is exactly 60 characters, trailing blank included, and it ends on a
        // word. The rest, such as "Fifty Only. ", goes to the second line.
        QTest::newRow("125500.50") << "125500.50"
                                   << "Rs. One Hundred Twenty-five Thousand Five Hundred And Paisa "
                                   << "Fifty Only. ";
        // This whole text is 60 characters, so it fits on the first line and the second stays
        // empty.
        QTest::newRow("exactly 60")
            << "104444"
            << "Rs. One Hundred Four Thousand Four Hundred Forty-four Only. "
            << "";
        QTest::newRow("short") << "500"
                               << "Rs. Five Hundred Only. "
                               << "";
    }
    void wordsOnTwoLines() {
        QFETCH(QString, amount);
        QFETCH(QString, first);
        QFETCH(QString, second);
        ScriptedPrompter prompter;
        // The rows hold valid amounts, so the parsed optional is dereferenced without a check.
        const orv::ChequeWords w = orv::chequewords(*Amount::parse(amount), prompter);
        QCOMPARE(w.first, first);
        QCOMPARE(w.second, second);
        QVERIFY(w.first.size() <= 60);
    }

    // The cheque on paper: every text where the leaf's layout puts it, the crossing only
    // when ticked.
    void printedWhereTheLayoutSays_data() {
        QTest::addColumn<bool>("crossed");
        QTest::newRow("A/C PAYEE") << true;
        QTest::newRow("no crossing") << false;
    }
    void printedWhereTheLayoutSays() {
        QFETCH(bool, crossed);
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kLeaf));
        // Account 4101 is inserted second, yet first() returns its layout, whose top margin of 2
        // is used as m below.
        const std::optional<ChequeSlipLayout> layout = ChequeSlipLayout::first();
        QVERIFY(layout);
        QCOMPARE(layout->acCode, 4101); // the lowest account's, whatever the row order
        orv::Cheque c;
        c.payee = QStringLiteral("Himal Traders");
        c.dateText = QStringLiteral("2080/04/09");
        c.amount = *Amount::parse(QStringLiteral("125500.50"));
        c.narration = QStringLiteral("Server rack");
        c.acPayee = crossed;
        ScriptedPrompter prompter;
        orv::TChequeSlipPrint_Qrp slip(*layout, c, prompter);
        QCOMPARE(slip.report().pageCount(), 1);
        const QString file = m_dir.filePath(QStringLiteral("cheque-%1.pdf").arg(crossed));
        slip.report().writePdf(file);
        const QList<Word> words = pdfWords(file);
        const double m = 2; // the layout's top margin, inches
        const auto at = [&](const QString& text, double left, double top) {
            return printedAt(words, text, left, top, m);
        };
        // The date goes on both the left stub at (96, 40) and the right side at (900, 30). On
        // failure, the message lists every word found.
        QVERIFY2(at(QStringLiteral("2080/04/09"), 96, 40), qPrintable(texts(words)));
        QVERIFY(at(QStringLiteral("2080/04/09"), 900, 30));
        QVERIFY(at(QStringLiteral("Himal"), 20, 85));
        QVERIFY(at(QStringLiteral("Server"), 20, 105));
        // "Rs." at 20,207 starts the left stub's amount. The right amount at 900,140 also starts
        // with "Rs.", and both places print 125,500.50, which is why that figure is counted
        // exactly twice.
        QVERIFY(at(QStringLiteral("Rs."), 20, 207));
        QVERIFY(at(QStringLiteral("Himal"), 400, 70));
        // The right side's amount in words starts at 400,110. Its second line, starting "Fifty",
        // sits 20 pixels lower.
        QVERIFY(at(QStringLiteral("Rs."), 400, 110));
        QVERIFY(at(QStringLiteral("Fifty"), 400, 130)); // the second line, 20 below
        QVERIFY(at(QStringLiteral("Rs."), 900, 140));
        QCOMPARE(std::count_if(words.begin(), words.end(),
                               [](const Word& w) { return w.text == "125,500.50"; }),
                 2);
        // The digits of 2080/04/09 are printed one at a time into the year, month and day columns
        // kLeaf gives, all on the right date's top of 30.
        const std::pair<const char*, double> digits[] = {{"2", 520}, {"0", 550}, {"8", 580},
                                                         {"0", 610}, {"0", 680}, {"4", 710},
                                                         {"0", 760}, {"9", 790}};
        for (const auto& [digit, left] : digits)
            QVERIFY2(at(QLatin1String(digit), left, 30), digit);
        // The crossing stands 250 left of the first day digit.
        QCOMPARE(at(QStringLiteral("A/C"), 760 - 250, 30), crossed);
        QCOMPARE(std::any_of(words.begin(), words.end(),
                             [](const Word& w) { return w.text == "PAYEE"; }),
                 crossed);
        // The two crossing shapes appear only with acPayee. The right address element stays hidden
        // whether or not the cheque is crossed.
        QCOMPARE(slip.report().element(QStringLiteral("QRShape1"))->visible, crossed);
        QCOMPARE(slip.report().element(QStringLiteral("QRShape2"))->visible, crossed);
        QVERIFY(!slip.report().element(QStringLiteral("right_address"))->visible);
    }

    // The setup: defaults on opening, an update read back through a row click, a second
    // update of the same account.
    void setupUpdatedAndReadBack() {
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kLeaf));
        orv::Session s = session();
        ScriptedPrompter prompter;
        orv::TChequeSlipPrintSetup_frm screen(s, prompter);
        screen.show();
        // Before any row is chosen, the form shows defaults: top margin 3, right amount left 923,
        // and empty digit fields.
        QCOMPARE(edit(screen, "top_margin")->text(), QStringLiteral("3"));
        QCOMPARE(edit(screen, "Right_Amount_Left")->text(), QStringLiteral("923"));
        QCOMPARE(edit(screen, "txtday1")->text(), QString());
        auto* grid = child<orv::DataGrid>(screen, "DBGrid1");
        // The grid lists the two kLeaf rows.
        QCOMPARE(grid->model()->rowCount(), 2);

        // Account 4103 has no layout row yet, so this update adds a third row.
        edit(screen, "txtac_code")->setText(QStringLiteral("4103"));
        const char* const digits[] = {"txtday1",  "txtday2",  "txtmonth1", "txtmonth2",
                                      "txtyear1", "txtyear2", "txtyear3",  "txtyear4"};
        // Pre-incrementing by 15 fills the digits with 715, 730, up to 820, so day1 is 715 and
        // year4 is 820.
        int left = 700;
        for (const char* d : digits)
            edit(screen, d)->setText(QString::number(left += 15));
        // A thousands separator is accepted, and 1,260.5 is stored as 1260.5.
        edit(screen, "Left_Party_Left")->setText(QStringLiteral("1,260.5"));
        // A Yes is queued before the click, so it answers the confirmation whose text and caption
        // are checked next.
        prompter.answers.enqueue(Prompter::Answer::Yes);
        child<QPushButton>(screen, "btnupdate")->click();
        QCOMPARE(prompter.shown.last().text, QStringLiteral("Are You Sure"));
        QCOMPARE(prompter.shown.last().caption, QStringLiteral("Update Cheque Slip Setup"));
        QCOMPARE(grid->model()->rowCount(), 3);
        // The top margin 3 and right amount left 923 come from the defaults left untouched.
        QCOMPARE(orv::scalar(QStringLiteral("select concat_ws('|', top_margin, left_party_left, "
                                            "right_amount_left, day1, year4) from "
                                            "cheque_slip_print where ac_code=4103"))
                     .toString(),
                 QStringLiteral("3|1260.5|923|715|820"));

        // Another account's row, then this one's again: the fields follow the row clicked.
        const int codeColumn = grid->sortModel()->columnOfField(QStringLiteral("ac_code"));
        // Selects the grid row holding the account and calls rowChosen with it, so the fields
        // reload from that row.
        const auto click = [&](int acCode) {
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                const QModelIndex i = grid->model()->index(r, codeColumn);
                if (i.data().toInt() == acCode) {
                    grid->setCurrentIndex(i);
                    screen.rowChosen(i);
                    return;
                }
            }
            QFAIL("row not listed");
        };
        click(4102);
        QCOMPARE(edit(screen, "txtac_code")->text(), QStringLiteral("4102"));
        QCOMPARE(edit(screen, "txtparticular")->text(), QStringLiteral("HIMALAYAN BANK A/C"));
        // Stored numbers read back with two decimals, for example 900 as 900.00 and 1260.5 as
        // 1260.50.
        QCOMPARE(edit(screen, "Right_Date_Left")->text(), QStringLiteral("900.00"));
        click(4103);
        QCOMPARE(edit(screen, "Left_Party_Left")->text(), QStringLiteral("1260.50"));
        QCOMPARE(edit(screen, "txtyear4")->text(), QStringLiteral("820.00"));

        // As shown, updated again: the row changes, no second row appears.
        edit(screen, "top_margin")->setText(QStringLiteral("2.75"));
        prompter.answers.enqueue(Prompter::Answer::Yes);
        child<QPushButton>(screen, "btnupdate")->click();
        QCOMPARE(orv::scalar(QStringLiteral("select concat_ws('|', count(*), max(top_margin), "
                                            "max(left_party_left)) from cheque_slip_print "
                                            "where ac_code=4103"))
                     .toString(),
                 QStringLiteral("1|2.75|1260.5"));

        // No to the question keeps the row.
        edit(screen, "top_margin")->setText(QStringLiteral("9"));
        child<QPushButton>(screen, "btnupdate")->click();
        QCOMPARE(orv::scalar(QStringLiteral("select top_margin from cheque_slip_print where "
                                            "ac_code=4103"))
                     .toDouble(),
                 2.75);
    }

    // Each field is a number before anything is written; the message names it.
    void setupRefusals_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each row puts bad text into one field while the rest stay valid. The message starts with
        // that field's label.
        QTest::newRow("digit left empty") << "txtmonth2"
                                          << ""
                                          << "Right MONTH 2: enter a number.";
        QTest::newRow("not a number") << "Left_Date_Top"
                                      << "4O"
                                      << "Left Date Top: \"4O\" is not a number.";
        QTest::newRow("below 0") << "Right_Party_Left"
                                 << "-5"
                                 << "Right Party Left: enter a number from 0 to 99999.";
        // Text holding SQL is refused as not a number, so nothing reaches the table.
        QTest::newRow("SQL in a field") << "top_margin"
                                        << "3);delete"
                                        << "Top Margin: \"3);delete\" is not a number.";
        QTest::newRow("account code not whole")
            << "txtac_code"
            << "41.5"
            << "Ac Code: enter the bank account's code, a whole number.";
        QTest::newRow("account code empty")
            << "txtac_code"
            << ""
            << "Ac Code: enter the bank account's code, a whole number.";
    }
    void setupRefusals() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestDb db;
        orv::Session s = session();
        ScriptedPrompter prompter;
        orv::TChequeSlipPrintSetup_frm screen(s, prompter);
        screen.show();
        // The window must be active for the focus check below to mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        edit(screen, "txtac_code")->setText(QStringLiteral("4101"));
        // Every digit field gets 100, so only the field under test is wrong; a digit field under
        // test is overwritten afterwards.
        for (const char* d : {"txtday1", "txtday2", "txtmonth1", "txtmonth2", "txtyear1",
                              "txtyear2", "txtyear3", "txtyear4"})
            edit(screen, d)->setText(QStringLiteral("100"));
        edit(screen, field.toLatin1().constData())->setText(text);
        // The confirmation would always be answered Yes, so a refusal here can come only from
        // validation.
        prompter.always.insert(QStringLiteral("Are You Sure"), Prompter::Answer::Yes);
        child<QPushButton>(screen, "btnupdate")->click();
        // The shown messages must be exactly the refusal, so the confirmation was never asked and
        // validation runs before it.
        QCOMPARE(prompter.texts(), QStringList{message});
        // Focus moves to the field that was refused.
        QCOMPARE(QApplication::focusWidget(), edit(screen, field.toLatin1().constData()));
        QCOMPARE(orv::scalar(QStringLiteral("select count(*) from cheque_slip_print")).toInt(), 0);
    }

    // The print screen as a user fills it: the working date, the payee, the amount, the tick;
    // the layout of the lowest account; a date the calendar lacks refused; no layout said.
    void printScreen() {
        TestDb db;
        orv::Session s = session();
        ScriptedPrompter prompter;
        orv::TChequeSlipPrint_frm screen(s, prompter);
        std::optional<QString> printed;
        bool crossed = false;
        // Replacing present captures the report's texts instead of opening a preview; printed
        // stays empty as long as no slip is built.
        screen.present = [&](orv::TChequeSlipPrint_Qrp& slip) {
            printed = slip.report().element(QStringLiteral("right_inwords"))->text + "|" +
                      slip.report().element(QStringLiteral("right_amount"))->text + "|" +
                      slip.report().element(QStringLiteral("year3"))->text;
            crossed = slip.report().element(QStringLiteral("lbl_acpayee"))->visible;
        };
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QCOMPARE(screen.windowTitle(), QStringLiteral("Cheque Slip Print"));
        // The date comes from the session's working date. The amount starts at 0.00, and no bank
        // is shown before a layout exists.
        QCOMPARE(edit(screen, "txtbs_date")->text(), QStringLiteral("2080/04/09"));
        QCOMPARE(edit(screen, "txtamount")->text(), QStringLiteral("0.00"));
        QCOMPARE(edit(screen, "txtbankname")->text(), QString());

        // Enter walks payee, date, amount, narration and lands on the print button.
        auto* payee = edit(screen, "txtparticular");
        payee->setFocus();
        QTest::keyClicks(payee, QStringLiteral("Himal Traders"));
        QTest::keyClick(payee, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit(screen, "txtbs_date"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit(screen, "txtamount"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("125500.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Leaving the amount with Return reformats it to two decimals.
        QCOMPARE(edit(screen, "txtamount")->text(), QStringLiteral("125500.50"));
        QCOMPARE(QApplication::focusWidget(), edit(screen, "txtnaration"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(screen, "btnprint"));
        QVERIFY(prompter.shown.isEmpty());

        // No layout yet: the message points to Setup; nothing is shown.
        child<QPushButton>(screen, "btnprint")->click();
        QVERIFY2(prompter.last().contains(QLatin1String("Setup")), qPrintable(prompter.last()));
        QVERIFY(!printed);

        // Layouts added after the screen opened are read when Print is clicked.
        orv::execScript(db.db(), QLatin1String(kLeaf));
        child<QCheckBox>(screen, "chkacpayee")->setChecked(true);
        child<QPushButton>(screen, "btnprint")->click();
        // right_inwords holds only the first words line, the amount is grouped with commas, and
        // year3 holds the third year digit of 2080.
        QCOMPARE(*printed, QStringLiteral("Rs. One Hundred Twenty-five Thousand Five Hundred And "
                                          "Paisa |Rs. 125,500.50|8"));
        QVERIFY(crossed);

        // A day the calendar lacks: said when the date is left, and again at printing.
        printed.reset();
        const qsizetype before = prompter.shown.size();
        auto* date = edit(screen, "txtbs_date");
        date->setFocus();
        date->setText(QStringLiteral("2080/04/33"));
        edit(screen, "txtnaration")->setFocus();
        // Processing events lets the focus-out check on the date run before the messages are
        // counted.
        QApplication::processEvents();
        QCOMPARE(prompter.shown.size(), before + 1);
        QCOMPARE(prompter.last(), QStringLiteral("Date: not a day of the calendar."));
        // Focus stays on the date after its refusal.
        QCOMPARE(QApplication::focusWidget(), date);
        child<QPushButton>(screen, "btnprint")->click();
        QCOMPARE(prompter.last(), QStringLiteral("Date: not a day of the calendar."));
        QVERIFY(!printed);

        // An amount below 0 or no number at all never reaches the field.
        for (const char* bad : {"-5", "12a", "1.2.3"}) {
            edit(screen, "txtamount")->setText(QLatin1String(bad));
            QCOMPARE(edit(screen, "txtamount")->text(), QStringLiteral("125500.50"));
            QVERIFY2(prompter.last().startsWith(QLatin1String("Amount: enter an amount")),
                     qPrintable(prompter.last()));
        }
    }

    // Setup from the print screen's menu: the bank shown follows the layout saved.
    void setupFromThePrintScreen() {
        TestDb db;
        // Only one bank account exists here, and it has no layout.
        orv::execScript(db.db(), QStringLiteral("insert into ac_code (ac_code, particular, bank) "
                                                "values (4101, 'NABIL BANK CURRENT A/C', 1)"));
        orv::Session s = session();
        ScriptedPrompter prompter;
        orv::TChequeSlipPrint_frm screen(s, prompter);
        screen.show();
        // The driver takes the setup dialog opened from the menu. It fills the account and digits,
        // answers Yes, updates, and then closes the dialog as rejected.
        const auto previous = orv::setModalDriver([&](QDialog& d) {
            d.show();
            edit(d, "txtac_code")->setText(QStringLiteral("4101"));
            for (const char* f : {"txtday1", "txtday2", "txtmonth1", "txtmonth2", "txtyear1",
                                  "txtyear2", "txtyear3", "txtyear4"})
                edit(d, f)->setText(QStringLiteral("800"));
            prompter.answers.enqueue(Prompter::Answer::Yes);
            child<QPushButton>(d, "btnupdate")->click();
            d.reject();
            return int(QDialog::Rejected);
        });
        orv::test::trigger(screen, "Setup");
        // The previous driver is restored, so later dialogs run as before.
        orv::setModalDriver(previous);
        // Even though the dialog was rejected, the print screen shows the account whose layout was
        // saved.
        QCOMPARE(edit(screen, "txtbank_code")->text(), QStringLiteral("4101"));
        QCOMPARE(edit(screen, "txtbankname")->text(), QStringLiteral("NABIL BANK CURRENT A/C"));
    }

    // Without a replacement the print opens the preview, which prints and saves a PDF.
    void previewSavesPdf() {
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kLeaf));
        orv::Session s = session();
        ScriptedPrompter prompter;
        const QString file = m_dir.filePath(QStringLiteral("saved-cheque.pdf"));
        // The queued file name answers the preview's save-as question.
        prompter.files.enqueue(file);
        orv::TChequeSlipPrint_frm screen(s, prompter);
        screen.show();
        edit(screen, "txtparticular")->setText(QStringLiteral("Himal Traders"));
        edit(screen, "txtamount")->setText(QStringLiteral("500"));
        bool previewed = false;
        // Only a ReportPreview is acted on: its savePdf action is triggered if found. Any other
        // dialog just gets 0.
        const auto previous = orv::setModalDriver([&](QDialog& d) {
            auto* preview = qobject_cast<orv::ReportPreview*>(&d);
            if (!preview)
                return 0;
            previewed = true;
            auto* save = preview->findChild<QAction*>(QStringLiteral("savePdf"));
            if (save)
                save->trigger();
            return 0;
        });
        // present is left unset, so printing goes through the preview.
        child<QPushButton>(screen, "btnprint")->click();
        orv::setModalDriver(previous);
        QVERIFY(previewed);
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.texts().join('|')));
        const QList<Word> words = pdfWords(file);
        // The saved PDF uses account 4101's layout with its 2-inch margin. The box was not ticked,
        // so the word PAYEE is absent.
        QVERIFY2(printedAt(words, QStringLiteral("Rs."), 400, 110, 2), qPrintable(texts(words)));
        QVERIFY(printedAt(words, QStringLiteral("Rs."), 900, 140, 2));
        QVERIFY(std::none_of(words.begin(), words.end(),
                             [](const Word& w) { return w.text == "PAYEE"; }));
    }

    void screenshot() {
        // Runs only when the environment names a directory; it then writes PNGs of both screens
        // and the cheque PDF there.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kLeaf));
        orv::Session s = session();
        ScriptedPrompter prompter;
        {
            // The print screen lives in its own block, so it is destroyed before the setup screen
            // opens.
            orv::TChequeSlipPrint_frm screen(s, prompter);
            screen.show();
            edit(screen, "txtparticular")->setText(QStringLiteral("Himal Traders"));
            edit(screen, "txtamount")->setText(QStringLiteral("125,500.50"));
            edit(screen, "txtnaration")->setText(QStringLiteral("Server rack"));
            child<QCheckBox>(screen, "chkacpayee")->setChecked(true);
            QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("cheque-print.png"))));
            screen.present = [&](orv::TChequeSlipPrint_Qrp& slip) {
                slip.report().writePdf(QDir(dir).filePath(QStringLiteral("cheque.pdf")));
            };
            // Calls the print handler directly, with present redirected to write the PDF.
            screen.ChequePrintClick();
        }
        orv::TChequeSlipPrintSetup_frm setup(s, prompter);
        setup.show();
        QVERIFY(setup.grab().save(QDir(dir).filePath(QStringLiteral("cheque-setup.png"))));
    }
};

ORV_TEST(ChequeSlip)
#include "tst_ChequeSlip.moc"
