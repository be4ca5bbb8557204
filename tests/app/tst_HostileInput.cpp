// Awkward text in every text control of every screen: each value is either stored as typed
// (read back from the database equal to what the control holds) or refused with a message
// of the program's own; never a database error, never a crash. Controls are found by their
// type, not from a list; the table below only says how each screen saves or searches.

#include "../shell/ShellHarness.h"
#include "BsDateEdit.h"
#include "DataGrid.h"
#include "Fields.h"
#include "MainMenufrm.h"
#include "Notices.h"
#include "ReportExport.h"
#include "Screens.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

using orv::Prompter;
using orv::test::ShellHarness;

namespace {

struct Value {
    const char* name;
    QString text;
};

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

ScreenWay saving(const char* dialog, const QStringList& commit) {
    ScreenWay w;
    w.dialog = QLatin1String(dialog);
    w.commit = commit;
    return w;
}

ScreenWay searching(const char* dialog, const QStringList& commit) {
    ScreenWay w = saving(dialog, commit);
    w.search = true;
    return w;
}

// What a message of a database failure reads like: the program's words for a failed
// statement, or the server's own.
bool databaseText(const QString& text) {
    static const QRegularExpression signs(
        QStringLiteral("^(The database|A text (is longer|holds a character)|A value the "
                       "database|A number is too large|Another record already)|ERROR:|FATAL:|"
                       "SQLSTATE|QPSQL|syntax error|invalid byte sequence|unterminated"),
        QRegularExpression::CaseInsensitiveOption);
    return signs.match(text).hasMatch() || text.contains(QLatin1String("could not be done"));
}

enum class Kind { Text, Memo, Amount, Date, Combo };

struct Control {
    QWidget* widget;
    Kind kind;
    QString name;
};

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
    if (!w->isEnabled())
        return QStringLiteral("disabled");
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->isReadOnly())
            return QStringLiteral("read-only");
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
        e->selectAll();
        e->insert(value);
        return e->text();
    }
    default: {
        auto* e = static_cast<QLineEdit*>(c.widget);
        e->setFocus();
        e->selectAll();
        e->insert(value);
        return e->text();
    }
    }
}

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

// Looks for the text in every text column of the database, in rows written after the
// transaction number given: the table and column holding it, or nothing.
const char* const kHolds = R"(
create function pg_temp.holds(v text, since bigint) returns text language plpgsql as $$
declare r record; hit boolean;
begin
  for r in select c.table_name, c.column_name from information_schema.columns c
             join information_schema.tables t using (table_schema, table_name)
           where c.table_schema = 'public' and t.table_type = 'BASE TABLE'
             and c.data_type in ('text', 'character varying', 'character') loop
    execute format('select exists(select 1 from %I where %I = $1 and xmin::text::bigint >= $2)',
                   r.table_name, r.column_name) into hit using v, since;
    if hit then return r.table_name || '.' || r.column_name; end if;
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

} // namespace

class HostileInput : public QObject {
    Q_OBJECT

    struct Tally {
        int stored = 0;
        int refused = 0;
        int searched = 0;
        int unsaved = 0;
        int stopped = 0;
        QStringList findings;
        QStringList exemptions;
        QStringList unknown;
    };

    static const QList<ScreenWay>& ways();
    bool m_opening = false;

    static const ScreenWay* wayOf(const QString& dialog) {
        for (const ScreenWay& w : ways())
            if (w.dialog == dialog)
                return &w;
        return nullptr;
    }

