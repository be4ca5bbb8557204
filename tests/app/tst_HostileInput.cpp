// Awkward text in every text control of every screen: each value is either stored as typed
// (read back from the database equal to what the control holds) or refused with a message
// of the program's own; never a database error, never a crash. Controls are found by their
// type, not from a list; the table below only says how each screen saves or searches.

#include "../shell/ShellHarness.h"
#include "Ac_codeSeek_frm.h"
#include "BsDateEdit.h"
#include "ChequeBounce_frm.h"
#include "ClientGroupSearch_frm.h"
#include "ClientSearch_frm.h"
#include "DataGrid.h"
#include "DistrictSeek_frm.h"
#include "Errors.h"
#include "Fields.h"
#include "MainMenufrm.h"
#include "Modal.h"
#include "Notices.h"
#include "ReportExport.h"
#include "Screens.h"
#include "SearchEngine_frm.h"
#include "TestMain.h"
#include "UserScreens.h"
#include "VisitReport_frm.h"
#include "pansearch_frm.h"
#include "time_entry_frm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>

using orv::Prompter;
using orv::test::ShellHarness;

namespace {

// An exception's text for a finding; a database failure also names its statement and the
// server's words, which the user's message leaves out.
QString failureText(const std::exception& e) {
    // e.what() is taken as local 8-bit text; for a DbError the SQL state, the server's text and at
    // most 200 characters of the statement are appended in brackets.
    QString text = QString::fromLocal8Bit(e.what());
    if (const auto* db = dynamic_cast<const orv::DbError*>(&e))
        text += QStringLiteral(" [%1; %2; %3]")
                    .arg(db->sqlState(), db->serverText(), db->statement().left(200));
    return text;
}

// name labels the value in findings and failure messages; text is what is put into the control.
struct Value {
    const char* name;
    QString text;
};

// These values go into every swept control, with the amount or date values added by kind; they
// include an empty text and a text of 10240 characters.
QList<Value> commonValues() {
    return {
        {"quote", QStringLiteral("'")},
        {"two quotes", QStringLiteral("''")},
        {"double quote", QStringLiteral("\"")},
        {"backslash", QStringLiteral("\\")},
        {"backslash quote", QStringLiteral("\\'")},
        {"percent", QStringLiteral("%")},
        {"underscore", QStringLiteral("_")},
        {"brackets", QStringLiteral("[x]")},
        {"comment", QStringLiteral("--")},
        {"semicolon", QStringLiteral(";")},
        {"line break", QStringLiteral("a\nb")},
        {"tab", QStringLiteral("a\tb")},
        {"nul", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        {"10 kB", QString(10240, QLatin1Char('W'))},
        {"emoji", QStringLiteral("\U0001F600\U0001F389")},
        {"devanagari", QStringLiteral("क्षेत्री नेपाल")},
        {"blanks", QStringLiteral("  padded  ")},
        {"empty", QString()},
        {"markup", QStringLiteral("<b>&amp;</b>")},
    };
}

// The last two values sit at the field's own limit and one step past it, as built by
// Amount::fromUnits(100), both formatted to the field's places.
QList<Value> amountValues(const orv::AmountField& f) {
    return {
        {"minus one", QStringLiteral("-1")},
        {"1e309", QStringLiteral("1e309")},
        {"NaN", QStringLiteral("NaN")},
        {"lakh grouping", QStringLiteral("1,00,000")},
        {"maximum", f.limit().toString(f.places())},
        {"a paisa more", (f.limit() + orv::Amount::fromUnits(100)).toString(f.places())},
    };
}

// Added only for BS date controls.
QList<Value> dateValues() {
    return {
        {"month 13", QStringLiteral("2080/13/45")},
        {"before the calendar", QStringLiteral("1977/12/30")},
        {"after the calendar", QStringLiteral("2091/01/01")},
    };
}

// How a screen stores or searches what its fields hold.
struct ScreenWay {
    QString dialog;      // the screen's object name
    QStringList prepare; // pressed before each value (e.g. New)
    QStringList commit;  // pressed after each value, in turn; <Return> is Enter in the field
    QList<QPair<QString, QString>> valid; // other fields given good values before each value
    QStringList opens;   // pressed after the sweep: screens of their own, swept in turn
    bool search = false; // the commit searches; nothing is stored
    std::function<void(QDialog&)> setup; // steps before each value past the good values

    // Each builder returns *this so that ways() can chain them on one saving or searching call.
    ScreenWay& then(std::function<void(QDialog&)> s) {
        setup = std::move(s);
        return *this;
    }

    ScreenWay& first(const QStringList& p) {
        prepare = p;
        return *this;
    }
    ScreenWay& given(const QList<QPair<QString, QString>>& v) {
        valid = v;
        return *this;
    }
    ScreenWay& opening(const QStringList& o) {
        opens = o;
        return *this;
    }
};

// A saving way has no prepare steps, good values or opened screens until the builders add them.
ScreenWay saving(const char* dialog, const QStringList& commit) {
    ScreenWay w;
    w.dialog = QLatin1String(dialog);
    w.commit = commit;
    return w;
}

// With search set, outcomes are only counted as searched and never looked up in the database.
ScreenWay searching(const char* dialog, const QStringList& commit) {
    ScreenWay w = saving(dialog, commit);
    w.search = true;
    return w;
}

// What a message of a database failure reads like, on any of its lines: the program's words
// for a failed statement, or the server's own.
bool databaseText(const QString& text) {
    // Built once; MultilineOption lets ^ match at the start of any line of a message, and the
    // match ignores case.
    static const QRegularExpression signs(
        QStringLiteral("^(The database|A text (is longer|holds a character)|A value the "
                       "database|A number is too large|Another record already)|ERROR:|FATAL:|"
                       "SQLSTATE|QPSQL|syntax error|invalid byte sequence|unterminated"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return signs.match(text).hasMatch() || text.contains(QLatin1String("could not be done"));
}

// The kind decides which extra values a control gets and how it is named in findings.
enum class Kind { Text, Memo, Amount, Date, Combo };

struct Control {
    QWidget* widget;
    Kind kind;
    QString name;
};

// The kind's label as it appears in a finding, between brackets after the field name.
QString kindName(Kind k) {
    switch (k) {
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::Memo:
        return QStringLiteral("memo");
    case Kind::Amount:
        return QStringLiteral("amount");
    case Kind::Date:
        return QStringLiteral("BS date");
    case Kind::Combo:
        return QStringLiteral("editable list");
    }
    return {};
}

// Why a control is left alone; empty when it is swept.
QString exemption(QWidget* w) {
    // A disabled widget is exempt whatever its type; a combo box is exempt only this way, since
    // the later checks are for line edits and text edits.
    if (!w->isEnabled())
        return QStringLiteral("disabled");
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly())
            return QStringLiteral("read-only");
        // Any echo mode other than Normal, such as Password, exempts the field.
        if (e->echoMode() != QLineEdit::Normal)
            return QStringLiteral("password field: never stored as typed");
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w); e && e->isReadOnly())
        return QStringLiteral("read-only");
    if (auto* e = qobject_cast<QTextEdit*>(w); e && e->isReadOnly())
        return QStringLiteral("read-only");
    return {};
}

// Every text control of a screen, by its type.
QList<Control> textControls(QWidget& screen, QStringList* exempt) {
    QList<Control> out;
    const auto take = [&](QWidget* w, Kind k, const QString& name) {
        const QString why = exemption(w);
        if (why.isEmpty())
            out.append({w, k, name});
        else
            *exempt << name + QStringLiteral(" (") + why + QLatin1Char(')');
    };
    for (QLineEdit* e : screen.findChildren<QLineEdit*>()) {
        // A spin box's or a date picker's own editor is not a text control.
        if (qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            continue;
        if (auto* combo = qobject_cast<QComboBox*>(e->parentWidget())) {
            take(combo, Kind::Combo, combo->objectName());
            continue;
        }
        if (qobject_cast<orv::AmountField*>(e))
            take(e, Kind::Amount, e->objectName());
        else if (qobject_cast<orv::BsDateEdit*>(e))
            take(e, Kind::Date, e->objectName());
        else
            take(e, Kind::Text, e->objectName());
    }
    for (QPlainTextEdit* e : screen.findChildren<QPlainTextEdit*>())
        take(e, Kind::Memo, e->objectName());
    for (QTextEdit* e : screen.findChildren<QTextEdit*>())
        take(e, Kind::Memo, e->objectName());
    return out;
}

// Puts the value in the control as a paste does; returns what the control holds then.
QString fill(const Control& c, const QString& value) {
    // Memo covers only QPlainTextEdit and QTextEdit, as textControls assigns it, so the
    // static_cast after the plain-text case meets a QTextEdit.
    switch (c.kind) {
    case Kind::Memo:
        if (auto* p = qobject_cast<QPlainTextEdit*>(c.widget)) {
            p->setPlainText(value);
            return p->toPlainText();
        }
        static_cast<QTextEdit*>(c.widget)->setPlainText(value);
        return static_cast<QTextEdit*>(c.widget)->toPlainText();
    case Kind::Combo: {
        QLineEdit* e = static_cast<QComboBox*>(c.widget)->lineEdit();
        // The combo's own line edit takes the value, replacing all it held.
        e->selectAll();
        e->insert(value);
        return e->text();
    }
    default: {
        auto* e = static_cast<QLineEdit*>(c.widget);
        e->setFocus();
        e->selectAll();
        // insert goes through the line edit's mask or validator, so what it holds afterwards can
        // differ from the value; sweep counts such a difference as a refusal.
        e->insert(value);
        return e->text();
    }
    }
}

// The combo is read through currentText; anything not a text edit or combo is a line edit by the
// kinds textControls gives.
QString current(const Control& c) {
    if (auto* p = qobject_cast<QPlainTextEdit*>(c.widget))
        return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(c.widget))
        return t->toPlainText();
    if (auto* b = qobject_cast<QComboBox*>(c.widget))
        return b->currentText();
    return static_cast<QLineEdit*>(c.widget)->text();
}

// Whether a message names the field, by its label or an amount field's caption.
bool namesField(const QStringList& said, const Control& c) {
    // Empty names are skipped below, because every string contains the empty string and would
    // match any message.
    QStringList names{orv::fieldCaption(c.widget)};
    if (auto* a = qobject_cast<orv::AmountField*>(c.widget))
        names << a->caption();
    for (const QString& s : said)
        for (const QString& n : std::as_const(names))
            if (!n.isEmpty() && s.contains(n, Qt::CaseInsensitive))
                return true;
    return false;
}

// Presses a button or menu item of the screen by its name; false when there is none enabled.
bool press(QWidget& screen, const QString& name) {
    // A disabled button does not end the search: an enabled action with the same name is still
    // tried.
    if (auto* b = screen.findChild<QAbstractButton*>(name); b && b->isEnabled()) {
        b->click();
        return true;
    }
    if (auto* a = screen.findChild<QAction*>(name); a && a->isEnabled()) {
        a->trigger();
        return true;
    }
    return false;
}

// Enters a field as the Tab key does, so that what the screen does on entering it (the
// client search) runs.
void enter(QDialog& d, const char* name) {
    // Does nothing when the dialog has no such widget.
    QWidget* w = d.findChild<QWidget*>(QLatin1String(name));
    if (!w)
        return;
    // A FocusIn event is sent straight to the widget without moving the real focus; processEvents
    // then runs what the screen queued in response.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &in);
    QCoreApplication::processEvents();
}

// Makes the grid's first row the current one.
void firstRow(QDialog& d, const char* grid) {
    // Does nothing when the grid is missing, has no model or has no rows.
    if (auto* g = d.findChild<QAbstractItemView*>(QLatin1String(grid));
        g && g->model() && g->model()->rowCount() > 0)
        g->setCurrentIndex(g->model()->index(0, 0));
}

// Looks for the text in every text column of the database, in rows written after the
// transaction number given: the table and column holding it, or nothing.
const char* const kHolds = R"(
create function pg_temp.holds(v text, since bigint) returns text language plpgsql as $$
declare r record; hit boolean;
begin
  for r in select c.table_name,
                  string_agg(format('%I::text = $1', c.column_name), ' or ') as test
             from information_schema.columns c
             join information_schema.tables t using (table_schema, table_name)
           where c.table_schema = 'public' and t.table_type = 'BASE TABLE'
             and c.data_type in ('text', 'character varying', 'character', 'numeric',
                                 'double precision', 'real', 'integer', 'bigint', 'smallint')
           group by c.table_name loop
    execute format('select exists(select 1 from %I where xmin::text::bigint >= $2 and (%s))',
                   r.table_name, r.test) into hit using v, since;
    if hit then return r.table_name; end if;
  end loop;
  return null;
end $$)";

