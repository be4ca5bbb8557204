/*
 * Checks that Dialect builds the right SQL fragments for SQL, ORACLE and POSTGRES. It covers how a
 * config name maps to a dialect, each small piece of text a dialect returns, and the LIKE patterns
 * it quotes and escapes. pieces_data computes each fragment and pieces compares it, so every
 * fragment is a named row, and a mismatch names both the dialect and the piece. No database is
 * used; every expectation is exact text, blanks included.
 */
#include "Dialect.h"
#include "Session.h"
#include "TestMain.h"

#include <QTest>

using namespace orv;

namespace {
const Dialect kSql = Dialect::fromName(QStringLiteral("SQL"));
const Dialect kOracle = Dialect::fromName(QStringLiteral("ORACLE"));
const Dialect kPostgres = Dialect::fromName(QStringLiteral("POSTGRES"));
} // namespace

class DialectPieces : public QObject {
    Q_OBJECT
private slots:
    // A blank name maps to POSTGRES. Names are trimmed and upper-cased before matching, so " sql "
    // gives SQL.
    void names_data() {
        QTest::addColumn<QString>("configValue");
        QTest::addColumn<QString>("name");
        QTest::newRow("SQL") << "SQL"
                             << "SQL";
        QTest::newRow("ORACLE") << "ORACLE"
                                << "ORACLE";
        QTest::newRow("POSTGRES") << "POSTGRES"
                                  << "POSTGRES";
        QTest::newRow("blank") << ""
                               << "POSTGRES";
        QTest::newRow("padded lower case") << " sql "
                                           << "SQL";
    }
    void names() {
        QFETCH(QString, configValue);
        QFETCH(QString, name);
        QCOMPARE(Dialect::fromName(configValue).name(), name);
        // Dialect::of reads the session's gDatabase and must compare equal to fromName on the same
        // text.
        Session s;
        s.gDatabase = configValue;
        QCOMPARE(Dialect::of(s), Dialect::fromName(configValue));
    }

