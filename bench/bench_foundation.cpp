// Speed of the routines every screen leans on: calendar conversions, key taking and amounts.
//
// The database benchmarks need a server: ORVANTE_BENCH_PGHOST (host or socket folder) or
// ORVANTE_BENCH_PGSERVICE, and ORVANTE_BENCH_DBNAME (default orvante_bench), which is created
// when missing. Without a server only the amount benchmarks run. bench/run does all of it.

#include "Amount.h"
#include "AppSettings.h"
#include "Calendar.h"
#include "DataAccess.h"
#include "Db.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace orv;

namespace {

const QString kHead = QStringLiteral("BBSL");
constexpr int kSeededCodes = 10000;

void roundAmount(benchmark::State& state) {
    const QStringList texts{QStringLiteral("12345.675"), QStringLiteral("-0.005"),
                            QStringLiteral("2.999"), QStringLiteral("abc")};
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(roundamount(texts.at(i++ % texts.size())));
}
BENCHMARK(roundAmount);

void formatAmount(benchmark::State& state) {
    const Amount a = roundamount(QStringLiteral("1234567.895"));
    for (auto _ : state)
        benchmark::DoNotOptimize(formatamount(a));
}
BENCHMARK(formatAmount);

void formatAmountGrouped(benchmark::State& state) {
    const Amount a = roundamount(QStringLiteral("1234567.895"));
    for (auto _ : state)
        benchmark::DoNotOptimize(a.toGroupedString());
}
BENCHMARK(formatAmountGrouped);

// One BS text to its AD date and back, over ten years of days.
void bsAdRoundTrip(benchmark::State& state) {
    const QDate first(2015, 1, 1);
    int i = 0;
    for (auto _ : state) {
        const QString bs = adtobs(first.addDays(i++ % 3650));
        benchmark::DoNotOptimize(bstoad(bs));
    }
}

// Taking the next code as a saving transaction does: the table's key lock, then the
// greatest code of the head among kSeededCodes of them.
void nextcodeInTransaction(benchmark::State& state) {
    for (auto _ : state) {
        Transaction t;
        benchmark::DoNotOptimize(nextcode(Dialect(), QStringLiteral("B"), QStringLiteral("BS"),
                                          QStringLiteral("L"), QStringLiteral("invoice"),
                                          QStringLiteral("inv_no"),
                                          QStringLiteral("inv_no like 'BBSL%'")));
    }
}

// The whole save of a new number: begin, take the code, insert it, commit.
void nextcodeSaveCycle(benchmark::State& state) {
    SqlQuery insert;
    insert.prepare(QStringLiteral("insert into invoice (inv_no, firm) values (:n, 1)"));
    for (auto _ : state) {
        Transaction t;
        const QString code =
            nextcode(Dialect(), QStringLiteral("B"), QStringLiteral("BS"), QStringLiteral("L"),
                     QStringLiteral("invoice"), QStringLiteral("inv_no"),
                     QStringLiteral("inv_no like 'BBSL%'"));
        insert.bind(QStringLiteral(":n"), code).exec();
        t.commit();
    }
}

ConnectionTarget benchServer() {
    ConnectionTarget t;
    t.host = qEnvironmentVariable("ORVANTE_BENCH_PGHOST");
    t.service = qEnvironmentVariable("ORVANTE_BENCH_PGSERVICE");
    return t;
}

bool databaseExists(const ConnectionTarget& server, const QString& dbname) {
    const QString name = QStringLiteral("orvante-bench-admin");
    bool exists = false;
    {
        ConnectionTarget maint = server;
        maint.dbname = QStringLiteral("postgres");
        QSqlDatabase db = openConnection(name, maint);
        exists = scalar(QStringLiteral("select count(*) from pg_database where datname=:d"),
                        {{QStringLiteral(":d"), dbname}}, db)
                     .toInt() > 0;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return exists;
}

// Opens the benchmark database as the main connection, creating it when missing, and lays
// down the codes the key benchmarks read.
bool openBenchDatabase() {
    ConnectionTarget server = benchServer();
    if (server.host.isEmpty() && server.service.isEmpty()) {
        std::fprintf(stderr,
                     "bench_foundation: no ORVANTE_BENCH_PGHOST or ORVANTE_BENCH_PGSERVICE; "
                     "database benchmarks skipped\n");
        return false;
    }
    QString dbname = qEnvironmentVariable("ORVANTE_BENCH_DBNAME");
    if (dbname.isEmpty())
        dbname = QStringLiteral("orvante_bench");
    if (!databaseExists(server, dbname)) {
        // Nobody logs in to this database: its administrator password is thrown away.
        initDatabase(server, dbname, QUuid::createUuid().toString(QUuid::Id128),
                     AppSettings().databaseKey());
    }
    server.dbname = dbname;
    QSqlDatabase db = openConnection(QStringLiteral("dKoriva"), server);
    SqlQuery q(db);
    // Seeding deletes and inserts as the owner's maintenance, without audit rows.
    q.exec(QStringLiteral("set orvante.maintenance = on"));
    q.prepare(QStringLiteral("delete from invoice where inv_no like :h"))
        .bind(":h", kHead + '%')
        .exec();
    q.prepare(
         QStringLiteral("insert into invoice (inv_no, firm) select :h || lpad(g::text, 7, '0'), "
                        "1 from generate_series(1, :n) g"))
        .bind(QStringLiteral(":h"), kHead)
        .bind(QStringLiteral(":n"), kSeededCodes)
        .exec();
    q.exec(QStringLiteral("reset orvante.maintenance"));
    q.exec(QStringLiteral("analyze invoice"));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        if (openBenchDatabase()) {
            benchmark::RegisterBenchmark("bsAdRoundTrip", bsAdRoundTrip);
            benchmark::RegisterBenchmark("nextcodeInTransaction", nextcodeInTransaction);
            benchmark::RegisterBenchmark("nextcodeSaveCycle", nextcodeSaveCycle);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_foundation: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QSqlDatabase::database(QStringLiteral("dKoriva"), false).close();
    return 0;
}
