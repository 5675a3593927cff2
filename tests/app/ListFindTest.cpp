#include "FrameFixture.h"

#include "../ladder/LadderDiagram.h"
#include "app/ui/ListCtrls.h"
#include "document/ListFind.h"
#include "document/ui/FindDialogs.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "tests/support/ListFindProgram.h"
#include "tests/support/RecordingFrame.h"

#include <QLineEdit>
#include <QTest>

namespace {

}  // namespace

void PrintTo(const ListFindHit& hit, std::ostream* out) {
    *out << "{" << hit.nProgramType << ", " << hit.nProgram << ", step " << hit.nStep << ", " << hit.nPosition
         << ", " << hit.nSubPosition << ", \"" << hit.strText << "\"}";
}

namespace {

TEST(ListFindElementName, TheModelLinesRanges) {
    struct Case { const char* text; bool large; bool jqx; const char* name; };
    const Case cases[] = {
        {"x10", true, true, "X010"},  {"X7", true, true, "X007"},    {"X8", false, false, ""},
        {"X18", false, false, ""},    {"X377", true, true, "X377"},  {"X400", false, false, ""},
        {"T100", true, false, "T100"}, {"T200", true, true, "T200"}, {"T511", true, false, "T511"},
        {"M7800", false, false, ""},  {"M8100", true, true, "M8100"}, {"N7", true, true, "N7"},
        {"N8", false, false, ""},     {"D", false, false, ""},       {"D8511", true, true, "D8511"},
        {"d512", true, false, "D512"}, {"P63", true, true, "P63"},   {"I999", true, true, "I999"},
        {"C100", true, false, "C100"}, {"S1024", true, false, "S1024"}, {"Z16", false, false, ""},
        {"A0", false, false, ""},     {"D1.5", false, false, ""},    {"X99999999999", false, false, ""},
        {"D00000000000000000012", true, true, "D00000000000000000012"},
    };
    for (const Case& c : cases) {
        for (bool jqx : {false, true}) {
            std::string name = c.text;
            EXPECT_EQ(IsListFindElementName(name, jqx), jqx ? c.jqx : c.large) << c.text << (jqx ? " JQX" : "");
            if (jqx ? c.jqx : c.large) {
                EXPECT_EQ(name, c.name);
            }
        }
    }
}

// A project of an instruction list, a compiled ladder, a ladder never
// compiled, a locked instruction list and an SFC program.
class ListFindTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        NewProject(0);
        doc = frame->m_pDoc;
        auto& il = static_cast<CBooleanProgram&>(*doc->m_programs[0].pUnit);
        il.AppendLine(kIlInstruction, 1, "LD X000");
        il.AppendLine(kIlInstruction, 7, "ADD D0 D0 D1");
        il.AppendLine(kIlElementComment, -1, "; D1 sum");
        il.AppendLine(kIlInstruction, 5, "MOV K1 D0");
        compiled = AddLadder("compiled", {"{=,D0,K1} [MOV,D0,D2]", "X001 (Y001)", "X002 [INC,D0]"});
        // Compiled the way the compile-all does it; the next ladder never is.
        EXPECT_EQ(doc->CompileAll(), 1) << platform::GbkToUtf8(doc->m_strCompileError);
        AddLadder("never", {"X003 [MOV,K5,D0]"});
        doc->InsertProgramAt(99, "locked", kProgramIl);
        auto& locked = static_cast<CBooleanProgram&>(*doc->m_programs.back().pUnit);
        locked.AppendLine(kIlInstruction, 1, "LD D0");
        locked.m_nPasswordState = 1;
        ProgramEntry sfc;
        sfc.nType = kProgramSfc;
        sfc.pUnit = std::make_shared<CBooleanProgram>();
        sfc.pUnit->AppendLine(kIlInstruction, 1, "LD D0");
        sfc.strName = "sfc";
        doc->m_programs.push_back(sfc);
        doc->RenumberPrograms();
        frame->BuildProjectTree();
        frame->RefreshProgramBranch();
    }

    CLadderProgram* AddLadder(const std::string& name, const std::vector<std::string>& rows) {
        doc->InsertProgramAt(99, name, kProgramLadder);
        auto& unit = static_cast<CLadderProgram&>(*doc->m_programs.back().pUnit);
        laddertest::PutDiagram(unit, rows);
        return &unit;
    }

    CQY700Doc* doc = nullptr;
    CLadderProgram* compiled = nullptr;
};

