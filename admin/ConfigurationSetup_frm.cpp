/*
 * Builds and runs the company profile dialog: five tabs (companies 1 to 3, companies 4 to 10, the
 * tax authority connection, a searchable configuration list, backup setup) beside a side panel for
 * one configuration item and the theme. The constructor only builds widgets, and load() fills them
 * from the database and session. load() also locks company names, use boxes, address and program
 * type; Change Firm Name unlocks the names and use boxes after the master password. Each save
 * reads the boxes into a CompanyProfile, IrdSetup or BackupSetup, shows the first refusal of its
 * validate(), and posts, with failures going to reportFailedPost. The configuration list overlays
 * one line edit on the current value cell, driven from the event filter by Up, Down, Enter and
 * Escape.
 */
#include "ConfigurationSetup_frm.h"

#include "BackupSetup.h"
#include "Calendar.h"
#include "ConfigLookups.h"
#include "DataGrid.h"
#include "Db.h"
#include "ErrorReport.h"
#include "Fields.h"
#include "Modal.h"
#include "PasswordScreens.h"
#include "PostingReport.h"
#include "Prompter.h"
#include "ReportExport.h"
#include "Session.h"
#include "Theme.h"
#include "UserFunction.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orv {

namespace {

// Editions and build variants of the house's product, stored as plain texts.
const char* const kProgramTypes[] = {"PHARMACY STANDARD",
                                     "PHARMACY PROFESSIONAL",
                                     "PHARMACY ENTERPRISE",
                                     "HOSPITAL STANDARD",
                                     "HOSPITAL PROFESSIONAL",
                                     "HOSPITAL ENTERPRISE",
                                     "CLINIC",
                                     "WHOLESALE DISTRIBUTION",
                                     "LABORATORY"};
// Compile variants for cboCompileType. load() adds them to the list before fill(), so a stored
// compile type is found rather than appended as an unknown text.
const char* const kCompileTypes[] = {"SINGLE USER", "MULTI USER", "NETWORK", "BULK", "ONLINE"};

// Column of the value in the configuration list, matching the Value caption that loadList gives
// column 2. Both the mask and the overlaid editor act only on this column.
constexpr int kValueColumn = 2;

// The configuration list, with the values of password items never shown.
class ConfigListModel : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Only the displayed text of a secret item's value is masked; other roles and columns pass
    // through unchanged. An empty value stays empty, so a missing password still shows. Any other
    // value becomes exactly eight mask characters, which hides its length as well.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.column() == kValueColumn &&
            secretconfigitem(record(index.row()).value(QStringLiteral("item")).toString())) {
            const QString value = QSqlQueryModel::data(index, role).toString();
            return value.isEmpty() ? value : QString(8, QChar(0x25cf));
        }
        return QSqlQueryModel::data(index, role);
    }
};

// Object name of company n's name box: txtfiRm2 for company 2 and txtfirm<n> for the rest. For
// example, n = 7 gives txtfirm7.
QString firmName(int n) {
    return n == 2 ? QStringLiteral("txtfiRm2") : QStringLiteral("txtfirm%1").arg(n);
}

// A named line edit. A maxLength of 0 or below keeps Qt's default limit.
QLineEdit* field(QWidget* parent, const QString& name, int maxLength = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox* fixedList(QWidget* parent, const char* name, const QStringList& entries) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(entries);
    return c;
}

// The stored text chosen; a text the list lacks is added, so that it is shown and kept.
void selectStored(QComboBox* list, const QString& text) {
    // A findText result below 0 means the stored text is not an entry. Appending it shows the
    // unknown stored value instead of silently selecting another.
    if (list->findText(text) < 0)
        list->addItem(text);
    selectText(list, text);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A tab of captioned boxes, an optional note under them, and its save button at the bottom.
void formPage(QWidget* page, std::initializer_list<std::pair<QString, QWidget*>> rows,
              QPushButton* save, QWidget* note = nullptr) {
    auto* form = new QFormLayout;
    for (const auto& [caption, box] : rows)
        form->addRow(caption, box);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    if (note)
        layout->addWidget(note);
    // The stretch keeps the save button at the bottom right, however few rows the tab has.
    layout->addStretch(1);
    layout->addWidget(save, 0, Qt::AlignRight);
}

} // namespace

// Only builds the widgets; nothing is read until load() runs, and load() relies on every box made
// here.
TConfigurationSetup_frm::TConfigurationSetup_frm(Session& session, Prompter& prompter,
                                                 quint8 databaseKey, const QString& orderAddress,
                                                 QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_key(databaseKey),
      m_orderAddress(orderAddress) {
    setObjectName(QStringLiteral("TConfigurationSetup_frm"));
    setWindowTitle(QStringLiteral("Company Profile"));
    buildForm();
}

// Connects a button's clicked or an action's triggered signal to a member slot. Any std::exception
// the slot throws is caught and shown through the prompter instead of propagating out of the slot.
// A sender that is neither a QPushButton nor a QAction gets no connection.
void TConfigurationSetup_frm::guard(QObject* sender, void (TConfigurationSetup_frm::*slot)()) {
    const auto run = [this, slot] {
        try {
            (this->*slot)();
        } catch (const std::exception& e) {
            showError(m_prompter, e);
        }
    };
    if (auto* b = qobject_cast<QPushButton*>(sender))
        connect(b, &QPushButton::clicked, this, run);
    else if (auto* a = qobject_cast<QAction*>(sender))
        connect(a, &QAction::triggered, this, run);
}

void TConfigurationSetup_frm::buildForm() {
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildCompanyTab(), QStringLiteral("Company Setup"));
    PageControl1->addTab(buildAdditionTab(), QStringLiteral("Addition Firm Setup"));
    PageControl1->addTab(buildIrdTab(), QStringLiteral("IRD Setup"));
    PageControl1->addTab(buildListTab(), QStringLiteral("Configuration List"));
    PageControl1->addTab(buildBackupTab(), QStringLiteral("Backup Setup"));

    // Close rejects the dialog, while save() accepts it, so the result tells whether the company
    // setup was stored.
    btnclose = button(this, "btnclose", QStringLiteral("&Close"));
    connect(btnclose, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnclose);

    auto* body = new QHBoxLayout;
    body->addWidget(PageControl1, 1);
    body->addWidget(buildSideArea());

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(bottom);
    // buildMenu hangs the menu bar on layout(), so it must run after the dialog's layout is
    // created above.
    buildMenu();
    // Runs after both company tabs exist, because those tabs create the ten use boxes. f refers
    // into the member array, so the captured reference lives as long as the dialog.
    for (FirmBoxes& f : m_firms)
        connect(f.inUse, &QCheckBox::toggled, this, [this, &f] { followUse(f); });
}

