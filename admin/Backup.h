#pragma once

#include "Errors.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QProcess;

namespace orv {

// A backup that failed: message() says what, detail() keeps the dump program's own output
// for the log.
class BackupError : public Error {
public:
    using Error::Error;
};

// The file name of a day's backup: stem, database, date "YYYY-MM-DD", ".trn"
// (BK-ABCDEF-dkoriva2024-04-11.trn).
QString backupfilename(const QString& stem, const QString& database, const QDate& day);

// What the backup reads from config when it runs.
struct BackupSettings {
    QString stem;          // BACKUP
    bool network = false;  // BACKUP_NETWORK_SYSTEM is "YES"
    QString networkFolder; // BACKUP_NETWORK_DRIVE: the folder where the system mounts the share
};
BackupSettings readbackupsettings(const QSqlDatabase& db);

// Throws BackupError unless the folder exists and a file can be made in it. what names the
// folder in the message ("backup folder", "network folder").
void checkwritablefolder(const QString& folder, const QString& what);

// The network folder must be mounted and writable: the share is mounted by the operating
// system, never by the program. A folder that the file-system table names as a mount point
// but that holds no mounted file system now counts as not mounted. Throws BackupError.
void checknetworkfolder(const QString& folder, const QString& fstab = QStringLiteral("/etc/fstab"));

// One dump of the database into a day's file. The dump goes to a hidden file beside the
// target and replaces it only when complete, so a failure or a cancel keeps the day's
// earlier backup and leaves nothing else behind. run() keeps the window live while the dump
// program works and reports each table as it is written.
class BackupJob : public QObject {
    Q_OBJECT
public:
    explicit BackupJob(QObject* parent = nullptr);
    ~BackupJob() override;

    // Dumps db into folder; returns the path written. dialect is the session's
    // ("POSTGRES" only). Throws BackupError; a cancel throws BackupCancelled.
    QString run(const QSqlDatabase& db, const QString& dialect, const QString& folder,
                const QDate& day);
    // Copies a finished backup into the mounted network folder, replacing that day's copy
    // only when complete. Throws BackupError.
    static QString copytonetwork(const QString& file, const QString& networkFolder);

    bool running() const { return m_process != nullptr; }

public slots:
    void cancel();

signals:
    // done of total tables written so far.
    void progress(int done, int total);

private:
    QProcess* m_process = nullptr;
    bool m_cancelled = false;
};

class BackupCancelled : public BackupError {
public:
    BackupCancelled()
        : BackupError(QStringLiteral("The backup was cancelled; no file was written.")) {}
};

} // namespace orv
