#pragma once

#include "Amount.h"
#include "Db.h"
#include "Dialect.h"
#include "Posting.h"

#include <QString>
#include <array>
#include <optional>

namespace orv {

struct Session;

// One piece of support work for a client, as the visit screen saves it. No client is needed:
// without one the visit is kept for contract row 0 of client 0.
struct VisitDocument {
    // From the session.
    QString prefix;
    int firm = 0;
    QString firmType;
    int userId = 0;

    EditMode mode = EditMode::Insert;
    QString recordNo; // Edit: the record changed
    QString dateText; // BS, as typed
    int clientId = 0;
    int rowSn = 0;
    QString service;
    Amount hours;
    Amount amc;
    Amount visitCharge;
    int staff = 0;      // 0: none chosen
    int assistedBy = 0; // 0: none chosen
    std::array<bool, 19> flags{};
    bool solved = false;
    QString serviceCategory;
    int supportMethod = 0; // 1 site visit, 2 remote, 3 telephone, 4 extra activities; 0 none
    QString furtherDetail;
    // The client's mobile number as typed; one of 10 characters becomes the site row's.
    QString mobile;

    static constexpr int kExtraActivities = 4;

    // A solved issue is told to the client by SMS after the commit, unless the work was an
    // extra activity.
    bool tellsClient() const { return solved && supportMethod != kExtraActivities; }

    static VisitDocument forSession(const Session& session);
};

class VisitPosting {
public:
    VisitPosting(VisitDocument document, Dialect dialect);

    const VisitDocument& document() const { return m_doc; }

    // Every refusal in the order the user corrects them; reads, writes nothing.
    Refusals validate(const QSqlDatabase& db = mainDb()) const;

    // One transaction: a new record's number under the key lock (the highest of the fiscal
    // year over all firms, plus one) and its time of day from the server, the visit row, and
    // the client's mobile number. Returns the record number. Throws PostingRefused (nothing
    // written) or DbError.
    QString post(const QSqlDatabase& db = mainDb());

    // Whether the client is to be told: the visit is solved now and was not before the save
    // (a visit already solved is told once). Known after post().
    bool tellsClient() const { return m_doc.tellsClient() && !m_wasSolved; }
    // The number the last post made or changed, even when its commit failed.
    const QString& number() const { return m_number; }
    // After a failed post: whether this visit is in the database as the document has it,
    // asked on a connection of its own; empty when that could not be found out.
    std::optional<bool> savedAfterFailure(const QSqlDatabase& like) const;

    void setStepHook(StepHook hook) { m_hook = std::move(hook); }

private:
    void step(PostStep s) const {
        if (m_hook)
            m_hook(s);
    }

    VisitDocument m_doc;
    Dialect m_dialect;
    QString m_number;
    bool m_wasSolved = false;
    StepHook m_hook;
};

// The number a new visit of this firm would take: the fiscal year's next serial under the
// firm's own letter, as the save takes it unless another visit is saved first.
QString nextVisitNumberOfFirm(const Dialect& d, const QString& prefix, int firm,
                              const QString& firmType, const QSqlDatabase& db = mainDb());

} // namespace orv
