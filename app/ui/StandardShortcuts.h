#pragma once
// The usual keys of a desktop program on Vantor's commands. Each row names
// a command number and one of Qt's standard keys, so that the keys follow
// the desktop's own conventions. A command that gets a standard key adds
// its row here; the main frame binds every row at start-up.

#include <QKeySequence>

#include <span>

struct StandardShortcut {
    int nCommand;
    QKeySequence::StandardKey key;
};

std::span<const StandardShortcut> StandardShortcuts();
