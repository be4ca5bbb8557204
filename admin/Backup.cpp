/*
 * Dumps the session's PostgreSQL database with pg_dump and copies finished dumps into a mounted
 * network folder. Both paths write into a hidden temporary file in the destination folder and
 * rename it over the dated target only once it is complete, so an earlier file survives any
 * failure. The free helpers check folders before writing: existence, being a directory, a probe
 * file, and for the network folder the mount table. run() drives pg_dump inside a nested
 * QEventLoop and turns its verbose stderr into progress signals. m_process is non-null only while
 * that loop runs, which is what lets cancel() and the destructor kill the dump.
 */
#include "Backup.h"

#include "ConfigLookups.h"
#include "Db.h"
#include "PgTools.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <filesystem>

namespace orv {

namespace {

// Moves a finished file over the target in one step, so the target is never half written.
void replacefile(const QString& from, const QString& to) {
    std::error_code ec;
    // The error_code overload turns a failed rename into a BackupError instead of a filesystem
    // exception. Callers always create the source in the target's own folder, so the rename stays
    // within one file system.
    std::filesystem::rename(from.toStdString(), to.toStdString(), ec);
    if (ec)
        throw BackupError(QStringLiteral("The backup could not be put in place as %1.").arg(to),
                          QString::fromStdString(ec.message()));
}

// The mount points the file-system table lists.
QStringList fstabmountpoints(const QString& fstab) {
    // A missing or unreadable table gives an empty list, so no folder then counts as a listed
    // mount point.
    QStringList points;
    QFile f(fstab);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return points;
    while (!f.atEnd()) {
        // Blank and '#' lines are skipped. The second whitespace-separated field is the mount
        // point, and the fstab escape "\040" is turned back into a space so such paths compare
        // equal to the cleaned folder.
        const QString line = QString::fromLocal8Bit(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (fields.size() >= 2)
            points << QDir::cleanPath(
                QString(fields[1]).replace(QStringLiteral("\\040"), QStringLiteral(" ")));
    }
    return points;
}

// Checks the dump output for a full disk first, then for a server version mismatch; any other
// failure gets the generic message naming the folder.
QString diskfullorfailed(const QString& output, const QString& folder) {
    if (output.contains(QStringLiteral("No space left on device")))
        return QStringLiteral("The disk of the backup folder %1 is full.").arg(folder);
    if (output.contains(QStringLiteral("aborting because of server version mismatch")))
        return QStringLiteral("The program pg_dump is older than the database server.");
    return QStringLiteral("The database dump into %1 failed.").arg(folder);
}

} // namespace

QString backupfilename(const QString& stem, const QString& database, const QDate& day) {
    // The parts are joined with no separator: stem, then database name, then the date as
    // yyyy-MM-dd, then ".trn". An empty stem makes the name start with the database.
    return stem + database + day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".trn");
}

BackupSettings readbackupsettings(const QSqlDatabase& db) {
    BackupSettings s;
    s.stem = configvalue(QStringLiteral("BACKUP"), db);
    // Only the exact text "YES" turns the network copy on; "yes" or " YES" leaves it off.
    // BackupSetup::post stores the value trimmed and upper-cased, which keeps this match working.
    s.network = configvalue(QStringLiteral("BACKUP_NETWORK_SYSTEM"), db) == QLatin1String("YES");
    s.networkFolder = configvalue(QStringLiteral("BACKUP_NETWORK_DRIVE"), db);
    return s;
}

void checkwritablefolder(const QString& folder, const QString& what) {
    // A folder of blanks only counts as none chosen.
    if (folder.trimmed().isEmpty())
        throw BackupError(QStringLiteral("No %1 is chosen.").arg(what));
    const QFileInfo info(folder);
    if (!info.exists())
        throw BackupError(QStringLiteral("The %1 %2 does not exist.").arg(what, folder));
    if (!info.isDir())
        throw BackupError(QStringLiteral("The %1 %2 is not a folder.").arg(what, folder));
    // The probe is a QTemporaryFile, removed again when it goes out of scope, so the check leaves
    // nothing in the folder.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".orvante-probe-XXXXXX")));
    if (!probe.open())
        throw BackupError(QStringLiteral("The %1 %2 cannot be written to.").arg(what, folder),
                          probe.errorString());
}

void checknetworkfolder(const QString& folder, const QString& fstab) {
    if (folder.trimmed().isEmpty())
        throw BackupError(QStringLiteral("No network folder is set (\"Drive\" on Backup Setup)."));
    if (!QFileInfo::exists(folder))
        throw BackupError(
            QStringLiteral("The network folder %1 is not mounted: it does not exist.").arg(folder));
    // A folder is refused as unmounted only when the mount table lists it and the file system
    // holding it has a different root, that is when it is a plain directory on the parent disk. A
    // folder the table does not list skips this test and is only checked for writability.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (fstabmountpoints(fstab).contains(clean) &&
        QDir::cleanPath(QStorageInfo(clean).rootPath()) != clean)
        throw BackupError(QStringLiteral("The network folder %1 is not mounted.").arg(folder));
    checkwritablefolder(folder, QStringLiteral("network folder"));
}

