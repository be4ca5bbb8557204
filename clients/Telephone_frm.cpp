/*
 * Browses the telephone directory: a search field with navigation buttons, a grid, a read-only
 * note pane, and Add, Edit and Delete buttons. Each key released in the search field re-runs
 * telephonelist into the model and re-applies the titles and widths; the grid's current row drives
 * the note pane. Add and Edit open TTelephoneSetup_frm modally, then reload the full list and move
 * to the saved entry. Client rows (type "C") cannot be edited or deleted here. wraptext breaks a
 * note into lines for the double-click message.
 */
#include "Telephone_frm.h"

#include "DataAccess.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "LookupDialog.h"
#include "Modal.h"
#include "Prompter.h"
#include "Session.h"
#include "StyledQueryModel.h"
#include "TelephoneFunction.h"
#include "TelephoneSetup_frm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

// Breaks lines longer than maxCol after their last tab, space or hyphen. The break character stays
// at the end of the line, the break characters after it are skipped, and CRLF is inserted. Example
// with maxCol 5: "aaa bbb ccc" gives "aaa \r\nbbb \r\nccc".
QString wraptext(const QString& text, int maxCol) {
    static const QString breakChars = QStringLiteral("\t -");
    static const QString crlf = QStringLiteral("\r\n");
    QString out;
    qsizetype lineStart = 0;
    qsizetype breakAt = -1;
    for (qsizetype pos = 0; pos < text.size(); ++pos) {
        // The CRLF is copied through, the count starts again after it, and pos skips the '\n'.
        if (text.mid(pos, 2) == crlf) {
            // A line break of the text's own starts the count again.
            out += text.mid(lineStart, pos + 2 - lineStart);
            lineStart = pos + 2;
            breakAt = -1;
            ++pos;
            continue;
        }
        if (breakChars.contains(text.at(pos)))
            breakAt = pos;
        // A break only counts if it lies after the line's start; a word with no such break, such
        // as "abcdefgh" with maxCol 5, stays whole and runs over.
        if (pos - lineStart + 1 > maxCol && breakAt > lineStart) {
            out += text.mid(lineStart, breakAt + 1 - lineStart);
            qsizetype next = breakAt + 1;
            while (next < text.size() && breakChars.contains(text.at(next)))
                ++next;
            // If only break characters remain, no CRLF is added after the last piece.
            if (next < text.size())
                out += crlf;
            lineStart = next;
            breakAt = -1;
            // When the skipped break characters reach past pos, the loop carries on after them
            // rather than reading them again.
            pos = std::max(pos, next - 1);
        }
    }
    return out + text.mid(lineStart);
}

TTelephone_frm::TTelephone_frm(Session& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TTelephone_frm"));
    setWindowTitle(tr("Telephone"));
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    addExitItem(menuBar, this, tr("Exit"), QStringLiteral("Exit1"));
    layout->setMenuBar(menuBar);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setPlaceholderText(tr("Type to search"));
    Edit1->setAccessibleName(tr("Search"));
    Edit1->installEventFilter(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Edit1, 1);
    // NoFocus keeps a click from taking focus away from the search field or the grid.
    auto navButton = [&](QToolButton*& button, const char* name, Qt::ArrowType arrow,
                         const QString& tip, auto step) {
        button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setArrowType(arrow);
        button->setToolTip(tip);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, step);
        searchRow->addWidget(button);
    };
    navButton(nbFirst, "nbFirst", Qt::UpArrow, tr("First"), [this] { move(0); });
    // With no current row the row is -1: Prior asks for -2 and Next for 0, and move clamps both to
    // the first row.
    navButton(nbPrior, "nbPrior", Qt::LeftArrow, tr("Prior"),
              [this] { move(DBGrid1->currentIndex().row() - 1); });
    navButton(nbNext, "nbNext", Qt::RightArrow, tr("Next"),
              [this] { move(DBGrid1->currentIndex().row() + 1); });
    // Counts the rows of the grid's own model, the one the grid displays.
    navButton(nbLast, "nbLast", Qt::DownArrow, tr("Last"),
              [this] { move(DBGrid1->model()->rowCount() - 1); });
    layout->addLayout(searchRow);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSession(&m_session);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->installEventFilter(this);
    m_model = new StyledQueryModel(this);
    DBGrid1->setSourceModel(m_model);
    // A click shows the note; keyboard moves update it through the key-release branch of
    // eventFilter.
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { showNote(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { showWrappedNote(); });
    layout->addWidget(DBGrid1, 1);

    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setFixedHeight(DBMemo1->fontMetrics().height() * 4 + 12);
    layout->addWidget(DBMemo1);

    auto button = [this](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnadd = button(tr("&Add"), "btnadd");
    btnedit = button(tr("&Edit"), "btnedit");
    btnclose = button(tr("&Close"), "btnclose");
    btndelete = button(tr("&Delete"), "btndelete");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnadd);
    buttons->addWidget(btnedit);
    buttons->addWidget(btndelete);
    buttons->addStretch(1);
    buttons->addWidget(btnclose);
    layout->addLayout(buttons);
    connect(btnadd, &QPushButton::clicked, this, [this] { add(); });
    connect(btnedit, &QPushButton::clicked, this, [this] { edit(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { remove(); });
    connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 520);
}

// The list is run again each time the dialog is shown, using whatever text is in the search field.
void TTelephone_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    search(Edit1->text());
    Edit1->setFocus();
}

