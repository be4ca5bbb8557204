/*
 * Drives the employee time dialog and the visit attendance entry against a test database, and
 * checks what they write to tbl_attendancelog and clientvisit and what they show through the
 * prompter. AttendanceFixture adds to VisitFixture a fixed database clock and three users. Its
 * save helper fills the dialog, queues a Yes for the confirmation and presses Save. Each test
 * builds its own fixture and screen. Any answer the prompter needs must be queued before the click
 * that asks the question.
 */
#include "BsDateEdit.h"
#include "Calendar.h"
#include "EmployeeAtt_frm.h"
#include "Fields.h"
#include "TestMain.h"
#include "VisitFixture.h"
#include "time_entry_frm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace orv;
using orv::test::VisitFixture;

namespace {

// The server's date, a few days after the working date: the week is counted from it.
const QDate kServerDay(2024, 4, 16);

// Adds to the visit fixture a database clock set to kServerDay and the users that the dialog's
// employee list is built from.
struct AttendanceFixture : VisitFixture {
    AttendanceFixture() {
        // The clock is set to 10:00 on 2024-04-16, so in the week test 2024-04-09 is accepted and
        // 2024-04-08 is refused.
        db->setClock(QDateTime(kServerDay, QTime(10, 0)));
        // LEFT has active 0, so only GITA and HARI should be offered. The emp_code becomes emp_id
        // in the written line, so HARI gives 12.
        exec(QStringLiteral("insert into userlists (emp_code, username, active) values "
                            "(11, 'GITA', 1), (12, 'HARI', 1), (13, 'LEFT', 0)"));
    }
    // The dialog filled for a user, a day and a time, saved with Yes to the question.
    void save(TEmployeeAtt_frm& screen, const QString& user, const QDate& day, const QString& time,
              const QString& remarks, bool leave = false) {
        screen.cboemp->setCurrentText(user);
        // The date box takes the text form of the day that adtobs produces, not a QDate.
        screen.txtbs_date->setText(adtobs(day));
        screen.txtin_time->setText(time);
        screen.txtremarks->setText(remarks);
        screen.chkleave->setChecked(leave);
        // The Yes has to be waiting in the queue when the Save handler asks its question inside
        // click().
        prompter.answers.enqueue(Prompter::Answer::Yes);
        screen.btnsave->click();
    }
    // Counts every attendance line, whoever it belongs to. The tests start with none, so the count
    // equals the lines the dialog wrote.
    int lines() { return value(QStringLiteral("select count(*) from tbl_attendancelog")).toInt(); }
};

} // namespace

