/*
 * Covers small text helpers: lenient number parsing, fixed time and date texts, key filtering for
 * numeric fields, SQL quoting, character counting, workstation names and a wait that keeps the
 * event loop running. Most checks are table-driven: a _data slot lists inputs with expected
 * results, and the matching slot runs each row through the helper. The texts rows call the helper
 * while the table is filled and only compare results afterwards.
 */
#include "Dialect.h"
#include "TestMain.h"
#include "TextRoutines.h"

#include <QSysInfo>
#include <QTest>
#include <QTimer>

using namespace orv;

class TextRoutines : public QObject {
    Q_OBJECT
private slots:
    void integers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        // safestrtoint accepts a sign and surrounding blanks.
        QTest::newRow("plain") << "42" << 42;
        QTest::newRow("negative") << "-7" << -7;
        QTest::newRow("blanks") << " 12 " << 12;
        // Any failure gives 0, so a real zero and a bad input look the same to callers.
        QTest::newRow("decimal") << "1.5" << 0;
        QTest::newRow("letters") << "12x" << 0;
        QTest::newRow("empty") << "" << 0;
        // Eleven digits exceed the int range, so the overflow is reported as 0 rather than
        // wrapped.
        QTest::newRow("too big") << "99999999999" << 0;
    }
    void integers() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(safestrtoint(text), value);
    }

    void numbersAndBits() {
        QCOMPARE(safeinttostr(-15), QStringLiteral("-15"));
        // booltobit gives the text digits used for bit columns.
        QCOMPARE(booltobit(true), QStringLiteral("1"));
        QCOMPARE(booltobit(false), QStringLiteral("0"));
    }

    void timeTexts_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // timetext keeps 24-hour figures and appends AM or PM by hour, so 14:05:09 stays 14, not
        // 02, and gets PM.
        QTest::newRow("afternoon keeps 24-hour figures") << QTime(14, 5, 9) << "14:05:09 PM";
        QTest::newRow("midnight") << QTime(0, 0, 0) << "00:00:00 AM";
        QTest::newRow("before noon") << QTime(11, 59, 59) << "11:59:59 AM";
        // Noon is the first PM moment, and 11:59:59 still reads AM.
        QTest::newRow("noon") << QTime(12, 0, 0) << "12:00:00 PM";
    }
    void timeTexts() {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(timetext(time), text);
        // The date-time overload must give the same text as the time alone.
        QCOMPARE(timetext(QDateTime(QDate(2024, 1, 1), time)), text);
    }

    void keys_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("allowMinus");
        QTest::addColumn<QString>("passed");
        QTest::addColumn<QString>("dropped");
        // Each row lists characters keyfilter must return unchanged and characters it must turn
        // into a null QChar. Double with NO passes digits, point, &, ( and the backspace, tab and
        // return keys, but drops minus, letters, space and comma.
        QTest::newRow("Double NO") << "Double"
                                   << "NO"
                                   << "0123456789.&(\b\t\r"
                                   << "-aZ ,";
        // YES additionally lets the minus sign through.
        QTest::newRow("Double YES") << "Double"
                                    << "YES"
                                    << "09.-\r"
                                    << "a,";
        // Integer drops the decimal point, while & and ( still pass.
        QTest::newRow("Integer NO") << "Integer"
                                    << "NO"
                                    << "09&(\b"
                                    << ".-a";
        QTest::newRow("Integer YES") << "Integer"
                                     << "YES"
                                     << "09-"
                                     << ".a";
        // A kind other than Double or Integer passes each character tried here.
        QTest::newRow("any other kind") << "Text"
                                        << "NO"
                                        << "a.-Z "
                                        << "";
    }
    void keys() {
        QFETCH(QString, kind);
        QFETCH(QString, allowMinus);
        QFETCH(QString, passed);
        QFETCH(QString, dropped);
        for (QChar c : passed)
            QCOMPARE(keyfilter(c, kind, allowMinus), c);
        for (QChar c : dropped)
            QCOMPARE(keyfilter(c, kind, allowMinus), QChar());
    }

    void texts_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // propercase lowers each word and capitalizes its first letter, keeping runs of spaces. A
        // word starts only after a space, so o'neil-smith gets a single capital.
        QTest::newRow("propercase") << propercase("hello WORLD  x") << "Hello World  X";
        QTest::newRow("propercase after other marks")
            << propercase("o'neil-smith") << "O'neil-smith";
        // Every single quote is doubled so the text can sit inside an SQL string.
        QTest::newRow("quoteescape") << quoteescape("it's 'x'") << "it''s ''x''";
        QTest::newRow("quoted") << quoted("O'Neil") << "'O''Neil'";
        QTest::newRow("quoted empty") << quoted("") << "''";
        // For the default dialect the quote is doubled and the text is wrapped in % signs and
        // single quotes.
        QTest::newRow("likepattern") << likepattern(Dialect(), "O'Neil") << "'%O''Neil%'";
        // Each & is doubled: A & B && C becomes A && B &&&& C.
        QTest::newRow("escapeampersand") << escapeampersand("A & B && C") << "A && B &&&& C";
        // For the default dialect the date is written yyyy-MM-dd in single quotes.
        QTest::newRow("sqldate") << sqldate(Dialect(), QDate(2024, 4, 11)) << "'2024-04-11'";
    }
    void texts() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void characterClasses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("count");
        // YES counts characters outside A-Z and a-z, here 1 and - for 2; NO counts the letters a,
        // b and C for 3.
        QTest::newRow("outside letters") << "ab1-C"
                                         << "YES" << 2;
        QTest::newRow("letters") << "ab1-C"
                                 << "NO" << 3;
        // é is not a plain A-Z letter, so YES mode counts it.
        QTest::newRow("accented is not A-Z") << "\u00e9a"
                                             << "YES" << 1;
        QTest::newRow("empty") << ""
                               << "YES" << 0;
    }
    void characterClasses() {
        QFETCH(QString, text);
        QFETCH(QString, mode);
        QFETCH(int, count);
        QCOMPARE(countcharclass(text, mode), count);
    }

    void dateOfMoment() {
        // dateonly drops the time without moving the day, even one second before midnight.
        QCOMPARE(dateonly(QDateTime(QDate(2024, 4, 11), QTime(23, 59, 59))), QDate(2024, 4, 11));
    }

    void workstationNames() {
        // computername is the host name as Qt reports it.
        QCOMPARE(computername(), QSysInfo::machineHostName());
        const QString user = windowsusername();
        QVERIFY(!user.isEmpty());
        // The user name is never empty and is at most 128 characters.
        QVERIFY(user.size() <= 128);
    }

    void waitingKeepsEventsFlowing() {
        bool fired = false;
        // The 5 ms timer can only fire if delayms processes events during its 50 ms wait; a
        // blocking sleep would leave fired false.
        QTimer::singleShot(5, this, [&] { fired = true; });
        delayms(50);
        QVERIFY(fired);
    }
};

ORV_TEST(TextRoutines)
#include "tst_TextRoutines.moc"
