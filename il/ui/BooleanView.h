#pragma once
// The instruction-list editor's window: a table over the Qt-free view's
// rows, with multiple full-row selection kept in step with the core's.

#include "app/ui/QtTextClipboard.h"
#include "il/BooleanPrint.h"
#include "il/BooleanViewCore.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <span>

class CBooleanView;
struct EditorKey;

// The rows of the view as an item model: texts, colours, the step column
// centred, the nine column headers.
class CBooleanRowModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CBooleanRowModel(const CBooleanViewCore& view, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The core's rows changed: the table reads them again; or only the
    // cells of some rows.
    void Reset();
    void CellsChanged(int first, int last);

private:
    const CBooleanViewCore& m_view;
};

class CBooleanView : public QTableView, public CBooleanViewCore {
    Q_OBJECT

public:
    explicit CBooleanView(CMainFrameCore& frame, QWidget* parent = nullptr);
    ~CBooleanView() override;

    // Where the view sends the frame's commands (Ctrl+N, the menu's others).
    void SetCommandRunner(std::function<void(int)> run) { m_runCommand = std::move(run); }
    CBooleanRowModel* RowModel() const { return m_pModel; }
    // The keys the main frame shows on its menus and binds to the commands
    // while the instruction list is the active editor.
    static std::span<const EditorKey> EditorKeys();
    // The listing's pages, for the print and the preview.
    CBooleanPrintPages& PrintPages() { return m_printPages; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    void RowsChanged(int32_t row) override;
    void CellsChanged(int32_t first, int32_t last) override;
    void SelectionChanged() override;
    void ScrollToRow(int32_t row) override;
    bool RunInstrDialog(CIlInstrDlgModel& model) override;
    bool RunCommentDialog(CIlCommentDlgModel& model) override;
    void ShowContextMenu(const IlContextMenu& menu) override;
    void OpenListFind(const std::string& element) override;
    std::optional<int32_t> AskStep() override;
    void ShowErrorList(const std::vector<std::string>& texts) override;
    void OpenInstructionHelp(const std::string& mnemonic) override;
    void OpenReplaceDialog() override;
    void PostFrameCommand(int32_t command) override;

private:
    void ReadSelection();
    void SpanCommentRows();
    void ReportPageRows();

    CBooleanRowModel* m_pModel = nullptr;
    CQtTextClipboard m_clipboard;
    CBooleanPrintPages m_printPages;
    std::function<void(int)> m_runCommand;
    bool m_bSyncing = false;
};
