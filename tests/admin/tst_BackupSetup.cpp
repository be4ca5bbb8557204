/*
 * Tests of orv::BackupSetup: a validate, post and read round trip against a test database, the
 * field that validate refuses first, the mount warning worked out from a given fstab file, and the
 * sp_ConfigValueAll search of the configuration list. Only the tests that touch the database
 * create a TestDb; validate and folderWarning run on a bare BackupSetup.
 */
#include "BackupSetup.h"
#include "Db.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using orv::test::TestDb;

class BackupSetup : public QObject {
    Q_OBJECT

private slots:
    // The five items are written together and read back as typed; only YES or NO is put in
    // capitals.
    void savesTheFiveItems() {
        TestDb db;
        orv::BackupSetup s;
        s.network = QStringLiteral("yes");
        s.folder = QStringLiteral("/mnt/orvante-backup");
        s.path = QStringLiteral(" //nas/backup ");
        s.username = QStringLiteral(" backup ");
        s.password = QStringLiteral(" Pa ss ");
        // The setup must pass validate before post, so the round trip below checks only how the
        // values are stored and read back.
        QVERIFY(s.validate().isEmpty());
        s.post(db.db());
        const orv::BackupSetup back = orv::BackupSetup::read(db.db());
        QCOMPARE(back.network, QStringLiteral("YES"));
        QCOMPARE(back.folder, QStringLiteral("/mnt/orvante-backup"));
        QCOMPARE(back.path, s.path);
        QCOMPARE(back.username, s.username);
        // The password is fetched straight from its config row rather than through read, and it
        // must keep its inner and outer blanks.
        QCOMPARE(orv::scalar(QStringLiteral("select value from config where "
                                            "item='BACKUP_NETWORK_PASSWORD'"),
                             {}, db.db())
                     .toString(),
                 QStringLiteral(" Pa ss "));
    }

    // Each row names the field of the first refusal, or an empty field when validate should return
    // nothing.
    void refusals_data() {
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("field");
        QTest::newRow("yes without a folder") << "YES"
                                              << ""
                                              << "txtdrive";
        QTest::newRow("neither yes nor no") << "MAYBE"
                                            << "/mnt/x"
                                            << "txtnetowrk_backup";
        QTest::newRow("no without a folder") << "NO"
                                             << ""
                                             << "";
        // A NO copy with an empty folder passes, but a folder with a leading blank is still
        // refused: the folder is checked as typed, not trimmed.
        QTest::newRow("blanks around the folder") << "NO"
                                                  << " /mnt/x"
                                                  << "txtdrive";
    }
    void refusals() {
        QFETCH(QString, network);
        QFETCH(QString, folder);
        QFETCH(QString, field);
        orv::BackupSetup s;
        s.network = network;
        s.folder = folder;
        const orv::Refusals r = s.validate();
        // Only the first refusal is compared, so the order in which validate runs its checks
        // matters here.
        QCOMPARE(r.isEmpty() ? QString() : r.first().field, field);
    }

    // The warning names a folder that is missing or listed as a mount point with nothing
    // mounted; an existing writable folder and a switched-off copy give none.
    void warnsOfAnUnmountedFolder() {
        QTemporaryDir dir;
        const QString point = dir.path() + QStringLiteral("/nas");
        QDir().mkpath(point);
        const QString fstab = dir.path() + QStringLiteral("/fstab");
        QFile f(fstab);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The single fstab line lists point as a cifs mount point; the folder exists but nothing
        // is mounted on it.
        f.write(("//nas/backup " + point + " cifs credentials=/etc/nas.cred 0 0\n").toUtf8());
        f.close();
        orv::BackupSetup s;
        s.network = QStringLiteral("YES");
        s.folder = point;
        QVERIFY(s.folderWarning(fstab).contains(QStringLiteral("not mounted")));
        s.folder = dir.path() + QStringLiteral("/gone");
        // A folder that does not exist at all gets the same "not mounted" warning.
        QVERIFY(s.folderWarning(fstab).contains(QStringLiteral("not mounted")));
        s.folder = dir.path();
        // The temporary folder exists and is not listed in the fstab, so no warning is given.
        QCOMPARE(s.folderWarning(fstab), QString());
        s.network = QStringLiteral("NO");
        s.folder = point;
        // With the network copy set to NO the unmounted point raises no warning.
        QCOMPARE(s.folderWarning(fstab), QString());
    }

    // The configuration list's search finds the text in the name, the value or the
    // description, in any letter case; % and _ are plain characters.
    void configListSearch_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("found");
        // The lower-case search still finds the upper-case item, and the underscores match only
        // themselves.
        QTest::newRow("name, lower case") << "backup_network_dr"
                                          << "BACKUP_NETWORK_DRIVE" << true;
        QTest::newRow("value") << "bk-orvant"
                               << "BACKUP" << true;
        QTest::newRow("description") << "file name stem"
                                     << "BACKUP" << true;
        // As a LIKE wildcard, % would match every row; BACKUP must not be found, so it is taken as
        // a plain character.
        QTest::newRow("percent is plain") << "%"
                                          << "BACKUP" << false;
        QTest::newRow("empty finds all") << ""
                                         << "PREFIX" << true;
    }
    void configListSearch() {
        QFETCH(QString, search);
        QFETCH(QString, item);
        QFETCH(bool, found);
        TestDb db;
        orv::SqlQuery q(db.db());
        q.prepare(QStringLiteral("select * from sp_ConfigValueAll(:s)"))
            .bind(QStringLiteral(":s"), search)
            .exec();
        QStringList items;
        // Every row must carry the sn and description columns besides item.
        while (q.next()) {
            QVERIFY(q.value(QStringLiteral("sn")).isValid());
            QVERIFY(q.value(QStringLiteral("description")).isValid());
            items << q.value(QStringLiteral("item")).toString();
        }
        QCOMPARE(items.contains(item), found);
    }
};

ORV_TEST(BackupSetup)
#include "tst_BackupSetup.moc"
