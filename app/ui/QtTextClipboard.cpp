#include "app/ui/QtTextClipboard.h"

#include "app/ui/UiText.h"

#include <QClipboard>
#include <QGuiApplication>

bool CQtTextClipboard::PlaceText(const std::string& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(ProjectToQString(text));
    return true;
}

std::string CQtTextClipboard::ReadText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr ? ProjectFromQString(clipboard->text()) : std::string();
}

bool CQtTextClipboard::HasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard != nullptr && !clipboard->text().isEmpty();
}
