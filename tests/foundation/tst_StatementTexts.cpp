/*
 * Pins the exact SQL text that the statement builders produce for each dialect. Most builders
 * return the statement as a list of lines. The SQL dialect gets an added " with (nolock) " line in
 * the cases shown, and a where line appears only for a non-empty condition in most of them. joined
 * glues the lines with line breaks. The month-boundary texts and the firm update call are single
 * strings and are compared whole, spaces and letter case included, so any change in spacing breaks
 * these rows.
 */
#include "Calendar.h"
#include "FirmSettings.h"
#include "StatementBuilders.h"
#include "TestMain.h"

#include <QTest>

using namespace orv;
namespace st = orv::statements;

namespace {
// Built once from their names and shared by every row below.
const Dialect kSql = Dialect::fromName(QStringLiteral("SQL"));
const Dialect kOracle = Dialect::fromName(QStringLiteral("ORACLE"));
const Dialect kPostgres = Dialect::fromName(QStringLiteral("POSTGRES"));
} // namespace

class StatementTexts : public QObject {
    Q_OBJECT
private slots:
    void builders_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        // Each builder runs while the table is filled, so the rows carry finished texts rather
        // than calls.
        const auto row = [](const char* name, const QStringList& lines,
                            const QStringList& expected) {
            QTest::newRow(name) << lines << expected;
        };
        // SQL dialect with database "dkoriva" adds the nolock line; an empty condition adds no
        // where line.
        row("nextnumber", st::nextnumber(kSql, "dkoriva", "usermenu", "nouseid", ""),
            {" select  max(nouseid)+1 as newcode from usermenu", " with (nolock) "});
        row("nextnumber where", st::nextnumber(kSql, "dkoriva", "clientinfo", "id", "firm=1"),
            {" select  max(id)+1 as newcode from clientinfo", " with (nolock) ", " Where firm=1"});
        // The same call with "DKORIVA" loses the nolock line, as does recordexists with "aKoriva".
        // The database argument decides the hint, and only the lowercase "dkoriva" gets it in
        // these rows.
        row("nextnumber other database", st::nextnumber(kSql, "DKORIVA", "usermenu", "nouseid", ""),
            {" select  max(nouseid)+1 as newcode from usermenu"});
        // ORACLE gets no hint line, but the condition is still appended as " Where a=1".
        row("nextnumber ORACLE", st::nextnumber(kOracle, "dkoriva", "t", "sn", "a=1"),
            {" select  max(sn)+1 as newcode from t", " Where a=1"});
        // nextcode returns the highest existing code, not a successor, and its where line has no
        // leading space.
        row("nextcode", st::nextcode(kSql, "invoice", "inv_no", "inv_no like 'AASL%'"),
            {"select max(inv_no) as newcode from invoice", " with (nolock) ",
             "Where inv_no like 'AASL%'"});
        row("nextcode POSTGRES", st::nextcode(kPostgres, "invoice", "inv_no", ""),
            {"select max(inv_no) as newcode from invoice"});
        // A condition that starts with a blank leaves two spaces after where.
        row("lookupvalue", st::lookupvalue(kSql, "fiscalyr", "fiscalyear", " prefix='A'"),
            {"select fiscalyear from fiscalyr", " with (nolock) ", " where  prefix='A'"});
        // lookupvalue always emits a where line, so an empty condition leaves " where " with
        // nothing after it.
        row("lookupvalue empty where", st::lookupvalue(kPostgres, "t", "f", ""),
            {"select f from t", " where "});
        row("recordexists",
            st::recordexists(kSql, "dkoriva", "usermenu", "userid", " menuid=5 and userid=2"),
            {"select userid from usermenu", " with (nolock) ", " Where  menuid=5 and userid=2"});
        row("recordexists other database", st::recordexists(kSql, "aKoriva", "t", "a", ""),
            {"select a from t"});
        // countrows has two spaces before from, and the comparison needs them exactly.
        row("countrows", st::countrows(kSql, "clientinfo", ""),
            {"select count(*) as rec_count  from clientinfo", " with (nolock) "});
        row("countrows where", st::countrows(kPostgres, "clientinfo", "firm=2"),
            {"select count(*) as rec_count  from clientinfo", " where firm=2"});
        // maxdate, deleterows and updatecolumn take no dialect, so they never add the hint.
        row("maxdate", st::maxdate("invoice", "firm=1"),
            {" select max(ddate)as MaxDAte from invoice", " WHERE firm=1"});
        row("deleterows", st::deleterows("usermenu", ""), {"delete from usermenu"});
        row("deleterows where", st::deleterows("usermenu", "userid=3"),
            {"delete from usermenu", " where userid=3"});
        // The value is spliced in as given, so the caller supplies its quotes, as in '98'.
        row("updatecolumn", st::updatecolumn("clientinfo", "mobile", "'98'", "id=5"),
            {"update clientinfo set mobile='98'", " where id=5"});
        row("droptable", st::droptable(kSql, "tClient7"), {"drop table tClient7"});
        // POSTGRES adds if exists, so dropping a missing table is not an error.
        row("droptable POSTGRES", st::droptable(kPostgres, "tClient7"),
            {"drop table if exists tClient7"});
    }
    void builders() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(lines, expected);
    }

    void joinedWithLineBreaks() {
        // joined puts a newline between lines and none after the last one.
        QCOMPARE(st::joined(st::deleterows("t", "a=1")),
                 QStringLiteral("delete from t\n where a=1"));
    }

    void monthBoundaries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // true asks for the earliest ad_date whose bs_date shares its first seven characters with
        // the :bs_date parameter. false asks for the latest, named finaldt.
        QTest::newRow("SQL bs first") << st::bsMonthBoundary(kSql, true)
                                      << " select min(ad_date) as initdt from calendar where "
                                         "substring(bs_date,1,7)=substring(:bs_date,1,7) ";
        QTest::newRow("SQL bs last") << st::bsMonthBoundary(kSql, false)
                                     << " select max(ad_date) as finaldt from calendar where "
                                        "substring(bs_date,1,7)=substring(:bs_date,1,7) ";
        // ORACLE spells the function substr, with SUBSTR on the parameter side.
        QTest::newRow("ORACLE bs first") << st::bsMonthBoundary(kOracle, true)
                                         << " select min(ad_date) as initdt from calendar where "
                                            "substr(bs_date,1,7)=SUBSTR(:bs_date,1,7) ";
        // adMonthBoundary compares the first seven characters of AD_DATE, formatted with convert
        // style 111, with :ad_date.
        QTest::newRow("SQL ad first")
            << st::adMonthBoundary(kSql, true)
            << " select min(ad_date) as initdt from calendar where substring( convert(varchar,  "
               "AD_DATE  , 111 ),1,7)=:ad_date ";
        // For ORACLE the expected text keeps the same convert and substring form, and the last-day
        // variant also names its column initdt.
        QTest::newRow("ORACLE ad last")
            << st::adMonthBoundary(kOracle, false)
            << " select max(ad_date) as initdt from calendar where substring( convert(varchar,  "
               "AD_DATE  , 111 ),1,7)=:ad_date ";
    }
    void monthBoundaries() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void firmSettingsCall_data() {
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("pan");
        QTest::addColumn<QString>("expected");
        // Argument order is firm name, active as 1, regno, short name, store as 0, count, firm,
        // extra1, extra2 and PAN. The apostrophe in the name is doubled while & passes unchanged.
        QTest::newRow("SQL")
            << "SQL"
            << "123456789"
            << "sp_update_firms 'O''Neil & Co', 1, '12/34', 'ONC', 0, 5, 3, 7, 8, '123456789'";
        // A nine-character PAN is sent, while an eight-character one becomes ''.
        QTest::newRow("SQL short PAN dropped")
            << "SQL"
            << "12345678"
            << "sp_update_firms 'O''Neil & Co', 1, '12/34', 'ONC', 0, 5, 3, 7, 8, ''";
        // POSTGRES calls the routine as select * from sp_update_firms(...) with the same argument
        // list.
        QTest::newRow("POSTGRES")
            << "POSTGRES"
            << "123456789"
            << "select * from sp_update_firms('O''Neil & Co', 1, '12/34', 'ONC', 0, 5, 3, 7, 8, "
               "'123456789')";
    }
    void firmSettingsCall() {
        QFETCH(QString, dialect);
        QFETCH(QString, pan);
        QFETCH(QString, expected);
        FirmSettings s;
        s.firmname = QStringLiteral("O'Neil & Co");
        s.shortname = QStringLiteral("ONC");
        s.regno = QStringLiteral("12/34");
        s.active = true;
        s.store = false;
        s.firm = 3;
        s.count = 5;
        s.extra1 = 7;
        s.extra2 = 8;
        s.pan = pan;
        QCOMPARE(updatefirmsStatement(Dialect::fromName(dialect), s), expected);
    }
};

ORV_TEST(StatementTexts)
#include "tst_StatementTexts.moc"
