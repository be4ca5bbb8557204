#pragma once

#include "Errors.h"

#include "Db.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

// Telling people about payments and solved issues: e-mail and SMS requests.
//
// All three routines are meant to run AFTER the caller's transaction has been committed:
// a failure here must never undo the business record. They throw; the caller lets the
// error reach the user (Prompter) and skips its remaining after-save steps.
//
//   Transaction t;            // the record
//   ...
//   t.commit();
//   try {
//       smsgatewaysend(session.gIRDURL, QStringLiteral("KoriVa"), session.GSMSPASSWORD,
//                      mobile, text);
//       emailsend(Dialect::of(session), session.gIRDURL, to, to, QStringLiteral("Koriva"),
//                 clientName, html);
//   } catch (const std::exception& e) {
//       prompter.warning(QString::fromUtf8(e.what()));
//   }
//
// Error texts never carry the gateway token.
namespace orv {

class Dialect;
class Prompter;

// The SMS gateway could not be reached, or did not answer in time.
class NoticeError : public Error {
public:
    explicit NoticeError(const QString& message) : Error(message) {}
};

// Queues an e-mail through the database's sp_EmailSend. Callers pass p1 the session's
// gIRDURL, p2 the recipient, p3 the recipient again, p4 the sender name "Koriva", p5 the
// client name, p6 the HTML body. Every value is bound, never part of the statement's text. Runs on
// db (the main connection) and must not be called inside an open transaction: a failure would abort
// it. Throws DbError.
void emailsend(const Dialect& d, const QString& p1, const QString& p2, const QString& p3,
               const QString& p4, const QString& p5, const QString& p6,
               const QSqlDatabase& db = mainDb());

// Queues an SMS through sp_SMSSend: p1 the session's gIRDURL, p2 the gateway account
// "koriva", p3 the gateway token, p4 the recipient's mobile number, p5 the message text.
// Same rules as emailsend (the token, bound, never reaches a statement log). Throws DbError.
void smssend(const Dialect& d, const QString& p1, const QString& p2, const QString& p3,
             const QString& p4, const QString& p5, const QSqlDatabase& db = mainDb());

// Posts an SMS to the gateway named by the setting sms/gateway_url (AppSettings) at the
// path /v2/sms/, content type application/json, with the body smsgatewaybody() gives.
// Callers pass from "KoriVa" and the session's GSMSPASSWORD as token; the first argument
// (callers pass gIRDURL) is not used. Waits for the answer (user input is held back
// meanwhile) and ignores what the gateway says, also an HTTP error status: only a request
// that never got an answer - refused connection, unknown host, timeout - throws
// NoticeError. Needs a running Q(Core)Application.
void smsgatewaysend(const QString& ignored, const QString& from, const QString& token,
                    const QString& to, const QString& text, int timeoutMs = 20000);
// The same post, giving the gateway's HTTP status for callers that keep it. Throws
// NoticeError when no answer came.
int smsgatewaypost(const QString& from, const QString& token, const QString& to,
                   const QString& text, int timeoutMs = 20000);

// The request body: one line, UTF-8,
// { "from":"…", "token":"…", "to":"…", "text":"…" }  (trailing blank included).
QByteArray smsgatewaybody(const QString& from, const QString& token, const QString& to,
                          const QString& text);
// A JSON string literal, quotes included.
QString jsonstring(const QString& text);

// Whether the installation names an SMS gateway (the setting sms/gateway_url).
bool smsgatewayconfigured();

// The SMS that tells a client of a saved record, after its commit. With a gateway it is
// posted in the background, the wait bounded by timeoutMs, and a failure is said once
// through the prompter (while screen lives; otherwise only logged), naming the record.
// Without a gateway nothing is sent over the network: the SMS is queued (smssend) for the
// delivery job. Throws DbError only when the queue row cannot be written.
void sendclientsms(const Dialect& d, const QString& url, const QString& from, const QString& token,
                   const QString& mobile, const QString& text, Prompter& prompter, QObject* screen,
                   const QString& record, int timeoutMs = 5000);

} // namespace orv
