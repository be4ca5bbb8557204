/*
 * Keeps the workstation's folder of plain-text files and starts the external report program.
 * Listing aliases reads the section names of the service file and filters them by the alias file.
 * Reading a connection setting first creates the alias's connection file, from a system seed or
 * from defaults. A report request writes REPORT.txt from the request and session values, reading
 * the logon back from the connection file, then starts the report program detached with that
 * file's path. The alias and connection files are seeded from systemFolder() when first missing.
 */
#include "Workstation.h"

#include "ConfigLookups.h"
#include "Errors.h"
#include "PrivateFiles.h"
#include "Prompter.h"
#include "ReadServer.h"
#include "ReportProgramPath.h"
#include "Scrambler.h"
#include "Session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

namespace orv {

namespace {

// Throws FileError when the file cannot be opened; every caller here checks for or creates the
// file before reading it.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString line = in.readLine();
        // Drops a carriage return left at the end of a line, so values compare the same whether
        // the line ended in LF or CR LF.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

} // namespace

Workstation::Workstation(const QString& home) : m_home(home), m_settings(home) {}

QString Workstation::systemFolder() {
    // An empty or unset ORVANTE_SYSTEM_DIR falls back to /etc/orvante.
    const QString env = qEnvironmentVariable("ORVANTE_SYSTEM_DIR");
    return env.isEmpty() ? QStringLiteral("/etc/orvante") : env;
}

QString Workstation::serviceFile() const {
    return m_home + QStringLiteral("/pg_service.conf");
}
QString Workstation::aliasFile() const {
    return m_home + QStringLiteral("/AliasName.txt");
}
QString Workstation::reportFile() const {
    return m_home + QStringLiteral("/REPORT.txt");
}
QString Workstation::connectionFile(const QString& alias) const {
    return m_home + QLatin1Char('/') + alias + QStringLiteral("_password.txt");
}

void Workstation::writeLines(const QString& path, const QStringList& lines) {
    QByteArray data;
    for (QString l : lines) {
        // One value a line, whatever a user typed into it: line breaks and NULs become blanks.
        for (QChar& c : l)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0) ||
                c == QChar(0x0b) || c == QChar(0x0c) || c == QChar(0x85) || c == QChar(0x2028) ||
                c == QChar(0x2029))
                c = QLatin1Char(' ');
        // Every line, the last one included, ends with CR LF.
        data += l.toLocal8Bit() + "\r\n";
    }
    writePrivateFile(path, data);
}

void Workstation::prepareFolders() const {
    // The empty entry stands for the home folder itself, which is made before its sub-folders.
    for (const char* sub : {"", "/temp", "/INSURANCE", "/IMS"})
        makePrivateFolder(m_home + QLatin1String(sub));
}

void Workstation::makeworkfolders(const QString& alias) const {
    // Parents come first, so each folder is made inside one that already exists.
    for (const QString& folder :
         {m_home, m_home + QStringLiteral("/temp"), m_home + QStringLiteral("/temp/") + alias})
        makePrivateFolder(folder);
}

QStringList Workstation::services() const {
    QStringList names;
    // A missing service file gives an empty list and is not created.
    if (!QFile::exists(serviceFile()))
        return names;
    keepPrivate(serviceFile());
    for (const QString& raw : readLines(serviceFile())) {
        const QString line = raw.trimmed();
        // Only section headers count, so keys and comments inside sections are skipped; "[
        // KORI_MAIN ]" gives "KORI_MAIN".
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            names << line.mid(1, line.size() - 2).trimmed();
    }
    // Case-insensitive order, so "kori" and "KORI2" sort together whatever their case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList Workstation::fillaliaslist() const {
    prepareFolders();
    const QString file = aliasFile();
    // The system copy is used only when the workstation has no alias file; an existing one is
    // never replaced.
    if (!QFile::exists(file)) {
        const QString seed = systemFolder() + QStringLiteral("/AliasName.txt");
        if (QFile::exists(seed))
            QFile::copy(seed, file); // a failed copy leaves the default below
    }
    if (!QFile::exists(file))
        writeLines(file, {QStringLiteral("KORI")});
    keepPrivate(file); // a copied seed keeps the rights of the system's copy

    const QStringList heads = readLines(file);
    QStringList list;
    const QStringList all = services();
    // Walks the sorted services. SHOP_READ, for example, is skipped only when SHOP is also a
    // service; chopped(5) removes the five letters of _READ.
    for (const QString& alias : all) {
        // An alias's read server is no database to log in to.
        if (alias.endsWith(QLatin1String("_READ"), Qt::CaseInsensitive) &&
            all.contains(alias.chopped(5), Qt::CaseInsensitive))
            continue;
        // An empty line in the alias file matches every service, because the zero-letter prefix of
        // any name equals it.
        for (const QString& head : heads)
            if (alias.left(head.size()).compare(head, Qt::CaseInsensitive) == 0)
                list << alias;
    }
    return list;
}

