#pragma once

// The program's start-up objects on a workstation whose one alias points at a database,
// driven as a user drives them; ShellHarness points it at a fresh copy of the test database.

#include "Db.h"
#include "GuardedApplication.h"
#include "Modal.h"
#include "Scrambler.h"
#include "ScriptedPrompter.h"
#include "Startup.h"
#include "TestDb.h"
#include "Workstation.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace orv::test {

inline const QString kAlias = QStringLiteral("KORITEST");
// The working day a log-in picks (BS 2083/08/27) and its fiscal year, which the harness makes
// the database's current one, whatever the day of the run.
inline const QDate kWorkingDay(2026, 12, 13);
inline const QString kFiscalYear = QStringLiteral("FY8384");

// A workstation whose one alias points at the database dbname on host, with the program's
// start-up objects on it.
class ShellWorkstation {
public:
    // aliasFile, when given, is the workstation's AliasName.txt.
    ShellWorkstation(const QString& host, const QString& dbname, const QByteArray& aliasFile = {}) {
        const QString home = this->home();
        qputenv("ORVANTE_SYSTEM_DIR", (m_dir.path() + QStringLiteral("/none")).toLocal8Bit());
        workstation = std::make_unique<Workstation>(home);
        workstation->prepareFolders();
        QFile service(workstation->serviceFile());
        if (service.open(QIODevice::WriteOnly))
            service.write(
                QStringLiteral("[%1]\nhost=%2\ndbname=%3\n").arg(kAlias, host, dbname).toUtf8());
        service.close();
        // The report program is never started from a test.
        QFile conf(workstation->settings().filePath());
        if (conf.open(QIODevice::WriteOnly))
            conf.write(QStringLiteral("[report]\nprogram=%1/no-such-report-program\n")
                           .arg(m_dir.path())
                           .toUtf8());
        conf.close();
        workstation->writeconnfile(kAlias, QString(), QString(), QStringLiteral("WINDOWS"));
        if (!aliasFile.isEmpty()) {
            QFile aliases(workstation->aliasFile());
            if (aliases.open(QIODevice::WriteOnly))
                aliases.write(aliasFile);
        }
        startup = std::make_unique<Startup>(*workstation, prompter);
        // The screen kit's own messages come here too, as the program's come to its prompter.
        GuardedApplication::setPrompter(&prompter);
    }

    ~ShellWorkstation() {
        GuardedApplication::setPrompter(nullptr);
        setModalDriver({});
        startup.reset();
    }

    // The workstation folder.
    QString home() const { return m_dir.path() + QStringLiteral("/ws"); }

    template <class T> T* login(const char* name) const {
        return startup->login.findChild<T*>(QLatin1String(name));
    }

    // Shows the dialog and leaves the alias list for the date, which opens the database.
    void openDatabase() {
        startup->show();
        startup->login.activateWindow();
        // A display without a window manager never activates a window by itself.
        if (!QTest::qWaitForWindowActive(&startup->login, 2000))
            QApplication::setActiveWindow(&startup->login);
        QVERIFY(startup->login.isActiveWindow());
        auto* aliases = login<QComboBox>("ComboBox1");
        QVERIFY(aliases->hasFocus());
        QCOMPARE(aliases->currentText(), kAlias);
        QTest::keyClick(aliases, Qt::Key_Return);
        QVERIFY(login<QDateEdit>("DateTimePicker1")->hasFocus());
    }

    // Types a user name and leaves the field with Enter.
    void enterUser(const QString& name) {
        auto* user = login<QLineEdit>("edtUserName");
        user->setFocus();
        user->clear();
        QTest::keyClicks(user, name);
        QTest::keyClick(user, Qt::Key_Return);
    }

    // Types the password and presses Enter, which presses "&Login".
    void enterPassword(const QString& password) {
        auto* edit = login<QLineEdit>("Edit1");
        edit->clear();
        QTest::keyClicks(edit, password);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Logs in on the working day.
    void logIn(const QString& user, const QString& password) {
        openDatabase();
        login<QDateEdit>("DateTimePicker1")->setDate(kWorkingDay);
        enterUser(user);
        enterPassword(password);
    }

    ScriptedPrompter prompter;
    std::unique_ptr<Workstation> workstation;
    std::unique_ptr<Startup> startup;

private:
    QTemporaryDir m_dir;
};

// A fresh copy of the test database, made before the workstation that points at it.
struct FreshTestDb {
    TestDb db;
    // The program closes and reopens dKoriva; checks go through a connection of their own.
    QSqlDatabase check = db.open(QStringLiteral("harness"));
};

class ShellHarness : public FreshTestDb, public ShellWorkstation {
public:
    explicit ShellHarness(const QByteArray& aliasFile = {})
        : ShellWorkstation(db.target().host, db.name(), aliasFile) {
        exec(QStringLiteral("update config set value=(select prefix from fiscalyr where "
                            "fiscalyear='%1') where item='PREFIX'")
                 .arg(kFiscalYear));
    }

    // A user with a password stored the way the user screens store it.
    void addUser(int id, const QString& name, const QString& password,
                 const QString& status = QStringLiteral("Active"), int onlineUser = 0) {
        SqlQuery q(check);
        q.prepare(QStringLiteral("insert into userlist (userid, loginid, username, password, "
                                 "status, online_user) values (:id, :name, :name, :pw, :status, "
                                 ":online)"))
            .bind(QStringLiteral(":id"), id)
            .bind(QStringLiteral(":name"), name)
            .bind(QStringLiteral(":pw"),
                  storedpassword(password, workstation->settings().databaseKey()))
            .bind(QStringLiteral(":status"), status)
            .bind(QStringLiteral(":online"), onlineUser)
            .exec();
    }

    QVariant value(const QString& sql) const { return scalar(sql, {}, check); }
    void exec(const QString& sql) const { execScript(check, sql); }
};

} // namespace orv::test
