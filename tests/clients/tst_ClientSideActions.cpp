/*
 * Exercises the client screen's side actions under Qt Test. Envelope and staff-list reports are
 * written to PDF and read back through pdftotext. Report items are triggered on a live screen and
 * checked against the request file the workstation writes. Export, monthly-new-client and opener
 * actions are checked against the database, the prompter and the screen's link callbacks. Each
 * test builds its own ClientFixture, and tests that need data call seedSites before opening a
 * screen. SideScreen bundles the screen with a workstation in a temporary home, a data module and
 * the two date dialogs, and by default accepts any intercepted dialog with a fixed date range.
 */
#include "ClientFixture.h"
#include "ClientInfo_frm.h"
#include "ClientReports.h"
#include "Controls.h"
#include "DataModule.h"
#include "DateRangeFrm.h"
#include "TestMain.h"
#include "UptoDate_Frm.h"
#include "Workstation.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

using namespace orv;
using orv::test::child;
using orv::test::ClientFixture;
using orv::test::edit;
using orv::test::trigger;

namespace {

// Runs pdftotext with "-" as the output so the text comes back on standard output, decoded as
// UTF-8; with layout set, -layout keeps horizontal spacing so indentation can be measured. It
// waits at most 20 seconds and returns whatever was read, so a missing tool or a slow run gives
// empty or partial text and the callers' contains checks fail.
QString pdfText(const QString& file, bool layout = false) {
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << file << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Two employees with sites: Hari Prasad keeps a Windows pharmacy with two contract rows and
// a DOS pharmacy; Gita Sharma a Windows hospital. Left Long Ago keeps none.
void seedSites(ClientFixture& f) {
    // Sites 4 and 5 belong to staff 1 and site 6 to staff 2; contract rows 9 and 10 share site 4,
    // and only row 9 has a nonzero account code, 77, which the ac_code table names. The ddate and
    // annualfee values are what the monthly-new-client test counts and sums, e.g. 2080/12 gets
    // rows 9 and 10 for 12000 + 0.
    f.exec(QStringLiteral(R"(
        insert into clientinfo (id, staff, platform_id, program_type_id, clienttype, address) values
            (4, 1, 1, 1, 'Retail', 'NEW ROAD, KATHMANDU'),
            (5, 1, 2, 3, 'Retail', 'Patan'),
            (6, 2, 1, 2, 'Hospital', 'Bhaktapur');
        insert into client (sn, id, firmname, annualfee, status, ddate, firm, ac_code) values
            (9, 4, 'CITY STORE', 12000, 'Active', '2024-03-20', 1, 77),
            (10, 4, 'CITY STORE BRANCH', 0, 'Active', '2024-04-02', 1, 0),
            (11, 5, 'PATAN DRUGS', 5000, 'Active', '2023-12-25', 2, 0),
            (12, 6, 'VALLEY HOSPITAL', 9000, 'Active', '2024-04-14', 1, 0);
        insert into ac_code (ac_code, particular) values (77, 'City Store');
    )"));
}

// The screen on a preset contract row, with the workstation and the date dialogs of a
// session, answering the date dialogs with the range given.
struct SideScreen {
    // Declared first, so it is destroyed last, after everything that uses the folder.
    QTemporaryDir home;
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<DataModule> dm;
    std::unique_ptr<TDateRangeFrm> dateRange;
    std::unique_ptr<TUptoDate_Frm> uptoDate;
    // The destructor resets this explicitly so the screen goes before the dialogs and workstation
    // it holds raw pointers to.
    std::unique_ptr<TClientInfo_frm> screen;

    SideScreen(ClientFixture& f, int sn) {
        // Set before anything is built, pointing the environment at the temporary home.
        qputenv("ORVANTE_HOME", home.path().toLocal8Bit());
        workstation = std::make_unique<Workstation>(home.path());
        workstation->prepareFolders();
        // The report program key points at a path in the home that nothing here creates; sync
        // writes the INI file to disk before the DataModule is made from the workstation.
        QSettings s(workstation->settings().filePath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("report/program"), home.filePath(QStringLiteral("none")));
        s.sync();
        dm = std::make_unique<DataModule>(*workstation, f.prompter);
        dateRange = std::make_unique<TDateRangeFrm>(f.session, *dm, f.prompter);
        uptoDate = std::make_unique<TUptoDate_Frm>(f.session, f.prompter);
        screen = std::make_unique<TClientInfo_frm>(f.session, f.prompter);
        // The links are filled in before show() and before any action is triggered.
        screen->links.dateRange = dateRange.get();
        screen->links.uptoDate = uptoDate.get();
        screen->links.workstation = workstation.get();
        // SN1 picks the contract row to load; tests that need no row pass 0.
        screen->SN1 = sn;
        screen->show();
        // Default answer for every intercepted dialog: it sets from 2024-04-01, to and upto
        // 2024-04-11, then accepts. The lambda captures the fixture by reference, so the fixture
        // must outlive any dialog shown through this screen.
        f.answer = [&f](QDialog&) {
            f.session.fromdate = QDate(2024, 4, 1);
            f.session.todate = QDate(2024, 4, 11);
            f.session.uptodate = QDate(2024, 4, 11);
            return int(QDialog::Accepted);
        };
    }
    ~SideScreen() { screen.reset(); }

    // Splits the workstation's report file on CRLF into its key=value lines; a file that cannot be
    // opened gives an empty list, so every contains check on it fails.
    QStringList request() const {
        QFile file(workstation->reportFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n"));
    }
};

} // namespace

// Each private slot is one test; a slot with a _data twin runs once per row added there.
class ClientSideActions : public QObject {
    Q_OBJECT
private slots:
    // Names typed in capitals print with only each word's first letter in capitals.
    void envelopeToPdf() {
        ClientFixture f;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("envelope.pdf"));
        // Built straight from a name and address, with no database row.
        TEnvelopSlip_Qrp envelope(QStringLiteral("CITY STORE pvt. LTD."),
                                  QStringLiteral("NEW ROAD, KATHMANDU"));
        envelope.report().writePdf(file);
        const QString text = pdfText(file);
        QVERIFY2(text.contains(QStringLiteral("City Store Pvt. Ltd.")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("New Road, Kathmandu")));
        const QPageLayout page = envelope.report().pageLayout();
        // Landscape, 330.2 mm across and 210.06 mm down, as near as whole points come.
        const QRectF paper = page.fullRect(QPageLayout::Millimeter);
        // Half a millimetre absorbs the rounding; on failure the message prints the actual size.
        QVERIFY2(qAbs(paper.width() - 330.2) < 0.5 && qAbs(paper.height() - 210.06) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(paper.width()).arg(paper.height())));
    }

    // Each employee, under it each platform, program type and client type of its sites, and
    // the contract rows, each level further right.
    void staffListToPdf() {
        ClientFixture f;
        seedSites(f);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("staff.pdf"));
        TClientStaffList_Qrp list(QStringLiteral("Orvante Solutions Pvt. Ltd."));
        // Rows are loaded from the seeded database before the PDF is written.
        list.open();
        list.report().writePdf(file);
        QStringList lines;
        // Blank lines, the header line found by the company name and footer lines found by "Page "
        // are dropped, leaving only the grouped rows in print order.
        for (const QString& l : pdfText(file, true).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty() && !l.contains(QStringLiteral("Orvante")) &&
                !l.contains(QStringLiteral("Page ")))
                lines << l.trimmed();
        QCOMPARE(lines, (QStringList{"Hari Prasad", "WINDOWS", "PHARMACY", "Retail", "CITY STORE",
                                     "CITY STORE BRANCH", "DOS", "DOS PHARMACY", "Retail",
                                     "PATAN DRUGS", "Gita Sharma", "WINDOWS", "HOSPITAL",
                                     "Hospital", "VALLEY HOSPITAL", "Left Long Ago"}));
        // Deeper levels start further right.
        const QStringList raw = pdfText(file, true).split(QLatin1Char('\n'));
        // Gives the whitespace trimmed off the first layout line whose trimmed text equals the
        // argument, or -1 if none matches; WINDOWS appears twice, so the one under Hari Prasad is
        // measured.
        const auto indent = [&](const QString& text) {
            for (const QString& l : raw)
                if (l.trimmed() == text)
                    return int(l.size() - l.trimmed().size());
            return -1;
        };
        QVERIFY(indent(QStringLiteral("Hari Prasad")) < indent(QStringLiteral("WINDOWS")));
        QVERIFY(indent(QStringLiteral("DOS PHARMACY")) < indent(QStringLiteral("PATAN DRUGS")));
    }

