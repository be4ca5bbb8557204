/*
 * Sets the session's report date range, either as BS or AD dates or as one whole month of a fiscal
 * year. Controls for all four combinations share two grid cells, and showMode shows the pair
 * matching the two pick lists. Each time the dialog is shown it returns to BS by date, centres
 * itself, and activate refills the year and month lists and the date fields from the session.
 * Enter steps through the fields via the event filter and ends by clicking Set; setClicked turns a
 * month into dates, checks order and fiscal bounds, writes fromdate, todate and datetype to the
 * session, and accepts.
 */
#include "DateRangeFrm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "DataModule.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Fields.h"
#include "Prompter.h"
#include "Session.h"
#include "ShellFunction.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orv {

namespace {

// A fixed pick list, named so it can be found by object name.
QComboBox* pickList(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    return c;
}

// A date field with a calendar popup, shown as day/month/year.
QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

} // namespace

TDateRangeFrm::TDateRangeFrm(Session& session, DataModule& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_dm(dm), m_prompter(prompter) {
    setObjectName(QStringLiteral("DateRangeFrm"));
    buildForm();
}

void TDateRangeFrm::buildForm() {
    setWindowTitle(QStringLiteral("Date Range"));
    // Neither a close box nor a way to cancel: "&Set" is the only way out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);

    auto* menu = new QMenuBar(this);
    QMenu* function = menu->addMenu(QStringLiteral("Function"));
    QAction* reconnectItem = function->addAction(QStringLiteral("Reconnect"));
    reconnectItem->setObjectName(QStringLiteral("Reconnect"));
    // F5 reopens the main database under the session's alias without leaving the dialog.
    reconnectItem->setShortcut(Qt::Key_F5);
    connect(reconnectItem, &QAction::triggered, this, &TDateRangeFrm::reconnect);

    cbodatetype = pickList(this, "cbodatetype");
    cbodatetype->addItems({QStringLiteral("BS"), QStringLiteral("AD")});
    cbo_by_date_month = pickList(this, "cbo_by_date_month");
    cbo_by_date_month->addItems({QStringLiteral("Date"), QStringLiteral("Month")});
    lbl_from = new QLabel(QStringLiteral("From"), this);
    lbl_from->setObjectName(QStringLiteral("lbl_from"));
    lbl_to = new QLabel(QStringLiteral("To"), this);
    lbl_to->setObjectName(QStringLiteral("lbl_to"));
    MaskEdit1 = new BsDateEdit(this);
    MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
    MaskEdit2 = new BsDateEdit(this);
    MaskEdit2->setObjectName(QStringLiteral("MaskEdit2"));
    DateTimePicker1 = datePicker(this, "DateTimePicker1");
    DateTimePicker2 = datePicker(this, "DateTimePicker2");
    cboyear = pickList(this, "cboyear");
    cbomonth = pickList(this, "cbomonth");
    cboeng_year = pickList(this, "cboeng_year");
    cboeng_month = pickList(this, "cboeng_month");
    Button1 = new QPushButton(QStringLiteral("&Set"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(false);
    Button1->setMinimumWidth(90);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("Date Type"), this), 0, 0);
    grid->addWidget(cbodatetype, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("By Date/Month"), this), 1, 0);
    grid->addWidget(cbo_by_date_month, 1, 1);
    grid->addWidget(lbl_from, 2, 0);
    grid->addWidget(lbl_to, 3, 0);
    // One control of each pair is visible at a time, so they share their cell.
    for (QWidget* w : {static_cast<QWidget*>(MaskEdit1), static_cast<QWidget*>(DateTimePicker1),
                       static_cast<QWidget*>(cboyear), static_cast<QWidget*>(cboeng_year)})
        grid->addWidget(w, 2, 1);
    for (QWidget* w : {static_cast<QWidget*>(MaskEdit2), static_cast<QWidget*>(DateTimePicker2),
                       static_cast<QWidget*>(cbomonth), static_cast<QWidget*>(cboeng_month)})
        grid->addWidget(w, 3, 1);
    grid->setColumnMinimumWidth(1, 170);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(menu);
    top->setContentsMargins(18, 12, 18, 14);
    top->addLayout(grid);
    top->addSpacing(6);
    top->addLayout(buttons);
    // A fixed size follows the contents, so the dialog resizes as the visible controls and label
    // texts change.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // Every input gets the filter so that Enter moves on instead of reaching the dialog.
    for (QWidget* w :
         {static_cast<QWidget*>(cbodatetype), static_cast<QWidget*>(cbo_by_date_month),
          static_cast<QWidget*>(MaskEdit1), static_cast<QWidget*>(MaskEdit2),
          static_cast<QWidget*>(DateTimePicker1), static_cast<QWidget*>(DateTimePicker2),
          static_cast<QWidget*>(cboyear), static_cast<QWidget*>(cbomonth),
          static_cast<QWidget*>(cboeng_year), static_cast<QWidget*>(cboeng_month)})
        w->installEventFilter(this);

    // In date mode the session's dates are reloaded into the pair now shown, so edits made in the
    // hidden pair do not carry over; conversion errors are shown rather than leaving the slot.
    const auto changed = [this] {
        showMode();
        if (monthMode())
            return;
        try {
            reloadDates();
        } catch (const std::exception& e) {
            showError(m_prompter, e);
        }
    };
    // activated fires only on a user's choice, not on the setCurrentIndex calls in showEvent and
    // activate.
    connect(cbodatetype, &QComboBox::activated, this, changed);
    connect(cbo_by_date_month, &QComboBox::activated, this, changed);
    connect(Button1, &QPushButton::clicked, this, &TDateRangeFrm::setClicked);
    showMode();
}

