/*
 * Tests the quotation screens against a seeded test database. A data-driven check covers how
 * orv::quotationpage builds a web-page address from a configured host, a page kind and a key, and
 * which hosts it refuses. The quotation list form and the template list form are then driven
 * through their buttons and actions. Each GUI slot runs kQuotations on a fresh TestDb, builds the
 * form with a Session and a ScriptedPrompter, and checks what the prompter recorded: the messages
 * shown and the URLs opened. The list form stays empty until Refresh, while the template form
 * reads its rows when it is built.
 */
#include "Controls.h"
#include "DataGrid.h"
#include "Db.h"
#include "Quotation_frm.h"
#include "Quotations.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

using orv::QuotationPage;
using orv::test::child;
using orv::test::edit;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

// Registers QuotationPage as a metatype so that it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(orv::QuotationPage)

namespace {

// Points LOCALHOST at a host with a port and adds three quotations and two templates. The first
// quotation's refno holds '&', '/' and a blank, its client name an apostrophe (doubled for SQL),
// and its detail a '%', so the search and address tests can reuse it as it stands.
const char* const kQuotations = R"(
    update config set value = 'erp.example.com:8080' where item = 'LOCALHOST';
    update config set value = 'C:\Program Files\Browser\browser.exe' where item = 'LOCALHOST_BROWSER';
    insert into quotation (refno, ddate, clientname, address, attn, detail, userid) values
        ('Q&A 2081/7', '2024-10-20', 'O''Neil Pharmacy', 'Lalitpur', 'Mr. Shah',
         'Hospital system, 100% on delivery', 1),
        ('Q-2081-0006', '2024-10-02', 'City Clinic', 'Kathmandu', 'Dr. Rai', 'Clinic module', 1),
        ('Q-2081-0005', '2024-09-15', 'Valley Hospital', 'Bhaktapur', NULL, 'Lab module', 2);
    insert into quotation_template (sn, title, detail) values
        (1, 'Pharmacy standard', 'Terms for pharmacies'),
        (2, 'Hospital', 'Terms for hospitals');
)";

} // namespace

class Quotations : public QObject {
    Q_OBJECT

