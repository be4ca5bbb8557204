/*
 * Qt Test cases for the change-password screen, the master-password dialog and the screen that
 * changes the master password or a named password. Each Fixture opens a fresh TestDb and a
 * Workstation in a temporary folder whose settings supply the scrambling key. It stores user 1's
 * password and the master password KEYMASTER, and adds BACKUP and ACCOUNTS to password_bank, all
 * through storedpassword. Tests read values back with plainpassword or typepassword. Screens are
 * typed into box by box, pressing Enter in each as a user does, and the prompter records every
 * message shown.
 */
#include "Db.h"
#include "Modal.h"
#include "PasswordFunction.h"
#include "PasswordScreens.h"
#include "Scrambler.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TestDb.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace orv;
using orv::test::ScriptedPrompter;
using orv::test::TestDb;

namespace {

struct Fixture {
    TestDb db;
    QTemporaryDir dir;
    // Declared after dir, so it is built after dir and dir.path() is already valid; moving the
    // members would break that order.
    Workstation workstation{dir.path()};
    ScriptedPrompter prompter;
    Session session;
    // Read after workstation is built; the same key scrambles every stored value and unscrambles
    // it on read.
    quint8 key = workstation.settings().databaseKey();

    // User 1's stored password defaults to "ADMIN".
    explicit Fixture(const QString& userPassword = QStringLiteral("ADMIN")) {
        session.gDatabase = QStringLiteral("POSTGRES");
        session.gUserId = 1;
        store(QStringLiteral("update userlist set password=:pw where userid=1"), userPassword);
        store(QStringLiteral("update config set value=:pw where item='MASTER'"),
              QStringLiteral("KEYMASTER"));
        // BACKUP is inserted before ACCOUNTS, with the plain values BK1 and AC1.
        SqlQuery q;
        q.prepare(QStringLiteral("insert into password_bank (particular, password) values "
                                 "('BACKUP', :b), ('ACCOUNTS', :a)"))
            .bind(QStringLiteral(":b"), storedpassword(QStringLiteral("BK1"), key))
            .bind(QStringLiteral(":a"), storedpassword(QStringLiteral("AC1"), key))
            .exec();
    }
    // Binds the scrambled form of plain to :pw in sql.
    void store(const QString& sql, const QString& plain) {
        SqlQuery q;
        q.prepare(sql).bind(QStringLiteral(":pw"), storedpassword(plain, key)).exec();
    }
    // Unscrambles the first value that sql returns.
    QString stored(const QString& sql) { return plainpassword(scalar(sql).toString(), key); }

    // Waits for activation because typeAll checks which box has focus before typing.
    static void show(QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }
    static QLineEdit* box(QDialog& d, const char* name) {
        auto* e = d.findChild<QLineEdit*>(QLatin1String(name));
        if (!e)
            qFatal("no control %s", name);
        return e;
    }
    // Types into each box in turn, leaving each with Enter as a user does.
    static void typeAll(QDialog& d, const QStringList& texts) {
        // One text per box, at most three, taken in box order.
        const char* names[] = {"Edit1", "Edit2", "Edit3"};
        for (int i = 0; i < texts.size(); ++i) {
            QLineEdit* e = box(d, names[i]);
            // Focus on each box in turn shows that Enter in the box before moved focus on.
            QVERIFY(e->hasFocus());
            QTest::keyClicks(e, texts[i]);
            QTest::keyClick(e, Qt::Key_Return);
        }
    }
};

} // namespace

