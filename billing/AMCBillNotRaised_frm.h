#pragma once

#include <QDialog>

#include "FiscalYears.h"

class QComboBox;
class QPushButton;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
class StyledQueryModel;
struct Session;

// Active contract rows that have no invoice in the chosen fiscal year, per billing firm with
// the annual fees and each firm's total. Empty until Refresh.
class TAMCBillNotRaised_frm : public QDialog {
    Q_OBJECT
public:
    TAMCBillNotRaised_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TAMCBillNotRaised_frm() override;

    // Reads the outline with the chosen year, firm and client type; false after an error.
    bool refresh();

    QPushButton* btnrefresh;
    QComboBox* cboclienttype;
    KeyedList* cbofirm;
    QComboBox* cbofiscalyear;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseYear(int index);

    Session& m_session;
    Prompter& m_prompter;
    FiscalYearList m_years;
    StyledQueryModel* m_rows;
    bool m_shown = false;
};

} // namespace orv
