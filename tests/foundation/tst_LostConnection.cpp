// A connection that went away: every way of running a statement says so (and so offers to
// reconnect), and an action of several reads says it once.

#include "Calendar.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using orv::DbError;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

// The two texts showError puts to the prompter for a lost connection; the second is the question
// answered No below.
const QString kLost = QStringLiteral("The connection to the database was lost.");
const QString kReconnect = QStringLiteral("Reconnect to the database now?");

enum class Way { Statement, Prepared, KeptLookup, Transaction };

// Each Way reaches the server by a different path; for Transaction, building the object is the
// whole use, since it ends at break.
void runOn(Way way, const QSqlDatabase& db) {
    switch (way) {
    case Way::Statement:
        orv::SqlQuery(db).exec(QStringLiteral("select 1"));
        break;
    case Way::Prepared:
        orv::scalar(QStringLiteral("select :n"), {{QStringLiteral(":n"), 1}}, db);
        break;
    case Way::KeptLookup:
        orv::adtobs(QDate(2024, 5, 15), db);
        break;
    case Way::Transaction:
        orv::Transaction t(db);
        break;
    }
}

} // namespace

class LostConnection : public QObject {
    Q_OBJECT

private slots:
    void closedConnectionFailsAsALostOne_data() {
        QTest::addColumn<int>("wayNumber");
        QTest::newRow("statement") << int(Way::Statement);
        QTest::newRow("prepared statement") << int(Way::Prepared);
        QTest::newRow("kept look-up") << int(Way::KeptLookup);
        QTest::newRow("transaction") << int(Way::Transaction);
    }
    void closedConnectionFailsAsALostOne() {
        QFETCH(int, wayNumber);
        const Way way = Way(wayNumber);
        TestDb db;
        // First on the working connection, so each way is shown to succeed before the close.
        runOn(way, db.db());
        // As after a failed reconnect: the connection is there, closed.
        QSqlDatabase closed = db.db();
        closed.close();
        // Stays false if the call on the closed connection returns normally, so a silent success
        // fails the test.
        bool lost = false;
        try {
            runOn(way, closed);
        } catch (const DbError& e) {
            lost = e.connectionLost();
            QCOMPARE(e.message(), kLost);
        }
        QVERIFY(lost);
    }

    void firstErrorOnlyWhileTheScopeLives() {
        QTemporaryDir home;
        // Points the log at the temporary directory, so orvante.log can be read below.
        qputenv("ORVANTE_HOME", home.path().toLocal8Bit());
        ScriptedPrompter prompter;
        // The reconnect question is answered No every time it is asked.
        prompter.always.insert(kReconnect, orv::Prompter::Answer::No);
        const DbError lost =
            DbError::fromServer(QStringLiteral("server closed the connection unexpectedly"), {},
                                QStringLiteral("select 1"));
        const DbError refused =
            DbError::fromServer(QStringLiteral("ERROR: duplicate key"), QStringLiteral("23505"),
                                QStringLiteral("insert"));
        {
            const orv::FirstErrorOnly once;
            orv::showError(prompter, lost);
            {
                const orv::FirstErrorOnly inner;
                orv::showError(prompter, lost);
            }
            orv::showError(prompter, refused);
        }
        // Only the first error in the outer scope reached the prompter; the nested scope's copy
        // and the refused error were not shown.
        QCOMPARE(prompter.texts(), (QStringList{kLost, kReconnect}));
        // Each is in the log all the same.
        QFile log(home.filePath(QStringLiteral("orvante.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Three lines: each showError call was logged, whether it was shown or not.
        QCOMPARE(log.readAll().count('\n'), 3);
        // The next action says its own.
        orv::showError(prompter, refused);
        // With the scope ended, refused reaches the prompter as its own message.
        QCOMPARE(prompter.last(), refused.message());
    }
};

ORV_TEST(LostConnection)
#include "tst_LostConnection.moc"
