/*
 * Sets up the dock window around its tab control and ignores requests for pages that do not exist.
 */
#include "app/ui/CoolBar.h"

CCoolTabCtrl::CCoolTabCtrl(QWidget* parent) : QTabWidget(parent) {
    setTabPosition(QTabWidget::South);
    setDocumentMode(true);
}

void CCoolTabCtrl::AddPage(QWidget* page, const QString& title) { addTab(page, title); }

void CCoolTabCtrl::SetActivePage(int index) {
    // With two pages, 0 and 1 switch; -1 and 2 do nothing.
    if (index >= 0 && index < count()) {
        setCurrentIndex(index);
    }
}

CCoolBar::CCoolBar(const QString& title, QWidget* parent) : QDockWidget(title, parent) {
    // QMainWindow identifies docks by this name when saving and restoring a layout.
    setObjectName(QStringLiteral("ProjectBar"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    m_pTabs = new CCoolTabCtrl(this);
    setWidget(m_pTabs);
}
