#pragma once
// The used-element list without its window: one row per element of one
// type that the project's model has, with its comment (editable), a mark
// when a program names it and one when an operand covers it. Edited
// comments reach the store on a save; a cell emptied by the user removes
// its comment at once. Texts are code-page bytes.

#include "app/ListCells.h"
#include "program/PlcProgram.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CCommentStore;
class CMainFrameState;
class CQY700Doc;
class ITextClipboard;

enum UsedElementMessageId : int32_t {
    kMsgNoSuchElement = 61523,
};

// A run of element numbers, both ends included.
struct ElementRun {
    int32_t nFirst = 0;
    int32_t nLast = -1;  // below nFirst: no run
    int32_t Count() const { return nLast >= nFirst ? nLast - nFirst + 1 : 0; }
    bool Holds(int32_t number) const { return number >= nFirst && number <= nLast; }
};

// One type of the list: its letter, comment-store type id, whether its
// digits are octal (X, Y), and its runs on the JQX line and on the other
// models. Octal runs count octal values (X000-X377 is 0-255).
struct UsedElementType {
    char cLetter;
    int32_t nTypeId;
    bool bOctal;
    std::array<ElementRun, 2> jqx;
    std::array<ElementRun, 2> other;
};

// The ten types in the order of the type choice.
inline constexpr std::size_t kUsedElementTypeCount = 10;
const std::array<UsedElementType, kUsedElementTypeCount>& UsedElementTypes();

// Where a go-to text leads: the message to show (0 none) and the row to
// bring to the top (-1 none).
struct ElementGoto {
    int32_t nMessage = 0;
    int32_t nTopRow = -1;
    bool operator==(const ElementGoto&) const = default;
};

class CUsedElementListModel {
public:
    enum Column { kColumnNone, kColumnName, kColumnComment, kColumnNamed, kColumnCovered, kColumnCount };
    // A comment cell takes at most this many bytes, a pasted piece too.
    static constexpr std::size_t kCommentBytes = 50;

    explicit CUsedElementListModel(CMainFrameState& frame);

    // The document's comment store (made when missing) and the names its
    // programs use, of what the password lock shows.
    void Open(CQY700Doc& doc);
    // The list on type X, no cell edited.
    void OnInitDialog();

    // Clears and refills the rows for a comment-store type id.
    void FillList(int32_t typeId);
    // Column 2 of every row into the store; marks the project modified.
    void SaveComments();
    // The type choice moved: save, then fill for the chosen type.
    void OnTypeChange(int32_t comboIndex);
    // The go-to text (the type choice's field): saves, switches the type
    // when the text names one, and finds the row.
    ElementGoto OnGotoElement(const std::string& text);
    // A left press on (row, column): true when a comment cell is to be
    // edited there; it becomes the paste anchor.
    bool OnPress(int32_t row, int32_t column);
    // A comment cell the user emptied: its comment leaves the store now.
    void OnCellCleared(int32_t row);
    // The clipboard's lines into the comment cells from the paste anchor
    // down; nothing without an anchor.
    void InsertClipboardComments(ITextClipboard& clipboard);

    // The type choice's index of the type shown.
    int32_t ComboIndex() const;
    // The row an element number of a type shows in; -1 for none.
    int32_t RowOfNumber(int32_t typeId, int32_t number) const;

    CEditListCore m_list;
    int32_t m_nEditRow = -1;
    NameList m_namedElements;
    NameList m_coveredElements;
    CCommentStore* m_pComments = nullptr;  // the document's, not owned
    int32_t m_nType = 0;

private:
    const UsedElementType& TypeOf(int32_t typeId) const;
    const std::array<ElementRun, 2>& RunsOf(const UsedElementType& type) const;
    // The element number a row's name stands for in the store (X017 is 17).
    static int32_t StoredNumberOfRow(const std::string& name);
    void MarkUses(const UsedElementType& type, const NameList& names, int32_t column, const std::string& mark);
    // The row a go-to number leads to, or -1 for an X or Y number with a
    // digit 8 or 9.
    int32_t GotoRow(const UsedElementType& type, int64_t number) const;

    CMainFrameState& m_frame;
};
