#pragma once

#include <QDialog>
#include <QHash>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orv {

class BsDateEdit;
class DataGrid;
class DataModule;
class Prompter;
class StyledQueryModel;
class TDateRangeFrm;
class Workstation;
struct Session;

// "Client Visit": one piece of support work for a client - what was done, how long it took,
// who did it, how it was delivered and whether the issue was solved - numbered per fiscal
// year. The client is told by SMS when an issue is solved. Beside the record: the client's
// invoices and visits, and below it the visits of the chosen employee, which F2 edits.
class TClientVisit_frm : public QDialog {
    Q_OBJECT
public:
    TClientVisit_frm(Session& session, DataModule& dm, const Workstation& workstation,
                     Prompter& prompter, TDateRangeFrm& dateRange, QWidget* parent = nullptr);
    ~TClientVisit_frm() override;

    // "Insert" for a new record, "Edit" while a saved one is changed.
    QString mode;
    // The record being changed, or the one just saved.
    QString inv_no;
    // Previews the estimate of an invoice; set by the opener, since the print layouts live
    // with billing, below the visits.
    std::function<void(const QString& invNo)> invoicePrinter;

    void Save();
    void Edit();
    void AttendanceEntry();
    void DataConnect();
    void ClientVisitDetail();
    void ClientVisitSummary();
    void ClientVisitChart();
    // Entering the client id: the client search.
    void txtidEnter();
    // The visits of the chosen employee.
    void refreshqry();

    QLineEdit* txtinv_no;
    QLineEdit* txtid;
    QLineEdit* txtsn;
    QLineEdit* txtfirmname;
    QLineEdit* txtaddress;
    QLineEdit* txtmobileno;
    QLabel* lbl_due;
    QPlainTextEdit* txtservice;
    QLineEdit* txthrs;
    QLineEdit* txtamc;
    QLineEdit* txtvisitcharge;
    QComboBox* cbostaff;
    QComboBox* cbostaff1;
    BsDateEdit* txtbs_date;
    QComboBox* cboservice_type;
    QComboBox* cboservice_method;
    QRadioButton* chksolved;
    QRadioButton* RadioButton2;
    QLabel* lblfurther_detail;
    QPlainTextEdit* txtfurther_detail;
    // The nineteen service flags, in the table's column order.
    std::array<QCheckBox*, 19> flags{};
    DataGrid* DBGrid1; // the client's invoices
    DataGrid* DBGrid2; // the employee's visits
    DataGrid* DBGrid5; // the client's visits
    QPushButton* btnsave;
    QPushButton* btnclose;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    // Each opening and after every save: a new record.
    void opening();
    // Each return to the screen: the staff lists, the user as employee, today's date.
    void activation();
    void solvedChanged();
    void loadClient(int clientId, int rowSn);
    void printInvoice();
    void visitReport(const QString& report, const QString& output);
    void putCursorOn(const QString& number);
    bool fillGrid(StyledQueryModel* model, const QString& statement);
    QString nextNumber(const QString& where) const;
    int places() const;
    void fail(const std::exception& e);

    Session& m_session;
    DataModule& m_dm;
    const Workstation& m_workstation;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;

    StyledQueryModel* m_invoices;
    StyledQueryModel* m_employeeVisits;
    StyledQueryModel* m_clientVisits;
    QTimer* m_blink;
    QHash<QObject*, std::function<void()>> m_enter;
};

} // namespace orv
