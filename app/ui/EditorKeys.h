#pragma once
// The keys of an editor. Each editor keeps one table in its own ui folder;
// while it is the active editor the main frame binds every row's key to the
// row's command, and the menu entry of that operation shows the key.

#include <QKeyCombination>

#include <span>

class QKeyEvent;
class QString;

struct EditorKey {
    QKeyCombination key;
    int nCommand;
    // The menu entry that shows the key: 0 the command's own; else the
    // menu's number of the same operation (the key runs a second number).
    int nMenuCommand = 0;

    int MenuCommand() const { return nMenuCommand != 0 ? nMenuCommand : nCommand; }
};

// The row of the key pressed, null when the table has none.
const EditorKey* FindEditorKey(std::span<const EditorKey> keys, const QKeyEvent& event);

// A menu entry's text: the resource caption without its own key hint, and
// the key it is bound to (none: no hint), as the desktop writes keys.
QString MenuEntryText(const QString& resourceText, const QKeyCombination* key);
