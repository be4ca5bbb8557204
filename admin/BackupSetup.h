#pragma once

#include "Posting.h"

#include <QSqlDatabase>
#include <QString>

namespace orv {

// "Save" on "Backup Setup": the five network-backup items in one transaction. The share is
// mounted by the operating system; the folder is only checked, never mounted.
struct BackupSetup {
    QString network;  // BACKUP_NETWORK_SYSTEM, "YES" or "NO"
    QString folder;   // BACKUP_NETWORK_DRIVE: where the system mounts the share
    QString path;     // BACKUP_NETWORK_PATH: the share's address, for the record
    QString username; // BACKUP_NETWORK_USERNAME, stored, unused here
    QString password; // BACKUP_NETWORK_PASSWORD, stored as typed, unused here

    static BackupSetup read(const QSqlDatabase& db);

    Refusals validate() const;
    // Empty when the folder is fine or the network copy is off; else why the copy would
    // fail (not mounted, not writable). A warning: the values are saved all the same.
    QString folderWarning(const QString& fstab = QStringLiteral("/etc/fstab")) const;
    // Throws DbError.
    void post(const QSqlDatabase& db) const;
};

} // namespace orv
