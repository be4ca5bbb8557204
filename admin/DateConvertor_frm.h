#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace orv {

class BsDateEdit;
class Prompter;
struct Session;

// "Date Query Utility": converts a day between BS and AD both ways and names it in words.
// It changes nothing.
class TDateConvertor_frm : public QDialog {
    Q_OBJECT
public:
    TDateConvertor_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void showLines(const QDate& day);
    void bsEntered();
    void adEntered();
    bool bsValid() const;
    bool adValid() const;

    Session& m_session;
    Prompter& m_prompter;

    BsDateEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QLabel* FullName1 = nullptr;
    QLabel* FullName2 = nullptr;
    QLabel* Days = nullptr;
};

} // namespace orv
