/*
 * Drives the daily work-sheet screen and its report through their widgets. It covers the opening
 * state, the client search, saving a line after a Yes, and refusing empty lines. It also covers
 * typed keys reaching the database only as numbers, a failed save that keeps the entry, and the
 * report by staff and day. WorkSheetFixture adds three work-sheet lines, a second client and an
 * invoice to VisitFixture. Modal dialogs are answered by the fixture's answer function, which
 * pickClient or pickDate sets before the click that opens the dialog, and f.dialogs lists the
 * dialogs opened. column() reads the grids' contents.
 */
#include "BsDateEdit.h"
#include "DataGrid.h"
#include "Fields.h"
#include "StaffDailyWorkList_frm.h"
#include "StaffWorkSheetReport_frm.h"
#include "TestMain.h"
#include "UptoDate_Frm.h"
#include "VisitFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>

using namespace orv;
using orv::test::trigger;
using orv::test::VisitFixture;

namespace {

// Two lines of the fixture's day (Hari 1, Gita 2) and one of the day before (Hari).
struct WorkSheetFixture : VisitFixture {
    // Built from the fixture's session and prompter, and handed to both screens that open it.
    TUptoDate_Frm uptoDate{session, prompter};

    // Seeds client 5 with sn 10, two lines on the fixture's day (staff 1 and 2), one line for
    // staff 1 the day before, and one invoice for client 4.
    WorkSheetFixture() {
        exec(QStringLiteral(R"(
            insert into client (sn, id, firmname, annualfee, status, firm)
                values (10, 5, 'RIVER PHARMACY', 6000, 'Active', 1);
            insert into staff_worksheet (ddate, staff, sn, id, remarks, userid) values
                ('2024-04-11', 1, 9, 4, 'backup check', 5),
                ('2024-04-11', 2, 10, 5, 'training', 6),
                ('2024-04-10', 1, 10, 5, 'closing', 5);
            insert into invoice (inv_no, ddate, fy, firm, sn, id, amount, paid, staff)
                values ('KAIV0000001', '2024-04-01', 'K', 1, 9, 4, 5000, 1000, 1);
        )"));
    }
    // Starts at the 3 seeded lines; the tests expect 4 after a save and 3 after a refusal.
    int lines() { return value(QStringLiteral("select count(*) from staff_worksheet")).toInt(); }
    // Modal dialogs answered: the client search by the row holding the text, the date
    // dialog with the BS date given.
    void pickClient(const QString& text) {
        // Typing the text into txtsearch selects the row that holds it; returning Accepted lets
        // the screen go on as if the user had chosen that row.
        answer = [text](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtsearch")), text);
            d.accept();
            return int(QDialog::Accepted);
        };
    }
    // The date goes into the dialog's BS date field, and clicking Button1 lets the dialog close
    // itself; Accepted is returned to the caller.
    void pickDate(const QString& bs) {
        answer = [bs](QDialog& d) {
            d.findChild<BsDateEdit*>(QStringLiteral("MaskEdit2"))->setText(bs);
            d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            return int(QDialog::Accepted);
        };
    }
};

// Reads the query model beneath the grid's sort model, so rows come in query order whatever
// sorting the view shows.
QStringList column(DataGrid* grid, const char* field) {
    QStringList out;
    auto* model = qobject_cast<QSqlQueryModel*>(grid->sortModel()->sourceModel());
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->record(row).value(QLatin1String(field)).toString();
    return out;
}

} // namespace

class WorkSheet : public QObject {
    Q_OBJECT
private slots:
    void opensOnTodaysSheets() {
        WorkSheetFixture f;
        TStaffDailyWorkList_frm screen(f.session, f.prompter, f.uptoDate);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("StaffDailyWorkList_frm"));
        // The support department only, by name, the first chosen.
        QCOMPARE(screen.cbostaff->count(), 2);
        QCOMPARE(screen.cbostaff->currentText(), QStringLiteral("Gita Sharma"));
        QCOMPARE(screen.txtbs_date->text(), VisitFixture::kToday);
        // DBGrid1 holds the chosen staff member's lines for the day: Gita is staff 2, so only
        // "training".
        QCOMPARE(column(screen.DBGrid1, "remarks"), QStringList{QStringLiteral("training")});
        // DBGrid2 holds every staff member's lines for the day; the day-before "closing" line is
        // left out.
        QCOMPARE(column(screen.DBGrid2, "remarks"),
                 (QStringList{QStringLiteral("training"), QStringLiteral("backup check")}));
        QCOMPARE(column(screen.DBGrid2, "firmname"),
                 (QStringList{QStringLiteral("RIVER PHARMACY"), QStringLiteral("CITY STORE")}));

