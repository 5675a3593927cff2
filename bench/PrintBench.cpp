// The element comment list of a project with every element commented
// (X, Y, M, S, T, C, D and P: about 22 000 entries) printed into a PDF
// file through the print run, as a project print does.

#include "app/MainFrameCore.h"
#include "app/PrintPageSource.h"
#include "app/ui/QtDrawContext.h"
#include "document/QY700Doc.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "program/CommentStore.h"
#include "tests/support/RecordingFrame.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include <cstdio>
#include <memory>

namespace {

// Fonts need a GUI application; the benchmarks run without a display.
void EnsureGuiApplication() {
    // The static pointer makes the application once and keeps it until the program ends. An
    // application that already exists is used as it is.
    static std::unique_ptr<QGuiApplication> app;
    if (!app && QGuiApplication::instance() == nullptr) {
        // A platform chosen in the environment wins over the offscreen one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // QGuiApplication keeps references to argc and argv, so both must live as long as it does;
        // locals would dangle once this function returns.
        static int argc = 1;
        static char name[] = "vantor_bench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
}

void CommentEveryElement(CCommentStore& store) {
    struct Span {
        char letter;
        int last;
        bool octal;
    };
    // The last numbers are inclusive and 0377 is 255, so X and Y give 256 names each and the whole
    // table 22 656.
    const Span spans[] = {{'X', 0377, true}, {'Y', 0377, true}, {'M', 8511, false}, {'S', 4095, false},
                          {'T', 511, false}, {'C', 255, false},  {'D', 8511, false}, {'P', 255, false}};
    for (const Span& span : spans) {
        for (int n = 0; n <= span.last; ++n) {
            // Octal names are padded to three digits, so n = 8 gives X010 but M8.
            const std::string name = span.octal ? platform::Format("%c%.3o", span.letter, static_cast<unsigned>(n))
                                                : platform::Format("%c%d", span.letter, n);
            store.SetComment(name, "comment of " + name);
        }
    }
}

void BM_PrintCommentListToPdf(benchmark::State& state) {
    EnsureGuiApplication();
    RecordingFrameCore frame;
    CQY700Doc doc;
    doc.EnsureCommentStore();
    CommentEveryElement(*doc.GetCommentStore());
    frame.m_pDoc = &doc;
    const std::string pdf = platform::UserFolder() + "bench-comments.pdf";
    int64_t pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        // The painter opens the first page here, so the callback below runs only for the pages
        // after it.
        QPainter painter(&printer);
        CQtDrawContext dc(painter, true);
        frame.m_bPrintComments = 1;
        CPrintRun run(frame, nullptr);
        run.Prepare(false);
        run.PrintPages(dc, [&printer, &pages] {
            printer.newPage();
            ++pages;
        });
        // Counts the page no callback announced, the first one.
        ++pages;
        // Ending the painter finishes the PDF, which keeps that work inside the timed loop.
        painter.end();
    }
    state.counters["entries"] = static_cast<double>(frame.m_commentPrintLines.size());
    // The count runs over all iterations, so it is divided to give the pages of one print; the
    // rate below needs the undivided total.
    state.counters["pages"] = benchmark::Counter(static_cast<double>(pages) / static_cast<double>(state.iterations()));
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
    // doc is declared after frame and destroyed before it, so the frame must let go of it first.
    frame.m_pDoc = nullptr;
    std::remove(pdf.c_str());
}
BENCHMARK(BM_PrintCommentListToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