// Gives each company's boxes a numbered accessible name, e.g. Register 5. Only companies 1 to 3
// get a PAN box, hence the null check.
void TConfigurationSetup_frm::nameBoxes(FirmBoxes& f, int n) {
    f.name->setAccessibleName(QStringLiteral("Company %1").arg(n));
    f.shortName->setAccessibleName(QStringLiteral("Short Name %1").arg(n));
    f.regNo->setAccessibleName(QStringLiteral("Register %1").arg(n));
    if (f.pan)
        f.pan->setAccessibleName(QStringLiteral("PAN %1").arg(n));
}

// When a company is out of use, its short name, register, PAN and bulk count turn read-only and
// its store box is disabled. Null boxes, such as the PAN of companies 4 to 10, are skipped. The
// name box is left to changeFirmName.
void TConfigurationSetup_frm::followUse(FirmBoxes& f) {
    const bool on = f.inUse->isChecked();
    for (QLineEdit* e : {f.shortName, f.regNo, f.pan, f.count})
        if (e)
            e->setReadOnly(!on);
    f.store->setEnabled(on);
}

void TConfigurationSetup_frm::buildMenu() {
    auto* bar = new QMenuBar(this);
    QMenu* function = bar->addMenu(QStringLiteral("Function"));
    function->setObjectName(QStringLiteral("Function"));
    QAction* change = function->addAction(QStringLiteral("Change Firm Name"));
    change->setObjectName(QStringLiteral("ChangeFirmName"));
    // Change Firm Name is the only path that unlocks the company names and use boxes that load()
    // locks.
    guard(change, &TConfigurationSetup_frm::changeFirmName);
    addExitItem(bar, this);
    layout()->setMenuBar(bar);
}

