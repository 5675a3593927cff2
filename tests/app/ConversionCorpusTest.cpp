// Every change of language the Edit and View menus offer, over a corpus of
// programs, in the running frame: the program keeps its compiled
// statements, or the command says it cannot and the project is what it was.

#include "FrameFixture.h"

#include "document/ProgramConversion.h"
#include "program/BooleanProgram.h"
#include "tests/sfc/StepLadderCorpus.h"

#include <fstream>
#include <iterator>

namespace {

enum : int {
    kCmdLadderToIl = 32812,
    kCmdIlToLadder = 32814,
    kCmdIlToSfc = 32815,
    kCmdShowAsLadder = 32826,
    kCmdShowAsIl = 32827,
    kCmdShowAsSfc = 32828,
    kCmdShowAsFbd = 33000,
};

struct CorpusEntry {
    const char* name;
    std::vector<std::string> lines;
};

std::vector<CorpusEntry> ConversionCorpus() {
    std::vector<CorpusEntry> corpus = {
        {"self-holding rung ending in END", {"LD X000", "OR Y000", "ANI X001", "OUT Y000", "END"}},
        {"series in parallel", {"LD X000", "AND X001", "LD X002", "AND X003", "ORB", "OUT Y001"}},
        {"parallel in series", {"LD X000", "OR X001", "LD X002", "OR X003", "ANB", "OUT Y002"}},
        {"one contact as a block", {"LD M0", "LD M1", "ORB", "OUT Y000"}},
        {"stack operations",
         {"LD X000", "MPS", "AND X001", "OUT Y000", "MRD", "AND X002", "OUT Y001", "MPP", "AND X003", "OUT Y002"}},
        {"timer", {"LD X000", "OUT T0 K10", "LD T0", "OUT Y000"}},
        {"counter", {"LD X001", "RST C0", "LD X000", "OUT C0 K5", "LD C0", "OUT Y001"}},
        {"applied instructions", {"LD M8000", "MOV K100 D0", "LD X000", "ADD D0 D1 D2", "LD X001", "DMOV K100000 D10"}},
        {"edges and set", {"LDP X000", "SET M0", "LDF X001", "RST M0", "LD M0", "OUT Y004"}},
        {"inverted output", {"LD X000", "INV", "OUT Y003"}},
        {"master control", {"LD X000", "MC N0 M100", "LD X001", "OUT Y001", "MCR N0"}},
        {"conditional jump", {"LD X000", "CJ P0", "LD X001", "OUT Y001", "P0", "LD X002", "OUT Y002", "END"}},
        {"subroutine", {"LD X000", "CALL P1", "FEND", "P1", "LD X001", "OUT Y001", "SRET", "END"}},
        {"line comments", {"* pump", "LD X000", "OUT Y000", "* valve", "LD X001", "OUT Y001"}},
        {"element and output comments", {"LD X000", ";X000=start", "OUT Y000", "<lamp", "LD X001", "OUT Y001"}},
    };
    for (const sfccorpus::CorpusProgram& program : sfccorpus::Corpus()) {
        corpus.push_back({program.name, program.lines});
    }
    return corpus;
}

// The command that turns the current program of one kind into another.
int CommandTo(int32_t from, int32_t to) {
    switch (to) {
    case kProgramIl: return from == kProgramLadder ? kCmdLadderToIl : kCmdShowAsIl;
    case kProgramLadder: return from == kProgramIl ? kCmdIlToLadder : kCmdShowAsLadder;
    case kProgramSfc: return from == kProgramIl ? kCmdIlToSfc : kCmdShowAsSfc;
    default: return kCmdShowAsFbd;
    }
}

const char* KindName(int32_t kind) {
    static const char* const names[] = {"IL", "ladder", "SFC", "FBD"};
    return names[kind];
}

class ConversionCorpusTest : public FrameTest {
protected:
    CQY700Doc& Doc() { return *frame->m_pDoc; }
    int32_t CurrentType() { return Doc().m_programs[0].nType; }

    // The current program's statements as its own compile gives them.
    IlLines Compiled() {
        EXPECT_NE(Doc().CompileCurrentProgram(), 0);
        return Doc().GetUnit(0)->m_lines;
    }

    std::string SavedBytes(const std::string& name) {
        const std::string path = PathOf(name);
        SaveAs(path);
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    // Runs the command from the frame's action; false when it is disabled.
    bool Run(int command) {
        frame->UpdateCommandUi();
        QAction* action = frame->GetAction(command);
        if (action == nullptr || !action->isEnabled()) {
            return false;
        }
        action->trigger();
        return true;
    }

    void StartWith(const CorpusEntry& program) {
        NewProject(0);
        auto* il = dynamic_cast<CBooleanProgram*>(Doc().GetUnit(0));
        ASSERT_NE(il, nullptr);
        il->m_lines = sfccorpus::ToLines(program.lines);
        frame->ShowEditor(kEditorIl);
        frame->RefreshCurrentView();
    }
};

TEST_F(ConversionCorpusTest, EveryChangeOfLanguageKeepsTheStatementsOrRefusesLeavingTheProject) {
    for (const CorpusEntry& program : ConversionCorpus()) {
        for (int32_t from = kProgramIl; from <= kProgramFbd; ++from) {
            for (int32_t to = kProgramIl; to <= kProgramFbd; ++to) {
                if (from == to) {
                    continue;
                }
                const std::string pair = std::string(program.name) + ": " + KindName(from) + " to " + KindName(to);
                StartWith(program);
                if (from != kProgramIl) {
                    ASSERT_TRUE(Run(CommandTo(kProgramIl, from))) << pair;
                    script.messages.clear();
                    if (CurrentType() != from) {
                        frame->OnFileClose();
                        continue;  // the program has no form of that kind
                    }
                }
                const bool fbd = from == kProgramFbd || to == kProgramFbd;
                const std::vector<std::string> before = KeptStatements(Compiled(), fbd);
                const std::string bytesBefore = SavedBytes("before.rnx");
                frame->m_bModified = 0;
                ASSERT_TRUE(Run(CommandTo(from, to))) << pair;
                if (CurrentType() == to) {
                    EXPECT_TRUE(script.messages.empty()) << pair << ": " << script.messages.front();
                    EXPECT_EQ(KeptStatements(Compiled(), fbd), before) << pair;
                } else {
                    EXPECT_EQ(CurrentType(), from) << pair;
                    EXPECT_FALSE(script.messages.empty()) << pair << ": refused without a word";
                    EXPECT_EQ(frame->m_bModified, 0) << pair;
                    EXPECT_EQ(SavedBytes("after.rnx"), bytesBefore) << pair;
                }
                script.messages.clear();
                frame->m_bModified = 0;
                frame->OnFileClose();
            }
        }
    }
}

} // namespace