    void pieces_data() {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("expected");
        const QDate day(2024, 4, 11);
        // Each row stores the computed fragment as its actual value, so pieces only compares the
        // two columns.
        const auto row = [](const char* name, const QString& actual, const QString& expected) {
            QTest::newRow(name) << actual << expected;
        };
        row("SQL lock hint", kSql.lockHint(), " with (nolock) ");
        row("ORACLE lock hint", kOracle.lockHint(), "");
        row("POSTGRES lock hint", kPostgres.lockHint(), "");
        // SQL writes dates with slashes, Oracle wraps them in to_date with a trailing blank, and
        // Postgres uses ISO dashes. For a null date, SQL writes 1899/12/30 and Postgres writes
        // null.
        row("SQL sqldate", kSql.sqldate(day), "'2024/04/11'");
        row("ORACLE sqldate", kOracle.sqldate(day), "to_date('2024/04/11','yyyy/mm/dd') ");
        row("POSTGRES sqldate", kPostgres.sqldate(day), "'2024-04-11'");
        row("SQL zero date", kSql.sqldate(QDate()), "'1899/12/30'");
        row("POSTGRES zero date", kPostgres.sqldate(QDate()), "null");
        row("SQL null function", kSql.nullFunction(), "ISNULL");
        row("ORACLE null function", kOracle.nullFunction(), "NVL");
        row("POSTGRES null function", kPostgres.nullFunction(), "coalesce");
        // boolLiteral gives 1 for SQL and Postgres but quoted text for Oracle.
        row("SQL true", kSql.boolLiteral(true), "1");
        row("ORACLE false", kOracle.boolLiteral(false), "'FALSE'");
        row("POSTGRES true", kPostgres.boolLiteral(true), "1");
        row("SQL concat", kSql.concat({"' '", "platform_type"}), "' ' + platform_type");
        row("POSTGRES concat", kPostgres.concat({"' '", "platform_type"}), "' ' || platform_type");
        row("SQL date text", kSql.dateToText("indate"), "convert(varchar, indate, 111)");
        row("ORACLE date text", kOracle.dateToText("indate"), "to_char(indate,'yyyy/mm/dd')");
        row("POSTGRES date text", kPostgres.dateToText("indate"), "to_char(indate,'YYYY/MM/DD')");
        // SQL calls a procedure by name with comma-separated arguments; Postgres selects from it
        // as a function, keeping the parentheses even with no arguments.
        row("SQL call", kSql.procedureCall("sp_InvoiceclientDue", {"12"}),
            "sp_InvoiceclientDue 12");
        row("SQL call two", kSql.procedureCall("sp_x", {"'a'", "1"}), "sp_x 'a', 1");
        row("POSTGRES call", kPostgres.procedureCall("sp_x", {"'a'", "1"}),
            "select * from sp_x('a', 1)");
        row("POSTGRES call no args", kPostgres.procedureCall("sp_x", {}), "select * from sp_x()");
        row("SQL like", kSql.likeOperator(), "like");
        row("POSTGRES like", kPostgres.likeOperator(), "ilike");
        // limitRows puts top after the select for SQL and keeps the leading blank. For Oracle it
        // wraps the query in a rownum subquery, and for Postgres it appends limit.
        row("SQL limit", kSql.limitRows(" select a from t", 5), " select top 5 a from t");
        row("ORACLE limit", kOracle.limitRows("select a from t", 5),
            "select * from (select a from t) where rownum <= 5");
        row("POSTGRES limit", kPostgres.limitRows("select a from t", 5), "select a from t limit 5");
        // SQL brackets every identifier. Postgres quotes only reserved words such as user and
        // leaves value bare.
        row("SQL identifier", kSql.identifier("user"), "[user]");
        row("POSTGRES reserved", kPostgres.identifier("user"), "\"user\"");
        row("POSTGRES plain", kPostgres.identifier("value"), "value");
        row("SQL drop", kSql.dropTable(), "drop table ");
        // Only the Postgres drop tolerates a missing table by itself, through if exists.
        row("POSTGRES drop", kPostgres.dropTable(), "drop table if exists ");
        row("SQL work table", kSql.intoWorkTable("tClientSearch5"), " into tClientSearch5");
        row("POSTGRES work table", kPostgres.intoWorkTable("tClientSearch5"),
            " into unlogged tClientSearch5");
        row("SQL clock", kSql.serverClockStatement(),
            "select getdate() as servertime from config with (nolock) ");
        // Postgres also calls getdate(), the database function that tst_ConfigLookups freezes with
        // setClock. SQL reads it through config with the lock hint.
        row("POSTGRES clock", kPostgres.serverClockStatement(), "select getdate() as servertime");
        row("SQL version", kSql.serverVersionStatement(),
            " SELECT CAST( SUBSTRING(@@VERSION,1,26) AS VARCHAR) AS VERSION_NAME ");
    }
    void pieces() {
        QFETCH(QString, piece);
        QFETCH(QString, expected);
        QCOMPARE(piece, expected);
    }

    // Quotes, wildcards and backslashes in a search must find themselves and never end the
    // literal early.
    void likePatterns_data() {
        // SQL leaves % and _ as written, so they still act as wildcards. Postgres escapes them,
        // and the backslash too, with a backslash. Both double the single quote, and an empty text
        // becomes '%%', which matches everything.
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("SQL quote") << "SQL"
                                   << "O'Neil"
                                   << "'%O''Neil%'";
        QTest::newRow("POSTGRES quote") << "POSTGRES"
                                        << "O'Neil"
                                        << "'%O''Neil%'";
        QTest::newRow("SQL wildcards kept") << "SQL"
                                            << "50%_x"
                                            << "'%50%_x%'";
        QTest::newRow("POSTGRES wildcards") << "POSTGRES"
                                            << "50%_x"
                                            << "'%50\\%\\_x%'";
        QTest::newRow("POSTGRES backslash") << "POSTGRES"
                                            << "a\\b"
                                            << "'%a\\\\b%'";
        QTest::newRow("empty") << "POSTGRES"
                               << ""
                               << "'%%'";
    }
    void likePatterns() {
        QFETCH(QString, dialect);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QCOMPARE(Dialect::fromName(dialect).likePattern(text), pattern);
    }
};

ORV_TEST(DialectPieces)
#include "tst_DialectPieces.moc"
