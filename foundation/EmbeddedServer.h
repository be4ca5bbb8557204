#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// The private PostgreSQL cluster of a workstation that has no database server of its own:
// it lives under the workstation folder and listens only on a unix socket there.
class EmbeddedServer {
public:
    static inline const QString Service = QStringLiteral("KORIVA");
    static inline const QString DatabaseName = QStringLiteral("koriva");

    explicit EmbeddedServer(const QString& home);

    // Where the cluster and its socket live. As root the server runs as the postgres user;
    // when that user cannot reach the workstation folder the cluster lives in a folder of
    // its own, linked from the workstation folder.
    QString clusterDir() const;
    QString socketDir() const { return clusterDir(); }
    bool exists() const;
    bool isRunning() const;

    // Each throws std::runtime_error with the tool's output on failure.
    void create();
    void start();
    void stop();

    // Adds the KORIVA service that points at this cluster to the service file (kept 0600).
    // Throws FileError.
    void writeService(const QString& serviceFile) const;

private:
    QString binary(const QString& tool) const;
    QString run(const QString& tool, const QStringList& args, bool mayFail = false) const;
    static bool isRoot();

    QString m_home;
};

} // namespace orv