        // Another employee: his own sheet, everybody's unchanged.
        screen.cbostaff->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
        // screen's handler.
        emit screen.cbostaff->activated(1);
        QCOMPARE(column(screen.DBGrid1, "remarks"), QStringList{QStringLiteral("backup check")});
        QCOMPARE(column(screen.DBGrid2, "remarks").size(), 2);
    }

    void clientSearchFillsTheEntry() {
        WorkSheetFixture f;
        TStaffDailyWorkList_frm screen(f.session, f.prompter, f.uptoDate);
        screen.show();
        f.pickClient(QStringLiteral("CITY"));
        // Calls the handler directly; it opens TClientSearch_frm, which pickClient answers with
        // the CITY row.
        screen.txtidEnter();
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TClientSearch_frm")});
        QCOMPARE(screen.txtid->text(), QStringLiteral("4"));
        QCOMPARE(screen.txtsn->text(), QStringLiteral("9"));
        QCOMPARE(screen.txtfirmname->text(), QStringLiteral("CITY STORE"));
        QCOMPARE(screen.txtaddress->text(), QStringLiteral("New Road"));
        // DBGrid3 lists the chosen client's invoices.
        QCOMPARE(column(screen.DBGrid3, "inv_no"), QStringList{QStringLiteral("KAIV0000001")});

        // A double-click on an invoice previews it through the opener's printer.
        QString printed;
        // Replaces the printer so the test captures the invoice number instead of printing.
        screen.invoicePrinter = [&printed](const QString& n) { printed = n; };
        const QModelIndex cell = screen.DBGrid3->model()->index(0, 1);
        emit screen.DBGrid3->doubleClicked(cell);
        QCOMPARE(printed, QStringLiteral("KAIV0000001"));
    }

