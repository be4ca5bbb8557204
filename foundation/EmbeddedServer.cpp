/*
 * Sets up, starts and stops a private PostgreSQL cluster by running the server's command-line
 * tools as child processes. clusterDir resolves the cluster folder, and every other step works
 * under it. create runs initdb, start, stop and isRunning run pg_ctl, and writeService appends a
 * libpq service entry pointing at the socket folder. When the program runs as root, each tool runs
 * as the postgres user through runuser. start only works on a cluster that create has made.
 */
#include "EmbeddedServer.h"

#include "PrivateFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>
#include <unistd.h>

namespace orv {

EmbeddedServer::EmbeddedServer(const QString& home) : m_home(home) {}

// Root means an effective user id of zero.
bool EmbeddedServer::isRoot() { return ::geteuid() == 0; }

// When create has made pgdata a symbolic link, this returns the link's target, and otherwise
// pgdata itself.
QString EmbeddedServer::clusterDir() const {
    const QString link = m_home + QStringLiteral("/pgdata");
    const QFileInfo info(link);
    if (info.isSymLink())
        return info.symLinkTarget();
    return link;
}

// initdb writes PG_VERSION into every data folder it sets up, so the file marks a finished
// cluster.
bool EmbeddedServer::exists() const {
    return QFile::exists(clusterDir() + QStringLiteral("/data/PG_VERSION"));
}

// Uses the newest installed major version that has the tool. Folder names are sorted as numbers,
// so "16" comes after "9", and names that are not numbers count as 0. Throws when no version has
// the tool.
QString EmbeddedServer::binary(const QString& tool) const {
    QDir lib(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QString path = lib.filePath(*it + QStringLiteral("/bin/") + tool);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    throw std::runtime_error("The PostgreSQL server programs are not installed (package postgresql).");
}

// stderr is merged into stdout so an error message carries the tool's own text. The call waits 10
// s for the tool to start and up to 120 s for it to finish. With mayFail a failure is not thrown,
// and output is returned only on exit code 0.
QString EmbeddedServer::run(const QString& tool, const QStringList& args, bool mayFail) const {
    QProcess p;
    p.setWorkingDirectory(clusterDir());
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (isRoot())
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                            binary(tool)} +
                    args);
    else
        p.start(binary(tool), args);
    if (!p.waitForStarted(10000))
        throw std::runtime_error(QStringLiteral("%1 could not be started").arg(tool).toStdString());
    p.waitForFinished(120000);
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (!mayFail && (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0))
        throw std::runtime_error(QStringLiteral("%1 failed: %2").arg(tool, out.trimmed()).toStdString());
    return p.exitCode() == 0 ? out : QString();
}

// When postgres cannot traverse the home folder, the cluster goes under /var/lib/orvante, in a
// folder named by the first 12 hex digits of the SHA-1 of the home path, so each home gets its own
// folder. pgdata then links to that folder.
void EmbeddedServer::create() {
    makePrivateFolder(m_home);
    QString dir = m_home + QStringLiteral("/pgdata");
    if (isRoot()) {
        // The postgres user must be able to reach its folder; /root usually bars it.
        QProcess probe;
        probe.start(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("postgres"),
                                                QStringLiteral("--"), QStringLiteral("test"),
                                                QStringLiteral("-x"), m_home});
        probe.waitForFinished();
        if (probe.exitCode() != 0) {
            const QByteArray tag =
                QCryptographicHash::hash(m_home.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
            const QString real = QStringLiteral("/var/lib/orvante/") + QString::fromLatin1(tag);
            QDir().mkpath(real);
            // Clears any old pgdata entry first, because QFile::link fails when the name already
            // exists.
            QFile::remove(dir);
            if (!QFile::link(real, dir))
                throw std::runtime_error("Cannot link the database folder into the workstation folder");
            dir = real;
        }
    }
    QDir().mkpath(dir);
    if (isRoot())
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:"), dir});
    // The cluster folder is made owner-only; as root it belongs to postgres first.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString user = isRoot() ? QStringLiteral("root") : qEnvironmentVariable("USER");
    // With peer authentication, a socket login is accepted only for the operating-system user of
    // the same name. -U makes that user the cluster's superuser: root when running as root,
    // otherwise $USER. The ICU and C.UTF-8 locales keep sorting independent of the workstation's
    // locale.
    QStringList args{QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-A"),
                     QStringLiteral("peer"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale-provider=icu"), QStringLiteral("--icu-locale=und"),
                     QStringLiteral("--locale=C.UTF-8")};
    if (!user.isEmpty())
        args << QStringLiteral("-U") << user;
    run(QStringLiteral("initdb"), args);
}

// pg_ctl status exits 0 only while a server runs on the data folder. It is called directly rather
// than through run because a non-zero exit here is an answer, not an error.
bool EmbeddedServer::isRunning() const {
    if (!exists())
        return false;
    QProcess p;
    const QStringList args{QStringLiteral("-D"), clusterDir() + QStringLiteral("/data"),
                           QStringLiteral("status")};
    if (isRoot())
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                            binary(QStringLiteral("pg_ctl"))} +
                    args);
    else
        p.start(binary(QStringLiteral("pg_ctl")), args);
    p.waitForFinished(20000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void EmbeddedServer::start() {
    if (isRunning())
        return;
    const QString dir = clusterDir();
    // -w waits until the server accepts connections. -k puts the socket in the cluster folder, and
    // an empty listen_addresses turns TCP off.
    run(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), dir + QStringLiteral("/data"), QStringLiteral("-l"),
         dir + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("start"),
         QStringLiteral("-o"), QStringLiteral("-k '%1' -c listen_addresses=").arg(dir)});
}

void EmbeddedServer::stop() {
    if (!exists())
        return;
    // Fast mode ends open sessions. mayFail keeps stopping a server that is not running from
    // throwing.
    run(QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), clusterDir() + QStringLiteral("/data"), QStringLiteral("-m"),
         QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
        true);
}

// A host that is a folder path makes libpq connect through the unix socket in that folder. The
// entry is appended, so each call adds another section.
void EmbeddedServer::writeService(const QString& serviceFile) const {
    const QString text =
        QStringLiteral("[%1]\nhost=%2\ndbname=%3\n\n").arg(Service, socketDir(), DatabaseName);
    appendPrivateFile(serviceFile, text.toLocal8Bit());
}

} // namespace orv
