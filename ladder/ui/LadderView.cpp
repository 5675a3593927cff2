#include "ladder/ui/LadderView.h"

#include "app/ui/QtDrawContext.h"
#include "ladder/LadderGeometry.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

CLadderView::CLadderView(CMainFrameCore& frame, QWidget* parent)
    : QAbstractScrollArea(parent), CLadderViewCore(frame)
{
    m_nScreenDpiY = logicalDpiY();
    ApplyZoom();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(m_nCellWidth);
    verticalScrollBar()->setSingleStep(LadderLayoutRowHeight());
}

CLadderView::~CLadderView() = default;

void CLadderView::ReadScrollBars()
{
    SetScrollPosition(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CLadderView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    CQtDrawContext dc(painter, false);
    dc.SetDeviceClip({event->rect().left(), event->rect().top(), event->rect().right() + 1,
                      event->rect().bottom() + 1});
    dc.SetViewportOrg(-ScrollX(), -ScrollY());
    OnDraw(dc);
}

void CLadderView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    SetClientSize(viewport()->width(), viewport()->height());
    UpdateScrollSizes(m_sizeTotal);
}

void CLadderView::scrollContentsBy(int, int)
{
    if (!m_bMovingBars) {
        ReadScrollBars();
    }
    viewport()->update();
}

void CLadderView::ScrollSizesChanged(const DrawSize& total, const DrawSize& page)
{
    m_bMovingBars = true;
    horizontalScrollBar()->setRange(0, std::max(0, total.cx - viewport()->width()));
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    horizontalScrollBar()->setSingleStep(std::max(1, page.cx));
    verticalScrollBar()->setRange(0, std::max(0, total.cy - viewport()->height()));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
    verticalScrollBar()->setSingleStep(std::max(1, LadderLayoutRowHeight()));
    m_bMovingBars = false;
    ReadScrollBars();
}

void CLadderView::ScrollPositionChanged()
{
    m_bMovingBars = true;
    horizontalScrollBar()->setValue(ScrollX());
    verticalScrollBar()->setValue(ScrollY());
    m_bMovingBars = false;
    ReadScrollBars();
    viewport()->update();
}

void CLadderView::InvalidateAll() { viewport()->update(); }

void CLadderView::RedrawNow()
{
    ScrollToCursor();
    viewport()->repaint();
}

void CLadderView::RefreshAfterProgramSwitch()
{
    UpdateScrollSizes(m_sizeTotal);
    ScrollToCursor();
    viewport()->update();
}
