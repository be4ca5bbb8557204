/*
 * Tests the database backup screen and its helpers against a real test database: the file name, a
 * full backup-and-restore round trip, failed and cancelled dumps, refusals, the dump program's
 * checks, the network copy and the offer at program end. Most cases build a Fixture, which sets
 * the session's dialect and backup folder and the config's file stem. They then drive the screen
 * through backUp, which queues a Yes and clicks the backup button. Outcomes are read from the last
 * message the ScriptedPrompter received and from the files left in the folders.
 */
#include "../shell/ShellHarness.h"
#include "AdminScreens.h"
#include "Backup.h"
#include "Backup_frm.h"
#include "DemoData.h"
#include "PgTools.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// A fixed day, returned through screen.today, makes the backup's file name known in advance.
const QDate kDay(2024, 4, 11);

// Every table's rows and every money and number column's sum, as one text.
QString fingerprint(const QSqlDatabase& db) {
    QStringList parts;
    QStringList names;
    orv::SqlQuery tables(db);
    // Only ordinary tables of the public schema are taken, in name order, so two databases with
    // the same tables list them alike.
    tables.exec(QStringLiteral("select table_name from information_schema.tables where "
                               "table_schema='public' and table_type='BASE TABLE' order by 1"));
    while (tables.next())
        names << tables.value(0).toString();
    for (const QString& table : names) {
        // count(*) comes first, then one sum per numeric column. coalesce turns an empty table's
        // null sums into 0, and the casts to text make the values compare exactly.
        QStringList sums{QStringLiteral("count(*)")};
        orv::SqlQuery cols(db);
        cols.prepare(QStringLiteral("select column_name from information_schema.columns where "
                                    "table_schema='public' and table_name=:t and data_type="
                                    "'numeric' order by 1"))
            .bind(QStringLiteral(":t"), table)
            .exec();
        while (cols.next())
            sums << QStringLiteral("coalesce(sum(%1),0)::text")
                        .arg(orv::quoteIdentifier(cols.value(0).toString()));
        orv::SqlQuery q(db);
        q.exec(QStringLiteral("select %1 from %2")
                   .arg(sums.join(QLatin1Char(',')), orv::quoteIdentifier(table)));
        q.next();
        QStringList values;
        for (int i = 0; i < sums.size(); ++i)
            values << q.value(i).toString();
        // Each table gives a line such as "firms=3/0", its count then its sums, joined by slashes.
        parts << table + QLatin1Char('=') + values.join(QLatin1Char('/'));
    }
    return parts.join(QLatin1Char('\n'));
}

