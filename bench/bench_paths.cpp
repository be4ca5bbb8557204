// Speed of the interactive paths on the demo data of a real-sized house, each beside the time
// the same statements take sent straight through libpq, measured in the same run so that
// the ratio holds on a busy machine.
//
// The statements of a path are read from the server's log once: the path runs one time
// with log_statement=all on the program's connections (PGOPTIONS), and the log between two
// sizes of the file holds what it sent. A prepared query (Qt sends PREPARE, EXECUTE and
// DEALLOCATE) counts as one statement with bound values. Painting is left out: offscreen it
// says nothing about a real display.
//
// Needs ORVANTE_BENCH_PGHOST (socket folder) and ORVANTE_BENCH_DBNAME, a database filled by
// "orvante-db demo", and ORVANTE_BENCH_SERVER_LOG, the server's log file. bench/run sets
// them and prints the table this program ends with.

#include "Calendar.h"
#include "ClientInfo_frm.h"
#include "ClientSearch_frm.h"
#include "DataAccess.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "MainMenufrm.h"
#include "ScriptedPrompter.h"
#include "Startup.h"
#include "StatementLog.h"
#include "Workstation.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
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
    const char* undo = nullptr;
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

    void execRaw(const char* sql) {
        PGresult* res = PQexec(m_raw.connection(), sql);
        const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
        PQclear(res);
        if (!ok)
            throw std::runtime_error(std::string(sql) + ": " + PQerrorMessage(m_raw.connection()));
    }

    // Lists a path's statements with the time each took in one replay.
    void show(const Path& p) {
        const QList<bench::RawStatement>& list = m_statements[p.name];
        std::vector<std::chrono::nanoseconds> each;
        m_raw.run(list, &each);
        if (p.undo)
            execRaw(p.undo);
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
                    if (p.undo)
                        execRaw(p.undo);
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

// Fails the run when the program showed a message: the path did not go as a user's would.
void quiet(Program& p) {
    if (!p.prompter.shown.isEmpty())
        throw std::runtime_error("the program said: " +
                                 p.prompter.texts().join(QLatin1Char('|')).toStdString());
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
                            program().startup.mainMenu.refreshDashboard(which);
                            quiet(program());
                        },
                        nothing, closeProgram});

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
    return list;
}

} // namespace

int main(int argc, char** argv) {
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
        Bench bench(config, workstation);
        const std::vector<Path> list = paths(bench);
        std::vector<std::string> names;
        for (const Path& p : list) {
            names.push_back(p.name);
            bench.capture(p);
            benchmark::RegisterBenchmark(p.name.c_str(),
                                         [&bench, &p](benchmark::State& s) { bench.time(s, p); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
        TableReporter reporter(names);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_paths: %s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
