/*
 * A preview dialog around a PageView. The view lays the report out into pages once, when it is
 * built, and paints only the pages in the viewport. Each page is drawn through a ReportPainter
 * into an image cached by page index at the current dpi. The zoom is held as a dpi: fitting works
 * one out from the viewport, the zoom buttons scale it, and any change drops the cached images and
 * painter and recomputes the scroll ranges. The toolbar actions and the page spin box drive
 * showPage. Scrolling reports the page back through onPageChanged, and pageChanged updates the
 * spin box with its signals blocked so it does not scroll again. Print and Save PDF hand the whole
 * report to the printer or the file.
 */
#include "ReportPreview.h"

#include "ErrorReport.h"
#include "Errors.h"
#include "Modal.h"
#include "Prompter.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

namespace orv {

// The pages one under the other on a grey ground; only those in view are drawn, each into
// an image kept while it stays near the view.
class PageView : public QAbstractScrollArea {
public:
    enum class Fit { None, Width, Page };

    // The layout and the page and paint sizes in millimetres are fixed here for the life of the
    // view. Only the dpi changes after this.
    PageView(const BandedReport& report, QWidget* parent)
        : QAbstractScrollArea(parent), m_report(report), m_pages(report.layOut()),
          m_pageMm(report.pageLayout().fullRect(QPageLayout::Millimeter).size()),
          m_paintMm(report.pageLayout().paintRect(QPageLayout::Millimeter)) {
        setObjectName(QStringLiteral("pages"));
        // Always there, so that fitting the width does not make it come and go.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        verticalScrollBar()->setSingleStep(20);
        horizontalScrollBar()->setSingleStep(20);
        // Every scroll, whether made by the user or by showPage, reports the page seen.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (onPageChanged)
                onPageChanged(currentPage());
        });
    }

    int pageCount() const { return int(m_pages.size()); }

    int currentPage() const {
        // At the end the last page is the one looked at, though others show above it.
        if (pageCount() > 0 && verticalScrollBar()->value() == verticalScrollBar()->maximum() &&
            verticalScrollBar()->maximum() > 0)
            return pageCount();
        // Example at 96 dpi with a page 297 mm tall: pageHeight is 1123 and step is 1133. With a
        // view 900 tall scrolled to 2000, y is 2300 and the page is 2300/1133+1 = 3. Sampling a
        // third of the way down picks the page that fills most of the top.
        const int step = pageHeight() + kGap;
        const int y = verticalScrollBar()->value() + viewport()->height() / 3;
        return std::clamp(y / step + 1, 1, std::max(1, pageCount()));
    }

    void showPage(int page) {
        // With no pages the clamp gives 1, which scrolls to 0.
        page = std::clamp(page, 1, std::max(1, pageCount()));
        verticalScrollBar()->setValue((page - 1) * (pageHeight() + kGap));
    }

    void setFit(Fit fit) {
        m_fit = fit;
        refit();
    }

    void zoomBy(qreal factor) {
        const int page = currentPage();
        // Fit is dropped so that a later resize does not undo the chosen zoom. Example: 96 × 1.25
        // gives 120, and 96 × 0.8 gives 76.8, rounded to 77.
        m_fit = Fit::None;
        setDpi(int(std::lround(m_dpi * factor)));
        showPage(page);
    }

    std::function<void(int)> onPageChanged;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        refit();
        updateRanges();
    }

    // The pages are drawn from the scroll values in paintEvent, so scrolling only needs a repaint
    // and does not move any pixels.
    void scrollContentsBy(int, int) override { viewport()->update(); }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(viewport());
        const int step = pageHeight() + kGap;
        const int top = verticalScrollBar()->value();
        // A page narrower than the view is centred. Otherwise it starts kGap from the left and
        // follows the horizontal scroll.
        const int x = std::max(kGap, (viewport()->width() - pageWidth()) / 2) -
                      horizontalScrollBar()->value();
        const QRect dirty = event->rect();
        painter.fillRect(dirty, QColor(128, 128, 128));
        // Only pages whose band meets the dirty rectangle are drawn. Example with step 1133, top
        // 2000 and a dirty band from 0 to 899: first is 1990/1133 = 1 and last is 2899/1133 = 2,
        // so the pages at indexes 1 and 2 are drawn.
        const int first = std::max(0, (top + dirty.top() - kGap) / step);
        const int last = std::min(pageCount() - 1, (top + dirty.bottom()) / step);
        for (int i = first; i <= last; ++i) {
            const QRect at(x, kGap + i * step - top, pageWidth(), pageHeight());
            if (at.intersects(dirty))
                painter.drawImage(at.topLeft(), page(i));
        }
        // Images of pages far from the view are let go.
        for (auto it = m_images.begin(); it != m_images.end();)
            it = it.key() < first - 2 || it.key() > last + 2 ? m_images.erase(it) : std::next(it);
    }

