#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace orv {

class Prompter;

// The PAN check: the tax authority's PAN search page opens in the user's own browser with
// the PAN on the clipboard, and the header line names the client and the PAN to paste.
class Tpansearch_frm : public QDialog {
    Q_OBJECT
public:
    explicit Tpansearch_frm(Prompter& prompter, QWidget* parent = nullptr);

    // Set by the caller before showing: the client's line and the PAN.
    QLineEdit* txtfirmname;
    QLineEdit* txtregno;

    // The page's address (the installation's setting).
    QString url() const;
    // Opens the page and puts the PAN on the clipboard.
    void openPage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Prompter& m_prompter;
    QLabel* m_note;
    bool m_opened = false;
};

} // namespace orv
