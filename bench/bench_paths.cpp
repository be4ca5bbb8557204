// Speed of the interactive paths on the demo data of a real-sized house, each beside the time
// the same statements take sent straight through libpq, measured in the same run so that
// the ratio holds on a busy machine.
//
// The statements of a path are read from the server's log once: the path runs one time
// with log_statement=all on the program's connections (PGOPTIONS), and the log between two
// sizes of the file holds what it sent. A prepared query (Qt sends PREPARE, EXECUTE and
// DEALLOCATE) counts as one statement with bound values. Painting is left out: offscreen it
// says nothing about a real display. The report preview's pages are the exception: they are
// drawn into images, the same work on any display.
//
// Needs ORVANTE_BENCH_PGHOST (socket folder) and ORVANTE_BENCH_DBNAME, a database filled by
// "orvante-db demo", and ORVANTE_BENCH_SERVER_LOG, the server's log file. bench/run sets
// them and prints the table this program ends with.

#include "AMCBillNotRaised_frm.h"
#include "AMCInvoiceRun_frm.h"
#include "AppSettings.h"
#include "Calendar.h"
#include "CashReceiptBook_frm.h"
#include "ClientBalanceFY_frm.h"
#include "ClientInfo_frm.h"
#include "ClientInvoice_frm.h"
#include "ClientMultipleInvoice_frm.h"
#include "ClientReports.h"
#include "ClientSearch_frm.h"
#include "DashboardStrip.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "Fields.h"
#include "InvoiceBook_frm.h"
#include "InvoiceReceipt_frm.h"
#include "MainMenufrm.h"
#include "Modal.h"
#include "ProgTypewiseClientList_frm.h"
#include "ReadServer.h"
#include "ReceiptPosting.h"
#include "ReportPreview.h"
#include "Reports.h"
#include "RequestFile.h"
#include "ScriptedPrompter.h"
#include "StaffwiseClientList_frm.h"
#include "Startup.h"
#include "StatementLog.h"
#include "VisitReport_frm.h"
#include "VisitSummaries_frm.h"
#include "Workstation.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQueryModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <libpq-fe.h>
#include <map>
#include <memory>

using namespace orv;

namespace {

using Clock = std::chrono::steady_clock;
// Aliases offered are those beginning with a line of the alias file, KORI by default.
const QString kAlias = QStringLiteral("KORIBENCH");

struct Config {
    QString host;
    QString dbname;
    QString serverLog;
    QByteArray conninfo() const {
        return "host='" + host.toUtf8() + "' dbname='" + dbname.toUtf8() + "'";
    }
};

// The values the paths work on, read from the demo data.
struct Subject {
    QString user;         // a demo user; the password is the name
    int presetSn = 0;     // a contract row whose client has rows in every grid
    QString typed;        // three letters a user types into the client search
    QString codeHead;     // the head of the newest invoice numbers
    QStringList bsDates;  // a year of days, BS
    QList<QDate> adDates; // the same days, AD

    // An unpaid invoice of the newest fiscal year with a large due, of a client with a ledger
    // account and a mobile number, raised by a billing staff member.
    QString invNo;
    QString invPaid; // its paid before any receipt of the benchmark
    int sn = 0;
    int clientId = 0;
    QString firmname;
    int firm = 0;
    int clientAccount = 0;
    QString mobile;
    int staff = 0;
    QString staffName;
    int bank = 0;        // an account money is deposited to
    QString serviceType; // a kind of sale that is not the annual service
    QString noticeMark;  // the last queued notice before the benchmark

    // A cheque receipt of the newest year not posted to the ledger, without TDS, and the day
    // it was taken.
    QString chequeNo;
    QDate chequeDay;
};

QString one(PGconn* conn, const char* sql) {
    PGresult* res = PQexec(conn, sql);
    QString v;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0)
        v = QString::fromUtf8(PQgetvalue(res, 0, 0));
    PQclear(res);
    if (v.isEmpty())
        throw std::runtime_error(std::string("the demo data has no answer to: ") + sql);
    return v;
}

// The first row of a statement, every column as text.
QStringList firstRow(PGconn* conn, const char* sql) {
    PGresult* res = PQexec(conn, sql);
    QStringList row;
    if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) > 0)
        for (int c = 0; c < PQnfields(res); ++c)
            row << QString::fromUtf8(PQgetvalue(res, 0, c));
    PQclear(res);
    if (row.isEmpty())
        throw std::runtime_error(std::string("the demo data has no answer to: ") + sql);
    return row;
}

Subject readSubject(PGconn* conn) {
    Subject s;
    s.user = one(conn, "select username from userlist where userid <> 1 and status = 'Active' "
                       "and coalesce(online_user, 0) = 0 order by userid limit 1");
    // The grouped site with the most invoices, on its first contract row that has visits.
    s.presetSn = one(conn, "select c.sn from client c join clientinfo i on i.id = c.id "
                           "where i.grpid >= 2 and exists (select 1 from clientvisit v where "
                           "v.sn = c.sn) order by (select count(*) from invoice n where n.id = "
                           "c.id) desc, c.sn limit 1")
                     .toInt();
    s.typed = one(conn, "select left(firmname, 3) from client order by sn offset (select "
                        "count(*) / 2 from client) limit 1");
    s.codeHead = one(conn, "select left(inv_no, 4) from invoice order by ddate desc, inv_no "
                           "desc limit 1");
    PGresult* res = PQexec(conn, "select bs_date, ad_date from calendar where ad_date between "
                                 "current_date - 365 and current_date order by ad_date");
    for (int i = 0; i < PQntuples(res); ++i) {
        s.bsDates << QString::fromUtf8(PQgetvalue(res, i, 0));
        s.adDates << QDate::fromString(QString::fromUtf8(PQgetvalue(res, i, 1)), Qt::ISODate);
    }
    PQclear(res);

    // Paid leaves out receipts a benchmark run that was cut short left behind.
    const QStringList inv = firstRow(
        conn, "select n.inv_no, n.paid - coalesce((select sum(r.amount) from cashreceipt r "
              "where r.inv_no = n.inv_no and r.docno = 'BENCHPOST'), 0), n.sn, n.id, "
              "c.firmname, n.firm, c.ac_code, i.mobile, n.staff, e.empname from invoice n "
              "join client c on c.sn = n.sn join clientinfo i on i.id = n.id join emplist e on "
              "e.id = n.staff join firms f on f.firm = n.firm where n.fy = (select max(fy) from "
              "invoice) and n.amount - n.paid >= 50000 and length(i.mobile) = 10 and "
              "c.ac_code > 0 and e.department = 1 and f.active = 1 and length(f.firmtype) = 1 "
              "order by n.amount - n.paid desc, n.inv_no limit 1");
    s.invNo = inv.at(0);
    s.invPaid = inv.at(1);
    s.sn = inv.at(2).toInt();
    s.clientId = inv.at(3).toInt();
    s.firmname = inv.at(4);
    s.firm = inv.at(5).toInt();
    s.clientAccount = inv.at(6).toInt();
    s.mobile = inv.at(7);
    s.staff = inv.at(8).toInt();
    s.staffName = inv.at(9);
    s.bank = one(conn, "select min(ac_code) from ac_code where bank = 1").toInt();
    s.serviceType = one(conn, "select service_type from service_type where service_type <> "
                              "'ANNUAL SERVICE' order by sn limit 1");
    s.noticeMark = one(conn, "select coalesce(max(sno), 0) from notice_queue");
    const QStringList cheque =
        firstRow(conn, "select r_no, ddate from cashreceipt where coalesce(cash, 0) = 0 and "
                       "total > 0 and tds = 0 and fy = (select max(fy) from cashreceipt) and "
                       "coalesce(ledgerpost, 0) = 0 and cheque_state = 'Received' and "
                       "(cheque_date is null or cheque_date <= current_date) "
                       "order by ddate desc, r_no limit 1");
    s.chequeNo = cheque.at(0);
    s.chequeDay = QDate::fromString(cheque.at(1), Qt::ISODate);
    return s;
}