// The menu items that open a screen.
const QStringList kItems =
    QStringLiteral("firm1 _3 _5 _6 _9 _11 DailyWorkSheet _14 _12 _13 "
                   "NewClientVisitStatus MonthlyClientVisit _4 _17 _19 _51 _18 _20 "
                   "_21 _22 _25 _53 _24 _36 _37 _41 _42 _43 _45 _46 _47 _48 _50 _54 "
                   "StaffDailyCensus StaffDailySheet StaffDueBalanceSummary "
                   "FiscalYearwiseClientDue MultipleInvoiceList _52 ChequePrint "
                   "QuotationProposals QuotationTemplate _26 attendance")
        .split(QLatin1Char(' '));

// Searches a screen opens to choose a row, answered with their first row.
const QStringList kPickers{QStringLiteral("TClientSearch_frm")};

// Sets a line edit as typed and left.
void put(QDialog& d, const char* name, const QString& text) {
    // editingFinished is emitted by hand because setText alone does not emit it, and screens act
    // on leaving a field.
    if (auto* e = d.findChild<QLineEdit*>(QLatin1String(name))) {
        e->setText(text);
        emit e->editingFinished();
    }
}

// Fields whose values the sweep cannot carry to the database, with the reason; a field not
// named here that stops short of the database fails the sweep.
const QString kPicked =
    QStringLiteral("filled by the client search; what is kept is the client chosen");

