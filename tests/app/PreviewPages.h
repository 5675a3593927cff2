#pragma once
// A stand-in for the print preview window: it shows the preview offscreen,
// counts its pages, saves its picture to be looked at and closes it.

#include "app/ui/PrintRun.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include <filesystem>
#include <string>

// From now until the hook is reset, every preview counts into pages.
inline void CountPreviewPages(int& pages, const std::string& pictureName, int width = 700)
{
    SetPreviewHook([&pages, pictureName, width](QPrintPreviewDialog& dialog) {
        dialog.resize(width, 900);
        dialog.show();
        QApplication::processEvents();
        if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
            pages = preview->pageCount();
        const std::filesystem::path picture = std::filesystem::temp_directory_path() / (pictureName + ".png");
        dialog.grab().save(QString::fromStdString(picture.string()));
        dialog.close();
    });
}
