#pragma once
// The FBD editor's window: a scroll area over the Qt-free view, drawing
// through the QPainter drawing context and measuring texts with the fonts
// the paint uses. Qt double-buffers the paint.

#include "fbd/FbdViewCore.h"
#include "fbd/TextSizes.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <span>

class COperandEdit;
class CQtDrawContext;
struct EditorKey;

class CFBDView : public QAbstractScrollArea, public CFBDViewCore {
    Q_OBJECT

public:
    explicit CFBDView(CMainFrameCore& frame, QWidget* parent = nullptr);
    ~CFBDView() override;

    // Where the view sends the frame's commands (the context menu).
    void SetCommandRunner(std::function<void(int)> run) { m_runCommand = std::move(run); }
    // The keys the main frame binds to the FBD commands while the FBD
    // editor is active.
    static std::span<const EditorKey> EditorKeys();

    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override;
    // The Qt font the paint makes of a font description.
    QFont QtFont(const DrawFont& font) const;
    // The open operand editor's window; null when none is open.
    COperandEdit* OperandEditWindow() const { return m_pOperandEditWindow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    void InvalidateAll() override;
    void ScrollSizesChanged() override;
    void ScrollPositionChanged() override;
    void CursorChanged(FbdCursor cursor) override;
    void ShowContextMenu(const FbdContextMenu& menu) override;
    void TakeFocus() override;
    void RunListFindDialog(const std::string& text) override;
    std::optional<int32_t> AskGoToStep() override;
    void RedrawNow() override;
    void ShowOperandEditor(const OperandEditorPlacement& placement, const std::string& text) override;
    std::string OperandEditorText() const override;
    void CloseOperandEditorWindow() override;
    bool RunElementDialog(CFbdElementDlgModel& model) override;
    bool RunInstrPropDialog(CFbdInstrPropModel& model) override;
    bool RunCommentDialog(LadderCommentModel& model) override;

private:
    void ReadScrollBars();
    DrawPoint ViewPoint(const QPoint& point) const;
    // While the left button drags, the pointer at a global point outside
    // the view goes back inside it.
    void KeepPointerInside(const QPoint& global);

    bool m_bMovingBars = false;
    std::function<void(int)> m_runCommand;
    // The measuring surface: the fonts the paint makes, at one pixel.
    QImage m_measureImage;
    std::unique_ptr<QPainter> m_pMeasurePainter;
    std::unique_ptr<CQtDrawContext> m_pMeasure;
    mutable CTextSizes m_textSizes;  // what m_pMeasure gave, by font and text
    COperandEdit* m_pOperandEditWindow = nullptr;  // a child of the viewport
};
