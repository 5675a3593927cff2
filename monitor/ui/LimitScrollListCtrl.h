#pragma once
// The value list of the element monitor and value-table windows: a table
// view that does not scroll down past its filled rows (the rule of
// CLimitScrollRule, on the texts of column 1) and hands right presses to
// the window that owns it.

#include "monitor/LimitScrollList.h"

#include <QTableView>

class CLimitScrollListCtrl : public QTableView {
    Q_OBJECT

public:
    explicit CLimitScrollListCtrl(QWidget* parent = nullptr);

    int TopRow() const;
    // Whether the row's column 1 holds text.
    bool IsRowFilled(int row) const;

signals:
    // A right press on the list, at a global point; the list itself does
    // nothing with it.
    void rightButtonPressed(const QPoint& globalPoint);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnScrollAction(int action);
    void OnThumbReleased();

    CLimitScrollRule m_rule;
};
