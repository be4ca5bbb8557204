/*
 * Checks that loadfiscalyears, working from the test database, replaces a combo box's entries with
 * fourteen fiscal years starting at FY7071. It selects the entry whose text matches the label, or
 * nothing when that label is absent, and it fills the FiscalYearList so that index 13 has prefix
 * N.
 */
#include "FiscalYearCombo.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QComboBox>
#include <QTest>

using namespace orv;
using orv::test::TestDb;

class FiscalYearCombo : public QObject {
    Q_OBJECT
private slots:
    void selectsTheCurrentYear_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("index");
        QTest::newRow("current") << "FY8384" << 13;
        QTest::newRow("earlier") << "FY7071" << 0;
        QTest::newRow("not loaded") << "FY8990" << -1;
    }
    void selectsTheCurrentYear() {
        QFETCH(QString, label);
        QFETCH(int, index);
        TestDb db;
        QComboBox list;
        // This entry must be dropped, because the count of 14 leaves no room for it.
        list.addItem("stale");
        FiscalYearList years;
        loadfiscalyears(&list, years, "2083/04/01", label, false);
        QCOMPARE(list.count(), 14);
        QCOMPARE(list.itemText(0), QStringLiteral("FY7071"));
        QCOMPARE(list.currentIndex(), index);
        QCOMPARE(years.fiscalprefixat(13), QStringLiteral("N"));
    }
};

ORV_TEST(FiscalYearCombo)
#include "tst_FiscalYearCombo.moc"