void Workstation::ensureConnectionFile(const QString& alias, const QString& defaultUser) const {
    const QString file = connectionFile(alias);
    // An existing file is left as it is, whatever its contents.
    if (QFile::exists(file))
        return;
    const QString seed =
        systemFolder() + QLatin1Char('/') + alias + QStringLiteral("_password.txt");
    if (QFile::exists(seed))
        QFile::copy(seed, file);
    if (QFile::exists(file))
        return;
    // The default password is stored in the same scrambled code-list form, with the workstation
    // key, that writeconnfile writes and readconnsetting reads.
    writeLines(file, {QStringLiteral("username=") + defaultUser,
                      QStringLiteral("password=") + storedpassword(m_settings.defaultDbPassword(),
                                                                   m_settings.workstationKey()),
                      QStringLiteral("auth=SQL"), QStringLiteral("server=ORVANTE"),
                      QStringLiteral("database=koriva"), QStringLiteral("BARCODE=ZEBRA"),
                      QStringLiteral("ITEMPULL=NO"), QStringLiteral("PHARMACY="),
                      QStringLiteral("PRINTER_MODE="), QStringLiteral("PRINTERS="),
                      QStringLiteral("PAPER_SIZE="), QStringLiteral("VENUE=")});
}

void Workstation::writeconnfile(const QString& alias, const QString& user, const QString& password,
                                const QString& auth) const {
    prepareFolders();
    // Replaces any existing file entirely, and resets the keys other than the logon to their
    // defaults.
    writeLines(connectionFile(alias),
               {QStringLiteral("username=") + user,
                QStringLiteral("password=") + storedpassword(password, m_settings.workstationKey()),
                QStringLiteral("auth=") + auth, QStringLiteral("server=ORVANTE"),
                QStringLiteral("database=koriva"), QStringLiteral("BARCODE=ZEBRA"),
                QStringLiteral("ITEMPULL=NO"), QStringLiteral("PHARMACY="),
                QStringLiteral("PRINTER_MODE="), QStringLiteral("PRINTERS="),
                QStringLiteral("PAPER_SIZE="), QStringLiteral("VENUE=")});
}

QString Workstation::readconnsetting(const QString& key, const QString& alias,
                                     const QString& defaultUser) const {
    // An empty alias would name the file "_password.txt" and reach libpq's default server.
    if (alias.isEmpty())
        throw FileError(QStringLiteral("No database was chosen."));
    prepareFolders();
    ensureConnectionFile(alias, defaultUser);
    // Also a copied seed or a file left readable by others.
    keepPrivate(connectionFile(alias));
    // Keys match at the start of a line in any letter case, so key "auth" finds "AUTH=SQL" and
    // "auth=SQL" alike. A missing key gives an empty value.
    const QString wanted = key.toUpper() + QLatin1Char('=');
    QString value;
    for (const QString& line : readLines(connectionFile(alias)))
        if (line.left(wanted.size()).toUpper() == wanted)
            value = line.mid(wanted.size()); // the last line of a key wins
    // The stored code list is decoded, then run through scramble with the workstation key, the
    // same key it was stored with.
    if (wanted == QLatin1String("PASSWORD="))
        return scramble(decodecharcodes(value), m_settings.workstationKey());
    return value;
}