QWidget* TConfigurationSetup_frm::buildCompanyTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* firms = new QGridLayout;
    firms->addWidget(new QLabel(QStringLiteral("Company"), page), 0, 1);
    firms->addWidget(new QLabel(QStringLiteral("Short Name"), page), 0, 2);
    // Companies 1 to 3 fill slots 0 to 2 of m_firms. The name holds up to 200 characters and the
    // PAN up to 9, as the header's PAN rule expects.
    for (int n = 1; n <= 3; ++n) {
        FirmBoxes& f = m_firms[n - 1];
        f.inUse = new QCheckBox(QStringLiteral("Company %1").arg(n), page);
        f.inUse->setObjectName(QStringLiteral("chkfirm%1").arg(n));
        f.name = field(page, firmName(n), 200);
        f.shortName = field(page, QStringLiteral("txtshort%1").arg(n));
        f.shortName->setMaximumWidth(90);
        f.regNo = field(page, QStringLiteral("txtreg%1").arg(n));
        f.pan = field(page, QStringLiteral("txtpan%1").arg(n), 9);
        f.pan->setMaximumWidth(100);
        nameBoxes(f, n);
        firms->addWidget(f.inUse, n, 0);
        firms->addWidget(f.name, n, 1);
        firms->addWidget(f.shortName, n, 2);
        // textEdited fires on typing but not on setText. So fill() loading stored names never
        // rewrites the short names or the backup name.
        connect(f.name, &QLineEdit::textEdited, this,
                [this, n](const QString& text) { nameEdited(n, text); });
    }
    // Registers and PANs sit in a second grid, company n on row n - 1.
    auto* numbers = new QGridLayout;
    for (int n = 1; n <= 3; ++n) {
        numbers->addWidget(new QLabel(QStringLiteral("Register %1").arg(n), page), n - 1, 0);
        numbers->addWidget(m_firms[n - 1].regNo, n - 1, 1);
        numbers->addWidget(new QLabel(QStringLiteral("PAN %1").arg(n), page), n - 1, 2);
        numbers->addWidget(m_firms[n - 1].pan, n - 1, 3);
    }
    numbers->setColumnStretch(1, 1);

    txtaddress = field(page, QStringLiteral("txtaddress"));
    txttel = field(page, QStringLiteral("txttel"));
    txtmobile = field(page, QStringLiteral("txtmobile"));
    txtemail = field(page, QStringLiteral("txtemail"));
    txtweb = field(page, QStringLiteral("txtweb"));
    txtvenue = field(page, QStringLiteral("txtvenue"));
    txtsuper = field(page, QStringLiteral("txtsuper"));
    txtbackup = field(page, QStringLiteral("txtbackup"));
    QStringList types;
    for (const char* t : kProgramTypes)
        types << QLatin1String(t);
    cbotype = fixedList(page, "cbotype", types);
    // Left empty here; load() fills it each time before the stored value is chosen.
    cboCompileType = fixedList(page, "cboCompileType", {});
    cboDos2visual = fixedList(page, "cboDos2visual", {QStringLiteral("NO"), QStringLiteral("YES")});

    // Contact data on the left, the house's product settings on the right.
    auto* contact = new QGridLayout;
    const std::pair<QString, QWidget*> leftRows[] = {
        {QStringLiteral("Address"), txtaddress},   {QStringLiteral("Telephone"), txttel},
        {QStringLiteral("Mobile No."), txtmobile}, {QStringLiteral("E-mail"), txtemail},
        {QStringLiteral("Web Site"), txtweb},      {QStringLiteral("Venue"), txtvenue}};
    const std::pair<QString, QWidget*> rightRows[] = {
        {QStringLiteral("Supervisor"), txtsuper},
        {QStringLiteral("Backup Name"), txtbackup},
        {QStringLiteral("Programe Type"), cbotype},
        {QStringLiteral("Compile"), cboCompileType},
        {QStringLiteral("DOS 2 VISUAL"), cboDos2visual}};
    // Each caption becomes the buddy of its box, tying the label to the field it names.
    const auto label = [page](const QString& caption, QWidget* box) {
        auto* l = new QLabel(caption, page);
        l->setBuddy(box);
        return l;
    };
    int r = 0;
    for (const auto& [caption, w] : leftRows) {
        contact->addWidget(label(caption, w), r, 0);
        contact->addWidget(w, r++, 1);
    }
    r = 0;
    for (const auto& [caption, w] : rightRows) {
        contact->addWidget(label(caption, w), r, 2);
        contact->addWidget(w, r++, 3);
    }
    contact->setColumnStretch(1, 1);
    contact->setColumnStretch(3, 1);
    contact->setColumnMinimumWidth(2, 90);

    // The first tab's bulk boxes; load() enables this group only for user 1.
    grpbulk1 = new QGroupBox(QStringLiteral("Bulk System"), page);
    grpbulk1->setObjectName(QStringLiteral("grpbulk1"));
    auto* bulk = new QGridLayout(grpbulk1);
    for (int n = 1; n <= 3; ++n) {
        FirmBoxes& f = m_firms[n - 1];
        f.store = new QCheckBox(QStringLiteral("store%1").arg(n), grpbulk1);
        f.store->setObjectName(QStringLiteral("chkstore%1").arg(n));
        f.count = field(grpbulk1, QStringLiteral("txtcnt%1").arg(n), 9);
        f.count->setAccessibleName(QStringLiteral("Bulk System %1").arg(n));
        f.count->setMaximumWidth(70);
        // Company n's store box and count sit side by side in columns 2(n-1) and 2(n-1)+1. For
        // example, company 3 takes columns 4 and 5.
        bulk->addWidget(f.store, 0, 2 * (n - 1));
        bulk->addWidget(f.count, 0, 2 * (n - 1) + 1);
    }

    auto* products = new QGroupBox(page);
    products->setObjectName(QStringLiteral("pnlproducts"));
    auto* productLines = new QVBoxLayout(products);
    auto* lines = new QLabel(QStringLiteral("<b>Pharmacy</b> &middot; <b>Hospital</b> &middot; "
                                            "<b>Clinic</b> &middot; <b>Wholesale</b> &middot; "
                                            "<b>Laboratory</b>"),
                             products);
    lines->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    lblorder = new QLabel(QStringLiteral("<a href=\"order\">Order Now</a>"), products);
    lblorder->setObjectName(QStringLiteral("lblorder"));
    lblorder->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // guard only connects buttons and actions, so the link's signal gets its own try block with
    // the same error display.
    connect(lblorder, &QLabel::linkActivated, this, [this] {
        try {
            orderNow();
        } catch (const std::exception& e) {
            showError(m_prompter, e);
        }
    });
    productLines->addWidget(lines);
    productLines->addWidget(lblorder, 0, Qt::AlignRight);

    btnok = button(page, "btnok", QStringLiteral("&Save"));
    // Both tabs' Save buttons run the same save(), which posts all ten companies together.
    guard(btnok, &TConfigurationSetup_frm::save);

    auto* foot = new QHBoxLayout;
    foot->addWidget(products, 1);
    foot->addWidget(btnok, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(firms);
    layout->addLayout(numbers);
    layout->addLayout(contact);
    layout->addWidget(grpbulk1);
    layout->addStretch(1);
    layout->addLayout(foot);

    // Enter moves along the boxes the way they are usually filled in.
    auto* chain = new EnterChain(this);
    const QList<QWidget*> order{m_firms[0].name,
                                m_firms[1].name,
                                m_firms[2].name,
                                m_firms[0].regNo,
                                m_firms[1].regNo,
                                m_firms[2].regNo,
                                txtsuper,
                                txtaddress,
                                txttel,
                                txtmobile,
                                txtemail,
                                txtweb,
                                btnok};
    // Links each widget to the next: 13 widgets give 12 links, ending on Save. The short names,
    // PANs, Venue, Backup Name and the three lists are not in the chain.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        chain->link(order[i], order[i + 1]);
    return page;
}

QWidget* TConfigurationSetup_frm::buildAdditionTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Company"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Short Name"), page), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Register"), page), 0, 3);
    grpbulk2 = new QGroupBox(QStringLiteral("Bulk System"), page);
    grpbulk2->setObjectName(QStringLiteral("grpbulk2"));
    auto* bulk = new QGridLayout(grpbulk2);
    // Companies 4 to 10 get no PAN box. Their grid row is n - 3, so company 4 lands on row 1,
    // under the captions on row 0.
    for (int n = 4; n <= CompanyProfile::kFirms; ++n) {
        FirmBoxes& f = m_firms[n - 1];
        f.inUse = new QCheckBox(QStringLiteral("Company %1").arg(n), page);
        f.inUse->setObjectName(QStringLiteral("chkfirm%1").arg(n));
        f.name = field(page, firmName(n), 200);
        f.shortName = field(page, QStringLiteral("txtshort%1").arg(n));
        f.shortName->setMaximumWidth(90);
        f.regNo = field(page, QStringLiteral("txtreg%1").arg(n));
        f.regNo->setPlaceholderText(QStringLiteral("Register %1").arg(n));
        grid->addWidget(f.inUse, n - 3, 0);
        grid->addWidget(f.name, n - 3, 1);
        grid->addWidget(f.shortName, n - 3, 2);
        grid->addWidget(f.regNo, n - 3, 3);
        f.store = new QCheckBox(QStringLiteral("store %1").arg(n), grpbulk2);
        f.store->setObjectName(QStringLiteral("chkstore%1").arg(n));
        f.count = field(grpbulk2, QStringLiteral("txtcnt%1").arg(n), 9);
        f.count->setAccessibleName(QStringLiteral("Bulk System %1").arg(n));
        nameBoxes(f, n);
        f.count->setMaximumWidth(70);
        // Four companies per bulk row. For example, company 9 gives (9-4)/4 = 1 and ((9-4)%4)*2 =
        // 2, so it lands on row 1, columns 2 and 3. Companies 4 to 7 fill row 0, and 8 to 10 fill
        // row 1.
        const int row = (n - 4) / 4;
        const int col = ((n - 4) % 4) * 2;
        bulk->addWidget(f.store, row, col);
        bulk->addWidget(f.count, row, col + 1);
    }
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    btnok2 = button(page, "btnok2", QStringLiteral("&Save"));
    guard(btnok2, &TConfigurationSetup_frm::save);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(grpbulk2);
    layout->addStretch(1);
    layout->addWidget(btnok2, 0, Qt::AlignRight);
    return page;
}

