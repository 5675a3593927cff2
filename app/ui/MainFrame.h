#pragma once
// The one MDI main frame: a window over the shared main-frame state. It
// holds the editor windows in its MDI area, the menu bar of the current
// menu resource and the seven-pane status bar.

#include "app/MainFrameState.h"
#include "program/ResourceTexts.h"

#include <QMainWindow>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QMdiArea;

class CMainFrame : public QMainWindow, public CMainFrameState {
    Q_OBJECT

public:
    static constexpr int kStatusPaneCount = 7;

    // Menu resources: 128 while no project is open, 129 with a project.
    static constexpr int kMenuNoDocument = 128;
    static constexpr int kMenuDocument = 129;

    CMainFrame();
    ~CMainFrame() override;

    // Builds the menu bar, the MDI area and the status bar; false when a
    // part cannot be made, and start-up then ends.
    bool Create();

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }

    // Sets one status-bar pane; the text is GBK bytes.
    void SetStatusText(int pane, const std::string& text);
    QString GetStatusText(int pane) const;

private:
    void ShowMenu(const std::vector<ResourceMenuItem>& menu);
    void CreateStatusBar();

    std::vector<ResourceMenuItem> m_menuDocument;
    std::vector<ResourceMenuItem> m_menuNoDocument;
    QMdiArea* m_pMdiArea = nullptr;
    std::array<QLabel*, kStatusPaneCount> m_statusPanes{};
};
