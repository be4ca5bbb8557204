// The program on a server of its own that stops without warning and comes back: every
// main-menu item, the date dialogs and the dashboards while it is away, then a post once it
// is back.

#include "../shell/ShellHarness.h"
#include "Calendar.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "InvoicePosting.h"
#include "MainMenufrm.h"
#include "PrivateCluster.h"
#include "Screens.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QRegularExpression>

using orv::Prompter;
using orv::test::ShellWorkstation;

namespace {

const QString kReconnect = QStringLiteral("Reconnect to the database now?");
const QString kNotYet = QStringLiteral("The database server cannot be reached yet");
const QString kDbName = QStringLiteral("orvante");

// The items that do nothing, or nothing with the database: Exit closes the program, the
// calculator is another program.
const QStringList kNotDriven =
    QStringLiteral("_15 _27 _29 _30 _31 _32 _34 _35 _38 _39 _40 _49 WebClientInsert").split(' ');

orv::ConnectionTarget target(const QString& host) {
    orv::ConnectionTarget t;
    t.host = host;
    t.dbname = kDbName;
    return t;
}

// A statement on a connection of the test's own, opened and removed around it (also when
// it cannot be opened, so that the program's reconnecting never meets it).
QVariant onOwnConnection(const QString& host, const QString& sql) {
    struct Removed {
        QString name = QStringLiteral("restart-check");
        ~Removed() { QSqlDatabase::removeDatabase(name); }
    } connection;
    QSqlDatabase db = orv::openConnection(connection.name, target(host));
    const QVariant v = orv::scalar(sql, {}, db);
    db.close();
    return v;
}

// Text of the server or of the driver, which a user is never shown.
bool serverText(const QString& text) {
    static const QRegularExpression signs(
        QStringLiteral("server closed|connection to server|no connection to the server|"
                       "could not connect|is the server running|PGSQL|QPSQL|unable to|"
                       "ERROR:|FATAL:|terminating connection|no such file|SQLSTATE|libpq|"
                       "database not open|driver not loaded|not connected"),
        QRegularExpression::CaseInsensitiveOption);
    return signs.match(text).hasMatch();
}

// Runs user actions and checks what each showed; every breach is kept as a finding.
class Watch {
public:
    Watch(orv::test::ScriptedPrompter& prompter, const QString& log)
        : m_prompter(prompter), m_log(log) {}

    // expected: the messages the action shows (0 or 1); offersReconnect: whether it asks to
    // reconnect.
    void step(const QString& name, const std::function<void()>& act, int expected,
              bool offersReconnect) {
        const qsizetype begin = m_prompter.shown.size();
        const qsizetype logBegin = logLines();
        try {
            act();
        } catch (const std::exception& e) {
            findings << name + QStringLiteral(": an exception left the action: ") +
                            QString::fromLocal8Bit(e.what());
        } catch (...) {
            findings << name + QStringLiteral(": an exception left the action");
        }
        // What this action showed, less what the actions inside it showed. Other questions
        // (a report's type) are its ordinary course; the answer to a reconnect belongs to it.
        QStringList messages;
        int reconnects = 0;
        m_claimed.resize(m_prompter.shown.size(), false);
        for (qsizetype i = begin; i < m_prompter.shown.size(); ++i) {
            if (m_claimed[i])
                continue;
            m_claimed[i] = true;
            const auto& s = m_prompter.shown.at(i);
            if (s.kind == QLatin1String("question"))
                reconnects += s.text == kReconnect ? 1 : 0;
            else if (!s.text.startsWith(kNotYet))
                messages << s.text;
        }
        const QString shown = messages.join(QStringLiteral(" | "));
        if (messages.size() != expected)
            findings << name +
                            QStringLiteral(": %1 messages instead of %2: ")
                                .arg(messages.size())
                                .arg(expected) +
                            shown;
        for (const QString& m : messages) {
            if (m.trimmed().remove(QLatin1Char('\r')).isEmpty())
                findings << name + QStringLiteral(": an empty message");
            if (serverText(m))
                findings << name + QStringLiteral(": the server's text shown: ") + m;
        }
        if (reconnects != (offersReconnect ? 1 : 0))
            findings << name + QStringLiteral(": asked to reconnect %1 times").arg(reconnects);
        // What was said about the database is also in the log, with the server's own text.
        if (offersReconnect && logLines() == logBegin)
            findings << name + QStringLiteral(": nothing was logged");
        qInfo("%s: %s%s", qPrintable(name), qPrintable(shown.isEmpty() ? "-" : shown),
              reconnects ? " [reconnect?]" : "");
    }

