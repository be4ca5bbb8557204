/*
 * Tests TSearchEngine_frm searching a DataGrid over a five-row query. With QueryType set to BDE
 * and SearchingQuery pointing at the grid, Find looks from the current row down for a cell whose
 * text contains the search text in any case and moves the grid's current index there. Find Next
 * starts on the row below, neither search wraps, and a miss leaves the cursor where it was.
 * Further tests cover the First and Last buttons, the fieldtext and containstext helpers, and
 * showsearchdialog run through a replaced modal driver.
 */
#include "DataGrid.h"
#include "Modal.h"
#include "SearchEngine_frm.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTest>

using namespace orv;
using orv::test::TestDb;

namespace {

// A grid over a query, the dialog searching it, and the grid's cursor as a row number.
struct Searched {
    // The members are built in declaration order, so the database exists before the model queries
    // it. They are destroyed in reverse, so the dialog, which points at the grid, goes before the
    // grid.
    TestDb db;
    QSqlQueryModel model;
    DataGrid grid;
    TSearchEngine_frm dialog;

    Searched() {
        // Amounts are numeric(12,2), so their text is 1500.00 or 80.50; this lets 150 match row 1
        // and 80.5 match row 2.
        model.setQuery(
            QStringLiteral(
                "select * from (values (1, 'MAIN PHARMACY'::varchar, 250.00::numeric(12,2), "
                "date '2024-04-11'), (2, 'CITY STORE', 1500.00, date '2024-04-12'), "
                "(3, 'RIVER HOSPITAL', 80.50, date '2024-04-13'), (4, 'HILL STORE', "
                "99.00, date '2024-04-14'), (5, 'VALLEY CLINIC', 10.00, date "
                "'2024-04-15')) t(sn, firmname, amount, ddate) order by sn"),
            db.db());
        grid.setSourceModel(&model);
        grid.setSelectionBehavior(QAbstractItemView::SelectRows);
        dialog.QueryType = QStringLiteral("BDE");
        dialog.SearchingQuery = &grid;
        // Every test starts with the cursor on the first row.
        put(0);
    }
    // Sets the current index in column 0 of the given row; row() reads back only the row number.
    void put(int row) { grid.setCurrentIndex(grid.model()->index(row, 0)); }
    int row() const { return grid.currentIndex().row(); }
    void search(const QString& text) {
        dialog.txtsearch->setText(text);
        dialog.btnFind->click();
    }
    void next() { dialog.btnFindNext->click(); }
};

} // namespace

class GridSearch : public QObject {
    Q_OBJECT
private slots:
    void findIgnoresCase_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("found");
        // Find includes the current row: store from row 2 finds HILL STORE at 3, and hill from row
        // 3 stays on 3.
        QTest::newRow("name, other case") << "store" << 0 << 1;
        QTest::newRow("number by its digits") << "150" << 0 << 1;
        QTest::newRow("amount with decimals") << "80.5" << 0 << 2;
        QTest::newRow("from the current row down") << "store" << 2 << 3;
        QTest::newRow("the current row itself") << "hill" << 3 << 3;
    }
    void findIgnoresCase() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, found);
        Searched s;
        s.put(start);
        s.search(text);
        QCOMPARE(s.row(), found);
    }

    // The first store match is row 1; Find Next goes to row 3, and a further Find Next has nothing
    // below and stays there.
    void findNextWalksTheMatchesAndStopsOnTheLast() {
        Searched s;
        s.search(QStringLiteral("store"));
        QCOMPARE(s.row(), 1);
        s.next();
        QCOMPARE(s.row(), 3);
        // No match below the last one: the cursor stays on that match.
        s.next();
        QCOMPARE(s.row(), 3);
    }

    void noHitLeavesTheCursor_data() {
        QTest::addColumn<bool>("withNext");
        QTest::addColumn<int>("start");
        QTest::newRow("find next in the middle") << true << 2;
        QTest::newRow("find next on the last row") << true << 4;
        QTest::newRow("find in the middle") << false << 2;
        QTest::newRow("find on the first row") << false << 0;
    }
    // A miss by either button, from any start, leaves the cursor unmoved.
    void noHitLeavesTheCursor() {
        QFETCH(bool, withNext);
        QFETCH(int, start);
        Searched s;
        s.put(start);
        s.dialog.txtsearch->setText(QStringLiteral("nowhere"));
        if (withNext)
            s.next();
        else
            s.dialog.btnFind->click();
        QCOMPARE(s.row(), start);
    }

    // PHARMACY is on row 0 only, so a search starting on the last row finds nothing and does not
    // wrap.
    void searchDoesNotWrap() {
        Searched s;
        s.put(4);
        s.dialog.txtsearch->setText(QStringLiteral("pharmacy"));
        s.next();
        QCOMPARE(s.row(), 4);
    }

    // Starting on CITY STORE at row 1, Return lands on row 3. That matches Find Next, since Find
    // would have stayed on row 1.
    void enterPressesFindNext() {
        Searched s;
        s.put(1);
        s.dialog.txtsearch->setText(QStringLiteral("store"));
        QTest::keyClick(s.dialog.txtsearch, Qt::Key_Return);
        QCOMPARE(s.row(), 3);
    }

    void firstAndLast() {
        Searched s;
        s.put(2);
        s.dialog.btnLast->click();
        QCOMPARE(s.row(), 4);
        s.dialog.btnFirst->click();
        QCOMPARE(s.row(), 0);
    }

    void fieldTexts() {
        Searched s;
        // fieldtext returns cell text as the grid shows it: the numeric keeps two decimals, and
        // the date uses the locale's short format.
        QCOMPARE(fieldtext(s.grid, 0, 0).value(), QStringLiteral("1"));
        QCOMPARE(fieldtext(s.grid, 1, 1).value(), QStringLiteral("CITY STORE"));
        QCOMPARE(fieldtext(s.grid, 1, 2).value(), QStringLiteral("1500.00"));
        QCOMPARE(fieldtext(s.grid, 0, 3).value(),
                 QLocale().toString(QDate(2024, 4, 11), QLocale::ShortFormat));
        // containstext ignores case, and a longer search text is never found in a shorter one.
        QVERIFY(containstext(QStringLiteral("City Store"), QStringLiteral("STORE")));
        QVERIFY(!containstext(QStringLiteral("City"), QStringLiteral("Store")));
    }

    void dialogOpensOnTheGrid() {
        Searched s;
        QString caption;
        // setModalDriver returns the driver in place, which is restored after the call. The lambda
        // receives the dialog instead of a real modal loop, records its title, runs a search and
        // returns Rejected.
        const ModalDriver previous = setModalDriver([&](QDialog& d) {
            caption = d.windowTitle();
            auto& search = static_cast<TSearchEngine_frm&>(d);
            search.txtsearch->setText(QStringLiteral("clinic"));
            search.btnFind->click();
            return int(QDialog::Rejected);
        });
        showsearchdialog(s.grid);
        setModalDriver(previous);
        QCOMPARE(caption, QStringLiteral("Search Engine"));
        // The search moved the grid to VALLEY CLINIC even though the dialog ended rejected.
        QCOMPARE(s.row(), 4);
    }

    // A picture for a person to look at, written only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        TSearchEngine_frm dialog;
        dialog.show();
        QVERIFY(dialog.grab().save(dir + QStringLiteral("/search-engine.png")));
    }
};

ORV_TEST(GridSearch)
#include "tst_GridSearch.moc"
