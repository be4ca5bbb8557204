/*
 * A lookup dialog for choosing an account. It runs an account search bound to the session's
 * current firm and shows six named columns in the grid. When the dialog opens, it searches at once
 * for the preset Ac_code if that is positive. Keys on the grid keep the search box in step with
 * the current row: Escape sends focus back to the box, and releasing a key copies the row's name
 * into it. takeResult copies the current row into the public result fields.
 */
#include "Ac_codeSeek_frm.h"

#include "ClientQueries.h"
#include "DataGrid.h"
#include "Dialect.h"
#include "Session.h"
#include "StyledQueryModel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

namespace orv {

namespace {

// Yes/no columns hold 0/1, or TRUE/FALSE in the text ones.
bool isYes(const QVariant& v) {
    // The text is trimmed and "TRUE" is matched in any case, so " 1", "true" and "True" all read
    // as yes. Any other text, including empty, null or "yes", reads as no.
    const QString t = v.toString().trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

} // namespace

TAc_codeSeek_frm::TAc_codeSeek_frm(Session& session, Prompter& prompter, QWidget* parent)
    : LookupDialog(prompter, tr("Code Select"), QStringLiteral("Edit1"), parent),
      m_session(session) {
    setObjectName(QStringLiteral("TAc_codeSeek_frm"));
    m_menuBar->hide();
    resize(760, 460);
}

void TAc_codeSeek_frm::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    // An Ac_code of 0 or less searches with empty text, not with "0".
    search(Ac_code > 0 ? QString::number(Ac_code) : QString());
    m_search->setFocus();
}

void TAc_codeSeek_frm::search(const QString& text) {
    fill(clientqueries::accountSearch(Dialect::of(m_session), text),
         {{QStringLiteral(":NFIRM"), m_session.curfirm}});
    showColumns(*m_grid, *m_model,
                {{QStringLiteral("ac_type"), QStringLiteral("Type")},
                 {QStringLiteral("ac_code"), QStringLiteral("Ac_Code")},
                 {QStringLiteral("particular"), QStringLiteral("Particular")},
                 {QStringLiteral("ref_code"), QStringLiteral("Ref_code")},
                 {QStringLiteral("sbdept"), QStringLiteral("Sub-Group")},
                 {QStringLiteral("address"), QStringLiteral("Address")}});
    m_grid->resizeColumnsToContents();
}

void TAc_codeSeek_frm::takeResult() {
    const QSqlRecord r = current();
    const auto v = [&r](const char* column) {
        // With no current row the record is empty, so every result falls back to 0, an empty
        // string or false.
        return r.isEmpty() ? QVariant() : r.value(QLatin1String(column));
    };
    nAccode = v("ac_code").toInt();
    cAcName = v("particular").toString();
    ref_code = v("ref_code").toString();
    discount = v("disc").toDouble();
    address = v("address").toString();
    cr_days = v("cr_days").toInt();
    locked = isYes(v("locked"));
    debtor = isYes(v("debtor"));
    supplier = isYes(v("supplier"));
    crlimit = Amount::fromSql(v("cr_limit"));
    const int pan = v("pan").toInt();
    // A positive pan wins: pan 123 gives "123". A pan of 0, or one that does not read as a number,
    // falls back to the reg_no column.
    reg_no = pan > 0 ? QString::number(pan) : v("reg_no").toString();
    mobileno = v("mobileno").toString();
    telephone = v("telephone").toString();
}

bool TAc_codeSeek_frm::gridKeyPressed(QKeyEvent* event) {
    // Escape is consumed here and never reaches the base class; it moves focus back to the search
    // box.
    if (event->key() == Qt::Key_Escape) {
        m_search->setFocus();
        return true;
    }
    return LookupDialog::gridKeyPressed(event);
}

void TAc_codeSeek_frm::gridKeyReleased() {
    m_search->setText(current().value(QStringLiteral("particular")).toString());
}

void TAc_codeSeek_frm::gridDoubleClicked() {
    // The search box is filled first, so it shows the chosen name when the dialog closes.
    gridKeyReleased();
    accept();
}

} // namespace orv
