/*
 * Drives a DataGrid and the free function sortgridbycolumn, then checks the sort state they leave
 * in a Session: the order field, the direction text and the column index, along with the bold
 * title face. Sorted order is read back through the grid's own model, which is filled by
 * setSourceModel from either a PostgreSQL query or a QStandardItemModel. A grid given its model
 * with setModel records the column but no direction. Two further cases compare title size hints
 * with a plain QTableView and check that resizing to contents reads the rows in sight.
 */
#include "DataGrid.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QHeaderView>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace orv;
using orv::test::TestDb;

namespace {

// Reads column c's display text for every row of m, top to bottom, so a test can compare the order
// a sort left.
QStringList column(const QAbstractItemModel* m, int c) {
    QStringList values;
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->index(r, c).data().toString();
    return values;
}

// A title with no FontRole data yields a default QFont, which is not bold, so an untouched title
// reads false.
bool titleBold(const QAbstractItemModel* m, int c) {
    return m->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
}

void clickTitle(DataGrid& grid, int c) {
    QHeaderView* h = grid.horizontalHeader();
    // Aims at the middle of section c in viewport coordinates, so the click lands on that title
    // whatever its width or scroll offset.
    const QPoint at(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class DataGridSort : public QObject {
    Q_OBJECT
private slots:
    // Clicks on a title sort ascending, descending, ascending; another title starts ascending
    // and takes the bold face. Numbers sort as numbers although they arrive as text.
    void titleClicksSort() {
        TestDb db;
        QSqlQueryModel rows;
        // The numeric(12,2) values arrive as text; sorted as text they would read 1.25, 10.00,
        // 2.50, so the expected 1.25, 2.50, 10.00 proves a numeric comparison.
        rows.setQuery("select * from (values ('beta', 2.50::numeric(12,2)), ('Alpha', 10.00), "
                      "('gamma', 1.25)) v(name, amount)",
                      db.db());
        orv::DataGrid grid;
        Session s;
        grid.setSession(&s);
        grid.setSourceModel(&rows);
        grid.resize(400, 200);
        grid.show();
        // The header must be shown and laid out before clickTitle can work out where a section
        // lies.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Orders are checked on the model the grid shows, not on rows.
        QAbstractItemModel* shown = grid.model();

        clickTitle(grid, 1);
        QCOMPARE(column(shown, 1), (QStringList{"1.25", "2.50", "10.00"}));
        QCOMPARE(s.orderfield, QStringLiteral("amount"));
        // The direction is compared as exact text, with its spaces and case included.
        QCOMPARE(s.orderby, QStringLiteral(" ASC "));
        QCOMPARE(s.ColumnIndex, 1);
        QVERIFY(titleBold(shown, 1));

        clickTitle(grid, 1);
        QCOMPARE(column(shown, 1), (QStringList{"10.00", "2.50", "1.25"}));
        QCOMPARE(s.orderby, QStringLiteral(" desc"));

        clickTitle(grid, 1);
        QCOMPARE(column(shown, 1), (QStringList{"1.25", "2.50", "10.00"}));
        QCOMPARE(s.orderby, QStringLiteral(" ASC "));

        clickTitle(grid, 0);
        QCOMPARE(column(shown, 0), (QStringList{"Alpha", "beta", "gamma"}));
        QCOMPARE(s.orderfield, QStringLiteral("name"));
        QCOMPARE(s.orderby, QStringLiteral(" ASC "));
        QCOMPARE(s.ColumnIndex, 0);
        QVERIFY(titleBold(shown, 0));
        QVERIFY(!titleBold(shown, 1));
    }

    // A field whose name begins another's is a column of its own.
    void fieldsArePickedWhole() {
        QStandardItemModel rows(2, 2);
        rows.setHorizontalHeaderLabels({"firm", "firmname"});
        rows.setItem(0, 0, new QStandardItem("2"));
        rows.setItem(1, 0, new QStandardItem("1"));
        rows.setItem(0, 1, new QStandardItem("a"));
        rows.setItem(1, 1, new QStandardItem("b"));
        orv::DataGrid grid;
        grid.setSourceModel(&rows);
        Session s;
        // Sorting column 1 first makes firmname the recorded field; the next call must replace it
        // with firm rather than pick firmname because it begins with firm.
        sortgridbycolumn(grid, 1, s);
        sortgridbycolumn(grid, 0, s);
        QCOMPARE(s.orderfield, QStringLiteral("firm"));
        QCOMPARE(s.orderby, QStringLiteral(" ASC "));
        // Ascending on column 0 puts the row holding 1 first, although it was added second.
        QCOMPARE(column(grid.model(), 0), (QStringList{"1", "2"}));
    }

    void gridsThatCannotSort() {
        QStandardItemModel rows(1, 1);
        rows.setHorizontalHeaderLabels({"name"});
        orv::DataGrid grid;
        // setModel instead of setSourceModel: sortgridbycolumn still records the field and the
        // column here, but leaves orderby a null QString.
        grid.setModel(&rows);
        Session s;
        sortgridbycolumn(grid, 0, s);
        QCOMPARE(s.orderfield, QStringLiteral("name"));
        QCOMPARE(s.orderby, QString());
        QCOMPARE(s.ColumnIndex, 0);
    }

    // Titles are measured once per text and face for the whole program: a grid's title sizes
    // stay those Qt's own header gives, also after a title is renamed or turns bold.
    void titlesMeasuredAsQtMeasuresThem() {
        QStandardItemModel rows(1, 3);
        rows.setHorizontalHeaderLabels({"No", "Name of the client", "Amount"});
        orv::DataGrid grid;
        grid.setSourceModel(&rows);
        QTableView plain;
        plain.setModel(&rows);
        const auto same = [&] {
            for (int c = 0; c < rows.columnCount(); ++c)
                if (grid.horizontalHeader()->sectionSizeHint(c) !=
                    plain.horizontalHeader()->sectionSizeHint(c))
                    return false;
            return true;
        };
        QVERIFY(same());
        rows.setHeaderData(0, Qt::Horizontal, QStringLiteral("Number of the visit"));
        QVERIFY(same());
        const int before = grid.horizontalHeader()->sectionSizeHint(2);
        QFont big = plain.font();
        big.setPointSize(big.pointSize() * 2);
        // A FontRole on a title makes that section's size hint depend on the font, and doubling
        // the point size must give a larger hint, so a measure kept from before the change fails
        // the next checks.
        rows.setHeaderData(2, Qt::Horizontal, big, Qt::FontRole);
        QVERIFY(same());
        QVERIFY(grid.horizontalHeader()->sectionSizeHint(2) > before);
    }

    // A column fits every row in sight, even where the header's precision covers fewer.
    void columnsFitTheRowsInSight() {
        QStandardItemModel rows(200, 1);
        for (int r = 0; r < rows.rowCount(); ++r)
            rows.setItem(r, new QStandardItem(QStringLiteral("x")));
        const QString wide = QStringLiteral("A NAME WIDER THAN ALL THE OTHERS");
        rows.setItem(12, new QStandardItem(wide));
        rows.setItem(150, new QStandardItem(wide + wide));
        orv::DataGrid* grid = nullptr;
        QWidget holder;
        Session s;
        grid = makeGrid(&holder, "grid", s);
        // Without this the only column would stretch to the grid's width and hide the width taken
        // from contents.
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->horizontalHeader()->setResizeContentsPrecision(5);
        grid->setSourceModel(&rows);
        // About 30 rows tall, so row 12 is in sight and row 150 lies far below it.
        grid->resize(300, 30 * grid->verticalHeader()->defaultSectionSize());
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        grid->resizeColumnsToContents();
        const int width = grid->columnWidth(0);
        QVERIFY(width >= grid->fontMetrics().horizontalAdvance(wide));
        // Rows far below sight and beyond the precision are not read for it.
        QVERIFY(width < grid->fontMetrics().horizontalAdvance(wide + wide));
    }
};

ORV_TEST(DataGridSort)
#include "tst_DataGridSort.moc"
