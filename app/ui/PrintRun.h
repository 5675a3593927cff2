#pragma once
// Printing on paper: the printer the program prints on, kept from one print
// to the next, and the print run that takes a page source through it.

#include "app/PrintLayout.h"

class QPrinter;
class QWidget;

// The printer chosen last (in a printer dialog or the printer set-up); the
// system's default printer until then.
QPrinter& AppPrinter();
// The paper of a printer, 0.1 mm.
PrintPaper PaperOf(const QPrinter& printer);
// The printer's own set-up (paper, orientation); true when it was changed.
bool RunPrinterSetup(QWidget* parent);
