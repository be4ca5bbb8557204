#include "BandedReport.h"

#include "Db.h"
#include "ErrorReport.h"
#include "Errors.h"
#include "Modal.h"
#include "Prompter.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSqlRecord>
#include <QTimer>
#include <QToolBar>

namespace orv {

QList<ReportRecord> readRecords(SqlQuery& query) {
    QList<ReportRecord> rows;
    while (query.next()) {
        const QSqlRecord rec = query.raw().record();
        ReportRecord row;
        for (int i = 0; i < rec.count(); ++i) {
            const QString name = rec.fieldName(i).toLower();
            if (!row.contains(name))
                row.insert(name, query.value(i));
        }
        rows.append(row);
    }
    return rows;
}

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
    return value ? value(context) : text;
}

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
    const QString c = column;
    return expression(
        name, rect, [c](const ReportContext& x) { return x.text(c); }, alignment);
}

ReportElement& ReportBand::expression(const QString& name, const QRectF& rect,
                                      std::function<QString(const ReportContext&)> value,
                                      Qt::Alignment alignment) {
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

ReportBand& BandedReport::addBand(ReportBand::Kind kind, qreal height) {
    ReportBand b;
    b.kind = kind;
    b.height = height;
    bands.append(b);
    return bands.last();
}

ReportElement* BandedReport::element(const QString& name) {
    for (ReportBand& b : bands)
        for (ReportElement& e : b.elements)
            if (e.name == name)
                return &e;
    return nullptr;
}

QPageLayout BandedReport::pageLayout() const {
    return QPageLayout(pageSize, orientation, margins, QPageLayout::Millimeter);
}

QList<QList<BandedReport::Placed>> BandedReport::paginate() const {
    const QRectF area = pageLayout().paintRect(QPageLayout::Millimeter);
    qreal footerHeight = 0;
    for (const ReportBand& b : bands)
        if (b.kind == ReportBand::Kind::PageFooter)
            footerHeight += b.height;
    const qreal bottom = area.height() - footerHeight;

    QList<QList<Placed>> pages;
    qreal y = 0;
    // Whether the current page holds anything beyond its header, so that a band taller
    // than a page is placed rather than pushed on forever.
    bool filled = false;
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
        if (filled && y + bands[band].height > bottom)
            startPage();
        pages.last().append({band, row, y});
        y += bands[band].height;
        filled = true;
    };
    const auto placeAll = [&](ReportBand::Kind kind, int row) {
        for (int i = 0; i < bands.size(); ++i)
            if (bands[i].kind == kind)
                place(i, row);
    };

    startPage();
    if (records.isEmpty() && !printIfEmpty)
        return pages;
    placeAll(ReportBand::Kind::Title, records.isEmpty() ? -1 : 0);
    for (int r = 0; r < records.size(); ++r) {
        if (filled && newPageBefore && newPageBefore(r))
            startPage();
        placeAll(ReportBand::Kind::Detail, r);
    }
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

int BandedReport::pageCount() const {
    return int(paginate().size());
}

void BandedReport::drawPage(QPainter& painter, const QList<Placed>& page, int pageNo, int pages,
                            qreal dotsPerMm) const {
    const auto px = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm,
                      mm.height() * dotsPerMm);
    };
    for (const Placed& p : page) {
        const ReportBand& band = bands[p.band];
        const ReportContext context{records, p.row, pageNo, pages};
        for (const ReportElement& e : band.elements) {
            if (!e.visible)
                continue;
            const QRectF r = px(e.rect.translated(0, p.y));
            switch (e.kind) {
            case ReportElement::Kind::Text: {
                // Long lists hold many empty cells; a font is set only when it changes.
                const QString text = e.textIn(context);
                if (text.isEmpty())
                    break;
                QFont font(fontFamily);
                font.setPointSizeF(e.points > 0 ? e.points : fontPoints);
                font.setBold(e.bold);
                font.setItalic(e.italic);
                font.setUnderline(e.underline);
                if (painter.font() != font)
                    painter.setFont(font);
                if (painter.pen().color() != e.color || painter.pen().style() != Qt::SolidLine)
                    painter.setPen(e.color);
                if (e.wordWrap) {
                    painter.drawText(r, int(e.alignment) | Qt::TextWordWrap, text);
                } else {
                    // Shortened to its box rather than clipped: a clip per text makes a long
                    // report slow to draw and a cut word reads as another word.
                    const QString shown =
                        painter.fontMetrics().elidedText(text, Qt::ElideRight, int(r.width()));
                    painter.drawText(r, int(e.alignment) | Qt::TextSingleLine | Qt::TextDontClip,
                                     shown);
                }
                break;
            }
            case ReportElement::Kind::Frame:
            case ReportElement::Kind::Line: {
                QPen pen(e.color);
                pen.setWidthF(e.penMm * dotsPerMm);
                painter.setPen(pen);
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
    }
}

void BandedReport::render(QPagedPaintDevice& device) const {
    device.setPageLayout(pageLayout());
    const QList<QList<Placed>> pages = paginate();
    QPainter painter;
    if (!painter.begin(&device))
        throw FileError(QStringLiteral("The report cannot be drawn on this device"));
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal dotsPerMm = device.logicalDpiX() / 25.4;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        drawPage(painter, pages[i], i + 1, int(pages.size()), dotsPerMm);
    }
    painter.end();
}

void BandedReport::render(QPrinter& printer) const {
    render(static_cast<QPagedPaintDevice&>(printer));
}

void BandedReport::writePdf(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Orvante"));
        render(writer);
    }
    file.close();
}

void BandedReport::preview(Prompter& prompter, QWidget* parent) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout());
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    // No minimise button: a minimised modal preview would hide the whole program.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* p) { render(*p); });
    if (auto* bar = dialog.findChild<QToolBar*>()) {
        QAction* save = bar->addAction(QObject::tr("Save PDF"));
        save->setObjectName(QStringLiteral("savePdf"));
        QObject::connect(save, &QAction::triggered, &dialog, [this, &prompter] {
            const QString file =
                prompter.saveFileName(QObject::tr("Save PDF"), title + QStringLiteral(".pdf"),
                                      QStringLiteral("PDF (*.pdf)"));
            if (file.isEmpty())
                return;
            try {
                writePdf(file);
            } catch (const FileError& e) {
                showError(prompter, e);
            }
        });
    }
    // The dialog sets its own zoom when it opens; page width is asked for after that.
    QTimer::singleShot(0, &dialog, [&dialog] {
        const QString fitWidth = QCoreApplication::translate("QPrintPreviewDialog", "Fit width");
        for (QAction* a : dialog.findChildren<QAction*>())
            if (a->text() == fitWidth) {
                a->trigger();
                return;
            }
        if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
            view->fitToWidth();
    });
    dialog.setWindowState(Qt::WindowMaximized);
    execModal(dialog);
}

void BandedReport::print() const {
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.isValid())
        throw FileError(QStringLiteral("No printer is available"));
    printer.setDocName(title);
    render(printer);
}

} // namespace orv
