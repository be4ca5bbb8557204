/*
 * Tests ReportPreview and BandedReport's page drawing on a 200-row list whose detail band notes,
 * in a shared set, each row index it is asked to draw. The preview tests show the window, force
 * painting with grab, and use that set to check that only rows of pages in view were drawn. The
 * PDF test draws one page alone with ReportPainter and compares its text, extracted by the
 * external pdftotext tool, with the same page of a whole-document PDF. A last case saves a
 * screenshot only when an environment variable names a folder.
 */
#include "BandedReport.h"
#include "ReportPreview.h"
#include "ScriptedPrompter.h"
#include "TestMain.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Enough rows for at least eight pages; the draws-in-view checks bound the rows drawn by kRows /
// 3, which is 66.
constexpr int kRows = 200;

// A list of numbered rows, about 25 to a page, that notes which rows it was asked to draw.
orv::BandedReport numberedList(const std::shared_ptr<QSet<int>>& drawn) {
    orv::BandedReport r;
    r.title = QStringLiteral("Numbered");
    for (int i = 0; i < kRows; ++i)
        r.records.append(orv::ReportRecord{{QStringLiteral("n"), i + 1}});
    r.addBand(orv::ReportBand::Kind::PageHeader, 12)
        .label(QStringLiteral("head"), QRectF(0, 0, 180, 10), QStringLiteral("Numbered rows"),
               Qt::AlignCenter)
        .points = 14;
    orv::ReportBand& detail = r.addBand(orv::ReportBand::Kind::Detail, 10);
    detail.expression(QStringLiteral("row"), QRectF(0, 0, 90, 10),
                      [drawn](const orv::ReportContext& x) {
                          drawn->insert(x.row);
                          return QStringLiteral("Row number %1").arg(x.text(QStringLiteral("n")));
                      });
    detail.field(QStringLiteral("n"), QRectF(90, 0, 90, 10), QStringLiteral("n"), Qt::AlignRight);
    r.addBand(orv::ReportBand::Kind::PageFooter, 8)
        .expression(
            QStringLiteral("pageNo"), QRectF(0, 0, 180, 8),
            [](const orv::ReportContext& x) {
                // pages is the document's total, so even a page drawn alone must know the full
                // count.
                return QStringLiteral("Page %1 of %2").arg(x.page).arg(x.pages);
            },
            Qt::AlignRight | Qt::AlignVCenter);
    return r;
}

QString pdfText(const QString& pdf, int page = 0) {
    QStringList args{QStringLiteral("-layout")};
    // -f and -l both set to page extract that page only; page 0 keeps the whole file.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    // The trailing - sends the text to standard output.
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // On a timeout or a failing exit, the returned sentence makes the comparisons fail with a
    // readable message.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("pdftotext failed");
    // simplified collapses whitespace, so spacing differences between the two PDFs do not count.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class ReportPreview : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // The window lays the list out and draws the pages that come into view, no others; its
    // page count is known from the start.
    void drawsThePagesInView() {
        auto drawn = std::make_shared<QSet<int>>();
        const orv::BandedReport report = numberedList(drawn);
        const int pages = report.pageCount();
        QVERIFY(pages >= 8);
        orv::test::ScriptedPrompter prompter;
        orv::ReportPreview preview(report, prompter);
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(800, 600);
        preview.show();
        // grab renders the window, which makes the pages in view draw before drawn is checked.
        preview.grab();
        QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("pageCount"))->text(),
                 QStringLiteral("of %1").arg(pages));
        auto* number = preview.findChild<QSpinBox*>(QStringLiteral("pageNumber"));
        QCOMPARE(number->value(), 1);
        QVERIFY(drawn->contains(0));
        // Fewer than 66 of the 200 rows means pages out of view were not drawn.
        QVERIFY2(drawn->size() < kRows / 3, qPrintable(QString::number(drawn->size())));

        number->setValue(5);
        // Cleared after changing the page, so only the draws for page 5 are counted.
        drawn->clear();
        preview.grab();
        QCOMPARE(preview.currentPage(), 5);
        QVERIFY(!drawn->isEmpty());
        QVERIFY2(drawn->size() < kRows / 3, qPrintable(QString::number(drawn->size())));
        // Page 5 holds rows about a hundred in; the first page is not drawn again.
        QVERIFY(!drawn->contains(0));

        preview.findChild<QAction*>(QStringLiteral("lastPage"))->trigger();
        QCOMPARE(number->value(), pages);
        preview.findChild<QAction*>(QStringLiteral("previousPage"))->trigger();
        QCOMPARE(number->value(), pages - 1);
    }

    // A page drawn on its own reads as that page of the whole document, its "Page x of y"
    // included.
    void pageAloneAsInTheDocument_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("first") << 1;
        QTest::newRow("middle") << 5;
        QTest::newRow("last") << -1;
    }
    void pageAloneAsInTheDocument() {
        QFETCH(int, page);
        auto drawn = std::make_shared<QSet<int>>();
        const orv::BandedReport report = numberedList(drawn);
        const int pages = report.pageCount();
        // -1 in the data stands for the last page, which is known only once the report is built.
        if (page < 0)
            page = pages;
        const QString whole = m_dir.filePath(QStringLiteral("whole.pdf"));
        report.writePdf(whole);

        const QString alone = m_dir.filePath(QStringLiteral("alone.pdf"));
        {
            // p is declared after writer, so leaving the block ends painting before the writer
            // closes the file that pdftotext then reads.
            QPdfWriter writer(alone);
            writer.setResolution(600);
            // Uses the report's own page layout, so this page has the same size as in the whole
            // document.
            writer.setPageLayout(report.pageLayout());
            orv::ReportPainter painter(report, report.layOut(), writer);
            QPainter p(&writer);
            // drawPage takes a zero-based index, so page 1 is index 0.
            painter.drawPage(p, page - 1);
        }
        const QString text = pdfText(alone);
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)),
                 qPrintable(text));
        // Besides the footer, the page's whole text must match that page extracted from the full
        // document.
        QCOMPARE(text, pdfText(whole, page));
    }

    void screenshot() {
        const QString dir = qEnvironmentVariable("ORVANTE_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("ORVANTE_SCREENSHOT_DIR not set");
        const orv::BandedReport report = numberedList(std::make_shared<QSet<int>>());
        orv::test::ScriptedPrompter prompter;
        orv::ReportPreview preview(report, prompter);
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(1000, 750);
        preview.show();
        preview.showPage(3);
        QVERIFY(preview.grab().save(QDir(dir).filePath(QStringLiteral("report-preview.png"))));
    }
};

ORV_TEST(ReportPreview)
#include "tst_ReportPreview.moc"
