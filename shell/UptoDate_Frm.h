#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;

namespace orv {

class BsDateEdit;
class Prompter;
struct Session;

// "UptoDate": asks for the single date of a report, BS or AD. Made once at start-up and
// shown again for every report; on "&Set" it hands the date back through the session
// (uptodate, datetype) and closes. There is no way to cancel it.
class TUptoDate_Frm : public QDialog {
    Q_OBJECT
public:
    TUptoDate_Frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Closing it any other way than through "&Set" does nothing.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void showCalendar();
    bool bsMode() const;
    void setClicked();

    Session& m_session;
    Prompter& m_prompter;

    QComboBox* cbodatetype = nullptr;
    BsDateEdit* MaskEdit2 = nullptr;
    QDateEdit* DateTimePicker2 = nullptr;
    QPushButton* Button1 = nullptr;
};

} // namespace orv
