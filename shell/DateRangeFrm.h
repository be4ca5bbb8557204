#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace orv {

class BsDateEdit;
class DataModule;
class Prompter;
struct Session;

// "Date Range": asks for the period of a report, as two BS or AD dates or as one whole
// month. Made once at start-up and shown again for every report; on "&Set" it hands the
// range back through the session (fromdate, todate, datetype) and closes. There is no way
// to cancel it.
class TDateRangeFrm : public QDialog {
    Q_OBJECT
public:
    TDateRangeFrm(Session& session, DataModule& dm, Prompter& prompter, QWidget* parent = nullptr);

    // The window the dialog centres itself on (the main menu).
    void setCentreOn(QWidget* window) { m_centreOn = window; }

    // Closing it any other way than through "&Set" does nothing.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void activate();
    void showMode();
    void reloadDates();
    bool bsMode() const;
    bool monthMode() const;
    QWidget* firstField() const;
    void setClicked();
    void reconnect();

    Session& m_session;
    DataModule& m_dm;
    Prompter& m_prompter;
    QPointer<QWidget> m_centreOn;

    QComboBox* cbodatetype = nullptr;
    QComboBox* cbo_by_date_month = nullptr;
    QLabel* lbl_from = nullptr;
    QLabel* lbl_to = nullptr;
    BsDateEdit* MaskEdit1 = nullptr;
    BsDateEdit* MaskEdit2 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QComboBox* cboyear = nullptr;
    QComboBox* cbomonth = nullptr;
    QComboBox* cboeng_year = nullptr;
    QComboBox* cboeng_month = nullptr;
    QPushButton* Button1 = nullptr;
};

} // namespace orv