QString reportdate(const QDate& day) {
    // Fixed, never the locale's short date: another program parses it.
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void Workstation::writereportfile(const ReportRequest& r, const ReportSessionInfo& info) const {
    prepareFolders();
    // Before a database is chosen there is no connection file, and no logon to hand over.
    const auto logon = [&](const QString& key) {
        // Each call reads the connection file again. With an empty alias every logon value is
        // empty, rather than readconnsetting throwing.
        return info.alias.isEmpty() ? QString() : readconnsetting(key, info.alias);
    };
    const QString online = logon(QStringLiteral("ONLINESERVER"));
    // The connection file's ONLINESERVER wins, then the CRYSTALSERVER setting, then the session's
    // server name.
    const QString source = !online.isEmpty()               ? online
                           : !info.crystalServer.isEmpty() ? info.crystalServer
                                                           : info.serverName;
    // The password read back in plain text is stored again, so the request file carries the
    // scrambled code list rather than the plain password.
    const QString password =
        storedpassword(logon(QStringLiteral("PASSWORD")), m_settings.workstationKey());
    QStringList lines{
        QStringLiteral("POWEREDBY=") + r.poweredby,
        QStringLiteral("DATA SOURCE=") + source,
        QStringLiteral("AUTH=") + logon(QStringLiteral("AUTH")).toUpper(),
        QStringLiteral("USERID=") + logon(QStringLiteral("USERNAME")),
        QStringLiteral("PASSWORD=") + password,
        QStringLiteral("DATABASE=") + info.databaseName,
        QStringLiteral("COMPANY=") + r.company,
        QStringLiteral("ADDRESS=") + r.address,
        QStringLiteral("REPORT=") + r.report,
        QStringLiteral("CAPTION=") + r.caption,
        QStringLiteral("PAN=") + info.pan,
        QStringLiteral("INV_NO=") + r.invno,
        // INIT= and FINAL= hold reportdate() texts: yyyy-MM-dd.
        QStringLiteral("INIT=") + r.init,
        QStringLiteral("FINAL=") + r.final,
        QStringLiteral("ADATE=") + r.adate,
        QStringLiteral("BDATE=") + r.bdate,
        QStringLiteral("FROM_DATE=") + r.fromdate,
        QStringLiteral("FIRM=") + r.firm,
        QStringLiteral("OUTPUT=") + r.output,
        QStringLiteral("DATETYPE=") + info.datetype,
        QStringLiteral("LOGINUSERID=") + QString::number(info.userId),
        QStringLiteral("LOGINUSERNAME=") + info.userName,
        QStringLiteral("IMAGEPATH=") + info.imagePath,
    };
    // The alias's read server, for the report program to read from when it can.
    if (const QString read = readServiceOf(info.alias);
        !info.alias.isEmpty() && services().contains(read, Qt::CaseInsensitive))
        lines << QStringLiteral("READ SERVICE=") + read;
    // These keys are written with empty values, so each one appears in every request file.
    for (const char* k : {"TO", "CC", "BCC", "SUBJECT", "ATTACHFILE", "BODY", "LOCAL_WEBAPI",
                          "HOSTING_API", "PHP", "EDITED", "DIV_ID", "TAG"})
        lines << QLatin1String(k) + QLatin1Char('=');
    // Overwrites REPORT.txt, so the file holds only the latest request.
    writeLines(reportFile(), lines);
}

QString reportProgramPath(const AppSettings& settings) {
    QString program = settings.reportProgram();
    // A value containing a slash is used as the path exactly as given, with no search.
    if (!program.contains(QLatin1Char('/'))) {
        // Beside the running program first, then on the PATH.
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(program);
        program =
            QFileInfo(beside).isExecutable() ? beside : QStandardPaths::findExecutable(program);
    }
    // Empty when nothing executable was found, which runreporttool reports as not found.
    return !program.isEmpty() && QFileInfo(program).isExecutable() ? program : QString();
}

bool Workstation::runreporttool(const ReportRequest& request, const ReportSessionInfo& info,
                                QString* error) const {
    // The request file is written before the program is looked up, so it is written even when the
    // program is missing. Exceptions from writing it pass to the caller.
    writereportfile(request, info);
    const QString program = reportProgramPath(m_settings);
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("The report program \"%1\" was not found.")
                         .arg(m_settings.reportProgram());
        return false;
    }
    // Detached: returns as soon as the program starts, with the request file's path as its only
    // argument, and never waits for the report.
    if (!QProcess::startDetached(program, {reportFile()})) {
        if (error)
            *error = QStringLiteral("The report program \"%1\" could not be started.").arg(program);
        return false;
    }
    return true;
}

void requestreport(const Workstation& workstation, Prompter& prompter, const Session& session,
                   const ReportRequest& request) {
    ReportSessionInfo info;
    info.alias = session.alias;
    info.crystalServer = session.gCrystalServer;
    info.serverName = session.gServerName;
    info.databaseName = session.gDatabaseName;
    // The registration number is looked up by the session's current firm.
    info.pan = firmregno(session.curfirm);
    info.datetype = session.datetype;
    info.userId = session.gUserId;
    info.userName = session.gUserName;
    info.imagePath = session.gImagePath;
    QString error;
    // Only a program that cannot be found or started is reported through the prompter here.
    // Exceptions from building or writing the request pass on to the caller.
    if (!workstation.runreporttool(request, info, &error))
        prompter.information(error);
}

} // namespace orv
