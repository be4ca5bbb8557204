/*
 * Turns an exception into a line in the workstation's log and a message to the user. showError
 * logs every error and shows it through the Prompter, adding what happened to the write. For a
 * lost connection it also offers to reconnect every connection. FirstErrorOnly scopes share a
 * nesting depth and a shown flag, so while any scope is open only the first error is shown; the
 * later ones are still logged.
 */
#include "ErrorReport.h"

#include "AppSettings.h"
#include "Errors.h"
#include "Posting.h"
#include "PrivateFiles.h"
#include "Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QTextStream>

namespace orv {

namespace {
int g_firstOnlyDepth = 0;
bool g_firstShown = false;
} // namespace

// Scopes nest. Only when the outermost one ends is the flag cleared, so an inner scope ending does
// not let a second message through.
FirstErrorOnly::FirstErrorOnly() {
    ++g_firstOnlyDepth;
}

FirstErrorOnly::~FirstErrorOnly() {
    if (--g_firstOnlyDepth == 0)
        g_firstShown = false;
}

// The user sees only an Error's own message. The what() text of any other exception goes to the
// log only.
QString errorText(const std::exception& e) {
    if (const auto* err = dynamic_cast<const Error*>(&e))
        return err->message();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("The computer ran out of memory.");
    return QStringLiteral("An unexpected error occurred.");
}

// The line holds an ISO time, the context, and the user's text. A DbError adds its SQLSTATE, the
// server text when it differs, and the statement collapsed to one line; another Error adds its
// detail, and anything else its what(). Any failure while logging is swallowed, so reporting an
// error never throws.
void logError(const std::exception& e, const QString& context) {
    try {
        const QString home = AppSettings::workstationHome();
        QString line;
        QTextStream out(&line);
        out << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ';
        if (!context.isEmpty())
            out << context << ": ";
        out << errorText(e);
        if (const auto* db = dynamic_cast<const DbError*>(&e)) {
            if (!db->sqlState().isEmpty())
                out << " [" << db->sqlState() << ']';
            if (db->detail() != db->message())
                out << " server: " << db->detail();
            if (!db->statement().isEmpty())
                out << " statement: " << QString(db->statement()).simplified();
        } else if (const auto* err = dynamic_cast<const Error*>(&e)) {
            if (err->detail() != err->message() && !err->detail().isEmpty())
                out << " detail: " << err->detail();
        } else {
            out << " what: " << QString::fromLocal8Bit(e.what());
        }
        out << '\n';
        out.flush();
        // Statements and server texts may name clients and logons: the owner's alone.
        makePrivateFolder(home);
        appendPrivateFile(QDir(home).filePath(QStringLiteral("orvante.log")), line.toUtf8());
    } catch (...) {
    }
}

// NoWrite gives empty text, so showError adds no line for it.
QString outcomeText(Outcome outcome) {
    switch (outcome) {
    case Outcome::NoWrite:
        return {};
    case Outcome::NothingSaved:
        return QStringLiteral("Nothing was saved.");
    case Outcome::Saved:
        return QStringLiteral("The entry was saved.");
    case Outcome::Unknown:
        return QStringLiteral(
            "Whether it was saved could not be found out: look it up before entering it again.");
    }
    return {};
}

void showError(Prompter& prompter, const std::exception& e, Outcome outcome,
               const QString& whatFailed) {
    // Logging comes before the first-only check, so a message that is not shown still reaches the
    // log.
    logError(e, whatFailed);
    if (g_firstOnlyDepth > 0) {
        if (g_firstShown)
            return;
        g_firstShown = true;
    }
    QStringList lines;
    if (!whatFailed.isEmpty())
        lines << whatFailed;
    lines << errorText(e);
    const QString saved = outcomeText(outcome);
    if (!saved.isEmpty())
        lines << saved;
    prompter.information(lines.join(QLatin1Char('\r')));
    const auto* db = dynamic_cast<const DbError*>(&e);
    // Reconnecting is offered only for a DbError whose connection was lost. It is not offered when
    // the failed statement was "connect", because there opening the connection was itself what
    // failed.
    if (!db || !db->connectionLost() || db->statement() == QLatin1String("connect"))
        return;
    if (prompter.question(QStringLiteral("Reconnect to the database now?"),
                          QStringLiteral("Connection Lost"), Prompter::Buttons::YesNo,
                          Prompter::Answer::Yes) != Prompter::Answer::Yes)
        return;
    if (!reconnectAll())
        prompter.information(QStringLiteral("The database server cannot be reached yet. Try "
                                            "again, or use Data Connect, when it is back."));
}

} // namespace orv