    static QStringList refs(orv::DataGrid* grid) {
        // The column is found by field name through the sort model, so the helper does not depend
        // on column order. Rows are read in the model's current order, so the result follows any
        // search filter in force.
        const int column = grid->sortModel()->columnOfField(QStringLiteral("refno"));
        QStringList r;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            r << grid->model()->index(row, column).data().toString();
        return r;
    }

private slots:
    // The addresses of the four pages: only a host and port is taken for the host, and the
    // keys are query values whatever they hold.
    void pageAddresses_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QuotationPage>("page");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("address");
        // An empty key with an Insert page gives no key item in the query.
        QTest::newRow("new quotation")
            << "localhost" << QuotationPage::NewQuotation << ""
            << "http://localhost/Brevant1/Client/QuotationProposals.aspx?mode=Insert";
        // The key is percent-encoded as a query value: '&' becomes %26, the blank %20 and '/' %2F,
        // so it cannot split the query or the path.
        QTest::newRow("edit quotation, & and blank")
            << "erp.example.com:8080" << QuotationPage::EditQuotation << "Q&A 2081/7"
            << "http://erp.example.com:8080/Brevant1/Client/"
               "QuotationProposals.aspx?mode=Edit&ref_no=Q%26A%202081%2F7";
        // '#' and '=' are encoded too (%23, %3D), so the key cannot start a fragment or a second
        // query item.
        QTest::newRow("edit quotation, # and =")
            << "10.0.0.5" << QuotationPage::EditQuotation << "A#1=2"
            << "http://10.0.0.5/Brevant1/Client/QuotationProposals.aspx?mode=Edit&ref_no=A%231%3D2";
        // Blanks around the host are trimmed before the host and port are taken.
        QTest::newRow("new template")
            << " localhost:81 " << QuotationPage::NewTemplate << ""
            << "http://localhost:81/Brevant1/Client/QuotationSetup.aspx?mode=Insert";
        QTest::newRow("edit template")
            << "localhost" << QuotationPage::EditTemplate << "12"
            << "http://localhost/Brevant1/Client/QuotationSetup.aspx?mode=Edit&sn=12";
        // Each row with an empty expected address expects an invalid URL, which tells the caller
        // that no page can be opened.
        QTest::newRow("no host") << "" << QuotationPage::NewQuotation << ""
                                 << "";
        // A host carrying a path and query is refused rather than spliced into the address.
        QTest::newRow("a path in the host")
            << "evil.example/x?y=" << QuotationPage::NewQuotation << ""
            << "";
        QTest::newRow("a blank in the host") << "local host" << QuotationPage::NewQuotation << ""
                                             << "";
        QTest::newRow("a user in the host") << "user@localhost" << QuotationPage::NewQuotation << ""
                                            << "";
    }
    void pageAddresses() {
        QFETCH(QString, host);
        QFETCH(QuotationPage, page);
        QFETCH(QString, key);
        QFETCH(QString, address);
        const QUrl url = orv::quotationpage(host, page, key);
        // The URL must be invalid exactly when the expected address is empty.
        QCOMPARE(url.isValid(), !address.isEmpty());
        if (!url.isValid())
            return;
        // FullyEncoded compares the escapes as written, for example %26 rather than '&'.
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
        // Decoding the query item must give the key back unchanged, so the encoding round-trips;
        // templates use the sn item and quotations use ref_no.
        if (!key.isEmpty())
            QCOMPARE(QUrlQuery(url).queryItemValue(page == QuotationPage::EditTemplate
                                                       ? QStringLiteral("sn")
                                                       : QStringLiteral("ref_no"),
                                                   QUrl::FullyDecoded),
                     key);
    }

    // The list: empty until refreshed, then searched by any column in any case, quotes and
    // percent signs taken as they are; Edit opens the current row's page in the browser.
    void quotationList() {
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kQuotations));
        orv::Session session;
        ScriptedPrompter prompter;
        orv::TQuotation_frm screen(session, prompter);
        screen.show();
        // The window title is checked literally, as the form's object-style name.
        QCOMPARE(screen.windowTitle(), QStringLiteral("Quotation_frm"));
        auto* grid = child<orv::DataGrid>(screen, "DBGrid1");
        // Nothing is read on opening, so the grid starts with no rows.
        QCOMPARE(grid->model()->rowCount(), 0);

        child<QPushButton>(screen, "btnrefresh")->click();
        // The three seeded refs in the order the form lists them; refs() reads them through the
        // refno column.
        QCOMPARE(refs(grid), (QStringList{"Q&A 2081/7", "Q-2081-0006", "Q-2081-0005"}));
        // Each of these fields must have a visible column; the field name is printed if one is
        // hidden.
        const QStringList shown{"bs_date", "refno",  "clientname", "address",
                                "attn",    "detail", "ddate",      "userid"};
        for (const QString& column : shown)
            QVERIFY2(!grid->isColumnHidden(grid->sortModel()->columnOfField(column)),
                     qPrintable(column));
        // Column 0 is the converted date field bs_date, shown with slashes rather than the stored
        // ddate.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("2081/07/04"));

        // Clears the box and types character by character, as a user would, then returns the refs
        // still listed after the form filters on the text.
        const auto search = [&](const QString& text) {
            auto* field = edit(screen, "txtsearch");
            field->clear();
            QTest::keyClicks(field, text);
            return refs(grid);
        };
        // A lower-case search with an apostrophe matches the client name without a SQL error.
        QCOMPARE(search(QStringLiteral("o'neil")), QStringList{"Q&A 2081/7"});
        QCOMPARE(search(QStringLiteral("100%")), QStringList{"Q&A 2081/7"});
        // A lone '%' matches only the row whose detail holds one, so it is not a wildcard.
        QCOMPARE(search(QStringLiteral("%")), QStringList{"Q&A 2081/7"});
        // Upper-case text finds the lower-case-insensitive match in attn.
        QCOMPARE(search(QStringLiteral("DR. RAI")), QStringList{"Q-2081-0006"});
        QCOMPARE(search(QStringLiteral("bhaktapur")), QStringList{"Q-2081-0005"});
        // '_' matches nothing, so it is not a single-character wildcard either.
        QCOMPARE(search(QStringLiteral("_")), QStringList{});
        // None of the searches above raised a message.
        QVERIFY(prompter.shown.isEmpty());

        // "neil" leaves only the first quotation, so row 0 is the one Edit must open.
        search(QStringLiteral("neil"));
        grid->setCurrentIndex(grid->model()->index(0, 1));
        orv::test::trigger(screen, "Edit");
        // The form hands the URL to the prompter rather than starting the browser, which lets the
        // test read it.
        QCOMPARE(prompter.opened.size(), 1);
        const QUrl edited = prompter.opened.last();
        QCOMPARE(edited.toString(QUrl::FullyEncoded),
                 QStringLiteral("http://erp.example.com:8080/Brevant1/Client/"
                                "QuotationProposals.aspx?mode=Edit&ref_no=Q%26A%202081%2F7"));
        // The ref_no item decodes back to the stored refno with its '&', '/' and blank.
        QCOMPARE(QUrlQuery(edited).queryItemValue(QStringLiteral("ref_no"), QUrl::FullyDecoded),
                 QStringLiteral("Q&A 2081/7"));

        // New needs no current row and opens the Insert page on the configured host.
        orv::test::trigger(screen, "New");
        QCOMPARE(prompter.opened.last().toString(),
                 QStringLiteral("http://erp.example.com:8080/Brevant1/Client/"
                                "QuotationProposals.aspx?mode=Insert"));

        // Nothing listed: Edit says so and opens nothing.
        search(QStringLiteral("no such quotation"));
        // With the grid empty, Edit shows a message and the opened count stays at 2 (Edit and
        // New).
        orv::test::trigger(screen, "Edit");
        QCOMPARE(prompter.opened.size(), 2);
        QVERIFY2(prompter.last().startsWith(QLatin1String("Edit: no quotation")),
                 qPrintable(prompter.last()));
    }

    // The templates are read on opening; Add and Edit open their pages. A host that is not
    // one is named, and no page opens.
    void templateList() {
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kQuotations));
        orv::Session session;
        ScriptedPrompter prompter;
        orv::TQuotationTemplate_Frm screen(session, prompter);
        screen.show();
        QCOMPARE(screen.windowTitle(), QStringLiteral("QuotationTemplate_Frm"));
        auto* grid = child<orv::DataGrid>(screen, "DBGrid1");
        // The two templates are listed on construction without a Refresh.
        QCOMPARE(grid->model()->rowCount(), 2);
        // Row 1 is the template with sn 2, so Edit must open sn=2.
        grid->setCurrentIndex(grid->model()->index(1, 0));
        child<QPushButton>(screen, "btnedit")->click();
        QCOMPARE(prompter.opened.last().toString(),
                 QStringLiteral("http://erp.example.com:8080/Brevant1/Client/"
                                "QuotationSetup.aspx?mode=Edit&sn=2"));
        child<QPushButton>(screen, "btnadd")->click();
        QCOMPARE(prompter.opened.last().toString(),
                 QStringLiteral("http://erp.example.com:8080/Brevant1/Client/"
                                "QuotationSetup.aspx?mode=Insert"));

        // A LOCALHOST holding a path and query is refused when the address is built, as in the "a
        // path in the host" row.
        orv::execScript(db.db(), QStringLiteral("update config set value = 'erp.example.com/"
                                                "x?a=' where item = 'LOCALHOST'"));
        child<QPushButton>(screen, "btnadd")->click();
        // No third page opens; the message begins with the config item's name.
        QCOMPARE(prompter.opened.size(), 2);
        QVERIFY2(prompter.last().startsWith(QLatin1String("LOCALHOST:")),
                 qPrintable(prompter.last()));

        // Added in the web application meanwhile: seen after Refresh.
        orv::execScript(db.db(), QStringLiteral("insert into quotation_template (sn, title) "
                                                "values (3, 'Clinic')"));
        // The form does not see rows added behind it until Refresh reads the table again.
        child<QPushButton>(screen, "btnrefresh")->click();
        QCOMPARE(grid->model()->rowCount(), 3);
    }

    // Writes pictures of both forms for a person to look at, and only when ORVANTE_SCREENSHOT_DIR
    // is set; otherwise the slot is skipped.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        TestDb db;
        orv::execScript(db.db(), QLatin1String(kQuotations));
        orv::Session session;
        ScriptedPrompter prompter;
        orv::TQuotation_frm list(session, prompter);
        list.show();
        // Refresh first so the list picture shows rows; the template form fills itself on
        // construction.
        child<QPushButton>(list, "btnrefresh")->click();
        QVERIFY(list.grab().save(QDir(dir).filePath(QStringLiteral("quotations.png"))));
        orv::TQuotationTemplate_Frm templates(session, prompter);
        templates.show();
        QVERIFY(templates.grab().save(QDir(dir).filePath(QStringLiteral("templates.png"))));
    }
};

ORV_TEST(Quotations)
#include "tst_Quotations.moc"
