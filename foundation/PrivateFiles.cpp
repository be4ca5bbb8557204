/*
 * Creates and writes the workstation's folders and files, leaving folders at 0700 and files at
 * 0600. Each helper first compares the current mode and changes it only when it differs. Any
 * failure throws FileError naming the path.
 */
#include "PrivateFiles.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv {

namespace {

// Owner read, write and search: mode 0700.
constexpr QFileDevice::Permissions kFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Owner read and write: mode 0600.
constexpr QFileDevice::Permissions kFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// QFileDevice keeps the owner's rights twice (Owner and User); only the owner bits of the
// mode are compared.
constexpr QFileDevice::Permissions kModeBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

void narrow(const QString& path, QFileDevice::Permissions wanted) {
    // The mask drops the duplicate User flags, so only the nine mode bits are compared. A file at
    // 0644 does not equal 0600, so it is narrowed.
    if ((QFile::permissions(path) & kModeBits) == wanted)
        return;
    if (!QFile::setPermissions(path, wanted))
        throw FileError(QStringLiteral("Cannot make %1 private to its owner").arg(path));
}

void write(const QString& path, const QByteArray& data, QIODevice::OpenMode mode) {
    QFile f(path);
    // A new file is made 0600; an old one is narrowed before anything is written to it.
    if (!f.open(mode, kFile))
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    // The rights passed to open() apply only when the file is created, so an existing file needs
    // this explicit narrowing.
    narrow(path, kFile);
    // A short write and a failed flush both throw.
    if (f.write(data) != data.size() || !f.flush())
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
}

} // namespace

void makePrivateFolder(const QString& path) {
    // mkpath also succeeds when the folder already exists, so an old folder is narrowed as well.
    if (!QDir().mkpath(path))
        throw FileError(QStringLiteral("Cannot create the folder %1").arg(path));
    narrow(path, kFolder);
}

void keepPrivate(const QString& file) {
    if (QFileInfo::exists(file))
        narrow(file, kFile);
}

void writePrivateFile(const QString& file, const QByteArray& data) {
    write(file, data, QIODevice::WriteOnly | QIODevice::Truncate);
}

void appendPrivateFile(const QString& file, const QByteArray& data) {
    write(file, data, QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace orv
