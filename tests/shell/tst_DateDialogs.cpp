/*
 * Tests the date-range dialog TDateRangeFrm and the single-date dialog TUptoDate_Frm against a
 * Session. Each test builds a Fixture, which is a test database, a workstation in a temporary
 * directory, a scripted prompter, a data module and a session in FY8384 dated 2083/08/27. The test
 * then shows a dialog and drives its controls, found by object name, with key clicks or list
 * choices. Finally it checks the prompter's messages, whether the dialog is still visible and the
 * dates left in the session. A rejected input must leave a message and the session dates
 * unchanged; an accepted one closes the dialog.
 */
#include "BsDateEdit.h"
#include "Calendar.h"
#include "DataModule.h"
#include "DateRangeFrm.h"
#include "Dialect.h"
#include "FiscalYears.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"
#include "UptoDate_Frm.h"
#include "Workstation.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// A logged-in session on the test database in FY8384, on a working day of that year.
struct Fixture {
    // Members are built in declaration order. So the temporary directory exists before the
    // workstation takes its path, and the workstation and prompter exist before the data module
    // takes them.
    TestDb db;
    QTemporaryDir dir;
    Workstation workstation{dir.path()};
    ScriptedPrompter prompter;
    DataModule dm{workstation, prompter};
    Session session;

    // The session starts on FY8384 with the range 2083/08/01 to 2083/08/27 and datetype "AD". The
    // date-range dialog still opens in BS.
    Fixture() {
        session.gDatabase = QStringLiteral("POSTGRES");
        session.curprefix =
            scalar(QStringLiteral("select prefix from fiscalyr where fiscalyear='FY8384'"))
                .toString();
        loadsessionfiscalbounds(session);
        session.gDate = bstoad(QStringLiteral("2083/08/27"));
        session.fromdate = bstoad(QStringLiteral("2083/08/01"));
        session.todate = session.gDate;
        session.uptodate = session.gDate;
        session.datetype = QStringLiteral("AD");
    }
};

// The control is found by object name, and a missing name aborts the whole run rather than failing
// one test.
template <class T> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

void type(QLineEdit* edit, const QString& text) {
    // Selecting first makes the typed keys replace the old text instead of being inserted into it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void choose(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    // setCurrentIndex does not emit activated, so the signal is sent by hand to run the handlers a
    // user's choice would.
    list->setCurrentIndex(i);
    emit list->activated(i);
}

} // namespace

class DateDialogs : public QObject {
    Q_OBJECT

private slots:
    void showingStartsFromTheSession() {
        Fixture f;
        TDateRangeFrm d(f.session, f.dm, f.prompter);
        d.show();
        // The dialog opens in BS even though the session's datetype is "AD".
        QCOMPARE(child<QComboBox>(d, "cbodatetype")->currentText(), QStringLiteral("BS"));
        QCOMPARE(child<QComboBox>(d, "cbo_by_date_month")->currentText(), QStringLiteral("Date"));
        // The two BS fields show the session's fromdate and todate.
        QCOMPARE(child<BsDateEdit>(d, "MaskEdit1")->text(), QStringLiteral("2083/08/01"));
        QCOMPARE(child<BsDateEdit>(d, "MaskEdit2")->text(), QStringLiteral("2083/08/27"));
        QVERIFY(child<BsDateEdit>(d, "MaskEdit1")->isVisible());
        QVERIFY(!child<QDateEdit>(d, "DateTimePicker1")->isVisible());
        // The month lists stand on the working date's months.
        QCOMPARE(child<QComboBox>(d, "cboyear")->currentText(), QStringLiteral("2083"));
        // Month entries are a two-digit number, a space and the month name.
        QCOMPARE(child<QComboBox>(d, "cbomonth")->currentText(),
                 QStringLiteral("08 ") + nepalimonthname(f.session.gDate));
        QCOMPARE(child<QComboBox>(d, "cboeng_year")->currentText(),
                 QString::number(f.session.gDate.year()));
        QCOMPARE(child<QComboBox>(d, "cboeng_month")->currentText().left(2),
                 f.session.gDate.toString(QStringLiteral("MM")));
    }

