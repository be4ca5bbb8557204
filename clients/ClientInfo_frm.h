#pragma once

#include "Amount.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlRecord;
class QTimer;
class QWidget;

namespace orv {

class BsDateEdit;
class DataGrid;
class Prompter;
class StyledQueryModel;
class TClientSearch_frm;
struct Session;

// The client register: one site row (clientinfo) and its contract rows (client), with the
// client's contract rows, group, invoices and visits beside the record. Opened without a
// preset it waits for a client to be picked through the client id; an opener that sets SN1
// before showing it gets that contract row loaded at once.
class TClientInfo_frm : public QDialog {
    Q_OBJECT
public:
    TClientInfo_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TClientInfo_frm() override;

    // "Insert", "Edit", "AddFirm" or empty (browsing).
    QString mode;
    int id = 0;
    int sn = 0;
    // Outstanding amount of the client last picked through the client search.
    Amount due;
    // The contract row to load at once; 0 or less: none.
    int SN1 = 0;
    // Previews the estimate of an invoice; set by whoever opens the screen, since the
    // print layouts live with billing, below the clients.
    std::function<void(const QString& invNo)> invoicePrinter;
    // Column and direction of the last title-click sort of the invoice grid.
    QString OrderField;
    QString OrderBy;

    // The menu's and keys' actions.
    void New();
    void Edit();
    void AddFirm();
    void Refresh();
    void Save();
    void DocumentAdd();
    void DocumentOpen();
    void Verify();

    // What entering (focusing) a field does.
    void txtidEnter();
    void txtgrpidEnter();
    void txtdistrictEnter();
    void txtac_codeEnter();
    // Enter in the new contract row's fee.
    void newRowEnter();
    void chkac_codeClick();

    void reject() override;

    // Record
    QLineEdit* txtid;
    QLineEdit* txtsn;
    QLineEdit* txtclientname;
    QLineEdit* txtsupervisor;
    QLineEdit* txtaddress;
    QLineEdit* txtdistrict;
    QLineEdit* txttel;
    QLineEdit* txtmobile;
    QLineEdit* txtemail;
    QComboBox* cbostaff;
    QComboBox* cboplatform;
    QComboBox* cboProgram_type;
    QComboBox* cboVersion;
    QComboBox* cboCompile;
    QComboBox* cbofirm;
    QLineEdit* txtannualfee;
    QLineEdit* txtrate;
    QComboBox* cbosector;
    QComboBox* cbocategory;
    QComboBox* cboStatus;
    BsDateEdit* txtdate;
    QLineEdit* txtgrpid;
    QLineEdit* txtgroupname;
    QComboBox* cboClientType;
    QLineEdit* txtremarks;
    QLineEdit* txtmilage;
    QLineEdit* txtregno;
    QLabel* lblverify;
    QLineEdit* txtdda;
    QLabel* lbl_due;
    QLineEdit* txtac_code;
    QLineEdit* txtparticular;
    QCheckBox* chkac_code;
    QComboBox* cboarea;
    QCheckBox* chkdos2visual;
    // New contract rows
    QWidget* Panel7;
    QLineEdit* txtnewfirm;
    QLineEdit* txtannualfee1;
    QComboBox* cbostatus1;
    BsDateEdit* txtdate1;
    QLabel* lblnewrow;
    // Lists
    DataGrid* DBGrid1; // invoices
    DataGrid* DBGrid2; // group
    DataGrid* DBGrid3; // contract rows
    DataGrid* DBGrid4; // name matches
    DataGrid* DBGrid5; // visits
    QLineEdit* txtgroup_amount;
    QPushButton* btnsave;
    QPushButton* btnclose;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void buildMenu(QWidget* bar);
    void chainEnter();

    int places() const;
    int key(const QComboBox* list) const;
    // Fills a list from a statement: the key column and the shown one.
    void fillList(QComboBox* list, const QString& statement, const QString& keyColumn,
                  const QString& textColumn);
    static void selectText(QComboBox* list, const QString& text);
    static void selectKey(QComboBox* list, int key);

    void loadLists();     // sector, staff, area
    void loadPlatforms(); // platform and its cascade
    void loadProgramTypes();
    void loadVersions();
    void loadCompiles();
    void loadFirms();
    void platformChanged();
    void programTypeChanged();

    void setRecordEditable(bool editable);
    void fillFromSearch(const TClientSearch_frm& search);
    void loadContractRow(int rowSn);
    void clientinfoquery(int clientId);
    void refreshqry();  // contract rows
    void refreshqry1(); // group
    void refreshqry2(); // invoices
    void refreshqry3(); // visits
    void reloadAll(int clientId);
    void nameMatches();
    void showMatch();
    void printInvoice();
    void readDue(int rowSn);

    QString todayBs() const;
    // Runs a statement into a grid's model; shows a database error.
    bool fillGrid(StyledQueryModel* model, const QString& statement);
    void fail(const std::exception& e);

    Session& m_session;
    Prompter& m_prompter;
    int m_disId = 0;
    QString m_document; // chosen with Document Add, copied at the next save
    bool m_opened = false;

    StyledQueryModel* m_invoices;
    StyledQueryModel* m_group;
    StyledQueryModel* m_rows;
    StyledQueryModel* m_matches;
    StyledQueryModel* m_visits;
    QTimer* m_blink;

    QAction* actNew;
    QAction* actEdit;
    QAction* actAddFirm;
    QAction* actRefresh;

    // Enter in a field: what follows.
    QHash<QObject*, std::function<void()>> m_enter;
};

} // namespace orv