// Reasons shared by several fields are kept as named texts and looked up through unreached.
const QString kSubFirm =
    QStringLiteral("a sub firm's line goes in through its own Add before the save");
const QString kPayment = QStringLiteral("the payment part is kept only with Payment ticked");
const QString kNet = QStringLiteral(
    "the largest deduction takes the net amount below nothing: refused as the net amount");

const QString kPercent =
    QStringLiteral("a percent kept as a floating number: 100.00 reads back as 100");

// An exact "dialog.field" entry wins; otherwise a "dialog.*" entry covers every field of that
// screen, e.g. any EmployeeAtt_frm field. An empty result means the field has no listed reason.
QString unreached(const QString& dialog, const QString& field) {
    static const QMap<QString, QString> why{
        {QStringLiteral("StaffDailyWorkList_frm.txtid"), kPicked},
        {QStringLiteral("StaffDailyWorkList_frm.txtsn"), kPicked},
        {QStringLiteral("StaffDailyWorkList_frm.txtfirmname"), kPicked},
        {QStringLiteral("StaffDailyWorkList_frm.txtaddress"), kPicked},
        {QStringLiteral("ClientVisit_frm.txtid"), kPicked},
        {QStringLiteral("TInvoiceReceipt_frm.txtid"), kPicked},
        {QStringLiteral("StaffDailyWorkList_frm.txtbs_date"),
         QStringLiteral("the line is the working day's; the date only chooses the list shown")},
        {QStringLiteral("TClientInfo_frm.txtdistrict"),
         QStringLiteral("a district is kept by its number, chosen from the district list")},
        {QStringLiteral("TClientInfo_frm.txtgrpid"),
         QStringLiteral("a group is kept by its number, chosen from the group list")},
        {QStringLiteral("TClientInfo_frm.txtac_code"),
         QStringLiteral("the account is created by the save (Auto Create Account Code)")},
        {QStringLiteral("TClientInfo_frm.txtnewfirm"), kSubFirm},
        {QStringLiteral("TClientInfo_frm.txtannualfee1"), kSubFirm},
        {QStringLiteral("TClientInfo_frm.txtdate1"), kSubFirm},
        {QStringLiteral("TClientInvoice_frm.txtmobileno"),
         QStringLiteral("the client's mobile number is kept by the client record")},
        {QStringLiteral("TClientInvoice_frm.txtr_amount"), kPayment},
        {QStringLiteral("TClientInvoice_frm.txtdeposit_date"), kPayment},
        {QStringLiteral("TClientInvoice_frm.txttds"), kPayment},
        {QStringLiteral("TInvoiceReceipt_frm.txtpan"),
         QStringLiteral("kept on the client only when the client has no PAN yet")},
        {QStringLiteral("Tuseraddeditfrm.txtrefid"),
         QStringLiteral("a referrer is kept by its number, chosen from the user list")},
        {QStringLiteral("TChequeSlipPrint_frm.*"),
         QStringLiteral("prints on a cheque layout, which is set up on the screen it opens "
                        "after it")},
        {QStringLiteral("TConfigurationSetup_frm.txtsearch"),
         QStringLiteral("searches the configuration list; nothing is kept")},
        {QStringLiteral("TInvoiceReceipt_frm.txtdiscount"), kNet},
        {QStringLiteral("TInvoiceReceipt_frm.txtTDS"), kNet},
        {QStringLiteral("Tuseraddeditfrm.txtopddisc"), kPercent},
        {QStringLiteral("Tuseraddeditfrm.txtUserPharmaDisc"), kPercent},
        {QStringLiteral("EmployeeAtt_frm.*"),
         QStringLiteral("a line needs a device user, and the sweep's data has none")},
    };
    const QString both = dialog + QLatin1Char('.') + field;
    if (const auto it = why.constFind(both); it != why.cend())
        return *it;
    return why.value(dialog + QStringLiteral(".*"));
}

} // namespace

