/*
 * Checks the lookups that read config and firm rows, the procedure that stores firm settings, and
 * the server clock and version. Each test builds its own TestDb, so changes made through execsql
 * stay within that test. The firm functions that take a Session also record the value they find
 * into it, while readfirmname and the other single-column helpers leave the session alone.
 */
#include "ConfigLookups.h"
#include "DataAccess.h"
#include "FirmSettings.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QDateTime>
#include <QTest>

using namespace orv;
using orv::test::TestDb;

class ConfigLookups : public QObject {
    Q_OBJECT
private slots:
    void configuration() {
        TestDb db;
        QCOMPARE(readconfig("DATABASE"), QStringLiteral("POSTGRES"));
        execsql("update config set value='  padded ' where item='ADDRESS'");
        // readconfig returns the stored value untouched, padding included, while configvalue trims
        // it. A missing item gives an empty string from both.
        QCOMPARE(readconfig("ADDRESS"), QStringLiteral("  padded "));
        QCOMPARE(configvalue("ADDRESS"), QStringLiteral("padded"));
        QCOMPARE(readconfig("NO SUCH ITEM"), QString());
        QCOMPARE(configvalue("NO SUCH ITEM"), QString());

        // Several at once, names with the array literal's own marks among them.
        execsql("insert into config (item, value) values ('A,\"B\\\\C}', 'odd'), ('PLAIN', NULL)");
        // Every requested name becomes a key, even missing ones and a NULL value, and each maps to
        // an empty string in those cases, hence size 5. 'A' is requested to catch the odd name
        // being split at its comma.
        const QHash<QString, QString> c =
            readconfigs({"ADDRESS", "A,\"B\\\\C}", "PLAIN", "NO SUCH ITEM", "A"});
        QCOMPARE(c.size(), 5);
        QCOMPARE(c.value("ADDRESS"), QStringLiteral("  padded "));
        QCOMPARE(c.value("A,\"B\\\\C}"), QStringLiteral("odd"));
        QCOMPARE(c.value("PLAIN"), QString());
        QCOMPARE(c.value("NO SUCH ITEM"), QString());
        QCOMPARE(c.value("A"), QString());
    }

    void firmColumns() {
        TestDb db;
        Session s;
        // firmname stores what it finds in s.curfirmname. readfirmname reads another firm without
        // touching the session, and firmtype likewise stores into curfirmtype.
        QCOMPARE(firmname(1, s), QStringLiteral("Orvante Solutions Pvt. Ltd."));
        QCOMPARE(s.curfirmname, QStringLiteral("Orvante Solutions Pvt. Ltd."));
        QCOMPARE(readfirmname(2), QStringLiteral("PROVISION 2"));
        QCOMPARE(s.curfirmname, QStringLiteral("Orvante Solutions Pvt. Ltd."));
        QCOMPARE(firmtype(2, s), QStringLiteral("B"));
        QCOMPARE(s.curfirmtype, QStringLiteral("B"));
        QCOMPARE(firmshortname(1), QStringLiteral("OSPL"));
        QCOMPARE(firmregno(1), QStringLiteral("1207/066/067"));
        QCOMPARE(firmpan(1), QStringLiteral("609312874"));
        QVERIFY(firmactive(1));
        QVERIFY(!firmactive(2));
    }

    // An unknown firm id gives empty strings and counts as inactive. firmname also clears the
    // stale curfirmname instead of leaving the old text.
    void missingFirm() {
        TestDb db;
        Session s;
        s.curfirmname = QStringLiteral("old");
        QCOMPARE(firmname(9, s), QString());
        QCOMPARE(s.curfirmname, QString());
        QCOMPARE(firmpan(9), QString());
        QVERIFY(!firmactive(9));
    }

    void firmSettingsReachTheProcedure() {
        TestDb db;
        FirmSettings f;
        // The apostrophe checks that updatefirms carries the name through without breaking its
        // SQL.
        f.firmname = QStringLiteral("O'Neil & Sons");
        f.shortname = QStringLiteral("ONS");
        f.regno = QStringLiteral("55/66");
        f.active = true;
        f.store = true;
        f.firm = 3;
        f.count = 12;
        f.pan = QStringLiteral("12345678"); // not 9 characters: not kept
        updatefirms(Dialect(), f);
        Session s;
        QCOMPARE(firmname(3, s), f.firmname);
        QCOMPARE(firmshortname(3), f.shortname);
        QCOMPARE(firmregno(3), f.regno);
        QCOMPARE(firmpan(3), QString());
        QVERIFY(firmactive(3));

        // The second call updates the existing firm 3: active=false takes effect, and a
        // nine-character PAN replaces the empty one.
        f.active = false;
        f.pan = QStringLiteral("123456789");
        updatefirms(Dialect(), f);
        QVERIFY(!firmactive(3));
        QCOMPARE(firmpan(3), f.pan);
    }

    // The server's clock reads in the workstation's zone: a shift of the zone's 5:45 would show.
    void serverClock() {
        TestDb db;
        // The window brackets both server calls with two seconds of slack on each side, so the
        // check allows a database round trip but no zone offset.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
        const QDate day = servertoday(Dialect());
        const QTime time = servertime(Dialect());
        const QDateTime after = QDateTime::currentDateTime().addSecs(2);
        const QDateTime server(day, time);
        QVERIFY2(before <= server && server <= after, qPrintable(server.toString(Qt::ISODate)));
        // servertime drops milliseconds.
        QCOMPARE(time.msec(), 0);
        QVERIFY(serverversion(Dialect()).startsWith(QLatin1String("PostgreSQL")));
        // The clock read is the database's getdate(), which a database may have stopped.
        db.setClock(QDateTime(QDate(2024, 4, 11), QTime(9, 30, 15)));
        // After setClock, both calls must return the frozen value exactly, so neither may read the
        // workstation's own clock.
        QCOMPARE(servertoday(Dialect()), QDate(2024, 4, 11));
        QCOMPARE(servertime(Dialect()), QTime(9, 30, 15));
    }
};

ORV_TEST(ConfigLookups)
#include "tst_ConfigLookups.moc"
