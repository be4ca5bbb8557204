/*
 * Runs the cheque slip setup screen: a grid of stored layouts beside the account code, its name
 * and one field per position. The first showing fills the fields with each column's initial value
 * and loads the grid. Choosing a grid row reads that account's stored layout into the fields, and
 * finishing an edit of the code looks up the account name. Update gathers the texts into a
 * ChequeSlipSetup, shows the first refusal, asks for confirmation, posts and reloads the grid on
 * success. m_fields is indexed by Position, in the same order as ChequeSlipLayout::columns().
 */
#include "ChequeSlipPrintSetup_frm.h"

#include "Amount.h"
#include "DataGrid.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "PostingReport.h"
#include "Prompter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

TChequeSlipPrintSetup_frm::TChequeSlipPrintSetup_frm(Session& session, Prompter& prompter,
                                                     QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TChequeSlipPrintSetup_frm"));
    setWindowTitle(QStringLiteral("Cheque Slip Print Setup"));
    buildScreen();
}

// Closing takes the focus from the fields: nothing of this screen may answer then.
TChequeSlipPrintSetup_frm::~TChequeSlipPrintSetup_frm() {
    // editingFinished can fire as the code field loses focus during teardown; cutting its links to
    // this keeps showAccountName from running on a dialog being destroyed.
    txtac_code->disconnect(this);
}

void TChequeSlipPrintSetup_frm::buildScreen() {
    auto* bar = new QMenuBar(this);
    addExitItem(bar, this);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    m_rows = new QSqlQueryModel(this);
    DBGrid1->setSourceModel(m_rows);
    DBGrid1->setMinimumWidth(300);
    connect(DBGrid1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { rowChosen(index); });
    // A click chooses a row at once, but a current-row change counts only while the grid has
    // focus. Keyboard movement in the grid loads rows; a model reset or a move made in code does
    // not.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (DBGrid1->hasFocus())
                    rowChosen(index);
            });

    auto* fields = new QGroupBox(this);
    auto* g = new QGridLayout(fields);
    txtac_code = textField(fields, "txtac_code", 9);
    txtac_code->setMaximumWidth(90);
    txtparticular = textField(fields, "txtparticular", 0, true);
    // Kept out of the Tab order, and not linked in the Enter chain; it only shows the name found
    // for the code.
    txtparticular->setFocusPolicy(Qt::NoFocus);
    g->addWidget(new QLabel(QStringLiteral("Ac Code"), fields), 0, 0);
    auto* account = new QHBoxLayout;
    account->addWidget(txtac_code);
    account->addWidget(txtparticular, 1);
    g->addLayout(account, 0, 1, 1, 3);
    connect(txtac_code, &QLineEdit::editingFinished, this, [this] { showAccountName(); });

    // Top margin first, then each text's top and left side by side, then the date digits.
    const auto& cols = ChequeSlipLayout::columns();
    for (int i = 0; i < ChequeSlipLayout::Count; ++i) {
        QLineEdit* f = textField(fields, cols[size_t(i)].field, 12);
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        f->setMaximumWidth(90);
        m_fields[size_t(i)] = f;
        int row;
        int col;
        // Index 0 (top margin) takes row 1 alone, and indices 1 to 16 fill rows 2 to 9, two to a
        // row. For example, i=1 goes to row 2 col 0, i=2 to row 2 col 1, and i=16 to row 9 col 1.
        // The digits follow: Day1 is 17, so row = 10 + (i-17)/2, which puts Day1 at row 10 col 0
        // and Year4 (i=24) at row 13 col 1.
        if (i == 0) {
            row = 1;
            col = 0;
        } else if (i < ChequeSlipLayout::Day1) {
            row = 2 + (i - 1) / 2;
            col = (i - 1) % 2;
        } else {
            row = 2 + (ChequeSlipLayout::Day1 - 1) / 2 + (i - ChequeSlipLayout::Day1) / 2;
            col = (i - ChequeSlipLayout::Day1) % 2;
        }
        // Each caption takes grid column col*2 and its field col*2+1, so the pairs fill columns 0
        // to 3.
        g->addWidget(new QLabel(QLatin1String(cols[size_t(i)].caption), fields), row, col * 2);
        g->addWidget(f, row, col * 2 + 1);
    }
    g->setColumnMinimumWidth(2, 130);

    btnupdate = new QPushButton(QStringLiteral("&Update"), this);
    btnupdate->setObjectName(QStringLiteral("btnupdate"));
    // With auto-default off, Enter in a field follows the EnterChain rather than pressing a
    // button.
    btnupdate->setAutoDefault(false);
    btnclose = new QPushButton(QStringLiteral("&Close"), this);
    btnclose->setObjectName(QStringLiteral("btnclose"));
    btnclose->setAutoDefault(false);
    connect(btnupdate, &QPushButton::clicked, this, [this] { UpdateClick(); });
    connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnupdate);
    buttons->addWidget(btnclose);

    auto* right = new QVBoxLayout;
    right->addWidget(fields);
    right->addStretch(1);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(DBGrid1, 1);
    body->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(body);

    // Enter walks the account code, every position field in column order, then Update, so a whole
    // layout can be typed without the mouse.
    auto* enter = new EnterChain(this);
    enter->link(txtac_code, m_fields[0]);
    for (int i = 0; i + 1 < ChequeSlipLayout::Count; ++i)
        enter->link(m_fields[size_t(i)], m_fields[size_t(i) + 1]);
    enter->link(m_fields[ChequeSlipLayout::Count - 1], btnupdate);
    resize(900, 520);
}