private:
    static constexpr int kGap = 10;

    qreal dotsPerMm() const { return m_dpi / 25.4; }
    int pageWidth() const { return int(std::lround(m_pageMm.width() * dotsPerMm())); }
    int pageHeight() const { return int(std::lround(m_pageMm.height() * dotsPerMm())); }

    void refit() {
        if (m_fit == Fit::None)
            return;
        // Example: a viewport 1000 wide and a page 210 mm wide give 980/(210/25.4) ≈ 118.5, which
        // setDpi receives as 118. Fit page then takes the smaller of this and the height's dpi.
        qreal dpi = (viewport()->width() - 2 * kGap) / (m_pageMm.width() / 25.4);
        if (m_fit == Fit::Page)
            dpi = std::min(dpi, (viewport()->height() - 2 * kGap) / (m_pageMm.height() / 25.4));
        // The page is read before the dpi changes the page height, so the same page stays in view
        // afterwards.
        const int page = currentPage();
        setDpi(int(dpi));
        showPage(page);
    }

    // The zoom as the resolution the pages are drawn at, in whole dots per inch as a
    // device has them, so that the texts are measured at the size they show.
    void setDpi(int dpi) {
        // Equal dpi returns early and keeps the cached images, so repeated resizes at a steady fit
        // cost nothing.
        dpi = std::clamp(dpi, 10, 1200);
        if (dpi == m_dpi)
            return;
        m_dpi = dpi;
        // The images and the painter were made at the old dpi, so both go. The painter is built
        // again with the next image drawn.
        m_images.clear();
        m_painter.reset();
        updateRanges();
        viewport()->update();
    }

    void updateRanges() {
        // Example: three pages of height 1123 need 3 × 1133 + 10 = 3409 pixels, which puts a gap
        // above each page and one below the last.
        const int total = pageCount() * (pageHeight() + kGap) + kGap;
        verticalScrollBar()->setPageStep(viewport()->height());
        verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        horizontalScrollBar()->setRange(0,
                                        std::max(0, pageWidth() + 2 * kGap - viewport()->width()));
    }

    // The page drawn at the view's zoom.
    const QImage& page(int index) {
        auto it = m_images.find(index);
        if (it != m_images.end())
            return *it;
        // The image is sized in device pixels for the screen's ratio, while its logical size stays
        // pageWidth by pageHeight.
        const qreal ratio = devicePixelRatioF();
        QImage image(QSize(pageWidth(), pageHeight()) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        // Read back as the same whole dots per inch.
        const int dotsPerMeter = int(std::ceil(m_dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        // The painter is built with the first image drawn at this dpi and reused for every later
        // page until the dpi changes.
        if (!m_painter)
            m_painter.emplace(m_report, m_pages, image);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The origin moves to the paint rectangle's corner, rounded to whole pixels, so drawPage
        // works inside the margins.
        const QPointF margin = m_paintMm.topLeft() * dotsPerMm();
        painter.translate(std::round(margin.x()), std::round(margin.y()));
        m_painter->drawPage(painter, index);
        return *m_images.insert(index, image);
    }

    const BandedReport& m_report;
    const QList<BandedReport::Page> m_pages;
    const QSizeF m_pageMm;
    const QRectF m_paintMm;
    Fit m_fit = Fit::Width;
    int m_dpi = 96;
    std::optional<ReportPainter> m_painter;
    QHash<int, QImage> m_images;
};

ReportPreview::ReportPreview(const BandedReport& report, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_report(report), m_prompter(prompter), m_view(new PageView(report, this)),
      m_pageNumber(new QSpinBox(this)), m_pageCount(new QLabel(this)) {
    setWindowTitle(report.title);
    // No minimise button: a minimised modal preview would hide the whole program.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto* bar = new QToolBar(this);
    const auto action = [&](const char* name, const QString& text, const QKeySequence& key,
                            auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action("fitWidth", tr("Fit width"), QKeySequence(),
           [this] { m_view->setFit(PageView::Fit::Width); });
    action("fitPage", tr("Fit page"), QKeySequence(),
           [this] { m_view->setFit(PageView::Fit::Page); });
    action("zoomIn", tr("Zoom in"), QKeySequence::ZoomIn, [this] { m_view->zoomBy(1.25); });
    action("zoomOut", tr("Zoom out"), QKeySequence::ZoomOut, [this] { m_view->zoomBy(0.8); });
    bar->addSeparator();
    action("firstPage", tr("First page"), QKeySequence(Qt::CTRL | Qt::Key_Home),
           [this] { showPage(1); });
    action("previousPage", tr("Previous page"), QKeySequence(),
           [this] { showPage(currentPage() - 1); });
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_pageNumber->setRange(1, std::max(1, m_view->pageCount()));
    // The page changes only when editing ends, so typing 12 does not jump to page 1 first.
    m_pageNumber->setKeyboardTracking(false);
    bar->addWidget(m_pageNumber);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    m_pageCount->setText(tr("of %1").arg(m_view->pageCount()));
    bar->addWidget(m_pageCount);
    action("nextPage", tr("Next page"), QKeySequence(), [this] { showPage(currentPage() + 1); });
    action("lastPage", tr("Last page"), QKeySequence(Qt::CTRL | Qt::Key_End),
           [this] { showPage(pageCount()); });
    bar->addSeparator();
    action("print", tr("Print"), QKeySequence::Print, [this] { printReport(); });
    action("savePdf", tr("Save PDF"), QKeySequence::Save, [this] { savePdf(); });

    // The comparison skips a scroll when the view already shows that page.
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != currentPage())
            m_view->showPage(page);
    });
    m_view->onPageChanged = [this](int page) { pageChanged(page); };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    resize(900, 700);
    // The size given above is the one the window takes if it is restored from maximised.
    setWindowState(Qt::WindowMaximized);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const {
    return m_view->pageCount();
}

int ReportPreview::currentPage() const {
    return m_view->currentPage();
}

void ReportPreview::showPage(int page) {
    m_view->showPage(page);
    // When the request is clamped or the scroll value does not change, no scroll signal fires, so
    // the spin box is updated here from the page actually shown.
    pageChanged(currentPage());
}

void ReportPreview::pageChanged(int page) {
    // Without the blocker, valueChanged would call showPage and snap the view to the top of the
    // page while the user scrolls.
    const QSignalBlocker quiet(m_pageNumber);
    m_pageNumber->setValue(page);
}

void ReportPreview::printReport() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report.pageLayout());
    printer.setDocName(m_report.title);
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog produces no output and does not run beforeOutput.
    if (execModal(dialog) != QDialog::Accepted)
        return;
    try {
        // The hook runs only when it is set, just before rendering. Any exception from it or from
        // rendering is shown and not passed on.
        if (m_report.beforeOutput)
            m_report.beforeOutput();
        m_report.render(printer);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

void ReportPreview::savePdf() {
    const QString file = m_prompter.saveFileName(
        tr("Save PDF"), m_report.title + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"));
    // An empty name means the save was cancelled.
    if (file.isEmpty())
        return;
    try {
        m_report.writePdf(file);
    } catch (const std::exception& e) {
        showError(m_prompter, e);
    }
}

} // namespace orv