    void bsRange_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // "Invalid" messages are information and "beyond" messages are warnings, as bsRange
        // checks. An empty message means the range is accepted.
        const QString invalid = QStringLiteral("Invalid Date/Date Range, Sorry!");
        const QString beyond = QStringLiteral("The Date is beyond Fiscal Period");
        QTest::newRow("reversed") << "2080/04/15"
                                  << "2080/04/01" << invalid;
        QTest::newRow("no such month") << "2080/13/01"
                                       << "2080/13/05" << invalid;
        QTest::newRow("no such day") << "2080/04/01"
                                     << "2080/04/33" << invalid;
        // A one-digit day does not fill the field, so the range is refused.
        QTest::newRow("incomplete") << "2080/04/1"
                                    << "2080/04/15" << invalid;
        QTest::newRow("before the first fiscal year") << "2070/03/31"
                                                      << "2070/04/05" << beyond;
        QTest::newRow("after the current fiscal year") << "2084/03/20"
                                                       << "2084/04/01" << beyond;
        // A range may span several fiscal years as long as both ends fall inside the known years.
        QTest::newRow("several fiscal years") << "2070/04/01"
                                              << "2084/03/31" << QString();
        QTest::newRow("one day") << "2080/04/15"
                                 << "2080/04/15" << QString();
    }
    void bsRange() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        Fixture f;
        // This copy is kept to show that a refused range leaves the session dates and datetype
        // untouched.
        const Session before = f.session;
        TDateRangeFrm d(f.session, f.dm, f.prompter);
        d.show();
        type(child<BsDateEdit>(d, "MaskEdit1"), from);
        type(child<BsDateEdit>(d, "MaskEdit2"), to);
        // Enter in the "To" field presses "&Set".
        QTest::keyClick(child<BsDateEdit>(d, "MaskEdit2"), Qt::Key_Return);
        if (!message.isEmpty()) {
            QCOMPARE(f.prompter.texts(), QStringList{message});
            QCOMPARE(f.prompter.shown.first().kind, message.contains(QLatin1String("Fiscal"))
                                                        ? QStringLiteral("warning")
                                                        : QStringLiteral("information"));
            QVERIFY(d.isVisible());
            QCOMPARE(f.session.fromdate, before.fromdate);
            QCOMPARE(f.session.todate, before.todate);
            QCOMPARE(f.session.datetype, before.datetype);
            return;
        }
        QVERIFY(f.prompter.shown.isEmpty());
        QVERIFY(!d.isVisible());
        // An accepted range closes the dialog as Accepted and sets the session to BS.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(f.session.fromdate, bstoad(from));
        QCOMPARE(f.session.todate, bstoad(to));
        QCOMPARE(f.session.datetype, QStringLiteral("BS"));
    }

    void adRange_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("equal dates") << QDate(2024, 5, 1) << QDate(2024, 5, 1) << QString();
        QTest::newRow("reversed") << QDate(2024, 5, 2) << QDate(2024, 5, 1)
                                  << QStringLiteral("Invalid Date Range, Sorry!");
        QTest::newRow("before the first fiscal year")
            << QDate(2013, 1, 1) << QDate(2024, 5, 1)
            << QStringLiteral("The Date is beyond Fiscal Period");
    }
    void adRange() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, message);
        Fixture f;
        TDateRangeFrm d(f.session, f.dm, f.prompter);
        d.show();
        auto* calendar = child<QComboBox>(d, "cbodatetype");
        calendar->setFocus();
        // One step down the calendar list switches from BS to AD and swaps the BS fields for the
        // AD date pickers.
        QTest::keyClick(calendar, Qt::Key_Down); // BS -> AD
        QCOMPARE(calendar->currentText(), QStringLiteral("AD"));
        auto* first = child<QDateEdit>(d, "DateTimePicker1");
        QVERIFY(first->isVisible());
        QVERIFY(!child<BsDateEdit>(d, "MaskEdit1")->isVisible());
        // The AD picker starts on the session's fromdate.
        QCOMPARE(first->date(), f.session.fromdate);
        first->setDate(from);
        child<QDateEdit>(d, "DateTimePicker2")->setDate(to);
        // Button1 is the "&Set" button.
        child<QPushButton>(d, "Button1")->click();
        QCOMPARE(f.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refused range keeps the dialog open; an accepted one closes it.
        QCOMPARE(d.isVisible(), !message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(f.session.fromdate, from);
            QCOMPARE(f.session.todate, to);
            QCOMPARE(f.session.datetype, QStringLiteral("AD"));
        }
    }

    void monthMode_data() {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        // BS texts or AD dates (yyyy-MM-dd) of the first and last day.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("BS 2080/01") << "BS"
                                    << "2080"
                                    << "01 Baisakh"
                                    << "2080/01/01"
                                    << "2080/01/31";
        QTest::newRow("AD May 2024") << "AD"
                                     << "2024"
                                     << "05 May"
                                     << "2024-05-01"
                                     << "2024-05-31";
    }
    void monthMode() {
        QFETCH(QString, calendar);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, first);
        QFETCH(QString, last);
        Fixture f;
        const bool bs = calendar == QLatin1String("BS");
        // Expected dates are converted from BS text or from ISO text, depending on the calendar.
        const auto day = [bs](const QString& text) {
            return bs ? bstoad(text) : QDate::fromString(text, Qt::ISODate);
        };
        TDateRangeFrm d(f.session, f.dm, f.prompter);
        d.show();
        choose(child<QComboBox>(d, "cbodatetype"), calendar);
        choose(child<QComboBox>(d, "cbo_by_date_month"), QStringLiteral("Month"));
        // Month mode relabels the fields as Year and Month and shows only that calendar's year
        // list.
        QCOMPARE(child<QLabel>(d, "lbl_from")->text(), QStringLiteral("Year"));
        QCOMPARE(child<QLabel>(d, "lbl_to")->text(), QStringLiteral("Month"));
        QCOMPARE(child<QComboBox>(d, "cboyear")->isVisible(), bs);
        QCOMPARE(child<QComboBox>(d, "cboeng_year")->isVisible(), !bs);
        QVERIFY(!child<BsDateEdit>(d, "MaskEdit1")->isVisible());
        QVERIFY(!child<QDateEdit>(d, "DateTimePicker1")->isVisible());
        choose(child<QComboBox>(d, bs ? "cboyear" : "cboeng_year"), year);
        auto* months = child<QComboBox>(d, bs ? "cbomonth" : "cboeng_month");
        choose(months, month);
        // Enter in the month list presses "&Set".
        QTest::keyClick(months, Qt::Key_Return);
        QVERIFY2(f.prompter.shown.isEmpty(), qPrintable(f.prompter.texts().join('|')));
        QVERIFY(!d.isVisible());
        QCOMPARE(f.session.fromdate, day(first));
        QCOMPARE(f.session.todate, day(last));
        // The month's last day must be a real date.
        QVERIFY(f.session.todate.isValid());
        QCOMPARE(f.session.datetype, calendar);
    }

    void singleDate_data() {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("message");
        // Any day of the calendar, also outside every fiscal year.
        QTest::newRow("BS outside the fiscal years") << "BS"
                                                     << "2040/01/01" << QDate() << QString();
        QTest::newRow("BS no such day")
            << "BS"
            << "2080/02/33" << QDate() << QStringLiteral("Invalid Date/Date Range, Sorry!");
        QTest::newRow("AD") << "AD" << QString() << QDate(2001, 2, 3) << QString();
    }
    void singleDate() {
        QFETCH(QString, calendar);
        QFETCH(QString, typed);
        QFETCH(QDate, picked);
        QFETCH(QString, message);
        Fixture f;
        const QDate before = f.session.uptodate;
        TUptoDate_Frm d(f.session, f.prompter);
        d.show();
        // The single-date dialog also opens in BS, on the session's uptodate.
        QCOMPARE(child<BsDateEdit>(d, "MaskEdit2")->text(), QStringLiteral("2083/08/27"));
        QVERIFY(!child<QDateEdit>(d, "DateTimePicker2")->isVisible());
        choose(child<QComboBox>(d, "cbodatetype"), calendar);
        if (calendar == QLatin1String("BS")) {
            auto* edit = child<BsDateEdit>(d, "MaskEdit2");
            type(edit, typed);
            // Enter moves to "&Set" without pressing it.
            QTest::keyClick(edit, Qt::Key_Return);
            // Enter only moves focus, so the dialog is still open until Button1 is clicked below.
            QVERIFY(d.isVisible());
        } else {
            QVERIFY(child<QDateEdit>(d, "DateTimePicker2")->isVisible());
            child<QDateEdit>(d, "DateTimePicker2")->setDate(picked);
        }
        child<QPushButton>(d, "Button1")->click();
        QCOMPARE(f.prompter.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(d.isVisible(), !message.isEmpty());
        if (!message.isEmpty()) {
            // A refused date leaves uptodate as it was.
            QCOMPARE(f.session.uptodate, before);
            return;
        }
        QCOMPARE(f.session.uptodate, calendar == QLatin1String("BS") ? bstoad(typed) : picked);
        QCOMPARE(f.session.datetype, calendar);
    }

    void noWayOutButSet() {
        Fixture f;
        TUptoDate_Frm d(f.session, f.prompter);
        d.show();
        // Neither Escape nor close() hides this dialog.
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        d.close();
        QVERIFY(d.isVisible());
    }
};

ORV_TEST(DateDialogs)
#include "tst_DateDialogs.moc"