// The program on a workstation whose one alias is the benchmark database.
class Program {
public:
    Program(const Workstation& workstation, const Subject& subject)
        : m_subject(subject), startup(workstation, prompter) {}

    // Picks the alias, types the user and the password as a user does; the main menu opens
    // with its four dashboards.
    void logIn() {
        TLoginfrm& login = startup.login;
        startup.show();
        QApplication::setActiveWindow(&login);
        auto* aliases = login.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
        QTest::keyClick(aliases, Qt::Key_Return);
        auto* user = login.findChild<QLineEdit*>(QStringLiteral("edtUserName"));
        user->setFocus();
        QTest::keyClicks(user, m_subject.user);
        QTest::keyClick(user, Qt::Key_Return);
        auto* password = login.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QTest::keyClicks(password, m_subject.user.toLower());
        QTest::keyClick(password, Qt::Key_Return);
        if (!startup.mainMenu.isVisible() || !prompter.shown.isEmpty())
            throw std::runtime_error("login failed: " +
                                     prompter.texts().join(QLatin1Char('|')).toStdString());
    }

private:
    const Subject& m_subject;

public:
    test::ScriptedPrompter prompter;
    Startup startup;
};

// One interactive path: what it needs ready, what the user waits for, and the cleaning up
// after each time.
struct Path {
    std::string name;
    std::function<void()> open;   // once, before the runs
    std::function<void()> before; // before each run, not timed
    std::function<void()> run;    // timed
    std::function<void()> after;  // after each run, not timed
    std::function<void()> close;  // once, after the runs
    // Changes the captured statements so that they can run again and again: a key the
    // program took once is taken by its later runs too.
    std::function<void(QList<bench::RawStatement>&)> adjust = {};
    // Undoes, untimed, what a replay of the statements wrote.
    std::string undo = {};
};

class Bench {
public:
    Bench(const Config& config, Workstation& workstation)
        : m_config(config), m_workstation(workstation), m_log(config.serverLog),
          m_raw(config.conninfo()) {
        m_subject = readSubject(m_raw.connection());
    }

    const Subject& subject() const { return m_subject; }
    std::unique_ptr<Program>& program() { return m_program; }

    void makeProgram() { m_program = std::make_unique<Program>(m_workstation, m_subject); }
    void openProgram() {
        makeProgram();
        m_program->logIn();
    }
    void closeProgram() { m_program.reset(); }

    // Runs the path once with the program's connections logging, and keeps what the timed
    // part sent.
    void capture(const Path& p) {
        if (!m_log.isValid())
            return;
        qputenv("PGOPTIONS", "-c log_statement=all");
        const qint64 start = m_log.size();
        qint64 from = 0;
        qint64 to = 0;
        try {
            p.open();
            // Once to settle what a first run does differently (work tables made, caches
            // filled), then the run that counts.
            p.before();
            p.run();
            p.after();
            p.before();
            from = m_log.size();
            p.run();
            to = m_log.size();
            p.after();
            p.close();
        } catch (...) {
            qunsetenv("PGOPTIONS");
            throw;
        }
        qunsetenv("PGOPTIONS");
        m_statements[p.name] = m_log.statements(start, from, to);
        if (p.adjust)
            p.adjust(m_statements[p.name]);
        if (qEnvironmentVariableIsSet("ORVANTE_BENCH_SHOW_STATEMENTS"))
            show(p);
    }

    // The program's main connection when it is open and idle: the raw statements of a path
    // that works on an open session run in the same server process as the program's, so that
    // where the system puts that process counts for both alike.
    PGconn* programConnection() const {
        if (!m_program)
            return nullptr;
        const QSqlDatabase db = mainDb();
        PGconn* conn = db.isOpen() ? pgHandle(db) : nullptr;
        return conn && PQtransactionStatus(conn) == PQTRANS_IDLE ? conn : nullptr;
    }

    // Putting a run's data back deletes what the program may not: as the owner's maintenance.
    void maintenance(bool on) {
        PQclear(PQexec(m_raw.connection(),
                       on ? "set orvante.maintenance = on" : "reset orvante.maintenance"));
    }

    void execRaw(const char* sql) {
        maintenance(true);
        PGresult* res = PQexec(m_raw.connection(), sql);
        maintenance(false);
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        PQclear(res);
        if (!ok)
            throw std::runtime_error(std::string(sql) + ": " + PQerrorMessage(m_raw.connection()));
    }

    // The number of rows a statement changed.
    int execCount(const QString& sql) {
        maintenance(true);
        PGresult* res = PQexec(m_raw.connection(), sql.toUtf8().constData());
        maintenance(false);
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        const int n = ok ? QByteArray(PQcmdTuples(res)).toInt() : -1;
        PQclear(res);
        if (!ok)
            throw std::runtime_error(sql.toStdString() + ": " + PQerrorMessage(m_raw.connection()));
        return n;
    }

    // Lists a path's statements with the time each took in one replay.
    void show(const Path& p) {
        const QList<bench::RawStatement>& list = m_statements[p.name];
        std::vector<std::chrono::nanoseconds> each;
        m_raw.run(list, &each);
        if (!p.undo.empty())
            execRaw(p.undo.c_str());
        std::fprintf(stderr, "== %s\n", p.name.c_str());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const bench::RawStatement& s = list.at(i);
            QByteArray params;
            for (const bench::Param& v : s.params)
                params += (v.isNull ? QByteArray("NULL") : "'" + v.value + "'") + ' ';
            std::fprintf(
                stderr, "  %8.3f ms [%d%s] %s%s%s\n",
                std::size_t(i) < each.size()
                    ? std::chrono::duration<double, std::milli>(each[std::size_t(i)]).count()
                    : -1.0,
                s.connection, s.opens ? " opens" : "", s.text.simplified().left(300).constData(),
                s.bound ? " <- " : "", params.constData());
        }
    }

    // Each iteration runs the path, then its raw statements: the two are timed side by side,
    // under the same load of the machine. The iteration time is the program's; the counter
    // raw_ms is the statements'.
    void time(benchmark::State& state, const Path& p) {
        const auto it = m_statements.find(p.name);
        const QList<bench::RawStatement>* raw = it == m_statements.end() ? nullptr : &it->second;
        std::chrono::nanoseconds rawSpent{0};
        try {
            p.open();
            for (auto _ : state) {
                p.before();
                const auto t0 = Clock::now();
                p.run();
                const auto t1 = Clock::now();
                p.after();
                state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
                if (raw) {
                    rawSpent += m_raw.run(*raw, nullptr, programConnection());
                    if (!p.undo.empty())
                        execRaw(p.undo.c_str());
                }
            }
            p.close();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        if (raw) {
            state.counters["raw_ms"] =
                benchmark::Counter(std::chrono::duration<double, std::milli>(rawSpent).count(),
                                   benchmark::Counter::kAvgIterations);
            state.counters["statements"] = double(raw->size());
        }
    }

private:
    Config m_config;
    Workstation& m_workstation;
    bench::StatementLog m_log;
    bench::Replayer m_raw;
    Subject m_subject;
    std::unique_ptr<Program> m_program;
    std::map<std::string, QList<bench::RawStatement>> m_statements;
};

// Prints, after the usual report, one line per path: its median, the median of its raw
// statements and the ratio of the two.
class TableReporter : public benchmark::ConsoleReporter {
public:
    explicit TableReporter(std::vector<std::string> paths)
        : ConsoleReporter(OO_Tabular), m_paths(std::move(paths)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!median && !single)
                continue;
            Row& row = m_rows[r.run_name.function_name];
            row.program =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
            const auto raw = r.counters.find("raw_ms");
            row.raw = raw == r.counters.end() ? -1 : double(raw->second);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %12s %18s %7s\n", "path", "median ms", "raw SQL median ms", "ratio");
        for (const std::string& p : m_paths) {
            const auto it = m_rows.find(p);
            if (it == m_rows.end())
                continue;
            const Row& r = it->second;
            if (r.raw <= 0)
                std::printf("%-34s %12.3f %18s %7s\n", p.c_str(), r.program, "-", "-");
            else
                std::printf("%-34s %12.3f %18.3f %7.2f\n", p.c_str(), r.program, r.raw,
                            r.program / r.raw);
        }
        std::fflush(stdout);
    }