QWidget* TConfigurationSetup_frm::buildIrdTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    cboirdsync = fixedList(page, "cboirdsync", {QStringLiteral("NO"), QStringLiteral("YES")});
    txtirduser = field(page, QStringLiteral("txtirduser"));
    txtirdpw = field(page, QStringLiteral("txtirdpw"));
    // The password is masked while typed, though IrdSetup stores it as typed.
    txtirdpw->setEchoMode(QLineEdit::Password);
    txtirdurl = field(page, QStringLiteral("txtirdurl"));
    txtcbmsurl = field(page, QStringLiteral("txtcbmsurl"));
    txtirdstart = field(page, QStringLiteral("txtirdstart"));
    btnirdsave = button(page, "btnirdsave", QStringLiteral("IRD Setup Save"));
    guard(btnirdsave, &TConfigurationSetup_frm::saveIrd);
    formPage(page,
             {{QStringLiteral("Sync"), cboirdsync},
              {QStringLiteral("User"), txtirduser},
              {QStringLiteral("Password"), txtirdpw},
              {QStringLiteral("Local URL"), txtirdurl},
              {QStringLiteral("CBMS URL"), txtcbmsurl},
              {QStringLiteral("Start Date"), txtirdstart}},
             btnirdsave);
    return page;
}

QWidget* TConfigurationSetup_frm::buildListTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    txtsearch = field(page, QStringLiteral("txtsearch"));
    txtsearch->setPlaceholderText(QStringLiteral("Search item, value or description"));
    // The grid shows m_list through its sort model. Every view row must therefore be mapped back
    // to m_list before its record is read.
    DBGrid1 = makeGrid(page, "DBGrid1", m_session);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_list = new ConfigListModel(this);
    DBGrid1->setSourceModel(m_list);
    // The editor is a child of the viewport, so visualRect, which Qt gives in viewport
    // coordinates, serves directly as its geometry. It stays hidden until a value cell is placed
    // under it.
    txtnew_value = field(DBGrid1->viewport(), QStringLiteral("txtnew_value"));
    txtnew_value->setAccessibleName(QStringLiteral("Value"));
    txtnew_value->hide();
    // Both filters feed eventFilter: the editor's key presses and the grid's focus arrivals.
    txtnew_value->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    // The editor is hidden before the reload, because the reload changes the rows and the editor
    // would otherwise cover a cell now holding another item.
    connect(txtsearch, &QLineEdit::textChanged, this, [this] {
        hideEditor();
        try {
            loadList();
        } catch (const std::exception& e) {
            showError(m_prompter, e);
        }
    });
    // If the current cell moves while the grid is neither focused nor being edited, the editor
    // stays hidden. Reloads and moves made in code therefore do not pop it up.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (DBGrid1->hasFocus() || txtnew_value->isVisible())
            placeEditor();
    });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(txtsearch);
    layout->addWidget(DBGrid1, 1);
    return page;
}

QWidget* TConfigurationSetup_frm::buildBackupTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet5"));
    txtdrive = field(page, QStringLiteral("txtdrive"));
    txtdrive->setPlaceholderText(QStringLiteral("/mnt/backup"));
    txtpath = field(page, QStringLiteral("txtpath"));
    txtpath->setPlaceholderText(QStringLiteral("//server/share"));
    txtusername = field(page, QStringLiteral("txtusername"));
    txtpw = field(page, QStringLiteral("txtpw"));
    txtpw->setEchoMode(QLineEdit::Password);
    txtnetowrk_backup =
        fixedList(page, "txtnetowrk_backup", {QStringLiteral("NO"), QStringLiteral("YES")});
    lblshare =
        new QLabel(QStringLiteral("[The system mounts the share; Drive is its folder]"), page);
    lblshare->setObjectName(QStringLiteral("lblshare"));
    lblshare->setStyleSheet(QStringLiteral("color: #1f4e8c;"));
    lblshare->setToolTip(QStringLiteral(
        "The program does not mount the share. Have the system mount it, for example with "
        "this line in /etc/fstab:\n//server/share /mnt/backup cifs "
        "credentials=/etc/orvante-share.cred,uid=USER,gid=GROUP 0 0\nand give /mnt/backup "
        "as Drive. The path, user and password are kept for the record only."));
    // The backup save posts without a confirmation question, unlike the company, IRD and value
    // saves.
    btnbackupsave = button(page, "btnbackupsave", QStringLiteral("Save"));
    guard(btnbackupsave, &TConfigurationSetup_frm::saveBackup);
    formPage(page,
             {{QStringLiteral("Drive"), txtdrive},
              {QStringLiteral("Client Netowrk Path"), txtpath},
              {QStringLiteral("Network User"), txtusername},
              {QStringLiteral("Network Password"), txtpw},
              {QStringLiteral("Network Backup"), txtnetowrk_backup}},
             btnbackupsave, lblshare);
    return page;
}