TEST_F(ListFindTest, ListsEveryUseWithProgramStepAndStatement) {
    CListFindDlgModel find;
    find.m_strFind = "d0";
    compiled->m_nCursorRow = 1;
    find.OnSearch(*frame);
    EXPECT_EQ(find.m_strFind, "D0");
    const std::vector<ListFindHit> expected = {
        // One row for the line that names D0 twice.
        {0, 0, 1, 1, 0, "ADD D0 D0 D1"},
        {0, 0, 8, 3, 0, "MOV K1 D0"},
        // Two cells of one rung, two rows; the comparison's operand cells
        // are stepped over.
        {1, 1, 0, 0, 0, "LD= D0 K1"},
        {1, 1, 0, 0, 7, "MOV D0 D2"},
        {1, 1, 12, 2, 8, "INC D0"},
        // Never compiled: no step.
        {1, 2, -1, 0, 7, "MOV K5 D0"},
    };
    EXPECT_EQ(find.m_hits, expected);
    // The third network begins after the 5 and 5 steps of the first and
    // the 2 of the second.
    EXPECT_EQ(compiled->m_compiledNetworks.at(2).firstStep, 12);
    ASSERT_EQ(find.m_list.GetRowCount(), 6);
    EXPECT_EQ(find.m_list.GetText(2, CListFindDlgModel::kColumnProgram), "compiled");
    EXPECT_EQ(find.m_list.GetText(5, CListFindDlgModel::kColumnStep), "-1");
    EXPECT_EQ(find.m_list.GetText(0, CListFindDlgModel::kColumnText), "ADD D0 D0 D1");
    // The search leaves the ladder's cursor where the editor had it.
    EXPECT_EQ(compiled->m_nCursorRow, 1);

    // A name the model lacks, or of one character, lists nothing.
    for (const char* text : {"D9000", "D", "", "X99999999999"}) {
        find.m_strFind = text;
        find.OnSearch(*frame);
        EXPECT_TRUE(find.m_hits.empty()) << text;
        EXPECT_EQ(find.m_list.GetRowCount(), 0);
    }
}

TEST_F(ListFindTest, ALongStatementIsCutOnACharacterBoundary) {
    auto& il = static_cast<CBooleanProgram&>(*doc->m_programs[0].pUnit);
    std::string comment = "* M5 A";
    while (comment.size() < 98) {
        comment += "\xB1\xC3";  // a double-byte character
    }
    il.AppendLine(kIlLineComment, -1, comment + "\xC6\xD6\xC6\xD6");
    CListFindDlgModel find;
    find.m_strFind = "M5";
    find.OnSearch(*frame);
    ASSERT_EQ(find.m_hits.size(), 1u);
    EXPECT_EQ(find.m_hits[0].strText, comment.substr(0, 98));
}

TEST_F(ListFindTest, OpeningAHitMakesItsProgramCurrentAndPutsTheCursorOnIt) {
    CListFindDlgModel find;
    find.m_strFind = "D0";
    find.OnSearch(*frame);
    ASSERT_GE(find.m_hits.size(), 4u);
    compiled->m_nCursorRowKind = 2;
    frame->OpenListFindHit(find.m_hits[3]);
    EXPECT_EQ(frame->m_nCurProgram, 1);
    EXPECT_EQ(doc->m_nCurProgram, 1);
    EXPECT_EQ(frame->m_nEditorKind, kEditorLadder);
    EXPECT_EQ(frame->GetProjectTree().GetItemData(frame->GetProjectTree().GetSelectedItem()), kTreeFirstProgram + 1);
    EXPECT_EQ(compiled->m_nCursorRow, 0);
    EXPECT_EQ(compiled->m_nCursorColumn, 7);
    EXPECT_EQ(compiled->m_nCursorRowKind, 0);

    frame->OpenListFindHit(find.m_hits[1]);
    EXPECT_EQ(frame->m_nCurProgram, 0);
    EXPECT_EQ(frame->m_nEditorKind, kEditorIl);
}

