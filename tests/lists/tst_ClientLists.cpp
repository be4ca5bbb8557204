/*
 * Tests the staffwise, visit-charge, deactivated and program-typewise client list screens against
 * rows seeded from kFixture. Each slot builds its own Fixture, which loads the rows and sets the
 * session's user, prefix, fiscal bounds, date and firm. The Fixture also points the report program
 * setting at a path that does not exist. Each slot then drives a screen through its refresh
 * button, menu triggers or filter controls. The outline helper turns the visible grid rows into
 * pipe-joined strings, so one comparison checks a whole outline. The program-typewise tests also
 * query the per-connection work table pg_temp.temp_staff7 directly.
 */
#include "ClientLists.h"
#include "Controls.h"
#include "DataGrid.h"
#include "FiscalYears.h"
#include "ProgTypewiseClientList_frm.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "StaffwiseDeactiveClientList_frm.h"
#include "StaffwiseVisitClientList_frm.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using orv::test::child;
using orv::test::combo;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// Two staff members and two platforms. Site 1 has three active rows (sn 11, 12, 13) and a
// deactivated one; site 2 one row; site 3 has neither staff nor platform; site 4 (visit
// charged) has its lowest row deactivated. Open dues: sn 11 500, sn 21 0 (paid), sn 31 -50.
const char* const kFixture = R"(
insert into emplist (id, empname, status, department, team_id) values
    (1, 'HARI', 1, 1, 1), (2, 'ANITA', 1, 2, 1), (3, 'IDLE', 1, 1, 1);
insert into team (team_id, team_name) values (1, 'NORTH');
insert into platform_type (sn, platform_id, platform_type) values (1, 1, 'WINDOWS'), (2, 2, 'WEB');
insert into program_type (sn, program_type, platform_id) values (1, 'PHARMACY', 1), (2, 'HOSPITAL', 2);
insert into program_version (sn, version_name, program_type_id) values (1, 'V7', 1), (2, 'V2', 2);
insert into compile_type (sn, compile_type) values (1, 'NETWORK');
delete from sector;
insert into sector (sect_code, sector) values (1, 'PRIVATE'), (2, 'GOVERNMENT');
insert into clientinfo (id, staff, platform_id, program_type_id, program_version_id,
                        compile_type_id, address, mobile, firm, sector, clienttype, remarks) values
    (1, 2, 1, 1, 1, 1, 'Baneshwor', '9841000001', 1, 1, '1 Annual', 'moved'),
    (2, 1, 2, 2, 2, 1, 'Patan', '98410', 1, 1, '1 Annual', ''),
    (3, null, null, null, null, null, 'Unknown', '9841000003', 1, 1, '1 Annual', ''),
    (4, 1, 1, 1, 1, 1, 'Bhaktapur', '9841000004', 1, 1, '2 Visit', '');
insert into client (sn, id, firmname, annualfee, status, firm, regno) values
    (11, 1, 'ZEN PHARMACY', 12000, 'Active', 1, '601234567'),
    (12, 1, 'ZEN PHARMACY BRANCH', 6000, 'Active', 1, '601234567'),
    (13, 1, 'ALPHA ZEN OUTLET', 3000, 'Active', 1, '6012'),
    (14, 1, 'ZEN OLD SHOP', 1000, 'Deactive', 1, ''),
    (21, 2, 'CITY HOSPITAL', 24000, 'Active', 1, null),
    (31, 3, 'NOBODY CLINIC', 5000, 'Active', 1, '609999999'),
    (41, 4, 'VISIT OLD', 0, 'Deactive', 1, ''),
    (42, 4, 'VISIT PHARMA', 0, 'Active', 1, '');
insert into invoice (inv_no, fy, firm, ddate, id, sn, amount, paid) values
    ('A1', 'N', 1, '2026-08-01', 1, 11, 800, 300),
    ('A2', 'N', 1, '2026-08-01', 2, 21, 400, 400),
    ('A3', 'N', 1, '2026-08-01', 3, 31, 100, 150);
