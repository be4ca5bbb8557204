#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orv {

class Prompter;
struct Session;

// Adds ("Insert") or changes ("Edit") one own entry of the telephone directory.
class TTelephoneSetup_frm : public QDialog {
    Q_OBJECT
public:
    TTelephoneSetup_frm(Session& session, Prompter& prompter, QWidget* parent = nullptr);

    QString mode = QStringLiteral("Insert");
    int sn = 0;

    QLineEdit* txtname;
    QLineEdit* txtaddress;
    QLineEdit* txttelephone;
    QPlainTextEdit* txtnote;
    QPushButton* btnsave;
    QPushButton* btncancel;

    // After an accepted save: the entry written.
    int savedSn() const { return m_savedSn; }

    void save();

private:
    Session& m_session;
    Prompter& m_prompter;
    int m_savedSn = 0;
};

} // namespace orv
