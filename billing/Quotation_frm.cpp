/*
 * Two list screens, one for quotations and one for quotation templates, each fill a grid from a
 * query model and open the quotation page to add or edit. Every action runs inside guarded, so a
 * thrown error becomes a message and the screen stays usable. The quotation list is refreshed by
 * its button and by every key released in the search box, with the box's text bound as :search.
 * The template list fills itself the first time it is shown. Editing reads the key column of the
 * current row (refno or sn) and stops with a message when the list is empty.
 */
#include "Quotation_frm.h"

#include "DataGrid.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "LookupDialog.h"
#include "Prompter.h"
#include "Quotations.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <functional>
#include <optional>

namespace orv {

namespace {

// The buttons are not auto-default, so pressing Enter in the search field does not click one. The
// object name lets findChild look the button up.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Escape is bound to a top-level menu action wired to reject, so both screens close the same way.
QAction* exitItem(QMenuBar* bar, QDialog* screen) {
    QAction* exit = bar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    QObject::connect(exit, &QAction::triggered, screen, &QDialog::reject);
    return exit;
}

// The current row's column; nothing when the list is empty.
std::optional<QString> currentText(const DataGrid& grid, const QSqlQueryModel& rows,
                                   const char* column) {
    // An empty model gives nullopt here, before currentRecord is reached. Callers can then tell
    // "no row" apart from a row whose column is blank.
    if (rows.rowCount() == 0)
        return std::nullopt;
    return recordText(currentRecord(grid, rows), column);
}

// Runs one of the screen's actions; no error leaves the handler.
template <class F> void guarded(Prompter& prompter, F&& f) {
    // Only std::exception and its subclasses are caught and shown; any other thrown type still
    // leaves the handler.
    try {
        f();
    } catch (const std::exception& e) {
        showError(prompter, e);
    }
}

// Releasing a key in the search field refreshes the list.
class KeyReleased : public QObject {
public:
    KeyReleased(QObject* parent, std::function<void()> action)
        : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Releases from auto-repeat are skipped. A held key therefore refreshes once, when it is
        // let go, and not once per repeat.
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            m_action();
        // The event is passed on and not consumed, so the line edit still receives the key.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// --- quotations ---

TQuotation_frm::TQuotation_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TQuotation_frm"));
    setWindowTitle(QStringLiteral("Quotation_frm"));

