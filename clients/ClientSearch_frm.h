#pragma once

#include "Amount.h"
#include "LookupDialog.h"

#include <QDate>

class QComboBox;
class QSqlRecord;

namespace orv {

class PagedQueryModel;
struct Session;

// The contract row a client search picked, with its site and account.
struct ClientPick {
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

    // From a row of the search's list; an empty record picks nothing.
    void take(const QSqlRecord& row);
};

// Chooses a contract row. Shown modally it lists the active clients; used silently (callers
// refreshing a known row) the caller sets SN1, calls refreshqry1, refreshqry("") and
// refreshqry3 in turn and reads the results without showing it (presetClient reads the same
// without the window). The list is read from the client tables a page at a time as the grid
// scrolls, so opening and typing cost a screenful whatever the number of clients.
class TClientSearch_frm : public LookupDialog, public ClientPick {
    Q_OBJECT
public:
    TClientSearch_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Inputs
    int SN1 = 0;
    QString due;           // "YES": only clients with unpaid invoices
    QString client_status; // status kept in the snapshot; empty: any

    // Nothing to prepare any more: the list reads the tables as they are.
    void refreshqry1() {}
    // Fills the list with the rows holding the text.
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
    PagedQueryModel* m_rows;
    bool m_shownOnce = false;
    // The column a title click sorts by, empty for name order.
    QString m_orderColumn;
    bool m_descending = false;
};

// The contract row sn as the search used silently picks it (SN1 = sn, every status), through
// the same snapshot and list, without building the search's window. Errors are shown.
ClientPick presetClient(Session& session, Prompter& prompter, int sn);

} // namespace orv
