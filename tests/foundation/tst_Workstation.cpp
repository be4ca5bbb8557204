/*
 * Tests the per-user workstation folder: first-start defaults, owner-only rights on each file and
 * folder touched, seeding from a system folder, alias filtering against the service file, reading
 * connection files and writing the report request file. Each test builds an orv::Workstation on a
 * folder inside one QTemporaryDir held by the test object. init wipes that folder and points
 * ORVANTE_SYSTEM_DIR at an absent location before every test, so no state carries over. Tests that
 * write files themselves call prepareFolders or mkpath first. Rights are read with stat under a
 * 022 umask.
 */
#include "AppSettings.h"
#include "EmbeddedServer.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Scrambler.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using orv::ConversionError;
using orv::FileError;
using orv::ReportRequest;
using orv::ReportSessionInfo;
using orv::storedpassword;

namespace {

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // On a failed open QVERIFY returns from this helper only; the failure is recorded and the
    // calling test goes on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The permission bits as the operating system keeps them; -1 for a missing path.
int mode(const QString& path) {
    struct stat st {};
    // Any stat failure gives -1, not only a missing path.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so
    // a 0700 folder reads as 0700.
    return int(st.st_mode & 07777);
}

// Runs with the umask most systems give, so that a file made without care would be 0644.
struct CommonUmask {
    // umask returns the previous mask, kept so that the destructor restores it even when a check
    // returns early.
    mode_t old = ::umask(022);
    ~CommonUmask() { ::umask(old); }
};

// The request file of reportFile(), byte for byte.
const QByteArray kReport = "POWEREDBY=CRYSTAL\r\n"
                           "DATA SOURCE=server1\r\n"
                           "AUTH=SQL\r\n"
                           "USERID=sa\r\n"
                           "PASSWORD=109,106,\r\n"
                           "DATABASE=koriva\r\n"
                           "COMPANY=Firm & Co\r\n"
                           "ADDRESS=Kathmandu\r\n"
                           "REPORT=STAFFDAILY\r\n"
                           "CAPTION=\r\n"
                           "PAN=301234567\r\n"
                           "INV_NO=\r\n"
                           "INIT=2026-12-13\r\n"
                           "FINAL=2027-01-02\r\n"
                           "ADATE=\r\n"
                           "BDATE=\r\n"
                           "FROM_DATE=Date: 2083/08/27\r\n"
                           "FIRM=\r\n"
                           "OUTPUT=Preview\r\n"
                           "DATETYPE=BS\r\n"
                           "LOGINUSERID=7\r\n"
                           "LOGINUSERNAME=RAM\r\n"
                           "IMAGEPATH=\r\n"
                           "TO=\r\n"
                           "CC=\r\n"
                           "BCC=\r\n"
                           "SUBJECT=\r\n"
                           "ATTACHFILE=\r\n"
                           "BODY=\r\n"
                           "LOCAL_WEBAPI=\r\n"
                           "HOSTING_API=\r\n"
                           "PHP=\r\n"
                           "EDITED=\r\n"
                           "DIV_ID=\r\n"
                           "TAG=\r\n";

} // namespace

class Workstation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The workstation folder sits one level inside the temporary folder, so tests can place
    // siblings such as etc and ws.conf next to it.
    QString home() const { return m_dir.path() + QStringLiteral("/ws"); }

