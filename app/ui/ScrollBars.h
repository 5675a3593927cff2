#pragma once
// The bars of a scroll area that draws a picture of its own through its
// viewport, set from the picture's size and the position it is scrolled to.

#include "app/DrawContext.h"

#include <QAbstractScrollArea>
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
