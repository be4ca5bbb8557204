#pragma once

#include <QString>

namespace orv {

// Settings of the installation that the program would otherwise carry built in: the two
// scrambler keys, the default database password of a new connection file, the report
// program and the addresses of outside services. They live in orvante.conf inside the
// workstation folder; a missing entry takes the default below.
class AppSettings {
public:
    // The workstation folder: $ORVANTE_HOME, else ~/.orvante.
    static QString workstationHome();

    explicit AppSettings(const QString& home = workstationHome());

    quint8 workstationKey() const;
    quint8 databaseKey() const;
    QString defaultDbPassword() const;
    QString reportProgram() const;
    QString smsGatewayUrl() const;
    QString panSearchUrl() const;

    QString value(const QString& key, const QString& fallback) const;
    QString filePath() const { return m_file; }

private:
    QString m_file;
};

} // namespace orv
