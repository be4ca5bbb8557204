#include "Notices.h"

#include "AppSettings.h"
#include "Dialect.h"
#include "TextRoutines.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace orv {

namespace {

void callProcedure(const Dialect& d, const QString& procedure, const QStringList& values,
                   const QSqlDatabase& db) {
    QStringList args;
    for (const QString& v : values)
        args << quoted(v);
    SqlQuery(db).exec(d.procedureCall(procedure, args));
}

// The setting may name the whole address or only the gateway's host.
QUrl gatewayUrl() {
    QUrl url(AppSettings().smsGatewayUrl());
    static const QString path = QStringLiteral("/v2/sms/");
    if (!url.path().endsWith(path)) {
        QString p = url.path();
        while (p.endsWith(QLatin1Char('/')))
            p.chop(1);
        url.setPath(p + path);
    }
    return url;
}

} // namespace

void emailsend(const Dialect& d, const QString& p1, const QString& p2, const QString& p3,
               const QString& p4, const QString& p5, const QString& p6, const QSqlDatabase& db) {
    callProcedure(d, QStringLiteral("sp_EmailSend"), {p1, p2, p3, p4, p5, p6}, db);
}

void smssend(const Dialect& d, const QString& p1, const QString& p2, const QString& p3,
             const QString& p4, const QString& p5, const QSqlDatabase& db) {
    callProcedure(d, QStringLiteral("sp_SMSSend"), {p1, p2, p3, p4, p5}, db);
}

QString jsonstring(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QByteArray smsgatewaybody(const QString& from, const QString& token, const QString& to,
                          const QString& text) {
    const QString body = QStringLiteral("{ \"from\":") + jsonstring(from) +
                         QStringLiteral(", \"token\":") + jsonstring(token) +
                         QStringLiteral(", \"to\":") + jsonstring(to) +
                         QStringLiteral(", \"text\":") + jsonstring(text) + QStringLiteral(" } ");
    return body.toUtf8();
}

void smsgatewaysend(const QString& /*ignored*/, const QString& from, const QString& token,
                    const QString& to, const QString& text, int timeoutMs) {
    const QUrl url = gatewayUrl();
    const QString where = url.toDisplayString(QUrl::RemoveUserInfo);
    if (!url.isValid() || url.host().isEmpty())
        throw NoticeError(QStringLiteral("The SMS gateway address is not valid: ") + where);

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.post(request, smsgatewaybody(from, token, to, text));

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    // Any HTTP status means the gateway answered; what it said is not ours to judge.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    if (answered)
        return;
    if (timedOut || error == QNetworkReply::TimeoutError ||
        error == QNetworkReply::OperationCanceledError)
        throw NoticeError(QStringLiteral("The SMS gateway did not answer in time: ") + where);
    if (error != QNetworkReply::NoError)
        throw NoticeError(QStringLiteral("The SMS could not be sent to ") + where +
                          QStringLiteral(": ") + errorText);
}

} // namespace orv
