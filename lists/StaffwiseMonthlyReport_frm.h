#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QPushButton;

namespace orv {

class DataGrid;
class Prompter;
class StyledQueryModel;
struct Session;

// "Staffwise Collection / Target": for a BS year and month, each staff member's invoices,
// receipts and dues of this and last fiscal year against the month's collection target.
class TStaffwiseMonthlyReport_frm : public QDialog {
    Q_OBJECT
public:
    TStaffwiseMonthlyReport_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    void RefreshClick();
    void ExportClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::optional<QString> period();

    Session& m_session;
    Prompter& m_prompter;
    bool m_opened = false;

    QPushButton* btnrefresh = nullptr;
    QComboBox* cboyear = nullptr;
    QComboBox* cbomonth = nullptr;
    DataGrid* DBGrid1 = nullptr;
    StyledQueryModel* m_rows = nullptr;
};

} // namespace orv
