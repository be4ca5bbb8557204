/*
 * Tests check how AppSettings reads orvante.conf from a temporary folder. Values are read whole as
 * text: commas and semicolons are kept, surrounding blanks are trimmed unless quoted, and escapes
 * work inside quotes. Files written by QSettings must read back the same, built-in defaults apply
 * when there is no file, and the two keys settings must be numbers from 0 to 255. m_dir is shared
 * by all slots, and init deletes the file before each test so no case sees the previous one's
 * file.
 */
#include "AppSettings.h"
#include "Errors.h"
#include "TestMain.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using orv::SettingError;

class AppSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Truncate makes each call replace the whole file, not add to it.
    void writeConf(const QByteArray& text) {
        QFile f(m_dir.filePath(QStringLiteral("orvante.conf")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    // Qt Test runs init before every test function and before each data row.
    void init() { QFile::remove(m_dir.filePath(QStringLiteral("orvante.conf"))); }

    void valuesReadWhole_data() {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QString password = QStringLiteral("connection/default_password");
        QTest::newRow("comma") << QByteArray("[connection]\ndefault_password=a,b\n") << password
                               << QStringLiteral("a,b");
        QTest::newRow("semicolon") << QByteArray("[connection]\ndefault_password=pa;ss\n")
                                   << password << QStringLiteral("pa;ss");
        QTest::newRow("both, blanks inside kept")
            << QByteArray("[sms]\nqueue_token=a, b ;c,\n") << QStringLiteral("sms/queue_token")
            << QStringLiteral("a, b ;c,");
        // The trailing tab and blanks are dropped, but the blank inside the value stays.
        QTest::newRow("blanks around dropped")
            << QByteArray("[report]\nprogram =  /opt/report tool\t \n")
            << QStringLiteral("report/program") << QStringLiteral("/opt/report tool");
        QTest::newRow("quotes keep the edges")
            << QByteArray("[connection]\ndefault_password=\" x,y; \"\n") << password
            << QStringLiteral(" x,y; ");
        QTest::newRow("escapes inside quotes")
            << QByteArray("[connection]\ndefault_password=\"a\\\\b\\\"c\"\n") << password
            << QStringLiteral("a\\b\"c");
        // Outside quotes a backslash is kept as written, not read as an escape.
        QTest::newRow("unquoted backslash as written")
            << QByteArray("[connection]\ndefault_password=a\\b\n") << password
            << QStringLiteral("a\\b");
        // Only the first '=' separates key from value; later ones belong to the value.
        QTest::newRow("equals sign in the value")
            << QByteArray("[pan]\nsearch_url=https://x.example/?a=1;b=2\n")
            << QStringLiteral("pan/search_url") << QStringLiteral("https://x.example/?a=1;b=2");
        QTest::newRow("CR LF lines") << QByteArray("[report]\r\nprogram=rp\r\n")
                                     << QStringLiteral("report/program") << QStringLiteral("rp");
        // Lines starting with ';' or '#' are skipped, and when a key repeats the last line wins.
        QTest::newRow("comments skipped, last line wins")
            << QByteArray("; note\n[report]\n# program=old\nprogram=one\nprogram=two\n")
            << QStringLiteral("report/program") << QStringLiteral("two");
        QTest::newRow("UTF-8") << QByteArray("[connection]\ndefault_password=\xe0\xa4\x95,1\n")
                               << password << QStringLiteral("\u0915,1");
        QTest::newRow("General section has no prefix")
            << QByteArray("[General]\ntop=1,2\n") << QStringLiteral("top") << QStringLiteral("1,2");
        // A key present with an empty value gives an empty string; only a missing key gives the
        // fallback, as the next row shows.
        QTest::newRow("empty value")
            << QByteArray("[report]\nprogram=\n") << QStringLiteral("report/program") << QString();
        QTest::newRow("other section: fallback")
            << QByteArray("[other]\nprogram=x\n") << QStringLiteral("report/program")
            << QStringLiteral("<fallback>");
    }
    void valuesReadWhole() {
        QFETCH(QByteArray, conf);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeConf(conf);
        QCOMPARE(orv::AppSettings(m_dir.path()).value(key, QStringLiteral("<fallback>")), expected);
    }

    // A file written by QSettings (as an installer or a test may) reads back the same.
    void valuesWrittenByQSettings() {
        // Each value holds characters QSettings treats specially when writing (list separators,
        // edge blanks, quote, backslash, '='), so each exercises its quoting or escaping.
        const QStringList values{QStringLiteral("a,b;c"), QStringLiteral("  edge "),
                                 QStringLiteral("q\"uo\\te=1")};
        for (const QString& v : values) {
            {
                // The inner scope destroys QSettings, which writes the file, before AppSettings
                // reads it.
                QSettings s(m_dir.filePath(QStringLiteral("orvante.conf")), QSettings::IniFormat);
                s.setValue(QStringLiteral("connection/default_password"), v);
            }
            QCOMPARE(orv::AppSettings(m_dir.path()).defaultDbPassword(), v);
        }
    }

    // With no file present, every getter returns its built-in value.
    void defaultsWithoutAFile() {
        const orv::AppSettings s(m_dir.path());
        QCOMPARE(s.defaultDbPassword(), QStringLiteral("Kor1va#Db"));
        QCOMPARE(s.reportProgram(), QStringLiteral("orvante-report"));
        QCOMPARE(s.workstationKey(), quint8(0x1D));
        QCOMPARE(s.databaseKey(), quint8(0x53));
    }

    void keySettings_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("expected"); // -1: refused
        // Every case is generated for both settings; the row lambda prefixes the row name with the
        // setting and fills the setting column.
        for (const char* setting : {"workstation", "database"}) {
            const QString s = QLatin1String(setting);
            const QByteArray k = QByteArray(setting) + '=';
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s: %s", setting, name) << s;
            };
            row("decimal") << k + "29" << 29;
            row("hexadecimal") << k + "0x7f" << 127;
            row("zero") << k + "0" << 0;
            // A leading zero does not switch to octal, so "035" reads as 35.
            row("leading zero is still decimal") << k + "035" << 35;
            row("highest") << k + "255" << 255;
            // Accepted values run from 0 to 255 in decimal or 0x hexadecimal; anything outside
            // that, a sign, text, empty or a list is refused.
            row("one above a byte") << k + "256" << -1;
            row("far above") << k + "300" << -1;
            row("hexadecimal above") << k + "0x100" << -1;
            row("negative") << k + "-1" << -1;
            row("not a number") << k + "abc" << -1;
            row("empty") << k << -1;
            row("a list") << k + "1,2" << -1;
        }
    }
    void keySettings() {
        QFETCH(QString, setting);
        QFETCH(QByteArray, line);
        QFETCH(int, expected);
        writeConf("[keys]\n" + line + "\n");
        const orv::AppSettings s(m_dir.path());
        const bool workstation = setting == QLatin1String("workstation");
        const auto key = [&] { return workstation ? s.workstationKey() : s.databaseKey(); };
        // The other key keeps its shipped value.
        QCOMPARE(workstation ? s.databaseKey() : s.workstationKey(),
                 quint8(workstation ? 0x53 : 0x1D));
        // An accepted value must also pass checkKeys without throwing.
        if (expected >= 0) {
            QCOMPARE(int(key()), expected);
            s.checkKeys();
            return;
        }
        // A refused value must throw both from checkKeys and when the key is read, with a message
        // that names the setting.
        QVERIFY_THROWS_EXCEPTION(SettingError, s.checkKeys());
        try {
            // Reaching QFAIL would mean the getter returned an out-of-range value instead of
            // throwing.
            key();
            QFAIL("an out-of-range key was taken");
        } catch (const SettingError& e) {
            QCOMPARE(e.message(), QStringLiteral("The setting keys/%1 in orvante.conf is not a "
                                                 "number from 0 to 255.")
                                      .arg(setting));
        }
    }
};

ORV_TEST(AppSettings)
#include "tst_AppSettings.moc"