    // What each report item writes in the request file.
    void reportItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("keys");
        const QString period = QStringLiteral("FROM_DATE=From: 2080/12/19 To 2080/12/29");
        const QStringList range{"INIT=2024-04-01", "FINAL=2024-04-11"};
        // The attendance item alone lacks the shared period and range: FROM_DATE and FINAL are
        // empty and INIT holds only a year and month.
        QTest::newRow("attendance")
            << "MothlyAttendance"
            << QStringList{"REPORT=MONTHATTEN", "INV_NO=", "FROM_DATE=", "INIT=2080/12", "FINAL="};
        // Every other item gets its own REPORT and INV_NO keys plus the shared FROM_DATE period
        // and the INIT and FINAL dates, which match the range SideScreen's default answer sets.
        const QList<std::pair<const char*, QStringList>> ranged{
            {"EmployeeTimeSlab", {"REPORT=EMPLOYEETIMESLAB", "INV_NO=0"}},
            {"EmployeeDutyHr", {"REPORT=EMPLOYEEHRS", "INV_NO=0"}},
            {"HeadOfficeVsOutOfValley", {"REPORT=HOVSOUTVALLEY", "INV_NO="}},
            {"EmployeeVsProgramType1", {"REPORT=EMPLOYEEVSPROGRAM", "INV_NO=1"}},
            {"EmployeeVsProgramType2", {"REPORT=EMPLOYEEVSPROGRAM", "INV_NO=0"}},
            {"EmployeeVsCollection", {"REPORT=EMPLOYEEVSCOLLECTION", "INV_NO=0"}},
            {"ClientListByDate", {"REPORT=CLIENTLISTBYDATE", "INV_NO=0"}},
            {"StaffDueBalanceSummary", {"REPORT=CLIENTBALANCEREPORT", "INV_NO=0"}},
        };
        // Each name serves both as the row tag and as the action object name reportItems triggers.
        for (const auto& [name, keys] : ranged)
            QTest::newRow(name) << name << (keys + QStringList{period} + range);
    }
    void reportItems() {
        QFETCH(QString, item);
        QFETCH(QStringList, keys);
        ClientFixture f;
        seedSites(f);
        f.session.curfirmname = QStringLiteral("Orvante Solutions Pvt. Ltd.");
        SideScreen s(f, 9);
        trigger(*s.screen, item.toLatin1().constData());
        // Exactly one date dialog must be intercepted per item.
        QCOMPARE(f.dialogs.size(), 1);
        const QStringList lines = s.request();
        // Keys common to every request. QStringList::contains matches whole lines, so "INV_NO="
        // passes only when the value is empty.
        for (const QString& k :
             keys + QStringList{"POWEREDBY=CRYSTAL", "OUTPUT=Preview",
                                "COMPANY=Orvante Solutions Pvt. Ltd.", "CAPTION="})
            QVERIFY2(lines.contains(k), qPrintable(k + QStringLiteral(" in ") + lines.join('|')));
    }

    // Yes to the question asks for the staff summary.
    void staffDueSummaryYes() {
        ClientFixture f;
        SideScreen s(f, 0);
        // The prompter answers this prompt text with Yes; the report name then carries a trailing
        // 1 compared with the reportItems row.
        f.prompter.always.insert(QStringLiteral("YES=STAFF SUMMARY, NO=CLIENT DETAIL"),
                                 Prompter::Answer::Yes);
        trigger(*s.screen, "StaffDueBalanceSummary");
        QVERIFY(s.request().contains(QStringLiteral("REPORT=CLIENTBALANCEREPORT1")));
        QCOMPARE(f.prompter.shown.first().caption,
                 QStringLiteral("Staffwise Client Balance Report"));
    }

    // Shown to every user but a supervisor whose setting says otherwise.
    void exportToOldShown_data() {
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("shown");
        // Only a supervisor whose setting is NO loses the action; for a plain user even an empty
        // setting shows it.
        QTest::newRow("supervisor, no") << true << "NO" << false;
        QTest::newRow("supervisor, yes") << true << "YES" << true;
        QTest::newRow("user, no") << false << "NO" << true;
        QTest::newRow("user, empty") << false << "" << true;
    }
    void exportToOldShown() {
        QFETCH(bool, supervisor);
        QFETCH(QString, setting);
        QFETCH(bool, shown);
        ClientFixture f;
        f.session.supervisor = supervisor;
        f.session.gClientExport = setting;
        TClientInfo_frm screen(f.session, f.prompter);
        screen.show();
        QCOMPARE(child<QAction>(screen, "ExportToOld")->isVisible(), shown);
    }

    // Account code 0 runs nothing; another copies the row, and a repeat brings it up to date.
    void exportToOld() {
        ClientFixture f;
        seedSites(f);
        {
            // Row 10 has account code 0, so the export only reports AcCode Empty and copies
            // nothing; the scope closes this screen before the next one opens.
            TClientInfo_frm branch(f.session, f.prompter);
            branch.SN1 = 10;
            branch.show();
            trigger(branch, "ExportToOld");
            QCOMPARE(f.prompter.last(), QStringLiteral("AcCode Empty"));
            QCOMPARE(f.value(QStringLiteral("select count(*) from oldsystem_client")).toInt(), 0);
        }
        TClientInfo_frm main(f.session, f.prompter);
        main.SN1 = 9;
        main.show();
        // Confirms row 9's account code 77 is loaded before exporting.
        QCOMPARE(edit(main, "txtac_code")->text(), QStringLiteral("77"));
        trigger(main, "ExportToOld");
        // Changing the site address between two exports checks that the repeat updates the copied
        // row: the count stays 1 and the address is the new one.
        f.exec(QStringLiteral("update clientinfo set address='Durbar Marg' where id=4"));
        trigger(main, "ExportToOld");
        // Count and the max of three columns are joined into one string, so one comparison checks
        // all four values.
        QCOMPARE(f.value(QStringLiteral("select count(*) || ' ' || max(firmname) || ' ' || "
                                        "max(address) || ' ' || max(ac_code) from "
                                        "oldsystem_client"))
                     .toString(),
                 QStringLiteral("1 CITY STORE Durbar Marg 77"));
    }

    // New contract rows per BS month by their start date, months without any included.
    void monthlyNewClients() {
        ClientFixture f;
        seedSites(f);
        QStringList got;
        QSqlQuery q(mainDb());
        // Called with 0 as the third argument; column 0 is the month, 2 the count of new rows and
        // 3 their fee sum.
        QVERIFY(q.exec(
            QStringLiteral("select * from sp_MonthlyClient('2023-12-01', '2024-04-20', 0)")));
        while (q.next())
            got << q.value(0).toString() + ' ' + q.value(2).toString() + ' ' +
                       q.value(3).toString();
        // 2024-03-20 is 2080/12/07, 2024-04-02 2080/12/20, 2023-12-25 2080/09/09 and
        // 2024-04-14 2081/01/02.
        QCOMPARE(got, (QStringList{"2080/08 0 0.00", "2080/09 1 5000.00", "2080/10 0 0.00",
                                   "2080/11 0 0.00", "2080/12 2 12000.00", "2081/01 1 9000.00"}));
        // The same period with 2 as the third argument sums to a single new row.
        QVERIFY(q.exec(QStringLiteral(
            "select sum(new_client) from sp_MonthlyClient('2023-12-01', '2024-04-20', 2)")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);

        SideScreen s(f, 0);
        const QString file = s.home.filePath(QStringLiteral("monthly.html"));
        // The prompter hands out this file path and the entry 3 when the action asks, and the HTML
        // written there is then read back.
        f.prompter.files.enqueue(file);
        f.prompter.fileEntries.enqueue(3);
        trigger(*s.screen, "MonthlywiseNewClient");
        QFile html(file);
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(html.readAll());
        QVERIFY(text.contains(QStringLiteral("Monthly New Client")));
        QVERIFY(text.contains(QStringLiteral("2080/12")));
        QVERIFY(text.contains(QStringLiteral("Date: ")));
    }

    // The telephone directory, and the visit and invoice screens the opener gives, from their
    // items and the label.
    void openers() {
        ClientFixture f;
        SideScreen s(f, 0);
        QStringList opened;
        // The opener links are swapped for lambdas that record which one ran, so no real screen
        // opens.
        s.screen->links.invoiceEntry = [&] { opened << "invoice"; };
        s.screen->links.visitEntry = [&] { opened << "visit"; };
        s.screen->links.dataConnect = [&] { opened << "connect"; };
        trigger(*s.screen, "EstimateInvoice");
        trigger(*s.screen, "ClientVisit");
        // The visit label's link opens the visit entry as well, hence "visit" twice in the
        // expected list.
        emit child<QLabel>(*s.screen, "lblvisit")->linkActivated(QStringLiteral("visit"));
        trigger(*s.screen, "DataConnect");
        // The telephone directory is an intercepted dialog; answering Rejected closes it, and it
        // must be the only dialog recorded, since no earlier action showed one.
        f.answer = [](QDialog&) { return int(QDialog::Rejected); };
        trigger(*s.screen, "Telephone");
        QCOMPARE(opened, (QStringList{"invoice", "visit", "visit", "connect"}));
        QCOMPARE(f.dialogs, QStringList{QStringLiteral("TTelephone_frm")});
        QCOMPARE(child<QAction>(*s.screen, "EstimateInvoice")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_I));
        QCOMPARE(child<QAction>(*s.screen, "Telephone")->shortcut(), QKeySequence(Qt::Key_F4));
    }
};

ORV_TEST(ClientSideActions)
#include "tst_ClientSideActions.moc"
