/*
 * Lays out a banded report into pages and draws them on a printer, a PDF writer or any paged
 * device. layOut places bands top to bottom in millimetres: title bands, then each record's detail
 * bands, then summary bands. It starts a new page, topped by its page headers, whenever a band
 * would reach into the footer area. Afterwards it adds the footers and gives every header and
 * footer the first detail record on its page. ReportPainter::Private turns these placements into
 * device dots, keeps one font per distinct style with caches of shaped and shortened texts, and
 * batches plain glyphs by font and colour. render, writePdf and print prepare a device and hand it
 * to that painter page by page; writePdf and print run beforeOutput first.
 */
#include "BandedReport.h"

#include "Db.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Modal.h"

#include "ReportPreview.h"

#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QSqlRecord>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace orv {

// Reads rows until next() fails. The column list is built on the first row: names are lowered and
// a repeated name keeps its first position. For example, columns "Id", "ID" and "Name" give names
// id and name read from positions 0 and 2. A query with no rows returns an empty list.
QList<ReportRecord> readRecords(SqlQuery& query) {
    QList<ReportRecord> rows;
    // The names are read once: a record of the row per row costs more than its values.
    QStringList names;
    QList<int> columns;
    while (query.next()) {
        if (rows.isEmpty()) {
            const QSqlRecord rec = query.raw().record();
            for (int i = 0; i < rec.count(); ++i) {
                const QString name = rec.fieldName(i).toLower();
                if (!names.contains(name)) {
                    names.append(name);
                    columns.append(i);
                }
            }
        }
        ReportRecord row;
        for (int k = 0; k < columns.size(); ++k)
            row.insert(names[k], query.value(columns[k]));
        rows.append(row);
    }
    return rows;
}

// A row of -1 or past the end gives an invalid QVariant, so bands placed without a record print
// empty fields.
QVariant ReportContext::value(const QString& column) const {
    if (row < 0 || row >= records.size())
        return {};
    return records.at(row).value(column.toLower());
}

QString ReportContext::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

QString ReportElement::textIn(const ReportContext& context) const {
    // A value function, when set, wins over the fixed text.
    return value ? value(context) : text;
}

// The returned reference points into elements, and a later append to the same band may move it.
// Set its fields before adding the next element.
ReportElement& ReportBand::label(const QString& name, const QRectF& rect, const QString& text,
                                 Qt::Alignment alignment) {
    ReportElement e;
    e.name = name;
    e.rect = rect;
    e.text = text;
    e.alignment = alignment;
    elements.append(e);
    return elements.last();
}

ReportElement& ReportBand::field(const QString& name, const QRectF& rect, const QString& column,
                                 Qt::Alignment alignment) {
    // The column is copied into the lambda, so the element does not depend on the caller's string.
    const QString c = column;
    return expression(
        name, rect, [c](const ReportContext& x) { return x.text(c); }, alignment);
}

ReportElement& ReportBand::expression(const QString& name, const QRectF& rect,
                                      std::function<QString(const ReportContext&)> value,
                                      Qt::Alignment alignment) {
    // Built on label with no text, so textIn always goes through the value function.
    ReportElement& e = label(name, rect, QString(), alignment);
    e.value = std::move(value);
    return e;
}

ReportElement& ReportBand::frame(const QString& name, const QRectF& rect) {
    ReportElement& e = label(name, rect, QString());
    e.kind = ReportElement::Kind::Frame;
    return e;
}

ReportElement& ReportBand::line(const QString& name, const QRectF& rect) {
    ReportElement& e = label(name, rect, QString());
    e.kind = ReportElement::Kind::Line;
    return e;
}

ReportElement& ReportBand::picture(const QString& name, const QRectF& rect, const QImage& image) {
    ReportElement& e = label(name, rect, QString());
    e.kind = ReportElement::Kind::Image;
    e.image = image;
    return e;
}

