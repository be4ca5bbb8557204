#pragma once

#include "AmcRun.h"
#include "FiscalYears.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;

namespace orv {

class BsDateEdit;
class DataGrid;
class KeyedList;
class Prompter;
struct Session;

// Bills a period of the annual fees at once: Preview lists the contract rows whose billing
// period starts at the chosen month, each with what the period bills, ticked unless an
// invoice already bills it; Post writes an invoice for each ticked row.
class TAMCInvoiceRun_frm : public QDialog {
    Q_OBJECT
public:
    TAMCInvoiceRun_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TAMCInvoiceRun_frm() override;

    // Lists the rows of the chosen year, month and firm; false after an error.
    bool preview();
    // Invoices the ticked rows; false when nothing was written.
    bool post();

    QComboBox* cbofiscalyear;
    KeyedList* cbomonth;
    KeyedList* cbofirm;
    BsDateEdit* txtdate;
    QPushButton* btnpreview;
    QPushButton* btnpost;
    DataGrid* DBGrid1;
    QLabel* lbltotal;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillLists();
    // The choice as it stands; an empty fiscal year when none is chosen.
    AmcRunSelection selection() const;
    // The list belongs to the choice it was read for.
    void clearRows();
    void showTotal();
    QList<int> tickedRows() const;

    Session& m_session;
    Prompter& m_prompter;
    FiscalYearList m_years;
    QStandardItemModel* m_rows;
    AmcRunSelection m_listed; // the choice the list shows
    bool m_shown = false;
};

} // namespace orv
