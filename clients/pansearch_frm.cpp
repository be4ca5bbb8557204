/*
 * A dialog that, the first time it is shown, puts the PAN from the hidden txtregno on the
 * clipboard and asks the Prompter to open the configured search address in the system browser. A
 * button repeats this later. The caller fills txtfirmname and txtregno before showing the dialog,
 * because showEvent reads the PAN at once. The note label says what happened, and it is replaced
 * by the address when the browser could not be opened.
 */
#include "pansearch_frm.h"

#include "AppSettings.h"
#include "Modal.h"
#include "Prompter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace orv {

Tpansearch_frm::Tpansearch_frm(Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setObjectName(QStringLiteral("Tpansearch_frm"));
    setWindowTitle(tr("PAN Search"));
    auto* layout = new QVBoxLayout(this);
    // The note's length changes with the PAN: the window follows it.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    auto* menu = new QMenuBar(this);
    addExitItem(menu, this, tr("Exit"));
    layout->setMenuBar(menu);

    txtfirmname = new QLineEdit(this);
    txtfirmname->setObjectName(QStringLiteral("txtfirmname"));
    txtfirmname->setReadOnly(true);
    txtfirmname->setMinimumWidth(720);
    QFont f = txtfirmname->font();
    f.setBold(true);
    txtfirmname->setFont(f);
    layout->addWidget(txtfirmname);

    txtregno = new QLineEdit(this);
    txtregno->setObjectName(QStringLiteral("txtregno"));
    // Hidden: it only carries the PAN that openPage reads.
    txtregno->hide();

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblnote"));
    m_note->setWordWrap(true);
    // This leaves room for about three wrapped lines of the note before any text is set.
    m_note->setMinimumHeight(m_note->fontMetrics().lineSpacing() * 3);
    layout->addWidget(m_note);

    auto* again = new QPushButton(tr("Open the page again"), this);
    again->setObjectName(QStringLiteral("btnopen"));
    again->setAutoDefault(false);
    connect(again, &QPushButton::clicked, this, [this] { openPage(); });
    layout->addWidget(again, 0, Qt::AlignLeft);
}

QString Tpansearch_frm::url() const {
    return AppSettings().panSearchUrl();
}

void Tpansearch_frm::openPage() {
    const QString pan = txtregno->text().trimmed();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(pan);
    m_note->setText(tr("The PAN search page opens in your web browser. The PAN %1 is on the "
                       "clipboard: paste it into the page's PAN field.")
                        .arg(pan));
    // The note is written before the browser is asked, so the first text stands unless opening
    // fails. Each url() call reads the settings file again.
    if (!m_prompter.openWithSystem(QUrl(url())))
        m_note->setText(tr("The PAN search page %1 could not be opened. The PAN %2 is on the "
                           "clipboard.")
                            .arg(url(), pan));
}

void Tpansearch_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show opens the page; showing the dialog again later leaves that to the
    // button.
    if (!m_opened) {
        m_opened = true;
        openPage();
    }
}

} // namespace orv
