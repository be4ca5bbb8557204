/*
 * Tests the SMS gateway client, the notice queue and the client SMS path. FakeGateway listens on a
 * local port, collects the request and answers once its body has fully arrived, so tests can
 * compare the exact bytes sent. setGateway writes the gateway address into the settings file under
 * the temporary ORVANTE_HOME that initTestCase sets. Queue tests use TestDb and read notice_queue
 * rows back in insertion order.
 */
#include "AppSettings.h"
#include "DataAccess.h"
#include "Db.h"
#include "Dialect.h"
#include "Errors.h"
#include "Notices.h"
#include "ScriptedPrompter.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using orv::DbError;
using orv::NoticeError;
using orv::test::TestDb;

namespace {

// A gateway stand-in: keeps the first request it gets and answers it with the given status
// line, or never answers when silent.
class FakeGateway : public QObject {
public:
    QByteArray status = "200 OK";
    // When set, the request is still collected but no reply is ever written.
    bool silent = false;
    // Bytes from all readyRead calls are appended here, since a request may arrive in pieces.
    QByteArray request;

    FakeGateway() {
        // Port 0 lets the system choose a free port, read back through port().
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                request += s->readAll();
                // Replies only once the headers and Content-Length bytes of body are in, since TCP
                // can split the request over several reads.
                if (!complete() || silent)
                    return;
                // The reply always has the body OK with Content-Length 2; only the status line
                // varies.
                s->write("HTTP/1.1 " + status +
                         "\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n"
                         "Connection: close\r\n\r\nOK");
                s->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return server.serverPort(); }
    QByteArray head() const { return request.left(request.indexOf("\r\n\r\n")); }
    // Adding 4 skips the blank line (CR LF CR LF) that ends the headers.
    QByteArray body() const { return request.mid(request.indexOf("\r\n\r\n") + 4); }
    // Matches the header name case-insensitively; lines are split on LF, and trimmed removes the
    // trailing CR from the value. Returns empty when the header is absent.
    QByteArray header(const QByteArray& name) const {
        for (const QByteArray& line : head().split('\n'))
            if (line.toLower().startsWith(name.toLower() + ':'))
                return line.mid(name.size() + 1).trimmed();
        return {};
    }

private:
    bool complete() const {
        const int end = request.indexOf("\r\n\r\n");
        // With no Content-Length header, toInt gives 0, so the request counts as complete once the
        // blank line arrives.
        return end >= 0 && body().size() >= header("Content-Length").toInt();
    }
    QTcpServer server;
};

} // namespace

class Notices : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // Writes sms/gateway_url into the INI settings file, and sync flushes it to disk before the
    // code under test reads it.
    void setGateway(const QString& url) {
        QSettings s(orv::AppSettings().filePath(), QSettings::IniFormat);
        s.setValue(QStringLiteral("sms/gateway_url"), url);
        s.sync();
    }

