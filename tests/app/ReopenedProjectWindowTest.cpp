// A project saved with each kind of program current opens again, from the
// command line and through File > Open, and its editor paints: the units
// it holds point at the document that opened them, never at the one that
// read the file.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "tests/sfc/SfcTestKit.h"

#include "fbd/FbdProgram.h"
#include "sfc/SfcProgram.h"

#include <QTest>

namespace {

// The programs of the project, in list order, and the insert dialog's
// choice that makes each.
struct ProgramOfKind {
    const char* name;
    int32_t choice;
    int32_t editor;
};
constexpr ProgramOfKind kPrograms[] = {
    {"list", 2, kEditorIl},
    {"rungs", 1, kEditorLadder},
    {"chart", 0, kEditorSfc},
    {"blocks", 3, kEditorFbd},
};

class ReopenedProjectWindowTest : public FrameTest {
protected:
    // A project of one program of each kind, its SFC program two steps and
    // its FBD program a contact into a coil, saved with program `current`
    // current.
    std::string SaveProjectWithCurrent(std::size_t current)
    {
        NewProject(0);
        for (const ProgramOfKind& program : kPrograms)
            AppendProgram(program.name, program.choice);
        CQY700Doc& doc = *frame->m_pDoc;
        auto& sfc = dynamic_cast<CSfcProgram&>(*doc.m_programs.at(3).pUnit);
        sfctest::PutSequence(*sfc.GetChart());
        std::shared_ptr<CFBDProgram> fbd = doc.BuildFbdProgram(
            {{1, kIlInstruction, "LD X000", 0}, {1, kIlInstruction, "OUT Y000", 0}});
        EXPECT_NE(fbd, nullptr);
        auto& blocks = dynamic_cast<CFBDProgram&>(*doc.m_programs.at(4).pUnit);
        std::swap(blocks.m_networks, fbd->m_networks);
        blocks.RebuildElementUsage();
        SelectItem(kTreeFirstProgram + static_cast<int32_t>(current) + 1);
        frame->OnTreeSelect();
        const std::string path = PathOf(std::string(kPrograms[current].name) + ".rnx");
        SaveAs(path);
        return path;
    }

    // The opened project shows the program that was current, every unit
    // belongs to it, and the editor paints.
    void ExpectOpenedAndPainted(std::size_t current, const std::string& shot)
    {
        ASSERT_NE(frame->m_pDoc, nullptr);
        EXPECT_EQ(frame->m_nEditorKind, kPrograms[current].editor);
        for (const ProgramEntry& entry : frame->m_pDoc->m_programs)
            if (const auto* sfc = dynamic_cast<const CSfcProgram*>(entry.pUnit.get())) {
                EXPECT_EQ(sfc->GetDocument(), frame->m_pDoc);
                EXPECT_EQ(sfc->GetChart()->m_pIlToLadder, frame->m_pDoc->GetIlToLadderConverter());
            }
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        QApplication::processEvents();
        EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath(shot))));
    }
};

TEST_F(ReopenedProjectWindowTest, EachKindCurrentOpensFromTheCommandLineAndPaints)
{
    for (std::size_t current = 0; current < std::size(kPrograms); ++current) {
        SCOPED_TRACE(kPrograms[current].name);
        const std::string path = SaveProjectWithCurrent(current);
        App().ExitInstance();
        ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR, {QString::fromStdString(path)}));
        frame = App().GetMainFrame();
        ExpectOpenedAndPainted(current, std::string("reopened-line-") + kPrograms[current].name + ".png");
        EXPECT_TRUE(script.messages.empty());
    }
}

TEST_F(ReopenedProjectWindowTest, EachKindCurrentOpensThroughFileOpenAndPaints)
{
    for (std::size_t current = 0; current < std::size(kPrograms); ++current) {
        SCOPED_TRACE(kPrograms[current].name);
        const std::string path = SaveProjectWithCurrent(current);
        // Another project first, so the file is read anew.
        NewProject(0);
        script.openPaths.push_back(path);
        frame->OnFileOpenMenu();
        ExpectOpenedAndPainted(current, std::string("reopened-open-") + kPrograms[current].name + ".png");
        EXPECT_TRUE(script.messages.empty());
    }
}

} // namespace
