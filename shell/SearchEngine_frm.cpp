/*
 * A search dialog that moves a grid's cursor to the next row in which any column contains the
 * typed text, ignoring case. gridsearch scans downward from the current row and reads each cell's
 * stored value as text through fieldtext. Find starts at the current row, Find Next first steps
 * one row forward, and Return in the text box acts as Find Next. dataset() picks which of three
 * grid pointers to search by QueryType, so the caller sets QueryType and the matching pointer
 * before showing the dialog, as showsearchdialog does.
 */
#include "SearchEngine_frm.h"

#include "Modal.h"

#include <QAbstractItemView>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace orv {

namespace {

// Without a current index the cursor counts as being on row 0.
int currentRow(const QAbstractItemView& grid) {
    const QModelIndex current = grid.currentIndex();
    return current.isValid() ? current.row() : 0;
}

int rowCount(const QAbstractItemView& grid) {
    return grid.model() ? grid.model()->rowCount() : 0;
}

// Puts the grid's cursor on the row, keeping the column it was in.
void moveTo(QAbstractItemView& grid, int row) {
    // Does nothing without a model or rows. The row is clamped, so -1 goes to 0 and 10 in a
    // five-row grid goes to 4.
    QAbstractItemModel* model = grid.model();
    if (!model || model->rowCount() == 0)
        return;
    row = std::clamp(row, 0, model->rowCount() - 1);
    // Without a current index the column is 0; a column past the model's last one is cut to the
    // last.
    const int column = std::max(grid.currentIndex().column(), 0);
    const QModelIndex target = model->index(row, std::min(column, model->columnCount() - 1));
    // With a selection model the whole row is selected, not only the cell.
    if (QItemSelectionModel* selection = grid.selectionModel())
        selection->setCurrentIndex(target,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        grid.setCurrentIndex(target);
    grid.scrollTo(target);
}

} // namespace

// Gives nullopt when there is no model or the value's type is not one listed below; such cells
// never match.
std::optional<QString> fieldtext(const QAbstractItemView& grid, int row, int column) {
    const QAbstractItemModel* model = grid.model();
    if (!model)
        return std::nullopt;
    // The stored value, not the shown one: amounts are shown grouped.
    const QVariant v = model->data(model->index(row, column), Qt::EditRole);
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // Up to 15 significant digits without grouping, so 1234.5 gives "1234.5".
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QDate:
        return QLocale().toString(v.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        // Date-times are matched on their date alone, in the system locale's short format.
        return QLocale().toString(v.toDateTime().date(), QLocale::ShortFormat);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return std::nullopt;
    }
}

bool containstext(const QString& text, const QString& part) {
    return text.contains(part, Qt::CaseInsensitive);
}

// Never wraps to the top. On the last row the row stops advancing and that row is checked again
// until the tries run out; with 5 rows and a start of 3, rows 3 and 4 are checked, then row 4
// three more times.
bool gridsearch(QAbstractItemView& grid, const QString& text) {
    const int rows = rowCount(grid);
    const int start = currentRow(grid);
    const int columns = grid.model() ? grid.model()->columnCount() : 0;
    // Screen updates are held off while the scan runs and restored before the cursor is moved back
    // after a miss.
    grid.setUpdatesEnabled(false);
    bool hit = false;
    int row = start;
    for (int tries = 0; tries < rows && !hit; ++tries) {
        for (int c = 0; c < columns && !hit; ++c) {
            const std::optional<QString> value = fieldtext(grid, row, c);
            hit = value && containstext(*value, text);
        }
        if (!hit && row < rows - 1)
            ++row;
    }
    if (hit)
        moveTo(grid, row);
    grid.setUpdatesEnabled(true);
    // After a miss the cursor goes to the row before the start, clamped to 0.
    if (!hit)
        moveTo(grid, start - 1);
    return hit;
}

TSearchEngine_frm::TSearchEngine_frm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SearchEngine_frm"));
    setWindowTitle(QStringLiteral("Search Engine"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);

    auto* bar = new QMenuBar(this);
    QAction* exit = bar->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("Exit"));
    exit->setShortcut(Qt::Key_Escape);
    connect(exit, &QAction::triggered, this, &QDialog::reject);

