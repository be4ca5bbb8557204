/*
 * Reads single settings from orvante.conf in the workstation folder. It scans the whole file on
 * every request without caching, so each accessor sees the file as it is at that moment. A section
 * prefixes its names with "section/", except [General], whose names stand alone. When a name
 * appears more than once, the last matching line wins. Key settings are parsed strictly and throw
 * SettingError. Other values fall back to the given default when they are missing or the file
 * cannot be read.
 */
#include "AppSettings.h"

#include "ErrorReport.h"
#include "Errors.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace orv {

namespace {

// A quoted value as QSettings writes one; anything else is taken as it stands.
QString unquoted(const QString& value) {
    if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) ||
        !value.endsWith(QLatin1Char('"')))
        return value;
    QString out;
    // Example: "a\"b" becomes a"b; a backslash before any other character is kept along with that
    // character.
    const QString inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner.at(i);
        if (c == QLatin1Char('\\') && i + 1 < inner.size() &&
            (inner.at(i + 1) == QLatin1Char('"') || inner.at(i + 1) == QLatin1Char('\\')))
            out += inner.at(++i);
        else
            out += c;
    }
    return out;
}

// QSettings is not used: it would end a value at a ';' and split it at each ','.
std::optional<QString> readSetting(const QString& path, const QString& wanted) {
    QFile f(path);
    if (!f.exists())
        return std::nullopt;
    try {
        keepPrivate(path); // it may hold the default database password
    } catch (const FileError& e) {
        logError(e, QStringLiteral("orvante.conf")); // someone else's file is read as it is
    }
    // An unreadable file is logged and then treated like a missing one, so every setting takes its
    // default.
    if (!f.open(QIODevice::ReadOnly)) {
        logError(FileError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString())));
        return std::nullopt;
    }
    std::optional<QString> found;
    QString section;
    // Trimming each line also drops the CR of CR LF line ends.
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            // QSettings puts top-level names under [General], so they are matched without a
            // prefix.
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', or with nothing before it, are skipped.
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString key = section.isEmpty() ? name : section + QLatin1Char('/') + name;
        if (key == wanted)
            found = unquoted(line.mid(eq + 1).trimmed()); // the last one wins
    }
    return found;
}

} // namespace

QString AppSettings::workstationHome() {
    const QString env = qEnvironmentVariable("ORVANTE_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/.orvante");
}

AppSettings::AppSettings(const QString& home) : m_file(home + QStringLiteral("/orvante.conf")) {}

QString AppSettings::value(const QString& key, const QString& fallback) const {
    return readSetting(m_file, key).value_or(fallback);
}

quint8 AppSettings::key(const QString& setting, quint8 fallback) const {
    const std::optional<QString> text = readSetting(m_file, setting);
    if (!text)
        return fallback;
    // Decimal, or hexadecimal after 0x; a leading zero does not make it octal.
    const bool hex = text->startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    bool ok = false;
    // Example: "0x1d" reads as 29 and "035" as 35.
    const uint v = (hex ? text->mid(2) : *text).toUInt(&ok, hex ? 16 : 10);
    // A value above 255, text that is not a number, or empty text all throw rather than fall back.
    if (!ok || v > 0xFF)
        throw SettingError(
            QStringLiteral("The setting %1 in orvante.conf is not a number from 0 to 255.")
                .arg(setting));
    return static_cast<quint8>(v);
}

quint8 AppSettings::workstationKey() const {
    return key(QStringLiteral("keys/workstation"), 0x1D);
}

quint8 AppSettings::databaseKey() const {
    return key(QStringLiteral("keys/database"), 0x53);
}

void AppSettings::checkKeys() const {
    // The values are discarded: the calls are made only for the SettingError they may throw.
    workstationKey();
    databaseKey();
}

QString AppSettings::defaultDbPassword() const {
    return value(QStringLiteral("connection/default_password"), QStringLiteral("Kor1va#Db"));
}

QString AppSettings::reportProgram() const {
    return value(QStringLiteral("report/program"), QStringLiteral("orvante-report"));
}

QString AppSettings::smsGatewayUrl() const {
    // None by default: an installation that has a gateway names it.
    return value(QStringLiteral("sms/gateway_url"), QString());
}

QString AppSettings::orderAddress() const {
    return value(QStringLiteral("order/mail_to"), QStringLiteral("orders@orvante.com.np"));
}

QString AppSettings::panSearchUrl() const {
    return value(QStringLiteral("pan/search_url"), QStringLiteral("https://ird.gov.np/pan-search"));
}

} // namespace orv
