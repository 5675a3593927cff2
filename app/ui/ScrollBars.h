#pragma once
// The bars of a scroll area that draws a picture of its own through its
// viewport, set from the picture's size and the position it is scrolled to.

#include "app/DrawContext.h"
#include "app/ui/QtDrawContext.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

// Each bar ranges over what lies beyond the viewport; a page is a
// viewport, a single step as given (at least a pixel).
inline void SetScrollBarRanges(QAbstractScrollArea& area, const DrawSize& total, int stepX, int stepY)
{
    QWidget* viewport = area.viewport();
    area.horizontalScrollBar()->setRange(0, std::max(0, total.cx - viewport->width()));
    area.horizontalScrollBar()->setPageStep(std::max(1, viewport->width()));
    area.horizontalScrollBar()->setSingleStep(std::max(1, stepX));
    area.verticalScrollBar()->setRange(0, std::max(0, total.cy - viewport->height()));
    area.verticalScrollBar()->setPageStep(std::max(1, viewport->height()));
    area.verticalScrollBar()->setSingleStep(std::max(1, stepY));
}

inline void SetScrollBarValues(QAbstractScrollArea& area, int x, int y)
{
    area.horizontalScrollBar()->setValue(x);
    area.verticalScrollBar()->setValue(y);
}

// Paints the dirty rectangle of the area's viewport: `draw` is given a
// context clipped to it, its origin moved by the scroll position.
template <class Draw>
void PaintScrolledViewport(QAbstractScrollArea& area, const QRect& dirty, int scrollX, int scrollY, Draw&& draw)
{
    QPainter painter(area.viewport());
    CQtDrawContext dc(painter, false);
    dc.SetDeviceClip({dirty.left(), dirty.top(), dirty.right() + 1, dirty.bottom() + 1});
    dc.SetViewportOrg(-scrollX, -scrollY);
    draw(dc);
}