BackupJob::BackupJob(QObject* parent) : QObject(parent) {}

BackupJob::~BackupJob() {
    cancel();
}

// Does nothing when no dump runs. The flag is set before kill() so run() can tell a cancel from a
// crash; kill() alone ends the process abnormally.
void BackupJob::cancel() {
    if (!m_process)
        return;
    m_cancelled = true;
    m_process->kill();
}

QString BackupJob::run(const QSqlDatabase& db, const QString& dialect, const QString& folder,
                       const QDate& day) {
    // The dialect is checked before any folder or file is touched.
    if (dialect != QLatin1String("POSTGRES"))
        throw BackupError(QStringLiteral("The backup works only on a PostgreSQL database; this "
                                         "database's dialect is \"%1\". Nothing was written.")
                              .arg(dialect));
    checkwritablefolder(folder, QStringLiteral("backup folder"));
    // pgClientProgram is given the server's major version to pick the pg_dump binary.
    const QString program = pgClientProgram(QStringLiteral("pg_dump"), serverMajorVersion(db));
    const BackupSettings settings = readbackupsettings(db);
    const QString database = scalar(QStringLiteral("select current_database()"), {}, db).toString();
    const QString target = QDir(folder).filePath(backupfilename(settings.stem, database, day));
    // Ordinary and partitioned tables outside the system and toast schemas form the progress
    // total.
    const int tables =
        scalar(QStringLiteral("select count(*) from pg_class c join pg_namespace n on n.oid = "
                              "c.relnamespace where c.relkind in ('r', 'p') and n.nspname not "
                              "in ('pg_catalog', 'information_schema') and n.nspname not like "
                              "'pg\\_toast%'"),
               {}, db)
            .toInt();

    // The temporary name is "." plus the target file name plus a random suffix, in the same
    // folder. It is opened and closed only to reserve the name for pg_dump's --file. Auto-remove
    // deletes it on every throw below.
    QTemporaryFile partial(QDir(folder).filePath(QLatin1Char('.') + QFileInfo(target).fileName() +
                                                 QStringLiteral(".XXXXXX")));
    if (!partial.open())
        throw BackupError(QStringLiteral("The backup folder %1 cannot be written to.").arg(folder),
                          partial.errorString());
    partial.close();

    QProcess process;
    process.setProcessEnvironment(pgEnvironment(db));
    QString output;
    QString pending;
    int done = 0;
    QEventLoop loop;
    // Stderr arrives in arbitrary chunks; pending holds the unfinished last line. Each complete
    // line either counts as a table or, unless it is routine verbose chatter, is kept in output
    // for the error message.
    connect(&process, &QProcess::readyReadStandardError, &loop, [&] {
        pending += QString::fromLocal8Bit(process.readAllStandardError());
        qsizetype nl;
        while ((nl = pending.indexOf(QLatin1Char('\n'))) >= 0) {
            const QString line = pending.left(nl);
            pending.remove(0, nl + 1);
            if (line.contains(QStringLiteral("dumping contents of table"))) {
                // Capped so done never passes the total. For example, with tables 3, a fourth
                // "dumping contents of table" line still reports 3 of 3.
                done = std::min(done + 1, tables);
                emit progress(done, tables);
            } else if (!line.contains(QStringLiteral(": reading ")) &&
                       !line.contains(QStringLiteral(": dumping ")) &&
                       !line.contains(QStringLiteral(": saving ")) &&
                       !line.contains(QStringLiteral(": last built-in")) &&
                       !line.contains(QStringLiteral(": identifying ")) &&
                       !line.contains(QStringLiteral(": finding ")) &&
                       !line.contains(QStringLiteral(": flagging ")) &&
                       !line.contains(QStringLiteral(": executing "))) {
                output += line + QLatin1Char('\n');
            }
        }
    });
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failure to start quits the loop here; any other error leaves the loop waiting for
    // finished.
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    m_cancelled = false;
    // m_process points at this stack object only while the loop runs, so running() is true exactly
    // then. It is reset before any throw below.
    m_process = &process;
    emit progress(0, tables);
    process.start(program, {QStringLiteral("--format=custom"), QStringLiteral("--verbose"),
                            QStringLiteral("--no-password"),
                            QStringLiteral("--file=") + partial.fileName()});
    // A start that has already failed is not waited on, since its quit came before the loop
    // existed and exec() would never return.
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart)
        loop.exec();
    m_process = nullptr;
    // A last line without a newline is kept for the message.
    output += pending;
    // The cancel is tested before the exit status because a killed dump also ends abnormally.
    if (m_cancelled)
        throw BackupCancelled();
    if (process.error() == QProcess::FailedToStart)
        throw BackupError(QStringLiteral("The program pg_dump could not be started."),
                          process.errorString());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw BackupError(diskfullorfailed(output, folder) +
                              QStringLiteral(" The earlier backup of the day is kept."),
                          output.trimmed());
    // After the rename the temporary name no longer exists, so auto-remove is turned off.
    replacefile(partial.fileName(), target);
    partial.setAutoRemove(false);
    emit progress(tables, tables);
    return target;
}

