#pragma once
// The measures every ladder drawing shares, from the process-wide zoom
// g_fLadderZoom (single precision, 1.0 down to 0.7 in steps of 0.1).

#include "app/DrawContext.h"

#include <cstdint>

// Pixels of one cell: (int)(73 x zoom); 73, 65, 58, 51 at 1.0 to 0.7.
int32_t LadderCellWidth();
// The left-rail column: (int)(cell width x 1.3); 94, 84, 75, 66.
int32_t LadderRailWidth();
// A cell row as the painters draw it: (4 x cell width) / 5; 58 at 1.0.
int32_t LadderCellRowHeight();
// A cell row as the row layout stacks it: (int)(58.4 x zoom).
int32_t LadderLayoutRowHeight();
// A comment row of that many text lines: (int)(lines x zoom x 18).
int32_t LadderCommentRowHeight(int32_t lines);

// Zoom commands: in is refused at 1.0 or more, out at 0.7 or less (the
// third step out gives 0.69999993, which stops it).
bool CanZoomLadderIn();
bool CanZoomLadderOut();
void ZoomLadderIn();
void ZoomLadderOut();

// The view font: "Times New Roman", 12 points on a screen of dpiY dots per
// inch scaled by the zoom (16 pixels at 96 dpi and 1.0).
DrawFont LadderViewFont(int32_t weight, int32_t dpiY);
