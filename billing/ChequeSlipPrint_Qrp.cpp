/*
 * Lays out one cheque as a single title band on an A4 landscape page, converting each layout
 * position from pixels to millimetres. The top margin, stored in inches, moves the whole band
 * down; every other position is measured from the band's top and the sheet's left edge. The date
 * is split into eight one-character boxes on the right date's top line. The A/C PAYEE label and
 * its two rules are always placed but are visible only when the cheque asks for them. chequewords
 * builds the amount's two lines in words.
 */
#include "ChequeSlipPrint_Qrp.h"

#include "InWords.h"
#include "TextRoutines.h"

namespace orv {

namespace {

using P = ChequeSlipLayout::Position;
constexpr Qt::Alignment kTopLeft = Qt::AlignLeft | Qt::AlignTop;
// A4 landscape.
constexpr qreal kPageWidth = 297;
constexpr qreal kPageHeight = 210;
constexpr qreal kLine = 6;
constexpr qreal kDigit = 5;
// The crossing's rules.
constexpr qreal kRulePixels = 89;

// Layout pixels, 96 to the inch, in millimetres.
constexpr qreal mm(double pixels) {
    // For example, 96 pixels is 25.4 mm and 300 pixels is 79.375 mm.
    return pixels * 25.4 / 96;
}

} // namespace

ChequeWords chequewords(const Amount& amount, Prompter& prompter) {
    const QString words = QStringLiteral("Rs. ") + propercase(inwords(amount, prompter));
    // The cut is by character count, not at a word boundary, and the "Rs. " prefix counts toward
    // the first 60 characters, so a word can split across the lines.
    return {words.left(TChequeSlipPrint_Qrp::kWordsLine),
            words.mid(TChequeSlipPrint_Qrp::kWordsLine)};
}

TChequeSlipPrint_Qrp::TChequeSlipPrint_Qrp(const ChequeSlipLayout& layout, const Cheque& cheque,
                                           Prompter& prompter) {
    BandedReport& r = m_report;
    r.title = QStringLiteral("Cheque");
    r.pageSize = QPageSize(QPageSize::A4);
    r.orientation = QPageLayout::Landscape;
    // Positions are measured on the leaf from the sheet's left edge; only the top moves.
    const qreal top = qBound<qreal>(0, layout.at[P::TopMargin] * 25.4, kPageHeight - 1);
    r.margins = QMarginsF(0, top, 0, 0);
    r.fontFamily = QStringLiteral("Liberation Sans");
    r.fontPoints = 10;
    r.printIfEmpty = true;

    ReportBand& band = r.addBand(ReportBand::Kind::Title, kPageHeight - top);
    const auto text = [&](const char* name, double topPx, double leftPx,
                          const QString& value) -> ReportElement& {
        // Each label runs from its left position to the page's right edge, but never narrower than
        // one digit box, so a text placed near or past the edge still gets a positive width.
        const qreal x = mm(leftPx);
        return band.label(QLatin1String(name),
                          {x, mm(topPx), std::max(kPageWidth - x, kDigit), kLine}, value, kTopLeft);
    };
    const auto digit = [&](const char* name, double leftPx, const QString& value) {
        band.label(QLatin1String(name), {mm(leftPx), mm(layout.at[P::RightDateTop]), kDigit, kLine},
                   value, kTopLeft);
    };

    const QString amount = QStringLiteral("Rs. ") + cheque.amount.toGroupedString(2);
    const ChequeWords words = chequewords(cheque.amount, prompter);
    const QString& d = cheque.dateText;

    text("left_date", layout.at[P::LeftDateTop], layout.at[P::LeftDateLeft], d);
    text("left_party", layout.at[P::LeftPartyTop], layout.at[P::LeftPartyLeft], cheque.payee);
    text("left_naration", layout.at[P::LeftNarationTop], layout.at[P::LeftNarationLeft],
         cheque.narration);
    text("left_amount", layout.at[P::LeftAmountTop], layout.at[P::LeftAmountLeft], amount);
    text("right_date", layout.at[P::RightDateTop], layout.at[P::RightDateLeft], d);
    text("right_party", layout.at[P::RightPartyTop], layout.at[P::RightPartyLeft], cheque.payee)
        .bold = true;
    // Kept in the layout, never printed.
    text("right_address", layout.addressTop, layout.addressLeft, QString()).visible = false;
    text("right_inwords", layout.at[P::RightInwordsTop], layout.at[P::RightInwordsLeft],
         words.first);
    // The second line sits 20 layout pixels, about 5.3 mm, below the first.
    text("right_inwords2", layout.at[P::RightInwordsTop] + 20, layout.at[P::RightInwordsLeft],
         words.second);
    text("right_amount", layout.at[P::RightAmountTop], layout.at[P::RightAmountLeft], amount);

    // Characters are taken by position from YYYY/MM/DD: 0 to 3 for the year, 5 and 6 for the
    // month, 8 and 9 for the day. A shorter text leaves the later boxes empty.
    digit("year1", layout.at[P::Year1], d.mid(0, 1));
    digit("year2", layout.at[P::Year2], d.mid(1, 1));
    digit("year3", layout.at[P::Year3], d.mid(2, 1));
    digit("year4", layout.at[P::Year4], d.mid(3, 1));
    digit("month1", layout.at[P::Month1], d.mid(5, 1));
    digit("month2", layout.at[P::Month2], d.mid(6, 1));
    digit("day1", layout.at[P::Day1], d.mid(8, 1));
    digit("day2", layout.at[P::Day2], d.mid(9, 1));

    const double crossTop = layout.at[P::RightDateTop];
    // The crossing sits 250 layout pixels left of the first day digit, on the date's top line.
    // Both rules start 10 pixels further left and are 89 pixels long, one 3 pixels above that line
    // and one 20 pixels below it.
    const double crossLeft = layout.at[P::Day1] - 250;
    ReportElement& payee = text("lbl_acpayee", crossTop, crossLeft, QStringLiteral("A/C PAYEE"));
    payee.bold = true;
    payee.points = 10;
    payee.visible = cheque.acPayee;
    ReportElement& above = band.line(QStringLiteral("QRShape1"),
                                     {mm(crossLeft - 10), mm(crossTop - 3), mm(kRulePixels), 0});
    above.visible = cheque.acPayee;
    ReportElement& below = band.line(QStringLiteral("QRShape2"),
                                     {mm(crossLeft - 10), mm(crossTop + 20), mm(kRulePixels), 0});
    below.visible = cheque.acPayee;
}

} // namespace orv