    void saveAddsTodaysLine_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        // Answering no still clears the entry.
        QTest::newRow("no still clears") << false;
    }
    void saveAddsTodaysLine() {
        QFETCH(bool, yes);
        WorkSheetFixture f;
        TStaffDailyWorkList_frm screen(f.session, f.prompter, f.uptoDate);
        screen.show();
        // Hari is staff 1, the staff member expected on the saved line.
        screen.cbostaff->setCurrentText(QStringLiteral("Hari Prasad"));
        f.pickClient(QStringLiteral("CITY"));
        screen.txtidEnter();
        // The line is today's whatever the date field shows.
        screen.txtbs_date->setText(QStringLiteral("2080/12/01"));
        screen.txtservice->setPlainText(QStringLiteral("O'Hara's printer; retry"));
        // Yes answers the confirmation; with no answer queued the line is not written.
        if (yes)
            f.prompter.answers.enqueue(Prompter::Answer::Yes);
        screen.btnsave->click();
        // The question is asked in both cases, with this text and caption.
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("question"));
        QCOMPARE(f.prompter.shown.last().text, QStringLiteral("All Information correct"));
        QCOMPARE(f.prompter.shown.last().caption, QStringLiteral("Daily Work Sheet"));
        QCOMPARE(f.lines(), yes ? 4 : 3);
        if (yes) {
            SqlQuery q(f.db->db());
            // The newest line, by sno.
            q.exec(QStringLiteral("select ddate, staff, sn, id, remarks, userid from "
                                  "staff_worksheet order by sno desc limit 1"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toDate(), QDate(2024, 4, 11));
            QCOMPARE(q.value(1).toInt(), 1);
            QCOMPARE(q.value(2).toInt(), 9);
            QCOMPARE(q.value(3).toInt(), 4);
            QCOMPARE(q.value(4).toString(), QStringLiteral("O'Hara's printer; retry"));
            QCOMPARE(q.value(5).toInt(), 5);
            // DBGrid1 is refreshed with Hari's two lines for the day, the new one last.
            QCOMPARE(column(screen.DBGrid1, "remarks"),
                     (QStringList{QStringLiteral("backup check"),
                                  QStringLiteral("O'Hara's printer; retry")}));
            // The main menu's dashboard sees the line as a work-sheet line.
            QCOMPARE(f.value(QStringLiteral("select count(*) from sp_visitwithworksheet("
                                            "'2024-04-11', '2024-04-11') where worksheet=1 "
                                            "and firmname='CITY STORE'"))
                         .toInt(),
                     2);
        }
        // The entry fields are emptied whether or not the line was saved, and focus returns to the
        // firm name.
        for (QLineEdit* e : {screen.txtid, screen.txtsn, screen.txtfirmname, screen.txtaddress,
                             screen.txtmobileno})
            QVERIFY(e->text().isEmpty());
        QVERIFY(screen.txtservice->toPlainText().isEmpty());
        QCOMPARE(screen.focusWidget(), screen.txtfirmname);
    }

    // The client's keys are numbers or nothing; no typed text reaches the statement.
    void typedKeys_data() {
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QVariant>("storedSn");
        QTest::addColumn<QVariant>("storedId");
        // Surrounding spaces are trimmed, leaving the numbers 10 and 5.
        QTest::newRow("numbers") << " 10"
                                 << "5 " << QVariant(10) << QVariant(5);
        QTest::newRow("empty") << ""
                               << "" << QVariant() << QVariant();
        // Text that is not a number is stored as null, and the line count of 4 shows that the
        // appended delete never ran.
        QTest::newRow("not numbers") << "9); delete from staff_worksheet; --"
                                     << "4,4" << QVariant() << QVariant();
    }
    void typedKeys() {
        QFETCH(QString, sn);
        QFETCH(QString, id);
        QFETCH(QVariant, storedSn);
        QFETCH(QVariant, storedId);
        WorkSheetFixture f;
        TStaffDailyWorkList_frm screen(f.session, f.prompter, f.uptoDate);
        screen.show();
        screen.txtsn->setText(sn);
        screen.txtid->setText(id);
        screen.txtservice->setPlainText(QStringLiteral("call back"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        screen.btnsave->click();
        // A line is saved in every row, because the service text alone is enough.
        QCOMPARE(f.lines(), 4);
        SqlQuery q(f.db->db());
        q.exec(QStringLiteral("select sn, id from staff_worksheet order by sno desc limit 1"));
        QVERIFY(q.next());
        // Null-ness is compared first; values are compared only when a number is expected.
        QCOMPARE(q.value(0).isNull(), storedSn.isNull());
        QCOMPARE(q.value(1).isNull(), storedId.isNull());
        if (!storedSn.isNull()) {
            QCOMPARE(q.value(0).toInt(), storedSn.toInt());
            QCOMPARE(q.value(1).toInt(), storedId.toInt());
        }
    }

    // A line with neither a client nor a word of work is refused before the question.
    void emptyLineRefused_data() {
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("saved");
        QTest::newRow("nothing") << ""
                                 << "" << false;
        // Whitespace alone counts as no work text.
        QTest::newRow("blanks only") << ""
                                     << "  \n " << false;
        // Either a client or some work text on its own is enough to save.
        QTest::newRow("client only") << "9"
                                     << "" << true;
        QTest::newRow("work only") << ""
                                   << "office network" << true;
    }
    void emptyLineRefused() {
        QFETCH(QString, sn);
        QFETCH(QString, text);
        QFETCH(bool, saved);
        WorkSheetFixture f;
        TStaffDailyWorkList_frm screen(f.session, f.prompter, f.uptoDate);
        screen.show();
        screen.txtsn->setText(sn);
        screen.txtservice->setPlainText(text);
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        screen.btnsave->click();
        QCOMPARE(f.lines(), saved ? 4 : 3);
        // The refusal message comes through the prompter, and the line count stays at the seeded
        // 3.
        if (!saved)
            QCOMPARE(f.prompter.last(),
                     QStringLiteral("Work Detail: choose a client or write what was done."));
    }

    void failedSaveKeepsTheEntry() {
        WorkSheetFixture f;
        // NOT VALID leaves the seeded rows unchecked, while any new remark of 5 characters or more
        // breaks the constraint.
        f.exec(QStringLiteral("alter table staff_worksheet add constraint short_remarks "
                              "check (length(remarks) < 5) not valid"));
        TStaffDailyWorkList_frm screen(f.session, f.prompter, f.uptoDate);
        screen.show();
        screen.txtsn->setText(QStringLiteral("9"));
        screen.txtservice->setPlainText(QStringLiteral("too long a remark"));
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        screen.btnsave->click();
        // The failure is shown as information in three lines joined by \r.
        QCOMPARE(f.prompter.shown.last().kind, QStringLiteral("information"));
        QCOMPARE(f.prompter.shown.last().text,
                 QStringLiteral("The work sheet line was not saved.\r"
                                "The database refused a value outside its allowed range.\r"
                                "Nothing was saved."));
        // Nothing is added, and the typed client and text stay in place for another try.
        QCOMPARE(f.lines(), 3);
        QCOMPARE(screen.txtsn->text(), QStringLiteral("9"));
        QCOMPARE(screen.txtservice->toPlainText(), QStringLiteral("too long a remark"));
    }

    void reportMenuOpensTheReport() {
        WorkSheetFixture f;
        TStaffDailyWorkList_frm screen(f.session, f.prompter, f.uptoDate);
        screen.show();
        // Fires the screen's "Report" action, which opens the report as a dialog and records it in
        // f.dialogs.
        trigger(screen, "Report");
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TStaffWorkSheetReport_frm")});
    }

    void reportOfADay_data() {
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("remarks");
        QTest::newRow("all staff") << "All Staff"
                                   << "2080/12/29" << QStringList{"training", "backup check"};
        QTest::newRow("one staff") << "Hari Prasad"
                                   << "2080/12/29" << QStringList{"backup check"};
        QTest::newRow("day before") << "All Staff"
                                    << "2080/12/28" << QStringList{"closing"};
        QTest::newRow("nothing") << "Gita Sharma"
                                 << "2080/12/28" << QStringList{};
    }
    void reportOfADay() {
        QFETCH(QString, staff);
        QFETCH(QString, day);
        QFETCH(QStringList, remarks);
        WorkSheetFixture f;
        TStaffWorkSheetReport_frm report(f.session, f.prompter, f.uptoDate);
        report.show();
        QCOMPARE(report.windowTitle(), QStringLiteral("StaffWorkSheetReport_frm"));
        // "All Staff" plus the two support staff, with "All Staff" chosen at first.
        QCOMPARE(report.cbostaff->count(), 3);
        QCOMPARE(report.cbostaff->currentText(), QStringLiteral("All Staff"));
        report.cbostaff->setCurrentText(staff);
        // The answer must be set before btndate opens TUptoDate_Frm.
        f.pickDate(day);
        report.btndate->click();
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TUptoDate_Frm")});
        // The lines of the chosen staff and day, in query order; the "nothing" row expects an
        // empty grid.
        QCOMPARE(column(report.DBGrid1, "remarks"), remarks);
        if (!remarks.isEmpty())
            QCOMPARE(column(report.DBGrid1, "bs_date").first(), day);
    }

    // Pictures of the screens, for a person to look at; only on request.
    void pictures() {
        // Runs only when the variable names a directory; otherwise the test is skipped.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        WorkSheetFixture f;
        TStaffDailyWorkList_frm screen(f.session, f.prompter, f.uptoDate);
        screen.show();
        f.pickClient(QStringLiteral("CITY"));
        screen.txtidEnter();
        screen.txtservice->setPlainText(QStringLiteral("Printer set-up after the update"));
        // Fails if the image cannot be written to that directory.
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("daily-work-sheet.png"))));
        TStaffWorkSheetReport_frm report(f.session, f.prompter, f.uptoDate);
        report.show();
        f.pickDate(VisitFixture::kToday);
        report.btndate->click();
        QVERIFY(report.grab().save(QDir(dir).filePath(QStringLiteral("work-sheet-report.png"))));
    }
};

ORV_TEST(WorkSheet)
#include "tst_WorkSheet.moc"
