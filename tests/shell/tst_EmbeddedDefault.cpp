/*
 * Tests orv::ensureEmbeddedDefault on a workstation folder under a temporary directory, with a
 * ScriptedPrompter answering every prompt from queued passwords and answers. On a workstation with
 * no services, the call asks twice for the administrator's password, creates a private embedded
 * cluster named KORIVA, writes the service, alias and connection files and leaves the server
 * running. A later call restarts the existing server without prompting. The tests also cover a
 * lost service file that is written again, demo data on request, cancelling, and a workstation
 * that already has services. cleanup runs after each test and removes the server's cluster and the
 * workstation folder, so each test starts from nothing.
 */
#include "AppSettings.h"
#include "DataModule.h"
#include "Db.h"
#include "EmbeddedDefault.h"
#include "EmbeddedServer.h"
#include "Scrambler.h"
#include "ScriptedPrompter.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using orv::DataModule;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file never equals a
// non-empty saved copy.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Masks with 07777 to keep the permission bits plus setuid, setgid and sticky, so 0700 and 0600
// are compared exactly; a failed stat gives -1, which matches no mode, so a missing path fails its
// check.
int mode(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// The umask most systems give, so that a file made without care would be 0644.
struct CommonUmask {
    // The previous umask is kept in old and restored by the destructor when the test's scope ends,
    // so later tests run with the process's own umask.
    mode_t old = ::umask(022);
    ~CommonUmask() { ::umask(old); }
};

} // namespace

using orv::EmbeddedServer;
using orv::test::ScriptedPrompter;

// m_dir lives as long as the test object, so every test works in the same ws subfolder; only
// cleanup empties it between tests.
class EmbeddedDefault : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Workstation and EmbeddedServer are both built from this path, which is how separate objects
    // in one test reach the same cluster.
    QString home() const { return m_dir.path() + QStringLiteral("/ws"); }

