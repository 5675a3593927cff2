/*
 * Mirrors the items of a CTreeItems as widget items and keeps both in step. What the user does
 * arrives as Qt signals or mouse events, is mapped to a model item and handed to m_pItems; the
 * listener calls bring changes of the items back to the window. While such a change is being shown
 * m_bFollowing is set, so the Qt signals it raises are not taken for the user's. Two maps, one for
 * each direction, hold the pairs and must change together.
 */
#include "app/ui/CJTreeCtrl.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The text is bytes in the item's own code page, so it goes through UTF-8 to become a QString.
QString ItemText(const TreeItem* item) { return QString::fromStdString(platform::ToUtf8(item->strText, item->page)); }

} // namespace

CCJTreeCtrl::CCJTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without tracking, Qt delivers moves only while a button is held, and mouseMoved would miss
    // the rest.
    setMouseTracking(true);
    setDragEnabled(false);
    setExpandsOnDoubleClick(true);
    m_pItems->SetListener(this);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (!m_bFollowing) {
            m_pItems->SelectItem(ModelItem(current));
        }
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* widgetItem) {
        TreeItem* item = ModelItem(widgetItem);
        if (m_bFollowing || !m_bCheckBoxes || item == nullptr) {
            return;
        }
        const bool checked = widgetItem->checkState(0) == Qt::Checked;
        // Qt sends itemChanged for a new text as well as for a check, so only a state that differs
        // from the item's counts as a toggle.
        if (checked != item->bChecked) {
            m_bFollowing = true;
            m_pItems->SetCheck(item, checked);
            m_bFollowing = false;
            emit checkToggled(item);
        }
    });
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!m_bFollowing) {
            m_pItems->Expand(ModelItem(item), true);
        }
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!m_bFollowing) {
            m_pItems->Expand(ModelItem(item), false);
        }
    });
}

// Attached items can outlive the window and must not keep a pointer to it; they must themselves
// still exist at this point.
CCJTreeCtrl::~CCJTreeCtrl() { m_pItems->SetListener(nullptr); }

void CCJTreeCtrl::Attach(CTreeItems* items) {
    m_pItems->SetListener(nullptr);
    m_pItems = items != nullptr ? items : &m_ownItems;
    m_pItems->SetListener(this);
    Rebuild();
}

QTreeWidgetItem* CCJTreeCtrl::WidgetItem(const TreeItem* item) const {
    const auto found = m_widgetItems.find(item);
    return found == m_widgetItems.end() ? nullptr : found->second;
}

TreeItem* CCJTreeCtrl::ModelItem(const QTreeWidgetItem* item) const {
    const auto found = m_modelItems.find(item);
    return found == m_modelItems.end() ? nullptr : found->second;
}

TreeItem* CCJTreeCtrl::ItemAt(const QPoint& point) const { return ModelItem(itemAt(point)); }

TreeItem* CCJTreeCtrl::LabelAt(const QPoint& point) const {
    QTreeWidgetItem* item = itemAt(point);
    // itemAt also finds the row from its indent, while visualItemRect starts right of the indent
    // and expand button, so a point there gives null.
    return item != nullptr && visualItemRect(item).contains(point) ? ModelItem(item) : nullptr;
}

void CCJTreeCtrl::SetCheckBoxes(bool on) {
    m_bCheckBoxes = on;
    // ShowCheck only adds a box and never takes one away; new widget items are what makes the
    // boxes disappear when switched off.
    Rebuild();
}

void CCJTreeCtrl::ShowCheck(QTreeWidgetItem* widgetItem, const TreeItem* item) const {
    if (!m_bCheckBoxes) {
        return;
    }
    widgetItem->setFlags(widgetItem->flags() | Qt::ItemIsUserCheckable);
    widgetItem->setCheckState(0, item->bChecked ? Qt::Checked : Qt::Unchecked);
}

void CCJTreeCtrl::Insert(TreeItem* item) {
    auto* widgetItem = new QTreeWidgetItem(QStringList{ItemText(item)});
    ShowCheck(widgetItem, item);
    m_widgetItems[item] = widgetItem;
    m_modelItems[widgetItem] = item;
    // The position among the model's siblings: an item put between two others gets index 1 here
    // too.
    const int index = static_cast<int>(m_pItems->GetItemIndex(item));
    if (QTreeWidgetItem* parent = WidgetItem(item->pParent)) {
        parent->insertChild(index, widgetItem);
        // A parent marked expanded before it had children opens now.
        parent->setExpanded(item->pParent->bExpanded);
    } else {
        insertTopLevelItem(index, widgetItem);
    }
    for (const auto& child : item->children) {
        Insert(child.get());
    }
    // Qt ignores the expanded state of an item outside a tree, so this waits until the item is
    // inserted and has its children.
    widgetItem->setExpanded(item->bExpanded);
}