// Static: it uses no job state and cannot be cancelled. It is the same hidden-file-then-rename
// scheme as run(), copying in chunks.
QString BackupJob::copytonetwork(const QString& file, const QString& networkFolder) {
    checknetworkfolder(networkFolder);
    const QString target = QDir(networkFolder).filePath(QFileInfo(file).fileName());
    QTemporaryFile partial(
        QDir(networkFolder)
            .filePath(QLatin1Char('.') + QFileInfo(file).fileName() + QStringLiteral(".XXXXXX")));
    QFile source(file);
    // Both opens share one test, so the detail joins both error strings, one of which may be
    // empty.
    if (!partial.open() || !source.open(QIODevice::ReadOnly))
        throw BackupError(
            QStringLiteral("The backup could not be copied to %1.").arg(networkFolder),
            partial.errorString() + QLatin1Char(' ') + source.errorString());
    while (!source.atEnd()) {
        // Reads 1,048,576 bytes at a time. An empty chunk before atEnd() is a read failure, and a
        // short write usually means the disk is full.
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() || partial.write(chunk) != chunk.size())
            throw BackupError(
                QStringLiteral("The backup could not be copied to %1 (is the disk full?).")
                    .arg(networkFolder),
                partial.errorString());
    }
    if (!partial.flush())
        throw BackupError(
            QStringLiteral("The backup could not be copied to %1.").arg(networkFolder),
            partial.errorString());
    partial.close();
    replacefile(partial.fileName(), target);
    partial.setAutoRemove(false);
    return target;
}

} // namespace orv
