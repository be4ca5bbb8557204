#pragma once

#include <QDialog>

class QPushButton;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
class StyledQueryModel;
class TUptoDate_Frm;
struct Session;

// The work-sheet lines of one day, of one staff member or of all.
class TStaffWorkSheetReport_frm : public QDialog {
    Q_OBJECT
public:
    TStaffWorkSheetReport_frm(Session& session, Prompter& prompter, TUptoDate_Frm& uptoDate,
                              QWidget* parent = nullptr);
    ~TStaffWorkSheetReport_frm() override;

    // Asks for the day, then reads its lines.
    void DateClick();

    // Entry 0 is "All Staff" with key 0.
    KeyedList* cbostaff;
    QPushButton* btndate;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    Prompter& m_prompter;
    TUptoDate_Frm& m_uptoDate;
    StyledQueryModel* m_lines;
};

} // namespace orv