bool TDateRangeFrm::bsMode() const {
    // Any text but "AD" counts as BS.
    return cbodatetype->currentText() != QLatin1String("AD");
}

bool TDateRangeFrm::monthMode() const {
    return cbo_by_date_month->currentText() == QLatin1String("Month");
}

// The field Enter moves to from either pick list.
QWidget* TDateRangeFrm::firstField() const {
    if (monthMode())
        return bsMode() ? static_cast<QWidget*>(cboyear) : cboeng_year;
    return bsMode() ? static_cast<QWidget*>(MaskEdit1) : DateTimePicker1;
}

void TDateRangeFrm::showMode() {
    const bool bs = bsMode();
    const bool month = monthMode();
    MaskEdit1->setVisible(bs && !month);
    MaskEdit2->setVisible(bs && !month);
    DateTimePicker1->setVisible(!bs && !month);
    DateTimePicker2->setVisible(!bs && !month);
    cboyear->setVisible(bs && month);
    cbomonth->setVisible(bs && month);
    cboeng_year->setVisible(!bs && month);
    cboeng_month->setVisible(!bs && month);
    lbl_from->setText(month ? QStringLiteral("Year") : QStringLiteral("From"));
    lbl_to->setText(month ? QStringLiteral("Month") : QStringLiteral("To"));
}

void TDateRangeFrm::reloadDates() {
    if (bsMode()) {
        MaskEdit1->setText(adtobs(m_session.fromdate));
        MaskEdit2->setText(adtobs(m_session.todate));
    } else {
        DateTimePicker1->setDate(m_session.fromdate);
        DateTimePicker2->setDate(m_session.todate);
    }
}

void TDateRangeFrm::showEvent(QShowEvent* event) {
    // Clears the outcome of an earlier run, so result() reflects only this showing.
    setResult(0);
    cbo_by_date_month->setCurrentIndex(0);
    QDialog::showEvent(event);
    // Centres on m_centreOn when it is visible, else on the screen's free area; with neither, the
    // position stays.
    const QRect area = m_centreOn && m_centreOn->isVisible() ? m_centreOn->frameGeometry()
                       : screen()                            ? screen()->availableGeometry()
                                                             : QRect();
    // Puts the dialog's centre on the area's: an area of 1920x1040 at the origin has centre
    // (959,519), a 300x200 dialog has (149,99), so it moves to (810,420).
    if (area.isValid())
        move(area.center() - rect().center());
    activate();
}

