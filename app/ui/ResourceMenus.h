#pragma once
// Context menus from Lingvar's menu resources.

class QMenu;
class QWidget;

// The first submenu of a menu resource as a popup owned by parent; each
// action's data is its command number, for the caller to connect.
QMenu* MakeResourcePopup(int menu, QWidget* parent);
