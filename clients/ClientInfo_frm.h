#pragma once

#include "Amount.h"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace orv {

class AmountField;
class BsDateEdit;
class DataGrid;
class EnterChain;
class KeyedList;
class Prompter;
class StyledQueryModel;
class TClientSearch_frm;
class TDateRangeFrm;
class TUptoDate_Frm;
class Workstation;
struct ClientDocument;
struct ClientPick;
struct ClientReportItem;
struct Session;

// What the opener hands the client screen's side actions: the shared date dialogs, the
// workstation whose report program the report items start, and the screens of other
// subsystems (invoice and visit entry), which the clients may not reach themselves.
struct ClientScreenLinks {
    TDateRangeFrm* dateRange = nullptr;
    TUptoDate_Frm* uptoDate = nullptr;
    const Workstation* workstation = nullptr;
    std::function<void()> invoiceEntry;
    std::function<void()> visitEntry;
    std::function<void()> dataConnect;
};

// The client register: one site row (clientinfo) and its contract rows (client), with the
// client's contract rows, group, invoices and visits beside the record. Opened without a
// preset it waits for a client to be picked through the client id; an opener that sets SN1
// before showing it gets that contract row loaded at once. Controls carry their control
// names (txtclientname, cbostaff, DBGrid3, ...) as object names.
class TClientInfo_frm : public QDialog {
    Q_OBJECT
public:
    // Browse: the record is only shown. AddFirm: contract rows are added to the client shown.
    enum class Mode { Browse, Insert, Edit, AddFirm };
    Q_ENUM(Mode)

    TClientInfo_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TClientInfo_frm() override;

    // The contract row to load at once; 0 or less: none.
    int SN1 = 0;
    // Previews the estimate of an invoice; set by whoever opens the screen, since the
    // print layouts live with billing, below the clients.
    std::function<void(const QString& invNo)> invoicePrinter;
    ClientScreenLinks links;

    Mode mode() const { return m_mode; }
    // The client and contract row last loaded or saved.
    int clientId() const { return m_clientId; }
    int rowSerial() const { return m_rowSn; }
    // What the client last picked through the client search owes.
    const Amount& due() const { return m_due; }
    // Column and direction of the last title-click sort of the invoice grid.
    const QString& invoiceSortField() const { return m_invoiceSortField; }
    const QString& invoiceSortOrder() const { return m_invoiceSortOrder; }

    // The menu's and keys' actions.
    void New();
    void Edit();
    void AddFirm();
    void Refresh();
    void Save();
    void DocumentAdd();
    void DocumentOpen();
    void Verify();
    void Telephone();
    void DataConnect();
    void EnvelopPrint();
    // "report": the staff, platform, program type, client type and client list, previewed.
    void StaffReport();
    void EstimateInvoice();
    void ClientVisit();
    void ExportToOld();
    void runReportItem(const ClientReportItem& item);
    void StaffDueBalanceSummary();
    void MonthlywiseNewClient();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    void chainEnter();

    int places() const;

    // What entering (focusing) a field does.
    void pickClient();
    void pickGroup();
    void pickDistrict();
    void pickAccount();
    // Enter in the new contract row's fee.
    void addNewRow();
    void autoAccountClicked();

    void fillList(KeyedList* list, const QString& statement, const QString& keyColumn,
                  const QString& textColumn);
    void loadLists();     // sector, staff, area
    void loadPlatforms(); // platform and its cascade
    void loadProgramTypes();
    void loadVersions();
    void loadCompiles();
    void loadFirms();
    void platformChanged();
    void programTypeChanged();

    ClientDocument document() const;
    void setRecordEditable(bool editable);
    void fillFromSearch(const ClientPick& pick);
    void loadContractRow(int rowSn);
    void loadSite(int clientId);
    void loadContractRows();
    void loadGroup();
    void loadInvoices();
    void loadVisits();
    void reloadAll(int clientId);
    void nameMatches();
    void showMatch();
    void printInvoice();
    void readDue(int rowSn);
    void showDue();

    QString todayBs() const;
    // Runs a statement into a grid's model; shows a database error.
    bool fillGrid(StyledQueryModel* model, const QString& statement);
    void fail(const std::exception& e, const QString& whatFailed = {});

    Session& m_session;
    Prompter& m_prompter;
    Mode m_mode = Mode::Browse;
    int m_clientId = 0;
    int m_rowSn = 0;
    Amount m_due;
    QString m_invoiceSortField;
    QString m_invoiceSortOrder;
    int m_districtKey = 0;
    QString m_document; // chosen with Document Add, copied at the next save
    bool m_opened = false;

    // The record
    QLineEdit* clientIdField;
    QLineEdit* rowSerialField;
    QLineEdit* clientNameField;
    QLineEdit* supervisorField;
    QLineEdit* addressField;
    QLineEdit* districtField;
    QLineEdit* telephoneField;
    QLineEdit* mobileField;
    QLineEdit* emailField;
    KeyedList* staffList;
    KeyedList* platformList;
    KeyedList* programTypeList;
    KeyedList* versionList;
    KeyedList* compileList;
    KeyedList* billingFirmList;
    AmountField* annualFeeField;
    AmountField* programRateField;
    KeyedList* sectorList;
    KeyedList* categoryList;
    KeyedList* statusList;
    KeyedList* billPeriodList;
    BsDateEdit* startDateField;
    QLineEdit* groupIdField;
    QLineEdit* groupNameField;
    KeyedList* clientTypeList;
    QLineEdit* remarksField;
    AmountField* mileageField;
    QLineEdit* panField;
    QLabel* verifyLink;
    QLineEdit* ddaField;
    QLabel* dueLabel;
    QLineEdit* accountCodeField;
    QLineEdit* accountNameField;
    QCheckBox* autoAccountBox;
    KeyedList* areaList;
    QCheckBox* dos2VisualBox;
    // New contract rows
    QWidget* newRowPanel;
    QLineEdit* newRowNameField;
    AmountField* newRowFeeField;
    KeyedList* newRowStatusList;
    BsDateEdit* newRowDateField;
    QLabel* newRowLabel;
    // Lists
    DataGrid* invoicesGrid;
    DataGrid* groupGrid;
    DataGrid* contractRowsGrid;
    DataGrid* nameMatchesGrid;
    DataGrid* visitsGrid;
    QLineEdit* groupFeeField;
    QPushButton* saveButton;
    QPushButton* closeButton;

    StyledQueryModel* m_invoices;
    StyledQueryModel* m_group;
    StyledQueryModel* m_rows;
    StyledQueryModel* m_matches;
    StyledQueryModel* m_visits;
    QTimer* m_blink;
    EnterChain* m_enter;

    QAction* newAction;
    QAction* editAction;
    QAction* addFirmAction;
    QAction* refreshAction;
    QAction* exportToOldAction;
};

} // namespace orv
