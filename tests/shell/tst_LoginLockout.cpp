/*
 * Checks the login lock that counts failed passwords per user across every workstation sharing one
 * database, the config items that set its size and window, and the database tool's unlock command.
 * Failures are written with recordloginfailure, read back with userlocked and lockoutpolicy, or
 * inserted directly with chosen ages where time matters. The tool runs as a child process against
 * the harness's test database, and its merged output is searched for its messages. One test also
 * dumps the database and scans the workstation folder to show that no typed password was stored.
 */
#include "LoginLockout.h"
#include "ShellHarness.h"
#include "TestMain.h"

#include <QDirIterator>
#include <QProcess>

using orv::test::ShellHarness;

namespace {

// A wrong password that is later looked for byte by byte, in the database dump and in every
// workstation file.
const QString kWrong = QStringLiteral("Gu3ss-Zq7");

// Failures a second workstation left on the same database.
void failElsewhere(ShellHarness& h, int userId, int times) {
    for (int i = 0; i < times; ++i)
        orv::recordloginfailure(userId, QStringLiteral("OTHER-PC"), h.check);
}

// Runs the database tool with args plus the harness host and database name, waiting up to a
// minute; a zero exit code comes back as NormalExit and any other as CrashExit, and output
// receives all it printed.
QProcess::ExitStatus runTool(const ShellHarness& h, const QStringList& args, QString* output) {
    QProcess p;
    // Merged channels put error text into the same output the tests search.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ORVANTE_BINARY_DIR "/orvante-db"),
            args + QStringList{QStringLiteral("--host"), h.db.target().host,
                               QStringLiteral("--dbname"), h.db.name()});
    p.waitForFinished(60000);
    *output = QString::fromLocal8Bit(p.readAll());
    return p.exitCode() == 0 ? QProcess::NormalExit : QProcess::CrashExit;
}

} // namespace