    qsizetype logLines() const {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().count('\n');
    }
    QString log() const {
        QFile f(m_log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QStringList findings;

private:
    orv::test::ScriptedPrompter& m_prompter;
    QString m_log;
    std::vector<bool> m_claimed;
};

enum class Phase {
    Broken, // the server fell over under the program's connections
    Closed, // Data Connect failed as well: no connection is left
    Back,   // the server is back and the program reconnected
};

// One main-menu item: how it is started and what it says while the server is away.
struct Item {
    QString name;
    int saysWhileDown;  // messages, each offering to reconnect
    int saysWhenUp = 0; // the report items say that the test's report program is missing
};

// Every item that opens a screen or a report, and the firm menu. Data Connect is driven on
// its own: it closes the connections it cannot open.
const QList<Item> kItems{
    {"firm1", 1},
    {"_3", 1},
    {"_5", 1},
    {"_6", 1},
    {"_9", 1},
    {"_11", 1},
    {"DailyWorkSheet", 1},
    {"_14", 1},
    {"_12", 1},
    {"_13", 0}, // reads nothing until Refresh
    {"NewClientVisitStatus", 1},
    {"MonthlyClientVisit", 1},
    {"_4", 1},
    {"_17", 1},
    {"_19", 1},
    {"_51", 1},
    {"_18", 1},
    {"_20", 1},
    {"_21", 1},
    {"_22", 1},
    {"_25", 1},
    {"_53", 1},
    {"_24", 1},
    {"_36", 1},
    {"_37", 1, 1}, // a master password typed: it cannot be checked, or it is refused
    {"_41", 1},
    {"_42", 1},
    {"_43", 0}, // reads nothing until a backup is started
    {"_45", 1},
    {"_46", 1},
    {"_47", 1},
    {"_48", 0}, // reads nothing until a password is saved
    {"_50", 1},
    {"_54", 1},
    {"StaffDailyCensus", 1, 1},
    {"StaffDailySheet", 1, 1},
    {"StaffDueBalanceSummary", 1, 1},
    {"FiscalYearwiseClientDue", 1},
    {"MultipleInvoiceList", 0}, // reads nothing until Refresh
    {"_52", 1},
    {"_55", 0}, // a switch: the charts are turned off or on again without a word
    {"ChequePrint", 1},
    {"QuotationProposals", 0}, // the list is read at the first refresh
    {"QuotationTemplate", 1},
    {"_26", 1},
    {"attendance", 1}, // F6 in the log-in grid
};

} // namespace

class ServerRestart : public QObject {
    Q_OBJECT

    orv::test::PrivateCluster m_server{QStringLiteral("orvante-restart")};

