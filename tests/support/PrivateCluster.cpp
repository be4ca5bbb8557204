/*
 * Starts, stops, crashes or makes a standby of a PostgreSQL cluster kept in a temporary folder, by
 * running the pg-cluster script from the source tree. Each call runs the script as a process of
 * its own and waits for it to end. A successful start or standby keeps the script's trimmed output
 * as host. The destructor stops the server before the member folder is removed.
 */
#include "PrivateCluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace orv::test {

namespace {

const QString kScript = QStringLiteral(ORVANTE_SOURCE_DIR "/scripts/pg-cluster");

} // namespace

// Waits with no time limit. Success needs a normal exit with code 0; on failure, standard error
// and the process's error string are added to the output.
bool runProgram(const QString& program, const QStringList& args, QString* out,
                const QByteArray& input) {
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    *out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    *out += QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
    return false;
}

// QTemporaryDir replaces the XXXXXX with a unique suffix, so two clusters with the same prefix get
// folders of their own.
PrivateCluster::PrivateCluster(const QString& prefix)
    : m_dir(QDir::tempPath() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX")) {}

PrivateCluster::~PrivateCluster() {
    stop();
}

bool PrivateCluster::start(QString* error) {
    return script({QStringLiteral("start"), m_dir.path()}, error);
}

bool PrivateCluster::startStandbyOf(const PrivateCluster& primary, QString* error) {
    return script({QStringLiteral("standby"), m_dir.path(), primary.m_dir.path()}, error);
}

void PrivateCluster::stop() {
    QString ignored;
    runProgram(kScript, {QStringLiteral("stop"), m_dir.path()}, &ignored);
}

// Passing "immediate" to the script's stop makes the server drop its connections at once.
bool PrivateCluster::crash(QString* error) {
    return runProgram(kScript, {QStringLiteral("stop"), m_dir.path(), QStringLiteral("immediate")},
                      error);
}

qint64 PrivateCluster::logSize() const {
    return QFileInfo(logFile()).size();
}

// Returns empty when the log cannot be opened or the offset cannot be reached. Take logSize before
// an action and pass it here to read only what the server logged since.
QString PrivateCluster::logSince(qint64 size) const {
    QFile f(logFile());
    if (!f.open(QIODevice::ReadOnly) || !f.seek(size))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Host is changed only when the script succeeds; on failure the script's output becomes the error.
bool PrivateCluster::script(const QStringList& args, QString* error) {
    QString out;
    if (!runProgram(kScript, args, &out)) {
        *error = out;
        return false;
    }
    host = out;
    return true;
}

QString PrivateCluster::logFile() const {
    return m_dir.filePath(QStringLiteral("server.log"));
}

} // namespace orv::test
