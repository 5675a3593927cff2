/*
 * Cuts a strip into equal images with one colour made transparent, and adds them in order to the
 * icons of the toolbar's actions.
 */
#include "app/ui/TrueColorToolBar.h"

#include <QAction>
#include <QPixmap>

CTrueColorToolBar::CTrueColorToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}

std::vector<QImage> CTrueColorToolBar::CutImages(const QImage& strip, int width) {
    std::vector<QImage> images;
    if (strip.isNull() || width <= 0 || strip.width() < width) {
        return images;
    }
    QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    // Read before the loop, because the loop clears this pixel too.
    const QRgb mask = source.pixel(0, source.height() - 1);
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == (mask & 0x00FFFFFF)) {
                line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    // Whole division drops the remainder: a strip 50 pixels wide cut at 16 gives 3 images and
    // leaves 2 pixels unused.
    const int count = source.width() / width;
    for (int i = 0; i < count; ++i) {
        images.push_back(source.copy(i * width, 0, width, source.height()));
    }
    return images;
}

bool CTrueColorToolBar::LoadImageList(QIcon::Mode mode, const QImage& strip, int width) {
    const std::vector<QImage> images = CutImages(strip, width);
    if (images.empty()) {
        return false;
    }
    std::size_t next = 0;
    for (QAction* action : actions()) {
        // Separators use up no image, and actions past the last image keep the icon they have.
        if (action->isSeparator() || next >= images.size()) {
            continue;
        }
        // Extending the action's present icon keeps its pixmaps for the other modes.
        QIcon icon = action->icon();
        icon.addPixmap(QPixmap::fromImage(images[next++]), mode);
        action->setIcon(icon);
    }
    return true;
}
