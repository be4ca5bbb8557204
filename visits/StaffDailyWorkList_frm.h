#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class BsDateEdit;
class DataGrid;
class EnterChain;
class KeyedList;
class Prompter;
class StyledQueryModel;
class TUptoDate_Frm;
struct Session;

// The daily work sheet: what each staff member plans or did today, one line per client
// with a remark. Beside the entry, the chosen employee's sheet, everybody's sheet and the
// picked client's invoices.
class TStaffDailyWorkList_frm : public QDialog {
    Q_OBJECT
public:
    TStaffDailyWorkList_frm(Session& session, Prompter& prompter, TUptoDate_Frm& uptoDate,
                            QWidget* parent = nullptr);
    ~TStaffDailyWorkList_frm() override;

    // Previews the estimate of an invoice; set by the opener, since the print layouts live
    // with billing, below the visits.
    std::function<void(const QString& invNo)> invoicePrinter;

    void Save();
    // Entering the client id: the client search.
    void txtidEnter();
    // Both sheets of today: the chosen employee's and everybody's.
    void refreshSheets();
    void Report();

    KeyedList* cbostaff;
    BsDateEdit* txtbs_date;
    QLineEdit* txtid;
    QLineEdit* txtsn;
    QLineEdit* txtfirmname;
    QLineEdit* txtaddress;
    QLineEdit* txtmobileno;
    QPlainTextEdit* txtservice;
    QPushButton* btnsave;
    DataGrid* DBGrid1; // the chosen employee's sheet
    DataGrid* DBGrid2; // everybody's sheet
    DataGrid* DBGrid3; // the client's invoices

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void fillStaff();
    void printInvoice();
    void clearEntry();
    bool fillGrid(StyledQueryModel* model, const QString& statement, const QVariantMap& binds);

    Session& m_session;
    Prompter& m_prompter;
    TUptoDate_Frm& m_uptoDate;
    StyledQueryModel* m_ownSheet;
    StyledQueryModel* m_allSheets;
    StyledQueryModel* m_invoices;
    EnterChain* m_enter;
};

} // namespace orv
