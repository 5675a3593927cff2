#pragma once
// The ladder editor's window: a scroll area over the Qt-free view, drawing
// through the QPainter drawing context. Qt double-buffers the paint.

#include "ladder/LadderViewCore.h"

#include <QAbstractScrollArea>

#include <functional>
#include <span>

struct EditorKey;


class CLadderView : public QAbstractScrollArea, public CLadderViewCore {
    Q_OBJECT

public:
    explicit CLadderView(CMainFrameCore& frame, QWidget* parent = nullptr);
    ~CLadderView() override;

    // Draws at once (after find, compile, go-to) and scrolls to the cursor.
    void RedrawNow() override;
    // Where the view sends the frame's commands (the context menu, compile,
    // monitoring).
    void SetCommandRunner(std::function<void(int)> run) { m_runCommand = std::move(run); }
    // The view after another program of its kind became current.
    void RefreshAfterProgramSwitch();
    // The keys the main frame binds to the ladder's commands while the
    // ladder is the active editor.
    static std::span<const EditorKey> EditorKeys();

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

    void ScrollSizesChanged(const DrawSize& total, const DrawSize& page) override;
    void ScrollPositionChanged() override;
    void InvalidateAll() override;
    void ToolChanged() override;
    bool RunInputDialog(CLadderInputModel& model) override;
    bool RunCommentDialog(LadderCommentModel& model) override;
    bool RunWizardDialog(CInstructionWizard& wizard) override;
    void ShowContextMenu(const LadderContextMenu& menu) override;
    void RequestCompile() override;
    void RunListFindDialog(const std::string& text) override;
    std::optional<int32_t> AskGoToStep() override;

private:
    void ReadScrollBars();
    DrawPoint ViewPoint(const QPoint& point) const;
    void RunCommand(int command);

    bool m_bMovingBars = false;
    std::function<void(int)> m_runCommand;
};
