#include "AppSettings.h"
#include "DataModule.h"
#include "Db.h"
#include "EmbeddedDefault.h"
#include "EmbeddedServer.h"
#include "ScriptedPrompter.h"
#include "Scrambler.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using orv::DataModule;
using orv::EmbeddedServer;
using orv::test::ScriptedPrompter;

class EmbeddedDefault : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString home() const { return m_dir.path() + QStringLiteral("/ws"); }

private slots:
    void cleanup() {
        EmbeddedServer server(home());
        const QString cluster = server.clusterDir();
        server.stop();
        QDir(cluster).removeRecursively();
        QDir(home()).removeRecursively();
    }

    void firstStartMakesTheDatabaseAndLaterStartsRestartIt() {
        orv::Workstation ws(home());
        ScriptedPrompter prompter;
        prompter.passwords << QStringLiteral("one") << QStringLiteral("two") // differ: asked again
                           << QStringLiteral("Start1") << QStringLiteral("Start1");
        QVERIFY(orv::ensureEmbeddedDefault(ws, prompter));
        QCOMPARE(prompter.texts().size(), 2);
        QCOMPARE(prompter.texts().first(), QStringLiteral("The two passwords differ."));
        QCOMPARE(ws.services(), QStringList{QStringLiteral("KORIVA")});
        QCOMPARE(ws.fillaliaslist(), QStringList{QStringLiteral("KORIVA")});
        QCOMPARE(ws.readconnsetting(QStringLiteral("AUTH"), QStringLiteral("KORIVA")),
                 QStringLiteral("WINDOWS"));

        EmbeddedServer server(home());
        QVERIFY(server.isRunning());
        {
            DataModule dm(ws, prompter);
            QVERIFY(dm.opendatabase(DataModule::Main, QStringLiteral("KORIVA")));
            const QString stored = orv::scalar(QStringLiteral("select password from userlist where userid=1"), {},
                                               dm.database(DataModule::Main))
                                       .toString();
            QCOMPARE(orv::plainpassword(stored, ws.settings().databaseKey()), QStringLiteral("START1"));
            // The demo offer defaults to No, which leaves the database empty.
            QCOMPARE(prompter.shown.last().kind, QStringLiteral("question"));
            QCOMPARE(prompter.shown.last().caption, QStringLiteral("New Database"));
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
        QVERIFY(orv::ensureEmbeddedDefault(ws, prompter));
        QVERIFY(server.isRunning());
        QVERIFY(prompter.passwords.isEmpty());
        DataModule dm(ws, prompter);
        QVERIFY(dm.opendatabase(DataModule::Main, QStringLiteral("KORIVA")));
    }

    void demoDataOnRequest() {
        orv::Workstation ws(home());
        ScriptedPrompter prompter;
        prompter.passwords << QStringLiteral("pw") << QStringLiteral("pw");
        prompter.answers << orv::Prompter::Answer::Yes;
        QVERIFY(orv::ensureEmbeddedDefault(ws, prompter));
        QCOMPARE(prompter.shown.last().kind, QStringLiteral("information"));
        QVERIFY2(!prompter.last().contains(QStringLiteral("could not")), qPrintable(prompter.last()));
        DataModule dm(ws, prompter);
        QVERIFY(dm.opendatabase(DataModule::Main, QStringLiteral("KORIVA")));
        QVERIFY(orv::scalar(QStringLiteral("select count(*) from client"), {},
                            dm.database(DataModule::Main))
                    .toInt() > 100);
    }

    void cancellingThePasswordWritesNothing() {
        orv::Workstation ws(home());
        ScriptedPrompter prompter;
        QVERIFY(!orv::ensureEmbeddedDefault(ws, prompter));
        QVERIFY(!QFile::exists(ws.serviceFile()));
        QVERIFY(!EmbeddedServer(home()).exists());
    }

    void aWorkstationWithServicesIsLeftAlone() {
        orv::Workstation ws(home());
        ws.prepareFolders();
        QFile f(ws.serviceFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[KORISHOP]\nhost=db.example\n");
        f.close();
        ScriptedPrompter prompter;
        QVERIFY(orv::ensureEmbeddedDefault(ws, prompter));
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(!EmbeddedServer(home()).exists());
    }
};

ORV_TEST(EmbeddedDefault)
#include "tst_EmbeddedDefault.moc"
