#pragma once

#include "ClientLists.h"
#include "FiscalYears.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace orv {

class DataGrid;
class Prompter;
class StyledQueryModel;
struct Session;

// "Program Typewise Client List": client accounts by platform, program type, version and
// staff member, with each account's open dues and last receipt. The filters rebuild the
// list; the search narrows it as the user types.
class TProgTypewiseClientList_frm : public QDialog {
    Q_OBJECT
public:
    TProgTypewiseClientList_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Opens the invoice entry (a new invoice for the account) and the client record on the
    // account; set by whoever opens the screen.
    std::function<void(int sn)> openInvoice;
    std::function<void(int sn)> openClient;

    // Fills the pickers; false when that failed (the failure was shown).
    bool load();
    // Rebuilds the work table from the filters, then reads the outline.
    void refresh();
    // Reads the outline again for the search text.
    void search();
    clientlists::ProgTypeFilter filter() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    // Fills a picker from a statement, entry 0 the "all" entry with id 0.
    void fillPicker(QComboBox* picker, QList<int>& ids, const QString& all,
                    const QString& statement, const char* idColumn, const char* textColumn);
    void platformChanged();
    void programTypeChanged();
    void fyChanged();
    int currentSn() const;
    void exportList();
    void monthlyVisitList();
    QString subtitle() const;

    Session& m_session;
    Prompter& m_prompter;
    FiscalYearList m_years;
    bool m_built = false;
    QList<int> staffid;
    QList<int> platformid;
    QList<int> program_type_id;
    QList<int> versionid;
    QList<int> sector_id;

    QPushButton* Button1 = nullptr;
    QComboBox* cboplatform = nullptr;
    QComboBox* cboProgram_type = nullptr;
    QComboBox* cboVersion = nullptr;
    QComboBox* cbosector = nullptr;
    QComboBox* cbostaff = nullptr;
    QComboBox* cbodue = nullptr;
    QComboBox* cbofy = nullptr;
    QLineEdit* txtsearch = nullptr;
    QCheckBox* chkpan = nullptr;
    QCheckBox* chkmobile = nullptr;
    QComboBox* cbostatus = nullptr;
    DataGrid* dbgrid1 = nullptr;
    StyledQueryModel* m_outline = nullptr;
};

} // namespace orv