private slots:
    // QtTest calls this after each test function. The cluster folder is read before stop() and
    // removed on its own, then the workstation folder, so the next test finds no cluster and no
    // service files.
    void cleanup() {
        EmbeddedServer server(home());
        const QString cluster = server.clusterDir();
        server.stop();
        QDir(cluster).removeRecursively();
        QDir(home()).removeRecursively();
    }

    // Setting umask 022 first means the 0700 and 0600 checks below can only pass if the code sets
    // those modes itself.
    void firstStartMakesTheDatabaseAndLaterStartsRestartIt() {
        CommonUmask umask;
        orv::Workstation ws(home());
        ScriptedPrompter prompter;
        prompter.passwords << QStringLiteral("one") << QStringLiteral("two") // differ: asked again
                           << QStringLiteral("Start1") << QStringLiteral("Start1");
        QVERIFY2(orv::ensureEmbeddedDefault(ws, prompter), qPrintable(prompter.texts().join('|')));
        // The two texts are the mismatch message and the New Database question checked further
        // down; a matching second pair brings no further prompt.
        QCOMPARE(prompter.texts().size(), 2);
        QCOMPARE(prompter.texts().first(), QStringLiteral("The two passwords differ."));
        // Services and aliases each hold KORIVA alone, and its connection uses WINDOWS
        // authentication.
        QCOMPARE(ws.services(), QStringList{QStringLiteral("KORIVA")});
        QCOMPARE(ws.fillaliaslist(), QStringList{QStringLiteral("KORIVA")});
        QCOMPARE(ws.readconnsetting(QStringLiteral("AUTH"), QStringLiteral("KORIVA")),
                 QStringLiteral("WINDOWS"));
        // The folder and what the first start wrote there are the owner's alone.
        for (const QString& folder :
             {home(), home() + QStringLiteral("/temp"), home() + QStringLiteral("/INSURANCE"),
              home() + QStringLiteral("/IMS")})
            QVERIFY2(mode(folder) == 0700, qPrintable(folder));
        // Under umask 022 a plainly created file would be 0644, so 0600 here shows each file was
        // restricted on purpose.
        for (const QString& file :
             {ws.serviceFile(), ws.aliasFile(), ws.connectionFile(QStringLiteral("KORIVA"))})
            QVERIFY2(mode(file) == 0600, qPrintable(file));

        // A fresh EmbeddedServer over the same home finds the server still running, so the server
        // outlives ensureEmbeddedDefault.
        EmbeddedServer server(home());
        QVERIFY(server.isRunning());
        {
            DataModule dm(ws, prompter);
            QVERIFY(dm.opendatabase(DataModule::Main, QStringLiteral("KORIVA")));
            const QString stored =
                orv::scalar(QStringLiteral("select password from userlist where userid=1"), {},
                            dm.database(DataModule::Main))
                    .toString();
            // The password was typed as Start1 but decodes as START1, so it is upper-cased before
            // being stored with the settings' database key.
            QCOMPARE(orv::plainpassword(stored, ws.settings().databaseKey()),
                     QStringLiteral("START1"));
            // The demo offer defaults to No, which leaves the database empty.
            QCOMPARE(prompter.shown.last().kind, QStringLiteral("question"));
            QCOMPARE(prompter.shown.last().caption, QStringLiteral("New Database"));
            // No answers were queued, so the question got its default No and no client rows were
            // loaded.
            QCOMPARE(orv::scalar(QStringLiteral("select count(*) from client"), {},
                                 dm.database(DataModule::Main))
                         .toInt(),
                     0);
            // No TCP: the server listens on its socket only.
            QCOMPARE(orv::scalar(QStringLiteral("select current_setting('listen_addresses')"), {},
                                 dm.database(DataModule::Main))
                         .toString(),
                     QString());
        }

        server.stop();
        QVERIFY(!server.isRunning());
        // Restart path: with the cluster present the call only starts the server again.
        QVERIFY2(orv::ensureEmbeddedDefault(ws, prompter), qPrintable(prompter.texts().join('|')));
        QVERIFY(server.isRunning());
        // All four queued passwords were taken by the first start; none was needed for the
        // restart.
        QVERIFY(prompter.passwords.isEmpty());
        DataModule dm(ws, prompter);
        QVERIFY(dm.opendatabase(DataModule::Main, QStringLiteral("KORIVA")));
    }

    // The service file is lost but the private cluster is still there: it is found and its
    // service written again, and no administrator's password is asked for, since the
    // database it would set up already exists.
    void lostServiceFileIsWrittenAgain() {
        orv::Workstation ws(home());
        ScriptedPrompter prompter;
        prompter.passwords << QStringLiteral("pw") << QStringLiteral("pw");
        QVERIFY2(orv::ensureEmbeddedDefault(ws, prompter), qPrintable(prompter.texts().join('|')));
        // The first service file is kept byte for byte to compare with the one written again.
        const QByteArray service = readAll(ws.serviceFile());
        EmbeddedServer server(home());
        // Stopping the server means the second call must both find the cluster and start it.
        server.stop();
        QVERIFY(QFile::remove(ws.serviceFile()));
        // Clearing shown makes the isEmpty check below cover only the second call.
        prompter.shown.clear();

        QVERIFY2(orv::ensureEmbeddedDefault(ws, prompter), qPrintable(prompter.texts().join('|')));
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.texts().join('|')));
        QCOMPARE(readAll(ws.serviceFile()), service);
        QVERIFY(server.isRunning());
        DataModule dm(ws, prompter);
        QVERIFY(dm.opendatabase(DataModule::Main, QStringLiteral("KORIVA")));
        // The database is the first one, with its administrator's password.
        const QString stored = orv::scalar(QStringLiteral("select password from userlist where "
                                                          "userid=1"),
                                           {}, dm.database(DataModule::Main))
                                   .toString();
        QCOMPARE(stored, QStringLiteral("3,4,")); // PW with the shipped database key
    }

    // A queued Yes accepts the demo data; the last message is then an information one without
    // "could not", and the client table holds more than 100 rows.
    void demoDataOnRequest() {
        orv::Workstation ws(home());
        ScriptedPrompter prompter;
        prompter.passwords << QStringLiteral("pw") << QStringLiteral("pw");
        prompter.answers << orv::Prompter::Answer::Yes;
        QVERIFY2(orv::ensureEmbeddedDefault(ws, prompter), qPrintable(prompter.texts().join('|')));
        QCOMPARE(prompter.shown.last().kind, QStringLiteral("information"));
        QVERIFY2(!prompter.last().contains(QStringLiteral("could not")),
                 qPrintable(prompter.last()));
        DataModule dm(ws, prompter);
        QVERIFY(dm.opendatabase(DataModule::Main, QStringLiteral("KORIVA")));
        QVERIFY(orv::scalar(QStringLiteral("select count(*) from client"), {},
                            dm.database(DataModule::Main))
                    .toInt() > 100);
    }

    // With no password queued the request ends without one, and the call returns false before
    // writing the service file or creating the cluster.
    void cancellingThePasswordWritesNothing() {
        orv::Workstation ws(home());
        ScriptedPrompter prompter;
        QVERIFY(!orv::ensureEmbeddedDefault(ws, prompter));
        QVERIFY(!QFile::exists(ws.serviceFile()));
        QVERIFY(!EmbeddedServer(home()).exists());
    }

    // A service file naming another service marks the workstation as set up, so the call returns
    // true without showing anything or creating a cluster.
    void aWorkstationWithServicesIsLeftAlone() {
        orv::Workstation ws(home());
        // prepareFolders is called first so the folder of serviceFile exists and the file can be
        // opened for writing.
        ws.prepareFolders();
        QFile f(ws.serviceFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[KORISHOP]\nhost=db.example\n");
        f.close();
        ScriptedPrompter prompter;
        QVERIFY2(orv::ensureEmbeddedDefault(ws, prompter), qPrintable(prompter.texts().join('|')));
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(!EmbeddedServer(home()).exists());
    }
};

ORV_TEST(EmbeddedDefault)
#include "tst_EmbeddedDefault.moc"