    auto* bar = new QMenuBar(this);
    QMenu* function = bar->addMenu(QStringLiteral("Function"));
    function->setObjectName(QStringLiteral("Function"));
    QAction* add = function->addAction(QStringLiteral("New"));
    add->setObjectName(QStringLiteral("New"));
    add->setShortcut(Qt::Key_F6);
    connect(add, &QAction::triggered, this, [this] { NewClick(); });
    QAction* edit = function->addAction(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setShortcut(Qt::Key_F2);
    connect(edit, &QAction::triggered, this, [this] { EditClick(); });
    exitItem(bar, this);

    btnrefresh = button(this, "btnrefresh", QStringLiteral("Refresh"));
    connect(btnrefresh, &QPushButton::clicked, this, [this] { RefreshClick(); });
    txtsearch = textField(this, "txtsearch", 100);
    txtsearch->setPlaceholderText(
        QStringLiteral("Search reference, client, address, attention or detail"));
    // The filter is parented to the dialog, which deletes it. Each non-repeat key release runs the
    // full list query with the current text.
    txtsearch->installEventFilter(new KeyReleased(this, [this] { RefreshClick(); }));
    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    m_rows = new QSqlQueryModel(this);
    DBGrid1->setSourceModel(m_rows);
    // A double-click on a row does the same as Edit (F2).
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { EditClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(btnrefresh);
    top->addWidget(new QLabel(QStringLiteral("Search"), this));
    top->addWidget(txtsearch, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    resize(1000, 560);
}

void TQuotation_frm::RefreshClick() {
    guarded(m_prompter, [this] {
        // :search is bound to the text exactly as typed, even when the box is empty; how it
        // matches rows is decided by quotationliststatement.
        fillModel(*m_rows, quotationliststatement(),
                  {{QStringLiteral(":search"), txtsearch->text()}});
        showColumns(*DBGrid1, *m_rows,
                    {{QStringLiteral("bs_date"), QStringLiteral("Date")},
                     {QStringLiteral("refno"), QStringLiteral("Ref No")},
                     {QStringLiteral("clientname"), QStringLiteral("Client Name")},
                     {QStringLiteral("address"), QStringLiteral("Address")},
                     {QStringLiteral("attn"), QStringLiteral("Attn")},
                     {QStringLiteral("detail"), QStringLiteral("Detail")},
                     {QStringLiteral("ddate"), QStringLiteral("AD Date")},
                     {QStringLiteral("userid"), QStringLiteral("User")}});
        // Widths are found by column name in the result record, so the order of columns in the
        // statement does not matter here. userid is not in the table and keeps its default width.
        const QSqlRecord r = m_rows->record();
        const std::pair<const char*, int> widths[] = {
            {"bs_date", 80}, {"refno", 110},  {"clientname", 200}, {"address", 140},
            {"attn", 110},   {"detail", 260}, {"ddate", 90}};
        for (const auto& [column, width] : widths)
            DBGrid1->setColumnWidth(r.indexOf(QLatin1String(column)), width);
    });
}

void TQuotation_frm::NewClick() {
    // The list is not refreshed here, so a new quotation appears in the grid after the next
    // Refresh.
    guarded(m_prompter, [this] { openquotationpage(m_prompter, QuotationPage::NewQuotation); });
}

void TQuotation_frm::EditClick() {
    guarded(m_prompter, [this] {
        // nullopt only when the grid has no rows; otherwise this is the refno of the highlighted
        // row.
        const std::optional<QString> ref = currentText(*DBGrid1, *m_rows, "refno");
        if (!ref) {
            m_prompter.information(
                QStringLiteral("Edit: no quotation is listed. Refresh the list and choose one."));
            return;
        }
        openquotationpage(m_prompter, QuotationPage::EditQuotation, *ref);
    });
}

// --- templates ---

TQuotationTemplate_Frm::TQuotationTemplate_Frm(Session& session, Prompter& prompter,
                                               QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TQuotationTemplate_Frm"));
    setWindowTitle(QStringLiteral("QuotationTemplate_Frm"));
    auto* bar = new QMenuBar(this);
    exitItem(bar, this);

    DBGrid1 = makeGrid(this, "DBGrid1", m_session);
    m_rows = new QSqlQueryModel(this);
    DBGrid1->setSourceModel(m_rows);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { EditClick(); });
    btnrefresh = button(this, "btnrefresh", QStringLiteral("&Refresh"));
    btnadd = button(this, "btnadd", QStringLiteral("&Add"));
    btnedit = button(this, "btnedit", QStringLiteral("&Edit"));
    connect(btnrefresh, &QPushButton::clicked, this, [this] { RefreshClick(); });
    connect(btnadd, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(btnedit, &QPushButton::clicked, this, [this] { EditClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnrefresh);
    buttons->addStretch(1);
    buttons->addWidget(btnadd);
    buttons->addWidget(btnedit);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(820, 500);
}

void TQuotationTemplate_Frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // m_opened makes the list load only on the first show. A later show, after the screen was
    // hidden, keeps the old rows until Refresh is pressed.
    if (m_opened)
        return;
    m_opened = true;
    RefreshClick();
}

void TQuotationTemplate_Frm::RefreshClick() {
    guarded(m_prompter, [this] {
        fillModel(*m_rows, quotationtemplatestatement());
        showColumns(*DBGrid1, *m_rows,
                    {{QStringLiteral("sn"), QStringLiteral("Sn")},
                     {QStringLiteral("title"), QStringLiteral("Title")},
                     {QStringLiteral("detail"), QStringLiteral("Detail")}});
        // These widths go by position, not name: columns 0 and 1 of the result get 50 and 240, so
        // they depend on the statement's column order.
        DBGrid1->setColumnWidth(0, 50);
        DBGrid1->setColumnWidth(1, 240);
    });
}

void TQuotationTemplate_Frm::AddClick() {
    guarded(m_prompter, [this] { openquotationpage(m_prompter, QuotationPage::NewTemplate); });
}

void TQuotationTemplate_Frm::EditClick() {
    guarded(m_prompter, [this] {
        // The template's key is its sn column, read as text and handed to the page as the template
        // to edit.
        const std::optional<QString> sn = currentText(*DBGrid1, *m_rows, "sn");
        if (!sn) {
            m_prompter.information(QStringLiteral("Edit: no template is listed. Add one first."));
            return;
        }
        // Nothing here refreshes the grid after the page returns, so an edit shows only after
        // Refresh.
        openquotationpage(m_prompter, QuotationPage::EditTemplate, *sn);
    });
}

} // namespace orv
