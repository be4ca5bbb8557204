#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace orv {

class AmountField;
class BsDateEdit;
class DataGrid;
class EnterChain;
class HardwareWorkTable;
class Prompter;
class StyledQueryModel;
struct HardwareItem;
struct Session;

// A bill for hardware and parts, item by item: the items wait in the user's work table
// (per workstation) until the bill is posted; closing the screen keeps them for the next
// opening.
class THardwareBillEntry_frm : public QDialog {
    Q_OBJECT
public:
    THardwareBillEntry_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);
    ~THardwareBillEntry_frm() override;

    // The item line as typed.
    HardwareItem item() const;
    // Works out amount, total, income and expenses of the line.
    void recalculate();
    // Adds the line to the bill (Enter in Cost); false when it was refused.
    bool addItem();
    // Removes the grid's current line after the question.
    void removeItem();
    // Posts the bill after the question; false when nothing was posted.
    bool post();

    QLineEdit* txtClientname;
    QLineEdit* txtid;
    QLineEdit* txtsn;
    BsDateEdit* txtbs_date;
    QLineEdit* txtEntryId;
    BsDateEdit* txtbs_date1;
    QLineEdit* txtparticular;
    QComboBox* cbotype;
    QLineEdit* txtqty;
    AmountField* txtrate;
    QLineEdit* txtamount;
    AmountField* txtinhouse;
    AmountField* txtcost;
    AmountField* txtmargin;
    QLineEdit* txtincome;
    QLineEdit* txtexpenses;
    QLineEdit* txttotal;
    QLineEdit* txtamount1;
    QLineEdit* txtinhouse1;
    QLineEdit* txtcost1;
    QLineEdit* txtincome1;
    QLineEdit* txtexpenses1;
    QLineEdit* txttotal1;
    QPushButton* btnpost;
    DataGrid* DBGrid1;
    DataGrid* DBGrid2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildScreen();
    void chainEnter();
    void opening();
    void clearLine();
    // A whole number shown plainly; other text is left for the item's check to refuse.
    void tidyQty();
    void pickClient();
    void refreshLines();

    Session& m_session;
    Prompter& m_prompter;
    std::unique_ptr<HardwareWorkTable> m_lines;
    StyledQueryModel* m_rows;
    EnterChain* m_enter = nullptr;
    bool m_shown = false;
};

} // namespace orv
