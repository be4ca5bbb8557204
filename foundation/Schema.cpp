/*
 * Applies numbered SQL scripts stored in the program's resources to a PostgreSQL database and
 * records each one in schema_version, so a later run skips it. steps() lists the scripts in
 * file-name order. upgrade() runs each unrecorded script in its own transaction under an advisory
 * lock. createDatabase, initDatabase and upgradeDatabase wrap this on short-lived connections that
 * have unique names and are removed when done.
 */
#include "Schema.h"

#include "Db.h"
#include "Errors.h"
#include "Scrambler.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

// Q_INIT_RESOURCE cannot be used inside a namespace, hence this global helper. It registers the
// schema resource so that :/schema can be listed.
static void initSchemaResources() {
    Q_INIT_RESOURCE(schema);
}

namespace orv {

QList<Schema::Step> Schema::steps() {
    initSchemaResources();
    QList<Step> list;
    // A file named 0007_invoices.sql gives number 7 and name "invoices". Files that do not match
    // are skipped silently.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})_(.+)\\.sql$"));
    const QDir dir(QStringLiteral(":/schema"));
    // Sorting by name follows numeric order only because the numbers are zero-padded to four
    // digits. upgrade relies on that order to stop at lastStep.
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const auto m = re.match(f);
        if (m.hasMatch())
            list.append({m.captured(1).toInt(), m.captured(2), dir.filePath(f)});
    }
    return list;
}

int Schema::latestVersion() {
    const auto all = steps();
    // Returns 0 when no script is found.
    return all.isEmpty() ? 0 : all.last().number;
}

Schema::Schema(const QSqlDatabase& db) : m_db(db) {}

void Schema::ensureVersionTable() {
    execScript(m_db,
               QStringLiteral("create table if not exists schema_version (step integer "
                              "primary key, name varchar(100) not null, applied_at "
                              "timestamp not null default localtimestamp)"),
               QStringLiteral("schema_version"));
}

int Schema::currentVersion() const {
    // to_regclass gives null for a missing table, so a fresh database reports 0 without raising an
    // error.
    const QVariant v =
        scalar(QStringLiteral("select case when to_regclass('schema_version') is null "
                              "then 0 else 1 end"),
               {}, m_db);
    if (v.toInt() == 0)
        return 0;
    return scalar(QStringLiteral("select coalesce(max(step), 0) from schema_version"), {}, m_db)
        .toInt();
}

int Schema::upgrade(int lastStep) {
    ensureVersionTable();
    int applied = 0;
    for (const Step& step : steps()) {
        // Steps come in ascending order, so the first one beyond lastStep ends the loop.
        if (step.number > lastStep)
            break;
        Transaction tx(m_db);
        // One upgrader at a time; the second one finds the step done and skips it.
        scalar(QStringLiteral("select pg_advisory_xact_lock(7240301)"), {}, m_db);
        if (scalar(QStringLiteral("select count(*) from schema_version where step=:s"),
                   {{QStringLiteral(":s"), step.number}}, m_db)
                .toInt() > 0)
            continue;
        QFile f(step.path);
        if (!f.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("Cannot read the schema step %1").arg(step.path));
        // Builds the step's name for messages, zero-padded: step 7 named invoices gives
        // "0007_invoices".
        const QString name =
            QStringLiteral("%1_%2").arg(step.number, 4, 10, QLatin1Char('0')).arg(step.name);
        try {
            execScript(m_db, QString::fromUtf8(f.readAll()), name);
        } catch (const DbError& e) {
            // The error is rethrown before commit, so neither the script's changes nor its record
            // are committed.
            throw DbError(QStringLiteral("Schema step %1 failed: %2").arg(name, e.fullText()), name);
        }
        SqlQuery q(m_db);
        q.prepare(QStringLiteral("insert into schema_version (step, name) values (:s, :n)"))
            .bind(QStringLiteral(":s"), step.number)
            .bind(QStringLiteral(":n"), step.name)
            .exec();
        // The script and its schema_version row are committed together.
        tx.commit();
        ++applied;
    }
    return applied;
}

namespace {

struct ScopedConnection {
    // A random UUID keeps names apart when several admin connections exist at once.
    QString name =
        QStringLiteral("orvante-admin-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlDatabase db;
    explicit ScopedConnection(const ConnectionTarget& t) { db = openConnection(name, t); }
    ~ScopedConnection() {
        // The handle is released before removeDatabase, so nothing in this object still refers to
        // the connection being removed.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

} // namespace

void createDatabase(const ConnectionTarget& server, const QString& dbname) {
    ConnectionTarget maint = server;
    // CREATE DATABASE runs while connected to another database, here the postgres maintenance
    // database.
    maint.dbname = QStringLiteral("postgres");
    ScopedConnection c(maint);
    // Case-insensitive ordering of names, as users expect from their lists.
    execScript(c.db,
               QStringLiteral("create database %1 template template0 encoding 'UTF8' "
                              "locale_provider icu icu_locale 'und' locale 'C.UTF-8'")
                   .arg(quoteIdentifier(dbname)),
               QStringLiteral("create database"));
}

void initDatabase(const ConnectionTarget& server, const QString& dbname,
                  const QString& adminPassword, quint8 databaseKey) {
    // createDatabase's connection is already closed here. A second connection is opened to the new
    // database.
    createDatabase(server, dbname);
    ConnectionTarget t = server;
    t.dbname = dbname;
    ScopedConnection c(t);
    Schema(c.db).upgrade();
    SqlQuery q(c.db);
    // The password is upper-cased before scrambling. This relies on the schema scripts having
    // created user 1.
    q.prepare(QStringLiteral("update userlist set password=:p where userid=1"))
        .bind(QStringLiteral(":p"), storedpassword(adminPassword.toUpper(), databaseKey))
        .exec();
}

int upgradeDatabase(const ConnectionTarget& target) {
    ScopedConnection c(target);
    // Returns 0 when the database is already up to date.
    return Schema(c.db).upgrade();
}

} // namespace orv