// m_opening is true only while sweep presses one of a screen's opening buttons, so the modal
// driver sweeps the screen that button opens.
class HostileInput : public QObject {
    Q_OBJECT

    struct Tally {
        // Values found in the database after the commit, or empty values.
        int stored = 0;
        // Values the control changed, or a message named the field or left the focus on it.
        int refused = 0;
        // Values committed on a searching screen; nothing is looked up for them.
        int searched = 0;
        // Values that stopped short of the database for a reason listed in unreached.
        int stopped = 0;
        // Any entry here fails the test.
        QStringList findings;
        QStringList exemptions;
        // Screens with text controls but no way in ways(); any entry here fails the test.
        QStringList unknown;
        // Keyed by "dialog.field", so a field stopped by many values is reported once.
        QMap<QString, QString> unreached;
    };

    // Defined after the class as a static list built on first use.
    static const QList<ScreenWay>& ways();
    bool m_opening = false;

    // Linear search by object name; the pointer refers into the static list and stays valid.
    static const ScreenWay* wayOf(const QString& dialog) {
        for (const ScreenWay& w : ways())
            if (w.dialog == dialog)
                return &w;
        return nullptr;
    }

    // For a known screen each control is tried with each value: the screen is prepared, the value
    // filled, the commit steps run, and the messages shown plus a database lookup decide the
    // outcome before the field's earlier content is put back. An unknown screen is only reported.
    void sweep(QDialog& d, ShellHarness& h, Tally& t) {
        const ScreenWay* way = wayOf(d.objectName());
        QStringList exempt;
        // Preparing first lets steps such as New enable fields before the controls and their
        // exemptions are collected.
        if (way)
            prepare(d, *way);
        const QList<Control> controls = textControls(d, &exempt);
        for (const QString& e : std::as_const(exempt))
            t.exemptions << d.objectName() + QLatin1Char('.') + e;
        // For an unknown screen, the control names and every named button and action with its text
        // are recorded, so the screen can be added to ways(); a screen without text controls
        // passes unreported.
        if (!way) {
            QStringList names;
            for (const Control& c : controls)
                names << c.name;
            QStringList pressable;
            for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
                if (!b->objectName().isEmpty())
                    pressable << b->objectName() + QLatin1Char('=') + b->text();
            for (QAction* a : d.findChildren<QAction*>())
                if (!a->objectName().isEmpty())
                    pressable << a->objectName() + QLatin1Char('=') + a->text();
            if (!controls.isEmpty())
                t.unknown << d.objectName() + QStringLiteral(": ") + names.join(QLatin1Char(' ')) +
                                 QStringLiteral(" / ") + pressable.join(QLatin1Char(' '));
            return;
        }
        for (const Control& c : controls) {
            QList<Value> values = commonValues();
            if (c.kind == Kind::Amount)
                values += amountValues(*static_cast<orv::AmountField*>(c.widget));
            if (c.kind == Kind::Date)
                values += dateValues();
            // Kept so the field can be set back once every value has been tried.
            const QString before = current(c);
            for (const Value& v : values) {
                const QString where = d.objectName() + QLatin1Char('.') + c.name +
                                      QStringLiteral(" [") + kindName(c.kind) +
                                      QStringLiteral("] ") + QLatin1String(v.name);
                // Prepared again for each value, so each one starts from New and the good values
                // rather than from what the last value left.
                prepare(d, *way);
                // Every question is answered Yes: the save goes as far as it can.
                h.prompter.answers.clear();
                // Eight Yes answers are queued; a save that asks more questions than that gets
                // what the prompter gives once its queue is empty.
                for (int i = 0; i < 8; ++i)
                    h.prompter.answers.enqueue(Prompter::Answer::Yes);
                // Only messages shown after this index belong to this value.
                const qsizetype shownBefore = h.prompter.shown.size();
                const QString held = fill(c, v.text);
                // A refusal puts the focus back on its field.
                c.widget->clearFocus();
                // The first transaction id not yet given out when the snapshot was taken; rows
                // written from here on have an xmin at least this large, so holds looks only at
                // rows this commit wrote.
                const qint64 since =
                    h.value(QStringLiteral("select txid_snapshot_xmax(txid_current_snapshot())"))
                        .toLongLong();
                try {
                    // "<Return>" is Enter in the swept field, "<Release>" releases the End key on
                    // it, "<Return>name" sends Enter to the named widget (mid(8) drops the
                    // eight-character prefix, so "<Return>txtcost" targets txtcost), and any other
                    // name is pressed as a button or action.
                    for (const QString& name : way->commit) {
                        if (name == QLatin1String("<Return>"))
                            QTest::keyClick(c.widget, Qt::Key_Return);
                        else if (name == QLatin1String("<Release>"))
                            // A search run as a key is let go, as the look-ups do.
                            QTest::keyRelease(c.widget, Qt::Key_End);
                        else if (name.startsWith(QLatin1String("<Return>"))) {
                            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                            QCoreApplication::sendEvent(d.findChild<QWidget*>(name.mid(8)), &enter);
                        } else
                            press(d, name);
                    }
                } catch (const std::exception& e) {
                    t.findings << where + QStringLiteral(": an exception left the screen: ") +
                                      failureText(e);
                }
                // Questions were already answered Yes; only the other messages count as what the
                // screen said.
                QStringList said;
                for (qsizetype i = shownBefore; i < h.prompter.shown.size(); ++i)
                    if (h.prompter.shown.at(i).kind != QLatin1String("question"))
                        said << h.prompter.shown.at(i).text;
                // A message that reads like a database failure is a finding, whatever the outcome
                // is counted as below.
                for (const QString& s : std::as_const(said))
                    if (databaseText(s))
                        t.findings << where + QStringLiteral(": a database failure shown: ") + s;
                QString outcome;
                if (way->search) {
                    ++t.searched;
                } else if (held != v.text || namesField(said, c) ||
                           (!said.isEmpty() && d.focusWidget() == c.widget)) {
                    ++t.refused;
                } else if (held.trimmed().isEmpty()) {
                    // Nothing to look for: an empty field is kept as nothing.
                    ++t.stored;
                } else if (!h.value(QStringLiteral("select pg_temp.holds('%1', %2)")
                                        .arg(QString(held).replace(QLatin1Char('\''),
                                                                   QStringLiteral("''")))
                                        .arg(since))
                                .toString()
                                .isEmpty()) {
                    ++t.stored;
                } else {
                    // Stopped short of the value: by another field's message, or without a
                    // word. The screen's good values should have carried it to the database.
                    outcome = said.isEmpty() ? QStringLiteral("no message and nothing stored")
                                             : QStringLiteral("stopped by: ") + said.first();
                    const QString why = unreached(d.objectName(), c.name);
                    if (why.isEmpty()) {
                        t.findings << where + QStringLiteral(": ") + outcome;
                    } else {
                        ++t.stopped;
                        t.unreached.insert(d.objectName() + QLatin1Char('.') + c.name, why);
                    }
                }
                // With HOSTILE_VERBOSE set, every value's messages are printed whatever its
                // outcome.
                if (qEnvironmentVariableIsSet("HOSTILE_VERBOSE"))
                    qInfo("%s -> %s", qPrintable(where),
                          qPrintable(said.join(QLatin1String(" | "))));
                // The screen may have closed on a save: shown again for the next value.
                if (!d.isVisible())
                    d.show();
                // Put back through fill so the next control starts from the screen's own content.
                fill(c, before);
            }
        }
        // Each opening button is pressed with m_opening set, so the screen it opens is swept in
        // turn; the flag is cleared again after the press.
        for (const QString& name : way->opens) {
            m_opening = true;
            press(d, name);
            m_opening = false;
        }
    }

