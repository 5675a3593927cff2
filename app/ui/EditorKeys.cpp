/*
 * Turns an editor's key table into live shortcuts and menu captions. BindEditorKeys moves the
 * frame's actions from the previous editor's keys to those of the given kind, then rebuilds the
 * stored captions through ShowMenuEntry. Those captions start from the resource text kept in
 * m_menuTexts, so a switch of editor can replace the key hint without piling up old ones.
 */
#include "app/ui/EditorKeys.h"

#include "app/ui/MainFrame.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QString>

const EditorKey* FindEditorKey(std::span<const EditorKey> keys, const QKeyEvent& event)
{
    // Insert and Delete of the number block count as the others.
    const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(event.key()));
    for (const EditorKey& row : keys) {
        if (row.key == pressed) {
            return &row;
        }
    }
    return nullptr;
}

QString MenuEntryText(const QString& resourceText, const QKeyCombination* key)
{
    // "Cut\tCtrl+X" gives "Cut"; a text without a tab comes back whole.
    const QString caption = resourceText.section(QLatin1Char('\t'), 0, 0);
    if (key == nullptr) {
        return caption;
    }
    return caption + QLatin1Char('\t') + QKeySequence(*key).toString(QKeySequence::NativeText);
}

// --- The main frame's side ----------------------------------------------------------

std::span<const EditorKey> CMainFrame::EditorKeys(int32_t kind) const
{
    const auto found = m_editorKeys.find(kind);
    return found != m_editorKeys.end() ? found->second : std::span<const EditorKey>();
}

void CMainFrame::BindEditorKeys(int32_t kind)
{
    for (QAction* action : m_keyedActions) {
        action->setShortcuts({});
    }
    m_keyedActions.clear();
    // Must be set before the captions are rebuilt, since ShowMenuEntry searches this kind's table.
    m_nKeyedEditor = kind;
    std::map<int, QList<QKeySequence>> keys;
    for (const EditorKey& row : EditorKeys(kind)) {
        // setShortcuts replaces an action's whole list, so the keys of one command are gathered
        // first. The earliest row's key becomes shortcut(), the one its caption shows.
        keys[row.nCommand] << QKeySequence(row.key);
    }
    for (const auto& [command, sequences] : keys) {
        QAction* action = GetAction(command);
        action->setShortcuts(sequences);
        // On the frame too, so that the keys work whichever menu is shown.
        addAction(action);
        m_keyedActions << action;
    }
    for (const auto& [command, text] : m_menuTexts) {
        ShowMenuEntry(command);
    }
}

void CMainFrame::SetMenuEntryText(int command, const QString& resourceText)
{
    m_menuTexts[command] = resourceText;
    ShowMenuEntry(command);
}

void CMainFrame::ShowMenuEntry(int command)
{
    const auto action = m_actions.find(command);
    const auto text = m_menuTexts.find(command);
    // A text stored before its action exists stays in the map and is shown by a later call.
    if (action == m_actions.end() || text == m_menuTexts.end()) {
        return;
    }
    QKeyCombination key;
    bool keyed = !action->second->shortcut().isEmpty();
    if (keyed) {
        key = action->second->shortcut()[0];
    } else {
        // A key that runs the same operation under its second number.
        for (const EditorKey& row : EditorKeys(m_nKeyedEditor)) {
            if (row.MenuCommand() == command) {
                key = row.key;
                keyed = true;
                break;
            }
        }
    }
    action->second->setText(MenuEntryText(text->second, keyed ? &key : nullptr));
}
