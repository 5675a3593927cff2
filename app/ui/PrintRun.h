#pragma once
// Printing on paper: the printer the program prints on, kept from one print
// to the next, and the Qt side of a print run (app/PrintPageSource.h): the
// printer dialog, the pages into a QPainter on the printer, the preview.

#include "app/PrintLayout.h"

#include <functional>

class CPrintRun;
class QPrintPreviewDialog;
class QPrinter;
class QWidget;

// The printer chosen last (in a printer dialog or the printer set-up); the
// system's default printer until then.
QPrinter& AppPrinter();
// Forgets the choice: the default printer again (tests).
void ResetAppPrinter();
// The paper of a printer, 0.1 mm.
PrintPaper PaperOf(const QPrinter& printer);
// The printer's own set-up (paper, orientation); true when it was changed.
bool RunPrinterSetup(QWidget* parent);

// Prints the run: the printer dialog unless the run prints directly to a
// printer known already, then every page. A preview shows the pages in a
// preview window instead and returns when it is closed.
void RunPrint(CPrintRun& run, QWidget* parent, bool preview);

// A project print sends the pages of all its programs and lists to the one
// printer chosen for its first program: between these two calls the pages
// of the prints go into one job.
void BeginPrintSession();
void EndPrintSession();

// Stand-ins for the two windows a print may show (tests): the printer
// dialog, answering whether to print, and the preview window, which the
// stand-in shows and closes itself. Null restores the real windows.
void SetPrinterDialogHook(std::function<bool(QPrinter&, QWidget*)> hook);
void SetPreviewHook(std::function<void(QPrintPreviewDialog&)> hook);
