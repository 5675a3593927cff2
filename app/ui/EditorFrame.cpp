#include "app/ui/EditorFrame.h"

#include "app/PrintPageSource.h"
#include "app/ui/MainFrame.h"
#include "app/ui/PrintRun.h"
#include "app/ui/UiText.h"

#include <QCloseEvent>
#include <QLabel>

#include <array>
#include <utility>

namespace {

constexpr int kStrEditorNotAvailable = 63100;

std::array<CEditorFrame::Factory, 4> g_factories{};

// The window of a kind whose editor is not built: it says so, shows no
// program and prints only the comment and parameter lists.
class CUnavailableEditorFrame final : public CEditorFrame {
public:
    CUnavailableEditorFrame(CMainFrame& frame, int32_t kind) : CEditorFrame(frame, kind) {
        auto* notice = new QLabel(LoadQString(kStrEditorNotAvailable), this);
        notice->setAlignment(Qt::AlignCenter);
        setWidget(notice);
    }

    // Without an editor there is no program shown, no place to keep and no
    // history, line, cell or selection to show or drop.
    void LeaveProgram() override {}
    void DiscardHistory() override {}
    void ShowProgram() override {}
    IPrintPageSource* GetProgramPageSource() override { return nullptr; }
    IFindReceiver* GetFindReceiver() override { return nullptr; }
    void SelectLine(int32_t /*line*/) override {}
    void RevealCursor() override {}
    void RefreshDisplay() override { update(); }
    void CancelSelection() override {}
};

} // namespace

CEditorFrame::CEditorFrame(CMainFrame& frame, int32_t kind) : m_frame(frame), m_nKind(kind) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CEditorFrame::~CEditorFrame() = default;

CEditorFrame::Factory CEditorFrame::RegisterFactory(int32_t kind, Factory factory) {
    if (kind < 0 || static_cast<std::size_t>(kind) >= g_factories.size()) {
        return nullptr;
    }
    return std::exchange(g_factories[static_cast<std::size_t>(kind)], factory);
}

CEditorFrame* CEditorFrame::Create(CMainFrame& frame, int32_t kind) {
    if (kind >= 0 && static_cast<std::size_t>(kind) < g_factories.size() &&
        g_factories[static_cast<std::size_t>(kind)] != nullptr) {
        return g_factories[static_cast<std::size_t>(kind)](frame, kind);
    }
    return new CUnavailableEditorFrame(frame, kind);
}

void CEditorFrame::PrintProgram() {
    CPrintRun run(m_frame, GetProgramPageSource());
    RunPrint(run, this, false);
}

void CEditorFrame::PreviewProgram() {
    CPrintRun run(m_frame, GetProgramPageSource());
    RunPrint(run, this, true);
}

void CEditorFrame::closeEvent(QCloseEvent* event) {
    // The project's close destroys this window: not from inside its own event.
    event->ignore();
    QMetaObject::invokeMethod(&m_frame, [frame = &m_frame] { frame->OnFileClose(); }, Qt::QueuedConnection);
}
