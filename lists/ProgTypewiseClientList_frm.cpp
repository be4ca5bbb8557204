/*
 * Dialog for the program-typewise client list. load fills the fiscal-year, staff, platform and
 * sector pickers, and the platform choice cascades to program types and versions. Refresh turns
 * the pickers into a ProgTypeFilter, rebuilds the user's work table and runs search. search
 * re-reads the outline for the search text and lays out the columns, and typing repeats it without
 * a rebuild. Enter, a double click or Client Info hand the current row's sn to the openInvoice or
 * openClient callback set by the caller. The Report menu exports the work table or the monthly
 * visit list.
 */
#include "ProgTypewiseClientList_frm.h"

#include "Calendar.h"
#include "DataGrid.h"
#include "ErrorReport.h"
#include "FiscalYearCombo.h"
#include "Modal.h"
#include "Prompter.h"
#include "ReportExport.h"
#include "Session.h"
#include "StyledQueryModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace orv {

namespace {

struct Column {
    const char* field;
    const char* title; // empty: the field's name
    int width;
};

// Display order, titles and widths of the visible columns. search shows only these fields, in this
// order, and an empty title leaves the field name as the heading.
const Column kColumns[] = {{"platform_type", "Platform", 110},
                           {"empname", "Employee", 110},
                           {"firmname", "Firm Name", 260},
                           {"regno", "", 89},
                           {"address", "Address", 160},
                           {"compile_type", "Version Name", 90},
                           {"telephone", "", 80},
                           {"mobile", "", 80},
                           {"status", "", 56},
                           {"annualfee", "", 76},
                           {"due", "", 76},
                           {"r_date", "Last R Date", 76},
                           {"dy", "L R dy", 44}};

QComboBox* picker(QWidget* parent, const char* name, int width = 150) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumWidth(width);
    return c;
}

// Returns the id stored beside the current item. Index 0 (the all entry), no selection (-1) and an
// index past ids all give 0; with ids {0, 4, 9}, index 2 gives 9.
int idAt(const QComboBox* picker, const QList<int>& ids) {
    const int i = picker->currentIndex();
    return i > 0 && i < ids.size() ? ids[i] : 0;
}

} // namespace

TProgTypewiseClientList_frm::TProgTypewiseClientList_frm(Session& session, Prompter& prompter,
                                                         QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter) {
    setObjectName(QStringLiteral("TProgTypewiseClientList_frm"));
    buildForm();
}