insert into cashreceipt (r_no, fy, firm, id, sn, amount, total, ddate) values
    ('R1', 'N', 1, 1, 11, 300, 300, '2026-09-01'),
    ('R2', 'N', 1, 1, 11, 0, 0, '2026-10-01');
)";

// Members are constructed in declaration order, so home must stay above workstation, which is
// built from home.path(); swapping them would hand workstation a path from an unconstructed
// QTemporaryDir.
struct Fixture {
    TestDb db;
    ScriptedPrompter prompter;
    orv::Session session;
    QTemporaryDir home;
    orv::Workstation workstation{home.path()};

    Fixture() {
        // The seed rows go in first, because the prefix copy and the fiscal-bound load below read
        // tables the script fills.
        orv::execScript(db.db(), QString::fromUtf8(kFixture));
        // Copies FY8384's prefix into the PREFIX config item, so the curprefix read next belongs
        // to that year; progTypewiseLevelsAndSearch expects cbofy to open on FY8384.
        orv::execScript(db.db(), QStringLiteral("update config set value=(select prefix from "
                                                "fiscalyr where fiscalyear='FY8384') where "
                                                "item='PREFIX'"));
        session.gUserId = 7;
        session.curprefix = orv::scalar(QStringLiteral("select value from config where "
                                                       "item='PREFIX'"),
                                        {}, db.db())
                                .toString();
        orv::loadsessionfiscalbounds(session, db.db());
        // A fixed session date keeps any date the screens derive from it, such as BDATE in
        // previewRequests, the same on every run.
        session.gDate = QDate(2026, 12, 13);
        session.curfirm = 1;
        session.curfirmname = QStringLiteral("Orvante Solutions Pvt. Ltd.");
        // Folders are prepared before the settings file is written at
        // workstation.settings().filePath().
        workstation.prepareFolders();
        // The report program is never started from a test.
        QFile conf(workstation.settings().filePath());
        // If the settings file cannot be opened, the program key is simply not written and the
        // fixture goes on without reporting it.
        if (conf.open(QIODevice::WriteOnly))
            conf.write(QStringLiteral("[report]\nprogram=%1/no-such-report-program\n")
                           .arg(home.path())
                           .toUtf8());
    }
};