private:
    struct Row {
        double program = 0;
        double raw = -1;
    };
    std::vector<std::string> m_paths;
    std::map<std::string, Row> m_rows;
};

// Fails the run when the program showed a message, other than the questions the path
// expects: the path did not go as a user's would.
void quiet(Program& p, const QStringList& asked = {}) {
    QStringList said;
    for (const test::ScriptedPrompter::Shown& s : p.prompter.shown)
        if (s.kind != QLatin1String("question") || !asked.contains(s.text))
            said << s.text;
    if (!said.isEmpty())
        throw std::runtime_error("the program said: " + said.join(QLatin1Char('|')).toStdString());
}

// The screens are filled by control name alone, so that this code fits every version of
// them.
template <typename T> T* control(QWidget& screen, const char* name) {
    T* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        throw std::runtime_error(std::string("no control ") + name);
    return w;
}

void setText(QWidget& screen, const char* name, const QString& text) {
    control<QLineEdit>(screen, name)->setText(text);
}

void chooseKey(QWidget& screen, const char* name, int key) {
    auto* list = control<QComboBox>(screen, name);
    for (int i = 0; i < list->count(); ++i)
        if (list->itemData(i).toInt() == key) {
            list->setCurrentIndex(i);
            return;
        }
    throw std::runtime_error(std::string("no entry ") + std::to_string(key) + " in " + name);
}

void chooseText(QWidget& screen, const char* name, const QString& text) {
    auto* list = control<QComboBox>(screen, name);
    const int i = list->findText(text);
    if (i < 0)
        throw std::runtime_error("no entry " + text.toStdString() + " in " + name);
    list->setCurrentIndex(i);
}

// Questions answer Yes; nothing shown yet.
void ready(Program& p) {
    p.prompter.shown.clear();
    p.prompter.answers.clear();
    for (int i = 0; i < 4; ++i)
        p.prompter.answers.enqueue(Prompter::Answer::Yes);
}

// The captured number a path wrote under becomes one no run reaches (the head kept), so that
// a replay never meets a row of the program's.
void renumber(QList<bench::RawStatement>& statements, const char* insertInto) {
    QByteArray taken;
    for (const bench::RawStatement& s : statements)
        if (s.bound && !s.params.isEmpty() &&
            s.text.trimmed().toLower().startsWith(QByteArray("insert into ") + insertInto))
            taken = s.params.first().value;
    if (taken.size() < 5)
        throw std::runtime_error(std::string("no insert into ") + insertInto + " captured");
    const QByteArray high = taken.left(4) + "9999999";
    for (bench::RawStatement& s : statements) {
        for (bench::Param& v : s.params)
            if (v.value == taken)
                v.value = high;
        s.text.replace("'" + taken + "'", "'" + high + "'");
    }
}

void bookPaths(Bench& b, std::vector<Path>& list);

// The AMC invoice run on the firm with the most contract rows, every row billed monthly: the
// month of the working day, the heaviest period there is (no annual invoice of the demo falls
// in it). Preview lists the rows; Post bills them all and lists them again. What a post wrote
// is removed after it.
void amcRunPaths(Bench& b, std::vector<Path>& list) {
    const QString undo =
        QStringLiteral("delete from invoice where inv_no in (select inv_no from amcrun)");
    auto screen = std::make_shared<std::unique_ptr<TAMCInvoiceRun_frm>>();
    const auto open = [&b, screen, undo] {
        b.openProgram();
        b.execCount(undo);
        b.execCount(QStringLiteral("update client set billperiod = 1"));
        Program& p = *b.program();
        *screen = std::make_unique<TAMCInvoiceRun_frm>(p.startup.session, p.prompter,
                                                       &p.startup.mainMenu);
        (*screen)->show();
        const int firm =
            scalar(QStringLiteral("select firm from client group by firm order by count(*) desc "
                                  "limit 1"))
                .toInt();
        chooseKey(**screen, "cbofirm", firm);
        chooseKey(**screen, "cbomonth", adtobs(p.startup.session.gDate).mid(5, 2).toInt());
        setText(**screen, "txtdate", adtobs(p.startup.session.gDate));
        quiet(p);
    };
    const auto close = [&b, screen, undo] {
        screen->reset();
        b.execCount(undo);
        b.execCount(QStringLiteral("update client set billperiod = 12"));
        b.closeProgram();
    };
    const auto listed = [screen] {
        return control<DataGrid>(**screen, "DBGrid1")->model()->rowCount();
    };
    list.push_back({"AMC invoice run preview, a month", open, [] {},
                    [&b, screen] {
                        QTest::mouseClick(control<QPushButton>(**screen, "btnpreview"),
                                          Qt::LeftButton);
                        quiet(*b.program());
                    },
                    [listed] {
                        if (listed() == 0)
                            throw std::runtime_error("the run listed nothing");
                    },
                    close});
    list.push_back(
        {"AMC invoice run post, a month",
         open,
         [&b, screen] {
             QTest::mouseClick(control<QPushButton>(**screen, "btnpreview"), Qt::LeftButton);
             ready(*b.program());
         },
         [&b, screen] {
             QTest::mouseClick(control<QPushButton>(**screen, "btnpost"), Qt::LeftButton);
             const auto& shown = b.program()->prompter.shown;
             if (shown.size() != 2 || !shown.last().text.contains(QLatin1String("written")))
                 quiet(*b.program(), {QStringLiteral("All Information Correct")});
         },
         [&b, undo, listed] {
             const int rows = listed();
             const int written = b.execCount(undo);
             if (written == 0 || written > rows)
                 throw std::runtime_error("the run wrote " + std::to_string(written) +
                                          " invoices for " + std::to_string(rows) + " rows");
         },
         close,
         {},
         undo.toStdString()});
}