void TProgTypewiseClientList_frm::buildForm() {
    setWindowTitle(QStringLiteral("Program Typewise Client List"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Button1 = new QPushButton(QStringLiteral("&Refresh"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    cboplatform = picker(this, "cboplatform");
    cboProgram_type = picker(this, "cboProgram_type");
    cboVersion = picker(this, "cboVersion");
    cbosector = picker(this, "cbosector");
    cbostaff = picker(this, "cbostaff");
    cbodue = picker(this, "cbodue", 100);
    cbodue->addItems(
        {QStringLiteral("-- All --"), QStringLiteral("Due Value"), QStringLiteral("Zero Due")});
    cbofy = picker(this, "cbofy", 100);
    txtsearch = new QLineEdit(this);
    txtsearch->setObjectName(QStringLiteral("txtsearch"));
    txtsearch->setMinimumWidth(220);
    chkpan = new QCheckBox(QStringLiteral("PAN Empty"), this);
    chkpan->setObjectName(QStringLiteral("chkpan"));
    chkmobile = new QCheckBox(QStringLiteral("Mobile Empty"), this);
    chkmobile->setObjectName(QStringLiteral("chkmobile"));
    cbostatus = picker(this, "cbostatus", 100);
    cbostatus->addItems(
        {QStringLiteral("-- All --"), QStringLiteral("Active"), QStringLiteral("Deactive")});

    auto* dueLabel = new QLabel(QStringLiteral("Due Status"), this);
    dueLabel->setStyleSheet(QStringLiteral("background: #ff00ff; color: white; padding: 1px 4px;"));
    auto* line1 = new QHBoxLayout;
    line1->addWidget(Button1);
    const auto add = [this](QHBoxLayout* line, const QString& caption, QWidget* w) {
        line->addSpacing(8);
        line->addWidget(new QLabel(caption, this));
        line->addWidget(w);
    };
    add(line1, QStringLiteral("* Platform"), cboplatform);
    add(line1, QStringLiteral("* Prog Type"), cboProgram_type);
    add(line1, QStringLiteral("* Version"), cboVersion);
    add(line1, QStringLiteral("Sector"), cbosector);
    add(line1, QStringLiteral("Employee"), cbostaff);
    line1->addSpacing(8);
    line1->addWidget(dueLabel);
    line1->addWidget(cbodue);
    line1->addStretch(1);
    auto* line2 = new QHBoxLayout;
    add(line2, QStringLiteral("FY"), cbofy);
    add(line2, QStringLiteral("Search"), txtsearch);
    line2->addSpacing(8);
    line2->addWidget(chkpan);
    line2->addWidget(chkmobile);
    add(line2, QStringLiteral("Status"), cbostatus);
    line2->addStretch(1);

    dbgrid1 = makeGrid(this, "dbgrid1", m_session);
    m_outline = new StyledQueryModel(this);
    m_outline->setAmountFields({QStringLiteral("annualfee"), QStringLiteral("due")});
    // Platform (serial 1) and version (serial 3) headings are bold; a site's further rows (serial
    // 6) are in italics.
    m_outline->setRowStyler([](const QSqlRecord& row) {
        StyledQueryModel::RowStyle s;
        const int kind = row.value(QStringLiteral("serial")).toInt();
        s.bold = kind == 1 || kind == 3;
        s.italic = kind == 6;
        return s;
    });
    dbgrid1->setSourceModel(m_outline);
    // Lets eventFilter see the grid's key presses so that Enter can open an invoice.
    dbgrid1->installEventFilter(this);

    auto* bar = new QMenuBar(this);
    QMenu* report = bar->addMenu(QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("Report"));
    // Each menu action runs inside a try, so a failure is shown to the user instead of leaving the
    // slot.
    const auto item = [this, report](const char* name, const QString& text, const QKeySequence& key,
                                     void (TProgTypewiseClientList_frm::*run)()) {
        QAction* a = report->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, run] {
            try {
                (this->*run)();
            } catch (const std::exception& e) {
                showError(m_prompter, e);
            }
        });
    };
    item("Export", QStringLiteral("Export"), {}, &TProgTypewiseClientList_frm::exportList);
    report->addSeparator();
    item("MonthlyVisitList", QStringLiteral("Monthly Visit List"), {},
         &TProgTypewiseClientList_frm::monthlyVisitList);
    QAction* info = report->addAction(QStringLiteral("Client Info"));
    info->setObjectName(QStringLiteral("ClientInfo"));
    info->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(info, &QAction::triggered, this, [this] {
        if (openClient)
            openClient(currentSn());
    });
    addExitItem(bar, this);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(line1);
    layout->addLayout(line2);
    layout->addWidget(dbgrid1, 1);
    // The design size, reduced to the screen's available area when that is smaller.
    QSize size(1308, 622);
    if (const QScreen* sc = screen())
        size = size.boundedTo(sc->availableGeometry().size());
    resize(size);

    // The button and picker slots get the same try wrapper as the menu actions.
    const auto guarded = [this](void (TProgTypewiseClientList_frm::*run)()) {
        return [this, run] {
            try {
                (this->*run)();
            } catch (const std::exception& e) {
                showError(m_prompter, e);
            }
        };
    };
    connect(Button1, &QPushButton::clicked, this, guarded(&TProgTypewiseClientList_frm::refresh));
    // Each edit re-reads the outline from the existing work table; the filters only change at the
    // next Refresh.
    connect(txtsearch, &QLineEdit::textEdited, this, guarded(&TProgTypewiseClientList_frm::search));
    connect(cboplatform, &QComboBox::activated, this,
            guarded(&TProgTypewiseClientList_frm::platformChanged));
    connect(cbofy, &QComboBox::activated, this, guarded(&TProgTypewiseClientList_frm::fyChanged));
    connect(cboProgram_type, &QComboBox::activated, this,
            guarded(&TProgTypewiseClientList_frm::programTypeChanged));
    connect(dbgrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (openInvoice)
            openInvoice(currentSn());
    });
}

// Item i of the picker and ids[i] belong together, and index 0 is the all entry with id 0. The
// blocker keeps clear and addItem from emitting the picker's signals while it is refilled. If the
// query throws, the picker keeps the all entry and any rows read so far.
void TProgTypewiseClientList_frm::fillPicker(QComboBox* picker, QList<int>& ids, const QString& all,
                                             const QString& statement, const char* idColumn,
                                             const char* textColumn) {
    const QSignalBlocker quiet(picker);
    picker->clear();
    ids.clear();
    picker->addItem(all);
    ids << 0;
    SqlQuery q;
    q.exec(statement);
    while (q.next()) {
        picker->addItem(q.value(QLatin1String(textColumn)).toString());
        ids << q.value(QLatin1String(idColumn)).toInt();
    }
    picker->setCurrentIndex(0);
}

// Returns false after showing the error when any look-up fails, and the caller then does not open
// the dialog. fyChanged runs while the platform picker is still empty, so its cascade is skipped;
// the platform picker is filled next, and platformChanged fills program types and versions.
bool TProgTypewiseClientList_frm::load() {
    FirstErrorOnly once;
    try {
        cbodue->setCurrentIndex(0);
        // Index 1 is Active, so the list opens on active clients.
        cbostatus->setCurrentIndex(1);
        loadfiscalyears(cbofy, m_years, adtobs(m_session.fyend), m_session.gCurrentFiscalYear,
                        false);
        fyChanged();
        fillPicker(cbostaff, staffid, QStringLiteral("-- All Staff -- "),
                   QStringLiteral("select * from emplist order by empname"), "id", "empname");
        fillPicker(cboplatform, platformid, QStringLiteral("-- All Platform --"),
                   QStringLiteral("select * from platform_type order by sn"), "sn",
                   "platform_type");
        platformChanged();
        // The first sector, not every sector, is what the list opens on.
        fillPicker(cbosector, sector_id, QStringLiteral("-- All Sector --"),
                   QStringLiteral("select * from sector order by sect_code"), "sect_code",
                   "sector");
        if (cbosector->count() > 1)
            cbosector->setCurrentIndex(1);
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NoWrite,
                  QStringLiteral("Program Typewise Client List could not open."));
        return false;
    }
    return true;
}

