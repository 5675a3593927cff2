/*
 * Drives the used-element dialog's model without a window, on a document whose first program names
 * a bit, a word and a bit group. The fixture prepares the document and its comment store, and Open
 * then builds a new model on them with the JQX flag chosen. The tests edit cells, switch type, go
 * to elements or paste, then compare the list's cells with the comment store. The frame's modified
 * flag shows whether a save has run, so tests clear it just before the call they are checking.
 */
#include "DocumentFixture.h"

#include "document/UsedElementList.h"
#include "program/CommentStore.h"
#include "program/TextClipboard.h"
#include "tests/support/StringClipboard.h"

#include <string>

namespace {

class UsedElementListTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        m_doc = NewDocument();
        m_doc->OnNewDocument();
        // The cast is unchecked, so it relies on program 0 of a new document being a Boolean
        // program.
        auto& il = static_cast<CBooleanProgram&>(*m_doc->m_programs[0].pUnit);
        il.AppendLine(kIlInstruction, 1, "LD X001");
        // K4 means four groups of four bits, so 16 points from X000 are covered. D8100 is named as
        // a plain word.
        il.AppendLine(kIlInstruction, 5, "MOV K4X000 D8100");
        m_doc->EnsureCommentStore();
        // A plain pointer into the document's store, fetched after the store has been ensured; it
        // must not outlive m_doc.
        m_store = m_doc->GetCommentStore();
    }

    // The dialog's model as its opener gives it, on the JQX line or not.
    CUsedElementListModel& Open(bool jqx) {
        // Set before the model is built, so that its constructor, Open and OnInitDialog all find
        // the same flag.
        m_frame.m_bJQXModel = jqx ? 1 : 0;
        // This destroys the previous model, so a reference returned by an earlier Open dangles
        // from here on.
        m_model = std::make_unique<CUsedElementListModel>(m_frame);
        m_model->Open(*m_doc);
        m_model->OnInitDialog();
        return *m_model;
    }

    // Searches the name column from the top and gives -1 when no row matches. It spares a test
    // from knowing that D8100 is in row 612 on the JQX line and in row 8100 otherwise.
    int32_t RowOf(const std::string& name) const {
        for (int32_t row = 0; row < m_model->m_list.GetRowCount(); ++row) {
            if (m_model->m_list.GetText(row, CUsedElementListModel::kColumnName) == name) {
                return row;
            }
        }
        return -1;
    }
    const std::string& Cell(int32_t row, int32_t column) const { return m_model->m_list.GetText(row, column); }

    std::unique_ptr<CQY700Doc> m_doc;
    CCommentStore* m_store = nullptr;
    std::unique_ptr<CUsedElementListModel> m_model;
};

constexpr int32_t kName = CUsedElementListModel::kColumnName;
constexpr int32_t kComment = CUsedElementListModel::kColumnComment;
constexpr int32_t kTypeD = 6;

TEST_F(UsedElementListTest, RowsFollowTheModelLineAndCommentsShowInTheirRows) {
    m_store->SetComment("D8000", "limit");
    m_store->SetComment("X17", "door");
    m_store->SetComment("D600", "not on the JQX line");
    struct Case { bool jqx; int32_t rows; int32_t row; };
    // On the JQX line D8000 follows 512 other rows, while otherwise the row equals the element's
    // number.
    for (const Case& c : {Case{true, 1024, 512}, Case{false, 8512, 8000}}) {
        CUsedElementListModel& model = Open(c.jqx);
        EXPECT_EQ(model.m_list.GetRowCount(), 256);
        // X names count in octal: row 15 is 1 * 8 + 7, written X017.
        EXPECT_EQ(Cell(15, kName), "X017");
        EXPECT_EQ(Cell(15, kComment), "door");
        // The program names X001; the bit group K4X000 covers X000 to X017.
        EXPECT_EQ(Cell(1, CUsedElementListModel::kColumnNamed), "*");
        EXPECT_EQ(Cell(15, CUsedElementListModel::kColumnCovered), "#");
        EXPECT_EQ(Cell(16, CUsedElementListModel::kColumnCovered), "");
        model.OnTypeChange(kTypeD);
        EXPECT_EQ(model.m_list.GetRowCount(), c.rows);
        EXPECT_EQ(Cell(c.row, kName), "D8000");
        EXPECT_EQ(Cell(c.row, kComment), "limit");
        EXPECT_EQ(Cell(RowOf("D8100"), CUsedElementListModel::kColumnNamed), "*");
    }
    // The JQX list has no row for D600, and saving it there keeps its comment.
    EXPECT_EQ(m_store->GetComment("D600"), "not on the JQX line");
}

