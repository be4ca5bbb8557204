#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// The workstation folder holds logons and scrambled passwords, so it and every file the
// program writes there are readable by their owner alone (folders 0700, files 0600),
// whatever the umask and whatever rights an older copy was left with. Each throws FileError.

// Makes the folder (and missing parents) and narrows its rights to 0700.
void makePrivateFolder(const QString& path);
// Narrows an existing file to 0600; a missing file is left missing.
void keepPrivate(const QString& file);
// Replaces the file's content, or appends to it; either way the file ends 0600, and a new
// one never exists with wider rights.
void writePrivateFile(const QString& file, const QByteArray& data);
void appendPrivateFile(const QString& file, const QByteArray& data);

} // namespace orv