    // Presses the prepare buttons, sets the good values by widget type and runs the screen's own
    // setup last.
    static void prepare(QDialog& d, const ScreenWay& way) {
        for (const QString& p : way.prepare)
            press(d, p);
        for (const auto& [name, text] : way.valid) {
            QWidget* w = d.findChild<QWidget*>(name);
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                // Set and then left, so the screen's handling on leaving the field runs for the
                // good value too.
                e->setText(text);
                emit e->editingFinished();
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                p->setPlainText(text);
            } else if (auto* b = qobject_cast<QComboBox*>(w)) {
                // A non-editable combo is set to the item with that text; findText gives -1 when
                // there is none, which leaves no current item.
                if (b->isEditable())
                    b->setEditText(text);
                else
                    b->setCurrentIndex(b->findText(text));
            } else if (auto* c = qobject_cast<QAbstractButton*>(w); c && !c->isChecked()) {
                // A checkable button is clicked only when unchecked, so any given value just means
                // ticked.
                c->click();
            }
        }
        if (way.setup)
            way.setup(d);
    }

private slots:
    // What leaves the program as text: the SMS gateway's JSON, the report program's request
    // file and an exported list's cells.
    void textLeavingTheProgram() {
        // A temporary directory serves as the workstation's home for the report request file.
        QTemporaryDir home;
        orv::Workstation ws(home.path());
        for (const Value& v : commonValues()) {
            QJsonParseError error;
            // For each common value, the SMS body must parse as JSON and carry the value unchanged
            // in its "text" member.
            const QJsonDocument sms = QJsonDocument::fromJson(
                orv::smsgatewaybody(QStringLiteral("KoriVa"), QStringLiteral("token"),
                                    QStringLiteral("9841000001"), v.text),
                &error);
            QVERIFY2(error.error == QJsonParseError::NoError, v.name);
            QCOMPARE(sms.object().value(QStringLiteral("text")).toString(), v.text);

            orv::ReportRequest r;
            r.company = r.address = r.caption = r.firm = v.text;
            ws.writereportfile(r, {});
            QFile f(ws.reportFile());
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Lines are split on CRLF; a value holding a line break must not add an extra line.
            const QStringList lines =
                QString::fromLocal8Bit(f.readAll()).split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), 36); // 35 lines and the end of the last
            // Each of the 35 lines must start with an upper-case key and '=', so no value can open
            // a line of its own.
            static const QRegularExpression keyed(QStringLiteral("^[A-Z_ ]+="));
            for (const QString& line : lines.first(35))
                QVERIFY2(keyed.match(line).hasMatch(), qPrintable(QLatin1String(v.name) + line));

            const QString cell = orv::htmlheadercell(v.text);
            // The cell must not carry the markup value through as live tags.
            QVERIFY2(!cell.contains(QLatin1String("<b>&amp;</b>")), v.name);
            QVERIFY2(!cell.contains(QLatin1String("<b>&")), v.name);
        }
    }

    // A search for % or _ finds the rows holding that character, not every row: the client
    // search and the user list.
    void wildcardsSearchedLiterally() {
        ShellHarness h;
        // Three clients and three users, one with % and one with _ in its name and one with
        // neither.
        h.exec(QStringLiteral(R"(
            insert into emplist (id, empname, status, department) values (1, 'HARI', 1, 1);
            insert into clientinfo (id, staff, mobile, firm) values
                (1, 1, '9841000001', 1), (2, 1, '9841000002', 1), (3, 1, '9841000003', 1);
            insert into client (sn, id, firmname, annualfee, status, firm, ac_code, regno) values
                (11, 1, '100% PURE', 0, 'Active', 1, 0, ''),
                (12, 2, 'A_B TRADERS', 0, 'Active', 1, 0, ''),
                (13, 3, 'CITY PHARMACY', 0, 'Active', 1, 0, '');
            insert into userlist (userid, loginid, username) values
                (2, 'U2', '100% SURE'), (3, 'U3', 'A_B'), (4, 'U4', 'PLAIN');
        )"));
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        // The rows the screen lists after the text is typed into its search box.
        const auto found = [](QDialog& d, const char* box, const QString& text) {
            auto* search = d.findChild<QLineEdit*>(QLatin1String(box));
            search->clear();
            QTest::keyClicks(search, text);
            const QAbstractItemModel* rows =
                d.findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"))->model();
            QStringList out;
            for (int r = 0; r < rows->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < rows->columnCount(); ++c)
                    cells << rows->index(r, c).data().toString();
                out << cells.join(QLatin1Char('|'));
            }
            return out;
        };
        orv::TClientSearch_frm clients(h.startup->session, h.prompter);
        orv::Tuserseek_frm users(h.startup->session, h.prompter);
        clients.show();
        users.show();
        const struct {
            QDialog* screen;
            const char* box;
            QString text;
            QString only;
        } cases[] = {
            {&clients, "txtsearch", QStringLiteral("%"), QStringLiteral("100% PURE")},
            {&clients, "txtsearch", QStringLiteral("_"), QStringLiteral("A_B TRADERS")},
            {&users, "Edit1", QStringLiteral("%"), QStringLiteral("100% SURE")},
            {&users, "Edit1", QStringLiteral("_"), QStringLiteral("A_B")},
        };
        for (const auto& c : cases) {
            const QStringList rows = found(*c.screen, c.box, c.text);
            // Exactly one row may be listed, and it must be the one holding the character.
            QVERIFY2(rows.size() == 1 && rows.first().contains(c.only),
                     qPrintable(c.screen->objectName() + QLatin1Char(' ') + c.text + ": " +
                                rows.join(QLatin1String(" / "))));
        }
    }

    void everyTextControlOfEveryScreen() {
        ShellHarness h;
        // The posts check their day against the fiscal periods: the server's day is the login's.
        h.db.setClock(QDateTime(orv::test::kWorkingDay, QTime(12, 0)));
        qputenv("ORVANTE_HOME", h.home().toLocal8Bit());
        orv::registerScreens(*h.startup, h.prompter);
        // One employee, client, invoice, accounts and lookup rows that screens need for their good
        // values and pickers.
        h.exec(QStringLiteral(R"(
            insert into emplist (id, empname, status, department) values (1, 'HARI', 1, 1);
            insert into clientinfo (id, staff, mobile, firm) values (1, 1, '9841000001', 1);
            insert into client (sn, id, firmname, annualfee, status, firm, ac_code, regno)
                values (11, 1, 'CITY PHARMACY', 12000, 'Active', 1, 200, '601234567');
            insert into invoice (inv_no, fy, id, sn, amount, paid, ddate, naration, staff, firm)
                values ('KASL0000001', 'K', 1, 11, 20000, 0, '2024-04-01', 'ANNUAL', 1, 1);
            insert into ac_code (ac_code, particular, shortname, bank) values
                (500, 'Nabil Bank Ltd', 'NABIL', 1), (501, 'Cash In Hand', 'CASH', 1),
                (200, 'CITY PHARMACY', '', 0);
            insert into sector (sect_code, sector) values (2, 'PVT');
            insert into platform_type (sn, platform_id, platform_type) values (1, 1, 'WINDOWS');
            insert into program_type (sn, program_type, platform_id) values (1, 'PHARMACY', 1);
            insert into program_version (sn, version_name, program_type_id) values (1, '5.0', 1);
            insert into compile_type (sn, compile_type, platform_id) values (1, 'SQL', 1);
            insert into client_area (area_id, area_name) values (1, 'Valley');
            insert into district (dis_id, detail) values (1, 'Kathmandu');
        )"));
        // holds is created in pg_temp, the session's temporary schema, so only this connection
        // sees it and h.value below must use the same connection.
        h.exec(QLatin1String(kHolds));
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        QVERIFY(menu.isVisible());
        // Questions asked while logging in may have used answers; the queue is emptied and the
        // confirmation question is answered Yes each time it appears.
        h.prompter.answers.clear();
        h.prompter.always.insert(QStringLiteral("All Information Correct ?"),
                                 Prompter::Answer::Yes);

        Tally t;
        // Only screens opened by a menu item (depth 0) or by an opening button are swept; other
        // screens they open are rejected, except picker searches, which are accepted.
        int depth = 0;
        orv::setModalDriver([&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            // A screen opened by another is swept when it is one of those the other opens.
            if (depth == 0 || m_opening) {
                ++depth;
                // Cleared before the sweep, so a screen opened by the swept screen's own commit
                // steps is not swept itself.
                m_opening = false;
                sweep(d, h, t);
                --depth;
            } else if (kPickers.contains(d.objectName())) {
                // A search a screen opens to choose its client or account: its first row.
                d.accept();
                return int(QDialog::Accepted);
            }
            // Rejected so that execModal returns and the caller goes on.
            d.done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        for (const QString& item : kItems) {
            QAction* a = menu.item(item);
            // Every item must exist in the menu except "attendance", which is opened by F6 in the
            // log-in grid.
            QVERIFY2(a || item == QLatin1String("attendance"), qPrintable(item));
            try {
                if (a)
                    a->trigger();
                else // F6 in the log-in grid
                    QTest::keyClick(menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid1")),
                                    Qt::Key_F6);
            } catch (const std::exception& e) {
                // An exception out of a menu item is a finding, and the loop goes on with the next
                // item.
                t.findings << item + QStringLiteral(": ") + failureText(e);
            }
        }

        // Screens that open from inside others, made as their openers make them.
        h.exec(QStringLiteral(R"(
            insert into clientvisit (inv_no, ddate, sn, id, staff, service, online) values
                ('KAVI0000001', '2024-04-01', 11, 1, 1, 'SOFTWARE UPDATE', 1);
            insert into invoice (inv_no, fy, id, sn, amount, paid, ddate, naration, staff, firm)
                values ('KASL0000002', 'K', 1, 11, 500, 500, '2024-04-01', 'ANNUAL', 1, 1);
            insert into cashreceipt (r_no, fy, firm, id, sn, inv_no, amount, total, discount, tds,
                                     ddate, cash, ledgerpost, staff, staff1, ac_code, deposit_date,
                                     chequeno, bankname, docno, remarks) values
                ('KARE0000001', 'K', 1, 1, 11, 'KASL0000002', 500, 500, 0, 0, '2024-04-01',
                 0, 0, 1, 1, 500, '2024-04-01', 'CHQ-1', 'NABIL', 'P-1', '');
        )"));
        // A visit, a paid invoice and a cheque receipt, which the inner screens below are given by
        // number.
        orv::Session& session = h.startup->session;
        // A 2 by 2 model with text only at row 1, column 1, for the search dialog opened over the
        // list.
        QStandardItemModel rows(2, 2);
        rows.setItem(1, 1, new QStandardItem(QStringLiteral("CITY PHARMACY")));
        QTableView list;
        list.setModel(&rows);
        // Each screen is made and run as its opener makes it; these run at depth 0, so the driver
        // sweeps them.
        const std::function<void()> inner[] = {
            [&] {
                orv::TVisitReview_frm review(session, h.prompter, &menu);
                review.setVisit(QStringLiteral("KAVI0000001"), QStringLiteral("CITY PHARMACY"),
                                QStringLiteral("SOFTWARE UPDATE"), QStringLiteral("HARI"));
                orv::execModal(review);
            },
            [&] {
                orv::Ttime_entry_frm entry(h.prompter, &menu);
                entry.inv_no = QStringLiteral("KAVI0000001");
                orv::execModal(entry);
            },
            [&] {
                orv::TChequeBounce_frm bounce(session, h.prompter, &menu);
                bounce.r_no = QStringLiteral("KARE0000001");
                orv::execModal(bounce);
            },
            [&] {
                orv::TClientGroupSearch_frm search(session, h.prompter, &menu);
                orv::execModal(search);
            },
            [&] {
                orv::TDistrictSeek_frm seek(session, h.prompter, &menu);
                orv::execModal(seek);
            },
            [&] {
                orv::TAc_codeSeek_frm seek(session, h.prompter, &menu);
                orv::execModal(seek);
            },
            [&] {
                orv::TClientSearch_frm search(session, h.prompter, &menu);
                orv::execModal(search);
            },
            [&] {
                orv::Tpansearch_frm page(h.prompter, &menu);
                page.txtfirmname->setText(QStringLiteral("CITY PHARMACY | PAN:601234567"));
                page.txtregno->setText(QStringLiteral("601234567"));
                orv::execModal(page);
            },
            [&] { orv::showsearchdialog(list, &menu); },
        };
        for (const auto& open : inner) {
            try {
                open();
            } catch (const std::exception& e) {
                t.findings << failureText(e);
            }
        }
        // The driver is removed so that no later modal dialog calls the lambda after its captured
        // locals are gone.
        orv::setModalDriver({});

        // Exempt and not-reached fields are only printed; the two checks below decide the result.
        qInfo("stored %d, refused %d, searched %d, not reached (exempt) %d", t.stored, t.refused,
              t.searched, t.stopped);
        for (auto it = t.unreached.cbegin(); it != t.unreached.cend(); ++it)
            qInfo("not reached: %s (%s)", qPrintable(it.key()), qPrintable(it.value()));
        for (const QString& e : std::as_const(t.exemptions))
            qInfo("exempt: %s", qPrintable(e));
        for (const QString& u : std::as_const(t.unknown))
            qWarning("no way to save or search: %s", qPrintable(u));
        for (const QString& f : std::as_const(t.findings))
            qWarning("%s", qPrintable(f));
        QVERIFY2(t.unknown.isEmpty(), "screens with text controls and no way to save or search");
        QVERIFY2(t.findings.isEmpty(), "see the warnings above");
    }
};

// The list is built once; ret is copied into it, so its lifetime does not matter. wayOf returns
// the first entry with a matching name.
const QList<ScreenWay>& HostileInput::ways() {
    const QString ret = QStringLiteral("<Return>");
    static const QList<ScreenWay> w{
        saving("TClientInfo_frm", {"btnsave"})
            .first({"New"})
            .given({{"txtclientname", "HOSTILE TRADERS"}, {"chkac_code", "1"}}),
        saving("ClientVisit_frm", {"btnsave"})
            .given({{"txtid", "1"}, {"txtservice", "SOFTWARE UPDATE"}, {"txthrs", "1"}}),
        saving("StaffDailyWorkList_frm", {"btnsave"}).then([](QDialog& d) { enter(d, "txtid"); }),
        // A line goes in by Enter in Cost; picking the client empties the line first. The
        // largest rate leaves room for the largest inhouse part or cost.
        saving("THardwareBillEntry_frm", {"<Return>txtcost", "btnpost"}).then([](QDialog& d) {
            // Entering the client field runs the client search, which the driver answers with its
            // first row; then one line's particular, quantity and rate are set.
            enter(d, "txtid");
            put(d, "txtparticular", QStringLiteral("HARD DISK"));
            put(d, "txtqty", QStringLiteral("1"));
            put(d, "txtrate", QStringLiteral("9999999999.99"));
        }),
        saving("TClientInvoice_frm", {"btnpost"}).then([](QDialog& d) {
            // The client is picked the same way and an amount set so the post has something to
            // save.
            enter(d, "txtid");
            put(d, "txtamount", QStringLiteral("1000"));
        }),
        saving("TInvoiceReceipt_frm", {"btnpost"}).then([](QDialog& d) {
            // After the client is picked, the first invoice row is chosen and Refresh pressed
            // before the receipt fields are filled.
            enter(d, "txtid");
            firstRow(d, "DBGrid1");
            press(d, QStringLiteral("Refresh"));
            put(d, "txtdoc_no", QStringLiteral("M1"));
            put(d, "txttotal", QStringLiteral("100"));
            put(d, "txtremarks", QStringLiteral("DISCOUNT AGREED"));
        }),
        // Each page has its own save; the side editor and the list's editor each change an
        // item of their own that nothing here reads.
        saving("TConfigurationSetup_frm", {"btnok", "btnok2", "btnirdsave", "btnbackupsave",
                                           "btnupdate", "<Return>txtnew_value"})
            .given(
                {{"txttel", "01-5550001"}, {"txtmobile", "9841000001"}, {"txtpan1", "601234567"}})
            .then([](QDialog& d) {
                // The side editor is set to the DATABASENAME item and the search box filled before
                // the list is entered.
                auto* items = d.findChild<QComboBox*>(QStringLiteral("cboitem"));
                items->setCurrentIndex(items->findText(QStringLiteral("DATABASENAME")));
                d.findChild<QLineEdit*>(QStringLiteral("txtsearch"))
                    ->setText(QStringLiteral("LOCALHOST_BROWSER"));
                // Entering the list takes its first value cell; entering again lays the
                // editor over it.
                enter(d, "DBGrid1");
                enter(d, "DBGrid1");
            }),
        saving("TTelephoneSetup_frm", {"btnsave"}).given({{"txtname", "HARI"}}),
        saving("TClientGroupSetup_frm", {"btnsave"}),
        saving("Tuseraddeditfrm", {"btnSave"})
            .given({{"txtusername", "HOSTILE USER"}, {"edtPw", "abc12"}, {"edtverify", "abc12"}}),
        saving("TChequeSlipPrintSetup_frm", {"btnupdate"})
            .given({{"txtac_code", "500"},
                    {"txtday1", "1"},
                    {"txtday2", "1"},
                    {"txtmonth1", "1"},
                    {"txtmonth2", "1"},
                    {"txtyear1", "1"},
                    {"txtyear2", "1"},
                    {"txtyear3", "1"},
                    {"txtyear4", "1"}}),
        saving("TChequeSlipPrint_frm", {"btnprint"}).opening({"Setup"}),
        saving("TChequeBounce_frm", {"btnBounce"})
            .given({{"txtreason", "ACCOUNT CLOSED"}})
            .then([](QDialog&) {
                // Each value bounces the one cheque afresh; the history, which refuses
                // deletes, keeps the earlier bounces under other numbers.
                for (const char* text : {"update cashreceipt set cheque_state=null",
                                         "update cheque_state_history set r_no='X' || sno",
                                         "update invoice set paid=500 where inv_no='KASL0000002'"})
                    orv::SqlQuery().prepare(QLatin1String(text)).exec();
            }),
        saving("VisitReview_frm", {"btnteamleader", "btnclient"}),
        saving("time_entry_frm", {"btnsave"}),
        saving("EmployeeAtt_frm", {"btnsave"}).given({{"txtremarks", "ON TIME"}}),
        searching("TAMCInvoiceRun_frm", {"btnpreview"}),
        searching("TProgTypewiseClientList_frm", {"Button1"}),
        searching("VisitReport_frm", {"Search"}),
        searching("NewClientVisitSummary_frm", {"Search"}),
        searching("TInvoiceBook_frm", {"Button1"}),
        searching("TCashReceiptBook_frm", {}),
        searching("TTelephone_frm", {}).opening({"btnadd"}),
        searching("Tusersetupfrm", {}).opening({"btnadd"}),
        searching("Tuserseek_frm", {ret}),
        searching("TAuditTrail_frm", {"btnrefresh"}),
        searching("TClientBalanceFY_frm", {"btnrefresh"}),
        searching("TDueReminder_frm", {"btnrefresh"}),
        searching("TQuotation_frm", {"btnrefresh"}),
        searching("UptoDate_Frm", {"Button1"}),
        searching("DateRangeFrm", {"Button1"}),
        searching("TChangeDate_frm", {ret}),
        searching("TClientGroupSearch_frm", {"<Release>"}).opening({"AddNewGroup"}),
        searching("TDistrictSeek_frm", {"<Release>"}),
        searching("TAc_codeSeek_frm", {"<Release>"}),
        searching("TClientSearch_frm", {"<Release>"}),
        searching("Tpansearch_frm", {"btnopen"}),
        searching("SearchEngine_frm", {"btnFind"}),
        searching("TDateConvertor_frm", {ret}),
    };
    // Returns the static list; the reference stays valid for the whole run.
    return w;
}

ORV_TEST(HostileInput)
#include "tst_HostileInput.moc"
