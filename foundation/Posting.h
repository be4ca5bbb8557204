#pragma once

#include "Amount.h"
#include "ErrorReport.h"
#include "Errors.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

// What every posting class shares: a document value is checked by validate(), which returns
// each refusal with its message, and written by post() in one transaction on the connection
// it is given.
namespace orv {

enum class EditMode { Insert, Edit };

struct Refusal {
    QString field; // control name of the field to correct; empty when none fits
    QString message;
};
using Refusals = QList<Refusal>;

// A refusal found inside the transaction, under the locks (a number taken meanwhile, an
// invoice paid by another workstation): nothing was written.
class PostingRefused : public Error {
public:
    explicit PostingRefused(const Refusal& refusal) : Error(refusal.message), m_refusal(refusal) {}
    const Refusal& refusal() const { return m_refusal; }

private:
    Refusal m_refusal;
};

// A text the database cannot keep (a NUL or other control character) or longer than its
// column: the refusal names the field by its caption.
void checkText(Refusals& refusals, const QString& field, const QString& caption,
               const QString& text, int maxLength = 0);

// The most a money column, numeric(12,2), keeps: 9,999,999,999.99.
inline constexpr Amount kAmountColumnLimit = Amount::fromUnits(Q_INT64_C(99999999999900));

// An amount of 0 or more that its column keeps; the refusal names the field by its caption.
void checkAmountRange(Refusals& refusals, const QString& field, const QString& caption,
                      const Amount& value, const Amount& limit = kAmountColumnLimit);

// A day outside start..end (or no day at all) refused with the fiscal-period warning.
inline const QString kBeyondFiscalPeriod = QStringLiteral("The Date Is Beyond Fiscal Period");
void checkFiscalPeriod(Refusals& refusals, const QString& field, const QDate& day,
                       const QDate& start, const QDate& end);

// The steps of a post, for tests that break the connection between them.
enum class PostStep { Numbered, DocumentWritten, InvoiceUpdated, LedgerWritten, Committing };
using StepHook = std::function<void(PostStep)>;

// A second connection to the same database as db, opened now (a lost commit answer is looked
// up on it). Throws DbError.
QSqlDatabase freshConnection(const QSqlDatabase& db, const QString& name);
// After a failed post: one question asked on a connection of its own (named name), opened and
// removed around it; empty when the database could not be asked.
std::optional<bool> askAside(const QSqlDatabase& like, const QString& name,
                             const std::function<bool(const QSqlDatabase&)>& question);
// Whether the statement, a count on that connection, finds the document.
std::optional<bool> countAside(const QSqlDatabase& like, const QString& name,
                               const QString& statement, const QVariantMap& binds);

// Opens db again when its connection went away; true when it is usable.
bool reconnect(QSqlDatabase& db);
// Every open connection of the program checked and, where it went away, opened again with
// its session settings ("Data Connect"); true when all are usable.
bool reconnectAll();

// What became of the work when a post threw e: rolled back, unless the connection went away
// under it, when savedAfterFailure (the posting's look-up on a connection of its own) tells.
Outcome outcomeOfFailedPost(const std::exception& e,
                            const std::function<std::optional<bool>()>& savedAfterFailure);

} // namespace orv
