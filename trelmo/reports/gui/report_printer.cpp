#include "reports/gui/report_printer.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "league/atomic_file.h"
#include "league/file_system.h"
#include "ui/dialogs.h"

namespace scorvale::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

PageLayout layoutOf(const QPageLayout& page, int resolution, const QFontMetricsF& metrics) {
    PageLayout l;
    l.lineHeight = metrics.height();
    l.paperHeight = page.fullRectPixels(resolution).height();
    l.printableBottom = page.paintRectPixels(resolution).height();
    return l;
}

QPageLayout pdfPageLayout() {
    const bool letter = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageLayout(QPageSize(letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

}  // namespace

ReportPrinter::ReportPrinter(bool useSystemPrinter) : font_(fixedPitchFont(10)) {
    if (useSystemPrinter) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
            printer_->setPageOrientation(QPageLayout::Portrait);
            if (!printer_->isValid()) printer_.reset();
        }
    }
    if (printer_) {
        pageLayout_ = printer_->pageLayout();
        resolution_ = printer_->resolution();
        layout_ = layoutOf(pageLayout_, resolution_, QFontMetricsF(font_, printer_.get()));
    } else {
        pageLayout_ = pdfPageLayout();
        QPdfWriter probe(QString{});
        probe.setResolution(resolution_);
        probe.setPageLayout(pageLayout_);
        layout_ = layoutOf(pageLayout_, resolution_, QFontMetricsF(font_, &probe));
    }
}

ReportPrinter::~ReportPrinter() = default;

bool drawPages(QPagedPaintDevice& device, const QFont& font, const std::vector<PrintPage>& pages, std::string* error) {
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) *error = "the print job could not be started";
        return false;
    }
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const double column = metrics.averageCharWidth();
    const double line = metrics.height();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p > 0 && !device.newPage()) {
            painter.end();
            if (error) *error = "a new page could not be started";
            return false;
        }
        const auto& lines = pages[p].lines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const double baseline = static_cast<double>(i) * line + metrics.ascent();
            for (const PrintRun& run : lines[i].runs)
                painter.drawText(QPointF((run.column - 1) * column, baseline), toQ(run.text));
        }
    }
    if (!painter.end()) {
        if (error) *error = "the print job could not be finished";
        return false;
    }
    return true;
}

bool writePdf(const std::string& path, const QPageLayout& pageLayout, int resolution, const QFont& font,
              const std::vector<PrintPage>& pages, std::string* error) {
    // Drawn whole in memory, then written by the one safe write: an earlier
    // Report.pdf stays as it was until the new one is complete.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(resolution);
        writer.setPageLayout(pageLayout);
        writer.setCreator(u"Scorvale"_s);
        if (!drawPages(writer, font, pages, error)) return false;
    }
    const QByteArray& bytes = pdf.data();
    if (const int err =
            writeFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        err != 0) {
        if (error) *error = systemErrorText(err);
        return false;
    }
    return true;
}

std::optional<Message> ReportPrinter::print(const std::vector<PrintPage>& pages, const std::string& pdfPath) {
    std::string why;
    if (printer_) {
        if (drawPages(*printer_, font_, pages, &why) && printer_->printerState() != QPrinter::Error)
            return std::nullopt;
        if (why.empty()) why = "the printer reported an error";
        why = "The printer " + fromQ(printer_->printerName()) + " could not print the report (" + why + ").";
    } else {
        why = "No printer is installed.";
    }
    std::string pdfError;
    if (writePdf(pdfPath, pageLayout_, resolution_, font_, pages, &pdfError))
        return Message{why + " The printed report has been saved as " + pdfPath + " instead.", "Printing",
                       Icon::exclamation, Buttons::ok};
    return Message{why + " The printed report could not be saved as " + pdfPath + " either: " + pdfError + ".",
                   "Printing", Icon::stop, Buttons::ok};
}

}  // namespace scorvale::gui
