// The program's resident memory on the demo data of a real-sized house: at the main menu
// after logging in (its dashboards filled), and after every screen of the menu was opened
// once. Goals: 80 MB at the main menu, 150 MB after every screen.
//
// Needs ORVANTE_BENCH_PGHOST and ORVANTE_BENCH_DBNAME, a database filled by "orvante-db
// demo"; bench/run sets them.

#include "AppSettings.h"
#include "MainMenufrm.h"
#include "MenuTour.h"
#include "Screens.h"
#include "ScriptedPrompter.h"
#include "Startup.h"
#include "Workstation.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <libpq-fe.h>
#include <stdexcept>

using namespace orv;

namespace {

const QString kAlias = QStringLiteral("KORIBENCH");

// VmRSS or VmHWM of this process, in MB.
double statusMb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// A demo user of the management, who has every item of the menu; the password is the name.
QString managementUser(const QString& host, const QString& dbname) {
    const QByteArray conninfo = "host='" + host.toUtf8() + "' dbname='" + dbname.toUtf8() + "'";
    PGconn* conn = PQconnectdb(conninfo.constData());
    PGresult* res = PQexec(conn, "select u.username from userlist u join emplist e on e.userid = "
                                 "u.userid where e.department = 4 and u.status = 'Active' and "
                                 "coalesce(u.online_user, 0) = 0 order by u.userid limit 1");
    QString user;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0)
        user = QString::fromUtf8(PQgetvalue(res, 0, 0));
    PQclear(res);
    PQfinish(conn);
    if (user.isEmpty())
        throw std::runtime_error("the demo data has no active user of the management");
    return user;
}

} // namespace

int main(int argc, char** argv) {
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type != QtDebugMsg && type != QtInfoMsg &&
                !message.contains(QLatin1String("does not support propagateSizeHints")))
                previous(type, context, message);
        });
    QApplication app(argc, argv);
    const QString host = qEnvironmentVariable("ORVANTE_BENCH_PGHOST");
    const QString dbname = qEnvironmentVariable("ORVANTE_BENCH_DBNAME");
    if (host.isEmpty() || dbname.isEmpty()) {
        std::fprintf(stderr, "bench_memory: set ORVANTE_BENCH_PGHOST and ORVANTE_BENCH_DBNAME "
                             "(bench/run does)\n");
        return 2;
    }
    try {
        const QString user = managementUser(host, dbname);
        // A workstation of its own with the benchmark database as its one alias, and the
        // installation's settings (the demo users' passwords are stored with its keys) but
        // for the report program, which is never started.
        QTemporaryDir dir;
        const QString home = dir.path() + QStringLiteral("/home");
        QDir().mkpath(home);
        const QString given = AppSettings().filePath();
        const QString settings = home + QStringLiteral("/orvante.conf");
        if (QFile::exists(given) && !QFile::copy(given, settings))
            throw std::runtime_error("cannot copy the installation's settings");
        {
            QSettings conf(settings, QSettings::IniFormat);
            conf.setValue(QStringLiteral("report/program"),
                          dir.path() + QStringLiteral("/no-report-program"));
        }
        qputenv("ORVANTE_SYSTEM_DIR", (dir.path() + QStringLiteral("/none")).toLocal8Bit());
        qputenv("ORVANTE_HOME", home.toLocal8Bit());
        Workstation workstation(home);
        workstation.prepareFolders();
        {
            QFile service(workstation.serviceFile());
            if (!service.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write the workstation's service file");
            service.write(
                QStringLiteral("[%1]\nhost=%2\ndbname=%3\n").arg(kAlias, host, dbname).toUtf8());
        }
        workstation.writeconnfile(kAlias, QString(), QString(), QStringLiteral("WINDOWS"));

        test::ScriptedPrompter prompter;
        Startup startup(workstation, prompter);
        registerScreens(startup, prompter);
        TLoginfrm& login = startup.login;
        startup.show();
        QApplication::setActiveWindow(&login);
        QTest::keyClick(login.findChild<QComboBox*>(QStringLiteral("ComboBox1")), Qt::Key_Return);
        auto* name = login.findChild<QLineEdit*>(QStringLiteral("edtUserName"));
        name->setFocus();
        QTest::keyClicks(name, user);
        QTest::keyClick(name, Qt::Key_Return);
        auto* password = login.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QTest::keyClicks(password, user.toLower());
        QTest::keyClick(password, Qt::Key_Return);
        if (!startup.mainMenu.isVisible())
            throw std::runtime_error("login failed: " +
                                     prompter.texts().join(QLatin1Char('|')).toStdString());
        QApplication::processEvents();
        const double atMenu = statusMb("VmRSS");
        const QStringList opened = test::openEveryScreen(startup.mainMenu);
        QApplication::processEvents();
        const double afterScreens = statusMb("VmRSS");
        std::printf("resident at the main menu:        %7.1f MB (goal 80)\n", atMenu);
        std::printf("resident after %2lld screens opened: %7.1f MB (goal 150), peak %.1f MB\n",
                    static_cast<long long>(opened.size()), afterScreens, statusMb("VmHWM"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_memory: %s\n", e.what());
        return 1;
    }
    return 0;
}
