#pragma once

#include "Posting.h"

#include <QDialog>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orv {

class AmountField;
class BsDateEdit;
class DataGrid;
class DataModule;
class EnterChain;
class KeyedList;
class Prompter;
class StyledQueryModel;
class TDateRangeFrm;
class Workstation;
struct Session;
struct VisitDocument;

// "Client Visit": one piece of support work for a client - what was done, how long it took,
// who did it, how it was delivered and whether the issue was solved - numbered per fiscal
// year. The client is told by SMS when an issue is solved. Beside the record: the client's
// invoices and visits, and below it the visits of the chosen employee, which F2 edits.
// Controls carry their control names (txtservice, cbostaff, DBGrid2, ...) as object names.
class TClientVisit_frm : public QDialog {
    Q_OBJECT
public:
    TClientVisit_frm(Session& session, DataModule& dm, const Workstation& workstation,
                     Prompter& prompter, TDateRangeFrm& dateRange, QWidget* parent = nullptr);
    ~TClientVisit_frm() override;

    // Insert for a new record, Edit while a saved one is changed.
    EditMode mode() const { return m_mode; }
    // The record being changed, or the one just saved.
    const QString& recordNumber() const { return m_recordNo; }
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
    void pickClient();
    // The visits of the chosen employee.
    void loadEmployeeVisits();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    void chainEnter();
    // Each opening and after every save: a new record.
    void opening();
    // Each return to the screen: the staff lists, the user as employee, today's date.
    void activation();
    void solvedChanged();
    void loadClient(int clientId, int rowSn);
    void printInvoice();
    void visitReport(const QString& report, const QString& output);
    void putCursorOn(const QString& number);
    VisitDocument document() const;
    void tellClient(const VisitDocument& visit);
    bool fillGrid(StyledQueryModel* model, const QString& statement);
    void fail(const std::exception& e, const QString& whatFailed = {});

    Session& m_session;
    DataModule& m_dm;
    const Workstation& m_workstation;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    EditMode m_mode = EditMode::Insert;
    QString m_recordNo;

    QLineEdit* recordNoField;
    QLineEdit* clientIdField;
    QLineEdit* rowSerialField;
    QLineEdit* clientNameField;
    QLineEdit* addressField;
    QLineEdit* mobileField;
    QLabel* dueLabel;
    QPlainTextEdit* serviceField;
    AmountField* hoursField;
    AmountField* amcField;
    AmountField* visitChargeField;
    KeyedList* employeeList;
    KeyedList* assistedByList;
    BsDateEdit* dateField;
    KeyedList* serviceCategoryList;
    KeyedList* supportMethodList;
    QRadioButton* solvedYes;
    QRadioButton* solvedNo;
    QLabel* furtherDetailLabel;
    QPlainTextEdit* furtherDetailField;
    // The nineteen service flags, in the table's column order.
    std::array<QCheckBox*, 19> serviceFlagBoxes{};
    DataGrid* invoicesGrid;
    DataGrid* employeeVisitsGrid;
    DataGrid* clientVisitsGrid;
    QPushButton* saveButton;
    QPushButton* closeButton;

    StyledQueryModel* m_invoices;
    StyledQueryModel* m_employeeVisits;
    StyledQueryModel* m_clientVisits;
    QTimer* m_blink;
    EnterChain* m_enter;
};

} // namespace orv
