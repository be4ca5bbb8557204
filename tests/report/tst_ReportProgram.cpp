/*
 * Runs the separate orvante-report program the way the main program does: a text request file of
 * KEY=value lines goes in, a PDF comes out, and the PDF's text is read back through pdftotext with
 * whitespace squeezed. One shared TestDb holds the kFixture week of work, and m_home holds the
 * request files, PDFs and the settings whose workstation key scrambles the password. The reports
 * cases check that headings, known rows and worked-out totals are present and that out-of-scope
 * rows are absent. The refusals cases check exit code 1, a one-line reason, no PDF and no
 * password. The last case goes through requestreport and a wrapper script, so the settings lookup
 * and connection file are exercised as well.
 */
#include "AppSettings.h"
#include "Db.h"
#include "Scrambler.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace orv;

namespace {

// Two staff members, three contracts (one of another firm, one closed), a week of work in
// BS 2082/01 (AD 2025-04-14 to 2025-04-20) and an old invoice of 2081/09. The totals the
// cases check are worked out from these rows by hand.
const char* const kFixture = R"SQL(
insert into team values (1, 'Valley Team'), (2, 'Hardware Team');
insert into emplist (id, empname, status, department, team_id, userid) values
    (1, 'Asha Karki', 1, 1, 1, 11), (2, 'Bikash Rai', 1, 1, 2, 12);
insert into sector values (91, 'HO', 0), (92, 'Pokhara', 0);
insert into platform_type values (91, 91, 'Windows');
insert into program_type values (91, 'Accounting', 91), (92, 'Payroll', 91);
insert into clientinfo (id, staff, sector, firm, program_type_id, platform_id, address, telephone)
values (101, 1, 91, 1, 91, 91, 'Kathmandu', '01-4411111'),
       (102, 2, 92, 1, 92, 91, 'Pokhara', '061-522222'),
       (103, 1, 92, 2, 91, 91, 'Lalitpur', '01-5533333');
insert into client (sn, id, firmname, annualfee, status, ddate, firm) values
    (201, 101, 'Annapurna Traders', 12000, 'Active', '2025-04-15', 1),
    (202, 102, 'Bagmati Hotel', 24000, 'Active', '2025-04-19', 1),
    (203, 103, 'Chitwan Stores', 6000, 'Deactive', '2024-01-10', 2);
insert into invoice (inv_no, fy, firm, ddate, id, sn, amount, staff, paid, salestype) values
    ('L-1', 'L', 1, '2025-04-16', 101, 201, 12000, 1, 5000, 'OS'),
    ('L-2', 'L', 1, '2025-04-19', 102, 202, 24000, 2, 0, 'VC'),
    ('K-3', 'K', 2, '2025-01-05', 103, 203, 6000, 1, 0, 'OS');
insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, staff, cash, ddate, total,
                         discount, tds)
values ('R-1', 'L', 1, 101, 201, 'L-1', 5000, 1, 1, '2025-04-18', 4500, 300, 200);
insert into clientvisit (inv_no, ddate, fy, firm, sn, id, service, hrs, staff, solved,
                         service_method)
values ('V-1', '2025-04-16', 'L', 1, 201, 101, 'Installed the program', 1.5, 1, 1, 1),
       ('V-2', '2025-04-16', 'L', 2, 203, 103, 'Year-end closing help', 0.5, 1, 0, 3),
       ('V-3', '2025-04-17', 'L', 1, 202, 102, 'Printer setup', 3, 2, 1, 2);
insert into staff_worksheet (ddate, staff, sn, id, remarks)
values ('2025-04-16', 1, 201, 101, 'Go to Annapurna Traders');
insert into tbl_attendancelog (emp_id, verifymode, inoutmode, logdate, logtime, leave, remarks)
values (1, 1, 0, '2025-04-16', '09:30', 0, ''), (1, 1, 1, '2025-04-16', '17:45', 0, ''),
       (2, 2, 1, '2025-04-16', '10:00', 1, 'Sick leave');
