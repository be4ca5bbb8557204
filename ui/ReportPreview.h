#pragma once

#include "BandedReport.h"

#include <QDialog>
#include <memory>

class QLabel;
class QSpinBox;

namespace orv {

class Prompter;
class PageView;

// The preview window of a banded report. The report is laid out into pages when the window
// opens, which is cheap; a page is drawn only when it comes into view, so that the first
// page of a long list shows at once. Printing and saving a PDF draw every page.
//
// Controls: actions "firstPage", "previousPage", "nextPage", "lastPage", "fitWidth",
// "fitPage", "zoomIn", "zoomOut", "print", "savePdf"; the spin box "pageNumber" and the
// label "pageCount" ("of N").
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    // The report must outlive the window.
    ReportPreview(const BandedReport& report, Prompter& prompter, QWidget* parent = nullptr);
    ~ReportPreview() override;

    int pageCount() const;
    // The page shown at the top of the view, from 1.
    int currentPage() const;
    void showPage(int page);

private:
    void printReport();
    void savePdf();
    void pageChanged(int page);

    const BandedReport& m_report;
    Prompter& m_prompter;
    PageView* m_view;
    QSpinBox* m_pageNumber;
    QLabel* m_pageCount;
};

} // namespace orv
