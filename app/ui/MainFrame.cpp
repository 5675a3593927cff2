#include "app/ui/MainFrame.h"

#include "app/ui/UiText.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// String resources of the frame.
constexpr int kAppTitle = 128;

// Initial texts of the status-bar panes: file name, model, link state, run
// state, PLC version, PLC state, overwrite mode.
constexpr std::array<int, CMainFrame::kStatusPaneCount> kStatusPaneTexts = {61497, 61498, 61499, 61500,
                                                                            62770, 62823, 62768};

// The panes share the bar's width in ninths: 2, 1, 2, then 1 for each of
// the other four.
constexpr std::array<int, CMainFrame::kStatusPaneCount> kStatusPaneNinths = {2, 1, 2, 1, 1, 1, 1};

} // namespace

CMainFrame::CMainFrame() {
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    if (texts != nullptr) {
        m_menuDocument = texts->LoadMenu(kMenuDocument);
        m_menuNoDocument = texts->LoadMenu(kMenuNoDocument);
    }
    SetMainFrameState(this);
}

CMainFrame::~CMainFrame() {
    if (GetMainFrameState() == this) {
        SetMainFrameState(nullptr);
    }
}

bool CMainFrame::Create() {
    setWindowTitle(LoadQString(kAppTitle));
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    ShowMenu(m_menuNoDocument);
    CreateStatusBar();
    return true;
}

void CMainFrame::ShowMenu(const std::vector<ResourceMenuItem>& menu) {
    QMenuBar* bar = menuBar();
    bar->clear();
    // The open menu of each depth; an entry goes into the menu one level up.
    std::vector<QMenu*> open;
    for (const ResourceMenuItem& item : menu) {
        const auto depth = static_cast<std::size_t>(item.nDepth < 0 ? 0 : item.nDepth);
        if (depth > open.size()) {
            continue; // an entry below a missing menu
        }
        open.resize(depth);
        const QString text = ToQString(item.strText);
        if (item.nCommand == 0 && text.isEmpty()) {
            if (!open.empty()) {
                open.back()->addSeparator();
            }
            continue;
        }
        if (item.nCommand == 0) {
            QMenu* submenu = open.empty() ? bar->addMenu(text) : open.back()->addMenu(text);
            open.push_back(submenu);
            continue;
        }
        QAction* action = open.empty() ? bar->addAction(text) : open.back()->addAction(text);
        action->setData(item.nCommand);
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    for (int pane = 0; pane < kStatusPaneCount; ++pane) {
        auto* label = new QLabel(LoadQString(kStatusPaneTexts[static_cast<std::size_t>(pane)]), bar);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        bar->addWidget(label, kStatusPaneNinths[static_cast<std::size_t>(pane)]);
        m_statusPanes[static_cast<std::size_t>(pane)] = label;
    }
}

void CMainFrame::SetStatusText(int pane, const std::string& text) {
    if (pane < 0 || pane >= kStatusPaneCount || m_statusPanes[static_cast<std::size_t>(pane)] == nullptr) {
        return;
    }
    m_statusPanes[static_cast<std::size_t>(pane)]->setText(ToQString(text));
}

QString CMainFrame::GetStatusText(int pane) const {
    if (pane < 0 || pane >= kStatusPaneCount || m_statusPanes[static_cast<std::size_t>(pane)] == nullptr) {
        return {};
    }
    return m_statusPanes[static_cast<std::size_t>(pane)]->text();
}