insert into userlog (sno, userid, indate) values (1, 11, '2025-04-16 09:35');
insert into staff_target values (1, '2082/01', 31000);
)SQL";

// The path is fixed at build time from ORVANTE_BINARY_DIR, so the tests run the program built with
// them.
QString program() {
    return QStringLiteral(ORVANTE_BINARY_DIR "/orvante-report");
}

// Whitespace runs as one blank, so that a row reads "Asha Karki 1 09:30" however wide
// its columns are set.
QString squeezed(const QString& text) {
    // Each line is simplified on its own and the breaks are kept, so an expected row can only
    // match within one printed line.
    QStringList lines;
    for (const QString& l : text.split(QLatin1Char('\n')))
        lines << l.simplified();
    return lines.join(QLatin1Char('\n'));
}

// Page 0 extracts the whole document; a positive page passes the same number to -f and -l to get
// that page alone, and "-" sends the text to standard output.
QString pdfText(const QString& pdf, int page = 0) {
    QStringList args{QStringLiteral("-layout")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // On a timeout or a non-zero exit the returned text is the failure message with pdftotext's
    // errors, so every contains check fails and prints why.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") +
               QString::fromLocal8Bit(p.readAllStandardError());
    return squeezed(QString::fromUtf8(p.readAllStandardOutput()));
}

} // namespace

