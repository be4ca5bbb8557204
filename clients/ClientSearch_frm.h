#pragma once

#include "Amount.h"
#include "LookupDialog.h"

#include <QDate>

class QComboBox;

namespace orv {

struct Session;

// Chooses a contract row. Shown modally it lists the active clients; used silently (callers
// refreshing a known row, the client screen opened with a preset) the caller sets SN1, calls
// refreshqry1, refreshqry("") and refreshqry3 in turn and reads the results without
// showing it. The list is a per-user snapshot built once per use, so typing filters one
// table instead of repeating the joins.
class TClientSearch_frm : public LookupDialog {
    Q_OBJECT
public:
    TClientSearch_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Inputs
    int SN1 = 0;
    QString due;           // "YES": only clients with unpaid invoices
    QString client_status; // status kept in the snapshot; empty: any

    // Results
    int id = 0;
    int sn = 0;
    QString firmname;
    QString status;
    QDate ddate;
    QString shortfirm;
    QString address;
    Amount annualfee;
    QString version_name;
    QString dda;
    QString regno;
    QString remarks;
    QString mobile;
    int ac_code = 0;
    int area_id = 0;
    QString particular;
    QString area_name;

    // Builds the snapshot.
    void refreshqry1();
    // Fills the list from the snapshot.
    void refreshqry(const QString& text);
    // Takes the result from the list's current row.
    void refreshqry3();

    QComboBox* cbostatus;

protected:
    void showEvent(QShowEvent* event) override;
    void search(const QString& text) override { refreshqry(text); }
    void takeResult() override { refreshqry3(); }

private:
    void dataConnect();

    Session& m_session;
    bool m_shownOnce = false;
};

} // namespace orv
