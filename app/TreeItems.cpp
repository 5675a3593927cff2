/*
 * Stores a tree of items and edits, walks and searches it, telling an optional listener about
 * changes. m_roots and each item's children own the nodes, while pParent and m_pSelected only
 * point at them, so a deletion must also clear a selection inside the deleted part. The sibling
 * lookups are the base of the depth-first steps GetNextTreeItem and GetPrevTreeItem, which
 * counting and both searches use. Removals are announced before the items go, other notifications
 * come after the change.
 */
#include "app/TreeItems.h"

#include <algorithm>
#include <string_view>

namespace {

// Digits do not count as word characters, so a whole-word search for "Main" matches "Main2" but
// not "Mainly".
bool IsWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// After a rejected occurrence the search goes on in the text behind it
// alone, so an occurrence at its start has nothing before it.
bool HoldsText(std::string_view itemText, std::string_view text, bool wholeWord) {
    for (;;) {
        const std::size_t pos = itemText.find(text);
        if (pos == std::string_view::npos) {
            return false;
        }
        const std::size_t end = pos + text.size();
        const bool touchesBefore = pos > 0 && IsWordCharacter(itemText[pos - 1]);
        const bool touchesAfter = end < itemText.size() && IsWordCharacter(itemText[end]);
        if (!wholeWord || (!touchesBefore && !touchesAfter)) {
            return true;
        }
        // Each pass shortens the text only because `text` is not empty, which FindItem ensures.
        // Searching "in" in "main in" rejects the first hit after 'a' and finds the second in the
        // rest, " in".
        itemText.remove_prefix(end);
    }
}

} // namespace

CTreeItems::~CTreeItems() = default;

std::vector<std::unique_ptr<TreeItem>>& CTreeItems::SiblingsOf(const TreeItem* item) {
    return item->pParent == nullptr ? m_roots : item->pParent->children;
}

const std::vector<std::unique_ptr<TreeItem>>& CTreeItems::SiblingsOf(const TreeItem* item) const {
    return item->pParent == nullptr ? m_roots : item->pParent->children;
}

// Climbs the parent links from item; an item contains itself, and a null item is contained in
// nothing.
bool CTreeItems::Contains(const TreeItem* ancestor, const TreeItem* item) const {
    for (; item != nullptr; item = item->pParent) {
        if (item == ancestor) {
            return true;
        }
    }
    return false;
}

TreeItem* CTreeItems::InsertItem(const std::string& text, platform::CodePage page, int32_t data, TreeItem* parent,
                                 TreeItem* after) {
    auto item = std::make_unique<TreeItem>();
    item->strText = text;
    item->page = page;
    item->nData = data;
    item->pParent = parent;
    auto& siblings = parent == nullptr ? m_roots : parent->children;
    auto position = siblings.end();
    if (after != nullptr && after->pParent == parent) {
        position = std::ranges::find_if(siblings, [after](const auto& sibling) { return sibling.get() == after; });
        if (position != siblings.end()) {
            ++position;
        }
    }
    // The vector may reallocate, but it moves only the owning pointers, so handles to the siblings
    // stay valid.
    TreeItem* inserted = siblings.insert(position, std::move(item))->get();
    if (m_pListener != nullptr) {
        m_pListener->ItemInserted(inserted);
    }
    return inserted;
}

void CTreeItems::DeleteItem(TreeItem* item) {
    if (item == nullptr) {
        return;
    }
    if (m_pListener != nullptr) {
        m_pListener->ItemRemoving(item);
    }
    // The selection may lie anywhere below the item, and the check climbs from it, so it must run
    // while the branch still exists. The selection is cleared without a SelectionChanged call.
    if (Contains(item, m_pSelected)) {
        m_pSelected = nullptr;
    }
    // Erasing the owning pointer destroys the item and its whole branch.
    std::erase_if(SiblingsOf(item), [item](const auto& sibling) { return sibling.get() == item; });
}

void CTreeItems::DeleteAllItems() {
    if (m_pListener != nullptr) {
        m_pListener->AllItemsRemoving();
    }
    m_pSelected = nullptr;
    m_roots.clear();
}

TreeItem* CTreeItems::GetRootItem() const { return m_roots.empty() ? nullptr : m_roots.front().get(); }

TreeItem* CTreeItems::GetChildItem(const TreeItem* item) const {
    return ItemHasChildren(item) ? item->children.front().get() : nullptr;
}

TreeItem* CTreeItems::GetLastChildItem(const TreeItem* item) const {
    return ItemHasChildren(item) ? item->children.back().get() : nullptr;
}

TreeItem* CTreeItems::GetNextSiblingItem(const TreeItem* item) const {
    if (item == nullptr) {
        return nullptr;
    }
    const auto& siblings = SiblingsOf(item);
    const std::size_t index = GetItemIndex(item);
    return index + 1 < siblings.size() ? siblings[index + 1].get() : nullptr;
}

TreeItem* CTreeItems::GetPrevSiblingItem(const TreeItem* item) const {
    if (item == nullptr) {
        return nullptr;
    }
    const std::size_t index = GetItemIndex(item);
    return index > 0 ? SiblingsOf(item)[index - 1].get() : nullptr;
}

