/*
 * Parses a report request of KEY=value lines into a map with upper-cased keys, then turns its
 * entries into connection targets and dates. read rejects a file that is missing, cannot be opened
 * or gives an empty report name; fromText does the parsing. logon builds a target from DATA
 * SOURCE, DATABASE, AUTH, USERID and PASSWORD, and readLogon reuses it for a named service.
 * requestDate reads an optional yyyy-MM-dd date.
 */
#include "RequestFile.h"

#include "Errors.h"
#include "Scrambler.h"

#include <QFile>
#include <QRegularExpression>

namespace orv {

RequestFile RequestFile::read(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw FileError(QStringLiteral("There is no report request: %1 does not exist.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("The report request %1 cannot be read: %2")
                            .arg(path, file.errorString()));
    const RequestFile request = fromText(QString::fromLocal8Bit(file.readAll()));
    // A file with no usable lines still parses without error, so this check is what rejects it.
    if (request.report().isEmpty())
        throw FileError(QStringLiteral("The report request %1 names no report.").arg(path));
    return request;
}

RequestFile RequestFile::fromText(const QString& text) {
    RequestFile request;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Dropping the trailing CR makes a CRLF file give the same values as an LF file.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no '=' and lines that begin with '=', which would give an empty key.
        if (eq <= 0)
            continue;
        // The first line of a key wins: a key the program writes once is never repeated.
        const QString key = line.left(eq).trimmed().toUpper();
        // Only the key is trimmed; the value keeps its spaces and any further '=', so "A = x=y"
        // stores A as " x=y".
        if (!request.m_values.contains(key))
            request.m_values.insert(key, line.mid(eq + 1));
    }
    return request;
}

QString RequestFile::value(const QString& key) const {
    return m_values.value(key.toUpper());
}

ConnectionTarget RequestFile::logon(quint8 workstationKey) const {
    ConnectionTarget t;
    // A host as libpq takes it: a name, an address or a socket folder, with ":port" when the
    // server is not on the standard one.
    const QString source = value(QStringLiteral("DATA SOURCE")).trimmed();
    // The last colon before trailing digits splits off the port, so "db:5433" gives host db and
    // port 5433. In "::1" the part before the last colon ends in ':', so it stays a whole host.
    static const QRegularExpression withPort(QStringLiteral("^(.*[^:]):(\\d+)$"));
    const QRegularExpressionMatch m = withPort.match(source);
    if (m.hasMatch()) {
        t.host = m.captured(1);
        t.port = m.captured(2).toInt();
    } else {
        t.host = source;
    }
    t.dbname = value(QStringLiteral("DATABASE")).trimmed();
    // AUTH of WINDOWS in any case leaves user and password unset.
    if (value(QStringLiteral("AUTH"))
            .trimmed()
            .compare(QLatin1String("WINDOWS"), Qt::CaseInsensitive) != 0) {
        t.user = value(QStringLiteral("USERID")).trimmed();
        try {
            t.password = plainpassword(value(QStringLiteral("PASSWORD")), workstationKey);
        } catch (const ConversionError&) {
            // Never the text itself: it is the scrambled password.
            throw ConversionError(
                QStringLiteral("The password of the report request is not readable."));
        }
    }
    return t;
}

std::optional<ConnectionTarget> RequestFile::readLogon(quint8 workstationKey) const {
    const QString service = value(QStringLiteral("READ SERVICE")).trimmed();
    if (service.isEmpty())
        return std::nullopt;
    // Keeps database, user and password from logon, and may throw as logon does; host and port
    // give way to the service name.
    ConnectionTarget t = logon(workstationKey);
    t.service = service;
    t.host.clear();
    t.port = -1;
    return t;
}

QDate requestDate(const RequestFile& request, const QString& key) {
    const QString text = request.value(key).trimmed();
    // A missing or blank value returns a null QDate without error.
    if (text.isEmpty())
        return {};
    // Both the exact shape and a real calendar day are needed: month 02 with day 30 fits the shape
    // but fails isValid and throws.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QDate day = shape.match(text).hasMatch()
                          ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))
                          : QDate();
    if (!day.isValid())
        throw ConversionError(
            QStringLiteral("%1 of the report request is not a date (yyyy-mm-dd): \"%2\"")
                .arg(key, text));
    return day;
}

} // namespace orv
