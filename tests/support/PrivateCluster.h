#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orv::test {

// Runs a program to its end; false with its output and errors when it failed.
bool runProgram(const QString& program, const QStringList& args, QString* out,
                const QByteArray& input = {});

// A PostgreSQL cluster of a test's own, beside the shared test server, which the test may
// stop, crash and start at will: a main server, or a standby of one.
class PrivateCluster {
public:
    explicit PrivateCluster(const QString& prefix);
    ~PrivateCluster();

    bool start(QString* error);
    bool startStandbyOf(const PrivateCluster& primary, QString* error);
    void stop();
    // As a server falls over: connections end without a goodbye.
    bool crash(QString* error);

    // What the server logged since the given size of its log.
    qint64 logSize() const;
    QString logSince(qint64 size) const;

    QString host;

private:
    bool script(const QStringList& args, QString* error);
    QString logFile() const;

    QTemporaryDir m_dir;
};

} // namespace orv::test