TEST_F(UsedElementListTest, GoingToAnElementSwitchesTheTypeAndFindsItsRow) {
    // The result pairs a message code, 0 for none, with the row found, or -1 when there is no row.
    struct Case { bool jqx; const char* text; int32_t type; ElementGoto result; };
    // Lower case is accepted. Octal Y400 would be row 256 and ends on row 255, whereas X18 is
    // refused because 8 is no octal digit. A bare "D" switches the type but finds no row; refused
    // texts leave the type at 0, where a new model starts.
    const Case cases[] = {
        {true, "d8100", kTypeD, {0, 612}},
        {false, "d8100", kTypeD, {0, 8100}},
        {true, "T100", 4, {0, 39}},
        {false, "T100", 4, {0, 100}},
        {true, "C150", 5, {0, 99}},
        {true, "M9000", 2, {0, 2047}},
        {false, "x17", 0, {0, 15}},
        {false, "Y400", 1, {0, 255}},
        {false, "X18", 0, {kMsgNoSuchElement, -1}},
        {false, "P7", 7, {0, 7}},
        {false, "D", kTypeD, {0, -1}},
        {false, "DX", 0, {0, -1}},
        {false, "D99999999999", 0, {kMsgNoSuchElement, -1}},
        {false, "A5", 0, {kMsgNoSuchElement, -1}},
        {false, "I", 0, {kMsgNoSuchElement, -1}},
        {false, "?", 0, {kMsgNoSuchElement, -1}},
        {false, "", 0, {kMsgNoSuchElement, -1}},
    };
    for (const Case& c : cases) {
        CUsedElementListModel& model = Open(c.jqx);
        // Cleared after Open, so the 1 expected below comes from the go-to itself, including for
        // refused texts.
        m_frame.m_bModified = 0;
        EXPECT_EQ(model.OnGotoElement(c.text), c.result) << c.text << (c.jqx ? " JQX" : "");
        EXPECT_EQ(model.m_nType, c.type) << c.text;
        EXPECT_EQ(m_frame.m_bModified, 1) << "the go-to saves first: " << c.text;
    }
}

TEST_F(UsedElementListTest, SavesWriteTheCellsAndAnEmptiedCellGoesAtOnce) {
    m_store->SetComment("X2", "old");
    m_store->SetComment("X3", "kept until saved");
    CUsedElementListModel& model = Open(false);
    // The blanks around the text are dropped on saving, so the store ends up with "pump".
    model.m_list.SetText(1, kComment, "  pump  ");
    model.m_list.SetText(3, kComment, "");
    // Emptied by the user and confirmed: gone although nothing was saved.
    model.m_list.SetText(2, kComment, "");
    // Clears X2 in the store at once. X3's cell is just as empty, but without this call its
    // comment stays until the next save.
    model.OnCellCleared(2);
    EXPECT_EQ(m_store->GetComment("X2"), "");
    EXPECT_EQ(m_store->GetComment("X3"), "kept until saved");
    EXPECT_EQ(m_store->GetComment("X1"), "");
    m_frame.m_bModified = 0;
    // The X rows must be saved before the D rows replace them, or the edits would be lost with the
    // cells.
    model.OnTypeChange(kTypeD);
    EXPECT_EQ(m_frame.m_bModified, 1);
    EXPECT_EQ(m_store->GetComment("X1"), "pump");
    EXPECT_EQ(m_store->GetComment("X3"), "");
    // A switch without an edit saves too.
    m_frame.m_bModified = 0;
    model.OnTypeChange(0);
    EXPECT_EQ(m_frame.m_bModified, 1);
    // The cell was filled again from the store, so it shows the trimmed text rather than the one
    // typed.
    EXPECT_EQ(Cell(1, kComment), "pump");
}

TEST_F(UsedElementListTest, PastedLinesFillTheRowsFromTheAnchorAndStayInside) {
    CUsedElementListModel& model = Open(false);
    model.OnTypeChange(kTypeD);
    model.m_list.SetText(12, kComment, "twelve");
    StringClipboard lines("first\r\nsecond\r\n");
    model.InsertClipboardComments(lines);
    EXPECT_EQ(Cell(10, kComment), "") << "no anchor, no paste";
    // Pressing a comment cell sets the anchor row where the next paste begins.
    ASSERT_TRUE(model.OnPress(10, kComment));
    model.InsertClipboardComments(lines);
    EXPECT_EQ(Cell(10, kComment), "first");
    EXPECT_EQ(Cell(11, kComment), "second");
    EXPECT_EQ(Cell(12, kComment), "twelve") << "a closing CR LF empties no row";

    // An inner empty line does empty its row; a NUL ends the text.
    StringClipboard gap(std::string("a\r\n\r\nc\0d\r\ne", 11));
    // The length 11 is passed because the literal holds a NUL. The pieces "a", "" and "c" go to
    // rows 10, 11 and 12; "d" and "e" lie behind the NUL, so row 13 stays empty.
    model.InsertClipboardComments(gap);
    EXPECT_EQ(Cell(11, kComment), "");
    EXPECT_EQ(Cell(12, kComment), "c");
    EXPECT_EQ(Cell(13, kComment), "");

    // Megabytes without CR LF: one piece of 50 bytes, cut before a character.
    std::string wide = "x";
    while (wide.size() < 2'000'000) {
        wide += "\xD5\xE2";
    }
    StringClipboard big(wide);
    model.InsertClipboardComments(big);
    // One byte for "x" and 24 characters of two bytes make 49. The 25th character would take bytes
    // 50 and 51, so it is left out whole.
    EXPECT_EQ(Cell(10, kComment).size(), 49u);
    EXPECT_EQ(Cell(11, kComment), "");

    // Past the last row the pieces are passed over.
    const int32_t last = model.m_list.GetRowCount() - 1;
    ASSERT_TRUE(model.OnPress(last, kComment));
    StringClipboard three("p\r\nq\r\nr");
    // Three pieces meet a single remaining row: "p" is stored, "q" and "r" are dropped, and the
    // list does not grow.
    model.InsertClipboardComments(three);
    EXPECT_EQ(Cell(last, kComment), "p");
    EXPECT_EQ(model.m_list.GetRowCount(), last + 1);
    // A press outside the comment column is refused and leaves no row in edit.
    EXPECT_FALSE(model.OnPress(last, kName));
    EXPECT_EQ(model.m_nEditRow, -1);
}

} // namespace
