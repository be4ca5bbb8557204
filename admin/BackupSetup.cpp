/*
 * Reads, validates, checks and stores the five network-backup configuration items named in kItems.
 * read() and post() pair kItems with the struct's fields by index, so the order of the array and
 * of both field lists must match. validate() returns refusals keyed by control name.
 * folderWarning() reuses checknetworkfolder and turns its error into text without blocking a save.
 * post() writes all five items in one transaction.
 */
#include "BackupSetup.h"

#include "Backup.h"
#include "CompanyProfile.h"
#include "ConfigLookups.h"
#include "Db.h"

namespace orv {

namespace {

// The order here is the index order used by read() and post(): network, folder, path, username,
// password.
const char* const kItems[] = {"BACKUP_NETWORK_SYSTEM", "BACKUP_NETWORK_DRIVE",
                              "BACKUP_NETWORK_PATH", "BACKUP_NETWORK_USERNAME",
                              "BACKUP_NETWORK_PASSWORD"};

} // namespace

BackupSetup BackupSetup::read(const QSqlDatabase& db) {
    BackupSetup s;
    QString* fields[] = {&s.network, &s.folder, &s.path, &s.username, &s.password};
    for (int i = 0; i < 5; ++i)
        *fields[i] = readconfig(QLatin1String(kItems[i]), db);
    return s;
}

Refusals BackupSetup::validate() const {
    Refusals refusals;
    const QString n = network.trimmed().toUpper();
    // An empty value is accepted; YES and NO are matched without regard to case or blanks.
    if (!n.isEmpty() && n != QLatin1String("YES") && n != QLatin1String("NO"))
        refusals.append({QStringLiteral("txtnetowrk_backup"),
                         QStringLiteral("Network Backup takes YES or NO.")});
    if (n == QLatin1String("YES") && folder.trimmed().isEmpty())
        refusals.append({QStringLiteral("txtdrive"),
                         QStringLiteral("Drive: give the folder where the share is mounted.")});
    // The backup takes the folder without blanks around it: kept so, it is the one used.
    if (folder != folder.trimmed())
        refusals.append({QStringLiteral("txtdrive"),
                         QStringLiteral("Drive: remove the blanks at the start or end.")});
    checkText(refusals, QStringLiteral("txtdrive"), QStringLiteral("Drive"), folder);
    checkText(refusals, QStringLiteral("txtpath"), QStringLiteral("Client Netowrk Path"), path);
    checkText(refusals, QStringLiteral("txtusername"), QStringLiteral("Network User"), username);
    checkText(refusals, QStringLiteral("txtpw"), QStringLiteral("Network Password"), password);
    return refusals;
}

QString BackupSetup::folderWarning(const QString& fstab) const {
    if (network.trimmed().toUpper() != QLatin1String("YES"))
        return {};
    try {
        // The folder is trimmed here, as the backup itself trims nothing and validate() refuses
        // surrounding blanks.
        checknetworkfolder(folder.trimmed(), fstab);
    } catch (const BackupError& e) {
        return e.message();
    }
    return {};
}

void BackupSetup::post(const QSqlDatabase& db) const {
    // As typed; an item the database lacks is added, so that nothing typed is dropped.
    const QString values[] = {network.trimmed().toUpper(), folder, path, username, password};
    // The commit is reached only after all five writes succeed; any throw from writeconfigitem
    // skips it. The network value is stored upper-cased and trimmed, so readbackupsettings' exact
    // "YES" test matches.
    Transaction t(db);
    for (int i = 0; i < 5; ++i)
        writeconfigitem(db, QLatin1String(kItems[i]), values[i]);
    t.commit();
}

} // namespace orv
