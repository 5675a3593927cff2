#include "app/TreeItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::CodePage;

// A (1) with B (2) holding C (3), and D (4); then E (5) holding F (6).
class TreeItemsTest : public testing::Test {
protected:
    void SetUp() override {
        a = tree.InsertItem("A", CodePage::Gbk, 1);
        b = tree.InsertItem("B", CodePage::Gbk, 2, a);
        c = tree.InsertItem("C", CodePage::Gbk, 3, b);
        d = tree.InsertItem("D", CodePage::Gbk, 4, a);
        e = tree.InsertItem("E", CodePage::Gbk, 5);
        f = tree.InsertItem("F", CodePage::Gbk, 6, e);
    }

    std::string Walk(bool downwards, TreeItem* from) const {
        std::string order;
        for (TreeItem* item = from; item != nullptr;
             item = downwards ? tree.GetNextTreeItem(item) : tree.GetPrevTreeItem(item)) {
            order += item->strText;
        }
        return order;
    }

    CTreeItems tree;
    TreeItem* a = nullptr;
    TreeItem* b = nullptr;
    TreeItem* c = nullptr;
    TreeItem* d = nullptr;
    TreeItem* e = nullptr;
    TreeItem* f = nullptr;
};

TEST_F(TreeItemsTest, WalksDepthFirstBothWays) {
    EXPECT_EQ(Walk(true, a), "ABCDEF");
    EXPECT_EQ(Walk(false, f), "FEDCBA");
    // Collapsed items are walked too.
    EXPECT_FALSE(a->bExpanded);
    EXPECT_EQ(tree.GetLastTreeItem(a), d);
    EXPECT_EQ(tree.GetLastTreeItem(e), f);
    EXPECT_EQ(tree.GetLastTreeItem(c), c);
    // Without an item the deepest last descendant of the first root.
    EXPECT_EQ(tree.GetLastTreeItem(), d);
}

TEST_F(TreeItemsTest, FindsByDataInWalkingOrder) {
    tree.SetItemData(f, 2);
    EXPECT_EQ(tree.FindItemByData(2), b);
    EXPECT_EQ(tree.FindItemByData(4), d);
    EXPECT_EQ(tree.FindItemByData(-1), nullptr);
    EXPECT_EQ(tree.FindItemByData(7), nullptr);
}

TEST_F(TreeItemsTest, InsertsAfterASiblingAndDeletesSubtrees) {
    TreeItem* x = tree.InsertItem("X", CodePage::Gbk, 9, a, b);
    EXPECT_EQ(Walk(true, a), "ABCXDEF");
    EXPECT_EQ(tree.GetItemIndex(x), 1u);
    tree.InsertItem("Y", CodePage::Gbk, 10, a, f); // f is no child of a: appended
    EXPECT_EQ(Walk(true, a), "ABCXDYEF");
    tree.SelectItem(c);
    tree.DeleteItem(b);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(Walk(true, a), "AXDYEF");
    EXPECT_EQ(tree.GetCount(), 6u);
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
}

struct WordCase {
    const char* itemText;
    const char* searched;
    bool caseSensitive;
    bool wholeWord;
    bool found;
};

TEST(TreeItemsFind, WholeWordsAndCase) {
    const std::vector<WordCase> cases = {
        {"MOV", "MOV", true, true, true},
        {"X MOV Y", "MOV", true, true, true},
        {"1MOV.2", "MOV", true, true, true},   // digits and points are no word characters
        {"MOV1", "MOV", true, true, true},
        {"MOVE", "MOV", true, true, false},
        {"_MOV", "MOV", true, true, false},
        {"MOV_", "MOV", true, true, false},
        {"MOVE", "MOV", true, false, true},
        {"AMOV MOV", "MOV", true, true, true},  // the second occurrence stands alone
        {"abab", "ab", true, true, true},      // the search restarts behind a rejected occurrence
        {"mov", "MOV", true, false, false},
        {"mov", "MOV", false, true, true},
        {"\xB5\x7B\xA6\xA1", "\xB5\x7B\xA6\xA1", false, true, true},
        {"anything", "", true, false, false},
    };
    for (const WordCase& c : cases) {
        CTreeItems tree;
        TreeItem* item = tree.InsertItem(c.itemText, CodePage::Big5, 0);
        EXPECT_EQ(tree.FindItem(c.searched, c.caseSensitive, true, c.wholeWord, nullptr) == item, c.found)
            << c.itemText << " / " << c.searched;
    }
}

TEST_F(TreeItemsTest, SearchStartsAtTheStartItemAndWrapsOnce) {
    tree.SetItemText(b, "MOV");
    // The start item is examined first.
    EXPECT_EQ(tree.FindItem("MOV", true, true, false, b), b);
    // From the last item downwards the walk wraps to the first root.
    EXPECT_EQ(tree.FindItem("MOV", true, true, false, f), b);
    // Upwards from the first root it wraps to the last item of the first root.
    EXPECT_EQ(tree.FindItem("MOV", true, false, false, a), b);
    // Nothing found: the walk ends at the start item.
    EXPECT_EQ(tree.FindItem("ADD", true, true, false, f), nullptr);
    EXPECT_EQ(tree.FindItem("ADD", true, false, false, nullptr), nullptr);
    // Without a start item the selected item starts the search.
    tree.SetItemText(f, "MOV");
    tree.SelectItem(e);
    EXPECT_EQ(tree.FindItem("MOV", true, true, false, nullptr), f);
}

TEST_F(TreeItemsTest, RefusedItemsArePassedOver) {
    struct Refusing : CTreeItems {
        bool AcceptFoundItem(TreeItem* item) override { return item->nData != 2; }
    } refusing;
    TreeItem* first = refusing.InsertItem("P", CodePage::Gbk, 2);
    TreeItem* second = refusing.InsertItem("P", CodePage::Gbk, 3);
    EXPECT_EQ(refusing.FindItem("P", true, true, true, first), second);
}

TEST(TreeItemsFind, EmptyTreeFindsNothing) {
    CTreeItems tree;
    EXPECT_EQ(tree.FindItem("A", true, true, false, nullptr), nullptr);
    EXPECT_EQ(tree.FindItem("A", true, false, false, nullptr), nullptr);
    EXPECT_EQ(tree.GetLastTreeItem(), nullptr);
}

} // namespace
