#include "DataGrid.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QHeaderView>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTest>

using namespace orv;
using orv::test::TestDb;

namespace {

QStringList column(const QAbstractItemModel* m, int c) {
    QStringList values;
    for (int r = 0; r < m->rowCount(); ++r)
        values << m->index(r, c).data().toString();
    return values;
}

bool titleBold(const QAbstractItemModel* m, int c) {
    return m->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
}

void clickTitle(DataGrid& grid, int c) {
    QHeaderView* h = grid.horizontalHeader();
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
        rows.setQuery("select * from (values ('beta', 2.50::numeric(12,2)), ('Alpha', 10.00), "
                      "('gamma', 1.25)) v(name, amount)",
                      db.db());
        orv::DataGrid grid;
        Session s;
        grid.setSession(&s);
        grid.setSourceModel(&rows);
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QAbstractItemModel* shown = grid.model();

        clickTitle(grid, 1);
        QCOMPARE(column(shown, 1), (QStringList{"1.25", "2.50", "10.00"}));
        QCOMPARE(s.orderfield, QStringLiteral("amount"));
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
        sortgridbycolumn(grid, 1, s);
        sortgridbycolumn(grid, 0, s);
        QCOMPARE(s.orderfield, QStringLiteral("firm"));
        QCOMPARE(s.orderby, QStringLiteral(" ASC "));
        QCOMPARE(column(grid.model(), 0), (QStringList{"1", "2"}));
    }

    void gridsThatCannotSort() {
        QStandardItemModel rows(1, 1);
        rows.setHorizontalHeaderLabels({"name"});
        orv::DataGrid grid;
        grid.setModel(&rows);
        Session s;
        sortgridbycolumn(grid, 0, s);
        QCOMPARE(s.orderfield, QStringLiteral("name"));
        QCOMPARE(s.orderby, QString());
        QCOMPARE(s.ColumnIndex, 0);
    }
};

ORV_TEST(DataGridSort)
#include "tst_DataGridSort.moc"
