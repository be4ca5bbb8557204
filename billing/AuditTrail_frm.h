#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orv {

class BsDateEdit;
class DataGrid;
class Dialect;
class KeyedList;
class Prompter;
class StyledQueryModel;
struct Session;

// What the audit trail lists: the days the rows were written, and optionally the user, the
// table and (part of) the document number.
struct AuditTrailFilter {
    QDate fromDate;
    QDate toDate;
    int userId = 0; // 0: every user
    QString table;  // empty: every table
    QString docno;  // empty: every document
};

namespace audittrail {

// The tables whose writes are recorded, as the log names them.
QStringList tables();
// The log rows, oldest first, with the BS day and the user's name.
QString list(const Dialect& d, const AuditTrailFilter& f);

} // namespace audittrail

// The writes recorded on the money documents: who changed what, from where and when, with
// the columns' old and new values. Empty until Refresh; Export as the other lists.
class TAuditTrail_frm : public QDialog {
    Q_OBJECT
public:
    TAuditTrail_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~TAuditTrail_frm() override;

    // Reads the list with the fields' conditions; false (with the message shown) when a field
    // is wrong or the read failed.
    bool refresh();
    void exportList();

    BsDateEdit* txtinit;
    BsDateEdit* txtfinal;
    KeyedList* cbouser;
    QComboBox* cbotable;
    QLineEdit* txtdocno;
    QPushButton* btnrefresh;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Session& m_session;
    Prompter& m_prompter;
    StyledQueryModel* m_rows;
    QString m_statement;
    bool m_shown = false;
};

} // namespace orv