private slots:
    // QTest calls init before each test function and each data row, so every run starts without a
    // workstation folder.
    void init() {
        // Clears home whether the last test left a plain file or a folder there.
        QFile::remove(home());
        QDir(home()).removeRecursively();
        // No system-wide seed files in the way.
        qputenv("ORVANTE_SYSTEM_DIR", (m_dir.path() + QStringLiteral("/etc")).toLocal8Bit());
        QDir().mkpath(m_dir.path() + QStringLiteral("/etc"));
        QDir(m_dir.path() + QStringLiteral("/etc")).removeRecursively();
    }

    void firstStartMakesFoldersAndDefaults() {
        CommonUmask umask;
        orv::Workstation ws(home());
        // On a fresh folder the first fillaliaslist leaves the folders and the default alias
        // filter in place, and finds no aliases.
        QVERIFY(ws.fillaliaslist().isEmpty());
        for (const char* sub : {"", "/temp", "/INSURANCE", "/IMS"})
            QVERIFY(QDir(home() + QLatin1String(sub)).exists());
        // The default filter is the single head KORI ending in CRLF.
        QCOMPARE(readAll(ws.aliasFile()), QByteArray("KORI\r\n"));

        // Reading a setting for an alias with no connection file writes the default file shown
        // below and answers from it.
        QCOMPARE(ws.readconnsetting(QStringLiteral("USERNAME"), QStringLiteral("KORIVA")),
                 QStringLiteral("sa"));
        // The default password, scrambled with the shipped workstation key.
        QCOMPARE(readAll(ws.connectionFile(QStringLiteral("KORIVA"))),
                 QByteArray("username=sa\r\n"
                            "password=86,114,111,44,107,124,62,89,127,\r\n"
                            "auth=SQL\r\n"
                            "server=ORVANTE\r\n"
                            "database=koriva\r\n"
                            "BARCODE=ZEBRA\r\n"
                            "ITEMPULL=NO\r\n"
                            "PHARMACY=\r\n"
                            "PRINTER_MODE=\r\n"
                            "PRINTERS=\r\n"
                            "PAPER_SIZE=\r\n"
                            "VENUE=\r\n"));
        // The stored password is turned back with the workstation key, giving the same plain text
        // as the shipped-key row in the Scrambler test.
        QCOMPARE(ws.readconnsetting(QStringLiteral("PASSWORD"), QStringLiteral("KORIVA")),
                 QStringLiteral("Kor1va#Db"));

        // makeworkfolders adds temp/<alias> for the given alias.
        ws.makeworkfolders(QStringLiteral("KORIVA"));
        QVERIFY(QDir(home() + QStringLiteral("/temp/KORIVA")).exists());

        // Logons and scrambled passwords lie here: the owner's alone.
        for (const char* folder : {"", "/temp", "/temp/KORIVA", "/INSURANCE", "/IMS"})
            QVERIFY2(mode(home() + QLatin1String(folder)) == 0700, folder);
        // Getting 0600 and 0700 under a 022 umask shows the rights are set on purpose rather than
        // left to the mask.
        QCOMPARE(mode(ws.aliasFile()), 0600);
        QCOMPARE(mode(ws.connectionFile(QStringLiteral("KORIVA"))), 0600);
    }

    // Each file the program writes or reads in the folder ends readable by its owner alone,
    // also when an older copy was left with wider rights.
    void filesAreTheOwnersAlone_data() {
        // Names the Workstation call the row makes; the test slot maps each name to one call.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path"); // inside the workstation folder
        QTest::addColumn<int>("before");   // the rights found; 0: missing
        QTest::addColumn<int>("after");
        // Connection files are named <alias>_password.txt inside the workstation folder.
        const QString conn = QStringLiteral("KORIVA_password.txt");
        QTest::newRow("connection file read") << "readconnsetting" << conn << 0644 << 0600;
        QTest::newRow("connection file written") << "writeconnfile" << conn << 0666 << 0600;
        QTest::newRow("new connection file written") << "writeconnfile" << conn << 0 << 0600;
        QTest::newRow("REPORT.txt") << "writereportfile"
                                    << "REPORT.txt" << 0644 << 0600;
        QTest::newRow("new REPORT.txt") << "writereportfile"
                                        << "REPORT.txt" << 0 << 0600;
        QTest::newRow("orvante.conf read") << "settings"
                                           << "orvante.conf" << 0644 << 0600;
        QTest::newRow("orvante.log") << "logError"
                                     << "orvante.log" << 0664 << 0600;
        QTest::newRow("new orvante.log") << "logError"
                                         << "orvante.log" << 0 << 0600;
        // The log routine finds the folder through ORVANTE_HOME and narrows even the folder's
        // rights when it writes.
        QTest::newRow("folder made again for the log") << "logError"
                                                       << "" << 0755 << 0700;
        QTest::newRow("AliasName.txt") << "fillaliaslist"
                                       << "AliasName.txt" << 0644 << 0600;
        QTest::newRow("pg_service.conf read") << "services"
                                              << "pg_service.conf" << 0644 << 0600;
        QTest::newRow("pg_service.conf written") << "writeService"
                                                 << "pg_service.conf" << 0644 << 0600;
        QTest::newRow("new pg_service.conf") << "writeService"
                                             << "pg_service.conf" << 0 << 0600;
        // makeworkfolders narrows the workstation, temp and temp/<alias> folders, even one left at
        // 0777.
        QTest::newRow("workstation folder") << "makeworkfolders"
                                            << "" << 0755 << 0700;
        QTest::newRow("temp folder") << "makeworkfolders"
                                     << "temp" << 0777 << 0700;
        QTest::newRow("alias work folder") << "makeworkfolders"
                                           << "temp/KORIVA" << 0755 << 0700;
        QTest::newRow("new alias work folder") << "makeworkfolders"
                                               << "temp/KORIVA" << 0 << 0700;
    }
    void filesAreTheOwnersAlone() {
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(int, before);
        QFETCH(int, after);
        CommonUmask umask;
        const QString alias = QStringLiteral("KORIVA");
        orv::Workstation ws(home());
        // An empty path stands for the workstation folder itself.
        const QString target = path.isEmpty() ? home() : home() + QLatin1Char('/') + path;
        // home is made before the Workstation acts, so an older file can be planted in it.
        QDir().mkpath(home());
        if (before != 0) {
            // An expected 0700 marks a folder row. The other rows plant a small connection-style
            // file, from which readconnsetting later reads clerk.
            if (after == 0700)
                QDir().mkpath(target);
            else
                writeFile(target, "username=clerk\r\n");
            // The planted rights are set and checked, so the row really starts from the wide mode
            // it claims.
            QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(before)) == 0);
            QCOMPARE(mode(target), before);
        }

        if (action == QLatin1String("readconnsetting")) {
            // readconnsetting reads the planted file and must still narrow its rights while
            // reading.
            QCOMPARE(ws.readconnsetting(QStringLiteral("USERNAME"), alias),
                     QStringLiteral("clerk"));
        } else if (action == QLatin1String("writeconnfile")) {
            ws.writeconnfile(alias, QStringLiteral("sa"), QStringLiteral("pw"),
                             QStringLiteral("SQL"));
        } else if (action == QLatin1String("writereportfile")) {
            ReportSessionInfo info;
            info.alias = alias;
            ws.writereportfile(ReportRequest{}, info);
        } else if (action == QLatin1String("settings")) {
            // The planted orvante.conf holds only a username line, so reportProgram falls back to
            // orvante-report.
            QCOMPARE(ws.settings().reportProgram(), QStringLiteral("orvante-report"));
        } else if (action == QLatin1String("logError")) {
            const QByteArray old = qgetenv("ORVANTE_HOME");
            // qScopeGuard puts the old ORVANTE_HOME back when this branch ends, even after a
            // failed check.
            const auto restore = qScopeGuard([&] { qputenv("ORVANTE_HOME", old); });
            qputenv("ORVANTE_HOME", QFile::encodeName(home()));
            // logError writes the error text to orvante.log in the folder named by ORVANTE_HOME.
            orv::logError(FileError(QStringLiteral("disk gone")), QStringLiteral("test"));
            QVERIFY(readAll(home() + QStringLiteral("/orvante.log")).contains("disk gone"));
        } else if (action == QLatin1String("fillaliaslist")) {
            ws.fillaliaslist();
        } else if (action == QLatin1String("services")) {
            ws.services();
        } else if (action == QLatin1String("writeService")) {
            // EmbeddedServer writes the service file with a [KORIVA] section, replacing any
            // planted content.
            orv::EmbeddedServer(home()).writeService(ws.serviceFile());
            QVERIFY(readAll(ws.serviceFile()).contains("[KORIVA]\n"));
        } else if (action == QLatin1String("makeworkfolders")) {
            ws.makeworkfolders(alias);
        } else {
            QFAIL("unknown action");
        }
        // Whatever the starting rights, or a missing path, the final mode must be exactly the
        // owner-only one.
        QCOMPARE(mode(target), after);
    }

    void seedsFromTheSystemFolder() {
        const QString etc = m_dir.path() + QStringLiteral("/etc");
        QDir().mkpath(etc);
        // The system folder supplies an alias filter with the head SHOP and a connection file for
        // SHOP.
        writeFile(etc + QStringLiteral("/AliasName.txt"), "SHOP\r\n");
        writeFile(etc + QStringLiteral("/SHOP_password.txt"), "USERNAME=clerk\r\n");
        orv::Workstation ws(home());
        writeFile(m_dir.path() + QStringLiteral("/ws.conf"), "");
        QDir().mkpath(home());
        // The service file lists SHOP and KORIVA. Only SHOP passes, so the seeded filter was used
        // instead of the default KORI head, which would have taken KORIVA.
        writeFile(ws.serviceFile(), "[SHOP]\nhost=x\n[KORIVA]\n");
        QCOMPARE(ws.fillaliaslist(), QStringList{QStringLiteral("SHOP")});
        // The SHOP connection setting is also taken from the system folder.
        QCOMPARE(ws.readconnsetting(QStringLiteral("USERNAME"), QStringLiteral("SHOP")),
                 QStringLiteral("clerk"));
    }

    void aliasFilter_data() {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QStringList>("expected");
        // Each filter line is a case-insensitive prefix. KORI takes kori_test and KORIVA, but not
        // Kor, which is shorter than the head, nor OTHER.
        QTest::newRow("default head, any case")
            << QByteArray("KORI\r\n")
            << QStringList{QStringLiteral("kori_test"), QStringLiteral("KORIVA")};
        // Results are sorted without regard to case, giving Kor, kori_test, KORIVA, OTHER rather
        // than service-file order.
        QTest::newRow("two heads")
            << QByteArray("kor\r\nOTH\r\n")
            << QStringList{QStringLiteral("Kor"), QStringLiteral("kori_test"),
                           QStringLiteral("KORIVA"), QStringLiteral("OTHER")};
        // Matches are gathered per filter line with no duplicate removal. KORIVA matches both its
        // own line and the empty line, so it appears twice.
        QTest::newRow("empty line matches all, once per line")
            << QByteArray("KORIVA\r\n\r\n")
            << QStringList{QStringLiteral("Kor"), QStringLiteral("kori_test"),
                           QStringLiteral("KORIVA"), QStringLiteral("KORIVA"),
                           QStringLiteral("OTHER")};
        // A head longer than every alias matches nothing.
        QTest::newRow("head longer than alias") << QByteArray("KORIVAX\n") << QStringList{};
    }
    void aliasFilter() {
        QFETCH(QByteArray, filter);
        QFETCH(QStringList, expected);
        orv::Workstation ws(home());
        // prepareFolders makes the folder so the files can be written before any other call.
        ws.prepareFolders();
        // The comment line and the host line name no alias, while "  [Kor]  " still counts once
        // its blanks are trimmed.
        writeFile(ws.serviceFile(), "# aliases\n[KORIVA]\nhost=/x\n[OTHER]\n[kori_test]\n  [Kor]  \n");
        writeFile(ws.aliasFile(), filter);
        QCOMPARE(ws.fillaliaslist(), expected);
    }

    void connectionFileKeys() {
        orv::Workstation ws(home());
        ws.prepareFolders();
        const QString pw = storedpassword(QStringLiteral("Secret"), ws.settings().workstationKey());
        writeFile(ws.connectionFile(QStringLiteral("A")),
                  "username=first\r\nUSERNAME=Second User \r\nAuth=windows\r\npassword=" +
                      pw.toLatin1() + "\r\nserverx=1\r\nSERVER=\r\n");
        const QString a = QStringLiteral("A");
        // For a duplicated key the last line wins, and trailing blanks in the value are kept.
        QCOMPARE(ws.readconnsetting(QStringLiteral("USERNAME"), a), QStringLiteral("Second User "));
        // Keys match without regard to case.
        QCOMPARE(ws.readconnsetting(QStringLiteral("auth"), a), QStringLiteral("windows"));
        // PASSWORD comes back unscrambled with the same workstation key used to store it above.
        QCOMPARE(ws.readconnsetting(QStringLiteral("PASSWORD"), a), QStringLiteral("Secret"));
        // serverx is not SERVER because keys must match whole, and SERVER= gives an empty value.
        QCOMPARE(ws.readconnsetting(QStringLiteral("SERVER"), a), QString());
        // A key absent from the file also gives an empty string rather than an error.
        QCOMPARE(ws.readconnsetting(QStringLiteral("VENUE"), a), QString());
    }

    void badPasswordLine() {
        orv::Workstation ws(home());
        ws.prepareFolders();
        writeFile(ws.connectionFile(QStringLiteral("B")), "password=12,ab,\r\n");
        // The non-numeric piece makes decoding throw ConversionError, which reaches the caller
        // unchanged.
        QVERIFY_THROWS_EXCEPTION(ConversionError,
                                 ws.readconnsetting(QStringLiteral("PASSWORD"), QStringLiteral("B")));
        // The file is left as it was.
        QCOMPARE(readAll(ws.connectionFile(QStringLiteral("B"))), QByteArray("password=12,ab,\r\n"));
    }

    void unusableFolder() {
        writeFile(m_dir.path() + QStringLiteral("/plainfile"), "x");
        // The folder's parent is a plain file, so no folder can be made there, and both calls
        // throw FileError.
        orv::Workstation ws(m_dir.path() + QStringLiteral("/plainfile/ws"));
        QVERIFY_THROWS_EXCEPTION(FileError, ws.fillaliaslist());
        QVERIFY_THROWS_EXCEPTION(FileError,
                                 ws.readconnsetting(QStringLiteral("AUTH"), QStringLiteral("K")));
    }

    // The dates are the same bytes whatever the locale: the report program parses them.
    void reportFile_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << QStringLiteral("en_US");
        QTest::newRow("ne_NP") << QStringLiteral("ne_NP");
    }
    void reportFile() {
        QFETCH(QString, locale);
        // The current default locale is saved here and put back by the scope guard, even after a
        // failed check.
        const QLocale old;
        const auto restore = qScopeGuard([&] { QLocale::setDefault(old); });
        QLocale::setDefault(QLocale(locale));
        // The locale is in force and would have written these dates differently.
        QVERIFY(QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat) !=
                QStringLiteral("2026-12-13"));

        orv::Workstation ws(home());
        ws.prepareFolders();
        // auth is lowercase here but the request shows AUTH=SQL. The password passes through in
        // its stored form 109,106,.
        writeFile(ws.connectionFile(QStringLiteral("KORIVA")),
                  "username=sa\r\npassword=109,106,\r\nauth=sql\r\n");
        ReportRequest r;
        r.company = QStringLiteral("Firm & Co");
        r.address = QStringLiteral("Kathmandu");
        r.report = QStringLiteral("STAFFDAILY");
        // reportdate writes yyyy-MM-dd whatever the locale, as the INIT and FINAL lines of kReport
        // show.
        r.init = orv::reportdate(QDate(2026, 12, 13));
        r.final = orv::reportdate(QDate(2027, 1, 2));
        r.poweredby = QStringLiteral("CRYSTAL");
        r.fromdate = QStringLiteral("Date: 2083/08/27");
        r.output = QStringLiteral("Preview");
        ReportSessionInfo info;
        info.alias = QStringLiteral("KORIVA");
        info.serverName = QStringLiteral("server1");
        info.databaseName = QStringLiteral("koriva");
        info.pan = QStringLiteral("301234567");
        info.datetype = QStringLiteral("BS");
        info.userId = 7;
        info.userName = QStringLiteral("RAM");

        ws.writereportfile(r, info);
        // kReport pins every key in a fixed order with CRLF endings, blank keys included.
        QCOMPARE(readAll(ws.reportFile()), kReport);
        // An invalid date gives an empty text.
        QCOMPARE(orv::reportdate(QDate()), QString());

        // The data source prefers the crystal server, then the connection file's online server;
        // and a new request rewrites the whole file.
        info.crystalServer = QStringLiteral("crystal");
        r = ReportRequest{};
        // Writing a reset request replaces the whole file, so REPORT is blank rather than left
        // over from before.
        ws.writereportfile(r, info);
        QVERIFY(readAll(ws.reportFile()).contains("DATA SOURCE=crystal\r\n"));
        QVERIFY(readAll(ws.reportFile()).contains("REPORT=\r\n"));
        QFile f(ws.connectionFile(QStringLiteral("KORIVA")));
        QVERIFY(f.open(QIODevice::Append));
        f.write("ONLINESERVER=online\r\n");
        f.close();
        ws.writereportfile(r, info);
        // With ONLINESERVER in the connection file the data source becomes online even though
        // crystalServer is still set. The order is therefore the connection file's server first,
        // then crystalServer, then serverName.
        QVERIFY(readAll(ws.reportFile()).contains("DATA SOURCE=online\r\n"));
    }

    // A request made before any database was chosen carries no logon and leaves no stray
    // "_password.txt" behind.
    void reportWithoutAlias() {
        // No prepareFolders and no alias: the request is written on a bare workstation.
        orv::Workstation ws(home());
        ReportRequest r;
        r.report = QStringLiteral("STAFFDAILY");
        ReportSessionInfo info;
        info.serverName = QStringLiteral("server1");
        ws.writereportfile(r, info);
        const QByteArray data = readAll(ws.reportFile());
        // The logon fields are blank because no alias names a connection file that could supply
        // them.
        QVERIFY(data.startsWith("POWEREDBY=\r\nDATA SOURCE=server1\r\nAUTH=\r\nUSERID=\r\n"
                                "PASSWORD=\r\n"));
        QVERIFY(data.contains("\r\nREPORT=STAFFDAILY\r\n"));
        // Writing the request must not create a connection file named from an empty alias.
        QCOMPARE(QDir(home()).entryList({QStringLiteral("*_password.txt")}), QStringList());
        // Reading a setting for an empty alias throws FileError and still creates nothing.
        QVERIFY_THROWS_EXCEPTION(FileError, ws.readconnsetting(QStringLiteral("AUTH"), QString()));
        QCOMPARE(QDir(home()).entryList({QStringLiteral("*_password.txt")}), QStringList());
    }

    void missingReportProgram() {
        orv::Workstation ws(home());
        ws.prepareFolders();
        // The settings file names a program that cannot be found.
        writeFile(ws.settings().filePath(), "[report]\nprogram=no-such-report-program\n");
        QString error;
        ReportSessionInfo info;
        info.alias = QStringLiteral("KORIVA");
        // runreporttool reports failure through its return value and fills the error text with the
        // program's name.
        QVERIFY(!ws.runreporttool(ReportRequest{}, info, &error));
        QVERIFY(error.contains(QStringLiteral("no-such-report-program")));
        // The request file is written before the launch is tried, so it exists even after the
        // failure.
        QVERIFY(QFile::exists(ws.reportFile()));
    }
};

ORV_TEST(Workstation)
#include "tst_Workstation.moc"