class Passwords : public QObject {
    Q_OBJECT

private slots:
    // check sets gPassword_Check; typed holds the old, new and confirmation texts; message is the
    // single expected prompt; kept is the password stored afterwards.
    void changePassword_data() {
        QTest::addColumn<QString>("check");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        const QString changed = QStringLiteral("Password Has Been Changed");
        QTest::newRow("changed, letter case kept")
            << "NO" << QStringList{"ADMIN", "NewPw", "NewPw"} << changed << "NewPw";
        // Stored in capitals, the old password is still accepted as the user chose it.
        QTest::newRow("old password in small letters")
            << "NO" << QStringList{"admin", "NewPw", "NewPw"} << changed << "NewPw";
        // A wrong old password leaves ADMIN stored.
        QTest::newRow("wrong old password")
            << "NO" << QStringList{"admi", "NewPw", "NewPw"} << "Check Old Password"
            << "ADMIN";
        // The new password and its confirmation must match case for case.
        QTest::newRow("confirmation differs in case")
            << "NO" << QStringList{"ADMIN", "NewPw", "newpw"} << "Password Does not Match"
            << "ADMIN";
        // Without the check, even one character is accepted.
        QTest::newRow("one character without the check")
            << "NO" << QStringList{"ADMIN", "x", "x"} << changed << "x";
        // Under the check, a password of letters only is refused.
        QTest::newRow("letters only under the check")
            << "YES" << QStringList{"ADMIN", "abcdef", "abcdef"}
            << "Compulsory Numeric / Alpha Value (More Than One)"
            << "ADMIN";
        QTest::newRow("letters and digits under the check")
            << "YES" << QStringList{"ADMIN", "ab12", "ab12"} << changed << "ab12";
    }
    void changePassword() {
        QFETCH(QString, check);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        Fixture f;
        f.session.gPassword_Check = check;
        TChangePw_frm screen(f.session, f.prompter, f.key);
        Fixture::show(screen);
        QCOMPARE(screen.windowTitle(), QStringLiteral("Change Password"));
        Fixture::typeAll(screen, typed);
        QCOMPARE(f.prompter.texts(), QStringList{message});
        // The screen closes only when the change succeeds.
        const bool done = message == QLatin1String("Password Has Been Changed");
        QCOMPARE(screen.isVisible(), !done);
        // The letters-and-digits refusal carries the screen's own caption; every other refusal is
        // shown as a warning.
        if (message.startsWith(QLatin1String("Compulsory")))
            QCOMPARE(f.prompter.shown.first().caption, QStringLiteral("Change Passowrd"));
        else if (!done)
            QCOMPARE(f.prompter.shown.first().kind, QStringLiteral("warning"));
        // kept is compared as typed, so "NewPw" shows the change keeps letter case.
        QCOMPARE(f.stored(QStringLiteral("select password from userlist where userid=1")), kept);
    }

