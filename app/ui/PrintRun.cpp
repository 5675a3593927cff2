#include "app/ui/PrintRun.h"

#include <QPageSetupDialog>
#include <QPrinter>

#include <memory>

QPrinter& AppPrinter() {
    static std::unique_ptr<QPrinter> printer;
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Pages are laid out from the paper's corner; the margins are the
        // program's own.
        printer->setFullPage(true);
    }
    return *printer;
}

PrintPaper PaperOf(const QPrinter& printer) {
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    PrintPaper result;
    if (paper.width() > 0 && paper.height() > 0) {
        result.nWidth = static_cast<int32_t>(paper.width() * 10.0);
        result.nHeight = static_cast<int32_t>(paper.height() * 10.0);
    }
    return result;
}

bool RunPrinterSetup(QWidget* parent) {
    QPageSetupDialog dialog(&AppPrinter(), parent);
    return dialog.exec() == QDialog::Accepted;
}
