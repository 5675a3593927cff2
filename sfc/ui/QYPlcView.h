#pragma once
// The SFC chart view's window: a scroll area over the Qt-free chart view,
// drawing through the QPainter drawing context, in the SFC window's
// splitter beside the detail pane.

#include "sfc/SfcViewCore.h"

#include <QAbstractScrollArea>

#include <functional>

class CSFCFrame;

class CQYPlcView : public QAbstractScrollArea, public CQYPlcViewCore {
    Q_OBJECT

public:
    CQYPlcView(CMainFrameCore& frame, CSFCFrame& sfcFrame, QWidget* parent = nullptr);
    ~CQYPlcView() override;

    // Where the chart's keys send the frame's commands.
    void SetCommandRunner(std::function<void(int)> run) { m_runCommand = std::move(run); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

    void InvalidateAll() override;
    void ScrollSizesChanged(const DrawSize& total) override;
    void ScrollPositionChanged() override;
    void ShowDetailPane(int32_t kind, const SfcPaneRecord* record) override;
    void ActivatePane(int32_t pane) override;
    void CollectMonitorElementsAgain() override;
    CLadderViewCore* DetailLadderView() const override;
    void RunCommand(int32_t command) override;
    void RunSymbolDialog(CSfcSymbolDlgModel& model) override;
    void ShowContextMenu() override;
    CBooleanViewCore* DetailIlView() const override;
    void RedrawDetailPane() override;
    std::optional<int32_t> AskGoToStep() override;

private:
    void ReadScrollBars();
    DrawPoint ViewPoint(const QPoint& point) const;

    CSFCFrame& m_sfcFrame;
    std::function<void(int)> m_runCommand;
    bool m_bMovingBars = false;
};
