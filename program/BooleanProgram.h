#pragma once
// The instruction-list program unit: its lines are the program. Line editing
// with step counts, comment lines, display rows and the rung map; statement
// text in canonical form, elements, find and replace; the unit body in the
// project file, clipboard text and text import; the elements it uses.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program/BooleanParser.h"
#include "program/IlUndoAction.h"
#include "program/PlcProgram.h"

class CByteReader;
class CByteWriter;
class CCommentStore;
class ITextClipboard;

// The text the next InsertLine or ReplaceLine stores; the editors assign it
// immediately before the call.
extern std::string g_strLineText;

// Types of InsertLine: 0 a new "NOP" line, 1 an instruction line, 2 to 4 the
// comment kinds.
enum : int32_t { kInsertNop = 0 };

// Modes of FormatStatement.
enum : int32_t {
    kFormatOperand = 0,
    kFormatStatement = 1,
    kFormatOutputComment = 3,
    kFormatLineComment = 4,
};

// Modes of FindStatement.
enum : int32_t { kFindLastStatement = 10, kFindFirstStatement = 11 };

class CBooleanProgram : public CPlcProgram {
public:
    CBooleanProgram() = default;
    ~CBooleanProgram() override = default;

    void GetUsedElements(NameList& named, NameList& covered) const override;

    // Line editing. Operations that change the lines mark the project modified.
    int32_t InsertLine(int32_t index, int32_t type);
    void ReplaceLine(int32_t index);
    void DeleteLines(int32_t first, int32_t last);
    void CopyLines(int32_t first, int32_t last);
    void PasteLines(int32_t index);  // -1 pastes at the end

    // The lines that `rows` instruction lines from instruction line `row` on
    // occupy, with their comment lines; `row` becomes the first line index.
    int32_t GetLineRange(int32_t& row, int32_t rows) const;
    int32_t RowToLine(int32_t row) const { return RowToLine(row, m_bShowComments != 0); }
    // The same with comment rows shown or not, whatever the unit's flag.
    int32_t RowToLine(int32_t row, bool commentsShown) const;
    int32_t FindNextLine(int32_t index, int32_t& isOutputComment) const;
    int32_t GetStepAddress(int32_t index) const;
    void BuildRungMap();
    void RefreshElementComments();
    void ConvertCommentsToBig5();

    static std::string FormatCommentLine(const std::string& element, const std::string& comment);
    // Caption of the editor's element-comment dialog: "元件[X000]注释".
    static std::string FormatCommentTitle(const std::string& element);
    // A line comment as the editor shows it: CR LF before the byte at which
    // a row would pass 70 columns (a double-byte character counts two and is
    // never split; the last byte never starts a row), its own CR LF kept.
    static std::string WrapLineComment(std::string_view text);
    // The wrapped text's rows; a text ending in CR LF ends with an empty one.
    static std::vector<std::string> LineCommentRows(std::string_view text);
    // Display rows of a line comment: its CR LF breaks and 70-column wraps.
    static int32_t CommentDisplayRows(std::string_view text);

    // Statement text.
    static std::string FormatStatement(const std::string& text, int32_t mode);
    static std::string GetMnemonic(const std::string& statement);
    // ASC keeps its text as typed, brought to exactly eight characters (cut
    // on a character boundary, padded with blanks); mnemonic and last
    // operand are upper-cased.
    static std::string FormatAscStatement(const std::string& statement);
    static int32_t IsDigitsOnly(std::string_view text);
    void GetLineElements(int32_t index, std::vector<std::string>& names) const;
    static void GetStatementElements(const std::string& statement, std::vector<std::string>& names);
    // The statement with every whole occurrence of the element `find`
    // replaced: D1 goes in D1, D1Z0 and K4D1, never in D12 or HD1; H and E
    // constants and the text of ASC stay, and the mnemonic is an operand
    // only on a label line.
    static std::string ReplaceStatementElement(const std::string& statement, const std::string& find,
                                               const std::string& replacement);
    static int32_t HasVariableOperand(const std::string& text);
    int32_t FindElement(const std::string& element, int32_t direction, int32_t& index) const;
    int32_t FindStatement(const std::string& statement, int32_t mode, int32_t& index) const;
    // The line's text with every whole occurrence of the element `find`
    // replaced; the line is not changed.
    std::string ReplaceInLine(int32_t index, const std::string& find, const std::string& replacement) const;

    // The unit body in the project file, read in the layout of
    // g_nProjectFileVersion; a damaged body gives false and leaves the unit
    // as it was.
    void Save(CByteWriter& out) const;
    bool Load(CByteReader& in);

    // Clipboard text: each copied statement followed by CR LF.
    std::string CopyLinesText(int32_t first, int32_t last) const;
    int32_t CopyLinesToClipboard(int32_t first, int32_t last, ITextClipboard& clipboard) const;
    // Fills the copy buffer from clipboard text; returns 1.
    int32_t PasteText(const std::string& text);
    // 0, the copy buffer kept, when the clipboard holds no text.
    int32_t PasteFromClipboard(ITextClipboard& clipboard);
    // A text file's bytes as the unit's program; 0 at the first refused line,
    // with the lines before it kept.
    int32_t ImportText(std::string_view contents);

    int32_t m_bShowComments = 0;
    int32_t m_bHasErrors = 0;
    CCommentStore* m_pComments = nullptr;  // the project's, not owned
    std::vector<std::pair<int32_t, int32_t>> m_rungMap;
    int32_t m_nCurLine = 0;
    IlLines m_copyBuffer;
    std::vector<IlUndoAction> m_undoStack;
    std::vector<IlUndoAction> m_redoStack;

private:
    // Every change of the lines first marks the project modified.
    static void MarkProjectModified();
    // The statement services' answers; without them no statement is valid
    // and none takes a step.
    static bool IsValidStatement(const std::string& statement);
    static int32_t StepCountOf(const std::string& statement);
    // Both at once, from one look at the statement.
    static StatementFacts StatementFactsOf(const std::string& statement);

    void RecomputeHasErrors();
    void AppendElementComments(const std::string& statement, IlLines& lines) const;
};