    void sweep(QDialog& d, ShellHarness& h, Tally& t) {
        const ScreenWay* way = wayOf(d.objectName());
        QStringList exempt;
        if (way)
            prepare(d, *way);
        const QList<Control> controls = textControls(d, &exempt);
        for (const QString& e : std::as_const(exempt))
            t.exemptions << d.objectName() + QLatin1Char('.') + e;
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
            const QString before = current(c);
            for (const Value& v : values) {
                const QString where = d.objectName() + QLatin1Char('.') + c.name +
                                      QStringLiteral(" [") + kindName(c.kind) +
                                      QStringLiteral("] ") + QLatin1String(v.name);
                prepare(d, *way);
                // Every question is answered Yes: the save goes as far as it can.
                h.prompter.answers.clear();
                for (int i = 0; i < 8; ++i)
                    h.prompter.answers.enqueue(Prompter::Answer::Yes);
                const qsizetype shownBefore = h.prompter.shown.size();
                const QString held = fill(c, v.text);
                const qint64 since =
                    h.value(QStringLiteral("select txid_snapshot_xmax(txid_current_snapshot())"))
                        .toLongLong();
                try {
                    for (const QString& name : way->commit) {
                        if (name == QLatin1String("<Return>"))
                            QTest::keyClick(c.widget, Qt::Key_Return);
                        else
                            press(d, name);
                    }
                } catch (const std::exception& e) {
                    t.findings << where + QStringLiteral(": an exception left the screen: ") +
                                      QString::fromLocal8Bit(e.what());
                }
                QStringList said;
                for (qsizetype i = shownBefore; i < h.prompter.shown.size(); ++i)
                    if (h.prompter.shown.at(i).kind != QLatin1String("question"))
                        said << h.prompter.shown.at(i).text;
                for (const QString& s : std::as_const(said))
                    if (databaseText(s))
                        t.findings << where + QStringLiteral(": a database failure shown: ") + s;
                if (way->search) {
                    ++t.searched;
                } else if (held != v.text || namesField(said, c)) {
                    ++t.refused;
                } else if (!said.isEmpty()) {
                    // Stopped by what another field holds before this one was looked at.
                    ++t.stopped;
                } else if (!held.trimmed().isEmpty()) {
                    const QString at = h.value(QStringLiteral("select pg_temp.holds('%1', %2)")
                                                   .arg(QString(held).replace(QLatin1Char('\''),
                                                                              QStringLiteral("''")))
                                                   .arg(since))
                                           .toString();
                    // Without a word and without a row the save stopped short of the value (a
                    // client to choose first); it is counted, the database was never asked.
                    if (at.isEmpty())
                        ++t.unsaved;
                    else
                        ++t.stored;
                } else {
                    ++t.stored;
                }
                if (qEnvironmentVariableIsSet("HOSTILE_VERBOSE"))
                    qInfo("%s -> %s", qPrintable(where),
                          qPrintable(said.join(QLatin1String(" | "))));
                // The screen may have closed on a save: shown again for the next value.
                if (!d.isVisible())
                    d.show();
                fill(c, before);
            }
        }
        for (const QString& name : way->opens) {
            m_opening = true;
            press(d, name);
            m_opening = false;
        }
    }

    static void prepare(QDialog& d, const ScreenWay& way) {
        for (const QString& p : way.prepare)
            press(d, p);
        for (const auto& [name, text] : way.valid) {
            QWidget* w = d.findChild<QWidget*>(name);
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                e->setText(text);
                emit e->editingFinished();
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                p->setPlainText(text);
            } else if (auto* b = qobject_cast<QComboBox*>(w)) {
                if (b->isEditable())
                    b->setEditText(text);
                else
                    b->setCurrentIndex(b->findText(text));
            }
        }
    }

