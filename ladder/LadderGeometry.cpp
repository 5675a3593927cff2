/*
 * Derives the ladder's cell, row and rail sizes and its view font from the shared zoom at each
 * call, cutting to whole pixels, so a zoom step takes effect at the next measurement without any
 * stored size to refresh.
 */
#include "ladder/LadderGeometry.h"

#include "ladder/LadderCell.h"

namespace {

constexpr float kZoomStep = 0.1f;

} // namespace

int32_t LadderCellWidth() { return static_cast<int32_t>(73.0f * g_fLadderZoom); }

int32_t LadderRailWidth() { return static_cast<int32_t>(LadderCellWidth() * 1.3); }

// Multiplying first keeps the fraction: 73 gives 292 / 5 = 58, whereas dividing first would give
// 56.
int32_t LadderCellRowHeight() { return 4 * LadderCellWidth() / 5; }

int32_t LadderLayoutRowHeight() { return static_cast<int32_t>(58.4 * g_fLadderZoom); }

int32_t LadderCommentRowHeight(int32_t lines) { return static_cast<int32_t>(lines * g_fLadderZoom * 18.0); }

bool CanZoomLadderIn() { return g_fLadderZoom < 1.0f; }

bool CanZoomLadderOut() { return static_cast<double>(g_fLadderZoom) > 0.7; }

void ZoomLadderIn()
{
    if (CanZoomLadderIn()) {
        g_fLadderZoom += kZoomStep;
    }
}

void ZoomLadderOut()
{
    if (CanZoomLadderOut()) {
        g_fLadderZoom -= kZoomStep;
    }
}

DrawFont LadderViewFont(int32_t weight, int32_t dpiY)
{
    // MulDiv rounds: 120 tenths of a point on the screen.
    const int32_t points = (120 * dpiY + 360) / 720;
    DrawFont font = DrawFont::Face("Times New Roman", static_cast<int32_t>(points * g_fLadderZoom), 0, weight);
    font.pitchAndFamily = 1;
    return font;
}