    txtsearch = new QLineEdit(this);
    txtsearch->setObjectName(QStringLiteral("txtsearch"));
    txtsearch->setMinimumWidth(260);
    txtsearch->installEventFilter(this);
    const auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Auto-default is off, so Return in the text box does not press a button; the event filter
        // handles it instead.
        b->setAutoDefault(false);
        return b;
    };
    btnFind = button(QStringLiteral("&Find"), "btnFind");
    btnFindNext = button(QStringLiteral("Find &Next"), "btnFindNext");
    btnFirst = button(QStringLiteral("Fir&st"), "btnFirst");
    btnLast = button(QStringLiteral("&Last"), "btnLast");
    connect(btnFind, &QPushButton::clicked, this, &TSearchEngine_frm::FindClick);
    connect(btnFindNext, &QPushButton::clicked, this, &TSearchEngine_frm::FindNextClick);
    connect(btnFirst, &QPushButton::clicked, this, &TSearchEngine_frm::FirstClick);
    connect(btnLast, &QPushButton::clicked, this, &TSearchEngine_frm::LastClick);

    auto* top = new QVBoxLayout(this);
    top->setMenuBar(bar);
    top->setContentsMargins(14, 10, 14, 12);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Search"), this);
    label->setBuddy(txtsearch);
    row->addWidget(label);
    row->addWidget(txtsearch, 1);
    top->addLayout(row);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnFind, btnFindNext, btnFirst, btnLast})
        buttons->addWidget(b);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
}

// "ADO" and "ADOPROC" pick their own pointers; any other QueryType gives SearchingQuery, which may
// be null.
QAbstractItemView* TSearchEngine_frm::dataset() const {
    if (QueryType == QLatin1String("ADO"))
        return SearchingADOQuery;
    if (QueryType == QLatin1String("ADOPROC"))
        return SearchingADOprocQuery;
    return SearchingQuery;
}

void TSearchEngine_frm::FindClick() {
    QAbstractItemView* grid = dataset();
    if (!grid)
        return;
    // No hit leaves the cursor where it was; the plain search has no step forward to undo.
    const int before = currentRow(*grid);
    if (!gridsearch(*grid, txtsearch->text()))
        moveTo(*grid, before);
}

void TSearchEngine_frm::FindNextClick() {
    QAbstractItemView* grid = dataset();
    if (!grid)
        return;
    const int before = currentRow(*grid);
    // moveTo clamps, so on the last row this step stays on that row.
    moveTo(*grid, before + 1);
    // On the last row the step forward goes nowhere, so the search starts on that row.
    if (!gridsearch(*grid, txtsearch->text()))
        moveTo(*grid, before);
}

void TSearchEngine_frm::FirstClick() {
    if (QAbstractItemView* grid = dataset())
        moveTo(*grid, 0);
}

void TSearchEngine_frm::LastClick() {
    if (QAbstractItemView* grid = dataset())
        moveTo(*grid, rowCount(*grid) - 1);
}

bool TSearchEngine_frm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtsearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter are consumed so that they run Find Next instead of reaching the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FindNextClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSearchEngine_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on the available area of the dialog's screen each time it is shown, then puts focus
    // in the search box.
    if (QScreen* desktop = screen())
        move(desktop->availableGeometry().center() - rect().center());
    txtsearch->setFocus();
}

void showsearchdialog(QAbstractItemView& grid, QWidget* parent) {
    TSearchEngine_frm dialog(parent);
    // "BDE" makes dataset() return SearchingQuery, the grid passed in, which must outlive the
    // modal run.
    dialog.QueryType = QStringLiteral("BDE");
    dialog.SearchingQuery = &grid;
    execModal(dialog);
}

} // namespace orv