// Refills program types for the chosen platform id, which is 0 on All, and resets that picker to
// its all entry. programTypeChanged then refills versions, so a platform change clears both
// choices below it.
void TProgTypewiseClientList_frm::platformChanged() {
    fillPicker(cboProgram_type, program_type_id, QStringLiteral("-- All Program Type --"),
               QStringLiteral("select * from program_type where platform_id=") +
                   QString::number(idAt(cboplatform, platformid)) + QStringLiteral(" order by sn"),
               "sn", "program_type");
    programTypeChanged();
}

void TProgTypewiseClientList_frm::programTypeChanged() {
    fillPicker(cboVersion, versionid, QStringLiteral("-- All Program Version --"),
               QStringLiteral("select * from program_version where program_type_id=") +
                   QString::number(idAt(cboProgram_type, program_type_id)) +
                   QStringLiteral(" order by sn"),
               "sn", "version_name");
}

// Writes the chosen year's prefix, start and end into the shared session, where code outside this
// dialog can read them.
void TProgTypewiseClientList_frm::fyChanged() {
    const int i = cbofy->currentIndex();
    m_session.selprefix = m_years.fiscalprefixat(i);
    m_session.selfystart = m_years.fiscalstartat(i);
    m_session.selfyend = m_years.fiscalendat(i);
    // A new year starts the program choice over, as a new platform does.
    if (cboplatform->count() > 0)
        platformChanged();
}

clientlists::ProgTypeFilter TProgTypewiseClientList_frm::filter() const {
    clientlists::ProgTypeFilter f;
    f.staff = idAt(cbostaff, staffid);
    f.platform = idAt(cboplatform, platformid);
    f.programType = idAt(cboProgram_type, program_type_id);
    f.version = idAt(cboVersion, versionid);
    f.sector = idAt(cbosector, sector_id);
    if (cbostatus->currentIndex() > 0)
        f.status = cbostatus->currentText();
    f.panEmpty = chkpan->isChecked();
    f.mobileEmpty = chkmobile->isChecked();
    f.due = cbodue->currentIndex() == 1   ? clientlists::ProgTypeFilter::Due::DueValue
            : cbodue->currentIndex() == 2 ? clientlists::ProgTypeFilter::Due::ZeroDue
                                          : clientlists::ProgTypeFilter::Due::Any;
    return f;
}

