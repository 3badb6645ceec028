// The printed report on paper: the default printer, or a PDF file when
// there is no printer or the printer fails. Draws the engine's pages with
// the device's default font, a column being its average character width.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "league/messages.h"
#include "reports/page_model.h"

class QPagedPaintDevice;
class QPrinter;

namespace scorvale::gui {

class ReportPrinter {
public:
    // useSystemPrinter false: as if no printer were installed.
    explicit ReportPrinter(bool useSystemPrinter);
    ~ReportPrinter();
    ReportPrinter(const ReportPrinter&) = delete;
    ReportPrinter& operator=(const ReportPrinter&) = delete;

    // The figures the engine lays the pages out with.
    PageLayout layout() const { return layout_; }

    // Prints the pages as one job. When there is no printer, or the printer
    // fails, writes them to pdfPath instead (whole or not at all). Returns
    // the message that tells the user, nothing when the job was printed.
    std::optional<Message> print(const std::vector<PrintPage>& pages, const std::string& pdfPath);

private:
    std::unique_ptr<QPrinter> printer_;
    QPageLayout pageLayout_;
    int resolution_ = 300;
    QFont font_;
    PageLayout layout_;
};

// Draws the pages on a device already set up; false with the reason when
// the device refuses.
bool drawPages(QPagedPaintDevice& device, const QFont& font, const std::vector<PrintPage>& pages, std::string* error);

// Writes the pages as a PDF file with the given page layout, replacing it
// only when complete; false with the reason otherwise.
bool writePdf(const std::string& path, const QPageLayout& pageLayout, int resolution, const QFont& font,
              const std::vector<PrintPage>& pages, std::string* error);

}  // namespace scorvale::gui