void CCJTreeCtrl::Rebuild() {
    // clear() drops the current item; unless the flag is set, that would reach the model as a new
    // selection and lose the one restored below. The old value is put back at the end for a caller
    // that already had it set.
    const bool following = m_bFollowing;
    m_bFollowing = true;
    clear();
    m_widgetItems.clear();
    m_modelItems.clear();
    for (const auto& root : m_pItems->RootItems()) {
        Insert(root.get());
    }
    setCurrentItem(WidgetItem(m_pItems->GetSelectedItem()));
    m_bFollowing = following;
}

// Drops the whole subtree from both maps, children first; the widget item is looked up before its
// own entry goes.
void CCJTreeCtrl::Forget(const TreeItem* item) {
    for (const auto& child : item->children) {
        Forget(child.get());
    }
    if (QTreeWidgetItem* widgetItem = WidgetItem(item)) {
        m_modelItems.erase(widgetItem);
    }
    m_widgetItems.erase(item);
}

void CCJTreeCtrl::ItemInserted(TreeItem* item) {
    m_bFollowing = true;
    Insert(item);
    m_bFollowing = false;
}

void CCJTreeCtrl::ItemRemoving(TreeItem* item) {
    // Fetched before Forget erases the entry that leads to it.
    QTreeWidgetItem* widgetItem = WidgetItem(item);
    m_bFollowing = true;
    Forget(item);
    // Deleting a widget item deletes its children and takes it out of the tree, so no entry of the
    // subtree may remain by now.
    delete widgetItem;
    m_bFollowing = false;
}

void CCJTreeCtrl::AllItemsRemoving() {
    m_bFollowing = true;
    m_widgetItems.clear();
    m_modelItems.clear();
    clear();
    m_bFollowing = false;
}

void CCJTreeCtrl::ItemChanged(TreeItem* item) {
    if (QTreeWidgetItem* widgetItem = WidgetItem(item)) {
        // Saved and restored rather than cleared, since the check toggle handler holds the flag
        // across its SetCheck call.
        const bool following = m_bFollowing;
        m_bFollowing = true;
        widgetItem->setText(0, ItemText(item));
        ShowCheck(widgetItem, item);
        m_bFollowing = following;
    }
}

void CCJTreeCtrl::SelectionChanged(TreeItem* item) {
    m_bFollowing = true;
    QTreeWidgetItem* widgetItem = WidgetItem(item);
    setCurrentItem(widgetItem);
    if (widgetItem == nullptr) {
        // Having no current item does not by itself promise that the highlighted row is dropped.
        clearSelection();
    }
    m_bFollowing = false;
}

void CCJTreeCtrl::ExpansionChanged(TreeItem* item) {
    m_bFollowing = true;
    if (QTreeWidgetItem* widgetItem = WidgetItem(item)) {
        widgetItem->setExpanded(item->bExpanded);
    }
    m_bFollowing = false;
}

void CCJTreeCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        // The press is the tree's own: no native menu.
        TreeItem* item = LabelAt(point);
        if (item != nullptr) {
            m_pItems->SelectItem(item);
        }
        emit rightPressed(item);
        event->accept();
        return;
    }
    // The view handles the press first, including the expand button; the selection and the signals
    // follow from the result.
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A press on the expand button selects nothing of its own.
    if (TreeItem* label = LabelAt(point)) {
        m_pItems->SelectItem(label);
    }
    emit leftPressed();
    // Looked up again after leftPressed, whose slots may have changed the tree. A press on the
    // indent counts here, though it is no label.
    if (TreeItem* row = ItemAt(point)) {
        emit rowPressed(row);
    }
}

void CCJTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    emit doubleClicked(m_pItems->GetItemData(ItemAt(event->position().toPoint())));
}

void CCJTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit leftReleased(event->position().toPoint());
    }
    QTreeWidget::mouseReleaseEvent(event);
}

void CCJTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), m_pItems->GetItemData(ItemAt(event->position().toPoint())));
    // A held button drags a program; the view's own drag selection would
    // move the selected item away from it.
    if (event->buttons() == Qt::NoButton) {
        QTreeWidget::mouseMoveEvent(event);
    }
}

void CCJTreeCtrl::keyPressEvent(QKeyEvent* event) {
    // Sent before the tree acts on the key: on Down, a directly connected slot still sees the item
    // selected before the move.
    emit keyPressed(event->key(), event->modifiers());
    QTreeWidget::keyPressEvent(event);
}
