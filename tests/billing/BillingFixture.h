#pragma once

#include "../clients/ClientFixture.h"

#include "AppSettings.h"
#include "FiscalYears.h"

#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace orv::test {

// An SMS gateway stand-in on a local port: keeps the bodies it was sent and answers 200.
class FakeGateway : public QObject {
public:
    QList<QByteArray> bodies;

    FakeGateway() {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* s = m_server.nextPendingConnection();
            auto* got = new QByteArray;
            connect(s, &QObject::destroyed, this, [got] { delete got; });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QTcpSocket::readyRead, this, [this, s, got] {
                *got += s->readAll();
                const int end = int(got->indexOf("\r\n\r\n"));
                if (end < 0)
                    return;
                const QByteArray head = got->left(end).toLower();
                const int at = int(head.indexOf("content-length:"));
                const int length =
                    at < 0 ? 0
                           : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toInt();
                if (got->size() - end - 4 < length)
                    return;
                bodies << got->mid(end + 4);
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK");
                s->disconnectFromHost();
            });
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

// The client fixture with what the billing screens need: staff of the billing department
// with e-mail addresses, two bank accounts, the session in fiscal year K (prefix of
// 2080/81) and the installation's settings in a folder of the test's own.
struct BillingFixture : ClientFixture {
    QTemporaryDir home;

    BillingFixture() {
        qputenv("ORVANTE_HOME", home.path().toLocal8Bit());
        session.curprefix = QStringLiteral("K");
        session.gIRDURL = QStringLiteral("http://ird.example");
        session.GSMSPASSWORD = QStringLiteral("gateway-token");
        session.gTdsCode = 900;
        loadsessionfiscalbounds(session);
        // The receipt checks the server's clock, which is today's: the year reaches it.
        session.fyend = QDate(2099, 12, 31);
        exec(QStringLiteral(R"(
            update emplist set department=1;
            update emplist set email='hari@house.np' where id=1;
            update emplist set email='gita@house.np' where id=2;
            insert into emplist (id, empname, status, department, email)
                values (4, 'Accounts Only', 1, 2, 'acc@house.np');
            insert into ac_code (ac_code, particular, shortname, bank) values
                (500, 'Nabil Bank Ltd', 'NABIL', 1),
                (501, 'Cash In Hand', 'CASH', 1),
                (900, 'TDS Receivable', 'TDS', 0),
                (200, 'Om''s Pharma', '', 0);
        )"));
    }

    void setting(const QString& key, const QString& value) {
        QSettings s(AppSettings().filePath(), QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
    }

    QList<QVariantMap> rows(const QString& sql) {
        QSqlQuery q(mainDb());
        if (!q.exec(sql))
            qFatal("%s", qPrintable(sql));
        QList<QVariantMap> out;
        while (q.next()) {
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            out << m;
        }
        return out;
    }

    // The client search answers with the first row holding the text.
    void pickClient(const QString& search) {
        answer = [search](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("txtsearch")), search);
            d.accept();
            return int(QDialog::Accepted);
        };
    }
};

// Focuses a field as the user's Tab would.
inline void enterField(QWidget& screen, QWidget* field) {
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    field->setFocus(Qt::TabFocusReason);
}

} // namespace orv::test
