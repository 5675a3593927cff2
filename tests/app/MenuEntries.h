#pragma once
// The menu bar's entries as a user finds them.

#include <QAction>
#include <QMenu>
#include <QWidget>

// The entry of the command in the menu's menus, null when none has it.
inline QAction* MenuEntry(QWidget* menu, int command)
{
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            if (QAction* found = MenuEntry(action->menu(), command))
                return found;
        } else if (action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}
