/*
 * Checks the text form and the byte scrambling used for stored passwords. encodecharcodes writes
 * each UTF-16 unit as a decimal number closed by a comma, and decodecharcodes turns that text back
 * into characters. scramble changes only the low byte of each unit and undoes itself.
 * storedpassword and plainpassword move a password between plain text and the comma-number form
 * under a one-byte key. The shippedKeys rows fix the exact stored text for the default keys
 * AppSettings gives when it has no settings file.
 */
#include "AppSettings.h"
#include "Errors.h"
#include "Scrambler.h"
#include "TestMain.h"

#include <QTemporaryDir>
#include <QTest>

using namespace orv;

class Scrambler : public QObject {
    Q_OBJECT
private slots:
    void codes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codes");
        // An empty text encodes to an empty string, with no lone comma, and decodes back to empty.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("abc") << QStringLiteral("abc") << QStringLiteral("97,98,99,");
        // U+0915 is a single UTF-16 unit, so it becomes the one number 2325, which is 0x0915.
        QTest::newRow("unicode") << QStringLiteral("\u0915") << QStringLiteral("2325,");
    }
    void codes() {
        QFETCH(QString, text);
        QFETCH(QString, codes);
        QCOMPARE(encodecharcodes(text), codes);
        // Every row runs both ways, so each encoded form must decode to the exact text it came
        // from.
        QCOMPARE(decodecharcodes(codes), text);
    }

    void decodeIgnoresTail() {
        // Only comma-closed pieces count, so a trailing number without a comma is dropped rather
        // than rejected.
        QCOMPARE(decodecharcodes(QStringLiteral("97")), QString());
        QCOMPARE(decodecharcodes(QStringLiteral("97,98")), QStringLiteral("a"));
    }

    void decodeRejectsNonNumbers_data() {
        QTest::addColumn<QString>("codes");
        QTest::newRow("letters") << QStringLiteral("97,x,");
        QTest::newRow("empty piece") << QStringLiteral("97,,");
        QTest::newRow("negative") << QStringLiteral("-1,");
        // 70000 lies above 65535, the largest UTF-16 unit, so it cannot become a character and
        // throws like the other rows.
        QTest::newRow("too big") << QStringLiteral("70000,");
    }
    void decodeRejectsNonNumbers() {
        QFETCH(QString, codes);
        QVERIFY_THROWS_EXCEPTION(ConversionError, decodecharcodes(codes));
    }

    // The text mixes ASCII, a Latin-1 letter and a Devanagari letter so that units with a non-zero
    // high byte are covered. For U+0915 and key 0xFF the result 0x09EA keeps the high byte 0x09
    // and turns 0x15 into 0xEA.
    void scrambleIsItsOwnInverse() {
        const QString text = QStringLiteral("Pa55 w\u00f6rd\u0915");
        // Key 0 is exempt from the must-change check below, while 0xFF alters every low byte.
        for (int key : {0, 0x1D, 0x53, 0xFF}) {
            const QString once = scramble(text, quint8(key));
            if (key != 0)
                QVERIFY(once != text);
            // Scrambling twice with the same key restores the text, so one routine serves both
            // directions.
            QCOMPARE(scramble(once, quint8(key)), text);
        }
        // Only the low byte of a character changes.
        QCOMPARE(scramble(QStringLiteral("\u0915"), 0xFF).at(0).unicode(), char16_t(0x09EA));
    }

    // Other programs read the connection files, REPORT.txt and the database's passwords with
    // the same keys: a changed default key has to fail here.
    void shippedKeys_data() {
        QTest::addColumn<bool>("workstation");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("stored");
        QTest::newRow("workstation key, new connection file's password")
            << true << QStringLiteral("Kor1va#Db")
            << QStringLiteral("86,114,111,44,107,124,62,89,127,");
        QTest::newRow("workstation key, abc")
            << true << QStringLiteral("abc") << QStringLiteral("124,127,126,");
        QTest::newRow("database key, ADMIN")
            << false << QStringLiteral("ADMIN") << QStringLiteral("18,23,30,26,29,");
        QTest::newRow("database key, abc")
            << false << QStringLiteral("abc") << QStringLiteral("50,49,48,");
        // The stored 2374 is 0x0946 and the plain 2325 is 0x0915: only the low byte differs, as
        // scramble requires.
        QTest::newRow("database key, Devanagari ka")
            << false << QStringLiteral("\u0915") << QStringLiteral("2374,");
    }
    void shippedKeys() {
        QFETCH(bool, workstation);
        QFETCH(QString, plain);
        QFETCH(QString, stored);
        // An empty temporary folder gives AppSettings no settings file, so both keys come from its
        // built-in defaults.
        QTemporaryDir noSettings;
        const orv::AppSettings settings(noSettings.path());
        const quint8 key = workstation ? settings.workstationKey() : settings.databaseKey();
        QCOMPARE(storedpassword(plain, key), stored);
        QCOMPARE(plainpassword(stored, key), plain);
    }

    void storedForm() {
        const QString stored = storedpassword(QStringLiteral("ADMIN"), 0x53);
        // Five characters give five comma-closed numbers, one per character.
        QCOMPARE(stored.count(QLatin1Char(',')), 5);
        // The stored form must not reveal the plain text.
        QVERIFY(!stored.contains(QStringLiteral("ADMIN")));
        QCOMPARE(plainpassword(stored, 0x53), QStringLiteral("ADMIN"));
    }
};

ORV_TEST(Scrambler)
#include "tst_Scrambler.moc"