std::vector<Path> paths(Bench& b) {
    const auto openProgram = [&b] { b.openProgram(); };
    const auto closeProgram = [&b] { b.closeProgram(); };
    const auto nothing = [] {};
    const auto program = [&b]() -> Program& { return *b.program(); };
    std::vector<Path> list;

    // From the alias list to the main menu with its dashboards filled; the user starts at
    // the login dialog.
    list.push_back({"login to main menu", nothing, [&b] { b.makeProgram(); },
                    [program] { program().logIn(); }, closeProgram, nothing,
                    [](QList<bench::RawStatement>& statements) {
                        // The user-log row goes under a number no login reaches, and is
                        // removed again after each replay.
                        for (bench::RawStatement& s : statements)
                            if (s.text.trimmed().startsWith("Insert Into userlog") &&
                                !s.params.isEmpty())
                                s.params[0].value = "2000000000";
                    },
                    "delete from userlog where sno = 2000000000"});

    const std::pair<const char*, TMainMenufrm::Dashboard> dashboards[] = {
        {"dashboard sp_StaffLoginByDate", TMainMenufrm::Dashboard::Logins},
        {"dashboard sp_visitwithworksheet", TMainMenufrm::Dashboard::Visits},
        {"dashboard sp_StaffDueSummary", TMainMenufrm::Dashboard::StaffDues},
        {"dashboard sp_DueListFromAccount", TMainMenufrm::Dashboard::DueList}};
    for (const auto& [name, which] : dashboards)
        list.push_back({name, openProgram, nothing,
                        [program, which = which] {
                            program().startup.mainMenu.refreshDashboard(which, readDb());
                            quiet(program());
                        },
                        nothing, closeProgram});
    // The charts under the dashboards, read as a tick reads them.
    list.push_back({"dashboard sp_DashboardCharts", openProgram, nothing,
                    [program] {
                        DashboardStrip* charts = program().startup.mainMenu.charts();
                        const int reads = charts->reads();
                        charts->refresh();
                        if (charts->reads() != reads + 1)
                            throw std::runtime_error("the charts were not read");
                        quiet(program());
                    },
                    nothing, closeProgram});

    // The main menu's timer: a refresh when nothing its grids show moved, and one after a
    // write (an invoice rewritten unchanged, which moves the change stamp all the same).
    const auto refresh = [program] {
        program().startup.mainMenu.refreshDashboards();
        quiet(program());
    };
    list.push_back({"dashboard refresh, nothing changed", openProgram, nothing, refresh, nothing,
                    closeProgram});
    list.push_back({"dashboard refresh, after a write", openProgram,
                    [&b] {
                        b.execCount(
                            QStringLiteral("update invoice set paid = paid where inv_no = '%1'")
                                .arg(b.subject().invNo));
                    },
                    refresh, nothing, closeProgram});

    // The client search as the client screen opens it: the snapshot and the whole list. As
    // for every path, the window is built before the clock starts; what its opening reads
    // and shows is timed.
    auto search = std::make_shared<std::unique_ptr<TClientSearch_frm>>();
    list.push_back({"client search open", openProgram,
                    [program, search] {
                        Program& p = program();
                        *search = std::make_unique<TClientSearch_frm>(p.startup.session, p.prompter,
                                                                      &p.startup.mainMenu);
                    },
                    [program, search] {
                        (*search)->show();
                        quiet(program());
                    },
                    [search] { search->reset(); }, closeProgram});

    // Three letters typed into the open search, each narrowing the list.
    list.push_back(
        {"client search typing 3 letters",
         [program, search, openProgram] {
             openProgram();
             Program& p = program();
             *search = std::make_unique<TClientSearch_frm>(p.startup.session, p.prompter,
                                                           &p.startup.mainMenu);
             (*search)->show();
         },
         [search] { (*search)->findChild<QLineEdit*>(QStringLiteral("txtsearch"))->clear(); },
         [&b, program, search] {
             auto* field = (*search)->findChild<QLineEdit*>(QStringLiteral("txtsearch"));
             QTest::keyClicks(field, b.subject().typed);
             quiet(program());
         },
         nothing,
         [search, closeProgram] {
             search->reset();
             closeProgram();
         }});

    // The client screen opened on a contract row: the record, its lists and all five grids.
    auto info = std::make_shared<std::unique_ptr<TClientInfo_frm>>();
    list.push_back(
        {"client screen on a preset row", openProgram,
         [&b, program, info] {
             Program& p = program();
             *info = std::make_unique<TClientInfo_frm>(p.startup.session, p.prompter,
                                                       &p.startup.mainMenu);
             (*info)->SN1 = b.subject().presetSn;
         },
         [program, info] {
             (*info)->show();
             quiet(program());
         },
         [info] {
             for (const char* grid : {"DBGrid1", "DBGrid2", "DBGrid3", "DBGrid5"})
                 if ((*info)->findChild<DataGrid*>(QLatin1String(grid))->model()->rowCount() == 0)
                     throw std::runtime_error(std::string("empty grid ") + grid);
             info->reset();
         },
         closeProgram});

    // The visit reports as a user opens them from the menu and asks for the last month (the
    // monthly counts: the current fiscal year), the date dialog answered at once; the
    // client screen's staff and program list read and laid out. Painting is left out.
    const auto monthBack = [&b, program] {
        Session& s = program().startup.session;
        const QList<QDate>& days = b.subject().adDates;
        s.todate = days.last();
        s.fromdate = days.last().addDays(-30);
    };
    const auto answerDialogs = [] {
        setModalDriver([](QDialog&) { return int(QDialog::Accepted); });
    };
    const auto ownDialogs = [] { setModalDriver({}); };
    const auto report = [&](const char* name,
                            std::function<std::unique_ptr<QDialog>(Program&)> make,
                            std::function<void(QDialog&)> ask) {
        auto screen = std::make_shared<std::unique_ptr<QDialog>>();
        list.push_back({name,
                        [openProgram, monthBack, answerDialogs] {
                            openProgram();
                            monthBack();
                            answerDialogs();
                        },
                        nothing,
                        [program, screen, make, ask] {
                            *screen = make(program());
                            (*screen)->show();
                            ask(**screen);
                            quiet(program());
                        },
                        [screen] {
                            if ((*screen)
                                    ->findChild<DataGrid*>(QStringLiteral("DBGrid1"))
                                    ->model()
                                    ->rowCount() == 0)
                                throw std::runtime_error("an empty report");
                            screen->reset();
                        },
                        [closeProgram, ownDialogs] {
                            ownDialogs();
                            closeProgram();
                        }});
    };
    const auto parent = [](Program& p) { return &p.startup.mainMenu; };
    report(
        "visit report, a month",
        [parent](Program& p) -> std::unique_ptr<QDialog> {
            return std::make_unique<TVisitReport_frm>(p.startup.session, p.prompter,
                                                      p.startup.dateRange, parent(p));
        },
        [](QDialog& d) { static_cast<TVisitReport_frm&>(d).DateRangeClick(); });
    report(
        "client visit summary, a month",
        [parent](Program& p) -> std::unique_ptr<QDialog> {
            return std::make_unique<TClientVisitSummary_frm>(p.startup.session, p.prompter,
                                                             p.startup.dateRange, parent(p));
        },
        [](QDialog& d) { static_cast<TClientVisitSummary_frm&>(d).DateRangeClick(); });
    report(
        "monthly client visit, the fiscal year",
        [parent](Program& p) -> std::unique_ptr<QDialog> {
            return std::make_unique<TClientVisitMonthly_frm>(p.startup.session, p.prompter,
                                                             p.startup.dateRange, parent(p));
        },
        [](QDialog& d) { static_cast<TClientVisitMonthly_frm&>(d).RefreshClick(); });
    report(
        "new client visit status, a month",
        [parent](Program& p) -> std::unique_ptr<QDialog> {
            auto s = std::make_unique<TNewClientVisitSummary_frm>(p.startup.session, p.prompter,
                                                                  p.startup.dateRange, parent(p));
            return s;
        },
        [&b](QDialog& d) {
            auto& s = static_cast<TNewClientVisitSummary_frm&>(d);
            // Every sector: the first real one may have no new client in a month.
            s.cbosector->setCurrentIndex(0);
            Session& session = b.program()->startup.session;
            session.fromdate = session.todate.addDays(-365);
            s.DateRangeClick();
        });
    report(
        "staff visit summary, a month",
        [parent](Program& p) -> std::unique_ptr<QDialog> {
            return std::make_unique<TClientVisitMethod_frm>(p.startup.session, p.prompter,
                                                            p.startup.dateRange, parent(p));
        },
        [](QDialog& d) { static_cast<TClientVisitMethod_frm&>(d).RefreshClick(); });
    list.push_back({"client screen report (staff and program list)", openProgram, nothing,
                    [program] {
                        TClientStaffList_Qrp staff(program().startup.session.curfirmname);
                        staff.open();
                        if (staff.report().records.isEmpty() || staff.report().pageCount() < 1)
                            throw std::runtime_error("an empty staff list");
                    },
                    nothing, closeProgram});
    // The client lists' refresh: the user's work table rebuilt from the client tables, then
    // the outline read from it.
    auto staffwise = std::make_shared<std::unique_ptr<TStaffwiseClientList_frm>>();
    list.push_back({"staffwise client list refresh",
                    [program, staffwise, openProgram] {
                        openProgram();
                        Program& p = program();
                        *staffwise = std::make_unique<TStaffwiseClientList_frm>(
                            p.startup.session, p.prompter, p.startup.dm.workstation(),
                            &p.startup.mainMenu);
                        (*staffwise)->load();
                    },
                    nothing,
                    [program, staffwise] {
                        (*staffwise)->refresh();
                        quiet(program());
                    },
                    nothing,
                    [staffwise, closeProgram] {
                        staffwise->reset();
                        closeProgram();
                    }});
    auto progtype = std::make_shared<std::unique_ptr<TProgTypewiseClientList_frm>>();
    const auto openProgtype = [program, progtype, openProgram] {
        openProgram();
        Program& p = program();
        *progtype = std::make_unique<TProgTypewiseClientList_frm>(p.startup.session, p.prompter,
                                                                  &p.startup.mainMenu);
        (*progtype)->load();
        // Every sector: the opening choice of one sector lists a part of the house.
        (*progtype)->findChild<QComboBox*>(QStringLiteral("cbosector"))->setCurrentIndex(0);
    };
    list.push_back({"program-typewise list refresh", openProgtype, nothing,
                    [program, progtype] {
                        (*progtype)->refresh();
                        quiet(program());
                    },
                    nothing,
                    [progtype, closeProgram] {
                        progtype->reset();
                        closeProgram();
                    }});
    list.push_back({"program-typewise list search",
                    [progtype, openProgtype] {
                        openProgtype();
                        (*progtype)->refresh();
                    },
                    nothing,
                    [&b, program, progtype] {
                        auto* field =
                            (*progtype)->findChild<QLineEdit*>(QStringLiteral("txtsearch"));
                        field->setText(b.subject().typed);
                        (*progtype)->search();
                        quiet(program());
                    },
                    nothing,
                    [progtype, closeProgram] {
                        progtype->reset();
                        closeProgram();
                    }});

    auto day = std::make_shared<qsizetype>(0);
    list.push_back({"bstoad", openProgram, nothing,
                    [&b, day] {
                        const QStringList& days = b.subject().bsDates;
                        benchmark::DoNotOptimize(bstoad(days.at((*day)++ % days.size())));
                    },
                    nothing, closeProgram});
    list.push_back({"adtobs", openProgram, nothing,
                    [&b, day] {
                        const QList<QDate>& days = b.subject().adDates;
                        benchmark::DoNotOptimize(adtobs(days.at((*day)++ % days.size())));
                    },
                    nothing, closeProgram});

    // The next invoice number as a saving transaction takes it: the table's key lock, the
    // greatest number of the head; rolled back.
    list.push_back({"nextcode in a transaction", openProgram, nothing,
                    [&b] {
                        const QString& h = b.subject().codeHead;
                        Transaction t;
                        benchmark::DoNotOptimize(
                            nextcode(Dialect(), h.left(1), h.mid(1, 1), h.mid(2),
                                     QStringLiteral("invoice"), QStringLiteral("inv_no"),
                                     QStringLiteral("inv_no like '") + h + QStringLiteral("%'")));
                    },
                    nothing, closeProgram});

    const Subject& sub = b.subject();
    const QString yes = QStringLiteral("All Information Correct");

    // A receipt against the subject invoice once the screen is filled and the user presses
    // Post: the question, the receipt, the invoice's paid, the ledger lines, the e-mails queued
    // and the SMS to the stand-in gateway, until the screen is empty again. What a run wrote
    // is removed after it, and the paid put back.
    const QString receiptRows = QStringLiteral("cashreceipt where docno = 'BENCHPOST'");
    const QString receiptUndo[] = {
        "delete from Ledger where vr_no in (select r_no from " + receiptRows + ")",
        "delete from " + receiptRows,
        QStringLiteral("update invoice set paid = %1 where inv_no = '%2'")
            .arg(sub.invPaid, sub.invNo),
        "delete from notice_queue where sno > " + sub.noticeMark};
    // The number of receipts removed.
    const auto undoReceipt = [&b, receiptUndo] {
        b.execCount(receiptUndo[0]);
        const int receipts = b.execCount(receiptUndo[1]);
        b.execCount(receiptUndo[2]);
        b.execCount(receiptUndo[3]);
        return receipts;
    };
    auto receipt = std::make_shared<QPointer<TInvoiceReceipt_frm>>();
    list.push_back(
        {"receipt post",
         [&b, program, receipt, undoReceipt] {
             b.openProgram();
             undoReceipt(); // what a run cut short left behind
             Program& p = program();
             delete receipt->data();
             *receipt = new TInvoiceReceipt_frm(p.startup.session, p.prompter, &p.startup.mainMenu);
             (*receipt)->show();
             quiet(p);
         },
         [&b, program, receipt] {
             const Subject& s = b.subject();
             QWidget& w = **receipt;
             chooseKey(w, "cbofirm", s.firm);
             setText(w, "txtid", QString::number(s.clientId));
             setText(w, "txtsn", QString::number(s.sn));
             setText(w, "txtfirmname", s.firmname);
             setText(w, "txtac_code", QString::number(s.clientAccount));
             setText(w, "txtmobileno", s.mobile);
             setText(w, "txtinv_no", s.invNo);
             setText(w, "txtstaff", QString::number(s.staff));
             setText(w, "txtstaff_name", s.staffName);
             setText(w, "txtdoc_no", QStringLiteral("BENCHPOST"));
             setText(w, "txttotal", QStringLiteral("5000.00"));
             chooseKey(w, "cbostaff1", s.staff);
             chooseKey(w, "cbobank", s.bank);
             ready(program());
         },
         [program, receipt, yes] {
             QTest::mouseClick(control<QPushButton>(**receipt, "btnpost"), Qt::LeftButton);
             quiet(program(), {yes});
         },
         [receipt, undoReceipt] {
             if (undoReceipt() != 1)
                 throw std::runtime_error("the receipt was not saved");
             if (!control<QLineEdit>(**receipt, "txtinv_no")->text().isEmpty())
                 throw std::runtime_error("the receipt screen was not made ready again");
         },
         [receipt, closeProgram] {
             delete receipt->data();
             closeProgram();
         },
         [](QList<bench::RawStatement>& statements) { renumber(statements, "cashreceipt"); },
         QStringList(std::begin(receiptUndo), std::end(receiptUndo))
             .join(QStringLiteral("; "))
             .toStdString()});

    // An invoice of the subject client without a payment, posted once the screen is filled:
    // the question, the invoice row, and the screen made ready for the next.
    const QString narration = QStringLiteral("BENCHPOST ") + sub.serviceType;
    const QString invoiceUndo =
        QStringLiteral("delete from invoice where sn = %1 and naration = '%2'")
            .arg(QString::number(sub.sn), narration);
    auto invoice = std::make_shared<QPointer<TClientInvoice_frm>>();
    list.push_back(
        {"invoice post",
         [&b, program, invoice, invoiceUndo] {
             b.openProgram();
             b.execCount(invoiceUndo); // what a run cut short left behind
             Program& p = program();
             delete invoice->data();
             *invoice = new TClientInvoice_frm(p.startup.session, p.prompter, &p.startup.mainMenu);
             (*invoice)->show();
             quiet(p);
         },
         [&b, program, invoice, narration] {
             const Subject& s = b.subject();
             QWidget& w = **invoice;
             chooseText(w, "cbotype", s.serviceType);
             chooseKey(w, "cbofirm", s.firm);
             setText(w, "txtid", QString::number(s.clientId));
             setText(w, "txtsn", QString::number(s.sn));
             setText(w, "txtfirmname", s.firmname);
             setText(w, "txtmobileno", s.mobile);
             setText(w, "txtnaration", narration);
             setText(w, "txtamount", QStringLiteral("1500.00"));
             chooseKey(w, "cbostaff", s.staff);
             ready(program());
         },
         [program, invoice, yes] {
             QTest::mouseClick(control<QPushButton>(**invoice, "btnpost"), Qt::LeftButton);
             quiet(program(), {yes});
         },
         [&b, invoice, invoiceUndo] {
             if (b.execCount(invoiceUndo) != 1)
                 throw std::runtime_error("the invoice was not saved");
             if (!control<QLineEdit>(**invoice, "txtid")->text().isEmpty())
                 throw std::runtime_error("the invoice screen was not made ready again");
         },
         [invoice, closeProgram] {
             delete invoice->data();
             closeProgram();
         },
         [](QList<bench::RawStatement>& statements) { renumber(statements, "invoice"); },
         invoiceUndo.toStdString()});

    // The receivable reports: the window open with its lists filled, then Refresh until the
    // grid shows the rows.
    const auto refreshPath = [&](const char* name, auto make, auto prepare) {
        using Screen = typename decltype(make(std::declval<Program&>()))::element_type;
        auto screen = std::make_shared<std::unique_ptr<Screen>>();
        list.push_back({name, openProgram,
                        [program, screen, make, prepare] {
                            *screen = make(program());
                            (*screen)->show();
                            prepare(**screen);
                            quiet(program());
                        },
                        [program, screen] {
                            QTest::mouseClick(control<QPushButton>(**screen, "btnrefresh"),
                                              Qt::LeftButton);
                            quiet(program());
                        },
                        [screen] {
                            if (control<DataGrid>(**screen, "DBGrid1")->model()->rowCount() == 0)
                                throw std::runtime_error("the report is empty");
                            screen->reset();
                        },
                        closeProgram});
    };
    refreshPath(
        "AMC bill not raised refresh",
        [](Program& p) {
            return std::make_unique<TAMCBillNotRaised_frm>(p.startup.session, p.prompter,
                                                           &p.startup.mainMenu);
        },
        [](QWidget&) {});
    amcRunPaths(b, list);
    // Every sector: the whole house, the most the report reads.
    refreshPath(
        "fiscal yearwise client due refresh",
        [](Program& p) {
            return std::make_unique<TClientBalanceFY_frm>(p.startup.session, p.prompter,
                                                          &p.startup.mainMenu);
        },
        [](QWidget& w) { control<QComboBox>(w, "cbosector")->setCurrentIndex(0); });
    refreshPath(
        "multiple invoice list refresh",
        [](Program& p) {
            return std::make_unique<TClientMultipleInvoice_frm>(p.startup.session, p.prompter,
                                                                &p.startup.mainMenu);
        },
        [](QWidget&) {});
    bookPaths(b, list);

    // The report program's work on a request of each family, twice: its statement, then
    // every page drawn into a PDF in memory as printing or saving draws them; and its
    // statement, then the preview window laid out with the pages in view drawn, what the
    // user waits for before the first page shows.
    const QString yearRange =
        QStringLiteral("INIT=%1\nFINAL=%2\n")
            .arg(reportdate(sub.adDates.first()), reportdate(sub.adDates.last()));
    const QString lastMonth =
        QStringLiteral("INIT=%1\nFINAL=%2\n")
            .arg(reportdate(sub.adDates.last().addDays(-29)), reportdate(sub.adDates.last()));
    const QList<QPair<const char*, QString>> reports{
        {"CLIENTVISITDETAIL", yearRange},
        {"STAFFDAILYSHEEET", lastMonth + QStringLiteral("CAPTION=NO\n")},
        {"CLIENTBALANCEREPORT", yearRange},
        {"CLIENTLIST", QStringLiteral("FIRM=1\n")},
        {"CLIENTAGEDUELIST", QStringLiteral("FINAL=%1\n").arg(reportdate(sub.adDates.last()))},
        {"MONTHCOLLECTION", QStringLiteral("INIT=%1\nFINAL=%2\n")
                                .arg(sub.bsDates.at(31).left(7), sub.bsDates.last().left(7))},
        {"EMPLOYEEHRS", yearRange},
    };
    for (const auto& [name, keys] : reports) {
        const RequestFile request = RequestFile::fromText(
            QStringLiteral("REPORT=%1\nCOMPANY=Bench\n").arg(QLatin1String(name)) + keys);
        const auto build = [request] {
            return buildReport(request, mainDb(), QDateTime(QDate(2026, 1, 1), QTime()));
        };
        list.push_back({std::string("report ") + name, openProgram, nothing,
                        [build] {
                            QBuffer out;
                            out.open(QIODevice::WriteOnly);
                            QPdfWriter writer(&out);
                            writer.setResolution(600);
                            build().render(writer);
                            if (out.size() == 0)
                                throw std::runtime_error("the report drew nothing");
                        },
                        nothing, closeProgram});
        list.push_back({std::string("report ") + name + " first page", openProgram, nothing,
                        [build, program] {
                            const BandedReport report = build();
                            ReportPreview preview(report, program().prompter);
                            preview.setWindowState(Qt::WindowNoState);
                            preview.resize(1280, 960);
                            preview.show();
                            if (preview.grab().isNull() || preview.pageCount() < 1)
                                throw std::runtime_error("the preview showed nothing");
                        },
                        nothing, closeProgram});
    }
    return list;
}

