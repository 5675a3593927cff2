/*
 * Builds a context menu from the first submenu of a menu resource; without the resource texts the
 * caller still gets a menu, an empty one.
 */
#include "app/ui/ResourceMenus.h"

#include "app/ui/UiText.h"
#include "program/ResourceTexts.h"

#include <QMenu>

QMenu* MakeResourcePopup(int menu, QWidget* parent)
{
    auto* popup = new QMenu(parent);
    const CResourceTexts* texts = CResourceTexts::GetInstance();
    if (texts == nullptr) {
        return popup;
    }
    for (const ResourceMenuItem& item : FirstPopupItems(texts->LoadMenu(menu))) {
        // Command number 0 stands for a separator here, so it gives no action.
        if (item.nCommand == 0) {
            popup->addSeparator();
            continue;
        }
        popup->addAction(ToQString(item.strText))->setData(item.nCommand);
    }
    return popup;
}