// Searches the siblings by address, so the cost grows with their number; item must not be null.
std::size_t CTreeItems::GetItemIndex(const TreeItem* item) const {
    const auto& siblings = SiblingsOf(item);
    const auto found = std::ranges::find_if(siblings, [item](const auto& sibling) { return sibling.get() == item; });
    return static_cast<std::size_t>(found - siblings.begin());
}

std::size_t CTreeItems::GetCount() const {
    std::size_t count = 0;
    for (const TreeItem* item = GetRootItem(); item != nullptr; item = GetNextTreeItem(item)) {
        ++count;
    }
    return count;
}

void CTreeItems::SetItemText(TreeItem* item, const std::string& text) {
    if (item == nullptr) {
        return;
    }
    item->strText = text;
    if (m_pListener != nullptr) {
        m_pListener->ItemChanged(item);
    }
}

// Unlike a text change, new data is not reported to the listener.
void CTreeItems::SetItemData(TreeItem* item, int32_t data) {
    if (item != nullptr) {
        item->nData = data;
    }
}

void CTreeItems::SelectItem(TreeItem* item) {
    // Selecting the current item again sends no notification; selecting null clears the selection
    // and does notify.
    if (item == m_pSelected) {
        return;
    }
    m_pSelected = item;
    if (m_pListener != nullptr) {
        m_pListener->SelectionChanged(item);
    }
}

void CTreeItems::Expand(TreeItem* item, bool expanded) {
    // The listener hears only real changes of state, so expanding an open item is silent.
    if (item == nullptr || item->bExpanded == expanded) {
        return;
    }
    item->bExpanded = expanded;
    if (m_pListener != nullptr) {
        m_pListener->ExpansionChanged(item);
    }
}

void CTreeItems::SetCheck(TreeItem* item, bool checked) {
    if (item == nullptr || item->bChecked == checked) {
        return;
    }
    item->bChecked = checked;
    if (m_pListener != nullptr) {
        m_pListener->ItemChanged(item);
    }
}

TreeItem* CTreeItems::FindItem(const std::string& text, bool caseSensitive, bool downwards, bool wholeWord,
                               TreeItem* start) {
    if (text.empty()) {
        return nullptr;
    }
    if (start == nullptr) {
        start = m_pSelected;
    }
    TreeItem* current = start;
    if (current == nullptr) {
        current = downwards ? GetRootItem() : GetLastTreeItem();
    }
    if (current == nullptr) {
        return nullptr;
    }
    // Without a start item the walk ends where it began.
    const TreeItem* first = current;
    // Both sides are lowered for a search that ignores case; the searched text needs it only once,
    // before the loop.
    const std::string searched = caseSensitive ? text : platform::ToLowerAscii(text);
    // The test comes before the step, so the start item itself can be the result.
    do {
        const std::string itemText = caseSensitive ? current->strText : platform::ToLowerAscii(current->strText);
        // A match that AcceptFoundItem refuses does not end the search; the walk goes on to the
        // next item.
        if (HoldsText(itemText, searched, wholeWord) && AcceptFoundItem(current)) {
            return current;
        }
        TreeItem* next = downwards ? GetNextTreeItem(current) : GetPrevTreeItem(current);
        if (next == nullptr) {
            next = downwards ? GetRootItem() : GetLastTreeItem();
        }
        current = next;
    } while (current != nullptr && current != first);
    return nullptr;
}

// The base class accepts every match; an override can narrow the search without repeating the
// walk.
bool CTreeItems::AcceptFoundItem(TreeItem* /*item*/) { return true; }

// Goes to the first child, else to the next sibling of the nearest ancestor-or-self that has one.
// In A(B(C), D), C has neither, so the climb reaches B and returns D; after D it returns null.
TreeItem* CTreeItems::GetNextTreeItem(const TreeItem* item) const {
    if (item == nullptr) {
        return nullptr;
    }
    if (ItemHasChildren(item)) {
        return item->children.front().get();
    }
    for (; item != nullptr; item = item->pParent) {
        if (TreeItem* sibling = GetNextSiblingItem(item)) {
            return sibling;
        }
    }
    return nullptr;
}

// Reverses GetNextTreeItem: in A(B(C), D), the item before D is C, the deepest last one under B,
// and the item before B is its parent A.
TreeItem* CTreeItems::GetPrevTreeItem(const TreeItem* item) const {
    if (item == nullptr) {
        return nullptr;
    }
    if (TreeItem* sibling = GetPrevSiblingItem(item)) {
        return GetLastTreeItem(sibling);
    }
    return item->pParent;
}

TreeItem* CTreeItems::GetLastTreeItem(const TreeItem* item) const {
    // On an empty tree current is null; ItemHasChildren accepts that, so the result is null.
    TreeItem* current = item != nullptr ? const_cast<TreeItem*>(item) : GetRootItem();
    while (ItemHasChildren(current)) {
        current = current->children.back().get();
    }
    return current;
}

// Data need not be unique; with duplicates the first item in depth-first order is returned.
TreeItem* CTreeItems::FindItemByData(int32_t data) const {
    for (TreeItem* item = GetRootItem(); item != nullptr; item = GetNextTreeItem(item)) {
        if (item->nData == data) {
            return item;
        }
    }
    return nullptr;
}