// The two books on the current fiscal year: opening the list, a title click, a filter, and
// a cheque posted from the receipt book.
void bookPaths(Bench& b, std::vector<Path>& list) {
    const auto closeProgram = [&b] { b.closeProgram(); };
    const auto nothing = [] {};
    const auto program = [&b]() -> Program& { return *b.program(); };
    // The session's range is the current fiscal year, as a user picks it at the year's end.
    const auto wholeYear = [program] {
        Session& s = program().startup.session;
        s.fromdate = s.fystart;
        s.todate = s.fyend;
    };

    auto invoiceBook = std::make_shared<std::unique_ptr<TInvoiceBook_frm>>();
    const auto makeInvoiceBook = [program, invoiceBook, wholeYear] {
        Program& p = program();
        wholeYear();
        *invoiceBook =
            std::make_unique<TInvoiceBook_frm>(p.startup.session, p.prompter, p.startup.dateRange,
                                               p.startup.dm.workstation(), &p.startup.mainMenu);
    };
    const auto openInvoiceBook = [&b, makeInvoiceBook, invoiceBook] {
        b.openProgram();
        makeInvoiceBook();
        (*invoiceBook)->show();
        (*invoiceBook)->refresh(QString());
    };
    const auto closeInvoiceBook = [invoiceBook, closeProgram] {
        invoiceBook->reset();
        closeProgram();
    };
    list.push_back({"invoice book open (fiscal year)", [&b] { b.openProgram(); }, makeInvoiceBook,
                    [program, invoiceBook] {
                        (*invoiceBook)->show();
                        (*invoiceBook)->refresh(QString());
                        quiet(program());
                    },
                    [invoiceBook] {
                        if ((*invoiceBook)
                                ->findChild<DataGrid*>(QStringLiteral("DBGrid1"))
                                ->model()
                                ->rowCount() == 0)
                            throw std::runtime_error("the invoice book is empty");
                        invoiceBook->reset();
                    },
                    closeProgram});
    list.push_back(
        {"invoice book title sort", openInvoiceBook, nothing,
         [program, invoiceBook] {
             auto* grid = (*invoiceBook)->findChild<DataGrid*>(QStringLiteral("DBGrid1"));
             sortgridbycolumn(*grid, grid->sortModel()->columnOfField(QStringLiteral("amount")),
                              program().startup.session);
             quiet(program());
         },
         nothing, closeInvoiceBook});
    list.push_back({"invoice book filter change", openInvoiceBook,
                    [invoiceBook] { control<QLineEdit>(**invoiceBook, "txtsearch")->clear(); },
                    [program, invoiceBook] {
                        QTest::keyClicks(control<QLineEdit>(**invoiceBook, "txtsearch"),
                                         QStringLiteral("a"));
                        quiet(program());
                    },
                    nothing, closeInvoiceBook});

    auto receiptBook = std::make_shared<std::unique_ptr<TCashReceiptBook_frm>>();
    const auto makeReceiptBook = [program, receiptBook, wholeYear] {
        Program& p = program();
        wholeYear();
        p.startup.session.supervisor = true;
        *receiptBook = std::make_unique<TCashReceiptBook_frm>(
            p.startup.session, p.prompter, p.startup.dateRange, p.startup.dm.workstation(),
            &p.startup.mainMenu);
    };
    const auto openReceiptBook = [&b, makeReceiptBook, receiptBook] {
        b.openProgram();
        makeReceiptBook();
        (*receiptBook)->show();
        (*receiptBook)->refresh(QString());
    };
    const auto closeReceiptBook = [receiptBook, closeProgram] {
        receiptBook->reset();
        closeProgram();
    };
    list.push_back({"receipt book open (fiscal year)", [&b] { b.openProgram(); }, makeReceiptBook,
                    [program, receiptBook] {
                        (*receiptBook)->show();
                        (*receiptBook)->refresh(QString());
                        quiet(program());
                    },
                    [receiptBook] {
                        if ((*receiptBook)
                                ->findChild<DataGrid*>(QStringLiteral("DBGrid1"))
                                ->model()
                                ->rowCount() == 0)
                            throw std::runtime_error("the receipt book is empty");
                        receiptBook->reset();
                    },
                    closeProgram});
    list.push_back(
        {"receipt book title sort", openReceiptBook, nothing,
         [program, receiptBook] {
             auto* grid = (*receiptBook)->findChild<DataGrid*>(QStringLiteral("DBGrid1"));
             sortgridbycolumn(*grid, grid->sortModel()->columnOfField(QStringLiteral("total")),
                              program().startup.session);
             quiet(program());
         },
         nothing, closeReceiptBook});
    list.push_back(
        {"receipt book filter change", openReceiptBook,
         [receiptBook] { control<QCheckBox>(**receiptBook, "chkCheque")->setChecked(false); },
         [program, receiptBook] {
             QTest::mouseClick(control<QCheckBox>(**receiptBook, "chkCheque"), Qt::LeftButton);
             quiet(program());
         },
         nothing, closeReceiptBook});

    // F6 on the subject cheque, its row current under "Cheque Only"; the lines it wrote are
    // taken back after each run.
    const Subject& sub = b.subject();
    const QString chequeUndo[] = {
        QStringLiteral("delete from Ledger where vr_no = '%1'").arg(sub.chequeNo),
        QStringLiteral("update cashreceipt set ledgerpost = 0, cheque_state = 'Received' where "
                       "r_no = '%1'")
            .arg(sub.chequeNo),
        QStringLiteral("delete from cheque_state_history where r_no = '%1' and state = 'Cleared'")
            .arg(sub.chequeNo)};
    const auto undoCheque = [&b, chequeUndo] {
        b.execCount(chequeUndo[0]);
        b.execCount(chequeUndo[1]);
        b.execCount(chequeUndo[2]);
    };
    list.push_back({"cheque posting",
                    [&b, program, makeReceiptBook, receiptBook, undoCheque] {
                        b.openProgram();
                        undoCheque();
                        makeReceiptBook();
                        Session& s = program().startup.session;
                        s.fromdate = b.subject().chequeDay;
                        s.todate = b.subject().chequeDay;
                        (*receiptBook)->show();
                        control<QCheckBox>(**receiptBook, "chkCheque")->setChecked(true);
                    },
                    [&b, program, receiptBook] {
                        (*receiptBook)->refresh(QString());
                        if (!(*receiptBook)->locate(b.subject().chequeNo))
                            throw std::runtime_error("the cheque is not listed");
                        ready(program());
                    },
                    [program, receiptBook] {
                        control<QAction>(**receiptBook, "ChequePosting")->trigger();
                        quiet(program());
                    },
                    [&b, chequeUndo] {
                        if (b.execCount(chequeUndo[0]) < 2)
                            throw std::runtime_error("the cheque was not posted");
                        b.execCount(chequeUndo[1]);
                        b.execCount(chequeUndo[2]);
                    },
                    [receiptBook, closeProgram] {
                        receiptBook->reset();
                        closeProgram();
                    },
                    {},
                    QStringList(std::begin(chequeUndo), std::end(chequeUndo))
                        .join(QStringLiteral("; "))
                        .toStdString()});
}

