#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <limits>

namespace orv {

// The database script: numbered steps, each applied in its own transaction and recorded in
// schema_version, so that a new database and an upgraded one end the same.
class Schema {
public:
    struct Step {
        int number;
        QString name;
        QString path;
    };

    static QList<Step> steps();
    static int latestVersion();

    explicit Schema(const QSqlDatabase& db);
    int currentVersion() const;
    // Applies the missing steps up to lastStep and returns how many ran. Throws DbError.
    int upgrade(int lastStep = std::numeric_limits<int>::max());

private:
    void ensureVersionTable();
    QSqlDatabase m_db;
};

struct ConnectionTarget;

// Creates a database with this system's collation, loads the schema and reference data and
// sets the administrator's password. Throws DbError.
void createDatabase(const ConnectionTarget& server, const QString& dbname);
void initDatabase(const ConnectionTarget& server, const QString& dbname,
                  const QString& adminPassword, quint8 databaseKey);
// Applies missing steps to an existing database; returns the number applied.
int upgradeDatabase(const ConnectionTarget& target);

} // namespace orv
