#pragma once

#include "FiscalYears.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orv {

class DataGrid;
class KeyedList;
class Prompter;
class StyledQueryModel;
class TDateRangeFrm;
struct Session;

// "Client Visit Summary": each contract row's visits of a range and of a fiscal year
// against what its annual fee pays for. A double-click shows the row's visits.
class TClientVisitSummary_frm : public QDialog {
    Q_OBJECT
public:
    TClientVisitSummary_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                            QWidget* parent = nullptr);

    void DateRangeClick();
    void ExportClick();
    void DBGrid1DblClick();

    QPushButton* btndaterange;
    QLineEdit* txtfrom;
    QLineEdit* txtto;
    QComboBox* cbocategory;
    QComboBox* cbofy;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void yearChosen();
    void runQuery();

    Session& m_session;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    StyledQueryModel* m_rows;
    FiscalYearList m_years;
};

// "Program Typewise Client List": visits per contract row in each month of a fiscal year,
// under headings of platform, program type, version and staff member.
class TClientVisitMonthly_frm : public QDialog {
    Q_OBJECT
public:
    TClientVisitMonthly_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                            QWidget* parent = nullptr);

    void RefreshClick();
    void ExportClick();
    void MonthlyVisitListClick();
    void DBGrid1DblClick();

    KeyedList* cbostaff;
    KeyedList* cboplatform;
    KeyedList* cboprogram_type;
    KeyedList* cboversion;
    KeyedList* cbosector;
    QComboBox* cbofy;
    QPushButton* btnrefresh;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadProgramTypes();
    void loadVersions();

    Session& m_session;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    StyledQueryModel* m_rows;
    FiscalYearList m_years;
    bool m_loaded = false;
};

// "NewClient Visit Summary": contract rows started in a range, with their support and
// billing since.
class TNewClientVisitSummary_frm : public QDialog {
    Q_OBJECT
public:
    TNewClientVisitSummary_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                               QWidget* parent = nullptr);

    void DateRangeClick();
    void DBGrid1DblClick();
    void runQuery();

    KeyedList* cbosector;
    KeyedList* cbostaff;
    QLineEdit* txtsearch;
    QPushButton* btndaterange;
    DataGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& m_session;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    StyledQueryModel* m_rows;
    bool m_loaded = false;
};

// "ClientVisitMethod_frm": visits of a range per staff member by support method.
class TClientVisitMethod_frm : public QDialog {
    Q_OBJECT
public:
    TClientVisitMethod_frm(Session& session, Prompter& prompter, TDateRangeFrm& dateRange,
                           QWidget* parent = nullptr);

    void RefreshClick();
    void ExportClick();
    void TimewiseExportClick();

    QPushButton* btnrefresh;
    DataGrid* DBGrid1;

private:
    Session& m_session;
    Prompter& m_prompter;
    TDateRangeFrm& m_dateRange;
    StyledQueryModel* m_rows;
};

} // namespace orv
