/*
 * Builds and runs the up-to-date dialog: a BS/AD choice above two date editors that share one grid
 * cell, with only the editor matching the choice visible. Each show resets the choice to BS and
 * reloads both editors from the session's uptodate. "&Set" checks the entered date, turns a BS
 * text into its AD date through the calendar, writes uptodate and datetype back into the session
 * and accepts. Calendar errors (DbError) go to the prompter and leave the dialog open on the same
 * date.
 */
#include "UptoDate_Frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Prompter.h"
#include "Session.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

TUptoDate_Frm::TUptoDate_Frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("UptoDate_Frm"));
    buildForm();
}

void TUptoDate_Frm::buildForm() {
    setWindowTitle(QStringLiteral("UptoDate"));
    // CustomizeWindowHint with only WindowTitleHint gives a title bar with no close, minimise or
    // maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);

    cbodatetype = new QComboBox(this);
    cbodatetype->setObjectName(QStringLiteral("cbodatetype"));
    cbodatetype->addItems({QStringLiteral("BS"), QStringLiteral("AD")});
    MaskEdit2 = new BsDateEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setCalendarPopup(true);
    DateTimePicker2->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Button1 = new QPushButton(QStringLiteral("&Set"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumWidth(90);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("Date Type"), this), 0, 0);
    grid->addWidget(cbodatetype, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Enter Date"), this), 1, 0);
    grid->addWidget(MaskEdit2, 1, 1);
    // Both editors sit in the same cell. showCalendar keeps exactly one of them visible.
    grid->addWidget(DateTimePicker2, 1, 1);
    grid->setColumnMinimumWidth(1, 150);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(18, 14, 18, 14);
    top->addLayout(grid);
    top->addSpacing(6);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    // The filter on these three turns Enter into a move of focus instead of a press of the default
    // button.
    for (QWidget* w : {static_cast<QWidget*>(cbodatetype), static_cast<QWidget*>(MaskEdit2),
                       static_cast<QWidget*>(DateTimePicker2)})
        w->installEventFilter(this);
    connect(cbodatetype, &QComboBox::activated, this, &TUptoDate_Frm::showCalendar);
    connect(Button1, &QPushButton::clicked, this, &TUptoDate_Frm::setClicked);
    // The AD picker starts hidden because BS is the first item.
    DateTimePicker2->hide();
}

bool TUptoDate_Frm::bsMode() const {
    // Any text other than "AD" counts as BS.
    return cbodatetype->currentText() != QLatin1String("AD");
}

void TUptoDate_Frm::showCalendar() {
    // The AD picker is loaded in BS mode too, so switching to AD later shows the session's date.
    DateTimePicker2->setDate(m_session.uptodate);
    MaskEdit2->setVisible(bsMode());
    DateTimePicker2->setVisible(!bsMode());
    // The hidden BS text is filled when it is shown: the AD picker works without the server.
    if (!bsMode())
        return;
    try {
        // adtobs can throw DbError. The BS text is then cleared and the error shown, while the AD
        // choice stays usable.
        MaskEdit2->setText(adtobs(m_session.uptodate));
    } catch (const DbError& e) {
        MaskEdit2->clear();
        showError(m_prompter, e);
    }
}

void TUptoDate_Frm::showEvent(QShowEvent* event) {
    // The same dialog is shown again for each report, so the result left by the last accept is
    // cleared first.
    setResult(0);
    QDialog::showEvent(event);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Each show starts in BS mode, whatever was chosen last time.
    cbodatetype->setCurrentIndex(0);
    showCalendar();
    Button1->setFocus(Qt::OtherFocusReason);
}

bool TUptoDate_Frm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // A spin-box editor such as the QDateEdit holds typed text until it is interpreted. Committing
    // it here makes the date read on Set the one typed.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
        spin->interpretText();
    // Enter on the choice moves to the visible editor; Enter on an editor moves to Set. Returning
    // true swallows the key so the dialog's own Enter handling never runs.
    if (watched == cbodatetype)
        (bsMode() ? static_cast<QWidget*>(MaskEdit2) : DateTimePicker2)
            ->setFocus(Qt::TabFocusReason);
    else
        Button1->setFocus(Qt::TabFocusReason);
    return true;
}

void TUptoDate_Frm::setClicked() {
    if (!bsMode()) {
        // The AD date is stored as picked, with no calendar check.
        m_session.uptodate = DateTimePicker2->date();
        m_session.datetype = QStringLiteral("AD");
        accept();
        return;
    }
    try {
        // Any day of the calendar will do, also outside the fiscal years.
        const QString text = MaskEdit2->text();
        // An unknown BS date keeps the dialog open and leaves the session unchanged.
        if (!bsdateexists(text)) {
            m_prompter.information(QStringLiteral("Invalid Date/Date Range, Sorry!"));
            return;
        }
        // uptodate always holds the AD date. datetype only records which kind the user entered.
        m_session.uptodate = bstoad(text);
        m_session.datetype = QStringLiteral("BS");
        accept();
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
}

} // namespace orv