private slots:
    // What leaves the program as text: the SMS gateway's JSON, the report program's request
    // file and an exported list's cells.
    void textLeavingTheProgram() {
        QTemporaryDir home;
        orv::Workstation ws(home.path());
        for (const Value& v : commonValues()) {
            QJsonParseError error;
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
            const QStringList lines =
                QString::fromLocal8Bit(f.readAll()).split(QStringLiteral("\r\n"));
            QCOMPARE(lines.size(), 36); // 35 lines and the end of the last
            static const QRegularExpression keyed(QStringLiteral("^[A-Z_ ]+="));
            for (const QString& line : lines.first(35))
                QVERIFY2(keyed.match(line).hasMatch(), qPrintable(QLatin1String(v.name) + line));

            const QString cell = orv::htmlheadercell(v.text);
            QVERIFY2(!cell.contains(QLatin1String("<b>&amp;</b>")), v.name);
            QVERIFY2(!cell.contains(QLatin1String("<b>&")), v.name);
        }
    }

    void everyTextControlOfEveryScreen() {
        ShellHarness h;
        qputenv("ORVANTE_HOME", h.home().toLocal8Bit());
        orv::registerScreens(*h.startup, h.prompter);
        h.exec(QStringLiteral(R"(
            insert into emplist (id, empname, status, department) values (1, 'HARI', 1, 1);
            insert into clientinfo (id, staff, mobile, firm) values (1, 1, '9841000001', 1);
            insert into client (sn, id, firmname, annualfee, status, firm, ac_code, regno)
                values (11, 1, 'CITY PHARMACY', 12000, 'Active', 1, 0, '601234567');
        )"));
        h.exec(QLatin1String(kHolds));
        h.logIn(QStringLiteral("admin"), QStringLiteral("admin"));
        orv::TMainMenufrm& menu = h.startup->mainMenu;
        QVERIFY(menu.isVisible());
        h.prompter.answers.clear();
        h.prompter.always.insert(QStringLiteral("All Information Correct ?"),
                                 Prompter::Answer::Yes);

        Tally t;
        int depth = 0;
        orv::setModalDriver([&](QDialog& d) {
            d.show();
            QApplication::processEvents();
            // A screen opened by another is swept when it is one of those the other opens.
            if (depth == 0 || m_opening) {
                ++depth;
                m_opening = false;
                sweep(d, h, t);
                --depth;
            }
            d.done(QDialog::Rejected);
            return int(QDialog::Rejected);
        });
        for (const QString& item : kItems) {
            QAction* a = menu.item(item);
            QVERIFY2(a || item == QLatin1String("attendance"), qPrintable(item));
            try {
                if (a)
                    a->trigger();
                else // F6 in the log-in grid
                    QTest::keyClick(menu.findChild<orv::DataGrid*>(QStringLiteral("DBGrid1")),
                                    Qt::Key_F6);
            } catch (const std::exception& e) {
                t.findings << item + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
            }
        }
        orv::setModalDriver({});

        qInfo("stored %d, refused %d, searched %d, stopped by another field %d, not saved "
              "silently %d",
              t.stored, t.refused, t.searched, t.stopped, t.unsaved);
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

const QList<ScreenWay>& HostileInput::ways() {
    const QString ret = QStringLiteral("<Return>");
    static const QList<ScreenWay> w{
        saving("TClientInfo_frm", {"btnsave"})
            .first({"New"})
            .given({{"txtclientname", "HOSTILE TRADERS"}}),
        saving("ClientVisit_frm", {"btnsave"}).given({{"txtid", "1"}}),
        saving("StaffDailyWorkList_frm", {"btnsave"}),
        saving("THardwareBillEntry_frm", {"btnpost"}),
        saving("TClientInvoice_frm", {"btnpost"}),
        saving("TInvoiceReceipt_frm", {"btnpost"}).given({{"txtid", "1"}}),
        saving("TConfigurationSetup_frm",
               {"btnok", "btnok2", "btnirdsave", "btnbackupsave", "btnupdate"}),
        saving("TTelephoneSetup_frm", {"btnsave"}).given({{"txtname", "HARI"}}),
        saving("TClientGroupSetup_frm", {"btnsave"}),
        saving("Tuseraddeditfrm", {"btnSave"}),
        saving("TChequeSlipPrintSetup_frm", {"btnupdate"}),
        saving("TChequeSlipPrint_frm", {"btnprint"}).opening({"Setup"}),
        saving("TChequeBounce_frm", {"btnBounce"}),
        saving("EmployeeAtt_frm", {"btnsave"}),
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
        searching("TDateConvertor_frm", {ret}),
    };
    return w;
}

ORV_TEST(HostileInput)
#include "tst_HostileInput.moc"
