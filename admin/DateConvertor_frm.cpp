/*
 * A dialog that converts dates between Bikram Sambat and A.D. Pressing Enter in either box
 * converts its text into the other box and refreshes the labels with the BS month name, the long
 * A.D. date and the weekday. On showing, the dialog centres itself and starts from the session's
 * date. One event filter on both boxes handles Enter and keeps the focus in a box that was left
 * with a wrong text. DbError thrown by the calendar calls is shown through the prompter and is
 * never passed on.
 */
#include "DateConvertor_frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Prompter.h"
#include "Session.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orv {

namespace {

// The A.D. text layout, which matches MaskEdit2's "9999/99/99" mask, so a filled box reads like
// 2024/01/05.
const QString kAdFormat = QStringLiteral("yyyy/MM/dd");

// True only for a key press of Return or keypad Enter; key releases and every other event give
// false.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TDateConvertor_frm::TDateConvertor_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TDateConvertor_frm"));
    buildForm();
}

void TDateConvertor_frm::buildForm() {
    setWindowTitle(QStringLiteral("Date Query Utility"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSize(11);
    setFont(f);

    auto* menuBar = new QMenuBar(this);
    QAction* exit = menuBar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit1"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    MaskEdit1 = new BsDateEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new QLineEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    // The "_" after the semicolon marks unfilled places; a partly typed text fails
    // QDate::fromString, so adValid stays false until every digit is given.
    MaskEdit2->setInputMask(QStringLiteral("9999/99/99;_"));
    MaskEdit2->setMinimumWidth(MaskEdit1->sizeHint().width());
    auto line = [this](QLabel*& label, const char* name, Qt::Alignment align) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(align);
        QFont bold = font();
        bold.setBold(true);
        label->setFont(bold);
        label->setMinimumWidth(150);
    };
    line(FullName1, "FullName1", Qt::AlignLeft | Qt::AlignVCenter);
    line(FullName2, "FullName2", Qt::AlignRight | Qt::AlignVCenter);
    line(Days, "Days", Qt::AlignCenter);
    // Lowers the 150 that line() set, so only the weekday label is narrower.
    Days->setMinimumWidth(100);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("Bikram Sambat"), this), 0, 0);
    grid->addWidget(MaskEdit1, 0, 1);
    // The weekday spans both rows of the middle column, between the two calendars.
    grid->addWidget(Days, 0, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Julian (A.D.)"), this), 0, 3);
    grid->addWidget(MaskEdit2, 0, 4);
    grid->addWidget(FullName1, 1, 0, 1, 2);
    grid->addWidget(FullName2, 1, 3, 1, 2);

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menuBar);
    top->setContentsMargins(12, 8, 12, 10);
    top->addLayout(grid);
    top->setSizeConstraint(QLayout::SetFixedSize);

    MaskEdit1->installEventFilter(this);
    MaskEdit2->installEventFilter(this);
}

void TDateConvertor_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on the screen's usable area after the base class has handled the show.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    const QDate today = m_session.gDate;
    MaskEdit2->setText(today.toString(kAdFormat));
    // MaskEdit2 is filled before this block, so the A.D. date still shows if the BS conversion
    // throws.
    try {
        MaskEdit1->setText(adtobs(today));
        showLines(today);
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    MaskEdit1->setFocus(Qt::OtherFocusReason);
}

void TDateConvertor_frm::showLines(const QDate& day) {
    const QString bs = adtobs(day);
    // The offsets take the year from the first four characters of the BS text and the day from
    // characters nine and ten; the month's name comes from the A.D. day.
    FullName1->setText(bs.left(4) + QLatin1Char(' ') + nepalimonthname(day) + QLatin1Char(' ') +
                       bs.mid(8, 2));
    FullName2->setText(QLocale().toString(day, QStringLiteral("yyyy MMMM dd ")));
    Days->setText(QLocale().toString(day, QStringLiteral("dddd")));
}

bool TDateConvertor_frm::bsValid() const {
    return bsdateexists(MaskEdit1->text());
}

bool TDateConvertor_frm::adValid() const {
    return QDate::fromString(MaskEdit2->text(), kAdFormat).isValid();
}

void TDateConvertor_frm::bsEntered() {
    // A text without a calendar row stays where it is to be put right.
    if (!bsValid())
        return;
    const QDate day = bstoad(MaskEdit1->text());
    MaskEdit2->setText(day.toString(kAdFormat));
    showLines(day);
    MaskEdit2->setFocus(Qt::TabFocusReason);
}

// An invalid or unfinished text leaves both boxes and labels unchanged.
void TDateConvertor_frm::adEntered() {
    const QDate day = QDate::fromString(MaskEdit2->text(), kAdFormat);
    if (!day.isValid())
        return;
    showLines(day);
    MaskEdit1->setText(adtobs(day));
    MaskEdit1->setFocus(Qt::TabFocusReason);
}

bool TDateConvertor_frm::eventFilter(QObject* watched, QEvent* event) {
    try {
        if (isEnter(event)) {
            if (watched == MaskEdit1)
                bsEntered();
            else if (watched == MaskEdit2)
                adEntered();
            // Enter is swallowed for any watched object, so it never reaches the dialog's own
            // Enter handling.
            return true;
        }
        // Focus lost while the dialog is hidden or closing is left alone.
        if (event->type() == QEvent::FocusOut && isVisible()) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching windows or opening a popup does not count as leaving the box.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return QDialog::eventFilter(watched, event);
            // A box left with a wrong text takes the focus back, unless the other box is
            // wrong as well (a day beyond the calendar), which would send it to and fro.
            QWidget* back = nullptr;
            if (watched == MaskEdit1 && !bsValid() && adValid())
                back = MaskEdit1;
            else if (watched == MaskEdit2 && !adValid() && bsValid())
                back = MaskEdit2;
            if (back)
                QTimer::singleShot(0, back, [back] {
                    if (back->isVisible())
                        back->setFocus(Qt::OtherFocusReason);
                });
        }
    } catch (const DbError& e) {
        showError(m_prompter, e);
        // After a shown error the event is consumed.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orv
