#pragma once
// The class of the main frame's toolbars: a toolbar whose buttons can take
// their images, for one state, from one strip of equally wide images.

#include <QIcon>
#include <QImage>
#include <QToolBar>

#include <vector>

class CTrueColorToolBar : public QToolBar {
    Q_OBJECT

public:
    explicit CTrueColorToolBar(const QString& title, QWidget* parent = nullptr);

    // Cuts the strip into images of `width` pixels (a remainder is
    // dropped); every pixel of the colour of the strip's first stored pixel
    // (its bottom-left one) is transparent. The buttons take the images in
    // order for the mode (normal, active for the hot images, disabled).
    // False for an empty strip or a width that gives no image.
    bool LoadImageList(QIcon::Mode mode, const QImage& strip, int width);

    // The images of a strip, as LoadImageList cuts them.
    static std::vector<QImage> CutImages(const QImage& strip, int width);
};
