#include "Errors.h"
#include "Scrambler.h"
#include "TestMain.h"

#include <QTest>

using namespace orv;

class Scrambler : public QObject {
    Q_OBJECT
private slots:
    void codes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codes");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("97,98,99,");
        QTest::newRow("unicode") << QStringLiteral("\u0915") << QStringLiteral("2325,");
    }
    void codes() {
        QFETCH(QString, text);
        QFETCH(QString, codes);
        QCOMPARE(encodecharcodes(text), codes);
        QCOMPARE(decodecharcodes(codes), text);
    }

    void decodeIgnoresTail() {
        QCOMPARE(decodecharcodes(QStringLiteral("97")), QString());
        QCOMPARE(decodecharcodes(QStringLiteral("97,98")), QStringLiteral("a"));
    }

    void decodeRejectsNonNumbers_data() {
        QTest::addColumn<QString>("codes");
        QTest::newRow("letters") << QStringLiteral("97,x,");
        QTest::newRow("empty piece") << QStringLiteral("97,,");
        QTest::newRow("negative") << QStringLiteral("-1,");
        QTest::newRow("too big") << QStringLiteral("70000,");
    }
    void decodeRejectsNonNumbers() {
        QFETCH(QString, codes);
        QVERIFY_THROWS_EXCEPTION(ConversionError, decodecharcodes(codes));
    }

    void scrambleIsItsOwnInverse() {
        const QString text = QStringLiteral("Pa55 w\u00f6rd\u0915");
        for (int key : {0, 0x1D, 0x53, 0xFF}) {
            const QString once = scramble(text, quint8(key));
            if (key != 0)
                QVERIFY(once != text);
            QCOMPARE(scramble(once, quint8(key)), text);
        }
        // Only the low byte of a character changes.
        QCOMPARE(scramble(QStringLiteral("\u0915"), 0xFF).at(0).unicode(), char16_t(0x09EA));
    }

    void storedForm() {
        const QString stored = storedpassword(QStringLiteral("ADMIN"), 0x53);
        QCOMPARE(stored.count(QLatin1Char(',')), 5);
        QVERIFY(!stored.contains(QStringLiteral("ADMIN")));
        QCOMPARE(plainpassword(stored, 0x53), QStringLiteral("ADMIN"));
    }
};

ORV_TEST(Scrambler)
#include "tst_Scrambler.moc"
