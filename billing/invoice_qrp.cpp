/*
 * Lays out and fills the printed estimate of one invoice. The constructor builds the banded layout
 * once: a page header with the house's lines from settings or the company profile and an optional
 * picture, a detail band per invoice row with the client and the particular and amount box, and a
 * summary with the total, amount in words, notes and signature. open then runs the invoice query,
 * sets the captions that depend on the data, and installs a hook that records each real output in
 * the database. invoiceprint chains these for preview or print.
 */
#include "invoice_qrp.h"

#include "Amount.h"
#include "AppSettings.h"
#include "ConfigLookups.h"
#include "Db.h"
#include "InWords.h"
#include "Session.h"
#include "TextRoutines.h"

#include <QDir>
#include <QFileInfo>

namespace orv {

namespace {

using Kind = ReportBand::Kind;
// Every text is centred vertically; these give left, right or centred placement within that.
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

// Inside the margins of A4 portrait: 210 - 2 x 12.7.
constexpr qreal kWidth = 184.6;
// 105 pixels at the layout's 96 per inch.
constexpr qreal kPicture = 105 * 25.4 / 96;
// Left edge of the amount column.
constexpr qreal kAmountX = 144;

// Reads the column as an Amount and formats it with grouping and two decimals.
QString amountText(const ReportContext& x, const QString& column) {
    return Amount::fromSql(x.value(column)).toGroupedString(2);
}

// A null or unparsable date gives an empty text, so the label reads just "Date: ".
QString dateText(const QVariant& v) {
    return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

Tinvoice_qrp::Tinvoice_qrp(const Session& session) {
    BandedReport& r = m_report;
    r.title = QStringLiteral("Invoice");
    r.pageSize = QPageSize(QPageSize::A4);
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(12.7, 12.7, 12.7, 5.08);
    r.fontFamily = QStringLiteral("Liberation Sans");
    r.fontPoints = 10;
    r.firstPageHeader = true;
    r.lastPageFooter = true;
    r.printIfEmpty = true;

    // The house's own lines are fixed for an installation: its settings file gives them, and
    // the company profile stands in for what it leaves out.
    const AppSettings settings;
    // A telephone line from settings is used as written. Only the configured TELEPHONE1 gets the
    // "Tel: " prefix, and when both are empty the label stays blank.
    QString telephone = settings.value(QStringLiteral("estimate/telephone"), QString());
    if (telephone.isEmpty()) {
        const QString tel = configvalue(QStringLiteral("TELEPHONE1"));
        if (!tel.isEmpty())
            telephone = QStringLiteral("Tel: ") + tel;
    }
    QImage picture;
    const QString pictureFile = settings.value(QStringLiteral("estimate/picture"), QString());
    // A relative path is taken from the workstation's home folder. A file that fails to load
    // leaves a null image in the picture box.
    if (!pictureFile.isEmpty())
        picture.load(QFileInfo(pictureFile).isAbsolute()
                         ? pictureFile
                         : QDir(AppSettings::workstationHome()).filePath(pictureFile));

    ReportBand& head = r.addBand(Kind::PageHeader, 48);
    ReportElement& firm =
        head.field(QStringLiteral("QRDBText9"), {0, 0, 130, 9}, QStringLiteral("firmname"));
    firm.points = 16;
    firm.underline = true;
    head.label(QStringLiteral("address1"), {0, 10, 130, 5},
               settings.value(QStringLiteral("estimate/address1"), session.companyaddress));
    head.label(QStringLiteral("address2"), {0, 15, 130, 5},
               settings.value(QStringLiteral("estimate/address2"), QString()));
    ReportElement& tel = head.label(QStringLiteral("telephone"), {0, 21, 130, 7}, telephone);
    tel.points = 12;
    tel.bold = true;
    tel.underline = true;
    // Positions derive from the picture width of about 27.78 mm: regno ends at 184.6 − 27.78 − 4 ≈
    // 152.8, the picture starts at ≈ 156.8, and the caption above it starts 8 mm earlier and is 8
    // mm wider, so it is centred over the picture.
    head.field(QStringLiteral("QRDBText7"), {0, 29, kWidth - kPicture - 4, 5},
               QStringLiteral("regno"), kRight);
    head.label(QStringLiteral("QRLabel6"), {kWidth - kPicture - 8, 0, kPicture + 8, 5},
               QStringLiteral("We Accept Fone Pay"), kCentre)
        .points = 8;
    head.picture(QStringLiteral("QRImage1"), {kWidth - kPicture, 5, kPicture, kPicture}, picture);
    ReportElement& estimate = head.label(QStringLiteral("QRLabel9"), {0, 37, kWidth, 9},
                                         QStringLiteral("E S T I M A T E"), kCentre);
    estimate.points = 16;
    estimate.bold = true;
    // Filled for every print after the first of an invoice.
    head.label(QStringLiteral("copyOfOriginal"), {0, 39, 58, 6}, QString()).bold = true;

    // Repeated for each record the invoice query returns.
    ReportBand& detail = r.addBand(Kind::Detail, 62);
    detail.label(QStringLiteral("QRLabel2"), {0, 0, 14, 6}, QStringLiteral("S.No.:"));
    detail.field(QStringLiteral("QRDBText1"), {14, 0, 60, 6}, QStringLiteral("inv_no"));
    detail.expression(
        QStringLiteral("QRExpr5"), {kWidth - 80, 0, 80, 6},
        [](const ReportContext& x) {
            return QStringLiteral("Date: ") + dateText(x.value("ddate"));
        },
        kRight);
    detail.field(QStringLiteral("QRDBText3"), {kWidth - 80, 6, 80, 6}, QStringLiteral("bs_date"),
                 kRight);
    detail.label(QStringLiteral("QRLabel3"), {0, 13, 28, 6}, QStringLiteral("CLIENT NAME:"));
    detail.field(QStringLiteral("QRExpr2"), {28, 13, kWidth - 28, 6}, QStringLiteral("clientname"))
        .bold = true;
    detail
        .expression(QStringLiteral("QRExpr3"), {0, 19, kWidth, 6},
                    [](const ReportContext& x) {
                        return x.text("regno") + QStringLiteral(", Add: ") + x.text("address");
                    })
        .bold = true;
    detail
        .expression(
            QStringLiteral("QRExpr6"), {0, 25, kWidth, 6},
            [](const ReportContext& x) { return QStringLiteral("Mobile:") + x.text("mobile"); })
        .bold = true;
    // The box spans 33 to 61 mm. The horizontal rule at 41 separates the headings, and the
    // vertical rule at kAmountX (144) splits particulars from the amount column, which runs to
    // 182.6.
    detail.frame(QStringLiteral("QRShape1"), {0, 33, kWidth, 28});
    detail.line(QStringLiteral("QRShape2"), {0, 41, kWidth, 0});
    detail.line(QStringLiteral("QRShape3"), {kAmountX, 33, 0, 28});
    detail.label(QStringLiteral("QRLabel7"), {2, 34, 100, 7}, QStringLiteral("PARTICULAR")).bold =
        true;
    detail
        .label(QStringLiteral("QRLabel8"), {kAmountX, 34, kWidth - kAmountX - 2, 7},
               QStringLiteral("AMOUNT"), kRight)
        .bold = true;
    // The narration wraps within 140 mm; the period sits below it at 50 mm.
    ReportElement& naration = detail.field(QStringLiteral("QRDBText4"), {2, 43, kAmountX - 4, 6},
                                           QStringLiteral("naration"));
    naration.wordWrap = true;
    detail.field(QStringLiteral("QRDBText5"), {2, 50, kAmountX - 4, 6}, QStringLiteral("period"));
    detail.expression(
        QStringLiteral("QRDBText6"), {kAmountX, 43, kWidth - kAmountX - 2, 6},
        [](const ReportContext& x) { return amountText(x, QStringLiteral("amount")); }, kRight);

    ReportBand& summary = r.addBand(Kind::Summary, 72);
    summary
        .label(QStringLiteral("total"), {40, 1, kAmountX - 42, 7}, QStringLiteral("TOTAL:"), kRight)
        .bold = true;
    summary
        .expression(
            QStringLiteral("QRExpr1"), {kAmountX, 1, kWidth - kAmountX - 2, 7},
            [](const ReportContext& x) {
                // The total adds the amount of every record, not just the one shown by a single
                // detail band.
                Amount sum;
                for (const ReportRecord& rec : x.records)
                    sum += Amount::fromSql(rec.value(QStringLiteral("amount")));
                return sum.toGroupedString(2);
            },
            kRight)
        .bold = true;
    ReportElement& words =
        summary.label(QStringLiteral("inword"), {0, 10, kWidth, 11}, QStringLiteral("Inwords : "));
    words.wordWrap = true;
    words.alignment = Qt::AlignLeft | Qt::AlignTop;
    ReportElement& bank =
        summary.label(QStringLiteral("QRExpr4"), {0, 23, kWidth, 6},
                      settings.value(QStringLiteral("estimate/bank_accounts"), QString()));
    bank.bold = true;
    bank.underline = true;
    summary.label(
        QStringLiteral("QRLabel1"), {0, 31, kWidth, 6},
        QStringLiteral("* Original Invoice will be issued after receiving full payment."));
    summary
        .label(QStringLiteral("QRLabel4"), {0, 37, kWidth, 6},
               QStringLiteral("** Please don't forget to ask receipt of the payment."))
        .bold = true;
    ReportElement& sms =
        summary.label(QStringLiteral("QRLabel5"), {0, 43, kWidth, 6},
                      QStringLiteral("***Payment received confirmation will be notified via SMS."));
    sms.bold = true;
    sms.underline = true;
    // The signature line above "Received By".
    summary.line(QStringLiteral("QRShape4"), {0, 63, 50, 0});
    summary.label(QStringLiteral("QRLabel10"), {0, 64, 50, 6}, QStringLiteral("Received By"),
                  kCentre);
    summary.field(QStringLiteral("QRDBText8"), {kWidth - 70, 64, 70, 6}, QStringLiteral("empname"),
                  kRight);
}

void Tinvoice_qrp::open(const QString& invNo, Prompter& prompter) {
    // Left joins keep the invoice even when the staff, calendar, client, firm or client info match
    // is missing; those columns then read as null.
    SqlQuery q;
    q.prepare(QStringLiteral("select a.*, b.empname, C.BS_DATE, \n"
                             "d.firmname as clientname, e.firmname, f.address, D.regno, f.mobile \n"
                             "from invoice a \n"
                             "left join emplist b on a.staff=b.id \n"
                             "LEFT JOIN CALENDAR C ON A.DDATE=C.AD_DATE \n"
                             "left join client d on a.sn=d.sn \n"
                             "left join firms e on a.firm=e.firm \n"
                             "left join clientinfo f on a.id=f.id \n"
                             "where a.inv_no=:inv_no"))
        .bind(QStringLiteral(":inv_no"), invNo)
        .exec();
    m_report.records = readRecords(q);

    // QList::value gives a default record when no invoice matched, so the captions below still
    // read from something.
    const ReportRecord first = m_report.records.value(0);
    if (first.value(QStringLiteral("firm")).toInt() == 1)
        m_report.element(QStringLiteral("total"))->text =
            QStringLiteral("TOTAL (Including 13% Vat)");
    // The amount in words is built from the first record's amount.
    const Amount amount = Amount::fromSql(first.value(QStringLiteral("amount")));
    m_report.element(QStringLiteral("inword"))->text =
        QStringLiteral("Inwords Rs.: ") + propercase(inwords(amount, prompter));

    // The preview shows what the next print would be; a print or PDF counts itself, in the
    // database, so two workstations printing at once get the original and copy 1.
    setCopy(first.value(QStringLiteral("prints")).toInt() + 1);
    // The hook captures this, so the layout must outlive every output of the report, as the local
    // in invoiceprint does. Each print or PDF records itself via sp_InvoicePrinted and shows the
    // number it returns.
    m_report.beforeOutput = [this, invNo] {
        setCopy(lookupValue(QStringLiteral("select sp_InvoicePrinted(:inv_no)"),
                            {{QStringLiteral(":inv_no"), invNo}})
                    .toInt());
    };
}

// For example, print 1 gives no caption, print 2 gives "COPY OF ORIGINAL (1)", and print 4 gives
// "(3)".
QString Tinvoice_qrp::copyCaption(int print) {
    return print > 1 ? QStringLiteral("COPY OF ORIGINAL (%1)").arg(print - 1) : QString();
}

void Tinvoice_qrp::setCopy(int print) {
    m_report.element(QStringLiteral("copyOfOriginal"))->text = copyCaption(print);
}

// Only the exact text "Preview" previews; any other value of how goes straight to the printer.
void invoiceprint(const QString& invNo, const QString& how, const Session& session,
                  Prompter& prompter, QWidget* parent) {
    Tinvoice_qrp layout(session);
    layout.open(invNo, prompter);
    if (how == QLatin1String("Preview"))
        layout.report().preview(prompter, parent);
    else
        layout.report().print();
}

} // namespace orv
