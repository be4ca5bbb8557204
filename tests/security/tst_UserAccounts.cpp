/*
 * Qt Test cases for UserPosting. validate returns the Refusals for a UserDocument, and post writes
 * the document into userlist and returns the user id. Each Fixture opens a fresh TestDb and takes
 * the scrambling key from a Workstation in a temporary folder. Its session acts as user 1 on
 * Postgres. newUser fills a document whose verify equals its password; storedPlain reads the
 * stored password back unscrambled. The cases cover password rules, id numbering, edits that keep
 * the password, protection of user 1, photo copying, and two connections adding users at once.
 */
#include "DataAccess.h"
#include "Db.h"
#include "Dialect.h"
#include "Scrambler.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"
#include "UserFunction.h"
#include "UserPosting.h"
#include "Workstation.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace orv;
using orv::test::TestDb;

namespace {

struct Fixture {
    TestDb db;
    QTemporaryDir dir;
    Workstation workstation{dir.path()};
    Session session;
    quint8 key = workstation.settings().databaseKey();

    Fixture() {
        session.gDatabase = QStringLiteral("POSTGRES");
        session.gUserId = 1;
    }

    // Login id and user name are the same text, and verify equals password, so only the password
    // rules can refuse.
    UserDocument newUser(const QString& name, const QString& password) const {
        UserDocument doc;
        doc.loginid = name;
        doc.username = name;
        doc.password = password;
        doc.verify = password;
        doc.flags = newUserFlags();
        return doc;
    }
    // Defaults to the main connection; a new UserPosting is built for each call.
    int post(const UserDocument& doc, const QSqlDatabase& on = mainDb()) {
        return UserPosting(doc, session, key).post(on);
    }
    // Reads the scrambled password of userId through a bound parameter and unscrambles it with the
    // fixture key.
    QString storedPlain(int userId) const {
        return plainpassword(scalar(QStringLiteral("select password from userlist where userid=:u"),
                                    {{QStringLiteral(":u"), userId}})
                                 .toString(),
                             key);
    }
};

} // namespace

class UserAccounts : public QObject {
    Q_OBJECT

private slots:
    // field names the control of the single expected refusal, and message its text; both are empty
    // when the document is accepted.
    void passwordRules_data() {
        QTest::addColumn<QString>("passCheck");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        const QString shortText = QStringLiteral("Password Length Maximum 5");
        const QString mixText = QStringLiteral("Compulsory Numeric / Alpha Value (More Than One)");
        // Four characters are refused and five are accepted.
        QTest::newRow("four characters") << "NO"
                                         << "abcd"
                                         << "abcd"
                                         << "edtPw" << shortText;
        QTest::newRow("five characters") << "NO"
                                         << "abcde"
                                         << "abcde"
                                         << ""
                                         << "";
        QTest::newRow("verify differs") << "NO"
                                        << "abcde"
                                        << "abcdf"
                                        << "edtverify"
                                        << "Please Verify Password!";
        // Under the check, three letters with two digits pass, while a single digit or a single
        // letter is refused.
        QTest::newRow("check: 3 letters 2 digits") << "YES"
                                                   << "ab1c2"
                                                   << "ab1c2"
                                                   << ""
                                                   << "";
        QTest::newRow("check: 4 letters 1 digit") << "YES"
                                                  << "abcd1"
                                                  << "abcd1"
                                                  << "edtPw" << mixText;
        QTest::newRow("check: 1 letter 4 digits") << "YES"
                                                  << "a1234"
                                                  << "a1234"
                                                  << "edtPw" << mixText;
    }
    void passwordRules() {
        QFETCH(QString, passCheck);
        QFETCH(QString, password);
        QFETCH(QString, verify);
        QFETCH(QString, field);
        QFETCH(QString, message);
        Fixture f;
        f.session.gPassword_Check = passCheck;
        UserDocument doc = f.newUser(QStringLiteral("HARI"), password);
        doc.verify = verify;
        const Refusals r = UserPosting(doc, f.session, f.key).validate();
        if (message.isEmpty()) {
            // On failure this prints the first refusal; value(0) gives an empty refusal when there
            // is none.
            QVERIFY2(r.isEmpty(), qPrintable(r.value(0).message));
            const int id = f.post(doc);
            // Stored upper-cased, as the login compares.
            QCOMPARE(f.storedPlain(id), password.toUpper());
            return;
        }
        // Exactly one refusal for each refused row.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].field, field);
        QCOMPARE(r[0].message, message);
        // post applies the same rules itself and throws instead of writing.
        QVERIFY_THROWS_EXCEPTION(PostingRefused, f.post(doc));
        // Only user 1 from the test data remains.
        QCOMPARE(scalar(QStringLiteral("select count(*) from userlist")).toInt(), 1);
    }

    void firstUserGetsIdOne() {
        Fixture f;
        // With userlist empty, ids start at 1 and the next is 2; the name "first" is stored as
        // FIRST.
        execScript(mainDb(), QStringLiteral("delete from userlist"));
        QCOMPARE(f.post(f.newUser(QStringLiteral("first"), QStringLiteral("abcde"))), 1);
        QCOMPARE(f.post(f.newUser(QStringLiteral("second"), QStringLiteral("abcde"))), 2);
        QCOMPARE(scalar(QStringLiteral("select username from userlist where userid=1")).toString(),
                 QStringLiteral("FIRST"));
    }