void TTelephone_frm::search(const QString& text) {
    try {
        // On a failure the model has already been cleared, so the code below shows an empty grid
        // and an empty note.
        fillModel(*m_model, telephonelist(Dialect::of(m_session), text));
    } catch (const DbError& e) {
        showError(m_prompter, e);
    }
    showColumns(*DBGrid1, *m_model,
                {{QStringLiteral("name"), tr("Name")},
                 {QStringLiteral("address"), tr("Address")},
                 {QStringLiteral("telno"), tr("Telephone")},
                 {QStringLiteral("type"), tr("Type")}});
    // These are statement positions: 1 is name, 2 is address and 3 is telno; sn at 0 is hidden.
    DBGrid1->setColumnWidth(1, 210);
    DBGrid1->setColumnWidth(2, 200);
    DBGrid1->setColumnWidth(3, 170);
    // Column 1 is used because column 0 (sn) is hidden.
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, 1));
    showNote();
}

QSqlRecord TTelephone_frm::current() const {
    return currentRecord(*DBGrid1, *m_model);
}

void TTelephone_frm::move(int row) {
    const int rows = DBGrid1->model()->rowCount();
    if (rows == 0)
        return;
    // Prior on the first row asks for -1 and stays on row 0; Next on the last row stays there.
    row = std::clamp(row, 0, rows - 1);
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, 1));
    showNote();
}

// Walks the rows in the order shown and maps each one through the sort model to its source row, so
// a sorted grid still lands on the right line. The empty type keeps a client whose id equals sn
// from matching. If nothing matches, the current row stays where it was.
void TTelephone_frm::locate(int sn) {
    for (int r = 0; r < DBGrid1->model()->rowCount(); ++r) {
        const int source = DBGrid1->sortModel()->mapToSource(DBGrid1->model()->index(r, 0)).row();
        const QSqlRecord rec = m_model->record(source);
        if (rec.value(QStringLiteral("sn")).toInt() == sn &&
            rec.value(QStringLiteral("type")).toString().isEmpty()) {
            move(r);
            return;
        }
    }
}

void TTelephone_frm::showNote() {
    DBMemo1->setPlainText(current().value(QStringLiteral("note")).toString());
}

void TTelephone_frm::showWrappedNote() {
    // Double-click shows the note broken into lines by wraptext.
    m_prompter.information(wraptext(current().value(QStringLiteral("note")).toString()));
}

void TTelephone_frm::openSetup(const QString& mode, const QSqlRecord& row) {
    // Not hidden meanwhile, as the old screen did: hiding a modal dialog ends it here.
    TTelephoneSetup_frm setup(m_session, m_prompter, this);
    setup.mode = mode;
    if (mode == QLatin1String("Edit")) {
        // Only Edit pre-fills the form; Insert starts with empty fields and sn 0.
        setup.sn = row.value(QStringLiteral("sn")).toInt();
        setup.txtname->setText(row.value(QStringLiteral("name")).toString());
        setup.txtaddress->setText(row.value(QStringLiteral("address")).toString());
        setup.txttelephone->setText(row.value(QStringLiteral("telno")).toString());
        setup.txtnote->setPlainText(row.value(QStringLiteral("note")).toString());
    }
    if (execModal(setup) != QDialog::Accepted)
        return;
    // The filter is cleared so the saved entry is in the list whatever had been typed, and locate
    // can then find it by its key.
    Edit1->clear();
    search(QString());
    locate(setup.savedSn());
}

void TTelephone_frm::add() {
    openSetup(QStringLiteral("Insert"), {});
}

void TTelephone_frm::edit() {
    const QSqlRecord row = current();
    // An empty record means the grid has no rows; client rows come from the client table and are
    // read-only here.
    if (row.isEmpty() || row.value(QStringLiteral("type")).toString() == QLatin1String("C"))
        return;
    openSetup(QStringLiteral("Edit"), row);
}

void TTelephone_frm::remove() {
    const QSqlRecord row = current();
    if (row.isEmpty() || row.value(QStringLiteral("type")).toString() == QLatin1String("C"))
        return;
    if (m_prompter.question(tr("Are You Sure ?"), windowTitle(), Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        Transaction t;
        // The condition is built from sn converted to an integer.
        deleterows(QStringLiteral("telephone"),
                   QStringLiteral(" sn=") +
                       QString::number(row.value(QStringLiteral("sn")).toInt()));
        t.commit();
    } catch (const DbError& e) {
        showError(m_prompter, e);
        return;
    }
    // Reloads with the current filter, which puts the current row back on the first row.
    search(Edit1->text());
}

bool TTelephone_frm::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // ShortcutOverride is included so that Esc can be claimed in the grid before it is handled as
    // a shortcut.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == Edit1) {
        // The key press is consumed so the line edit does not act on Down; its release then goes
        // to the grid and updates the note.
        if (type == QEvent::KeyPress && key->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
        // Auto-repeat releases are skipped, so holding a key down searches once, on the real
        // release.
        if (type == QEvent::KeyRelease && !key->isAutoRepeat())
            search(Edit1->text());
    } else if (watched == DBGrid1) {
        // Esc in the grid goes back to the search field instead of closing.
        if (key->key() == Qt::Key_Escape) {
            // Accepting the override claims Esc for the grid as an ordinary key press, which the
            // next branch consumes.
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            if (type == QEvent::KeyPress) {
                Edit1->setFocus();
                return true;
            }
        }
        // After any key released in the grid, such as an arrow or Page Down, the note follows the
        // current row.
        if (type == QEvent::KeyRelease)
            showNote();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orv
