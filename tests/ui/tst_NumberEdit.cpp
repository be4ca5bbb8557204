/*
 * Checks two helpers on a plain QLineEdit: normalizenumberedit, which rewrites the text on leaving
 * as a rounded decimal or a whole number, and installkeyfilter, which drops the keys a number
 * field refuses while typing.
 */
#include "NumberEdit.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QTest>

using namespace orv;

class NumberEdit : public QObject {
    Q_OBJECT
private slots:
    void leavingAField_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // 2.675 has no exact double, and the nearest one lies just under it, so the expected 2.68
        // requires the typed decimal to be rounded half up rather than its binary value.
        QTest::newRow("amount") << "Double" << 2 << "2.675"
                                << "2.68";
        QTest::newRow("amount, four places") << "Double" << 4 << "2.67455"
                                             << "2.6746";
        QTest::newRow("not an amount") << "Double" << 2 << "abc"
                                       << "0.00";
        // places is 2 yet the result has no decimals, and the surrounding spaces are trimmed.
        QTest::newRow("whole number") << "Integer" << 2 << " 42 "
                                      << "42";
        QTest::newRow("not whole") << "Integer" << 2 << "4.2"
                                   << "0";
    }
    void leavingAField() {
        QFETCH(QString, kind);
        QFETCH(int, places);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit edit;
        edit.setText(typed);
        normalizenumberedit(&edit, kind, places);
        QCOMPARE(edit.text(), shown);
    }

    void typingDropsRefusedKeys() {
        QLineEdit edit;
        installkeyfilter(&edit, "Double", "NO");
        // a, - and x are dropped, giving 12.5; Backspace must still get past the filter.
        QTest::keyClicks(&edit, "1a-2.5x");
        QCOMPARE(edit.text(), QStringLiteral("12.5"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12."));

        QLineEdit whole;
        installkeyfilter(&whole, "Integer", "YES");
        // Here the minus is kept and the point dropped, giving -15.
        QTest::keyClicks(&whole, "-1.5");
        QCOMPARE(whole.text(), QStringLiteral("-15"));
    }
};

ORV_TEST(NumberEdit)
#include "tst_NumberEdit.moc"