// Names of the files in a folder, hidden ones included.
QStringList filesIn(const QString& folder) {
    // Hidden files are included so that a hidden leftover also fails the folder comparisons.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The backup screen on a fresh database, its folder a temporary one.
struct Fixture {
    TestDb db;
    ScriptedPrompter prompter;
    orv::Session session;
    QTemporaryDir dir;
    // dir is declared before folder, so it already exists when folder is built from its path.
    QString folder = dir.path() + QStringLiteral("/Backups");

    Fixture() {
        QDir().mkpath(folder);
        session.gDatabase = QStringLiteral("POSTGRES");
        session.GBACKPATH = folder;
        // The stem set in the config here is the one fileName passes to backupfilename.
        exec(QStringLiteral("update config set value='BK-ABCDEF-' where item='BACKUP'"));
    }
    void exec(const QString& sql) { orv::execScript(db.db(), sql); }
    QString fileName() const {
        return orv::backupfilename(QStringLiteral("BK-ABCDEF-"), db.name(), kDay);
    }
    // Opens the screen and presses "Daily Back&up", answering Yes.
    void backUp(const std::function<void(orv::TBackup_frm&)>& before = {}) {
        orv::TBackup_frm screen(session, prompter);
        screen.today = [] { return kDay; };
        screen.show();
        // before runs after show and before the click, so a test can hook into the screen's
        // widgets while the backup runs.
        if (before)
            before(screen);
        // The answer must be waiting before the click, because the click only returns after the
        // screen's own question has been answered.
        prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        QTest::mouseClick(screen.findChild<QPushButton*>(QStringLiteral("btnbackup")),
                          Qt::LeftButton);
    }
};

// A pg_dump of the server's version that fails as a full disk does.
void fakeFailingDump(const QString& dir, int major) {
    QFile f(dir + QStringLiteral("/pg_dump"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The script answers --version with the given major version, writes "partial" into the --file=
    // target, prints a disk-full error and exits with 1.
    f.write(QStringLiteral("#!/bin/sh\ncase \"$1\" in --version) echo 'pg_dump (PostgreSQL) "
                           "%1.0'; exit 0;; esac\nfor a; do case \"$a\" in --file=*) "
                           "echo partial > \"${a#--file=}\";; esac; done\necho 'pg_dump: error: "
                           "could not write to output file: No space left on device' >&2\nexit 1\n")
                .arg(major)
                .toUtf8());
    f.close();
    // Without the owner's execute bit the PATH lookup could not run the script.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class Backup : public QObject {
    Q_OBJECT

private slots:
    // The file name of the example: stem, database, date, ".trn".
    void namesTheFileAsTheExampleDoes() {
        QCOMPARE(orv::backupfilename(QStringLiteral("BK-ABCDEF-"), QStringLiteral("dkoriva"),
                                     QDate(2024, 4, 11)),
                 QStringLiteral("BK-ABCDEF-dkoriva2024-04-11.trn"));
    }

    // Demo data backed up through the screen and restored into a new database: every table's
    // rows and sums are the same; a second restore into the same name is refused.
    void restoreDrill() {
        Fixture f;
        orv::fillDemoData(f.db.db(), 1, 1);
        f.backUp();
        QCOMPARE(f.prompter.last(), QStringLiteral("Back-Up Process Complete"));
        // The folder holds exactly the backup file, with no temporary file beside it.
        QCOMPARE(filesIn(f.folder), QStringList{f.fileName()});
        const QString file = QDir(f.folder).filePath(f.fileName());

        const QString restored =
            QStringLiteral("restored_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        const auto restore = [&] {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            // Output is merged into one channel so that a failure message can be shown whole if
            // the exit code is not 0.
            p.start(QStringLiteral(ORVANTE_BINARY_DIR "/orvante-db"),
                    {QStringLiteral("restore"), file, restored, QStringLiteral("--host"),
                     f.db.target().host});
            p.waitForFinished(600000);
            return std::make_pair(p.exitCode(), QString::fromLocal8Bit(p.readAll()));
        };
        const auto [code, out] = restore();
        QVERIFY2(code == 0, qPrintable(out));
        {
            QSqlDatabase copy =
                orv::openConnection(QStringLiteral("restored"), orv::test::testServer(restored));
            // Equal fingerprints mean every table has the same row count and the same numeric sums
            // as the source.
            QCOMPARE(fingerprint(copy), fingerprint(f.db.db()));
            copy.close();
        }
        // The copy is closed inside its own block so that no QSqlDatabase for the connection is
        // still alive when its name is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("restored"));
        const auto [again, refusal] = restore();
        // Restoring into the existing name must exit with 1 and say the database exists already.
        QCOMPARE(again, 1);
        QVERIFY2(refusal.contains(QStringLiteral("exists already")), qPrintable(refusal));
        orv::test::adminExec(QStringLiteral("drop database %1").arg(restored));
    }

    // A second backup that day replaces the first only when complete: a failed dump says
    // what failed and keeps the earlier file, with nothing else left in the folder.
    void failedDumpKeepsTheEarlierFile() {
        Fixture f;
        const QString earlier = QDir(f.folder).filePath(f.fileName());
        QFile old(earlier);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier backup");
        old.close();

        QTemporaryDir bin;
        // The fake reports the server's major version, so the version check passes and the failure
        // comes from the dump itself.
        fakeFailingDump(bin.path(), orv::serverMajorVersion(f.db.db()));
        const QByteArray path = qgetenv("PATH");
        // Putting the fake's folder first on PATH makes it run instead of the real pg_dump. PATH
        // is restored right after.
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        f.backUp();
        qputenv("PATH", path);

        QVERIFY2(f.prompter.last().contains(QStringLiteral("is full")),
                 qPrintable(f.prompter.last()));
        QVERIFY(!f.prompter.texts().contains(QStringLiteral("Back-Up Process Complete")));
        // The only file left is the earlier one, still holding its old bytes, so the partial
        // output never reached the backup's name.
        QCOMPARE(filesIn(f.folder), QStringList{f.fileName()});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier backup"));

        // The real dump then replaces it.
        f.backUp();
        QCOMPARE(f.prompter.last(), QStringLiteral("Back-Up Process Complete"));
        QCOMPARE(filesIn(f.folder), QStringList{f.fileName()});
        // A real dump runs past 1000 bytes, while the earlier content is 14.
        QVERIFY(QFileInfo(earlier).size() > 1000);
    }

    // Cancel while tables are being written: no file under the backup's name, nothing
    // half-written left behind, and no "complete".
    void cancelLeavesNoFile() {
        Fixture f;
        int shown = 0;
        f.backUp([&](orv::TBackup_frm& screen) {
            auto* bar = screen.findChild<QProgressBar*>(QStringLiteral("Animate1"));
            auto* cancel = screen.findChild<QPushButton*>(QStringLiteral("btncancel"));
            // Cancel is clicked the first time the bar reaches 1 while the button is visible, and
            // the bar's maximum is recorded at that moment.
            QObject::connect(bar, &QProgressBar::valueChanged, cancel, [&, bar, cancel](int v) {
                if (v >= 1 && cancel->isVisible()) {
                    shown = bar->maximum();
                    QTest::mouseClick(cancel, Qt::LeftButton);
                }
            });
        });
        // A maximum above 1 shows the bar had more than one step, so the cancel came during the
        // run.
        QVERIFY(shown > 1);
        QVERIFY(f.prompter.last().contains(QStringLiteral("cancelled")));
        QCOMPARE(filesIn(f.folder), QStringList{});
    }

    // What cannot be backed up says what failed, and writes nothing.
    void refusals_data() {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("message");
        // "." in the folder column keeps the fixture's own folder; any other text replaces
        // GBACKPATH.
        QTest::newRow("missing folder") << "POSTGRES"
                                        << "/no/such/folder"
                                        << "does not exist";
        QTest::newRow("no folder") << "POSTGRES"
                                   << ""
                                   << "No backup folder";
        QTest::newRow("other dialect") << "SQL"
                                       << "."
                                       << "only on a PostgreSQL database";
    }
    void refusals() {
        QFETCH(QString, dialect);
        QFETCH(QString, folder);
        QFETCH(QString, message);
        Fixture f;
        f.session.gDatabase = dialect;
        if (folder != QLatin1String("."))
            f.session.GBACKPATH = folder;
        f.backUp();
        QVERIFY2(f.prompter.last().contains(message), qPrintable(f.prompter.last()));
        // Every refusal must leave the fixture's folder empty.
        QCOMPARE(filesIn(f.folder), QStringList{});
    }

    // The dump program must exist and be no older than the server.
    void dumpProgramChecks() {
        // A program that cannot be found throws FileError.
        QVERIFY_THROWS_EXCEPTION(orv::FileError,
                                 orv::pgClientProgram(QStringLiteral("no-such-pg-tool"), 15));
        try {
            // Requiring version 99 makes the installed pg_dump count as older than the server.
            orv::pgClientProgram(QStringLiteral("pg_dump"), 99);
            QFAIL("an older pg_dump was accepted");
        } catch (const orv::FileError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("older than the database server (99)")),
                     qPrintable(e.message()));
        }
    }

    // With "Network Backup" YES the finished file is copied into the mounted folder; a
    // folder that is not there is named, the local backup stays.
    void networkCopy() {
        Fixture f;
        const QString share = f.dir.path() + QStringLiteral("/Share");
        QDir().mkpath(share);
        // The share's path goes into the config as a quoted SQL literal.
        f.exec(QStringLiteral("update config set value='YES' where item='BACKUP_NETWORK_SYSTEM';"
                              "update config set value=%1 where item='BACKUP_NETWORK_DRIVE'")
                   .arg(QStringLiteral("'") + share + QStringLiteral("'")));
        f.backUp();
        QCOMPARE(f.prompter.last(), QStringLiteral("Back-Up Process Complete"));
        QCOMPARE(filesIn(share), QStringList{f.fileName()});
        // Equal sizes show the whole file was copied.
        QCOMPARE(QFileInfo(QDir(share).filePath(f.fileName())).size(),
                 QFileInfo(QDir(f.folder).filePath(f.fileName())).size());

        f.exec(QStringLiteral("update config set value='/mnt/no-such-share' where "
                              "item='BACKUP_NETWORK_DRIVE'"));
        f.backUp();
        QVERIFY2(f.prompter.last().contains(QStringLiteral("network copy failed")) &&
                     f.prompter.last().contains(QStringLiteral("not mounted")),
                 qPrintable(f.prompter.last()));
        // After a failed network copy the local backup stays in place.
        QCOMPARE(filesIn(f.folder), QStringList{f.fileName()});
    }

    // A folder the file-system table names as a mount point but that holds nothing mounted
    // is refused as not mounted; an ordinary writable folder is accepted.
    void unmountedShareIsRefused() {
        QTemporaryDir dir;
        const QString point = dir.path() + QStringLiteral("/nas");
        QDir().mkpath(point);
        const QString fstab = dir.path() + QStringLiteral("/fstab");
        QFile f(fstab);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The line lists the folder as a cifs mount point, though nothing is mounted there.
        f.write(("//nas/backup " + point + " cifs credentials=/etc/nas.cred 0 0\n").toUtf8());
        f.close();
        try {
            orv::checknetworkfolder(point, fstab);
            QFAIL("an unmounted share was accepted");
        } catch (const orv::BackupError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("not mounted")), qPrintable(e.message()));
        }
        // The temporary folder itself is not listed in that table, and it passes without a throw.
        orv::checknetworkfolder(dir.path(), fstab);
    }

    // "End Program" confirmed: the backup screen is offered before the program ends.
    void offeredAtExit() {
        orv::test::ShellHarness h;
        orv::registerAdminScreens(*h.startup, h.prompter);
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        QVERIFY(h.startup->mainMenu.isVisible());
        QStringList screens;
        // The driver takes the place of running each modal dialog: it records the title, shows the
        // dialog, clicks its close button and returns the dialog's result.
        orv::setModalDriver([&](QDialog& d) {
            screens << d.windowTitle();
            d.show();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnclose")),
                              Qt::LeftButton);
            return d.result();
        });
        // The Yes confirms "End Program" when the main menu closes.
        h.prompter.answers.enqueue(orv::Prompter::Answer::Yes);
        h.startup->mainMenu.close();
        // Exactly one screen is offered, the backup screen.
        QCOMPARE(screens, QStringList{QStringLiteral("Database BackUp")});
        QVERIFY(h.startup->ended());
    }

    // A picture for a person to look at, written only when ORVANTE_SCREENSHOT_DIR is set.
    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        // Without the variable the case is skipped, not failed.
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        Fixture f;
        orv::TBackup_frm screen(f.session, f.prompter);
        screen.show();
        QVERIFY(screen.grab().save(QDir(dir).filePath(QStringLiteral("backup.png"))));
        bool taken = false;
        f.backUp([&](orv::TBackup_frm& running) {
            auto* bar = running.findChild<QProgressBar*>(QStringLiteral("Animate1"));
            QObject::connect(bar, &QProgressBar::valueChanged, &running, [&, bar](int v) {
                // taken makes the running screen be grabbed only once, the first time the bar
                // passes its half-way point.
                if (!taken && v >= bar->maximum() / 2) {
                    taken = true;
                    running.grab().save(QDir(dir).filePath(QStringLiteral("backup-running.png")));
                }
            });
        });
        QVERIFY(taken);
        QCOMPARE(f.prompter.last(), QStringLiteral("Back-Up Process Complete"));
    }
};

ORV_TEST(Backup)
#include "tst_Backup.moc"
