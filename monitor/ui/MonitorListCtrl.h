#pragma once
// The editable value list of the device-memory block window and its cell
// editor. The list hands its left presses and keys to the window that owns
// it, which decides what they do; it draws the rows the owner selected,
// extends the selection while the left button drags over it and scrolls by
// itself at its edges. The editor checks a typed value by the value rule of
// the owner's format, width and element kind. The rules are the model's.

#include "monitor/MonitorListModel.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>

#include <vector>

class CMonitorCellEdit;

class CMonitorListCtrl : public QTableWidget, public CMonitorListModel {
    Q_OBJECT

public:
    explicit CMonitorListCtrl(QWidget* parent = nullptr);

    // The row under a point of the viewport and its column; -1 without one.
    int HitTestEx(const QPoint& point, int* column) const;
    // Opens the editor over a cell and gives it; null for column 0, for a
    // value cell of a row without an element, and for a cell that cannot be
    // shown.
    CMonitorCellEdit* EditSubItem(int row, int column);
    // One step of scrolling while a drag selection is at an edge; the owner
    // calls it from its timer.
    void AutoScrollStep();

    QString ItemText(int row, int column) const;
    void SetItemText(int row, int column, const QString& text);
    // The value rule of the owner's format, width and kind.
    using CMonitorListModel::IsValidValue;
    bool IsValidValue(const QString& text) const;

    // The list's own.
    int m_nEditRow = -1;  // the row and column of the last press
    int m_nEditColumn = -1;
    int m_bInClick = 0;
    QString m_strEditText;
    QPointer<CMonitorCellEdit> m_pEditor;

signals:
    // A left press, the point in the viewport's coordinates.
    void leftButtonPressed(const QPoint& point, Qt::KeyboardModifiers modifiers);
    // A key press; the owner accepts the event for keys it handled.
    void keyPressed(QKeyEvent* event);
    // An edit reported its text into the cell; a cell left empty also
    // gives cellEmptied.
    void cellEdited(int row, int column, const QString& text);
    void cellEmptied(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Whether the left button is held now; tests replace it.
    virtual bool IsLeftButtonDown() const;

private:
    friend class CMonitorCellEdit;
    void ReportEdit(int row, int column, const QString& text);
    // Opens the cell a key of the editor moves to.
    void MoveEditor(EditorMove move, int row, int column);
    int TopRow() const;
    int VisibleRows() const;
};

class CMonitorCellEdit : public QLineEdit {
    Q_OBJECT

public:
    CMonitorCellEdit(CMonitorListCtrl* list, int row, int column, const QString& text);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Report();
    void FitText();

    CMonitorListCtrl* m_pList;
    int m_nRow;
    int m_nColumn;
    QString m_strInitText;
    bool m_bEscape = false;
    bool m_bEnded = false;
};