void TDateRangeFrm::activate() {
    try {
        cboyear->clear();
        cboeng_year->clear();
        // Both year lists get one entry per fiscal year start at the same index; an invalid AD
        // start gives an empty entry, which setClicked rejects.
        for (const FiscalYearStart& fy : fiscalyearstarts()) {
            cboeng_year->addItem(fy.adStart.isValid() ? QString::number(fy.adStart.year())
                                                      : QString());
            cboyear->addItem(fy.bsStart.left(4));
        }
        cbomonth->clear();
        cboeng_month->clear();
        for (const NepaliMonthRow& m : nepalimonths()) {
            // Each month entry starts with its serial; setClicked reads the first two characters
            // as the month number.
            cboeng_month->addItem(m.serial + QLatin1Char(' ') + m.engMonth);
            cbomonth->addItem(m.serial + QLatin1Char(' ') + m.monthName);
        }
        const QDate today = m_session.gDate;
        const QString bs = adtobs(today);
        selectText(cboeng_year, today.isValid() ? QString::number(today.year()) : QString());
        // Today as month number and English name, to match an entry built from serial and English
        // month.
        selectText(cboeng_month,
                   QLocale(QLocale::English).toString(today, QStringLiteral("MM MMMM")));
        selectText(cboyear, bs.left(4));
        // Characters 5 and 6 of the BS text are taken as the month, following the four-digit year
        // and a separator.
        selectText(cbomonth, bs.mid(5, 2) + QLatin1Char(' ') + nepalimonthname(today));

        DateTimePicker1->setDate(m_session.fromdate);
        DateTimePicker2->setDate(m_session.todate);
        MaskEdit1->setText(adtobs(m_session.fromdate));
        MaskEdit2->setText(adtobs(m_session.todate));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
    // Every showing starts on BS, matching the date mode set in showEvent.
    cbodatetype->setCurrentIndex(0);
    showMode();
    Button1->setFocus(Qt::OtherFocusReason);
}

bool TDateRangeFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Commits text typed into a date edit before focus moves or Set reads its date.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched))
        spin->interpretText();
    // Enter on either pick list goes to the first field, on the first of a pair to its second; on
    // any other field it clicks Set.
    if (watched == cbodatetype || watched == cbo_by_date_month)
        firstField()->setFocus(Qt::TabFocusReason);
    else if (watched == MaskEdit1)
        MaskEdit2->setFocus(Qt::TabFocusReason);
    else if (watched == DateTimePicker1)
        DateTimePicker2->setFocus(Qt::TabFocusReason);
    else if (watched == cboyear)
        cbomonth->setFocus(Qt::TabFocusReason);
    else if (watched == cboeng_year)
        cboeng_month->setFocus(Qt::TabFocusReason);
    else {
        if (watched == DateTimePicker2)
            Button1->setFocus(Qt::TabFocusReason);
        Button1->click();
    }
    // Enter is consumed in every case, so it never reaches the dialog's own key handling.
    return true;
}

void TDateRangeFrm::setClicked() {
    const Dialect dialect = Dialect::of(m_session);
    try {
        if (monthMode()) {
            // A month of no year lies in no fiscal year.
            if ((bsMode() ? cboyear : cboeng_year)->currentText().trimmed().isEmpty()) {
                m_prompter.warning(QStringLiteral("The Date is beyond Fiscal Period"));
                return;
            }
            // For example year 2080 and month "04 ..." give "2080/04"; its first and last days are
            // written back as BS text into the date fields.
            if (bsMode()) {
                const QString month =
                    cboyear->currentText() + QLatin1Char('/') + cbomonth->currentText().left(2);
                MaskEdit1->setText(adtobs(bsmonthfirst(dialect, month)));
                MaskEdit2->setText(adtobs(bsmonthlast(dialect, month)));
            } else {
                const QString month = cboeng_year->currentText() + QLatin1Char('/') +
                                      cboeng_month->currentText().left(2);
                const QDate first = admonthfirst(dialect, month);
                const QDate last = admonthlast(dialect, month);
                // An AD month the conversion cannot place gives invalid dates and is rejected
                // here.
                if (!first.isValid() || !last.isValid()) {
                    m_prompter.information(QStringLiteral("Invalid Date Range, Sorry!"));
                    return;
                }
                DateTimePicker1->setDate(first);
                DateTimePicker2->setDate(last);
            }
        }

        // Month mode has already filled the date fields, so both modes go through the same checks
        // below.
        if (!bsMode()) {
            const QDate from = DateTimePicker1->date();
            const QDate to = DateTimePicker2->date();
            if (to < from) {
                m_prompter.information(QStringLiteral("Invalid Date Range, Sorry!"));
                return;
            }
            // The whole range must lie between the first fiscal year's start and the fiscal year's
            // end.
            if (from < m_session.firstfystart || to > m_session.fyend) {
                m_prompter.warning(QStringLiteral("The Date is beyond Fiscal Period"));
                return;
            }
            m_session.fromdate = from;
            m_session.todate = to;
            m_session.datetype = QStringLiteral("AD");
            accept();
            return;
        }

        const QString from = MaskEdit1->text();
        const QString to = MaskEdit2->text();
        // BS dates are compared as text, which orders them only while both use the same
        // zero-padded year, month and day layout.
        if (from > to || !bsdateexists(from) || !bsdateexists(to)) {
            m_prompter.information(QStringLiteral("Invalid Date/Date Range, Sorry!"));
            return;
        }
        const QDate adFrom = bstoad(from);
        const QDate adTo = bstoad(to);
        if (adFrom < m_session.firstfystart || adTo > m_session.fyend) {
            m_prompter.warning(QStringLiteral("The Date is beyond Fiscal Period"));
            return;
        }
        // The session always holds AD dates; datetype records which calendar the user picked.
        m_session.fromdate = adFrom;
        m_session.todate = adTo;
        m_session.datetype = QStringLiteral("BS");
        accept();
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TDateRangeFrm::reconnect() {
    m_dm.opendatabase(DataModule::Main, m_session.alias);
}

} // namespace orv
