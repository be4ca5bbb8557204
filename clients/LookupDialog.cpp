#include "LookupDialog.h"

#include "DataGrid.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Prompter.h"
#include "StyledQueryModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace orv {

void fillModel(QSqlQueryModel& model, const QString& text, const QVariantMap& binds) {
    openModel(model, text, binds);
    while (model.canFetchMore())
        model.fetchMore();
}

void openModel(QSqlQueryModel& model, const QString& text, const QVariantMap& binds) {
    QSqlQuery q(mainDb());
    // A text without values runs as it is: one round trip instead of three. A connection
    // that went away fails before Qt is asked, which would only warn.
    if (!mainDb().isOpen() || (!binds.isEmpty() && !q.prepare(text))) {
        model.clear();
        throwQueryError(q, text);
    }
    for (auto it = binds.begin(); it != binds.end(); ++it)
        q.bindValue(it.key(), it.value());
    if (!(binds.isEmpty() ? q.exec(text) : q.exec())) {
        model.clear();
        throwQueryError(q, text);
    }
    model.setQuery(std::move(q));
}

void showColumns(DataGrid& grid, QSqlQueryModel& model, const QList<GridColumn>& columns) {
    const QSqlRecord r = model.record();
    QStringList names;
    names.reserve(r.count());
    for (int c = 0; c < r.count(); ++c)
        names << r.fieldName(c);
    // Of two columns with one name (a.paid-... as paid, a.*) the first is the one meant.
    QStringList seen;
    {
        // Each title would have the header measure itself again: it hears of them once.
        const QSignalBlocker quietTitles(model);
        for (int c = 0; c < names.size(); ++c) {
            const QString& name = names.at(c);
            const auto it =
                std::find_if(columns.begin(), columns.end(), [&](const GridColumn& col) {
                    return name.compare(col.field, Qt::CaseInsensitive) == 0;
                });
            const bool shown = it != columns.end() && !seen.contains(name, Qt::CaseInsensitive);
            seen << name;
            if (grid.isColumnHidden(c) == shown)
                grid.setColumnHidden(c, !shown);
            if (shown)
                model.setHeaderData(c, Qt::Horizontal, it->title.isEmpty() ? it->field : it->title);
        }
    }
    if (!names.isEmpty())
        emit model.headerDataChanged(Qt::Horizontal, 0, int(names.size()) - 1);
    // The statement's order may differ from the order the columns are listed in. The view
    // lays itself out again after every single move: once is enough.
    QHeaderView* h = grid.horizontalHeader();
    const QSignalBlocker quiet(h);
    int visual = 0;
    for (const GridColumn& col : columns)
        for (int c = 0; c < r.count(); ++c)
            if (!grid.isColumnHidden(c) &&
                names.at(c).compare(col.field, Qt::CaseInsensitive) == 0) {
                if (h->visualIndex(c) != visual)
                    h->moveSection(h->visualIndex(c), visual);
                ++visual;
                break;
            }
    grid.viewport()->update();
}

QSqlRecord currentRecord(const DataGrid& grid, const QSqlQueryModel& model) {
    if (model.rowCount() == 0)
        return {};
    QModelIndex index = grid.currentIndex();
    if (GridSortModel* sort = grid.sortModel(); sort && index.isValid())
        index = sort->mapToSource(index);
    if (!index.isValid()) {
        // Nothing picked: the first row as the grid shows it.
        const QModelIndex top = grid.model()->index(0, 0);
        index = grid.sortModel() ? grid.sortModel()->mapToSource(top) : top;
    }
    // A model reading its rows by pages knows them; the statement's result may not.
    if (const auto* styled = qobject_cast<const StyledQueryModel*>(&model))
        return styled->rowRecord(index.row());
    return model.record(index.row());
}

LookupDialog::LookupDialog(Prompter& prompter, const QString& caption, const QString& searchName,
                           QWidget* parent)
    : QDialog(parent), m_prompter(prompter) {
    setWindowTitle(caption);
    m_layout = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    m_function = m_menuBar->addMenu(tr("Function"));
    m_layout->setMenuBar(m_menuBar);

    m_search = new QLineEdit(this);
    m_search->setObjectName(searchName);
    m_search->setPlaceholderText(tr("Type to search"));
    // The name a refusal of what was typed gives the box.
    m_search->setAccessibleName(tr("Search"));
    m_search->setClearButtonEnabled(false);
    m_search->installEventFilter(this);
    m_searchRow = new QHBoxLayout;
    m_searchRow->addWidget(m_search, 1);
    m_layout->addLayout(m_searchRow);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    m_model = new StyledQueryModel(this);
    m_grid->setSourceModel(m_model);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { gridDoubleClicked(); });
    m_layout->addWidget(m_grid, 1);
}

void LookupDialog::done(int result) {
    takeResult();
    QDialog::done(result);
}

bool LookupDialog::fill(const QString& text, const QVariantMap& binds) {
    try {
        fillModel(*m_model, text, binds);
        return true;
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return false;
    }
}

QSqlRecord LookupDialog::current() const {
    return currentRecord(*m_grid, *m_model);
}

bool LookupDialog::searchKeyPressed(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_Down:
        m_grid->setFocus();
        return true;
    default:
        return false;
    }
}

bool LookupDialog::gridKeyPressed(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return true;
    }
    return false;
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_search)
            return searchKeyPressed(key);
        if (watched == m_grid)
            return gridKeyPressed(key);
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter has closed the dialog already by the time it is released.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return false;
        if (watched == m_search && !key->isAutoRepeat())
            search(m_search->text());
        else if (watched == m_grid)
            gridKeyReleased();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orv
