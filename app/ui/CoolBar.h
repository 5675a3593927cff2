#pragma once
// The project bar: a docking window at the side of the main frame holding
// a tab control whose pages (the project tree) it shows one at a time,
// with the tab strip along the bottom.

#include <QDockWidget>
#include <QTabWidget>

class CCoolTabCtrl : public QTabWidget {
    Q_OBJECT

public:
    explicit CCoolTabCtrl(QWidget* parent = nullptr);

    // Appends a page; the window is shown when its page becomes active.
    void AddPage(QWidget* page, const QString& title);
    // Makes page i active; an index without a page changes nothing.
    void SetActivePage(int index);
    int GetActivePage() const { return currentIndex(); }
};

class CCoolBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kBarId = 123;
    static constexpr int kTabsId = 125;

    CCoolBar(const QString& title, QWidget* parent);

    CCoolTabCtrl* GetTabs() const { return m_pTabs; }

private:
    CCoolTabCtrl* m_pTabs = nullptr;
};
