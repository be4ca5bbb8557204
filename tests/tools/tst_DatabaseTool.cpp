/*
 * Runs the built database tool as a separate process, feeding the administrator's password either
 * from a file or on standard input, and checks one of two outcomes for each row. A refused
 * password must give exit code 1, exactly one line of output naming where the line came from, and
 * no database. An accepted one must leave the expected stored form in userid 1 of the new
 * database. Each row uses a fresh database name, and an accepted row drops its database when the
 * row ends. The two helpers each open a named connection, read one value and remove the connection
 * again.
 */
#include "Db.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using orv::test::testServer;

namespace {

// Counts matching rows in the server's pg_database catalogue, so the answer does not depend on
// being able to connect to the database being asked about.
bool databaseExists(const QString& name) {
    const QString connection = QStringLiteral("tool-check");
    bool found = false;
    {
        QSqlDatabase db = orv::openConnection(connection, testServer());
        found = orv::scalar(QStringLiteral("select count(*) from pg_database where datname=:n"),
                            {{QStringLiteral(":n"), name}}, db)
                    .toInt() > 0;
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return found;
}

// Reads the stored password of userid 1 as text through a connection to the named database itself,
// with the same open, read and remove pattern as databaseExists.
QString adminPassword(const QString& dbname) {
    const QString connection = QStringLiteral("tool-admin");
    QString stored;
    {
        QSqlDatabase db = orv::openConnection(connection, testServer(dbname));
        stored = orv::scalar(QStringLiteral("select password from userlist where userid=1"), {}, db)
                     .toString();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return stored;
}

} // namespace

// The database tool, run as a separate program the way an installer runs it.
class DatabaseTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The administrator's password by file or on standard input is the first line as given;
    // an empty line, a NUL byte or text that is not UTF-8 is refused before any database is
    // made. Stored forms use the shipped database key; the login upper-cases passwords.
    void passwordLines_data() {
        // An empty "refusal" means the tool must succeed and "stored" holds the expected stored
        // text; a non-empty one means it must fail and "stored" is unused.
        QTest::addColumn<bool>("stdinput");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal"); // %1: where the line came from
        QTest::addColumn<QString>("stored");
        const QString empty = QStringLiteral(
            "The administrator's password must not be empty: the first line of %1 is empty.");
        const QString nul = QStringLiteral(
            "The first line of %1 holds a NUL byte, which a password cannot contain.");
        const QString notUtf8 = QStringLiteral("The first line of %1 is not UTF-8 text.");
        // Only the first line counts, so "second line" must never reach the stored form, while the
        // blanks around and between the words must.
        QTest::newRow("file: blanks inside and at the edges kept, CR LF dropped")
            << false << QByteArray("  two  words \r\nsecond line\n") << QString()
            << QStringLiteral("115,115,7,4,28,115,115,4,28,1,23,0,115,");
        QTest::newRow("stdin: no line end, a tab kept")
            << true << QByteArray("\tpass word") << QString()
            << QStringLiteral("90,3,18,0,0,115,4,28,1,23,");
        QTest::newRow("stdin: UTF-8")
            << true << QByteArray("\xc3\xa9 x\n") << QString() << QStringLiteral("154,115,11,");
        QTest::newRow("file: empty first line")
            << false << QByteArray("\nsecret\n") << empty << QString();
        QTest::newRow("file: empty file") << false << QByteArray() << empty << QString();
        QTest::newRow("file: only CR LF") << false << QByteArray("\r\n") << empty << QString();
        QTest::newRow("stdin: nothing") << true << QByteArray() << empty << QString();
        // The explicit length keeps the embedded NUL; the plain char pointer constructor would
        // stop at it and the row would test "ab" instead.
        QTest::newRow("file: NUL byte") << false << QByteArray("ab\0cd\n", 6) << nul << QString();
        QTest::newRow("stdin: NUL byte") << true << QByteArray("\0abc\n", 5) << nul << QString();
        QTest::newRow("file: not UTF-8")
            << false << QByteArray("pa\xffss\n") << notUtf8 << QString();
        QTest::newRow("stdin: cut UTF-8 sequence")
            << true << QByteArray("pa\xe0\xa4\n") << notUtf8 << QString();
    }
    void passwordLines() {
        QFETCH(bool, stdinput);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        // Id128 gives 32 hex digits without braces or dashes; 16 of them keep each row's name
        // distinct, so a database left by an earlier failed row cannot make a later one look
        // refused or created.
        const QString dbname =
            QStringLiteral("t_tool_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        QStringList args{QStringLiteral("init"), QStringLiteral("--host"), testServer().host,
                         QStringLiteral("--dbname"), dbname};
        const QString file = m_dir.filePath(QStringLiteral("password.txt"));
        if (stdinput) {
            args << QStringLiteral("--password-stdin");
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            args << QStringLiteral("--password-file") << file;
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No orvante.conf: the shipped keys.
        env.insert(QStringLiteral("ORVANTE_HOME"), m_dir.filePath(QStringLiteral("home")));
        p.setProcessEnvironment(env);
        // Merged channels, so the refusal text is compared whichever stream the tool writes it to.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ORVANTE_BINARY_DIR "/orvante-db"), args);
        QVERIFY(p.waitForStarted());
        // The bytes go in only after the process has started, and the write channel is closed even
        // when nothing was written, so the tool sees end of input; without that, the "nothing" and
        // "no line end" rows would wait for more input.
        if (stdinput)
            p.write(bytes);
        p.closeWriteChannel();
        // Five minutes, since an accepted row makes a whole database.
        QVERIFY(p.waitForFinished(300000));
        const QString out = QString::fromUtf8(p.readAll());

        if (!refusal.isEmpty()) {
            QCOMPARE(p.exitCode(), 1);
            QCOMPARE(out, QStringLiteral("orvante-db: ") +
                              refusal.arg(stdinput ? QStringLiteral("standard input") : file) +
                              QLatin1Char('\n'));
            // Proves the refusal came before any database was made, not after a partial one.
            QVERIFY(!databaseExists(dbname));
            return;
        }
        // The guard is set before the exit code is checked, so even a failing QVERIFY2, which
        // returns early, still drops whatever the tool made.
        const auto drop = qScopeGuard([&] {
            orv::test::adminExec(
                QStringLiteral("drop database if exists %1 with (force)").arg(dbname));
        });
        QVERIFY2(p.exitCode() == 0, qPrintable(out));
        QCOMPARE(adminPassword(dbname), stored);
    }
};

ORV_TEST(DatabaseTool)
#include "tst_DatabaseTool.moc"
