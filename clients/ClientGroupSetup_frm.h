#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace orv {

class Prompter;
struct Session;

// Makes a new client group under the next free number.
class TClientGroupSetup_frm : public QDialog {
    Q_OBJECT
public:
    TClientGroupSetup_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    QLineEdit* txtgroupname;
    QPushButton* btnsave;

private:
    void save();

    Session& m_session;
    Prompter& m_prompter;
};

} // namespace orv