private slots:
    // Points ORVANTE_HOME at the temporary directory once, before any test runs.
    void initTestCase() { qputenv("ORVANTE_HOME", home.path().toLocal8Bit()); }

    void gatewayPost_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("plain") << QStringLiteral("Dear Om, your last problem [printer] has been "
                                                 "solved by Hari.Thank you KORIVA.")
                               << QByteArray("\"Dear Om, your last problem [printer] has been "
                                             "solved by Hari.Thank you KORIVA.\"");
        // Quotes and backslashes are escaped, and CR, LF and tab become \r, \n and \t.
        QTest::newRow("quote, backslash, line break")
            << QStringLiteral("said \"no\"\r\nC:\\temp\tok")
            << QByteArray("\"said \\\"no\\\"\\r\\nC:\\\\temp\\tok\"");
        QTest::newRow("control and non-ASCII")
            << QStringLiteral("a\x01 b\u0928") << QByteArray("\"a\\u0001 b\xe0\xa4\xa8\"");
    }
    void gatewayPost() {
        QFETCH(QString, text);
        QFETCH(QByteArray, json);
        FakeGateway gw;
        gw.status = "500 Internal Server Error"; // the answer is not judged
        setGateway(QStringLiteral("http://127.0.0.1:%1").arg(gw.port()));
        // The request reaches the configured gateway, not the address given as the first argument.
        orv::smsgatewaysend(QStringLiteral("http://ird.example"), QStringLiteral("KoriVa"),
                            QStringLiteral("tok\"en"), QStringLiteral("9841000001"), text);
        // With no path in the configured URL, /v2/sms/ is added.
        QVERIFY2(gw.head().startsWith("POST /v2/sms/ HTTP/1.1\r\n"), gw.head().constData());
        QCOMPARE(gw.header("Content-Type"), QByteArray("application/json"));
        // The whole body is compared byte for byte, including spacing and the escaped quote in the
        // token.
        QCOMPARE(gw.body(), "{ \"from\":\"KoriVa\", \"token\":\"tok\\\"en\", "
                            "\"to\":\"9841000001\", \"text\":" +
                                json + " } ");
    }

    // Callers that keep the gateway's answer get its HTTP status, also an error status.
    void gatewayStatus() {
        FakeGateway gw;
        gw.status = "503 Service Unavailable";
        setGateway(QStringLiteral("http://127.0.0.1:%1").arg(gw.port()));
        QCOMPARE(orv::smsgatewaypost(QStringLiteral("KoriVa"), QStringLiteral("t"),
                                     QStringLiteral("9841000001"), QStringLiteral("x")),
                 503);
    }

    void gatewayAddressWithPath() {
        FakeGateway gw;
        // A URL that already ends in /v2/sms/ must not get the path added twice.
        setGateway(QStringLiteral("http://127.0.0.1:%1/v2/sms/").arg(gw.port()));
        orv::smsgatewaysend({}, QStringLiteral("KoriVa"), QStringLiteral("t"), QStringLiteral("98"),
                            QStringLiteral("x"));
        QVERIFY(gw.head().startsWith("POST /v2/sms/ "));
    }

    void gatewayRefused() {
        quint16 port = 0;
        {
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            port = closed.serverPort();
        }
        setGateway(QStringLiteral("http://127.0.0.1:%1").arg(port));
        try {
            orv::smsgatewaysend({}, QStringLiteral("KoriVa"), QStringLiteral("SECRET-TOKEN"),
                                QStringLiteral("98"), QStringLiteral("x"));
            QFAIL("no error");
        } catch (const NoticeError& e) {
            QVERIFY(e.message().startsWith(QStringLiteral("The SMS could not be sent to ")));
            // The error message must not contain the token.
            QVERIFY(!e.message().contains(QStringLiteral("SECRET")));
        }
    }

    void gatewaySilent() {
        FakeGateway gw;
        gw.silent = true;
        setGateway(QStringLiteral("http://127.0.0.1:%1").arg(gw.port()));
        // The gateway takes the full request but never answers, and the call throws NoticeError.
        QVERIFY_THROWS_EXCEPTION(
            NoticeError, orv::smsgatewaysend({}, QStringLiteral("KoriVa"), QStringLiteral("t"),
                                             QStringLiteral("98"), QStringLiteral("x"), 300));
        // A non-empty body shows the request was sent before the failure.
        QVERIFY(!gw.body().isEmpty());
    }

    void queued() {
        TestDb db;
        const orv::Dialect d;
        orv::emailsend(d, QStringLiteral("http://ird"), QStringLiteral("a@b.np"),
                       QStringLiteral("a@b.np"), QStringLiteral("Koriva"),
                       QStringLiteral("Om's Pharmacy"), QStringLiteral("<b>Paid</b>"));
        orv::smssend(d, QStringLiteral("http://ird"), QStringLiteral("koriva"),
                     QStringLiteral("t0ken"), QStringLiteral("9841000001"),
                     QStringLiteral("Rs.100 received; it's done"));
        orv::SqlQuery q;
        // The email row is read first and the SMS row second, ordered by sno.
        q.exec(QStringLiteral("select kind, url, recipient, recipient2, sender, subject, body "
                              "from notice_queue order by sno"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("EMAIL"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("http://ird"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("a@b.np"));
        QCOMPARE(q.value(3).toString(), QStringLiteral("a@b.np"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("Koriva"));
        QCOMPARE(q.value(5).toString(), QStringLiteral("Om's Pharmacy"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("<b>Paid</b>"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("SMS"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("9841000001"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("koriva"));
        QCOMPARE(q.value(6).toString(), QStringLiteral("Rs.100 received; it's done"));
        QVERIFY(!q.next());
    }

    // No gateway named (as shipped): nothing goes over the network, nothing is shown, the SMS
    // waits in the queue for the delivery job.
    void noGatewayQueues() {
        TestDb db;
        // A fresh home holds no settings file, so the gateway URL written by earlier tests is not
        // seen here.
        QTemporaryDir home;
        qputenv("ORVANTE_HOME", home.path().toLocal8Bit());
        orv::test::ScriptedPrompter prompter;
        QObject screen;
        QVERIFY(!orv::smsgatewayconfigured());
        orv::sendclientsms(orv::Dialect(), QStringLiteral("http://ird"), QStringLiteral("KoriVa"),
                           QStringLiteral("t0ken"), QStringLiteral("9841000001"),
                           QStringLiteral("Dear client"), prompter, &screen,
                           QStringLiteral("receipt KARE0000001"));
        // Lets queued events run before checking that no message appeared.
        QTest::qWait(20);
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(orv::scalar(QStringLiteral("select count(*) from notice_queue where kind='SMS' "
                                            "and recipient='9841000001'"))
                     .toInt(),
                 1);
        qunsetenv("ORVANTE_HOME");
    }

    void queueError() {
        TestDb db;
        // Without the database function, smssend must fail with DbError.
        orv::execsql(QStringLiteral("drop function sp_smssend"));
        QVERIFY_THROWS_EXCEPTION(DbError, orv::smssend(orv::Dialect(), QString(), QString(),
                                                       QString(), QString(), QString()));
    }
};

ORV_TEST(Notices)
#include "tst_Notices.moc"
