#pragma once

#include "AppSettings.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace orv {

// One request for the report program, in the order the request file lists them. init and
// final are the report's first and last day as reportdate() writes them.
struct ReportRequest {
    QString company, address, report, caption, init, final, adate, bdate, firm, invno, poweredby,
        fromdate, output;
};

// The one form of the dates INIT= and FINAL= of the request file, whatever the locale:
// yyyy-MM-dd (the AD date, ISO 8601), as the report program reads them. Empty for no date.
QString reportdate(const QDate& day);

// What the request file says about the session and the logon besides the request itself.
struct ReportSessionInfo {
    QString alias;
    QString crystalServer; // config CRYSTALSERVER
    QString serverName;    // the database server as the session knows it
    QString databaseName;
    QString pan; // registration number of the current firm
    QString datetype;
    int userId = 0;
    QString userName;
    QString imagePath;
};

// The workstation folder: the alias filter, one connection file per alias, the report
// request file and the work folders. Files are plain text with CR LF line ends.
class Workstation {
public:
    explicit Workstation(const QString& home = AppSettings::workstationHome());

    const QString& home() const { return m_home; }
    const AppSettings& settings() const { return m_settings; }
    QString serviceFile() const;
    QString aliasFile() const;
    QString connectionFile(const QString& alias) const;
    QString reportFile() const;

    // Creates the folder and its fixed sub-folders; throws FileError.
    void prepareFolders() const;
    void makeworkfolders(const QString& alias) const;
    // The services of the service file, sorted, filtered by the alias file: an alias is
    // listed once for every line it begins with (any letter case).
    QStringList fillaliaslist() const;
    QStringList services() const;

    // The value of KEY (without '=') in the alias's connection file, made first when
    // missing. PASSWORD comes back unscrambled; a bad code list throws ConversionError.
    QString readconnsetting(const QString& key, const QString& alias,
                            const QString& defaultUser = QStringLiteral("sa")) const;
    // Writes a connection file with the given logon (used when this program sets up a
    // database itself).
    void writeconnfile(const QString& alias, const QString& user, const QString& password,
                       const QString& auth) const;

    void writereportfile(const ReportRequest& request, const ReportSessionInfo& info) const;
    // Writes the request and starts the report program without waiting. False with
    // *error set when the program cannot be started.
    bool runreporttool(const ReportRequest& request, const ReportSessionInfo& info,
                       QString* error) const;

    // Folder whose copies of the alias and connection files seed a new workstation.
    static QString systemFolder();

private:
    void ensureConnectionFile(const QString& alias, const QString& defaultUser) const;
    static void writeLines(const QString& path, const QStringList& lines);

    QString m_home;
    AppSettings m_settings;
};

class Prompter;
struct Session;

// Starts the report program on a request of the session: the request file's session part
// (alias, logon, user, the current firm's registration number) comes from the session, and a
// program that cannot be started is said through the prompter. Throws DbError.
void requestreport(const Workstation& workstation, Prompter& prompter, const Session& session,
                   const ReportRequest& request);

} // namespace orv
