/*
 * Sends notices in two ways: database procedures that queue an e-mail or an SMS, and a direct JSON
 * post to an SMS gateway whose address comes from the settings. smsgatewaypost blocks on a local
 * event loop, bounded by a single-shot timer, until the reply finishes. sendclientsms posts
 * through one shared manager and reports a failure later from the reply's finished signal. Both
 * paths treat any HTTP status as an answer and turn only transport failures into errors.
 * jsonstring and smsgatewaybody build the request body by hand.
 */
#include "Notices.h"

#include "AppSettings.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "TextRoutines.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace orv {

namespace {

// Each value gets a placeholder numbered from 1 in the order given: three values give :p1, :p2 and
// :p3. The dialect puts them into its call syntax, and each value is bound to the placeholder at
// the same position.
void callProcedure(const Dialect& d, const QString& procedure, const QStringList& values,
                   const QSqlDatabase& db) {
    QStringList args;
    for (int i = 0; i < values.size(); ++i)
        args << QStringLiteral(":p%1").arg(i + 1);
    SqlQuery q(db);
    q.prepare(d.procedureCall(procedure, args));
    for (int i = 0; i < values.size(); ++i)
        q.bind(args.at(i), values.at(i));
    q.exec();
}

// The setting may name the whole address or only the gateway's host.
QUrl gatewayUrl() {
    QUrl url(AppSettings().smsGatewayUrl());
    static const QString path = QStringLiteral("/v2/sms/");
    if (!url.path().endsWith(path)) {
        QString p = url.path();
        // Trailing slashes are dropped so that joining the path does not give "//".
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

// The two quotes come first and last; the reserve covers them, while escapes may still grow the
// string. Characters that are not ASCII pass through unchanged and are encoded later as UTF-8.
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
    // The keys always appear in the order from, token, to, text, followed by a trailing blank.
    const QString body = QStringLiteral("{ \"from\":") + jsonstring(from) +
                         QStringLiteral(", \"token\":") + jsonstring(token) +
                         QStringLiteral(", \"to\":") + jsonstring(to) +
                         QStringLiteral(", \"text\":") + jsonstring(text) + QStringLiteral(" } ");
    return body.toUtf8();
}

void smsgatewaysend(const QString& /*ignored*/, const QString& from, const QString& token,
                    const QString& to, const QString& text, int timeoutMs) {
    // The first argument and the returned status are both dropped.
    smsgatewaypost(from, token, to, text, timeoutMs);
}

int smsgatewaypost(const QString& from, const QString& token, const QString& to,
                   const QString& text, int timeoutMs) {
    const QUrl url = gatewayUrl();
    // RemoveUserInfo keeps any user name or password in the address out of the error texts below.
    const QString where = url.toDisplayString(QUrl::RemoveUserInfo);
    if (!url.isValid() || url.host().isEmpty())
        throw NoticeError(QStringLiteral("The SMS gateway address is not valid: ") + where);

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The transfer timeout only fires after that long with no data moving; the deadline timer
    // below bounds the whole wait.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.post(request, smsgatewaybody(from, token, to, text));

    QEventLoop loop;
    // The connection is made before the isFinished check, so a reply that finishes during the wait
    // still ends the loop.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        // abort() finishes the reply with OperationCanceledError, which emits finished and ends
        // the loop; timedOut tells this case apart from others.
        reply->abort();
    });
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    // Any HTTP status means the gateway answered; what it said is not ours to judge.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    // The status is checked first: an answer of 500 is returned as 500, even though the reply also
    // carries an error.
    if (status.isValid())
        return status.toInt();
    if (timedOut || error == QNetworkReply::TimeoutError ||
        error == QNetworkReply::OperationCanceledError)
        throw NoticeError(QStringLiteral("The SMS gateway did not answer in time: ") + where);
    if (error != QNetworkReply::NoError)
        throw NoticeError(QStringLiteral("The SMS could not be sent to ") + where +
                          QStringLiteral(": ") + errorText);
    // Reached only when there is no status and no network error.
    throw NoticeError(QStringLiteral("The SMS gateway gave no answer: ") + where);
}

bool smsgatewayconfigured() {
    return !AppSettings().smsGatewayUrl().trimmed().isEmpty();
}

void sendclientsms(const Dialect& d, const QString& url, const QString& from, const QString& token,
                   const QString& mobile, const QString& text, Prompter& prompter, QObject* screen,
                   const QString& record, int timeoutMs) {
    // Without a gateway the SMS is queued through sp_SMSSend, with url passed through as the first
    // procedure argument.
    if (!smsgatewayconfigured()) {
        smssend(d, url, from, token, mobile, text);
        return;
    }
    const QUrl address = gatewayUrl();
    const QString where = address.toDisplayString(QUrl::RemoveUserInfo);
    // The screen may close before the reply arrives; alive then reads null, and the failure is
    // logged instead of shown.
    const QPointer<QObject> alive(screen);
    // alive and record are copied into the lambda because it is called from the finished handler
    // after this function has returned.
    const auto fail = [&prompter, alive, record](const QString& why) {
        const NoticeError e(why);
        if (alive)
            showError(prompter, e, Outcome::Saved,
                      QStringLiteral("The SMS of %1 could not be sent.").arg(record));
        else
            logError(e, record);
    };
    if (!address.isValid() || address.host().isEmpty()) {
        fail(QStringLiteral("The SMS gateway address is not valid: ") + where);
        return;
    }
    // Created once on the first call and parented to the application, so it outlives the calling
    // screen and every reply it starts can finish later.
    static QNetworkAccessManager* manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager->post(request, smsgatewaybody(from, token, mobile, text));
    // Because reply is the context object, the connection ends with it. deleteLater is called
    // first so every return path frees the reply, and the deletion waits until the handler has
    // finished reading it.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, fail, where] {
        reply->deleteLater();
        // Any HTTP status means the gateway answered; what it said is not ours to judge.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            return;
        const QNetworkReply::NetworkError error = reply->error();
        // This path has no deadline timer; only the transfer timeout can cut the request short,
        // and either error code counts as "not in time".
        if (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
            fail(QStringLiteral("The SMS gateway did not answer in time: ") + where);
        else if (error != QNetworkReply::NoError)
            fail(QStringLiteral("The SMS could not be sent to ") + where + QStringLiteral(": ") +
                 reply->errorString());
    });
}

} // namespace orv