    static QComboBox* combo(QDialog& d, const char* name) {
        return d.findChild<QComboBox*>(QLatin1String(name));
    }
    static void choose(QComboBox* list, int index) {
        // As a user does: the arrow keys on the closed list.
        for (int keys = 0; list->currentIndex() != index && keys < list->count(); ++keys)
            QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    static void type(QDialog& d, const char* field, const QString& text) {
        auto* edit = d.findChild<QLineEdit*>(QLatin1String(field));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void pressSet(QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    }

    // The date-range dialog worked as a user would while the server is away: every switch of
    // the calendar and the mode, Set on BS dates (which needs the calendar table), then Set on
    // AD dates, which needs no database.
    int driveDateRange(QDialog& d, Watch& w, Phase phase) {
        const bool down = phase != Phase::Back;
        const int says = down ? 1 : 0;
        w.step(
            QStringLiteral("Date Range: open"), [&] { d.show(); }, says, down);
        if (!down) {
            pressSet(d);
            if (d.isVisible()) {
                w.findings << d.windowTitle() + QStringLiteral(": the dates were not accepted");
                d.done(QDialog::Rejected);
            }
            return d.result();
        }
        w.step(
            QStringLiteral("Date Range: calendar AD"), [&] { choose(combo(d, "cbodatetype"), 1); },
            0, false);
        w.step(
            QStringLiteral("Date Range: mode Month"),
            [&] { choose(combo(d, "cbo_by_date_month"), 1); }, 0, false);
        w.step(
            QStringLiteral("Date Range: calendar BS"), [&] { choose(combo(d, "cbodatetype"), 0); },
            0, false);
        // Back to dates: the BS edits are filled again from the calendar table.
        w.step(
            QStringLiteral("Date Range: mode Date"),
            [&] { choose(combo(d, "cbo_by_date_month"), 0); }, 1, true);
        w.step(
            QStringLiteral("Date Range: Set on BS dates"),
            [&] {
                type(d, "MaskEdit1", QStringLiteral("2083/08/01"));
                type(d, "MaskEdit2", QStringLiteral("2083/08/27"));
                pressSet(d);
            },
            1, true);
        if (!d.isVisible())
            w.findings << QStringLiteral("Date Range: accepted BS dates it could not check");
        if (phase == Phase::Closed) {
            // Its own Reconnect item says once that the server is not there.
            w.step(
                QStringLiteral("Date Range: Reconnect"),
                [&] { d.findChild<QAction*>(QStringLiteral("Reconnect"))->trigger(); }, 1, false);
        }
        w.step(
            QStringLiteral("Date Range: Set on AD dates"),
            [&] {
                choose(combo(d, "cbodatetype"), 1);
                pressSet(d);
            },
            0, false);
        if (d.isVisible()) {
            w.findings << QStringLiteral("Date Range: AD dates not accepted");
            d.done(QDialog::Rejected);
        }
        return d.result();
    }

    int driveUptoDate(QDialog& d, Watch& w, Phase phase) {
        const bool down = phase != Phase::Back;
        const int says = down ? 1 : 0;
        w.step(
            QStringLiteral("UptoDate: open"), [&] { d.show(); }, says, down);
        if (!down) {
            pressSet(d);
            if (d.isVisible()) {
                w.findings << d.windowTitle() + QStringLiteral(": the dates were not accepted");
                d.done(QDialog::Rejected);
            }
            return d.result();
        }
        // The AD picker needs no database; the BS edit is filled again from the calendar.
        w.step(
            QStringLiteral("UptoDate: calendar AD"), [&] { choose(combo(d, "cbodatetype"), 1); }, 0,
            false);
        w.step(
            QStringLiteral("UptoDate: calendar BS"), [&] { choose(combo(d, "cbodatetype"), 0); }, 1,
            true);
        w.step(
            QStringLiteral("UptoDate: Set on a BS date"),
            [&] {
                type(d, "MaskEdit2", QStringLiteral("2083/08/27"));
                pressSet(d);
            },
            1, true);
        w.step(
            QStringLiteral("UptoDate: Set on an AD date"),
            [&] {
                choose(combo(d, "cbodatetype"), 1);
                pressSet(d);
            },
            0, false);
        if (d.isVisible()) {
            w.findings << QStringLiteral("UptoDate: AD date not accepted");
            d.done(QDialog::Rejected);
        }
        return d.result();
    }

    // An invoice of the working day, written through its posting class on the main connection.
    void postInvoice(const orv::Session& session) {
        orv::InvoiceDocument doc = orv::InvoiceDocument::forSession(session);
        doc.dateText = orv::adtobs(session.gDate);
        doc.firm = 1;
        doc.clientId = 1;
        doc.sn = 11;
        doc.staff = 1;
        doc.salesType = QStringLiteral("SL");
        doc.narration = QStringLiteral("VISIT CHARGE");
        doc.amount = *orv::Amount::parse(QStringLiteral("1500"), 2);
        orv::InvoicePosting posting(doc, orv::Dialect::of(session));
        QStringList refused;
        for (const orv::Refusal& r : posting.validate())
            refused << r.message;
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
        const QString number = posting.post().invoiceNo;
        QCOMPARE(onOwnConnection(
                     m_server.host,
                     QStringLiteral("select count(*) from invoice where inv_no = '%1'").arg(number))
                     .toInt(),
                 1);
    }

    // The master password prompt is given one that is not the master password.
    static int driveMasterPassword(QDialog& d) {
        d.show();
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QTest::keyClicks(edit, QStringLiteral("not-the-master"));
        QTest::keyClick(edit, Qt::Key_Return);
        if (d.isVisible())
            d.done(QDialog::Rejected);
        return d.result();
    }

    // Any other screen is opened, looked at and closed.
    static int driveScreen(QDialog& d) {
        d.show();
        QApplication::processEvents();
        d.reject();
        if (d.isVisible())
            d.done(QDialog::Rejected);
        return d.result();
    }

    // Every item once; the menu must stay usable after each.
    void driveMenu(ShellWorkstation& ws, Watch& w, Phase phase) {
        orv::TMainMenufrm& menu = ws.startup->mainMenu;
        const QString round = phase == Phase::Broken   ? QStringLiteral("broken")
                              : phase == Phase::Closed ? QStringLiteral("closed")
                                                       : QStringLiteral("back");
        orv::setModalDriver([&](QDialog& d) {
            if (d.objectName() == QLatin1String("DateRangeFrm"))
                return driveDateRange(d, w, phase);
            if (d.objectName() == QLatin1String("UptoDate_Frm"))
                return driveUptoDate(d, w, phase);
            if (d.objectName() == QLatin1String("TMasterPw_frm"))
                return driveMasterPassword(d);
            return driveScreen(d);
        });
        for (const Item& item : kItems) {
            const bool down = phase != Phase::Back;
            w.step(
                round + QStringLiteral(": ") + item.name,
                [&] {
                    if (item.name == QLatin1String("attendance"))
                        QTest::keyClick(menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid1")),
                                        Qt::Key_F6);
                    else
                        menu.item(item.name)->trigger();
                },
                down ? item.saysWhileDown : item.saysWhenUp, down && item.saysWhileDown > 0);
            if (!menu.isVisible() || QApplication::activeModalWidget())
                w.findings << round + QStringLiteral(": ") + item.name +
                                  QStringLiteral(": the main menu is not usable afterwards");
        }
        orv::setModalDriver({});
    }

private slots:
    void initTestCase() {
        QString error;
        QVERIFY2(m_server.start(&error), qPrintable(error));
        QString out;
        QVERIFY2(orv::test::runProgram(QStringLiteral(ORVANTE_BINARY_DIR "/orvante-db"),
                                       {QStringLiteral("init"), QStringLiteral("--host"),
                                        m_server.host, QStringLiteral("--dbname"), kDbName,
                                        QStringLiteral("--password-stdin")},
                                       &out, "admin\n"),
                 qPrintable(out));
        // The test server commits asynchronously: a crash right after the schema is loaded
        // would lose its last steps, which is not what these tests are about.
        onOwnConnection(m_server.host, QStringLiteral("checkpoint"));
    }

    void everyItemWhileTheServerIsAwayAndAfter() {
        ShellWorkstation ws(m_server.host, kDbName);
        qputenv("ORVANTE_HOME", ws.home().toLocal8Bit());
        orv::registerScreens(*ws.startup, ws.prompter);
        // The fiscal year of the log-in's working day, a staff member and a client to bill.
        onOwnConnection(m_server.host, QStringLiteral(R"(
            update config set value = (select prefix from fiscalyr where fiscalyear = '%1')
            where item = 'PREFIX';
            insert into emplist (id, empname, status, department) values (1, 'HARI', 1, 1);
            insert into clientinfo (id, staff, mobile, firm) values (1, 1, '9841000001', 1);
            insert into client (sn, id, firmname, annualfee, status, firm, ac_code, regno)
                values (11, 1, 'CITY PHARMACY', 12000, 'Active', 1, 0, '601234567');
        )")
                                           .arg(orv::test::kFiscalYear));
        onOwnConnection(m_server.host, QStringLiteral("checkpoint"));

        ws.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        orv::TMainMenufrm& menu = ws.startup->mainMenu;
        QVERIFY(menu.isVisible());
        QVERIFY2(ws.prompter.shown.isEmpty(), qPrintable(ws.prompter.texts().join('|')));

        // Every item that could open something is driven below.
        QStringList driven;
        for (const Item& i : kItems)
            driven << i.name;
        driven << QStringLiteral("DataConnect");
        for (QAction* a : menu.findChildren<QAction*>()) {
            const QString name = a->objectName();
            if (name.isEmpty() || a->menu() || !a->isEnabled() || !a->isVisible() ||
                (name.startsWith(QLatin1String("firm")) && name != QLatin1String("firm1")))
                continue;
            QVERIFY2(driven.contains(name) || kNotDriven.contains(name), qPrintable(name));
        }

        QString error;
        QVERIFY2(m_server.crash(&error), qPrintable(error));
        QVERIFY_THROWS_EXCEPTION(orv::DbError,
                                 onOwnConnection(m_server.host, QStringLiteral("select 1")));

        Watch w(ws.prompter, ws.home() + QStringLiteral("/orvante.log"));
        ws.prompter.always.insert(kReconnect, Prompter::Answer::No);
        ws.prompter.always.insert(QStringLiteral("Are You Sure"), Prompter::Answer::Yes);

        // The dashboards say it once, not at every refresh.
        w.step(
            QStringLiteral("broken: dashboards"), [&] { menu.refreshDashboards(); }, 1, true);
        w.step(
            QStringLiteral("broken: dashboards again"), [&] { menu.refreshDashboards(); }, 0,
            false);
        driveMenu(ws, w, Phase::Broken);

        // Yes while the server is away: it says that it cannot reach it yet.
        ws.prompter.always.insert(kReconnect, Prompter::Answer::Yes);
        w.step(
            QStringLiteral("broken: reconnect while away"),
            [&] { menu.item(QStringLiteral("firm1"))->trigger(); }, 1, true);
        QVERIFY(ws.prompter.texts().last().startsWith(kNotYet));
        ws.prompter.always.insert(kReconnect, Prompter::Answer::No);
        w.step(
            QStringLiteral("closed: Data Connect"),
            [&] { menu.item(QStringLiteral("DataConnect"))->trigger(); }, 1, false);
        w.step(
            QStringLiteral("closed: dashboards"), [&] { menu.refreshDashboards(); }, 0, false);
        driveMenu(ws, w, Phase::Closed);

        // The server's own words are in the log.
        QVERIFY2(w.log().contains(QLatin1String(" server: ")), qPrintable(w.log()));

        // Back: the next action fails on the closed connections and offers to reconnect; Yes,
        // and a post goes through.
        QVERIFY2(m_server.start(&error), qPrintable(error));
        QElapsedTimer back;
        back.start();
        ws.prompter.always.insert(kReconnect, Prompter::Answer::Yes);
        w.step(
            QStringLiteral("back: reconnect"),
            [&] { menu.item(QStringLiteral("firm1"))->trigger(); }, 1, true);
        QVERIFY(!ws.prompter.texts().last().startsWith(kNotYet));
        postInvoice(ws.startup->session);
        if (QTest::currentTestFailed())
            return;
        qInfo("from the server being back to a working post, through the reconnect question: "
              "%lld ms",
              static_cast<long long>(back.elapsed()));

        // Down and back once more, unnoticed in between: Data Connect opens every connection
        // again without a word.
        QVERIFY2(m_server.crash(&error), qPrintable(error));
        QVERIFY2(m_server.start(&error), qPrintable(error));
        back.restart();
        w.step(
            QStringLiteral("back: Data Connect"),
            [&] { menu.item(QStringLiteral("DataConnect"))->trigger(); }, 0, false);
        postInvoice(ws.startup->session);
        if (QTest::currentTestFailed())
            return;
        qInfo("from the server being back to a working post, through Data Connect: %lld ms",
              static_cast<long long>(back.elapsed()));

        // Everything works again, and the dashboards read again without a word.
        w.step(
            QStringLiteral("back: dashboards"), [&] { menu.refreshDashboards(); }, 0, false);
        QVERIFY(menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid4"))->model()->columnCount() >
                0);
        driveMenu(ws, w, Phase::Back);
        for (const QString& f : std::as_const(w.findings))
            qWarning("%s", qPrintable(f));
        QVERIFY2(w.findings.isEmpty(), "see the warnings above");
    }
};

ORV_TEST(ServerRestart)
#include "tst_ServerRestart.moc"