// Like label, the reference points into bands and may move when another band is added.
ReportBand& BandedReport::addBand(ReportBand::Kind kind, qreal height) {
    ReportBand b;
    b.kind = kind;
    b.height = height;
    bands.append(b);
    return bands.last();
}

ReportElement* BandedReport::element(const QString& name) {
    // Searches bands in order, then elements in order; with duplicate names only the first match
    // is returned.
    for (ReportBand& b : bands)
        for (ReportElement& e : b.elements)
            if (e.name == name)
                return &e;
    return nullptr;
}

QPageLayout BandedReport::pageLayout() const {
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

QList<BandedReport::Page> BandedReport::layOut() const {
    // The printable area inside the margins, in millimetres. Every placed y is measured from its
    // top.
    const QRectF area = pageLayout().paintRect(QPageLayout::Millimeter);
    qreal footerHeight = 0;
    for (const ReportBand& b : bands)
        if (b.kind == ReportBand::Kind::PageFooter)
            footerHeight += b.height;
    // Body bands must end above this y; footers are stacked down from it. For example, a 273 mm
    // area with a 10 mm footer gives 263.
    const qreal bottom = area.height() - footerHeight;

    QList<QList<Placed>> pages;
    qreal y = 0;
    // Whether the current page holds anything beyond its header, so that a band taller
    // than a page is placed rather than pushed on forever.
    bool filled = false;
    // Page headers go on later pages always, but on the first page only when firstPageHeader is
    // set. They take row -1 here and get their record after the layout.
    const auto startPage = [&] {
        pages.append(QList<Placed>());
        y = 0;
        filled = false;
        if (pages.size() > 1 || firstPageHeader)
            for (int i = 0; i < bands.size(); ++i)
                if (bands[i].kind == ReportBand::Kind::PageHeader) {
                    pages.last().append({i, -1, y});
                    y += bands[i].height;
                }
    };
    const auto place = [&](int band, int row) {
        // A band that does not fit moves to a new page only if this page already holds a body
        // band. An oversized band on a fresh page is placed anyway, which keeps the layout from
        // looping. For example, with bottom 263, y 255 and a 12 mm band, a new page starts.
        if (filled && y + bands[band].height > bottom)
            startPage();
        pages.last().append({band, row, y});
        y += bands[band].height;
        filled = true;
    };
    // Every band of the kind, in list order, shows the same row.
    const auto placeAll = [&](ReportBand::Kind kind, int row) {
        for (int i = 0; i < bands.size(); ++i)
            if (bands[i].kind == kind)
                place(i, row);
    };

    // There is always at least one page.
    startPage();
    // With no records and printIfEmpty off, this returns one page holding at most the page
    // headers, with no footers.
    if (records.isEmpty() && !printIfEmpty)
        return pages;
    // The title shows the first record when there is one.
    placeAll(ReportBand::Kind::Title, records.isEmpty() ? -1 : 0);
    for (int r = 0; r < records.size(); ++r) {
        // A break is skipped while the page has no body band yet, so a group starting at the top
        // of a page does not leave a blank page.
        if (filled && newPageBefore && newPageBefore(r))
            startPage();
        placeAll(ReportBand::Kind::Detail, r);
    }
    // Summaries show the last record, or -1 when there are none.
    placeAll(ReportBand::Kind::Summary, int(records.size()) - 1);

    for (int p = 0; p < pages.size(); ++p) {
        // Page headers and footers show the first record printed on their page.
        int row = int(records.size()) - 1;
        for (const Placed& x : pages[p])
            if (x.row >= 0 && bands[x.band].kind == ReportBand::Kind::Detail) {
                row = x.row;
                break;
            }
        for (Placed& x : pages[p])
            if (bands[x.band].kind == ReportBand::Kind::PageHeader)
                x.row = row;
        // Every page but the last gets footers; the last page gets them only with lastPageFooter.
        if (p < pages.size() - 1 || lastPageFooter) {
            qreal fy = bottom;
            for (int i = 0; i < bands.size(); ++i)
                if (bands[i].kind == ReportBand::Kind::PageFooter) {
                    pages[p].append({i, row, fy});
                    fy += bands[i].height;
                }
        }
    }
    return pages;
}

// Runs the whole layout on each call.
int BandedReport::pageCount() const {
    return int(layOut().size());
}

struct ReportPainter::Private {
    // The limit on entries in each font's shaped and elided caches; reaching it empties that
    // cache.
    static constexpr qsizetype kShapedKept = 20000;

    // A text as the device shapes it, kept for its next appearance.
    struct Shaped {
        QList<QGlyphRun> runs;
        qreal advance;
        qreal height;
        bool ruled; // underlined, overlined or struck out
    };
    // The font of a text element, made once: fonts are slow to build and to compare.
    struct Font {
        QFont font;
        QFontMetrics metrics;
        QHash<QString, Shaped> shaped;
        QHash<QPair<QString, int>, QString> elided; // (text, width) -> the shortened text
    };

    const BandedReport& report;
    QList<BandedReport::Page> pages;
    // For example, a 600 dpi device gives about 23.62 dots per millimetre.
    qreal dotsPerMm;
    std::vector<std::unique_ptr<Font>> fonts;
    // Built once in the constructor, following the order of report.bands and their elements.
    QList<QList<int>> fontOf; // band, element -> fonts

    Private(const BandedReport& r, QList<BandedReport::Page> p, const QPaintDevice& d)
        : report(r), pages(std::move(p)), dotsPerMm(d.logicalDpiX() / 25.4) {
        for (const ReportBand& band : report.bands) {
            QList<int> of;
            for (const ReportElement& e : band.elements) {
                QFont font(report.fontFamily);
                font.setPointSizeF(e.points > 0 ? e.points : report.fontPoints);
                font.setBold(e.bold);
                font.setItalic(e.italic);
                font.setUnderline(e.underline);
                // Measured at the device's resolution from here on.
                font = QFont(font, &d);
                int i = 0;
                // A linear search by QFont equality, so elements with the same size and style
                // share one Font and its caches.
                while (i < int(fonts.size()) && fonts[i]->font != font)
                    ++i;
                if (i == int(fonts.size()))
                    fonts.push_back(std::make_unique<Font>(Font{font, QFontMetrics(font), {}, {}}));
                of.append(i);
            }
            fontOf.append(of);
        }
    }

    // For example, a 10 mm width at 600 dpi becomes about 236 dots.
    QRectF px(const QRectF& mm) const {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    }

    // The returned reference lives in the hash and holds only until the next insertion or clear on
    // the same font.
    const Shaped& shape(Font& f, const QString& text) {
        auto it = f.shaped.constFind(text);
        if (it != f.shaped.cend())
            return *it;
        // Texts seen once (a visit's service, say) would otherwise pile up over a long list.
        if (f.shaped.size() >= kShapedKept)
            f.shaped.clear();
        // Shapes the text as a single unwrapped line; advance and height come from that one line.
        QTextLayout layout(text, f.font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(0x01000000);
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // Runs that carry a decoration are flagged, so placeLine draws them alone.
        const bool ruled = std::any_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
            return run.underline() || run.overline() || run.strikeOut();
        });
        return *f.shaped.insert(text, Shaped{runs, line.horizontalAdvance(), line.height(), ruled});
    }

    // The glyphs of one font and colour in a band, drawn in one go: the PDF writer spends
    // as much on starting a text as on its letters.
    struct Batch {
        QRawFont font;
        QColor color;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<Batch> batches;
    // The colour of the painter's pen when it was last set for a text; invalid after a rule.
    QColor penColor;

    // An invalid penColor forces the next call to set the pen.
    void textPen(QPainter& painter, const QColor& color) {
        if (penColor != color) {
            painter.setPen(color);
            penColor = color;
        }
    }

    // Finds the batch with the same colour and raw font by linear search, or adds one. Glyph
    // positions become absolute by adding at.
    void add(const QGlyphRun& run, const QPointF& at, const QColor& color) {
        const QRawFont font = run.rawFont();
        auto b = std::find_if(batches.begin(), batches.end(),
                              [&](const Batch& x) { return x.color == color && x.font == font; });
        if (b == batches.end())
            b = batches.insert(batches.end(), Batch{font, color, {}, {}});
        b->glyphs.append(run.glyphIndexes());
        // On whole dots of the device, which no eye tells apart: the PDF writer spells a
        // fraction with nine digits, and a long report's letters then cost a third more
        // to write and to compress.
        for (const QPointF& p : run.positions())
            b->positions.append(QPointF(std::round(p.x() + at.x()), std::round(p.y() + at.y())));
    }

    // Each batch is drawn as one run from the origin, since its positions are already absolute.
    // Batches are emptied but kept, so the same fonts and colours reuse them.
    void flush(QPainter& painter) {
        for (Batch& b : batches) {
            if (b.glyphs.isEmpty())
                continue;
            textPen(painter, b.color);
            QGlyphRun run;
            run.setRawFont(b.font);
            run.setGlyphIndexes(b.glyphs);
            run.setPositions(b.positions);
            painter.drawGlyphRun(QPointF(), run);
            b.glyphs.clear();
            b.positions.clear();
        }
    }

    // One line shortened to its box rather than clipped: a clip per text makes a long
    // report slow to draw and a cut word reads as another word.
    void placeLine(QPainter& painter, Font& f, const QRectF& r, Qt::Alignment alignment,
                   QString text, const QColor& color) {
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            text.replace(QLatin1Char('\n'), QLatin1Char(' '))
                .replace(QLatin1Char('\r'), QLatin1Char(' '));
        const Shaped* s = &shape(f, text);
        // The box width in whole dots; a text wider than one dot less than that is shortened.
        const int width = int(r.width());
        if (s->advance > width - 1) {
            const QPair<QString, int> key(text, width);
            auto it = f.elided.constFind(key);
            // Shortened texts are cached per text and width. If elision returns the text
            // unchanged, the shape already found is kept.
            if (it == f.elided.cend()) {
                if (f.elided.size() >= kShapedKept)
                    f.elided.clear();
                it = f.elided.insert(key, f.metrics.elidedText(text, Qt::ElideRight, width));
            }
            if (*it != text)
                s = &shape(f, *it);
        }
        // Horizontal alignment: right, centre or left. For example, a 200-dot box with an 80-dot
        // advance and AlignHCenter starts at x + 60.
        qreal x = r.x();
        if (alignment & Qt::AlignRight)
            x += r.width() - s->advance;
        else if (alignment & Qt::AlignHCenter)
            x += (r.width() - s->advance) / 2;
        // Vertical alignment works the same way, against the line height: bottom, centre or top.
        qreal y = r.y();
        if (alignment & Qt::AlignBottom)
            y += r.height() - s->height;
        else if (alignment & Qt::AlignVCenter)
            y += (r.height() - s->height) / 2;
        for (const QGlyphRun& run : s->runs) {
            // A rule under the text is drawn along its run, which takes the run alone.
            if (s->ruled) {
                textPen(painter, color);
                painter.drawGlyphRun(QPointF(x, y), run);
            } else {
                add(run, QPointF(x, y), color);
            }
        }
    }

    void drawPage(QPainter& painter, int index) {
        const BandedReport::Page& page = pages.at(index);
        const int count = int(pages.size());
        // The pen is set only when it changes: a long list draws many texts in one colour.
        penColor = QColor();
        for (const BandedReport::Placed& p : page) {
            const ReportBand& band = report.bands[p.band];
            // Page numbers in the context count from 1.
            const ReportContext context{report.records, p.row, index + 1, count};
            for (int i = 0; i < band.elements.size(); ++i) {
                const ReportElement& e = band.elements[i];
                if (!e.visible)
                    continue;
                // The element's box, moved down by the band's y and converted to dots.
                const QRectF r = px(e.rect.translated(0, p.y));
                // Flushing pending text first keeps it painted before the frame, rule or picture,
                // in element order.
                if (e.kind != ReportElement::Kind::Text)
                    flush(painter);
                switch (e.kind) {
                case ReportElement::Kind::Text: {
                    const QString text = e.textIn(context);
                    if (text.isEmpty())
                        break;
                    Font& f = *fonts[fontOf[p.band][i]];
                    if (e.wordWrap) {
                        // Wrapped text goes through QPainter::drawText, so pending batches are
                        // flushed first to keep drawing order.
                        flush(painter);
                        textPen(painter, e.color);
                        painter.setFont(f.font);
                        painter.drawText(r, int(e.alignment) | Qt::TextWordWrap, text);
                    } else {
                        placeLine(painter, f, r, e.alignment, text, e.color);
                    }
                    break;
                }
                case ReportElement::Kind::Frame:
                case ReportElement::Kind::Line: {
                    QPen pen(e.color);
                    pen.setWidthF(e.penMm * dotsPerMm);
                    painter.setPen(pen);
                    // The pen is now a rule pen, so the next text must set its colour again.
                    penColor = QColor();
                    painter.setBrush(Qt::NoBrush);
                    if (e.kind == ReportElement::Kind::Frame)
                        painter.drawRect(r);
                    else
                        painter.drawLine(r.topLeft(), r.bottomRight());
                    break;
                }
                case ReportElement::Kind::Image:
                    if (!e.image.isNull())
                        painter.drawImage(r, e.image);
                    break;
                }
            }
            // The batches are flushed once per band, so a band's glyphs of one font and colour
            // become a single run.
            flush(painter);
        }
    }
};

ReportPainter::ReportPainter(const BandedReport& report, QList<BandedReport::Page> pages,
                             const QPaintDevice& device)
    : d(std::make_unique<Private>(report, std::move(pages), device)) {}

ReportPainter::~ReportPainter() = default;

int ReportPainter::pageCount() const {
    return int(d->pages.size());
}

void ReportPainter::drawPage(QPainter& painter, int index) {
    d->drawPage(painter, index);
}

// The page layout is set before begin. The ReportPainter is created after begin and takes the
// device's resolution.
void BandedReport::render(QPagedPaintDevice& device) const {
    device.setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        throw FileError(QStringLiteral("The report cannot be drawn on this device"));
    ReportPainter pages(*this, layOut(), device);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < pages.pageCount(); ++i) {
        // Every page after the first needs newPage before it is drawn.
        if (i > 0)
            device.newPage();
        pages.drawPage(painter, i);
    }
    painter.end();
}

void BandedReport::render(QPrinter& printer) const {
    // A QPrinter is a QPagedPaintDevice, so both overloads share one path.
    render(static_cast<QPagedPaintDevice&>(printer));
}

void BandedReport::writePdf(const QString& fileName) const {
    QFile file(fileName);
    // The file is opened before beforeOutput runs, so a write failure throws before the hook
    // changes anything.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(file.errorString());
    if (beforeOutput)
        beforeOutput();
    {
        // The writer writes into file, and its scope ends before the file is closed.
        QPdfWriter writer(&file);
        // At 600 dpi, ReportPainter works at about 23.62 dots per millimetre.
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Orvante"));
        render(writer);
    }
    file.close();
}

void BandedReport::preview(Prompter& prompter, QWidget* parent) const {
    // The preview draws without calling beforeOutput.
    ReportPreview dialog(*this, prompter, parent);
    execModal(dialog);
}

void BandedReport::print() const {
    QPrinter printer(QPrinter::HighResolution);
    // Throws before beforeOutput runs when no printer can be used.
    if (!printer.isValid())
        throw FileError(QStringLiteral("No printer is available"));
    printer.setDocName(title);
    if (beforeOutput)
        beforeOutput();
    render(printer);
}

} // namespace orv
