#include "EmployeeAtt_frm.h"

#include "BsDateEdit.h"
#include "Calendar.h"
#include "ConfigLookups.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Prompter.h"
#include "Session.h"
#include "VisitFunction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

TEmployeeAtt_frm::TEmployeeAtt_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("EmployeeAtt_frm"));
    setWindowTitle(QStringLiteral("EmployeeAtt_frm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cboemp = new QComboBox(this);
    cboemp->setObjectName(QStringLiteral("cboemp"));
    cboemp->setMinimumContentsLength(22);
    cboemp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtbs_date = new BsDateEdit(this);
    txtbs_date->setObjectName(QStringLiteral("txtbs_date"));
    txtin_time = new QLineEdit(this);
    txtin_time->setObjectName(QStringLiteral("txtin_time"));
    txtin_time->setInputMask(QStringLiteral("99:99"));
    txtin_time->setFixedWidth(
        txtin_time->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    txtremarks = new QLineEdit(this);
    txtremarks->setObjectName(QStringLiteral("txtremarks"));
    txtremarks->setMaxLength(100);
    chkleave = new QCheckBox(QStringLiteral("Leave"), this);
    chkleave->setObjectName(QStringLiteral("chkleave"));
    btnsave = new QPushButton(QStringLiteral("Save"), this);
    btnsave->setObjectName(QStringLiteral("btnsave"));
    btnsave->setAutoDefault(false);
    btnsave->setMinimumWidth(90);
    connect(btnsave, &QPushButton::clicked, this, &TEmployeeAtt_frm::SaveClick);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(10);
    g->setVerticalSpacing(8);
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(label(QStringLiteral("Employee"), cboemp), 0, 0);
    g->addWidget(cboemp, 0, 1, 1, 2);
    g->addWidget(label(QStringLiteral("Date"), txtbs_date), 1, 0);
    g->addWidget(txtbs_date, 1, 1);
    g->addWidget(DateTimePicker1, 1, 2);
    g->addWidget(label(QStringLiteral("In Time"), txtin_time), 2, 0);
    g->addWidget(txtin_time, 2, 1, Qt::AlignLeft);
    g->addWidget(label(QStringLiteral("Remarks"), txtremarks), 3, 0);
    g->addWidget(txtremarks, 3, 1, 1, 2);
    g->addWidget(chkleave, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnsave);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(18, 14, 18, 14);
    top->addLayout(g);
    top->addSpacing(6);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);

    const auto to = [](QWidget* w) { return [w] { w->setFocus(); }; };
    m_enter[cboemp] = to(txtbs_date);
    m_enter[txtbs_date] = to(txtin_time);
    m_enter[txtin_time] = to(txtremarks);
    m_enter[txtremarks] = to(chkleave);
    m_enter[chkleave] = to(btnsave);
    m_enter[DateTimePicker1] = to(txtbs_date);
    for (QObject* w : m_enter.keys())
        w->installEventFilter(this);
}

void TEmployeeAtt_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    loadUsers();
    DateTimePicker1->setDate(m_session.gDate);
    txtbs_date->setText(adtobs(m_session.gDate));
    cboemp->setFocus();
}

// Every active user is listed; the device's codes stay with the entries.
void TEmployeeAtt_frm::loadUsers() {
    cboemp->clear();
    try {
        SqlQuery q;
        q.exec(visitqueries::deviceUsers());
        while (q.next())
            cboemp->addItem(q.value(QStringLiteral("username")).toString(),
                            q.value(QStringLiteral("emp_code")));
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
}

bool TEmployeeAtt_frm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const auto it = m_enter.constFind(watched);
            if (it != m_enter.constEnd()) {
                (*it)();
                return true;
            }
        }
        break;
    }
    case QEvent::FocusOut: {
        // Leaving for another window (a message) is not leaving the field.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            break;
        if (watched == txtbs_date) {
            if (!bsdateexists(txtbs_date->text())) {
                txtbs_date->setFocus();
                break;
            }
            DateTimePicker1->setDate(bstoad(txtbs_date->text()));
        } else if (watched == DateTimePicker1) {
            txtbs_date->setText(adtobs(DateTimePicker1->date()));
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TEmployeeAtt_frm::SaveClick() {
    try {
        save();
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const DbError*>(&e);
        m_prompter.information(db ? db->message() : QString::fromLocal8Bit(e.what()));
    }
}

void TEmployeeAtt_frm::save() {
    if (txtremarks->text().isEmpty())
        return;
    // Without a user there is no line to write.
    if (cboemp->currentIndex() < 0)
        return;
    const int code = cboemp->currentData().toInt();
    // The BS field is the date kept; the picker follows it.
    if (!bsdateexists(txtbs_date->text())) {
        txtbs_date->setFocus();
        return;
    }
    const QDate day = bstoad(txtbs_date->text());
    const Dialect d = Dialect::of(m_session);
    if (attendancelogexists(d, code, day)) {
        m_prompter.information(QStringLiteral("Already Time Exists"));
        return;
    }
    const QDate today = servertoday(d);
    if (std::abs(day.daysTo(today)) > 7) {
        m_prompter.information(QStringLiteral("Only Weekly Date Accepted"));
        return;
    }
    if (!isclocktime(txtin_time->text())) {
        m_prompter.information(QStringLiteral("Invalid Time"));
        txtin_time->setFocus();
        return;
    }
    if (m_prompter.question(QStringLiteral("All Information Correct"),
                            QStringLiteral("Employee Time"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    if (mode == QLatin1String("Insert")) {
        Transaction t;
        attendancelogsave(
            {code, day, txtin_time->text(), txtremarks->text(), chkleave->isChecked()});
        t.commit();
    }
    accept();
}

} // namespace orv