    // master is the stored value, typed is the text entered, ok is the dialog's expected verdict.
    void masterPasswordDialog_data() {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::newRow("as stored") << "KEYMASTER"
                                   << "KEYMASTER" << true;
        QTest::newRow("any letter case") << "KEYMASTER"
                                         << "KeyMaster" << true;
        QTest::newRow("wrong") << "KEYMASTER"
                               << "KEYMASTE" << false;
        QTest::newRow("empty") << "KEYMASTER"
                               << "" << false;
        // With no master set, even an empty entry is refused.
        QTest::newRow("never set") << ""
                                   << "" << false;
    }
    void masterPasswordDialog() {
        QFETCH(QString, master);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        Fixture f;
        f.store(QStringLiteral("update config set value=:pw where item='MASTER'"), master);
        TMasterPw_frm dialog(f.prompter, f.key);
        Fixture::show(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Password"));
        QTest::keyClicks(Fixture::box(dialog, "Edit1"), typed);
        QTest::keyClick(Fixture::box(dialog, "Edit1"), Qt::Key_Return);
        // Return closes the dialog whether the password was right or wrong.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.masterpasswordok(), ok);
        QCOMPARE(f.prompter.texts(),
                 ok ? QStringList{} : QStringList{"Invalid Password, Please Try Again"});
    }

    // Closed any other way, or shown again after a right password, it is not confirmed.
    void masterPasswordDialogEscaped() {
        Fixture f;
        TMasterPw_frm dialog(f.prompter, f.key);
        Fixture::show(dialog);
        QTest::keyClicks(Fixture::box(dialog, "Edit1"), QStringLiteral("keymaster"));
        QTest::keyClick(Fixture::box(dialog, "Edit1"), Qt::Key_Return);
        QVERIFY(dialog.masterpasswordok());
        Fixture::show(dialog);
        QTest::keyClick(Fixture::box(dialog, "Edit1"), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.masterpasswordok());
        // This driver rejects the dialog that confirm opens, so confirm returns false.
        setModalDriver([](QDialog& d) {
            d.show();
            d.reject();
            return d.result();
        });
        QVERIFY(!TMasterPw_frm::confirm(f.prompter, f.key));
        setModalDriver({});
    }

    // type is the combo entry chosen; message is empty on success, in which case no prompt is
    // expected.
    void masterPasswordSetup_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kept");
        // The confirmation "OPEN2" matches the new "open2" here, and the value is stored as OPEN2.
        QTest::newRow("master changed, stored in capitals")
            << "Master Password" << QStringList{"keymaster", "open2", "OPEN2"} << QString()
            << "OPEN2";
        QTest::newRow("master, wrong old")
            << "Master Password" << QStringList{"KEY", "open2", "open2"} << "Check Old Password"
            << "KEYMASTER";
        QTest::newRow("master, confirmation differs")
            << "Master Password" << QStringList{"KEYMASTER", "open2", "open3"}
            << "Password Does not Match"
            << "KEYMASTER";
        // "bk1" is accepted as BACKUP's old password BK1, and "Safe9" is stored as SAFE9.
        QTest::newRow("named password changed")
            << "BACKUP" << QStringList{"bk1", "Safe9", "safe9"} << QString() << "SAFE9";
        // AC1 belongs to ACCOUNTS, not BACKUP, so it is refused.
        QTest::newRow("named password, wrong old")
            << "BACKUP" << QStringList{"AC1", "Safe9", "Safe9"} << "Check Old Password"
            << "BK1";
    }
    void masterPasswordSetup() {
        QFETCH(QString, type);
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, kept);
        Fixture f;
        TMasterPwSetup_frm screen(f.session, f.prompter, f.key);
        Fixture::show(screen);
        auto* types = screen.findChild<QComboBox*>(QStringLiteral("cboPassword"));
        QCOMPARE(types->currentText(), QStringLiteral("Master Password"));
        QStringList listed;
        for (int i = 0; i < types->count(); ++i)
            listed << types->itemText(i);
        // ACCOUNTS comes before BACKUP, although BACKUP was inserted first.
        QCOMPARE(listed, (QStringList{"Master Password", "ACCOUNTS", "BACKUP"}));
        types->setCurrentText(type);
        Fixture::typeAll(screen, typed);
        QCOMPARE(f.prompter.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        // The screen stays open after any refusal.
        QCOMPARE(screen.isVisible(), !message.isEmpty());
        // typepassword gives the plain stored value for the chosen type.
        QCOMPARE(typepassword(type, f.key), kept);
        // The other passwords stay as they were.
        QCOMPARE(typepassword(QStringLiteral("ACCOUNTS"), f.key), QStringLiteral("AC1"));
    }

    // Saves a picture of each of the three screens, and only when ORVANTE_SCREENSHOT_DIR is set.
    void picture() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR is not set");
        Fixture f;
        TChangePw_frm a(f.session, f.prompter, f.key);
        TMasterPw_frm b(f.prompter, f.key);
        TMasterPwSetup_frm c(f.session, f.prompter, f.key);
        int i = 0;
        for (QDialog* d :
             {static_cast<QDialog*>(&a), static_cast<QDialog*>(&b), static_cast<QDialog*>(&c)}) {
            Fixture::show(*d);
            // The pre-increment numbers the files password-1.png to password-3.png.
            QVERIFY(d->grab().save(dir + QStringLiteral("/password-%1.png").arg(++i)));
        }
    }
};

ORV_TEST(Passwords)
#include "tst_Passwords.moc"
