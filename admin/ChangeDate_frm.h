#pragma once

#include <QDialog>
#include <functional>

class QDateEdit;

namespace orv {

class BsDateEdit;
class Prompter;
struct Session;

// "Change Effective Date": moves the session's working date without a new login. The
// fiscal year of the session stays as it is.
class TChangeDate_frm : public QDialog {
    Q_OBJECT
public:
    TChangeDate_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    // Told the new working date before the screen closes (the login dialog's picker, which
    // the main menu shows).
    std::function<void(const QDate&)> dateChanged;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void bsEntered();
    void pickerEntered();
    bool bsValid() const;

    Session& m_session;
    Prompter& m_prompter;

    BsDateEdit* MaskEdit1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
};

} // namespace orv
