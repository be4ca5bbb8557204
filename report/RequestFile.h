#pragma once

#include "Db.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>

namespace orv {

// One report request as the main program wrote it: every key of the request file, read at
// once, because the next request may overwrite the file while this one is still drawn.
class RequestFile {
public:
    // Throws FileError when the file cannot be read or holds no REPORT= line.
    static RequestFile read(const QString& path);
    static RequestFile fromText(const QString& text);

    // The value of a key in any letter case; empty when the file does not have it.
    QString value(const QString& key) const;
    QString report() const { return value(QStringLiteral("REPORT")).trimmed().toUpper(); }

    // The logon the request carries; the password is unscrambled with the workstation key.
    // Throws ConversionError when the password is not a readable code list.
    ConnectionTarget logon(quint8 workstationKey) const;
    // The same logon on the alias's read server (READ SERVICE=, a service of the
    // workstation's service file), when the request names one.
    std::optional<ConnectionTarget> readLogon(quint8 workstationKey) const;

private:
    QHash<QString, QString> m_values;
};

// A day of INIT= or FINAL=: the one fixed form yyyy-MM-dd. Throws ConversionError naming
// the key when the text is not such a date; an empty text gives the null date.
QDate requestDate(const RequestFile& request, const QString& key);

} // namespace orv