// The panel right of the tabs holds the item list (filled by load() with the config rows marked
// edited=1), the item's value, its read-only description and the theme switcher. Its width is
// fixed at 280 pixels.
QWidget* TConfigurationSetup_frm::buildSideArea() {
    auto* side = new QWidget(this);
    auto* group = new QGroupBox(QStringLiteral("Configuration Setup"), side);
    group->setObjectName(QStringLiteral("GroupBox1"));
    cboitem = new QComboBox(group);
    cboitem->setObjectName(QStringLiteral("cboitem"));
    txtvalue = field(group, QStringLiteral("txtvalue"));
    auto* description = new QGroupBox(QStringLiteral("Description"), group);
    txtdescription = new QPlainTextEdit(description);
    txtdescription->setObjectName(QStringLiteral("txtdescription"));
    txtdescription->setReadOnly(true);
    txtdescription->setMaximumHeight(70);
    auto* descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->addWidget(txtdescription);
    btnupdate = button(group, "btnupdate", QStringLiteral("&Update Value"));
    guard(btnupdate, &TConfigurationSetup_frm::updateValue);
    // currentIndexChanged also fires with -1 when the list is cleared. load() blocks the signal
    // then, and itemChosen ignores out-of-range indices.
    connect(cboitem, &QComboBox::currentIndexChanged, this,
            [this](int index) { itemChosen(index); });
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Item"), cboitem);
    form->addRow(QStringLiteral("Values"), txtvalue);
    form->addRow(description);
    form->addRow(btnupdate);

    cbotheme = new QComboBox(side);
    cbotheme->setObjectName(QStringLiteral("cbotheme"));
    btntheme = button(side, "btntheme", QStringLiteral("Theme Change"));
    guard(btntheme, &TConfigurationSetup_frm::changeTheme);
    auto* theme = new QHBoxLayout;
    theme->addWidget(cbotheme, 1);
    theme->addWidget(btntheme);

    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    layout->addLayout(theme);
    layout->addStretch(1);
    side->setFixedWidth(280);
    return side;
}

// Fills every tab in order. An exception stops the rest: it is shown once with Outcome::NoWrite
// and load() returns false, leaving the later boxes unfilled.
bool TConfigurationSetup_frm::load() {
    FirstErrorOnly once;
    try {
        cbotheme->clear();
        cbotheme->addItems(themes());
        // MatchFixedString compares without case, so a style name that differs only in case is
        // still selected. An unknown style leaves index -1.
        cbotheme->setCurrentIndex(
            cbotheme->findText(QApplication::style()->name(), Qt::MatchFixedString));
        loadList();
        PageControl1->setCurrentIndex(0);

        // Only user 1 may change the bulk boxes. profile() applies the same test for bulkEditable,
        // so other users keep the stored values.
        const bool user1 = m_session.gUserId == 1;
        grpbulk1->setEnabled(user1);
        grpbulk2->setEnabled(user1);

        const CompanyProfile stored = CompanyProfile::read(mainDb());
        // The compile types must be in the list before fill(); otherwise selectStored would append
        // the stored compile type as an unknown text.
        cboCompileType->clear();
        for (const char* t : kCompileTypes)
            cboCompileType->addItem(QLatin1String(t));
        // followUse runs after fill(), so the read-only states follow the stored in-use flags
        // rather than the unchecked defaults.
        fill(stored);
        for (FirmBoxes& f : m_firms)
            followUse(f);

        // Names, use boxes, address and program type start locked. changeFirmName reopens only the
        // names and use boxes.
        for (FirmBoxes& f : m_firms) {
            f.name->setReadOnly(true);
            f.inUse->setEnabled(false);
        }
        txtaddress->setReadOnly(true);
        cbotype->setEnabled(false);

        const IrdSetup ird = IrdSetup::read(mainDb());
        selectStored(cboirdsync, ird.sync);
        txtirduser->setText(ird.username);
        txtirdpw->setText(ird.password);
        txtirdurl->setText(ird.url);
        txtcbmsurl->setText(ird.cbmsUrl);
        txtirdstart->setText(ird.startDate);

        txtdrive->setText(m_session.gBACKUP_NETWORK_DRIVE);
        txtpath->setText(m_session.gBACKUP_NETWORK_PATH);
        txtusername->setText(m_session.gBACKUP_NETWORK_USERNAME);
        txtpw->setText(m_session.gBACKUP_NETWORK_PASSWORD);
        // The stored network backup flag is trimmed and upper-cased so it matches the NO and YES
        // entries; any other text is appended by selectStored.
        selectStored(txtnetowrk_backup, m_session.gBACKUP_NETWORK_SYSTEM.trimmed().toUpper());

        // m_items, m_values and m_descriptions are parallel lists, one entry per config row marked
        // edited=1, in sn order. cboitem's index addresses all three.
        m_items.clear();
        m_values.clear();
        m_descriptions.clear();
        SqlQuery q;
        q.exec(QStringLiteral("select * from config where edited=1 order by sn"));
        while (q.next()) {
            m_items << q.value(QStringLiteral("item")).toString();
            m_values << q.value(QStringLiteral("value")).toString();
            m_descriptions << q.value(QStringLiteral("description")).toString();
        }
        // The blocker stops clear, addItems and setCurrentIndex(-1) from calling itemChosen.
        // Nothing is shown until the user picks an item.
        const QSignalBlocker quiet(cboitem);
        cboitem->clear();
        cboitem->addItems(m_items);
        cboitem->setCurrentIndex(-1);
        txtvalue->clear();
        txtdescription->clear();
    } catch (const std::exception& e) {
        showError(m_prompter, e, Outcome::NoWrite,
                  QStringLiteral("Company Profile could not open."));
        return false;
    }
    return true;
}

// Puts a stored profile into the boxes, skipping the PAN of companies 4 to 10, which have no PAN
// box. An empty stored list text leaves that list with no selection rather than its first entry.
void TConfigurationSetup_frm::fill(const CompanyProfile& p) {
    for (int n = 1; n <= CompanyProfile::kFirms; ++n) {
        const CompanyRow& row = p.firms[n - 1];
        FirmBoxes& f = m_firms[n - 1];
        f.inUse->setChecked(row.inUse);
        f.name->setText(row.name);
        f.shortName->setText(row.shortName);
        f.regNo->setText(row.regNo);
        if (f.pan)
            f.pan->setText(row.pan);
        f.store->setChecked(row.store);
        f.count->setText(row.count);
    }
    txtaddress->setText(p.address);
    txttel->setText(p.telephone);
    txtmobile->setText(p.mobile);
    txtemail->setText(p.email);
    txtweb->setText(p.website);
    txtvenue->setText(p.venue);
    txtsuper->setText(p.supervisor);
    txtbackup->setText(p.backup);
    if (!p.version.isEmpty())
        selectStored(cbotype, p.version);
    else
        cbotype->setCurrentIndex(-1);
    if (!p.compile.isEmpty())
        selectStored(cboCompileType, p.compile);
    else
        cboCompileType->setCurrentIndex(-1);
    if (!p.dos2visual.isEmpty())
        selectStored(cboDos2visual, p.dos2visual);
    else
        cboDos2visual->setCurrentIndex(-1);
}