// The SMS gateway: answers every request with 200, as the real one does when it took the
// message.
class SmsStandIn : public QObject {
public:
    SmsStandIn() {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("the SMS stand-in cannot listen");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { answer(socket); });
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    // Answers once the head and the body it announces are in.
    static void answer(QTcpSocket* socket) {
        QByteArray got = socket->property("got").toByteArray() + socket->readAll();
        socket->setProperty("got", got);
        const qsizetype end = got.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = got.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype length =
            at < 0 ? 0 : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
        if (got.size() - end - 4 < length)
            return;
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
};

// Receipts posted at once from several workstations, each a process of its own with its own
// connection, through the posting class as the receipt screen posts them (checked, then
// posted), on a server that flushes every commit to disk. Every receipt of every workstation
// takes the next number of the same firm and year, so they all queue for that one number.
constexpr int kWorkstations = 4;
constexpr int kReceiptsEach = 60;
const QString kRateTag = QStringLiteral("BENCHRATE");
const char* const kRateWorker = "--receipt-worker";

// One workstation: its arguments are the server, the database and the receipt's invoice
// with its client; it says "ready", waits for "go", posts, and prints the seconds it took.
int receiptWorker(const QStringList& a) {
    if (a.size() < 13)
        return 2;
    try {
        ConnectionTarget target;
        target.host = a.at(0);
        target.dbname = a.at(1);
        const QSqlDatabase db = openConnection(QStringLiteral("dKoriva"), target);
        SqlQuery(db).exec(QStringLiteral("set synchronous_commit = on"));
        const QString today =
            scalar(QStringLiteral("select bs_date from calendar where ad_date = current_date"), {},
                   db)
                .toString();
        ReceiptDocument d;
        d.prefix = a.at(2);
        d.fyStart = QDate(1990, 1, 1);
        d.fyEnd = QDate(2100, 1, 1);
        d.workingDate = QDate::currentDate();
        d.userId = a.at(11).toInt();
        d.invNo = a.at(3);
        d.sn = a.at(4).toInt();
        d.clientId = a.at(5).toInt();
        d.firm = a.at(6).toInt();
        d.clientAccount = a.at(7).toInt();
        d.mobile = a.at(8);
        d.clientName = a.at(9);
        d.depositAccount = a.at(10).toInt();
        d.collector = a.at(12).toInt();
        d.total = Amount::fromWhole(1);
        d.cash = true;
        d.chequeDateText = today;
        d.depositDateText = today;
        d.manualNo = kRateTag;
        std::cout << "ready" << std::endl;
        std::string go;
        std::getline(std::cin, go);
        const auto t0 = Clock::now();
        for (int i = 0; i < kReceiptsEach; ++i) {
            ReceiptPosting posting(d, Dialect(Dialect::Kind::Postgres));
            const Refusals refused = posting.validate(db);
            if (!refused.isEmpty())
                throw std::runtime_error(refused.first().message.toStdString());
            posting.post(db);
        }
        std::cout << std::chrono::duration<double>(Clock::now() - t0).count() << std::endl;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "receipt worker: %s\n", e.what());
        return 1;
    }
    return 0;
}

