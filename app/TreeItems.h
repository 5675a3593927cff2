#pragma once
// The items of a tree control without the window: texts (code-page bytes
// with their code page), 32-bit item data, the caret item and the expanded
// flags, with the searching and walking every tree of the program needs.
// A window showing the tree listens to the changes; tests use the items
// alone.

#include "platform/CodePage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One item. Handles stay valid until the item is deleted.
struct TreeItem {
    std::string strText;
    platform::CodePage page = platform::CodePage::Gbk;
    int32_t nData = 0;
    bool bExpanded = false;
    bool bChecked = false;  // the item's check box, in trees that show them
    TreeItem* pParent = nullptr;
    std::vector<std::unique_ptr<TreeItem>> children;
};

class CTreeItems {
public:
    // What a window showing the items hears, after each change (before a
    // deletion).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void ItemInserted(TreeItem* item) = 0;
        virtual void ItemRemoving(TreeItem* item) = 0;
        virtual void AllItemsRemoving() = 0;
        virtual void ItemChanged(TreeItem* item) = 0;
        virtual void SelectionChanged(TreeItem* item) = 0;
        virtual void ExpansionChanged(TreeItem* item) = 0;
    };

    CTreeItems() = default;
    virtual ~CTreeItems();
    CTreeItems(const CTreeItems&) = delete;
    CTreeItems& operator=(const CTreeItems&) = delete;

    void SetListener(Listener* listener) { m_pListener = listener; }

    // Inserts a new item under parent (null: at the root) right after the
    // sibling `after`, or as the last child when `after` is null or not a
    // child of parent.
    TreeItem* InsertItem(const std::string& text, platform::CodePage page, int32_t data,
                         TreeItem* parent = nullptr, TreeItem* after = nullptr);
    // Deletes the item with everything below it.
    void DeleteItem(TreeItem* item);
    void DeleteAllItems();

    TreeItem* GetRootItem() const;  // the first root item
    TreeItem* GetChildItem(const TreeItem* item) const;
    TreeItem* GetLastChildItem(const TreeItem* item) const;
    TreeItem* GetNextSiblingItem(const TreeItem* item) const;
    TreeItem* GetPrevSiblingItem(const TreeItem* item) const;
    TreeItem* GetParentItem(const TreeItem* item) const { return item == nullptr ? nullptr : item->pParent; }
    bool ItemHasChildren(const TreeItem* item) const { return item != nullptr && !item->children.empty(); }
    // Position of the item among its siblings.
    std::size_t GetItemIndex(const TreeItem* item) const;
    std::size_t GetCount() const;
    const std::vector<std::unique_ptr<TreeItem>>& RootItems() const { return m_roots; }

    std::string GetItemText(const TreeItem* item) const { return item == nullptr ? std::string() : item->strText; }
    void SetItemText(TreeItem* item, const std::string& text);
    // -1 for no item: no item of the program's trees carries it.
    int32_t GetItemData(const TreeItem* item) const { return item == nullptr ? -1 : item->nData; }
    void SetItemData(TreeItem* item, int32_t data);

    // The caret item; null when none.
    TreeItem* GetSelectedItem() const { return m_pSelected; }
    void SelectItem(TreeItem* item);
    void Expand(TreeItem* item, bool expanded = true);
    // The check box of the item; false for no item.
    void SetCheck(TreeItem* item, bool checked);
    bool GetCheck(const TreeItem* item) const { return item != nullptr && item->bChecked; }

    // The first accepted item, in walking order from `start` (else the
    // selected item, else the first item or the last one upwards), whose
    // text holds `text`; whole words reject an occurrence touching an ASCII
    // letter or '_'. The walk wraps once around the tree.
    virtual TreeItem* FindItem(const std::string& text, bool caseSensitive, bool downwards, bool wholeWord,
                               TreeItem* start);
    // Whether a matching item counts as found.
    virtual bool AcceptFoundItem(TreeItem* item);

    // Depth-first order over every item, collapsed or not.
    TreeItem* GetNextTreeItem(const TreeItem* item) const;
    TreeItem* GetPrevTreeItem(const TreeItem* item) const;
    // The deepest last descendant of the item, of the first root item when
    // none is given.
    TreeItem* GetLastTreeItem(const TreeItem* item = nullptr) const;
    TreeItem* FindItemByData(int32_t data) const;

private:
    std::vector<std::unique_ptr<TreeItem>>& SiblingsOf(const TreeItem* item);
    const std::vector<std::unique_ptr<TreeItem>>& SiblingsOf(const TreeItem* item) const;
    bool Contains(const TreeItem* ancestor, const TreeItem* item) const;

    std::vector<std::unique_ptr<TreeItem>> m_roots;
    TreeItem* m_pSelected = nullptr;
    Listener* m_pListener = nullptr;
};