    void editWithoutPasswordChangeKeepsThePassword() {
        Fixture f;
        const int id = f.post(f.newUser(QStringLiteral("ram"), QStringLiteral("first1")));
        // logedin is set so the edit can be seen writing it back to 0.
        execScript(mainDb(), QStringLiteral("update userlist set logedin=1"));
        // An empty password without passwordChange passes validation and leaves the stored FIRST1.
        UserDocument doc = f.newUser(QStringLiteral("ram"), QString());
        doc.mode = EditMode::Edit;
        doc.userid = id;
        doc.designation = QStringLiteral("Support");
        doc.bimapw = QStringLiteral("Ins-Secret9");
        doc.flags[QStringLiteral("supervisor")] = true;
        QVERIFY(UserPosting(doc, f.session, f.key).validate().isEmpty());
        f.post(doc);
        QCOMPARE(f.storedPlain(id), QStringLiteral("FIRST1"));
        SqlQuery q;
        q.exec(QStringLiteral("select logedin, supervisor, designation, ipdcredit, discount from "
                              "userlist where userid=%1")
                   .arg(id));
        QVERIFY(q.next());
        // The edit resets logedin and writes the new supervisor flag and designation.
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toString(), QStringLiteral("Support"));
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toInt(), 0);
        // The outside service's password is kept as typed: the other programs of the house
        // that share this table read it so.
        QCOMPARE(scalar(QStringLiteral("select bimapw from userlist where userid=%1").arg(id))
                     .toString(),
                 QStringLiteral("Ins-Secret9"));
        // loaduser returns bimapw unchanged as well.
        QCOMPARE(loaduser(id).bimapw, QStringLiteral("Ins-Secret9"));
        // With "Password Change" the new one replaces it.
        doc.passwordChange = true;
        doc.password = doc.verify = QStringLiteral("second2");
        f.post(doc);
        QCOMPARE(f.storedPlain(id), QStringLiteral("SECOND2"));
    }

    void userOneIsProtected() {
        Fixture f;
        UserDocument doc = f.newUser(QStringLiteral("BOSS"), QString());
        doc.mode = EditMode::Edit;
        doc.userid = 1;
        // User 2 editing user 1 is refused.
        f.session.gUserId = 2;
        QVERIFY_THROWS_EXCEPTION(PostingRefused, f.post(doc));
        // User 1 may edit himself, but his name stays.
        f.session.gUserId = 1;
        // As user 1 the post succeeds, but the stored name stays ADMIN, not BOSS.
        f.post(doc);
        QCOMPARE(scalar(QStringLiteral("select username from userlist where userid=1")).toString(),
                 QStringLiteral("ADMIN"));
    }

    void photoIsCopiedUnderTheUserId() {
        Fixture f;
        QTemporaryDir images;
        const QString picture = images.filePath(QStringLiteral("chosen.jpg"));
        // An 8 by 8 image is saved as the chosen photo.
        QImage(8, 8, QImage::Format_RGB32).save(picture);
        UserDocument doc = f.newUser(QStringLiteral("gita"), QStringLiteral("abcde"));
        doc.photoFile = picture;
        // Without an image folder there is nowhere to keep it.
        const Refusals r = UserPosting(doc, f.session, f.key).validate();
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].field, QStringLiteral("btnUpload"));
        // Once gImagePath is set, post copies the photo to USER/U-<id>.jpg under it.
        f.session.gImagePath = images.path();
        const int id = f.post(doc);
        QVERIFY(QFile::exists(images.filePath(QStringLiteral("USER/U-%1.jpg").arg(id))));
    }

    // A second administrator saving while the first holds the key lock waits for it and
    // gets the next id; both saves succeed.
    void twoAdministratorsAddAtOnce() {
        Fixture f;
        // A second connection whose transaction stays open until first.commit().
        QSqlDatabase other = f.db.open(QStringLiteral("other"));
        Transaction first(other);
        const Dialect d = Dialect::of(f.session);
        // Taking the next id inside that transaction gets the lock the second save must wait for.
        const int firstId =
            nextnumber(d, QStringLiteral("userlist"), QStringLiteral("userid"), {}, other);
        // The row is inserted but not committed, so the second save cannot see it yet.
        execScript(other, QStringLiteral("insert into userlist (userid, username) values (%1, "
                                         "'FIRST')")
                              .arg(firstId));
        int secondId = 0;
        QString failure;
        const ConnectionTarget target = f.db.target();
        const UserDocument doc = f.newUser(QStringLiteral("second"), QStringLiteral("abcde"));
        // A third connection, outside both transactions, is used only to look at pg_locks.
        QSqlDatabase watch = f.db.open(QStringLiteral("watch"));
        // A Qt connection may be used only in the thread that created it, so the thread opens its
        // own under a separate name.
        std::thread second([&] {
            const QString name = QStringLiteral("second-admin");
            {
                // Exceptions are caught into failure because an exception leaving the thread
                // function would call std::terminate.
                try {
                    QSqlDatabase c = openConnection(name, target);
                    secondId = UserPosting(doc, f.session, f.key).post(c);
                    c.close();
                } catch (const std::exception& e) {
                    failure = QString::fromUtf8(e.what());
                }
            }
            // The inner scope has already destroyed c, so no QSqlDatabase still refers to the name
            // when it is removed.
            QSqlDatabase::removeDatabase(name);
        });
        // Commit only once the second save waits on the lock.
        for (int i = 0; i < 500; ++i) {
            // A lock that is not granted means a session is waiting, here the second save.
            if (scalar(QStringLiteral("select count(*) from pg_locks where not granted"), {}, watch)
                    .toInt() > 0)
                break;
            QTest::qWait(20);
        }
        // Committing frees the lock; the waiting save then sees firstId and takes the next number.
        first.commit();
        second.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The second save gets the id right after the first.
        QCOMPARE(secondId, firstId + 1);
    }
};

ORV_TEST(UserAccounts)
#include "tst_UserAccounts.moc"
