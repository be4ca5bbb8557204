#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace orv {

class Prompter;
class SqlQuery;

// A printed layout of bands (page header, title, one detail band per record, summary, page
// footer) holding texts, frames, rules and pictures, drawn with QPainter on a printer, a
// PDF writer or the print preview. Positions and sizes are millimetres inside the margins;
// font sizes are points.

// One record of the layout's data: column names in lower case.
using ReportRecord = QVariantMap;

// The remaining rows of an executed query; of two columns with one name the first is kept.
QList<ReportRecord> readRecords(SqlQuery& query);

struct ReportContext {
    const QList<ReportRecord>& records;
    int row;   // the record the band prints (-1 when there is none)
    int page;  // from 1
    int pages; // total

    // The current record's column, null when there is no record or no such column.
    QVariant value(const QString& column) const;
    // The column as text; null gives an empty text.
    QString text(const QString& column) const;
};

struct ReportElement {
    enum class Kind { Text, Frame, Line, Image };

    QString name;
    Kind kind = Kind::Text;
    QRectF rect;
    // Fixed text; value, when set, gives the text instead.
    QString text;
    std::function<QString(const ReportContext&)> value;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    qreal points = 0; // 0: the layout's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    qreal penMm = 0.3;
    QImage image;
    bool visible = true;

    QString textIn(const ReportContext& context) const;
};

struct ReportBand {
    enum class Kind { PageHeader, Title, Detail, Summary, PageFooter };

    Kind kind = Kind::Detail;
    qreal height = 10;
    QList<ReportElement> elements;

    ReportElement& label(const QString& name, const QRectF& rect, const QString& text,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // A text from a column of the current record.
    ReportElement& field(const QString& name, const QRectF& rect, const QString& column,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    ReportElement& expression(const QString& name, const QRectF& rect,
                              std::function<QString(const ReportContext&)> value,
                              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    ReportElement& frame(const QString& name, const QRectF& rect);
    // A rule from the rect's top-left corner to its bottom-right one.
    ReportElement& line(const QString& name, const QRectF& rect);
    ReportElement& picture(const QString& name, const QRectF& rect, const QImage& image);
};

class BandedReport {
public:
    QString title;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{12.7, 12.7, 12.7, 12.7};
    QString fontFamily = QStringLiteral("Liberation Sans");
    qreal fontPoints = 10;
    // Whether the page header prints on the first page and the page footer on the last.
    bool firstPageHeader = true;
    bool lastPageFooter = true;
    // An empty layout still prints its header, title and summary.
    bool printIfEmpty = true;

    QList<ReportRecord> records;
    QList<ReportBand> bands;
    // When set and true for a record, its detail bands start a new page (a page per group).
    std::function<bool(int row)> newPageBefore;
    // When set, runs each time the pages go to a printer or a PDF file (never for the
    // preview), before they are drawn; it may change the elements' texts.
    std::function<void()> beforeOutput;

    ReportBand& addBand(ReportBand::Kind kind, qreal height);
    // The element of that name in any band; nullptr when there is none.
    ReportElement* element(const QString& name);

    QPageLayout pageLayout() const;

    // Where a band prints: the band, the record it shows and its top on the page in mm.
    struct Placed {
        int band;
        int row;
        qreal y;
    };
    using Page = QList<Placed>;
    // The pages with the current records, worked out without drawing anything.
    QList<Page> layOut() const;
    // Pages the layout takes with the current records.
    int pageCount() const;
    // Draws every page on a device whose page layout is already set.
    void render(QPagedPaintDevice& device) const;
    void render(QPrinter& printer) const;
    // Throws FileError when the file cannot be written.
    void writePdf(const QString& fileName) const;
    // The preview window (ReportPreview): maximised, zoomed to the page width, drawing the
    // pages as they come into view, printing from it and saving a PDF with its "Save PDF"
    // button.
    void preview(Prompter& prompter, QWidget* parent = nullptr) const;
    // Straight to the default printer.
    void print() const;
};

// Draws the pages of a laid-out report on devices of one resolution. It keeps the fonts and
// the texts it has measured for the next pages: a long list repeats most of its texts.
class ReportPainter {
public:
    // The device gives the resolution the pages are drawn at; only its resolution is kept.
    // The report must outlive the painter.
    ReportPainter(const BandedReport& report, QList<BandedReport::Page> pages,
                  const QPaintDevice& device);
    ~ReportPainter();

    int pageCount() const;
    // Page index (from 0) with the painter's origin at the top-left corner of the area
    // inside the margins.
    void drawPage(QPainter& painter, int index);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace orv