// Reads the boxes back as typed. pan stays empty for companies 4 to 10, and bulkEditable records
// whether user 1 is saving.
CompanyProfile TConfigurationSetup_frm::profile() const {
    CompanyProfile p;
    for (int n = 1; n <= CompanyProfile::kFirms; ++n) {
        const FirmBoxes& f = m_firms[n - 1];
        CompanyRow& row = p.firms[n - 1];
        row.inUse = f.inUse->isChecked();
        row.name = f.name->text();
        row.shortName = f.shortName->text();
        row.regNo = f.regNo->text();
        row.pan = f.pan ? f.pan->text() : QString();
        row.store = f.store->isChecked();
        row.count = f.count->text();
    }
    p.address = txtaddress->text();
    p.telephone = txttel->text();
    p.mobile = txtmobile->text();
    p.email = txtemail->text();
    p.website = txtweb->text();
    p.venue = txtvenue->text();
    p.supervisor = txtsuper->text();
    p.backup = txtbackup->text();
    p.version = cbotype->currentText();
    p.compile = cboCompileType->currentText();
    p.dos2visual = cboDos2visual->currentText();
    p.bulkEditable = m_session.gUserId == 1;
    return p;
}

// Only companies 1 to 3 derive texts from the typed name. The short name becomes its first four
// characters, and company 1 also sets the backup name. For example, Sunrise Pharma gives Sunr and
// BK-Sunris-. Shorter names are taken whole.
void TConfigurationSetup_frm::nameEdited(int firm, const QString& text) {
    if (firm > 3)
        return;
    m_firms[firm - 1].shortName->setText(text.left(4));
    if (firm == 1)
        txtbackup->setText(QStringLiteral("BK-") + text.left(6) + QLatin1Char('-'));
}

// Asks for the master password. On success, company 1's name becomes editable, and companies 2 to
// 10 can be taken into or out of use.
void TConfigurationSetup_frm::changeFirmName() {
    if (!TMasterPw_frm::confirm(m_prompter, m_key, this))
        return;
    m_namesUnlocked = true;
    m_firms[0].name->setReadOnly(false);
    // The companies of the second tab are taken into use the same way as 2 and 3.
    for (int n = 2; n <= CompanyProfile::kFirms; ++n) {
        FirmBoxes& f = m_firms[n - 1];
        f.inUse->setEnabled(true);
        // A company already out of use keeps a read-only name until its box is checked.
        f.name->setReadOnly(!f.inUse->isChecked());
        // Once unlocked, the name follows its box: a company taken into use needs one.
        connect(f.inUse, &QCheckBox::toggled, f.name, [name = f.name](bool on) {
            name->setReadOnly(!on);
            if (on)
                name->setFocus(Qt::OtherFocusReason);
        });
    }
    m_firms[0].name->setFocus(Qt::OtherFocusReason);
    m_firms[0].name->selectAll();
}

// Validation and a Yes/No question defaulting to No both come before any write. The dialog closes
// only after a post that succeeded, or one that failed but reportFailedPost reports as
// Outcome::Saved.
void TConfigurationSetup_frm::save() {
    const CompanyProfile p = profile();
    if (showFirstRefusal(this, m_prompter, p.validate()))
        return;
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("Change Company Setup"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        p.post(mainDb());
    } catch (const std::exception& e) {
        // Gives reportFailedPost a way to check whether the data landed despite the error. It
        // counts config rows where TELEPHONE1 holds the typed telephone and firm 1's stored name
        // equals the trimmed typed name.
        const auto saved = [&p] {
            return countAside(mainDb(), QStringLiteral("company profile check"),
                              QStringLiteral("select count(*) from config where item='TELEPHONE1' "
                                             "and value=:tel and exists (select 1 from firms "
                                             "where firm=1 and firmname=:name)"),
                              {{QStringLiteral(":tel"), p.telephone},
                               {QStringLiteral(":name"), p.firms[0].name.trimmed()}});
        };
        // Any outcome other than Outcome::Saved leaves the dialog open with the typed values
        // intact.
        if (reportFailedPost(this, m_prompter, e,
                             QStringLiteral("The company setup was not saved."), saved,
                             mainDb()) != Outcome::Saved)
            return;
    }
    // The session's company name follows the saved setup only for companies 1 to 3. It is taken
    // from firmSettings, the same data sp_update_firms receives.
    if (m_session.curfirm >= 1 && m_session.curfirm <= 3)
        m_session.curfirmname = p.firmSettings(m_session.curfirm).firmname;
    m_session.companyaddress = p.address;
    accept();
}

