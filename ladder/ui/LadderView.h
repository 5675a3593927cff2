#pragma once
// The ladder editor's window: a scroll area over the Qt-free view, drawing
// through the QPainter drawing context. Qt double-buffers the paint.

#include "ladder/LadderViewCore.h"

#include <QAbstractScrollArea>


class CLadderView : public QAbstractScrollArea, public CLadderViewCore {
    Q_OBJECT

public:
    explicit CLadderView(CMainFrameCore& frame, QWidget* parent = nullptr);
    ~CLadderView() override;

    // Draws at once (after find, compile, go-to) and scrolls to the cursor.
    void RedrawNow();
    // The view after another program of its kind became current.
    void RefreshAfterProgramSwitch();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

    void ScrollSizesChanged(const DrawSize& total, const DrawSize& page) override;
    void ScrollPositionChanged() override;
    void InvalidateAll() override;

private:
    void ReadScrollBars();

    bool m_bMovingBars = false;
};
