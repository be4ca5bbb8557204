/*
 * Builds the Debian package from the build folder's CPack configuration, checks its Depends field,
 * unpacks it into a temporary folder and checks the installed files and desktop entry. The
 * unpacked database tool then makes a real database, and the unpacked main program is run with
 * --check against a workstation folder that points at that database. The run helper starts each
 * program, feeds it optional input, waits with no limit and returns exit code and both outputs.
 * The database name includes the process id, and cleanupTestCase drops it whether or not the slot
 * finished.
 */
#include "Schema.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using orv::test::adminExec;
using orv::test::testServer;

namespace {

// exitCode stays -1 for a program that did not start or did not exit normally, so it can never be
// taken for success.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// No time limit of its own: a program that hangs is the test run's to stop.
Run run(const QString& program, const QStringList& args, const QByteArray& input = {},
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    // A start failure is reported in err, which the callers' QVERIFY2 messages print.
    if (!p.waitForStarted(-1))
        return {-1, {}, program + QStringLiteral(" did not start")};
    // Input is written and then the write channel closed, so a program reading standard input sees
    // its end; with no input the channel is just closed.
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

// The Debian package of the programs as built, unpacked into a folder of its own: the
// installed programs make a database and start on a workstation without the source or build
// folders.
class Package : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The process id keeps concurrent runs against the same server apart.
    const QString dbname =
        QStringLiteral("orvante_package_%1").arg(QCoreApplication::applicationPid());

private slots:
    // "if exists" covers a run that failed before the database was made.
    void cleanupTestCase() { adminExec(QStringLiteral("drop database if exists ") + dbname); }

    void installedPrograms() {
        // Unpacked, not compressed: the programs of a test build are large.
        const QString out = dir.filePath(QStringLiteral("out"));
        // -B sends the package into the temporary folder, and the -D setting switches compression
        // off for this build only.
        Run r =
            run(QStringLiteral("cpack"),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 QStringLiteral(ORVANTE_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out,
                 QStringLiteral("-D"), QStringLiteral("CPACK_DEBIAN_COMPRESSION_TYPE=none")});
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        const QStringList debs = QDir(out).entryList({QStringLiteral("orvante_*.deb")});
        // Exactly one package must match, so the path below cannot pick up a stray file.
        QCOMPARE(debs.size(), 1);
        const QString deb = QDir(out).filePath(debs.first());

        // A plain substring check on the printed Depends line, so version constraints around each
        // name do not matter.
        r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb, QStringLiteral("Depends")});
        QCOMPARE(r.exitCode, 0);
        for (const char* dependency : {"libqt6widgets6", "libqt6sql6-psql", "libpq5",
                                       "libxlsxwriter", "postgresql-client", "fonts-liberation"})
            QVERIFY2(r.out.contains(QLatin1String(dependency)), qPrintable(dependency + r.out));

        const QString root = dir.filePath(QStringLiteral("root"));
        r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, root});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString bin = root + QStringLiteral("/usr/bin/");
        for (const char* file : {"usr/bin/orvante", "usr/bin/orvante-db", "usr/bin/orvante-report",
                                 "usr/share/applications/orvante.desktop",
                                 "usr/share/icons/hicolor/scalable/apps/orvante.svg"})
            QVERIFY2(QFile::exists(root + QLatin1Char('/') + QLatin1String(file)), file);
        QFile desktop(root + QStringLiteral("/usr/share/applications/orvante.desktop"));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray entry = desktop.readAll();
        // The newlines on both sides make each a whole line, so a longer Exec or Icon value does
        // not match.
        QVERIFY(entry.contains("\nExec=orvante\n") && entry.contains("\nIcon=orvante\n"));

        // The installed database tool makes a database at the program's schema step.
        const orv::ConnectionTarget server = testServer();
        r = run(bin + QStringLiteral("orvante-db"),
                {QStringLiteral("init"), QStringLiteral("--host"), server.host,
                 QStringLiteral("--dbname"), dbname, QStringLiteral("--password-stdin")},
                "admin\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

        // A workstation with one service on it; the installed program starts offscreen and
        // finds the database, its logon and the report program beside it.
        const QString home = dir.filePath(QStringLiteral("ws"));
        QVERIFY(QDir().mkpath(home));
        QFile service(home + QStringLiteral("/pg_service.conf"));
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write(
            QStringLiteral("[KORIVA]\nhost=%1\ndbname=%2\n").arg(server.host, dbname).toUtf8());
        service.close();
        orv::Workstation(home).writeconnfile(QStringLiteral("KORIVA"), QString(), QString(),
                                             QStringLiteral("WINDOWS"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVANTE_HOME"), home);
        // A path inside the temporary folder that is never created here.
        env.insert(QStringLiteral("ORVANTE_SYSTEM_DIR"), dir.filePath(QStringLiteral("none")));
        // The offscreen platform lets the windowed program start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        r = run(bin + QStringLiteral("orvante"), {QStringLiteral("--check")}, {}, env);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        // Exactly three non-empty lines: the one service, the database at the latest schema step,
        // and the report program found in the unpacked bin folder rather than in the build folder.
        QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("Services: KORIVA"),
                              QStringLiteral("Database KORIVA: schema step %1 of %1")
                                  .arg(orv::Schema::latestVersion()),
                              QStringLiteral("Report program: ") + bin +
                                  QStringLiteral("orvante-report")}));
    }
};

ORV_TEST(Package)
#include "tst_Package.moc"