void TConfigurationSetup_frm::saveIrd() {
    IrdSetup s;
    s.sync = cboirdsync->currentText();
    s.username = txtirduser->text();
    s.password = txtirdpw->text();
    s.url = txtirdurl->text();
    s.cbmsUrl = txtcbmsurl->text();
    s.startDate = txtirdstart->text();
    if (showFirstRefusal(this, m_prompter, s.validate()))
        return;
    if (m_prompter.question(QStringLiteral("All Information Correct"), QStringLiteral("IRD Setup"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return;
    try {
        s.post(mainDb());
    } catch (const std::exception& e) {
        // No check can be made afterwards, so the lambda returns an empty optional. The dialog
        // stays open whether or not the post failed.
        reportFailedPost(
            this, m_prompter, e, QStringLiteral("The IRD setup was not saved."),
            [] { return std::optional<bool>(); }, mainDb());
    }
}

void TConfigurationSetup_frm::saveBackup() {
    BackupSetup s;
    s.network = txtnetowrk_backup->currentText();
    s.folder = txtdrive->text();
    s.path = txtpath->text();
    s.username = txtusername->text();
    s.password = txtpw->text();
    if (showFirstRefusal(this, m_prompter, s.validate()))
        return;
    try {
        s.post(mainDb());
    } catch (const std::exception& e) {
        reportFailedPost(
            this, m_prompter, e, QStringLiteral("The backup setup was not saved."),
            [] { return std::optional<bool>(); }, mainDb());
        return;
    }
    // The folder is checked only after the save succeeds. A folder that cannot take backups yet is
    // still stored, and the user is only warned.
    const QString warning = s.folderWarning();
    if (!warning.isEmpty())
        m_prompter.warning(QStringLiteral("Saved; but backups cannot be copied there yet: ") +
                               warning,
                           QStringLiteral("Backup Setup"));
    else
        m_prompter.information(QStringLiteral("Saved. It takes effect at the next login."),
                               QStringLiteral("Backup Setup"));
}

void TConfigurationSetup_frm::changeTheme() {
    const QString name = cbotheme->currentText();
    if (name.isEmpty())
        return;
    // THEME is written and committed before applytheme runs. If the write throws, the look stays
    // unchanged and guard shows the error.
    Transaction t(mainDb());
    writeconfigitem(mainDb(), QStringLiteral("THEME"), name, QStringLiteral("WINDOW STYLE"));
    t.commit();
    applytheme(name);
}

// index is -1 after load() clears the list. Secret items are masked in the value box, just as in
// the configuration list.
void TConfigurationSetup_frm::itemChosen(int index) {
    if (index < 0 || index >= m_items.size())
        return;
    txtvalue->setEchoMode(secretconfigitem(m_items[index]) ? QLineEdit::Password
                                                           : QLineEdit::Normal);
    txtvalue->setText(m_values[index]);
    txtdescription->setPlainText(m_descriptions[index]);
}

// Shared by the side panel and the grid editor: checkText refusals first, then a Yes/No question
// defaulting to No, then one update in its own transaction. Returns true only when the item was
// still stored and got updated.
bool TConfigurationSetup_frm::confirmUpdate(const QString& item, QLineEdit* box) {
    const QString value = box->text();
    Refusals refused;
    checkText(refused, box->objectName(), fieldCaption(box), value);
    if (showFirstRefusal(this, m_prompter, refused))
        return false;
    if (m_prompter.question(QStringLiteral("Are You Sure"), QStringLiteral("Update Value"),
                            Prompter::Buttons::YesNo,
                            Prompter::Answer::No) != Prompter::Answer::Yes)
        return false;
    try {
        // false means the item is no longer stored since the list was read, so nothing is written.
        if (!updateconfigvalue(mainDb(), item, value)) {
            m_prompter.warning(QStringLiteral("The item %1 is no longer stored; nothing was "
                                              "updated.")
                                   .arg(item),
                               QStringLiteral("Update Value"));
            return false;
        }
    } catch (const std::exception& e) {
        reportFailedPost(
            this, m_prompter, e, QStringLiteral("The value was not updated."),
            [] { return std::optional<bool>(); }, mainDb());
        return false;
    }
    return true;
}

// With no item chosen, the refusal points at cboitem.
void TConfigurationSetup_frm::updateValue() {
    const int index = cboitem->currentIndex();
    if (index < 0 || index >= m_items.size()) {
        showRefusal(this, m_prompter,
                    {cboitem->objectName(), QStringLiteral("Item: choose the item to update.")});
        return;
    }
    const QString item = m_items[index].trimmed();
    if (!confirmUpdate(item, txtvalue))
        return;
    // The cached value is updated so that choosing the item again shows what was saved, without
    // rereading the side list.
    m_values[index] = txtvalue->text();
    // The printer this session prints to follows the saved setting.
    if (item.compare(QLatin1String("PRINTERS"), Qt::CaseInsensitive) == 0)
        m_session.gPrinters = m_values[index];
}

// sp_ConfigValueAll is filtered by the search text. The captions name its first four columns Sn,
// Item, Value and Description, in that order.
void TConfigurationSetup_frm::loadList() {
    fillquery(*m_list,
              {QStringLiteral("select * from sp_ConfigValueAll(:search)"),
               {{QStringLiteral(":search"), txtsearch->text()}}},
              mainDb());
    m_list->setHeaderData(0, Qt::Horizontal, QStringLiteral("Sn"));
    m_list->setHeaderData(1, Qt::Horizontal, QStringLiteral("Item"));
    m_list->setHeaderData(2, Qt::Horizontal, QStringLiteral("Value"));
    m_list->setHeaderData(3, Qt::Horizontal, QStringLiteral("Description"));
    DBGrid1->setColumnWidth(0, 40);
    DBGrid1->setColumnWidth(1, 190);
    DBGrid1->setColumnWidth(2, 190);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
}

// Lays the editor over the current cell only when that cell is in the value column; on any other
// column the editor hides. The record comes from m_list after the sort model's row is mapped back.
void TConfigurationSetup_frm::placeEditor() {
    QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid() || current.column() != kValueColumn) {
        txtnew_value->hide();
        return;
    }
    const QSqlRecord row = m_list->record(DBGrid1->sortModel()->mapToSource(current).row());
    const QString item = row.value(QStringLiteral("item")).toString();
    txtnew_value->setEchoMode(secretconfigitem(item) ? QLineEdit::Password : QLineEdit::Normal);
    txtnew_value->setText(row.value(QStringLiteral("value")).toString());
    txtnew_value->setGeometry(DBGrid1->visualRect(current));
    txtnew_value->show();
    txtnew_value->selectAll();
    txtnew_value->setFocus(Qt::OtherFocusReason);
}

// Moves the current cell to the value column of a neighbouring row; a move past the first or last
// row is ignored. The new current cell fires currentChanged, which re-places the still visible
// editor.
void TConfigurationSetup_frm::moveEditor(int rows) {
    const QModelIndex current = DBGrid1->currentIndex();
    const int row = current.row() + rows;
    if (row < 0 || row >= DBGrid1->model()->rowCount())
        return;
    DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, kValueColumn));
}

