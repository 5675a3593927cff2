#pragma once
// The report lists the dialogs share: CEditListCtrl, whose cells open an
// in-place CListCellEdit, and CSelectListCtrl, which hands its presses and
// keys to the window above it and draws its selected row as a framed box.
// Both show cells of app/ListCells.h; a dialog model may own the cells and
// let the list show them. Which cells may be edited is the owner's choice:
// it hit-tests its presses and calls EditSubItem.

#include "app/ListCells.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <vector>

// The cells as a table model; column headings and alignments are the
// window's own.
class CListCellsModel : public QAbstractTableModel, private CListCells::Listener {
    Q_OBJECT

public:
    explicit CListCellsModel(QObject* parent = nullptr);
    ~CListCellsModel() override;

    void Attach(CListCells* cells);
    CListCells* Cells() const { return m_pCells; }
    void SetHeading(int column, const QString& heading, Qt::Alignment alignment);
    Qt::Alignment Alignment(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void CellsReset() override;
    void CellChanged(int32_t row, int32_t column) override;

    struct Heading {
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    CListCells* m_pCells = nullptr;
    std::vector<Heading> m_headings;
};

// What both lists share: columns, hit tests, cell rectangles, and the
// focus that scrolling takes.
class CReportList : public QTableView {
    Q_OBJECT

public:
    explicit CReportList(QWidget* parent = nullptr);

    // A column with its heading, alignment (also of its cells) and width in
    // pixels; width 0 hides it.
    void InsertColumn(int column, const QString& heading, Qt::Alignment alignment, int width);
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    Qt::Alignment ColumnAlignment(int column) const { return m_pModel->Alignment(column); }
    int GetColumnCount() const;
    void SetGridLines(bool on) { setShowGrid(on); }

    // The row under a point of the viewport, -1 for none, and its column
    // (0 when none).
    int HitTestEx(const QPoint& point, int* column) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    // A cell's rectangle in the viewport, its right edge kept inside it.
    QRect CellRect(int row, int column) const;

signals:
    // The vertical scroll bar moved, before the rows scroll.
    void vScrolled(int value);

protected:
    void AttachCells(CListCells* cells);
    CListCellsModel* Model() const { return m_pModel; }
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    CListCellsModel* m_pModel;
};

class CEditListCtrl;

// The in-place editor of one cell. The list makes it; it commits every
// change into the cell, moves itself on the navigation keys and ends when
// it loses the focus.
class CListCellEdit : public QLineEdit {
    Q_OBJECT

public:
    CListCellEdit(CEditListCtrl& list, int row, int column, const QString& text);

    int Row() const { return m_nRow; }
    int Column() const { return m_nColumn; }
    // Limits the text to `bytes` bytes of the code page; every editor the
    // list opens from now on, also by the keys, keeps the limit.
    void LimitText(std::size_t bytes);
    // The text into the cell.
    void Commit();
    // Commits (the initial text after Esc) and goes.
    void Close();
    bool IsClosed() const { return m_bClosed; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void MoveTo(CellEditKey key);
    void OnEdited();
    // The clipboard's first line in place of the selection, as much as fits.
    void PasteFirstLine();
    bool Fits(const QString& text) const;
    void Widen();

    CEditListCtrl& m_list;
    int m_nRow;
    int m_nColumn;
    QString m_strInitial;
    QString m_strAccepted;  // the last text within the limit
    bool m_bCancelled = false;
    bool m_bClosed = false;
};

class CEditListCtrl : public CReportList {
    Q_OBJECT

public:
    explicit CEditListCtrl(QWidget* parent = nullptr);
    ~CEditListCtrl() override;

    CEditListCore& Core() { return *m_pCore; }
    // Shows these cells from now on (null: the list's own).
    void Attach(CEditListCore* cells);

    // Opens the editor over a cell and returns it; null when the cell is
    // refused (columns 0 and 1, no such row or column, a column narrower
    // than 5 pixels). The pointer lives until the editor loses the focus.
    CListCellEdit* EditSubItem(int row, int column);
    // The editor open now, null when none.
    CListCellEdit* CurrentEditor() const { return m_pEditor && !m_pEditor->IsClosed() ? m_pEditor.data() : nullptr; }
    const QFont& ListFont() const { return m_font; }

    // An editor's commit: stores the text, and tells of a cell that reads
    // back empty.
    void CommitCell(int row, int column, const QString& text);

signals:
    // A left press on the list (viewport coordinates), before the list
    // handles it.
    void leftPressed(const QPoint& point);
    // A committed cell text that reads back empty.
    void cellCleared(int row, int column);
    // Ctrl+C or Ctrl+V in a cell editor: the letter.
    void keyPressed(int key);
    // A paste into a cell editor, before the editor pastes.
    void pasteRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawCellBox(QPainter& painter, int row, int column, const QColor& fill, const QColor& frame,
                     const QFont* font);

    CEditListCore m_ownCore;
    CEditListCore* m_pCore = &m_ownCore;
    QFont m_font;
    QPointer<CListCellEdit> m_pEditor;
};

class CSelectListCtrl : public CReportList {
    Q_OBJECT

public:
    explicit CSelectListCtrl(QWidget* parent = nullptr);
    ~CSelectListCtrl() override;

    CSelectListCore& Core() { return *m_pCore; }
    void Attach(CSelectListCore* cells);

    void SetRowSelected(int row, bool selected);
    bool IsRowSelected(int row) const;
    void ClearRowSelection();
    // The first selected row, -1 for none.
    int FirstSelectedRow() const;

signals:
    // Presses and keys, before the list handles them; points in viewport
    // coordinates.
    void leftPressed(const QPoint& point);
    void rightPressed(const QPoint& point);
    void doubleClicked(const QPoint& point);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawSelectedRow(QPainter& painter, int row);
    void DrawRowColour(QPainter& painter, int row, uint32_t colour);

    CSelectListCore m_ownCore;
    CSelectListCore* m_pCore = &m_ownCore;
    std::vector<char> m_selected;
};