class LoginLockout : public QObject {
    Q_OBJECT

private slots:
    // Three failures from another workstation and two here make five: the third try here,
    // with the right password, is refused and, being the third, ends the program.
    void fiveFailuresFromTwoWorkstationsLock() {
        ShellHarness h;
        h.addUser(5, QStringLiteral("GITA"), QStringLiteral("RIGHT1"));
        // Five failures within the window lock the user; three are recorded from elsewhere first.
        failElsewhere(h, 5, 3);
        h.openDatabase();
        h.enterUser(QStringLiteral("gi"));
        h.enterPassword(kWrong);
        // The two wrong tries here bring the count to five, yet no message appears until the next
        // attempt is checked against the lock.
        h.enterPassword(kWrong.toLower());
        QVERIFY(h.prompter.shown.isEmpty());
        // Even the right password, in any letter case, is refused once the lock holds.
        h.enterPassword(QStringLiteral("right1"));
        QCOMPARE(h.prompter.texts(), QStringList{QStringLiteral("User Locked")});
        QVERIFY(!h.startup->mainMenu.isVisible());
        QVERIFY(h.startup->ended());
        QCOMPARE(h.value(QStringLiteral("select count(*) from userlog")).toInt(), 0);
        // Two distinct stations: failures typed here are stored under this workstation's name,
        // apart from OTHER-PC's.
        QCOMPARE(h.value(QStringLiteral("select count(distinct station) from loginfailure "
                                        "where userid=5"))
                     .toInt(),
                 2);
        // The lock holds for the user, not for the others.
        QVERIFY(orv::userlocked(5, h.check));
        QVERIFY(!orv::userlocked(1, h.check));

        // Nothing typed was kept: not in the database, not in the workstation folder.
        QProcess dump;
        dump.start(QStringLiteral("pg_dump"),
                   {QStringLiteral("--host"), h.db.target().host, h.db.name()});
        QVERIFY(dump.waitForFinished(60000));
        const QByteArray all = dump.readAllStandardOutput();
        // The dump must mention the failure table, so an empty or failed dump cannot pass the
        // search below.
        QVERIFY(all.contains("loginfailure"));
        for (const QString& typed : {kWrong, kWrong.toLower()})
            QVERIFY2(!all.contains(typed.toUtf8()), "a typed password is in the database");
        // Every file under the workstation home, subfolders included, is searched for both
        // spellings.
        QDirIterator files(h.workstation->home(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile f(files.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY2(!text.contains(kWrong.toUtf8()) && !text.contains(kWrong.toLower().toUtf8()),
                     qPrintable(f.fileName()));
        }
    }

    void lockCountsOnlyRecentUnclearedFailures_data() {
        QTest::addColumn<QString>("failures");
        QTest::addColumn<bool>("locked");
        // Default policy: five failures within fifteen minutes. A fifth failure 14 minutes ago is
        // inside the window and locks; at 16 minutes it falls outside, leaving four.
        QTest::newRow("four recent") << QStringLiteral("0,1,2,3") << false;
        QTest::newRow("five recent") << QStringLiteral("0,1,2,3,14") << true;
        QTest::newRow("one of five too old") << QStringLiteral("0,1,2,3,16") << false;
        QTest::newRow("five, all cleared") << QStringLiteral("c0,c1,c2,c3,c4") << false;
    }
    void lockCountsOnlyRecentUnclearedFailures() {
        QFETCH(QString, failures);
        QFETCH(bool, locked);
        ShellHarness h;
        // Minutes ago, by the server's clock; "c" marks a failure an administrator cleared.
        for (QString f : failures.split(QLatin1Char(','))) {
            // f is taken by value so remove can strip the c marker before toInt reads the minutes.
            const bool cleared = f.startsWith(QLatin1Char('c'));
            // The age is subtracted from the server's localtimestamp, so the test's clock plays no
            // part in the window.
            h.exec(QStringLiteral("insert into loginfailure (userid, station, failed_at, cleared) "
                                  "values (1, 'PC', localtimestamp - interval '%1 minutes', %2)")
                       .arg(f.remove(QLatin1Char('c')).toInt())
                       .arg(cleared ? 1 : 0));
        }
        QCOMPARE(orv::userlocked(1, h.check), locked);
    }

    // The lock's settings are config items; a slip such as 0 cannot switch it off.
    void settingsComeFromConfig() {
        ShellHarness h;
        QCOMPARE(orv::lockoutpolicy(h.check).failures, 5);
        QCOMPARE(orv::lockoutpolicy(h.check).minutes, 15);
        // With the failure count set to 2, two failures from elsewhere already lock user 1.
        h.exec(QStringLiteral("update config set value='2' where item='LOGIN-LOCK-FAILURES'"));
        failElsewhere(h, 1, 2);
        QVERIFY(orv::userlocked(1, h.check));
        h.exec(QStringLiteral("update config set value='0' where item='LOGIN-LOCK-MINUTES'"));
        // A window of 0 minutes is read as 1.
        QCOMPARE(orv::lockoutpolicy(h.check).minutes, 1);
    }

    // The tool frees anyone, the administrator too, by name or id; then the right password
    // logs in.
    void toolUnlocks_data() {
        QTest::addColumn<QString>("who");
        QTest::newRow("by name, any case") << QStringLiteral("admin");
        QTest::newRow("by id") << QStringLiteral("1");
    }
    void toolUnlocks() {
        QFETCH(QString, who);
        ShellHarness h;
        // Six failures are more than the default five, so user 1 is locked before the tool runs.
        failElsewhere(h, 1, 6);
        QString output;
        QCOMPARE(runTool(h, {QStringLiteral("unlock"), who}, &output), QProcess::NormalExit);
        QVERIFY2(output.contains(QStringLiteral("User 1 unlocked")), qPrintable(output));
        QVERIFY(!orv::userlocked(1, h.check));
        // After unlocking, the old failures no longer count and the right password logs in.
        h.logIn(QStringLiteral("ADMIN"), QStringLiteral("admin"));
        QVERIFY2(h.prompter.shown.isEmpty(), qPrintable(h.prompter.texts().join('|')));
        QVERIFY(h.startup->mainMenu.isVisible());
    }

    void toolRefusesUnknownUser() {
        ShellHarness h;
        QString output;
        // An unknown name makes the tool exit with a nonzero code, seen here as CrashExit.
        QCOMPARE(runTool(h, {QStringLiteral("unlock"), QStringLiteral("NOBODY")}, &output),
                 QProcess::CrashExit);
        QVERIFY2(output.contains(QStringLiteral("no user NOBODY")), qPrintable(output));
    }
};

ORV_TEST(LoginLockout)
#include "tst_LoginLockout.moc"