// m_built is set only after the rebuild returns. A failed first refresh leaves it false, so search
// stays idle.
void TProgTypewiseClientList_frm::refresh() {
    clientlists::rebuildWorkTable(m_session.gUserId,
                                  clientlists::progTypeWorkTable(filter(), m_session.gUserId));
    m_built = true;
    search();
}

void TProgTypewiseClientList_frm::search() {
    // Nothing to narrow before the first refresh.
    if (!m_built)
        return;
    // On failure the grid is emptied, so no older outline stays visible, and the error goes on to
    // the guarded handler.
    try {
        fillquery(*m_outline, clientlists::progTypeOutline(m_session.gUserId, txtsearch->text()));
    } catch (...) {
        m_outline->clear();
        throw;
    }
    // All columns are hidden first. Then each kColumns field that is present is shown, titled,
    // sized and moved to the next visual position, so compile_type, which holds the version name,
    // appears as "Version Name".
    const QSqlRecord fields = m_outline->record();
    for (int c = 0; c < fields.count(); ++c)
        dbgrid1->setColumnHidden(c, true);
    int position = 0;
    for (const Column& col : kColumns) {
        const int c = fields.indexOf(QLatin1String(col.field));
        if (c < 0)
            continue;
        m_outline->setHeaderData(c, Qt::Horizontal,
                                 *col.title ? QLatin1String(col.title) : QLatin1String(col.field));
        dbgrid1->setColumnHidden(c, false);
        dbgrid1->setColumnWidth(c, col.width);
        dbgrid1->horizontalHeader()->moveSection(dbgrid1->horizontalHeader()->visualIndex(c),
                                                 position++);
    }
}

// The grid shows rows through a sort model, so the index is mapped back to the source row before
// sn is read. Heading rows, and the case of no current row, give 0.
int TProgTypewiseClientList_frm::currentSn() const {
    const QModelIndex current = dbgrid1->currentIndex();
    if (!current.isValid())
        return 0;
    const int row = dbgrid1->sortModel()->mapToSource(current).row();
    return m_outline->record(row).value(QStringLiteral("sn")).toInt();
}

QString TProgTypewiseClientList_frm::subtitle() const {
    return QStringLiteral("Date: ") + QLocale().toString(m_session.gDate, QLocale::ShortFormat) +
           QStringLiteral(" (") + adtobs(m_session.gDate) + QStringLiteral(")");
}

// Exports what the last refresh stored, whatever the search text is.
void TProgTypewiseClientList_frm::exportList() {
    exportdataset(m_prompter, m_session.curfirmname, m_session.companyaddress,
                  QStringLiteral("Program Typewise Client List"), subtitle(), QString(), mainDb(),
                  clientlists::progTypeExport(m_session.gUserId));
}

// Works without the work table: the procedure gets the year text and the current picker ids, with
// 0 for any picker on its all entry.
void TProgTypewiseClientList_frm::monthlyVisitList() {
    exportdataset(m_prompter, m_session.curfirmname, m_session.companyaddress,
                  QStringLiteral("Monthly Client Visit"), subtitle(), QString(), mainDb(),
                  QStringLiteral("select * from sp_ClientVisitMonthly(:fy, :sector, :ptype, "
                                 ":version, :staff, '')"),
                  {}, {}, {},
                  {{QStringLiteral(":fy"), cbofy->currentText()},
                   {QStringLiteral(":sector"), idAt(cbosector, sector_id)},
                   {QStringLiteral(":ptype"), idAt(cboProgram_type, program_type_id)},
                   {QStringLiteral(":version"), idAt(cboVersion, versionid)},
                   {QStringLiteral(":staff"), idAt(cbostaff, staffid)}});
}

// When openInvoice is set, Return or Enter on the grid opens the current row's invoice and is
// consumed; every other key goes to the default handling.
bool TProgTypewiseClientList_frm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbgrid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && openInvoice) {
            openInvoice(currentSn());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orv