// The benchmark's program, smaller: every use found, in order, each with
// the step its line or network begins at, counted in one pass.
TEST(ListFindUses, EveryUseOfTheBenchmarkProgramWithItsStep) {
    constexpr int kSteps = 1300;  // 100 rungs of 13 steps
    constexpr int kUses = 150;    // every first move, and the second of 50 rungs
    RecordingFrameState frame;
    frame.m_nModelCode = 144;
    SetMainFrameState(&frame);
    CQY700Doc doc;
    frame.m_pDoc = &doc;
    doc.InsertProgramAt(0, "list", kProgramIl);
    doc.InsertProgramAt(1, "ladder", kProgramLadder);
    doc.GetUnit(0)->m_lines = ListFindProgram(0, kSteps, kUses);
    const IlLines ladderLines = ListFindProgram(0, kSteps, kUses);
    CIlToLadderConverter converter;
    converter.m_pLines = &ladderLines;
    converter.m_pTarget = static_cast<CLadderProgram*>(doc.GetUnit(1));
    converter.Convert();
    std::vector<ListFindHit> expected;
    for (int32_t program : {0, 1}) {
        for (int32_t k = 0; k < 100; ++k) {
            // The list: lines 5k + 2 and 5k + 4 at steps 13k + 2 and 13k + 8.
            // The ladder: each rung's two networks, at steps 13k and 13k + 7.
            const std::string first = "MOV K" + std::to_string(k) + " D123";
            if (program == 0) {
                expected.push_back({0, 0, 13 * k + 2, 5 * k + 2, 0, first});
                if (k < kUses - 100)
                    expected.push_back({0, 0, 13 * k + 8, 5 * k + 4, 0, "MOV D123 D2"});
                continue;
            }
            expected.push_back({1, 1, 13 * k, 2 * k, -9, first});
            if (k < kUses - 100)
                expected.push_back({1, 1, 13 * k + 7, 2 * k + 1, -9, "MOV D123 D2"});
        }
    }
    std::vector<ListFindHit> hits = FindElementUses(frame, "D123");
    // The ladder's columns are the converter's; every hit's is a box head.
    for (ListFindHit& hit : hits) {
        if (hit.nProgramType == 1) {
            const CLadderRung* rung = static_cast<CLadderProgram*>(doc.GetUnit(1))->GetRung(hit.nPosition);
            ASSERT_NE(rung, nullptr);
            EXPECT_EQ(rung->GetCell(hit.nSubPosition)->m_nKind, kCellBoxHead);
            hit.nSubPosition = -9;
        }
    }
    EXPECT_EQ(hits, expected);
    SetMainFrameState(nullptr);
}

TEST_F(ListFindTest, TheDialogSearchesOnEnterAndOpensAPressedRow) {
    CListFindDlg dialog(*frame, frame);
    dialog.m_strFind = "d0";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.FindEdit()->text(), "d0");
    QTest::keyClick(dialog.FindEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.FindEdit()->text(), "D0");
    CSelectListCtrl* list = dialog.ResultList();
    ASSERT_EQ(list->Core().GetRowCount(), 6);
    EXPECT_EQ(list->GetColumnWidth(0), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->CellRect(5, 2).center());
    EXPECT_EQ(list->FirstSelectedRow(), 5);
    EXPECT_EQ(frame->m_nCurProgram, 2);
    dialog.grab().save(QStringLiteral("/tmp/vantor-shots/list-find.png"));
    // Enter in the list searches again and keeps the dialog open.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(list->Core().GetRowCount(), 6);
}

} // namespace
