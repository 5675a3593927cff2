#pragma once
// The tree control of the project tree and the dialogs' trees: a window
// over tree items (app/TreeItems.h) that reports presses, double clicks,
// right presses, releases, mouse moves and keys to whoever listens.

#include "app/TreeItems.h"

#include <QTreeWidget>

#include <unordered_map>

class CCJTreeCtrl : public QTreeWidget, private CTreeItems::Listener {
    Q_OBJECT

public:
    explicit CCJTreeCtrl(QWidget* parent = nullptr);
    ~CCJTreeCtrl() override;

    // Shows these items from now on (null: the tree's own); the window
    // follows every change of them.
    void Attach(CTreeItems* items);
    CTreeItems& Items() { return *m_pItems; }
    // Shows a check box before every item, following the items' check
    // state; the user's toggles change it and are reported.
    void SetCheckBoxes(bool on);

    QTreeWidgetItem* WidgetItem(const TreeItem* item) const;
    TreeItem* ModelItem(const QTreeWidgetItem* item) const;
    // The item at a point of the tree's viewport, null for none.
    TreeItem* ItemAt(const QPoint& point) const;
    // The item whose label (not its indent or expand button) is at a point.
    TreeItem* LabelAt(const QPoint& point) const;

signals:
    // A left press; the item under the pointer is selected already.
    void leftPressed();
    // A left press on an item's row.
    void rowPressed(TreeItem* item);
    // A double click: the item data under the pointer, -1 for none.
    void doubleClicked(int data);
    // A right press; the item under the pointer (null for none) is selected.
    void rightPressed(TreeItem* item);
    // The left button released at a point of the viewport.
    void leftReleased(const QPoint& point);
    // Every mouse move: the buttons held and the item data under the
    // pointer, -1 for none.
    void mouseMoved(Qt::MouseButtons buttons, int data);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The user toggled the item's check box; the items hold the new state.
    void checkToggled(TreeItem* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ItemInserted(TreeItem* item) override;
    void ItemRemoving(TreeItem* item) override;
    void AllItemsRemoving() override;
    void ItemChanged(TreeItem* item) override;
    void SelectionChanged(TreeItem* item) override;
    void ExpansionChanged(TreeItem* item) override;

    void Forget(const TreeItem* item);
    void Rebuild();
    void Insert(TreeItem* item);
    void ShowCheck(QTreeWidgetItem* widgetItem, const TreeItem* item) const;

    CTreeItems m_ownItems;
    CTreeItems* m_pItems = &m_ownItems;
    std::unordered_map<const TreeItem*, QTreeWidgetItem*> m_widgetItems;
    std::unordered_map<const QTreeWidgetItem*, TreeItem*> m_modelItems;
    bool m_bFollowing = false;  // a change of the items is being shown
    bool m_bCheckBoxes = false;
};