// The workstations' invoices: unpaid ones of the newest year on one firm, each of another
// client, with what each had paid before any receipt of this benchmark.
struct RateInvoice {
    QStringList args; // fy, inv_no, sn, id, firm, account, mobile, firm name, bank, user, staff
    QString invNo;
    QString paid;
};

std::vector<RateInvoice> rateInvoices(PGconn* conn) {
    PGresult* res = PQexec(
        conn, "with f as (select n.firm from invoice n join firms f on f.firm = n.firm where "
              "f.active = 1 and length(f.firmtype) = 1 and n.fy = (select max(fy) from invoice) "
              "group by n.firm order by count(*) desc limit 1), "
              "c as (select distinct on (n.sn) n.fy, n.inv_no, n.sn, n.id, n.firm, c.ac_code, "
              "i.mobile, c.firmname, n.staff, n.paid - coalesce((select sum(r.amount) from "
              "cashreceipt r where r.inv_no = n.inv_no and r.docno = 'BENCHRATE'), 0) as paid, "
              "n.amount - n.paid as due from invoice n join f on f.firm = n.firm "
              "join client c on c.sn = n.sn join clientinfo i on i.id = n.id "
              "where n.fy = (select max(fy) from invoice) and n.cancelled_at is null and "
              "n.amount - n.paid >= 1000 and length(i.mobile) = 10 and c.ac_code > 0 "
              "order by n.sn, n.amount - n.paid desc) "
              "select fy, inv_no, sn, id, firm, ac_code, mobile, firmname, "
              "(select min(ac_code) from ac_code where bank = 1), (select min(id) from emplist), "
              "staff, paid from c order by due desc, inv_no limit 4");
    std::vector<RateInvoice> out;
    for (int i = 0; i < PQntuples(res); ++i) {
        RateInvoice r;
        for (int c = 0; c < 11; ++c)
            r.args << QString::fromUtf8(PQgetvalue(res, i, c));
        r.invNo = r.args.at(1);
        r.paid = QString::fromUtf8(PQgetvalue(res, i, 11));
        out.push_back(r);
    }
    PQclear(res);
    if (int(out.size()) < kWorkstations)
        throw std::runtime_error("the demo data has too few unpaid invoices of one firm");
    return out;
}