// The grid's rows as "kind|text|name|other|style", the style b (bold), i (italic) or empty.
QStringList outline(orv::DataGrid* grid, const char* kindColumn, const QStringList& fields) {
    QStringList rows;
    const QAbstractItemModel* m = grid->model();
    QList<int> at;
    // Column positions come from the record of the source SQL model, since grid->model() is the
    // sort proxy; a field absent from the query gives -1, and every cell read at -1 comes back as
    // an empty string.
    auto* sql = qobject_cast<QSqlQueryModel*>(grid->sortModel()->sourceModel());
    const int kindAt = sql->record().indexOf(QLatin1String(kindColumn));
    for (const QString& f : fields)
        at << sql->record().indexOf(f);
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells{m->index(r, kindAt).data().toString()};
        for (int c : at)
            cells << m->index(r, c).data().toString();
        // The style comes from the font of the second listed field, or from the kind column when
        // fewer than two fields are given; with {"empname","firmname"} it is the firmname cell.
        const QFont font = m->index(r, at.value(1, kindAt)).data(Qt::FontRole).value<QFont>();
        // Bold is checked first, so a cell that is both bold and italic is reported as b.
        cells << (font.bold()     ? QStringLiteral("b")
                  : font.italic() ? QStringLiteral("i")
                                  : QString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

// Each slot creates its own Fixture and screen, so no slot relies on state left by another.
class ClientLists : public QObject {
    Q_OBJECT

private slots:
    // Staff, platform and program-type headings in front of their groups, also for a site
    // without staff or platform; further rows of a site in italics under its main row, in the
    // order of the site's first name; a second refresh gives the same outline.
    void staffwiseOutline() {
        Fixture f;
        orv::TStaffwiseClientList_frm screen(f.session, f.prompter, f.workstation);
        QVERIFY(screen.load());
        QCOMPARE(combo(screen, "cboStaff")->itemText(0), QStringLiteral("-- All Staff -- "));
        auto* grid = child<orv::DataGrid>(screen, "DBGrid1");
        // The kinds are 1 staff, 2 platform, 3 program type (bold), 4 a site's main row and 5 its
        // further rows. Deactivated sn 14 is absent, IDLE has no sites and gets no heading, and
        // site 4 shows VISIT PHARMA as a main row even though its lowest row, sn 41, is
        // deactivated.
        const QStringList expected{
            "1|(No Staff)||",
            "2| (No Platform)||",
            "3|   (No Program Type)||b",
            "4||NOBODY CLINIC|",
            "1|HARI||",
            "2| WINDOWS||",
            "3|   PHARMACY||b",
            "4||VISIT PHARMA|",
            "2| WEB||",
            "3|   HOSPITAL||b",
            "4||CITY HOSPITAL|",
            "1|ANITA||",
            "2| WINDOWS||",
            "3|   PHARMACY||b",
            "4||ZEN PHARMACY|",
            "5||  ALPHA ZEN OUTLET|i",
            "5||  ZEN PHARMACY BRANCH|i",
        };
        // Refreshing twice and expecting the identical outline shows that a refresh replaces the
        // grid's rows rather than appending to them.
        for (int round = 0; round < 2; ++round) {
            QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
            QCOMPARE(outline(grid, "sn", {QStringLiteral("empname"), QStringLiteral("firmname")}),
                     expected);
        }
        // Neither refresh may have raised a prompt, such as an error message.
        QVERIFY(f.prompter.shown.isEmpty());
        // One staff member: one staff heading.
        combo(screen, "cboStaff")->setCurrentIndex(combo(screen, "cboStaff")->findText("HARI"));
        QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
        const QStringList hari =
            outline(grid, "sn", {QStringLiteral("empname"), QStringLiteral("firmname")});
        QCOMPARE(hari.filter(QRegularExpression("^1\\|")), QStringList{"1|HARI||"});
    }

    // The visit-charge list takes the "2 Visit" sites; one whose lowest row is deactivated
    // has no main row. The deactivated list shows the remarks of its rows.
    void visitChargeAndDeactivated() {
        Fixture f;
        orv::TStaffwiseVisitClientList_frm visit(f.session, f.prompter, f.workstation);
        QVERIFY(visit.load());
        // Only staff of department 1 in the picker.
        QCOMPARE(combo(visit, "cboStaff")->count(), 3);
        QTest::mouseClick(child<QPushButton>(visit, "Button1"), Qt::LeftButton);
        // Only site 4 is "2 Visit". Its lowest row, sn 41, is deactivated, so VISIT PHARMA appears
        // only as a kind-5 italic row with no kind-4 row above it.
        QCOMPARE(
            outline(child<orv::DataGrid>(visit, "DBGrid1"), "sn",
                    {QStringLiteral("empname"), QStringLiteral("firmname")}),
            (QStringList{"1|HARI||", "2| WINDOWS||", "3|   PHARMACY||b", "5||  VISIT PHARMA|i"}));

        orv::TStaffwiseDeactiveClientList_frm gone(f.session, f.prompter, f.workstation);
        QVERIFY(gone.load());
        QTest::mouseClick(child<QPushButton>(gone, "Button1"), Qt::LeftButton);
        // The name columns are not requested, so the headings show empty text. Sn 41 falls under
        // HARI's group and sn 14 under ANITA's, and ZEN OLD SHOP carries "moved", the remarks of
        // its site in clientinfo.
        QCOMPARE(outline(child<orv::DataGrid>(gone, "DBGrid1"), "sn",
                         {QStringLiteral("firmname"), QStringLiteral("remarks")}),
                 (QStringList{"1|||", "2|||", "3|||b", "4|VISIT OLD||", "1|||", "2|||", "3|||b",
                              "4|ZEN OLD SHOP|moved|"}));
    }

    // "Preview" for every staff member asks for staff 0; "Preview1" for the report period.
    void previewRequests() {
        Fixture f;
        orv::TStaffwiseClientList_frm screen(f.session, f.prompter, f.workstation);
        QVERIFY(screen.load());
        // The report period set here is the one Preview1 must copy into INIT and FINAL.
        f.session.fromdate = QDate(2026, 7, 17);
        f.session.todate = QDate(2027, 7, 16);
        // Reads the request file the workstation writes; a missing file yields an empty string, so
        // every contains() check then fails.
        const auto request = [&] {
            QFile file(f.workstation.reportFile());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        // With the staff picker still on its first entry, "-- All Staff --", the request must
        // carry INIT=0. Lines end in CRLF.
        orv::test::trigger(screen, "Preview");
        QString r = request();
        QVERIFY2(r.contains(QStringLiteral("REPORT=EMPLOYEECLIENTLIST\r\n")), qPrintable(r));
        QVERIFY(r.contains(QStringLiteral("INIT=0\r\n")));
        QVERIFY(r.contains(QStringLiteral("BDATE=2083/08/27\r\n")));
        // Preview1 rewrites the same request file, so r is read again. Its dates are written as
        // yyyy-MM-dd, unlike BDATE.
        orv::test::trigger(screen, "Preview1");
        r = request();
        QVERIFY(r.contains(QStringLiteral("REPORT=CLIENTLIST\r\n")));
        QVERIFY(r.contains(QStringLiteral("CAPTION=STAFF\r\n")));
        QVERIFY(r.contains(QStringLiteral("INIT=2026-07-17\r\n")));
        QVERIFY(r.contains(QStringLiteral("FINAL=2027-07-16\r\n")));
        QVERIFY(r.contains(QStringLiteral("FIRM=1\r\n")));
    }

    // The program-typewise list opens on active accounts of the first sector; its six row
    // kinds; the search narrows every level without a rebuild.
    void progTypewiseLevelsAndSearch() {
        Fixture f;
        orv::TProgTypewiseClientList_frm screen(f.session, f.prompter);
        // load() is expected to pick the defaults checked next before any refresh.
        QVERIFY(screen.load());
        QCOMPARE(combo(screen, "cbostatus")->currentText(), QStringLiteral("Active"));
        QCOMPARE(combo(screen, "cbosector")->currentText(), QStringLiteral("PRIVATE"));
        QCOMPARE(combo(screen, "cbofy")->currentText(), QStringLiteral("FY8384"));
        QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
        auto* grid = child<orv::DataGrid>(screen, "dbgrid1");
        const QStringList fields{QStringLiteral("platform_type"), QStringLiteral("empname"),
                                 QStringLiteral("firmname"), QStringLiteral("due")};
        // Six kinds: 1 platform (bold), 2 program type, 3 version (bold), 4 staff, 5 account with
        // its due, and 6 further account (italic). The due is invoice amount minus paid: sn 11
        // 800-300=500, sn 21 400-400=0, sn 31 100-150=-50. The deactivated sn 14 and sn 41 are
        // dropped by the Active default.
        QCOMPARE(
            outline(grid, "serial", fields),
            (QStringList{"1|(No Platform)||||b", "2|  (No Program Type)||||",
                         "3|   (No Version)||||b", "4||(No Staff)|||", "5|||NOBODY CLINIC|-50.00|",
                         "1|WINDOWS||||b", "2|  PHARMACY||||", "3|   V7||||b", "4||HARI|||",
                         "5||HARI|VISIT PHARMA|0.00|", "4||ANITA|||",
                         "5||ANITA|ZEN PHARMACY|500.00|", "6|||  ALPHA ZEN OUTLET|0.00|i",
                         "6|||  ZEN PHARMACY BRANCH|0.00|i", "1|WEB||||b", "2|  HOSPITAL||||",
                         "3|   V2||||b", "4||HARI|||", "5||HARI|CITY HOSPITAL|0.00|"}));
        QLineEdit* search = orv::test::edit(screen, "txtsearch");
        // Typing alone, with no Button1 click, filters case-insensitively; the match keeps all its
        // headings, down from platform to staff, while other groups vanish.
        QTest::keyClicks(search, QStringLiteral("hosp"));
        QCOMPARE(outline(grid, "serial", fields),
                 (QStringList{"1|WEB||||b", "2|  HOSPITAL||||", "3|   V2||||b", "4||HARI|||",
                              "5||HARI|CITY HOSPITAL|0.00|"}));
        // The last paying receipt and the days since it, by the server's clock.
        f.db.setClock(QDateTime(QDate(2026, 9, 11), QTime(10, 0)));
        search->clear();
        QTest::keyClicks(search, QStringLiteral("zen pharmacy"));
        // A refresh is needed so the work table is rebuilt under the new clock; the search text
        // still narrows the result.
        QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
        const QStringList zen =
            outline(grid, "serial", {QStringLiteral("firmname"), QStringLiteral("dy")});
        // contains() is used because other rows, such as headings and ZEN PHARMACY BRANCH, also
        // match the search.
        QVERIFY2(zen.contains(QStringLiteral("5|ZEN PHARMACY|10|")), qPrintable(zen.join(' ')));
    }

    // The filters of the rebuild, as a table: which accounts each one keeps.
    void progTypewiseFilters_data() {
        // Each row names one control setting and the firm names, sorted, that the rebuilt work
        // table must hold.
        QTest::addColumn<QString>("set");
        QTest::addColumn<QStringList>("accounts");
        // Regno '6012' counts as empty and '' does too, but CITY HOSPITAL's null regno does not;
        // the 9-digit ones stay out.
        QTest::newRow("PAN empty: a short one, not a missing one")
            << "pan" << QStringList{"ALPHA ZEN OUTLET", "VISIT PHARMA"};
        // Site 2's mobile '98410' is short enough to count as empty, so only CITY HOSPITAL is
        // kept.
        QTest::newRow("mobile empty") << "mobile" << QStringList{"CITY HOSPITAL"};
        // cbodue index 1 keeps positive dues, and only sn 11 owes anything (500).
        QTest::newRow("due value") << "due" << QStringList{"ZEN PHARMACY"};
        // Index 2 keeps accounts with no invoices or fully paid ones, but drops NOBODY CLINIC at
        // -50.
        QTest::newRow("zero due: not a negative one")
            << "zero"
            << QStringList{"ALPHA ZEN OUTLET", "CITY HOSPITAL", "VISIT PHARMA",
                           "ZEN PHARMACY BRANCH"};
        QTest::newRow("web platform") << "web" << QStringList{"CITY HOSPITAL"};
        // With status and sector at index 0, all eight seeded accounts, deactivated ones included,
        // are kept.
        QTest::newRow("every status and sector")
            << "all" << QStringList{"ALPHA ZEN OUTLET", "CITY HOSPITAL",      "NOBODY CLINIC",
                                    "VISIT OLD",        "VISIT PHARMA",       "ZEN OLD SHOP",
                                    "ZEN PHARMACY",     "ZEN PHARMACY BRANCH"};
    }
    void progTypewiseFilters() {
        QFETCH(QString, set);
        QFETCH(QStringList, accounts);
        Fixture f;
        orv::TProgTypewiseClientList_frm screen(f.session, f.prompter);
        QVERIFY(screen.load());
        if (set == QLatin1String("pan"))
            child<QCheckBox>(screen, "chkpan")->setChecked(true);
        else if (set == QLatin1String("mobile"))
            child<QCheckBox>(screen, "chkmobile")->setChecked(true);
        else if (set == QLatin1String("due"))
            combo(screen, "cbodue")->setCurrentIndex(1);
        else if (set == QLatin1String("zero"))
            combo(screen, "cbodue")->setCurrentIndex(2);
        else if (set == QLatin1String("web")) {
            QComboBox* platform = combo(screen, "cboplatform");
            platform->setCurrentIndex(platform->findText(QStringLiteral("WEB")));
            // setCurrentIndex() does not emit activated(), which Qt fires only on user choice, so
            // the test emits it to run the screen's handler. Afterwards the program-type combo
            // must hold 2 items with the first selected.
            emit platform->activated(platform->currentIndex());
            QCOMPARE(combo(screen, "cboProgram_type")->currentIndex(), 0);
            QCOMPARE(combo(screen, "cboProgram_type")->count(), 2);
        } else {
            combo(screen, "cbostatus")->setCurrentIndex(0);
            combo(screen, "cbosector")->setCurrentIndex(0);
        }
        QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
        // string_agg orders by firmname. An empty table gives null, which becomes an empty string,
        // and SkipEmptyParts turns that into an empty list instead of one empty name.
        const QStringList rows = orv::scalar(QStringLiteral("select string_agg(firmname, '|' "
                                                            "order by firmname) from "
                                                            "pg_temp.temp_staff7"),
                                             {}, f.db.db())
                                     .toString()
                                     .split(QLatin1Char('|'), Qt::SkipEmptyParts);
        QCOMPARE(rows, accounts);
    }

    // "Export" writes the work table of the last refresh; "Monthly Visit List" the monthly
    // visit outline of the chosen year.
    void progTypewiseExports() {
        Fixture f;
        orv::TProgTypewiseClientList_frm screen(f.session, f.prompter);
        QVERIFY(screen.load());
        QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
        // Queues the target file name and the entry value 3 in the prompter before triggering the
        // item, then reads the file back; an unwritten file gives an empty string.
        const auto exported = [&](const char* item) {
            const QString file = f.home.filePath(QLatin1String(item) + QStringLiteral(".html"));
            f.prompter.files.enqueue(file);
            f.prompter.fileEntries.enqueue(3);
            orv::test::trigger(screen, item);
            QFile out(file);
            return out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString();
        };
        const QString list = exported("Export");
        QVERIFY(list.contains(QStringLiteral("Program Typewise Client List")));
        QVERIFY(list.contains(QStringLiteral("NORTH")));
        QVERIFY(list.contains(QStringLiteral("ZEN PHARMACY BRANCH")));
        // If the monthly file lacks its title, the prompter's texts are printed to show what the
        // screen said instead.
        const QString monthly = exported("MonthlyVisitList");
        QVERIFY2(monthly.contains(QStringLiteral("Monthly Client Visit")),
                 qPrintable(f.prompter.texts().join('|')));
        QVERIFY(monthly.contains(QStringLiteral("ZEN PHARMACY")));
    }

    // The work table belongs to the connection: the same user on another workstation has
    // none of its rows.
    void workTablePerWorkstation() {
        Fixture f;
        orv::TProgTypewiseClientList_frm screen(f.session, f.prompter);
        QVERIFY(screen.load());
        QTest::mouseClick(child<QPushButton>(screen, "Button1"), Qt::LeftButton);
        QVERIFY(
            orv::scalar(QStringLiteral("select count(*) from pg_temp.temp_staff7"), {}, f.db.db())
                .toInt() > 0);
        // A second connection opened under another name sees none of the first connection's
        // temporary tables, so to_regclass on the pg_temp name returns null there.
        const QSqlDatabase other = f.db.open(QStringLiteral("other workstation"));
        QVERIFY(orv::scalar(QStringLiteral("select to_regclass('pg_temp.temp_staff7') is null"), {},
                            other)
                    .toBool());
    }

    // Pictures for a person to look at, written only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        // The slot runs only on request and is skipped rather than failed when the variable is
        // empty.
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        Fixture f;
        orv::TStaffwiseClientList_frm staffwise(f.session, f.prompter, f.workstation);
        QVERIFY(staffwise.load());
        // The widget is shown before grabbing so its layout is applied and the grab holds rendered
        // content.
        staffwise.show();
        QTest::mouseClick(child<QPushButton>(staffwise, "Button1"), Qt::LeftButton);
        QVERIFY(staffwise.grab().save(QDir(dir).filePath(QStringLiteral("staffwise-list.png"))));
        orv::TProgTypewiseClientList_frm progtype(f.session, f.prompter);
        QVERIFY(progtype.load());
        // Sector index 0 widens the list to every sector, the same setting the "all" filter row
        // uses.
        combo(progtype, "cbosector")->setCurrentIndex(0);
        progtype.show();
        QTest::mouseClick(child<QPushButton>(progtype, "Button1"), Qt::LeftButton);
        QVERIFY(progtype.grab().save(QDir(dir).filePath(QStringLiteral("progtype-list.png"))));
    }
};

ORV_TEST(ClientLists)
#include "tst_ClientLists.moc"
