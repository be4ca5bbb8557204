#include "AppSettings.h"

#include <QDir>
#include <QSettings>

namespace orv {

QString AppSettings::workstationHome() {
    const QString env = qEnvironmentVariable("ORVANTE_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/.orvante");
}

AppSettings::AppSettings(const QString& home) : m_file(home + QStringLiteral("/orvante.conf")) {}

QString AppSettings::value(const QString& key, const QString& fallback) const {
    QSettings s(m_file, QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

static quint8 keyValue(const AppSettings& s, const QString& key, quint8 fallback) {
    bool ok = false;
    const uint v = s.value(key, QString::number(fallback)).toUInt(&ok, 0);
    return ok && v <= 0xFF ? static_cast<quint8>(v) : fallback;
}

quint8 AppSettings::workstationKey() const {
    return keyValue(*this, QStringLiteral("keys/workstation"), 0x1D);
}

quint8 AppSettings::databaseKey() const {
    return keyValue(*this, QStringLiteral("keys/database"), 0x53);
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

QString AppSettings::panSearchUrl() const {
    return value(QStringLiteral("pan/search_url"),
                 QStringLiteral("https://ird.gov.np/pan-search"));
}

} // namespace orv
