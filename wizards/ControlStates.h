#pragma once
// What the counter and PID wizard models share: which of a dialog's
// controls are enabled, and the items of their fixed lists.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>

// The enabled state of a dialog's controls by id; a control no rule has
// switched is enabled, as the dialog's template makes it.
class CControlStates {
public:
    void Enable(std::initializer_list<int32_t> controls, bool on)
    {
        for (int32_t control : controls)
            m_enabled[control] = on;
    }
    void Enable(int32_t control, bool on) { m_enabled[control] = on; }
    bool IsEnabled(int32_t control) const
    {
        const auto found = m_enabled.find(control);
        return found == m_enabled.end() || found->second;
    }

private:
    std::map<int32_t, bool> m_enabled;
};

// The text of a fixed list's item; empty for an index outside the list.
template <typename List>
const char* ListItem(const List& list, int32_t index)
{
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : "";
}
