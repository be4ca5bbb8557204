#pragma once

#include "ClientLists.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QPushButton;

namespace orv {

class DataGrid;
class Prompter;
class StyledQueryModel;
class Workstation;
struct Session;

// "Staffwise Client List": the active sites as an outline by staff member, platform and
// program type; further contract rows of a site in italics under its main row. The visit-
// charge and deactivated lists are the same screen on other rows.
class TStaffwiseClientList_frm : public QDialog {
    Q_OBJECT
public:
    TStaffwiseClientList_frm(Session& session, Prompter& prompter, const Workstation& workstation,
                             QWidget* parent = nullptr);

    // Fills the staff picker; false when that failed (the failure was shown).
    bool load();
    // Rebuilds the work table, then reads the outline; the grid keeps what it had when the
    // rebuild fails.
    void refresh();

protected:
    TStaffwiseClientList_frm(clientlists::StaffwiseKind kind, Session& session, Prompter& prompter,
                             const Workstation& workstation, QWidget* parent);

private:
    void buildForm();
    void preview(bool clientList);

    clientlists::StaffwiseKind m_kind;
    Session& m_session;
    Prompter& m_prompter;
    const Workstation& m_workstation;
    QList<int> staffid; // beside the picker's entries; entry 0 ("-- All Staff -- ") is 0

    QPushButton* Button1 = nullptr;
    QComboBox* cboStaff = nullptr;
    DataGrid* DBGrid1 = nullptr;
    StyledQueryModel* m_outline = nullptr;
};

} // namespace orv