class Attendance : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheWorkingDate() {
        AttendanceFixture f;
        TEmployeeAtt_frm screen(f.session, f.prompter);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("EmployeeAtt_frm"));
        // There are two entries out of three users, because the inactive LEFT is not offered.
        QCOMPARE(screen.cboemp->count(), 2);
        QCOMPARE(screen.cboemp->itemText(0), QStringLiteral("GITA"));
        // The date box starts on the working date in text form, and the picker holds the same day
        // as a QDate.
        QCOMPARE(screen.txtbs_date->text(), VisitFixture::kToday);
        QCOMPARE(screen.DateTimePicker1->date(), f.session.gDate);
    }

    void writesTheLine_data() {
        QTest::addColumn<bool>("leave");
        QTest::newRow("time in") << false;
        QTest::newRow("leave with its time") << true;
    }
    void writesTheLine() {
        QFETCH(bool, leave);
        AttendanceFixture f;
        TEmployeeAtt_frm screen(f.session, f.prompter);
        screen.show();
        // The day is 2024-04-14, two days before the server date and inside the accepted week.
        const QDate day = kServerDay.addDays(-2);
        // The apostrophe in the remark checks that the text reaches the table unchanged.
        f.save(screen, QStringLiteral("HARI"), day, QStringLiteral("09:45"),
               QStringLiteral("Field visit, O'Hara"), leave);
        QCOMPARE(f.prompter.last(), QStringLiteral("All Information Correct"));
        QCOMPARE(f.prompter.shown.last().caption, QStringLiteral("Employee Time"));
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        SqlQuery q(f.db->db());
        q.exec(
            QStringLiteral("select emp_id, verifymode, inoutmode, logdate, logtime, "
                           "extractedfrom, isnew, edited, remarks, leave from tbl_attendancelog"));
        QVERIFY(q.next());
        QCOMPARE(q.value(QStringLiteral("emp_id")).toInt(), 12);
        // The verifymode, inoutmode, extractedfrom, isnew and edited values are expected to be the
        // same in both rows; only leave follows the check box.
        QCOMPARE(q.value(QStringLiteral("verifymode")).toInt(), 2);
        QCOMPARE(q.value(QStringLiteral("inoutmode")).toInt(), 1);
        QCOMPARE(q.value(QStringLiteral("logdate")).toDate(), day);
        // The time is kept as the text that was typed.
        QCOMPARE(q.value(QStringLiteral("logtime")).toString(), QStringLiteral("09:45"));
        QCOMPARE(q.value(QStringLiteral("extractedfrom")).toInt(), 1);
        QCOMPARE(q.value(QStringLiteral("isnew")).toInt(), 1);
        QCOMPARE(q.value(QStringLiteral("edited")).toInt(), 1);
        QCOMPARE(q.value(QStringLiteral("remarks")).toString(),
                 QStringLiteral("Field visit, O'Hara"));
        QCOMPARE(q.value(QStringLiteral("leave")).toInt(), leave ? 1 : 0);
        // The dialog writes exactly one line.
        QVERIFY(!q.next());
    }

    void weekAroundTheServerDate_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("accepted");
        // Both ends are inclusive. Seven days either side of 2024-04-16 is saved, and eight days
        // gives the weekly-date message and no line.
        QTest::newRow("7 before") << -7 << true;
        QTest::newRow("8 before") << -8 << false;
        QTest::newRow("7 after") << 7 << true;
        QTest::newRow("8 after") << 8 << false;
    }
    void weekAroundTheServerDate() {
        QFETCH(int, days);
        QFETCH(bool, accepted);
        AttendanceFixture f;
        TEmployeeAtt_frm screen(f.session, f.prompter);
        screen.show();
        f.save(screen, QStringLiteral("GITA"), kServerDay.addDays(days), QStringLiteral("10:00"),
               QStringLiteral("late"));
        QCOMPARE(f.lines(), accepted ? 1 : 0);
        if (!accepted)
            QCOMPARE(f.prompter.last(), QStringLiteral("Only Weekly Date Accepted"));
    }

    void oneLinePerUserAndDay() {
        AttendanceFixture f;
        const QDate day = kServerDay;
        // An existing line for GITA (emp 11) on the server day. A second line for the same user
        // and day is refused, whatever its time.
        f.exec(QStringLiteral("insert into tbl_attendancelog (emp_id, logdate, logtime) values "
                              "(11, '2024-04-16', '08:58')"));
        TEmployeeAtt_frm screen(f.session, f.prompter);
        screen.show();
        f.save(screen, QStringLiteral("GITA"), day, QStringLiteral("17:30"), QStringLiteral("out"));
        QCOMPARE(f.prompter.last(), QStringLiteral("Already Time Exists"));
        QCOMPARE(f.lines(), 1);
        // Another user on the same day is free.
        f.save(screen, QStringLiteral("HARI"), day, QStringLiteral("17:30"), QStringLiteral("out"));
        // HARI's line is saved on the same screen after the refusal, so a refusal leaves the
        // dialog usable.
        QCOMPARE(f.lines(), 2);
    }

    void refusals_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("remarks");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("shown");
        // For missing remarks the expected last message is empty. No employee is chosen, so the
        // list's first entry is used.
        QTest::newRow("no remarks") << "09:00"
                                    << "" << true << "";
        QTest::newRow("no to the question") << "09:00"
                                            << "ok" << false << "All Information Correct";
        // The hour 25 is past 23, so this is not a time of day.
        QTest::newRow("not a time of day") << "25:10"
                                           << "ok" << true << "Invalid Time";
    }
    void refusals() {
        QFETCH(QString, time);
        QFETCH(QString, remarks);
        QFETCH(bool, yes);
        QFETCH(QString, shown);
        AttendanceFixture f;
        TEmployeeAtt_frm screen(f.session, f.prompter);
        screen.show();
        // The server date satisfies the week check, so each row fails only on its own input.
        screen.txtbs_date->setText(adtobs(kServerDay));
        screen.txtin_time->setText(time);
        screen.txtremarks->setText(remarks);
        f.prompter.answers.enqueue(yes ? Prompter::Answer::Yes : Prompter::Answer::No);
        screen.btnsave->click();
        QCOMPARE(f.prompter.last(), shown);
        QCOMPARE(f.lines(), 0);
    }

    // A failed write is rolled back and told in the user's words; the entry stays on the
    // screen.
    void saveErrorIsShown() {
        AttendanceFixture f;
        // NOT VALID leaves existing rows unchecked, but every new insert fails check (false), so
        // the save's write is refused.
        f.exec(QStringLiteral("alter table tbl_attendancelog add constraint read_only "
                              "check (false) not valid"));
        TEmployeeAtt_frm screen(f.session, f.prompter);
        screen.show();
        f.save(screen, QStringLiteral("GITA"), kServerDay, QStringLiteral("09:00"),
               QStringLiteral("in"));
        // The message parts are joined with \r and carry no text from the server.
        QCOMPARE(f.prompter.last(), QStringLiteral("The attendance line was not saved.\r"
                                                   "The database refused a value outside its "
                                                   "allowed range.\r"
                                                   "Nothing was saved."));
        QCOMPARE(f.lines(), 0);
        // The dialog is not accepted on failure, and it keeps its input for another try.
        QVERIFY(screen.isVisible());
        QCOMPARE(screen.txtremarks->text(), QStringLiteral("in"));
    }

    void datesKeptInStep() {
        AttendanceFixture f;
        TEmployeeAtt_frm screen(f.session, f.prompter);
        screen.show();
        // The window must be active for the focus checks after each Enter to hold.
        screen.activateWindow();
        QApplication::setActiveWindow(&screen);
        screen.txtbs_date->setFocus();
        screen.txtbs_date->setText(QStringLiteral("2080/12/25"));
        QTest::keyClick(screen.txtbs_date, Qt::Key_Return);
        QVERIFY(screen.txtin_time->hasFocus());
        // The text date 2080/12/25 becomes 7 April 2024 in the picker, and Enter moves on to the
        // time box.
        QCOMPARE(screen.DateTimePicker1->date(), QDate(2024, 4, 7));
        // A day the calendar lacks keeps the focus.
        screen.txtbs_date->setFocus();
        // Month 13 is not a day, so Enter leaves the focus in the date box.
        screen.txtbs_date->setText(QStringLiteral("2080/13/40"));
        QTest::keyClick(screen.txtbs_date, Qt::Key_Return);
        QVERIFY(screen.txtbs_date->hasFocus());
        screen.txtbs_date->setText(QStringLiteral("2080/12/26"));
        screen.DateTimePicker1->setFocus();
        // The picker drives the text the other way. 10 April is three days after 7 April, so the
        // text becomes 2080/12/28 and replaces the 2080/12/26 typed before.
        screen.DateTimePicker1->setDate(QDate(2024, 4, 10));
        QTest::keyClick(screen.DateTimePicker1, Qt::Key_Return);
        QCOMPARE(screen.txtbs_date->text(), QStringLiteral("2080/12/28"));
    }

    void visitAttended() {
        AttendanceFixture f;
        // Two online visits, so the result shows the entry touching only the chosen invoice.
        f.exec(QStringLiteral("insert into clientvisit (inv_no, online) values ('KACV0000001', 1), "
                              "('KACV0000002', 1)"));
        Ttime_entry_frm entry(f.prompter);
        entry.inv_no = QStringLiteral("KACV0000002");
        entry.show();
        QCOMPARE(entry.windowTitle(), QStringLiteral("Attendance"));
        // 24:00 is refused as a time of day, just as 25:10 is in the employee dialog.
        entry.txttime->setText(QStringLiteral("24:00"));
        QTest::keyClick(entry.txttime, Qt::Key_Return);
        QCOMPARE(f.prompter.last(), QStringLiteral("Invalid Time"));
        entry.txttime->setText(QStringLiteral("10:30"));
        QTest::keyClick(entry.txttime, Qt::Key_Return);
        QCOMPARE(entry.result(), int(QDialog::Accepted));
        // Only KACV0000002 gets attendance 1 and in_time 10:30. The other row keeps its nulls,
        // which are shown as '-'.
        QCOMPARE(f.value(QStringLiteral("select string_agg(inv_no || ' ' || "
                                        "coalesce(attendance::text, '-') || ' ' || "
                                        "coalesce(in_time, '-'), ', ' order by inv_no) "
                                        "from clientvisit"))
                     .toString(),
                 QStringLiteral("KACV0000001 - -, KACV0000002 1 10:30"));
    }
};

ORV_TEST(Attendance)
#include "tst_Attendance.moc"