void TChequeSlipPrintSetup_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing sets the defaults and loads the grid; later showings keep what the
    // user typed.
    if (m_opened)
        return;
    m_opened = true;
    setDefaults();
    loadGrid();
    txtac_code->setFocus(Qt::OtherFocusReason);
}

void TChequeSlipPrintSetup_frm::setDefaults() {
    const auto& cols = ChequeSlipLayout::columns();
    for (int i = 0; i < ChequeSlipLayout::Count; ++i)
        m_fields[size_t(i)]->setText(QLatin1String(cols[size_t(i)].initial));
}

void TChequeSlipPrintSetup_frm::loadGrid() {
    try {
        fillModel(*m_rows, chequeslipsetuplist());
        showColumns(*DBGrid1, *m_rows,
                    {{QStringLiteral("ac_code"), QStringLiteral("Ac Code")},
                     {QStringLiteral("particular"), QStringLiteral("Particular")}});
        DBGrid1->setColumnWidth(0, 70);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TChequeSlipPrintSetup_frm::rowChosen(const QModelIndex& index) {
    if (!index.isValid())
        return;
    // The grid shows a sorted proxy, so the view index is mapped to the source row before the
    // record is read.
    const QSqlRecord row = m_rows->record(DBGrid1->sortModel()->mapToSource(index).row());
    try {
        // The fields come from a fresh read of the stored row, not the grid's copy; a row gone
        // since the grid loaded leaves the fields untouched.
        const std::optional<ChequeSlipLayout> l =
            ChequeSlipLayout::read(row.value(QStringLiteral("ac_code")).toInt());
        if (!l)
            return;
        txtac_code->setText(QString::number(l->acCode));
        txtparticular->setText(recordText(row, "particular"));
        for (int i = 0; i < ChequeSlipLayout::Count; ++i)
            m_fields[size_t(i)]->setText(formatamount(
                Amount::parse(QString::number(l->at[size_t(i)], 'f', 4)).value_or(Amount())));
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TChequeSlipPrintSetup_frm::showAccountName() {
    // The same one-to-nine-digit test as validate(); a code that fails it clears the name without
    // a query.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,9}$"));
    const QString code = txtac_code->text().trimmed();
    if (!whole.match(code).hasMatch()) {
        txtparticular->clear();
        return;
    }
    try {
        txtparticular->setText(
            scalar(QStringLiteral("select particular from ac_code where ac_code=:ac_code"),
                   {{QStringLiteral(":ac_code"), code.toInt()}})
                .toString());
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void TChequeSlipPrintSetup_frm::UpdateClick() {
    ChequeSlipSetup s;
    s.acCode = txtac_code->text();
    for (int i = 0; i < ChequeSlipLayout::Count; ++i)
        s.texts[size_t(i)] = m_fields[size_t(i)]->text();
    // A true return means a refusal was shown; nothing is asked or written while any field is
    // refused.
    if (showFirstRefusal(this, m_prompter, s.validate()))
        return;
    // The last argument makes No the default answer, so only an explicit Yes posts.
    if (m_prompter.question(QStringLiteral("Are You Sure"),
                            QStringLiteral("Update Cheque Slip Setup"), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        s.post();
    } catch (const std::exception& e) {
        // An account's row may be there from before: its presence tells nothing.
        reportFailedPost(
            this, m_prompter, e, QStringLiteral("The cheque slip setup was not updated."),
            [] { return std::optional<bool>(); }, mainDb());
        return;
    }
    // Reloaded only after a successful post, so the grid shows the rows as now stored.
    loadGrid();
}

} // namespace orv
