/*
 * Carries plain text between the system clipboard and the model, by way of the project code page;
 * without a clipboard, placing gives false and reading an empty string.
 */
#include "app/ui/QtTextClipboard.h"

#include "app/ui/UiText.h"

#include <QApplication>
#include <QClipboard>

bool CQtTextClipboard::PlaceText(const std::string& text) {
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->setText(ProjectToQString(text));
    return true;
}

std::string CQtTextClipboard::ReadText() {
    const QClipboard* clipboard = QApplication::clipboard();
    return clipboard != nullptr ? ProjectFromQString(clipboard->text()) : std::string();
}
