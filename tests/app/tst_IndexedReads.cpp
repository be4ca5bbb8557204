// The program's own statements read the large tables through an index. The program logs in
// on a demo house and opens every screen of its menu once; the server explains every
// statement it runs (those inside the procedures too), and no plan may read a whole
// invoice, receipt, visit, ledger or user-log table, but for the reads named below.
//
// A demo house is small next to a real one, and on small tables the planner rightly prefers
// to read them whole; so the program's connections plan with sequential scans disabled, and
// a scan that is left is one no index can serve: at the size of a real house it reads
// millions of rows. The demo's own statistics stand for a real house's proportions.

#include "../shell/ShellHarness.h"
#include "DemoData.h"
#include "MainMenufrm.h"
#include "MenuTour.h"
#include "Screens.h"
#include "TestMain.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <vector>

using orv::test::ShellHarness;

namespace {

const QStringList kLargeTables = {QStringLiteral("invoice"), QStringLiteral("cashreceipt"),
                                  QStringLiteral("clientvisit"), QStringLiteral("ledger"),
                                  QStringLiteral("userlog")};

// Whole-table reads that are the statement's purpose, each with its reason: the table and a
// piece of the statement's text. None today.
struct Exemption {
    const char* table;
    const char* statement;
    const char* why;
};
const std::vector<Exemption> kExemptions = {};

bool exempt(const QString& table, const QString& statement) {
    for (const Exemption& e : kExemptions)
        if (table == QLatin1String(e.table) &&
            statement.contains(QLatin1String(e.statement), Qt::CaseInsensitive))
            return true;
    return false;
}

// The plans auto_explain wrote to the server's log from offset on: how many, and per
// statement (its first lines, on one line) the large tables its plan reads whole.
struct Plans {
    int count = 0;
    std::map<QString, QStringList> wholeReads;
};

Plans readPlans(const QString& log, qint64 offset) {
    QFile f(log);
    Plans plans;
    if (!f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return plans;
    // A message's further lines begin with a tab.
    static const QRegularExpression scan(
        QStringLiteral(R"((?:Parallel )?Seq Scan on (\w+)[^(\n]*\(cost=)"));
    const auto take = [&plans](const QString& entry) {
        if (!entry.contains(QLatin1String("LOG:  duration:")) ||
            !entry.contains(QLatin1String("plan:")))
            return;
        ++plans.count;
        const qsizetype q = entry.indexOf(QLatin1String("Query Text: "));
        QString text = q < 0 ? QString() : entry.mid(q + 12, 240);
        text = text.simplified();
        for (auto m = scan.globalMatch(entry); m.hasNext();) {
            const QString table = m.next().captured(1);
            QStringList& tables = plans.wholeReads[text];
            if (kLargeTables.contains(table) && !exempt(table, entry) && !tables.contains(table))
                tables << table;
        }
    };
    QString entry;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith('\t')) {
            take(entry);
            entry.clear();
        }
        entry += QString::fromUtf8(line) + QLatin1Char('\n');
    }
    take(entry);
    std::erase_if(plans.wholeReads, [](const auto& read) { return read.second.isEmpty(); });
    return plans;
}

} // namespace

class IndexedReads : public QObject {
    Q_OBJECT

private slots:
    void everyScreenReadsTheLargeTablesThroughAnIndex() {
        ShellHarness h;
        h.db.setClock(QDateTime(orv::test::kWorkingDay, QTime(12, 0)));
        orv::fillDemoData(h.check, 0.5, 7);
        const QString log = h.db.target().host + QStringLiteral("/server.log");
        QVERIFY2(QFile::exists(log), qPrintable(log + QStringLiteral(": no server log")));
        const qint64 start = QFileInfo(log).size();

        qputenv("PGOPTIONS", "-c session_preload_libraries=auto_explain "
                             "-c auto_explain.log_min_duration=0 "
                             "-c auto_explain.log_nested_statements=on -c enable_seqscan=off");
        orv::registerScreens(*h.startup, h.prompter);
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        qunsetenv("PGOPTIONS");
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        QVERIFY(menu.isVisible());
        const QStringList opened = orv::test::openEveryScreen(menu);
        QVERIFY2(opened.size() > 30, qPrintable(opened.join(QLatin1Char(' '))));

        const Plans plans = readPlans(log, start);
        QVERIFY2(plans.count > 100,
                 qPrintable(QStringLiteral("%1 plans explained").arg(plans.count)));
        QStringList said;
        for (const auto& [statement, tables] : plans.wholeReads)
            said << tables.join(QLatin1Char(',')) + QStringLiteral(": ") + statement;
        QVERIFY2(said.isEmpty(), qPrintable(QLatin1Char('\n') + said.join(QLatin1Char('\n'))));
    }
};

ORV_TEST(IndexedReads)
#include "tst_IndexedReads.moc"
