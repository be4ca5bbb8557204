#pragma once

#include <QString>

namespace orv {

// Settings of the installation that the program would otherwise carry built in: the two
// scrambler keys, the default database password of a new connection file, the report
// program and the addresses of outside services. They live in orvante.conf inside the
// workstation folder; a missing entry takes the default below.
//
// The file is read line by line: "[section]" starts a section, "name=value" gives the
// setting section/name, and a line beginning with ';' or '#' is a comment. A value is the
// rest of its line, commas and semicolons included, without the blanks around it; a value
// in double quotes is what lies between them, with \" for a quote and \\ for a backslash.
class AppSettings {
public:
    // The workstation folder: $ORVANTE_HOME, else ~/.orvante.
    static QString workstationHome();

    explicit AppSettings(const QString& home = workstationHome());

    // A key setting that is not a number from 0 to 255 (decimal, or hexadecimal after 0x)
    // throws SettingError naming it: passwords scrambled with a wrong key cannot be read by
    // the other programs, so no default stands in for it.
    quint8 workstationKey() const;
    quint8 databaseKey() const;
    // Reads both keys, so that a bad one stops the program when it starts.
    void checkKeys() const;

    QString defaultDbPassword() const;
    QString reportProgram() const;
    QString smsGatewayUrl() const;
    QString panSearchUrl() const;
    // Where "Order Now" on the company profile mails the order.
    QString orderAddress() const;

    // The setting "section/name" as written in the file, else the fallback.
    QString value(const QString& key, const QString& fallback) const;
    QString filePath() const { return m_file; }

private:
    quint8 key(const QString& setting, quint8 fallback) const;

    QString m_file;
};

} // namespace orv
