/*
 * Takes a print run from the choice of printer to its last page, on one printer object shared by
 * the whole program. RunPrint lets the run prepare itself, then paints it into a preview window or
 * onto the printer. Inside a session the painter outlives the single print, so that later direct
 * runs continue the same job.
 */
#include "app/ui/PrintRun.h"

#include "app/PrintPageSource.h"
#include "app/ui/QtDrawContext.h"
#include "app/ui/UiText.h"

#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>

namespace {

enum PrintRunTextId : int {
    kStrAppTitle = 128,
    kMsgCommandFailed = 61705,
};

// Made on first use and kept until ResetAppPrinter, so settings made in one dialog hold for the
// next print.
std::unique_ptr<QPrinter> g_printer;
bool g_printerChosen = false;  // a printer dialog ended with OK
std::function<bool(QPrinter&, QWidget*)> g_printerDialogHook;
std::function<void(QPrintPreviewDialog&)> g_previewHook;

// The pages of a project print: one painter over all its prints.
struct PrintSession {
    // Set before any painter exists; the painter comes with the first print that starts.
    bool active = false;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<CQtDrawContext> dc;
    // Makes the next run of the job begin on a new page.
    bool pagesPrinted = false;
};
PrintSession g_session;

bool AskForPrinter(QWidget* parent) {
    QPrinter& printer = AppPrinter();
    bool accepted = false;
    if (g_printerDialogHook) {
        accepted = g_printerDialogHook(printer, parent);
    } else {
        QPrintDialog dialog(&printer, parent);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // A later cancelled dialog does not forget a printer accepted earlier.
    g_printerChosen = g_printerChosen || accepted;
    return accepted;
}

// Printing directly needs a printer: without a default one (or a file
// chosen before) the user picks one in the dialog.
bool PrinterKnown() {
    return g_printerChosen || !QPrinterInfo::defaultPrinter().isNull();
}

void PrintOn(CPrintRun& run, CDrawContext& dc) {
    QPrinter& printer = AppPrinter();
    run.PrintPages(dc, [&printer] { printer.newPage(); });
}

// The printer could not start (no file to print into, a printer gone).
void ShowPrintFailure(QWidget* parent) {
    QMessageBox::warning(parent, LoadQString(kStrAppTitle), LoadQString(kMsgCommandFailed));
}

} // namespace

QPrinter& AppPrinter() {
    if (!g_printer) {
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Pages are laid out from the paper's corner; the margins are the
        // program's own.
        g_printer->setFullPage(true);
    }
    return *g_printer;
}

void ResetAppPrinter() {
    g_printer.reset();
    g_printerChosen = false;
}

// Works in tenths of a millimetre, cutting off the rest: A4 at 210 x 297 mm gives 2100 x 2970. An
// empty page rectangle leaves the result as constructed.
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

void SetPrinterDialogHook(std::function<bool(QPrinter&, QWidget*)> hook) { g_printerDialogHook = std::move(hook); }

void SetPreviewHook(std::function<void(QPrintPreviewDialog&)> hook) { g_previewHook = std::move(hook); }

void BeginPrintSession() {
    // Ends a session still open, so that its job does not run on into the new one.
    EndPrintSession();
    g_session.active = true;
}

void EndPrintSession() {
    // The context draws on the painter and must go first; the assignment below would replace the
    // painter before it.
    g_session.dc.reset();
    if (g_session.painter) {
        g_session.painter->end();
        g_session.painter.reset();
    }
    g_session = PrintSession{};
}

void RunPrint(CPrintRun& run, QWidget* parent, bool preview) {
    if (!run.Prepare(preview)) {
        return;
    }
    QPrinter& printer = AppPrinter();
    if (preview) {
        QPrintPreviewDialog dialog(&printer, parent);
        // The preview may ask for its pages several times, so each request gets its own painter
        // and context.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&run](QPrinter* target) {
            QPainter painter(target);
            CQtDrawContext dc(painter, true);
            run.PrintPages(dc, [target] { target->newPage(); });
        });
        if (g_previewHook) {
            g_previewHook(dialog);
        } else {
            dialog.exec();
        }
        run.EndPreview();
        return;
    }

    // The first run of a session finds no painter and starts a job; a second, direct run joins it
    // without a dialog. A run that is not direct asks again and starts another job.
    const bool reuse = g_session.active && g_session.painter && run.IsDirect();
    if (!reuse && (!run.IsDirect() || !PrinterKnown()) && !AskForPrinter(parent)) {
        run.PrinterDialogCancelled();
        return;
    }
    if (g_session.active) {
        if (!reuse) {
            EndPrintSession();
            // EndPrintSession cleared the whole record; without this line the next run would print
            // outside the session.
            g_session.active = true;
            g_session.painter = std::make_unique<QPainter>();
            if (!g_session.painter->begin(&printer)) {
                // With no painter kept, the next run of the session tries to start a job again.
                g_session.painter.reset();
                ShowPrintFailure(parent);
                return;
            }
            g_session.dc = std::make_unique<CQtDrawContext>(*g_session.painter, true);
        } else if (g_session.pagesPrinted) {
            printer.newPage();
        }
        PrintOn(run, *g_session.dc);
        g_session.pagesPrinted = true;
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowPrintFailure(parent);
        return;
    }
    CQtDrawContext dc(painter, true);
    PrintOn(run, dc);
    painter.end();
}
