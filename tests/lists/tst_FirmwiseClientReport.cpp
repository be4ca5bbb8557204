/*
 * Tests the companywise client report screen against two companies seeded by kClients. The
 * outline_data rows each choose a company key and a client-type index. outline applies them,
 * clicks refresh and compares the grid as rows of kind|company|client|address|type|fee plus a font
 * code. It also checks that helper columns are hidden. Kind 1 is a company heading, 2 an account,
 * 3 a further account of the same site and 4 the company total.
 */
#include "Controls.h"
#include "DataGrid.h"
#include "Db.h"
#include "Fields.h"
#include "FirmwiseClientReport_frm.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QFont>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTest>

using orv::test::child;
using orv::test::combo;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// Two companies; a site with accounts in both and a further account in the first; a visit
// site with a deactivated account; a visit-charge site of the second company only.
const char* const kClients = R"(
    update firms set firmname = 'Orvante Solutions Pvt. Ltd.', shortfirm = 'OSPL' where firm = 1;
    update firms set firmname = 'Brevant Traders', shortfirm = 'BT', active = 1 where firm = 2;
    insert into clientinfo (id, address, clienttype) values
        (1, 'Kathmandu', '1 Annual'), (2, 'Pokhara', '2 Visit'), (3, 'Biratnagar', '2 Visit');
    insert into client (sn, id, firmname, annualfee, status, firm) values
        (10, 1, 'CITY PHARMACY', 12000, 'Active', 1),
        (11, 1, 'CITY PHARMACY LAB', 3000, 'Active', 1),
        (12, 1, 'CITY PHARMACY', 5000, 'Active', 2),
        (20, 2, 'ARUN CLINIC', 0, 'Active', 1),
        (21, 2, 'ARUN CLINIC OPD', 1500, 'Deactive', 1),
        (30, 3, 'BIRAT HOSPITAL', 20000, 'Active', 2);
)";

} // namespace

class FirmwiseClientReport : public QObject {
    Q_OBJECT

    // Each row as kind|company|client|address|type|fee, and how it is drawn.
    static QStringList rows(orv::DataGrid* grid) {
        auto* model = qobject_cast<QSqlQueryModel*>(grid->sortModel()->sourceModel());
        const QSqlRecord r = model->record();
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells{model->record(row).value(QStringLiteral("sn1")).toString()};
            for (const char* c : {"companyname", "firmname", "address", "clienttype", "annualfee"})
                cells << model->index(row, r.indexOf(QLatin1String(c))).data().toString();
            const QFont f = model->index(row, r.indexOf(QStringLiteral("firmname")))
                                .data(Qt::FontRole)
                                .value<QFont>();
            cells << QStringLiteral("%1%2%3").arg(f.bold() ? "B" : "", f.underline() ? "U" : "",
                                                  f.italic() ? "I" : "");
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

private slots:
    void outline_data() {
        QTest::addColumn<int>("firm");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("expected");
        // The first company's total is 12,000 + 3,000 + 0 = 15,000. ARUN CLINIC OPD is
        // deactivated, so its 1,500 is neither listed nor added, and CITY PHARMACY sn 12 belongs
        // to the second company.
        const QStringList first{
            "1|Orvante Solutions Pvt. Ltd.|||||BU", "2||ARUN CLINIC|Pokhara|2 Visit|0.00|",
            "2||CITY PHARMACY|Kathmandu|1 Annual|12,000.00|",
            "3||   CITY PHARMACY LAB||1 Annual|3,000.00|I", "4|Total: ||||15,000.00|BU"};
        // The second company's total is 20,000 + 5,000 = 25,000.
        const QStringList second{
            "1|Brevant Traders|||||BU", "2||BIRAT HOSPITAL|Biratnagar|2 Visit|20,000.00|",
            "2||CITY PHARMACY|Kathmandu|1 Annual|5,000.00|", "4|Total: ||||25,000.00|BU"};
        // Firm key 0 and type index 0 mean all companies and all client types.
        QTest::newRow("every company") << 0 << 0 << first + second;
        QTest::newRow("the second company") << 2 << 0 << second;
        // Each company keeps only its "2 Visit" accounts, so the first company totals 0.00 from
        // ARUN CLINIC.
        QTest::newRow("2 Visit") << 0 << 2
                                 << QStringList{"1|Orvante Solutions Pvt. Ltd.|||||BU",
                                                "2||ARUN CLINIC|Pokhara|2 Visit|0.00|",
                                                "4|Total: ||||0.00|BU",
                                                "1|Brevant Traders|||||BU",
                                                "2||BIRAT HOSPITAL|Biratnagar|2 Visit|20,000.00|",
                                                "4|Total: ||||20,000.00|BU"};
        QTest::newRow("the first company, 2 Visit")
            << 1 << 2
            << QStringList{"1|Orvante Solutions Pvt. Ltd.|||||BU",
                           "2||ARUN CLINIC|Pokhara|2 Visit|0.00|", "4|Total: ||||0.00|BU"};
        // No client has type index 3, so the grid is empty, without even company headings or
        // totals.
        QTest::newRow("3 NoCharge") << 0 << 3 << QStringList{};
    }
    // Headings, accounts and totals follow the company and client type chosen; the
    // deactivated account is neither listed nor counted.
    void outline() {
        QFETCH(int, firm);
        QFETCH(int, type);
        QFETCH(QStringList, expected);
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kClients));
        orv::Session session;
        ScriptedPrompter prompter;
        orv::TFirmwiseClientReport_frm screen(session, prompter);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("Companywise Client Report"));
        auto* firms = child<orv::KeyedList>(screen, "cbofirm");
        // The three entries are " -- All -- " plus one per firm; firm 2 is listed only because the
        // script set it active, and its short name BT shows.
        QCOMPARE(firms->count(), 3);
        QCOMPARE(firms->currentText(), QStringLiteral(" -- All -- "));
        QCOMPARE(firms->itemText(2), QStringLiteral("BT"));
        QCOMPARE(combo(screen, "cboClientType")->currentText(), QStringLiteral("0 All"));
        auto* grid = child<orv::DataGrid>(screen, "DBGrid1");
        // Nothing is loaded until refresh is clicked.
        QCOMPARE(grid->model()->rowCount(), 0);

        // selectKey() returns false for a key not in the list, which fails the row instead of
        // refreshing with the wrong company.
        QVERIFY(firms->selectKey(firm));
        combo(screen, "cboClientType")->setCurrentIndex(type);
        child<QPushButton>(screen, "btnrefresh")->click();
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.texts().join('|')));
        QCOMPARE(rows(grid), expected);
        // Every helper column the query returns must stay hidden in the grid.
        for (const char* hidden : {"sn1", "sn2", "firm", "firmname1", "id", "sn"})
            QVERIFY(grid->isColumnHidden(grid->sortModel()->columnOfField(QLatin1String(hidden))));
    }

    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kClients));
        orv::Session session;
        ScriptedPrompter prompter;
        orv::TFirmwiseClientReport_frm screen(session, prompter);
        screen.show();
        child<QPushButton>(screen, "btnrefresh")->click();
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("companywise.png"))));
    }
};

ORV_TEST(FirmwiseClientReport)
#include "tst_FirmwiseClientReport.moc"
