#include "Errors.h"
#include "Scrambler.h"
#include "TestMain.h"
#include "Workstation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using orv::ConversionError;
using orv::FileError;
using orv::ReportRequest;
using orv::ReportSessionInfo;
using orv::storedpassword;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

} // namespace

class Workstation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString home() const { return m_dir.path() + QStringLiteral("/ws"); }

private slots:
    void init() {
        QFile::remove(home());
        QDir(home()).removeRecursively();
        // No system-wide seed files in the way.
        qputenv("ORVANTE_SYSTEM_DIR", (m_dir.path() + QStringLiteral("/etc")).toLocal8Bit());
        QDir().mkpath(m_dir.path() + QStringLiteral("/etc"));
        QDir(m_dir.path() + QStringLiteral("/etc")).removeRecursively();
    }

    void firstStartMakesFoldersAndDefaults() {
        orv::Workstation ws(home());
        QVERIFY(ws.fillaliaslist().isEmpty());
        for (const char* sub : {"", "/temp", "/INSURANCE", "/IMS"})
            QVERIFY(QDir(home() + QLatin1String(sub)).exists());
        QCOMPARE(readAll(ws.aliasFile()), QByteArray("KORI\r\n"));

        QCOMPARE(ws.readconnsetting(QStringLiteral("USERNAME"), QStringLiteral("KORIVA")),
                 QStringLiteral("sa"));
        const QList<QByteArray> lines = readAll(ws.connectionFile(QStringLiteral("KORIVA"))).split('\n');
        QCOMPARE(lines.size(), 13); // twelve lines, each ended by CR LF
        QCOMPARE(lines[0], QByteArray("username=sa\r"));
        QVERIFY(lines[1].startsWith("password="));
        QVERIFY(!lines[1].contains(ws.settings().defaultDbPassword().toLatin1()));
        const QByteArrayList rest{"auth=SQL\r",   "server=ORVANTE\r", "database=koriva\r",
                                  "BARCODE=ZEBRA\r", "ITEMPULL=NO\r",  "PHARMACY=\r",
                                  "PRINTER_MODE=\r", "PRINTERS=\r",    "PAPER_SIZE=\r",
                                  "VENUE=\r"};
        QCOMPARE(lines.mid(2, 10), rest);
        QCOMPARE(ws.readconnsetting(QStringLiteral("PASSWORD"), QStringLiteral("KORIVA")),
                 ws.settings().defaultDbPassword());

        ws.makeworkfolders(QStringLiteral("KORIVA"));
        QVERIFY(QDir(home() + QStringLiteral("/temp/KORIVA")).exists());
    }

    void seedsFromTheSystemFolder() {
        const QString etc = m_dir.path() + QStringLiteral("/etc");
        QDir().mkpath(etc);
        writeFile(etc + QStringLiteral("/AliasName.txt"), "SHOP\r\n");
        writeFile(etc + QStringLiteral("/SHOP_password.txt"), "USERNAME=clerk\r\n");
        orv::Workstation ws(home());
        writeFile(m_dir.path() + QStringLiteral("/ws.conf"), "");
        QDir().mkpath(home());
        writeFile(ws.serviceFile(), "[SHOP]\nhost=x\n[KORIVA]\n");
        QCOMPARE(ws.fillaliaslist(), QStringList{QStringLiteral("SHOP")});
        QCOMPARE(ws.readconnsetting(QStringLiteral("USERNAME"), QStringLiteral("SHOP")),
                 QStringLiteral("clerk"));
    }

    void aliasFilter_data() {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("default head, any case")
            << QByteArray("KORI\r\n")
            << QStringList{QStringLiteral("kori_test"), QStringLiteral("KORIVA")};
        QTest::newRow("two heads")
            << QByteArray("kor\r\nOTH\r\n")
            << QStringList{QStringLiteral("Kor"), QStringLiteral("kori_test"),
                           QStringLiteral("KORIVA"), QStringLiteral("OTHER")};
        QTest::newRow("empty line matches all, once per line")
            << QByteArray("KORIVA\r\n\r\n")
            << QStringList{QStringLiteral("Kor"), QStringLiteral("kori_test"),
                           QStringLiteral("KORIVA"), QStringLiteral("KORIVA"),
                           QStringLiteral("OTHER")};
        QTest::newRow("head longer than alias") << QByteArray("KORIVAX\n") << QStringList{};
    }
    void aliasFilter() {
        QFETCH(QByteArray, filter);
        QFETCH(QStringList, expected);
        orv::Workstation ws(home());
        ws.prepareFolders();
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
        QCOMPARE(ws.readconnsetting(QStringLiteral("USERNAME"), a), QStringLiteral("Second User "));
        QCOMPARE(ws.readconnsetting(QStringLiteral("auth"), a), QStringLiteral("windows"));
        QCOMPARE(ws.readconnsetting(QStringLiteral("PASSWORD"), a), QStringLiteral("Secret"));
        QCOMPARE(ws.readconnsetting(QStringLiteral("SERVER"), a), QString());
        QCOMPARE(ws.readconnsetting(QStringLiteral("VENUE"), a), QString());
    }

    void badPasswordLine() {
        orv::Workstation ws(home());
        ws.prepareFolders();
        writeFile(ws.connectionFile(QStringLiteral("B")), "password=12,ab,\r\n");
        QVERIFY_THROWS_EXCEPTION(ConversionError,
                                 ws.readconnsetting(QStringLiteral("PASSWORD"), QStringLiteral("B")));
        // The file is left as it was.
        QCOMPARE(readAll(ws.connectionFile(QStringLiteral("B"))), QByteArray("password=12,ab,\r\n"));
    }

    void unusableFolder() {
        writeFile(m_dir.path() + QStringLiteral("/plainfile"), "x");
        orv::Workstation ws(m_dir.path() + QStringLiteral("/plainfile/ws"));
        QVERIFY_THROWS_EXCEPTION(FileError, ws.fillaliaslist());
        QVERIFY_THROWS_EXCEPTION(FileError,
                                 ws.readconnsetting(QStringLiteral("AUTH"), QStringLiteral("K")));
    }

    void reportFile() {
        orv::Workstation ws(home());
        ws.prepareFolders();
        writeFile(ws.connectionFile(QStringLiteral("KORIVA")),
                  "username=sa\r\npassword=" +
                      storedpassword(QStringLiteral("pw"), ws.settings().workstationKey()).toLatin1() +
                      "\r\nauth=sql\r\n");
        ReportRequest r;
        r.company = QStringLiteral("Firm & Co");
        r.address = QStringLiteral("Kathmandu");
        r.report = QStringLiteral("STAFFDAILY");
        r.init = QStringLiteral("2026/12/13");
        r.final = QStringLiteral("2026/12/13");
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
        QByteArray data = readAll(ws.reportFile());
        QVERIFY(data.endsWith("TAG=\r\n"));
        QList<QByteArray> lines = data.split('\n');
        lines.removeLast();
        QCOMPARE(lines.size(), 35);
        for (const QByteArray& l : lines)
            QVERIFY2(l.endsWith('\r'), l.constData());
        const QString text = QString::fromUtf8(data);
        const QStringList expected{
            "POWEREDBY=CRYSTAL", "DATA SOURCE=server1", "AUTH=SQL", "USERID=sa",
            "PASSWORD=" + storedpassword(QStringLiteral("pw"), ws.settings().workstationKey()),
            "DATABASE=koriva", "COMPANY=Firm & Co", "ADDRESS=Kathmandu", "REPORT=STAFFDAILY",
            "CAPTION=", "PAN=301234567", "INV_NO=", "INIT=2026/12/13", "FINAL=2026/12/13",
            "ADATE=", "BDATE=", "FROM_DATE=Date: 2083/08/27", "FIRM=", "OUTPUT=Preview",
            "DATETYPE=BS", "LOGINUSERID=7", "LOGINUSERNAME=RAM", "IMAGEPATH=", "TO=", "CC=",
            "BCC=", "SUBJECT=", "ATTACHFILE=", "BODY=", "LOCAL_WEBAPI=", "HOSTING_API=", "PHP=",
            "EDITED=", "DIV_ID=", "TAG="};
        QCOMPARE(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);

        // The data source prefers the crystal server, then the connection file's online server;
        // and a new request rewrites the whole file.
        info.crystalServer = QStringLiteral("crystal");
        r = ReportRequest{};
        ws.writereportfile(r, info);
        QVERIFY(readAll(ws.reportFile()).contains("DATA SOURCE=crystal\r\n"));
        QVERIFY(readAll(ws.reportFile()).contains("REPORT=\r\n"));
        QFile f(ws.connectionFile(QStringLiteral("KORIVA")));
        QVERIFY(f.open(QIODevice::Append));
        f.write("ONLINESERVER=online\r\n");
        f.close();
        ws.writereportfile(r, info);
        QVERIFY(readAll(ws.reportFile()).contains("DATA SOURCE=online\r\n"));
    }

    void missingReportProgram() {
        orv::Workstation ws(home());
        ws.prepareFolders();
        writeFile(ws.settings().filePath(), "[report]\nprogram=no-such-report-program\n");
        QString error;
        ReportSessionInfo info;
        info.alias = QStringLiteral("KORIVA");
        QVERIFY(!ws.runreporttool(ReportRequest{}, info, &error));
        QVERIFY(error.contains(QStringLiteral("no-such-report-program")));
        QVERIFY(QFile::exists(ws.reportFile()));
    }
};

ORV_TEST(Workstation)
#include "tst_Workstation.moc"