// The report program run as the main program runs it: a request file, then a PDF.
class ReportProgram : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestDb> m_db;
    // Holds the request files, the PDFs and the settings folder whose workstation key is used to
    // scramble the password in each request.
    QTemporaryDir m_home;

    // A request file as the main program writes it, with the logon of the test database;
    // keys given in "KEY=value;KEY=value" replace the defaults.
    QString writeRequest(const QString& report, const QString& keys,
                         const QString& name = QStringLiteral("REPORT.txt")) {
        // Host and database name come from the test database, so each request points the program
        // at the fixture.
        const ConnectionTarget t = m_db->target();
        // The defaults are written in this order; the password is the test password scrambled by
        // storedpassword with the workstation key of the m_home settings, and INIT and FINAL span
        // the fixture's week, 2025-04-14 to 2025-04-20.
        QList<QPair<QString, QString>> lines{
            {QStringLiteral("POWEREDBY"), QStringLiteral("CRYSTAL")},
            {QStringLiteral("DATA SOURCE"), t.host},
            {QStringLiteral("AUTH"), QStringLiteral("SQL")},
            {QStringLiteral("USERID"), QString()},
            {QStringLiteral("PASSWORD"),
             storedpassword(QStringLiteral("secret"), AppSettings(m_home.path()).workstationKey())},
            {QStringLiteral("DATABASE"), t.dbname},
            {QStringLiteral("COMPANY"), QStringLiteral("Himal Soft House")},
            {QStringLiteral("ADDRESS"), QStringLiteral("Putalisadak, Kathmandu")},
            {QStringLiteral("REPORT"), report},
            {QStringLiteral("CAPTION"), QString()},
            {QStringLiteral("PAN"), QStringLiteral("600123456")},
            {QStringLiteral("INV_NO"), QStringLiteral("0")},
            {QStringLiteral("INIT"), QStringLiteral("2025-04-14")},
            {QStringLiteral("FINAL"), QStringLiteral("2025-04-20")},
            {QStringLiteral("ADATE"), QString()},
            {QStringLiteral("BDATE"), QString()},
            {QStringLiteral("FROM_DATE"), QStringLiteral("From: 2082/01/01 To 2082/01/07")},
            {QStringLiteral("FIRM"), QString()},
            {QStringLiteral("OUTPUT"), QStringLiteral("Preview")},
            {QStringLiteral("DATETYPE"), QStringLiteral("BS")},
            {QStringLiteral("LOGINUSERID"), QStringLiteral("1")},
            {QStringLiteral("LOGINUSERNAME"), QStringLiteral("ADMIN")},
        };
        // Empty pieces are skipped; the key is the text before the first '=' and the value
        // everything after it, so a value may itself contain '='; "FINAL=" blanks a default.
        for (const QString& kv : keys.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString key = kv.section(QLatin1Char('='), 0, 0);
            const QString value = kv.section(QLatin1Char('='), 1);
            bool replaced = false;
            // Every entry with that key takes the new value; a key not among the defaults is added
            // at the end.
            for (auto& line : lines)
                if (line.first == key) {
                    line.second = value;
                    replaced = true;
                }
            if (!replaced)
                lines.append({key, value});
        }
        // Each line is encoded in the local 8-bit form and ends with CRLF.
        QByteArray data;
        for (const auto& [key, value] : lines)
            data += (key + QLatin1Char('=') + value).toLocal8Bit() + "\r\n";
        const QString path = m_home.filePath(name);
        QFile f(path);
        // Truncate lets a reused name such as REFUSED.txt replace the previous case's request
        // entirely.
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(data);
        return path;
    }

    struct Run {
        // Stays -1 when the program does not finish in time or does not exit normally, so no such
        // run can pass as success or as the refusal code 1.
        int exitCode = -1;
        QString errors;
    };
    Run render(const QString& request, const QString& pdf) {
        // A PDF left by an earlier row is removed first, so neither a present check nor the
        // refusals' no-PDF check can pass on stale output.
        QFile::remove(pdf);
        QProcess p;
        p.setProgram(program());
        p.setArguments({QStringLiteral("--pdf"), pdf, request});
        p.start();
        Run r;
        // After 60 seconds without finishing the run reports -1 with empty errors.
        if (!p.waitForFinished(60000))
            return r;
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.errors = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

private slots:
    // The fixture is loaded once and shared by every row of every case in this class.
    void initTestCase() {
        QVERIFY(m_home.isValid());
        m_db = std::make_unique<test::TestDb>();
        execScript(m_db->db(), QString::fromUtf8(kFixture));
    }
    // The database is dropped at the end of the class, before the m_home folder is removed with
    // the object.
    void cleanupTestCase() { m_db.reset(); }

    // Each report of the fixture's week: the heading of the request on the page, a known
    // row and a known total. Rows and totals read as pdftotext lays out the line.
    void reports_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("page"); // 0: the whole document
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The helper takes its arguments in an order that suits the rows (page last, with a
        // default of 0) but pushes them in column order: report, keys, page, present, absent.
        const auto row = [](const char* tag, const char* report, const char* keys,
                            QStringList present, QStringList absent = {}, int page = 0) {
            QTest::newRow(tag) << QString::fromLatin1(report) << QString::fromLatin1(keys) << page
                               << present << absent;
        };
        // INIT and FINAL narrow the range to 2025-04-16, the day of V-1, V-2 and both attendance
        // entries; Bikash's entry there is a leave.
        row("STAFFDAILY", "STAFFDAILY",
            "INIT=2025-04-16;FINAL=2025-04-16;FROM_DATE=Date: 2082/01/03",
            {"Staff Daily Census", "Date: 2082/01/03",
             "Asha Karki 1 09:30 1 0 1 0 2 1 1 12,000.00 0 0.00", "Bikash Rai 0 Leave",
             "Grand Total 1 1 0 1 0 2 1 1 12,000.00"});
        row("STAFFDAILYSHEEET YES", "STAFFDAILYSHEEET", "CAPTION=YES",
            {"Staff Daily Sheet (Summary)", "Asha Karki 1 0 1 0 2 1 2.00",
             "Bikash Rai 0 1 0 0 1 0 3.00", "Grand Total 1 1 1 0 3 1 5.00"});
        // With CAPTION=NO each staff member gets a page, so page 1 must name only Asha and page 2
        // only Bikash.
        row("STAFFDAILYSHEEET NO, first page", "STAFFDAILYSHEEET", "CAPTION=NO",
            {"Staff: Asha Karki",
             "2082/01/03 Visit Annapurna Traders Site Visit Installed the "
             "program 1.50",
             "Total of Asha Karki 2.00"},
            {"Bikash Rai"}, 1);
        row("STAFFDAILYSHEEET NO, second page", "STAFFDAILYSHEEET", "CAPTION=NO",
            {"Staff: Bikash Rai", "Total of Bikash Rai 3.00", "Grand Total 5.00", "Page 2 of 2"},
            {"Asha Karki"}, 2);
        row("STAFFDAILYSHEEET CANCEL", "STAFFDAILYSHEEET", "CAPTION=CANCEL",
            {"Staff: Asha Karki", "Staff: Bikash Rai", "Work Sheet Annapurna Traders Go to",
             "Grand Total 5.00", "Page 1 of 1"});
        // Asha's balance 13000 is 12000 - 5000 settled on L-1 plus 6000 on K-3; it uses the 5000
        // settled, not the 4500 received.
        row("CLIENTBALANCEREPORT1", "CLIENTBALANCEREPORT1", "",
            {"Staffwise Client Balance Summary", "Asha Karki 2 12,000.00 4,500.00 13,000.00",
             "Bikash Rai 1 24,000.00 0.00 24,000.00",
             "Grand Total 3 36,000.00 4,500.00 37,000.00"});
        row("CLIENTBALANCEREPORT", "CLIENTBALANCEREPORT", "",
            {"Staff: Asha Karki",
             "Annapurna Traders 12,000.00 4,500.00 7,000.00 2082/01/03 2082/01/05",
             "Chitwan Stores 0.00 0.00 6,000.00 2081/09/21",
             "Total of Asha Karki 12,000.00 4,500.00 13,000.00",
             "Grand Total 36,000.00 4,500.00 37,000.00"});
        // MONTHATTEN takes a BS month in INIT and a blank FINAL.
        row("MONTHATTEN", "MONTHATTEN", "INIT=2082/01;FINAL=;FROM_DATE=",
            {"Monthly Attendance", "Month: 2082/01", "Asha Karki 1 0 31", "Bikash Rai 0 1 31",
             "Grand Total 1 1"});
        row("EMPLOYEETIMESLAB", "EMPLOYEETIMESLAB", "",
            {"Employee Time Slab", "Asha Karki 1 1 0 0 0 2 2.00", "Bikash Rai 0 0 1 0 0 1 3.00",
             "Grand Total 1 1 1 0 0 3 5.00"});
        // 09:30 to 17:45 is 8 hours 15 minutes, printed as 8.25.
        row("EMPLOYEEHRS", "EMPLOYEEHRS", "",
            {"Employee Duty Hours", "Employee: Asha Karki", "2082/01/03 09:30 17:45 8.25",
             "2082/01/03 Leave", "Grand Total 8.25"});
        row("HOVSOUTVALLEY", "HOVSOUTVALLEY", "",
            {"Head Office Vs Out of Valley", "Asha Karki 1 1.50 1 0.50 2",
             "Grand Total 1 1.50 2 3.50 3"});
        // INV_NO=1 counts active sites per program and INV_NO=0 counts visits, so Asha shows 1
        // site but 2 visits.
        row("EMPLOYEEVSPROGRAM sites", "EMPLOYEEVSPROGRAM", "INV_NO=1",
            {"(Active Sites)", "Accounting", "Payroll", "Asha Karki 1 0 1", "Bikash Rai 0 1 1",
             "Grand Total 1 1 2"});
        row("EMPLOYEEVSPROGRAM visits", "EMPLOYEEVSPROGRAM", "INV_NO=0",
            {"(Visits)", "Asha Karki 2 0 2", "Bikash Rai 0 1 1", "Grand Total 2 1 3"});
        row("EMPLOYEEVSCOLLECTION", "EMPLOYEEVSCOLLECTION", "",
            {"Employee Vs Collection", "Asha Karki 12,000.00 4,500.00 300.00 200.00",
             "Grand Total 36,000.00 4,500.00 300.00 200.00"});
        row("CLIENTLISTBYDATE", "CLIENTLISTBYDATE", "",
            {"Client List By Date",
             "2082/01/02 Annapurna Traders Kathmandu Asha Karki Accounting Active 12,000.00",
             "Grand Total 36,000.00"},
            {"Chitwan Stores"});
        row("CLIENTVISITDETAIL", "CLIENTVISITDETAIL",
            "CAPTION=From: 2082/01/01 To 2082/01/07;FROM_DATE=",
            {"Client Visit Detail", "From: 2082/01/01 To 2082/01/07",
             "2082/01/03 Chitwan Stores Asha Karki Telephone Support Year-end closing help 0.50 No",
             "Grand Total 5.00"});
        // DATETYPE=AD prints AD dates, so the BS date of V-3 must be absent.
        row("CLIENTVISITDETAIL in AD", "CLIENTVISITDETAIL",
            "CAPTION=From: 2082/01/01 To 2082/01/07;FROM_DATE=;DATETYPE=AD",
            {"2025-04-17 Bagmati Hotel Bikash Rai Remote Support Printer setup 3.00 Yes"},
            {"2082/01/04"});
        row("CLIENTVISITSUMMARY", "CLIENTVISITSUMMARY",
            "CAPTION=From: 2082/01/01 To 2082/01/07;FROM_DATE=",
            {"Client Visit Summary", "From: 2082/01/01 To 2082/01/07",
             "Bagmati Hotel 0 1 0 0 1 3.00", "Grand Total 1 1 1 0 3 5.00"});
        row("CLIENTVISITCHART", "CLIENTVISITCHART",
            "CAPTION=From: 2082/01/01 To 2082/01/07;FROM_DATE=",
            {"Client Visit Chart", "From: 2082/01/01 To 2082/01/07", "Asha Karki 1 0 1 0 2",
             "Grand Total 1 1 1 0 3"});
        // The grand total 42000 is all three invoices, 12000 + 24000 + 6000, less the 5000 paid on
        // L-1, leaving 37000.
        row("CLIENTDUELIST", "CLIENTDUELIST", "INIT=;INV_NO=0",
            {"Client Due List", "Staff: Asha Karki",
             "Annapurna Traders L-1 2082/01/03 12,000.00 5,000.00 7,000.00",
             "Chitwan Stores K-3 2081/09/21 6,000.00 0.00 6,000.00",
             "Grand Total 42,000.00 5,000.00 37,000.00"});
        // INV_NO=2 limits the list to Bikash's invoice, INIT=OS to the OS invoices L-1 and K-3
        // (18000 - 5000 = 13000), and CAPTION=K to invoice numbers beginning with K.
        row("CLIENTDUELIST staff", "CLIENTDUELIST", "INIT=;INV_NO=2",
            {"Bagmati Hotel L-2", "Grand Total 24,000.00 0.00 24,000.00"}, {"Asha Karki"});
        row("CLIENTDUELIST sales type", "CLIENTDUELIST", "INIT=OS;INV_NO=0",
            {"Grand Total 18,000.00 5,000.00 13,000.00"}, {"Bagmati Hotel"});
        row("CLIENTDUELIST prefix", "CLIENTDUELIST", "CAPTION=K;INIT=;INV_NO=0",
            {"Chitwan Stores K-3", "Grand Total 6,000.00 0.00 6,000.00"}, {"Annapurna Traders"});
        // Of the 37000 due, 31000 (7000 on L-1 plus 24000 on L-2) falls in the first column and
        // K-3's 6000 in the fourth.
        row("CLIENTAGEDUELIST", "CLIENTAGEDUELIST", "INIT=;INV_NO=0",
            {"Client Ageing Due List", "Chitwan Stores 6,000.00 6,000.00",
             "Annapurna Traders 7,000.00 7,000.00",
             "Grand Total 31,000.00 0.00 0.00 6,000.00 0.00 37,000.00"});
        // Asha's week shows 7000 of target against the 4500 received on R-1, giving -2500; Bikash
        // has no target row and is absent.
        row("TEAMWISECOLLECTION", "TEAMWISECOLLECTION", "",
            {"Weekly Target Vs Collection", "Team: Valley Team",
             "Asha Karki Week 1: 2082/01/01 - 2082/01/07 7,000.00 4,500.00 -2,500.00",
             "Grand Total 7,000.00 4,500.00 -2,500.00"},
            {"Bikash Rai"});
        row("CLIENT_RECEIPT_BOOK", "CLIENT_RECEIPT_BOOK", "",
            {"Client Receipt Book",
             "2082/01/05 R-1 Annapurna Traders L-1 Cash Asha Karki 4,500.00 300.00 200.00 5,000.00",
             "Grand Total 4,500.00 300.00 200.00 5,000.00"});
        row("MONTHCOLLECTION", "MONTHCOLLECTION", "INIT=2082/01;FINAL=2082/01",
            {"Monthly Collection", "2082/01", "Asha Karki 4,500.00 4,500.00",
             "Grand Total 4,500.00 4,500.00"});
        // INIT=0 with ADATE and BDATE set prints both dates in the heading; Chitwan Stores, of
        // firm 2 and deactive, must not appear.
        row("EMPLOYEECLIENTLIST", "EMPLOYEECLIENTLIST",
            "INIT=0;FINAL=;ADATE=Date: 4/20/2025;BDATE=2082/01/07;FROM_DATE=",
            {"Staffwise Client List", "Date: 4/20/2025 2082/01/07", "Staff: Bikash Rai",
             "Annapurna Traders Kathmandu 01-4411111 Windows Accounting 12,000.00",
             "Grand Total 36,000.00"},
            {"Chitwan Stores"});
        row("CLIENTLIST", "CLIENTLIST", "CAPTION=STAFF;FIRM=1;FROM_DATE=",
            {"Client List",
             "Annapurna Traders Kathmandu Active 2082/01/02 12,000.00 7,000.00 "
             "2082/01/03",
             "Grand Total 36,000.00 31,000.00"},
            {"Chitwan Stores"});
    }
    void reports() {
        QFETCH(QString, report);
        QFETCH(QString, keys);
        QFETCH(int, page);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // Every row writes to the same out.pdf; render removes it first, so each row reads only
        // its own output.
        const QString pdf = m_home.filePath(QStringLiteral("out.pdf"));
        const Run run = render(writeRequest(report, keys), pdf);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QString text = pdfText(pdf, page);
        // Every page carries the house, the request's period and the footer.
        for (const QString& always :
             {QStringLiteral("Himal Soft House"), QStringLiteral("Putalisadak, Kathmandu"),
              QStringLiteral("PAN: 600123456"), QStringLiteral("Printed by: ADMIN")})
            QVERIFY2(text.contains(always), qPrintable(always + QStringLiteral("\n---\n") + text));
        // The page counter is matched by pattern, since the number of pages differs between
        // reports.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Page \\d+ of \\d+"))),
                 qPrintable(text));
        for (const QString& s : present)
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral("\n---\n") + text));
        for (const QString& s : absent)
            QVERIFY2(!text.contains(s), qPrintable(s + QStringLiteral("\n---\n") + text));
    }

    // What cannot be drawn is said in one line naming what is wrong, with a non-zero exit
    // and no PDF; the password never appears.
    void refusals_data() {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("noRequest");
        QTest::addColumn<QString>("message");
        // Each row gives the report, key overrides, whether the request file is deleted before the
        // run, and text the error output must contain.
        QTest::newRow("unknown name") << "STAFFYEARLY"
                                      << "" << false << "There is no report named \"STAFFYEARLY\".";
        QTest::newRow("no request") << "STAFFDAILY"
                                    << "" << true << "There is no report request";
        // The override replaces the scrambled password with text the program cannot unscramble.
        QTest::newRow("unreadable password")
            << "STAFFDAILY"
            << "PASSWORD=12x,34," << false << "The password of the report request is not readable.";
        QTest::newRow("no such database") << "STAFFDAILY"
                                          << "DATABASE=orvante_none" << false
                                          << "The database of the report request cannot be reached";
        QTest::newRow("unreadable date")
            << "CLIENTVISITDETAIL"
            << "INIT=2025-13-45" << false << "INIT of the report request is not a date";
        // A date in the local M/D/YYYY form is refused.
        QTest::newRow("local date form")
            << "CLIENTVISITDETAIL"
            << "FINAL=4/20/2025" << false << "The report request gives no date in FINAL.";
        QTest::newRow("not a month")
            << "MONTHATTEN"
            << "INIT=Baisakh" << false << "INIT of the report request is not a BS month";
    }
    void refusals() {
        QFETCH(QString, report);
        QFETCH(QString, keys);
        QFETCH(bool, noRequest);
        QFETCH(QString, message);
        // A separate request name keeps refusals from touching the REPORT.txt used by reports.
        const QString request = writeRequest(report, keys, QStringLiteral("REFUSED.txt"));
        if (noRequest)
            QFile::remove(request);
        const QString pdf = m_home.filePath(QStringLiteral("refused.pdf"));
        const Run run = render(request, pdf);
        // A refusal must exit with exactly 1; a timeout or crash gives -1 and fails here.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        // The test password written in the request must never be echoed in the error output.
        QVERIFY(!run.errors.contains(QStringLiteral("secret")));
        QVERIFY(!QFile::exists(pdf));
    }

    // A report item of the program: the session's request goes through the request file to
    // the report program found by the settings, with the logon of the connection file.
    void fromTheProgram() {
        // A separate home gives this case its own settings file and connection file, apart from
        // m_home.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString pdf = home.filePath(QStringLiteral("item.pdf"));
        // Stands in for the printer: the same program, asked for a PDF of the request it got.
        const QString wrapper = home.filePath(QStringLiteral("report-to-pdf"));
        QFile w(wrapper);
        QVERIFY(w.open(QIODevice::WriteOnly));
        // The wrapper passes its first argument to the program as the request file and writes to a
        // .part file before renaming it, so the polled PDF only appears once it is complete.
        w.write(
            QStringLiteral("#!/bin/sh\n\"%1\" --pdf \"%2.part\" \"$1\" && mv \"%2.part\" \"%2\"\n")
                .arg(program(), pdf)
                .toLocal8Bit());
        w.close();
        // The owner-execute bit lets the settings name the script as the program to run.
        w.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile conf(home.filePath(QStringLiteral("orvante.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // The [report] program key points report requests at the wrapper.
        conf.write(("[report]\nprogram=" + wrapper + "\n").toLocal8Bit());
        conf.close();

        const Workstation workstation(home.path());
        // The database login is read from the test connection so the connection file names a user
        // that can log on.
        const QString user =
            scalar(QStringLiteral("select current_user"), {}, m_db->db()).toString();
        // The connection file is written under the alias the session names, with the test password
        // and SQL authentication.
        workstation.writeconnfile(QStringLiteral("KORIVA"), user, QStringLiteral("secret"),
                                  QStringLiteral("SQL"));
        Session session;
        session.alias = QStringLiteral("KORIVA");
        session.gServerName = m_db->target().host;
        session.gDatabaseName = m_db->name();
        session.gUserId = 1;
        session.gUserName = QStringLiteral("ADMIN");
        ReportRequest r;
        r.company = QStringLiteral("Himal Soft House");
        r.report = QStringLiteral("CLIENTVISITDETAIL");
        r.caption = QStringLiteral("From: 2082/01/01 To 2082/01/07");
        // reportdate turns the dates into the request's date form, spanning the fixture's week.
        r.init = reportdate(QDate(2025, 4, 14));
        r.final = reportdate(QDate(2025, 4, 20));
        r.poweredby = QStringLiteral("MICROSOFT");
        r.output = QStringLiteral("Preview");
        test::ScriptedPrompter prompter;
        // The PDF is polled for up to 60 seconds, because the case does not rely on requestreport
        // waiting for the program to end.
        requestreport(workstation, prompter, session, r);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pdf), 60000);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Client Visit Detail")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Bagmati Hotel Bikash Rai Remote Support Printer "
                                              "setup 3.00 Yes")),
                 qPrintable(text));
        // The request file keeps the database password from other users of the machine.
        QCOMPARE(QFile(workstation.reportFile()).permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }
};

ORV_TEST(ReportProgram)
#include "tst_ReportProgram.moc"