void TConfigurationSetup_frm::hideEditor() {
    txtnew_value->hide();
}

// Saves the typed value, reloads the list and finds the item again by sn, since the reload may put
// it on another row.
void TConfigurationSetup_frm::editorEntered() {
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    const QSqlRecord row = m_list->record(DBGrid1->sortModel()->mapToSource(current).row());
    const int sn = row.value(QStringLiteral("sn")).toInt();
    const QString item = row.value(QStringLiteral("item")).toString();
    if (!confirmUpdate(item, txtnew_value))
        return;
    hideEditor();
    loadList();
    // Back on the item just changed.
    if (const int row = findrow(*DBGrid1, QStringLiteral("sn"), QString::number(sn)); row >= 0) {
        // Blocked so that making the row current does not lay the editor over it again.
        const QSignalBlocker quiet(DBGrid1->selectionModel());
        DBGrid1->setCurrentIndex(DBGrid1->model()->index(row, kValueColumn));
    }
    // OtherFocusReason tells eventFilter not to reopen the editor; Escape below returns focus the
    // same way.
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TConfigurationSetup_frm::eventFilter(QObject* watched, QEvent* event) {
    // Focus reaching the grid by click, Tab or similar opens the editor. With no current cell, the
    // first row's value cell is made current, and its currentChanged places the editor because the
    // grid now has focus.
    if (watched == DBGrid1 && event->type() == QEvent::FocusIn) {
        const auto* focus = static_cast<QFocusEvent*>(event);
        // Coming back from the editor's own question must not lay it over the cell again.
        if (focus->reason() != Qt::OtherFocusReason &&
            focus->reason() != Qt::ActiveWindowFocusReason && m_list->rowCount() > 0) {
            QModelIndex current = DBGrid1->currentIndex();
            if (!current.isValid())
                DBGrid1->setCurrentIndex(DBGrid1->model()->index(0, kValueColumn));
            else
                placeEditor();
        }
    }
    // The editor consumes Up, Down, Enter and Escape; all other keys edit the text as usual. An
    // exception from saving is shown, and the key is still consumed.
    if (watched == txtnew_value && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        try {
            switch (key->key()) {
            case Qt::Key_Down:
                moveEditor(1);
                return true;
            case Qt::Key_Up:
                moveEditor(-1);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                editorEntered();
                return true;
            case Qt::Key_Escape:
                hideEditor();
                DBGrid1->setFocus(Qt::OtherFocusReason);
                return true;
            default:
                break;
            }
        } catch (const std::exception& e) {
            showError(m_prompter, e);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog gets at least 980 by 560, but never more than the screen's available area, and is
// then centred over its parent. For example, a hint of 900 by 700 on an area of 1366 by 680 gives
// 980 by 680.
void TConfigurationSetup_frm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QSize size = sizeHint().expandedTo(QSize(980, 560));
    if (const QScreen* sc = screen())
        size = size.boundedTo(sc->availableGeometry().size());
    resize(size);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

// Builds an HTML table of the setup as the boxes now stand and passes it, with a mail to
// m_orderAddress, to exportprebuilt. Values are HTML-escaped; labels are not.
void TConfigurationSetup_frm::orderNow() {
    const auto line = [](const QString& label, const QString& value, bool bold) {
        return QStringLiteral("<tr><td>") + label + QStringLiteral("</td><td>") +
               (bold ? QStringLiteral("<b>") : QString()) + value.toHtmlEscaped() +
               QStringLiteral("</td></tr>");
    };
    // The subject uses the stored COMPILE item, while the body shows the compile list's current
    // text, so the two differ when the list was changed but not saved. VATABLE and BULK_SYSTEM
    // also come from the stored configuration.
    const QString compile = readconfig(QStringLiteral("COMPILE"));
    QString body;
    body += line(QStringLiteral("Date  "), adtobs(QDate::currentDate()), false);
    body += line(QStringLiteral("Programe Type  "), cbotype->currentText(), true);
    body += line(QStringLiteral("Compile Type   "), cboCompileType->currentText(), true);
    body += line(QStringLiteral("IRD SYNC   "), cboirdsync->currentText(), true);
    body += line(QStringLiteral("Vatable        "), readconfig(QStringLiteral("VATABLE")), true);
    body += line(QStringLiteral("Bulk System        "), readconfig(QStringLiteral("BULK_SYSTEM")),
                 true);
    body += line(QStringLiteral("DOS TO VISUAL  "), cboDos2visual->currentText(), true);
    body += line(QStringLiteral("Company One    "), m_firms[0].name->text(), true);
    // Companies 2 and 3 are bold only when in use; company 1 is always bold.
    body += line(QStringLiteral("Company Two    "), m_firms[1].name->text(),
                 m_firms[1].inUse->isChecked());
    body += line(QStringLiteral("Company Three  "), m_firms[2].name->text(),
                 m_firms[2].inUse->isChecked());
    body += line(QStringLiteral("Address        "), txtaddress->text(), true);
    body += line(QStringLiteral("Venue          "), txtvenue->text(), false);
    body += line(QStringLiteral("Register One   "), m_firms[0].regNo->text(), false);
    body += line(QStringLiteral("Register Two   "), m_firms[1].regNo->text(), false);
    body += line(QStringLiteral("Register Three "), m_firms[2].regNo->text(), false);
    body += line(QStringLiteral("SuperVisor     "), txtsuper->text(), false);
    body += line(QStringLiteral("Telephone      "), txttel->text(), false);
    body += line(QStringLiteral("Mobile         "), txtmobile->text(), false);
    body += line(QStringLiteral("E-m@il         "), txtemail->text(), false);
    body += line(QStringLiteral("Web-Site       "), txtweb->text(), false);
    PrebuiltMail mail;
    mail.to = m_orderAddress;
    mail.subject = QStringLiteral("Koriva For ") + compile;
    exportprebuilt(m_prompter, m_session.curfirmname, m_session.companyaddress,
                   QStringLiteral("Order"), QString(), QString(), QString(), body, QString(),
                   QString(), QString(), 2, mail);
}

} // namespace orv