// Puts back what the receipts of a round wrote; their audit rows stay, as audit rows do.
void undoRates(PGconn* conn, const std::vector<RateInvoice>& invoices) {
    QString sql = QStringLiteral(
        "set orvante.maintenance = on; "
        "delete from Ledger where vr_no in (select r_no from cashreceipt where docno = "
        "'BENCHRATE'); delete from cashreceipt where docno = 'BENCHRATE'; ");
    for (const RateInvoice& r : invoices)
        sql += QStringLiteral("update invoice set paid = %1 where inv_no = '%2'; ")
                   .arg(r.paid, r.invNo);
    sql += QStringLiteral("reset orvante.maintenance");
    PGresult* res = PQexec(conn, sql.toUtf8().constData());
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    PQclear(res);
    if (!ok)
        throw std::runtime_error(std::string("undoing the receipts: ") + PQerrorMessage(conn));
}

void postingRate(benchmark::State& state, const Config& config) {
    PGconn* conn = PQconnectdb(config.conninfo().constData());
    try {
        if (PQstatus(conn) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn));
        const std::vector<RateInvoice> invoices = rateInvoices(conn);
        undoRates(conn, invoices); // what a run cut short left behind
        double receipts = 0;
        double wall = 0;
        double slowest = 0;
        double fastest = 0;
        for (auto _ : state) {
            std::vector<std::unique_ptr<QProcess>> workers;
            for (int i = 0; i < kWorkstations; ++i) {
                auto p = std::make_unique<QProcess>();
                p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p->start(QCoreApplication::applicationFilePath(),
                         QStringList{QLatin1String(kRateWorker), config.host, config.dbname} +
                             invoices.at(std::size_t(i)).args);
                workers.push_back(std::move(p));
            }
            for (auto& p : workers)
                while (!p->canReadLine())
                    if (!p->waitForReadyRead(-1))
                        throw std::runtime_error("a receipt workstation did not start");
            for (auto& p : workers)
                p->readLine();
            const auto t0 = Clock::now();
            for (auto& p : workers)
                p->write("go\n");
            std::vector<double> own;
            for (auto& p : workers) {
                p->waitForFinished(-1);
                if (p->exitCode() != 0)
                    throw std::runtime_error("a receipt workstation failed");
                own.push_back(p->readAll().trimmed().toDouble());
            }
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            state.SetIterationTime(seconds);
            receipts += kWorkstations * kReceiptsEach;
            wall += seconds;
            const auto [lo, hi] = std::minmax_element(own.begin(), own.end());
            slowest += kReceiptsEach / *hi;
            fastest += kReceiptsEach / *lo;
            undoRates(conn, invoices);
        }
        state.counters["receipts_per_s"] = receipts / wall;
        state.counters["slowest_ws_per_s"] =
            benchmark::Counter(slowest, benchmark::Counter::kAvgIterations);
        state.counters["fastest_ws_per_s"] =
            benchmark::Counter(fastest, benchmark::Counter::kAvgIterations);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    PQfinish(conn);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kRateWorker) == 0) {
        QCoreApplication app(argc, argv);
        return receiptWorker(QCoreApplication::arguments().mid(2));
    }
    // The offscreen platform's word on every window it shows is not news.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (!message.contains(QLatin1String("does not support propagateSizeHints")))
                previous(type, context, message);
        });
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    Config config;
    config.host = qEnvironmentVariable("ORVANTE_BENCH_PGHOST");
    config.dbname = qEnvironmentVariable("ORVANTE_BENCH_DBNAME");
    config.serverLog = qEnvironmentVariable("ORVANTE_BENCH_SERVER_LOG");
    if (config.host.isEmpty() || config.dbname.isEmpty()) {
        std::fprintf(stderr, "bench_paths: set ORVANTE_BENCH_PGHOST and ORVANTE_BENCH_DBNAME "
                             "(bench/run does)\n");
        return 2;
    }

    // A workstation of its own, with the benchmark database as its one alias.
    QTemporaryDir dir;
    qputenv("ORVANTE_SYSTEM_DIR", (dir.path() + QStringLiteral("/none")).toLocal8Bit());
    Workstation workstation(dir.path() + QStringLiteral("/ws"));
    workstation.prepareFolders();
    {
        QFile service(workstation.serviceFile());
        if (!service.open(QIODevice::WriteOnly))
            return 2;
        service.write(QStringLiteral("[%1]\nhost=%2\ndbname=%3\n")
                          .arg(kAlias, config.host, config.dbname)
                          .toUtf8());
    }
    workstation.writeconnfile(kAlias, QString(), QString(), QStringLiteral("WINDOWS"));

    try {
        // The installation's settings as they are, but for the SMS gateway: the stand-in here.
        SmsStandIn gateway;
        {
            const QString home = dir.path() + QStringLiteral("/home");
            const QString settings = home + QStringLiteral("/orvante.conf");
            QDir().mkpath(home);
            const QString given = AppSettings().filePath();
            if (QFile::exists(given) && !QFile::copy(given, settings))
                throw std::runtime_error("cannot copy the installation's settings");
            QSettings conf(settings, QSettings::IniFormat);
            conf.setValue(QStringLiteral("sms/gateway_url"),
                          QStringLiteral("http://127.0.0.1:%1/").arg(gateway.port()));
            conf.sync();
            qputenv("ORVANTE_HOME", home.toLocal8Bit());
        }

        Bench bench(config, workstation);
        const std::vector<Path> list = paths(bench);
        std::vector<std::string> names;
        // Only the paths the filter picks are captured: on the largest scale a capture of
        // every report takes minutes.
        std::string filter = benchmark::GetBenchmarkFilter();
        const bool leaveOut = filter.starts_with('-'); // "-regex" picks what does not match
        if (leaveOut)
            filter.erase(0, 1);
        const QRegularExpression matches(QString::fromStdString(
            filter.empty() || filter == "all" || filter == "." ? std::string(".*") : filter));
        for (const Path& p : list) {
            names.push_back(p.name);
            if (matches.isValid() &&
                matches.match(QString::fromStdString(p.name)).hasMatch() == leaveOut)
                continue;
            bench.capture(p);
            benchmark::RegisterBenchmark(p.name.c_str(),
                                         [&bench, &p](benchmark::State& s) { bench.time(s, p); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        const std::string rate = std::to_string(kWorkstations) + " workstations posting receipts";
        names.push_back(rate);
        benchmark::RegisterBenchmark(rate.c_str(),
                                     [&config](benchmark::State& s) { postingRate(s, config); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        TableReporter reporter(names);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_paths: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
