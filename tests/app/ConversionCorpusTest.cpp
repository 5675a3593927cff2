// Every change of language the Edit and View menus offer, over a corpus of
// programs, in the running frame: the program keeps its compiled
// statements, or the command says it cannot and the project is what it was.

#include "FrameFixture.h"

#include "document/ProgramConversion.h"
#include "document/UnitKinds.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "program/ByteStream.h"
#include "tests/ladder/LadderDiagram.h"
#include "tests/sfc/StepLadderCorpus.h"

#include <array>
#include <functional>
#include <utility>

namespace {

// Takes a corpus of programs through the four kinds by triggering the frame's own actions, and
// compares what they compile to before and after. A second test runs the commands on programs that
// must be refused and compares the program's saved bytes instead. Both build a project, fill its
// first unit, refresh the view, run a command and then read the first program back from the
// document. The message script of the fixture is shared by the rounds, so each round empties it
// and clears the modified flag before it closes its project.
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
    // Only the pointer is held, so the text has to outlive the corpus, as a string literal does.
    const char* name;
    std::vector<std::string> lines;
};

// The handwritten programs cover one construct each and come first; the step ladder programs are
// added behind them, so that SFC is tried on real steps too.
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
    // The source kind matters as well as the target: SFC is reached by 32815 from IL but by 32828
    // from ladder or FBD. FBD has a single command for all sources. Equal kinds are not told apart
    // here, so callers skip them.
    switch (to) {
    case kProgramIl: return from == kProgramLadder ? kCmdLadderToIl : kCmdShowAsIl;
    case kProgramLadder: return from == kProgramIl ? kCmdIlToLadder : kCmdShowAsLadder;
    case kProgramSfc: return from == kProgramIl ? kCmdIlToSfc : kCmdShowAsSfc;
    default: return kCmdShowAsFbd;
    }
}

// The kind itself is the index, so it must lie within 0 to 3 and the names must keep the order of
// the kind constants.
const char* KindName(int32_t kind) {
    static const char* const names[] = {"IL", "ladder", "SFC", "FBD"};
    return names[kind];
}

class ConversionCorpusTest : public FrameTest {
protected:
    // Needs an open project, since the frame's document pointer is followed unchecked.
    CQY700Doc& Doc() { return *frame->m_pDoc; }
    int32_t CurrentType() { return Doc().m_programs[0].nType; }

    // The current program's statements as its own compile gives them.
    IlLines Compiled() {
        // A function that returns a value cannot use ASSERT, so a failed compile is recorded and
        // the lines are returned all the same. They are returned by value, which lets a caller
        // keep them while the program is converted.
        EXPECT_NE(Doc().CompileCurrentProgram(), 0);
        return Doc().GetUnit(0)->m_lines;
    }

    // The project file's record of the program: its kind, name and body as
    // the file stores them (the file around it carries the time of saving).
    // A ladder's cursor and rung width are left out: a failed compile
    // shows where it failed and measures the rungs it read.
    std::vector<uint8_t> SavedProgram() {
        const ProgramEntry& entry = Doc().m_programs[0];
        // Null for the other kinds; the three pointers below then stay null and both loops skip
        // them.
        auto* ladder = dynamic_cast<CLadderProgram*>(entry.pUnit.get());
        std::array<int32_t*, 3> measured{};
        if (ladder != nullptr) {
            measured = {&ladder->m_nCursorRow, &ladder->m_nCursorColumn, &ladder->m_nRungWidth};
        }
        std::array<int32_t, 3> kept{};
        for (std::size_t i = 0; i < measured.size(); ++i) {
            if (measured[i] != nullptr) {
                // Zero goes into the record and the old value is kept, so two records of one
                // ladder agree wherever its cursor stands.
                kept[i] = std::exchange(*measured[i], 0);
            }
        }
        CByteWriter out;
        // With the kind in front, a program that changed kind differs even if its body would store
        // alike.
        out.WriteInt32(entry.nType);
        out.WriteTextField(entry.strName, 256);
        FindUnitKind(entry.nType)->save(*entry.pUnit, out);
        // Put the values back, so that taking a record does not move the cursor of the ladder
        // under test.
        for (std::size_t i = 0; i < measured.size(); ++i) {
            if (measured[i] != nullptr) {
                *measured[i] = kept[i];
            }
        }
        return out.TakeBytes();
    }

    // Runs the command from the frame's action; false when it is disabled.
    bool Run(int command) {
        // The enabling is brought up to date first; without it the action could still show the
        // state of the program before this one.
        frame->UpdateCommandUi();
        QAction* action = frame->GetAction(command);
        if (action == nullptr || !action->isEnabled()) {
            return false;
        }
        // The handlers run before this returns, so the caller can check the outcome on the next
        // line.
        action->trigger();
        return true;
    }

    // Starts each round from a new project with an IL program, so nothing of an earlier conversion
    // is left in it. The lines go in before the editor is shown and refreshed, because the view
    // has to read them.
    void StartWith(const CorpusEntry& program) {
        NewProject(0);
        auto* il = dynamic_cast<CBooleanProgram*>(Doc().GetUnit(0));
        ASSERT_NE(il, nullptr);
        il->m_lines = sfccorpus::ToLines(program.lines);
        frame->ShowEditor(kEditorIl);
        frame->RefreshCurrentView();
    }
};

// Runs twelve ordered pairs for each program. The start is IL each time: for SFC to ladder, 32815
// first makes the SFC program and 32826 is then the change under test.
TEST_F(ConversionCorpusTest, EveryChangeOfLanguageKeepsTheStatements) {
    for (const CorpusEntry& program : ConversionCorpus()) {
        // Counting from IL to FBD relies on the four kind constants being consecutive.
        for (int32_t from = kProgramIl; from <= kProgramFbd; ++from) {
            for (int32_t to = kProgramIl; to <= kProgramFbd; ++to) {
                if (from == to) {
                    continue;
                }
                const std::string pair = std::string(program.name) + ": " + KindName(from) + " to " + KindName(to);
                StartWith(program);
                // Every program of the corpus has a form of every kind.
                const auto refusal = [&] { return script.messages.empty() ? std::string() : script.messages.front(); };
                if (from != kProgramIl) {
                    ASSERT_TRUE(Run(CommandTo(kProgramIl, from))) << pair;
                    // The action may run and still refuse, so the kind is checked apart from the
                    // enabling; the first message tells why.
                    ASSERT_EQ(CurrentType(), from) << pair << ": " << refusal();
                }
                // If either side is FBD, both lists are filtered by the FBD rule, so that like is
                // compared with like.
                const bool fbd = from == kProgramFbd || to == kProgramFbd;
                // Taken after the first change, so the comparison covers only the step from one
                // kind to the other.
                const std::vector<std::string> before = KeptStatements(Compiled(), fbd);
                ASSERT_TRUE(Run(CommandTo(from, to))) << pair;
                ASSERT_EQ(CurrentType(), to) << pair << ": " << refusal();
                // A conversion that succeeds but shows a message fails here too.
                EXPECT_TRUE(script.messages.empty()) << pair << ": " << refusal();
                EXPECT_EQ(KeptStatements(Compiled(), fbd), before) << pair;
                script.messages.clear();
                frame->m_bModified = 0;
                frame->OnFileClose();
            }
        }
    }
}

// Programs no command can take to another kind: each refuses with its
// text and the project stays as it was, byte for byte.
TEST_F(ConversionCorpusTest, AProgramThatCannotConvertStaysAsItWas) {
    const struct {
        const char* name;
        int32_t kind;  // the project's first program's
        std::function<void(CQY700Doc&)> make;
        std::vector<int> commands;
        // Empty means that some message must appear but its text is not compared.
        std::string message;
    } programs[] = {
        {"an FBD block without its input", kProgramFbd,
         [](CQY700Doc& doc) {
             // The cast to a reference throws if the unit is of another kind, so a wrongly made
             // project cannot pass unnoticed.
             auto& fbd = dynamic_cast<CFBDProgram&>(*doc.GetUnit(0));
             fbd.m_networks.emplace_back();
             std::unique_ptr<CFBDBlock> bcd = MakeBlockByTypeId(18);
             bcd->LoadFromStatement("BCD D0 D2");
             // Nothing is connected to the block, which is what the three commands have to refuse.
             fbd.m_networks.back().AddBlock(std::move(bcd));
         },
         {kCmdShowAsIl, kCmdShowAsLadder, kCmdShowAsSfc}, ""},
        {"a ladder rung in error", kProgramLadder,
         [](CQY700Doc& doc) { laddertest::PutDiagram(dynamic_cast<CLadderProgram&>(*doc.GetUnit(0)), {"X001"}); },
         {kCmdLadderToIl, kCmdShowAsIl, kCmdShowAsSfc, kCmdShowAsFbd}, ""},
        {"a list with nothing on the stack to pop", kProgramIl,
         [](CQY700Doc& doc) { doc.GetUnit(0)->m_lines = sfccorpus::ToLines({"LD X000", "MPP", "OUT Y000"}); },
         {kCmdIlToLadder, kCmdShowAsFbd}, "出错!"},
        // Lists an FBD program would compile to other statements.
        {"a push never popped", kProgramIl,
         [](CQY700Doc& doc) { doc.GetUnit(0)->m_lines = sfccorpus::ToLines({"LD M0", "MPS", "AND M1", "OUT Y001"}); },
         {kCmdShowAsFbd}, ""},
        {"a block OR with nothing above", kProgramIl,
         [](CQY700Doc& doc) {
             doc.GetUnit(0)->m_lines = sfccorpus::ToLines({"LD M8002", "SET S2", "LD S512", "ORB"});
         },
         {kCmdShowAsFbd}, ""},
        {"an input reset", kProgramIl,
         [](CQY700Doc& doc) { doc.GetUnit(0)->m_lines = sfccorpus::ToLines({"LD X000", "RST X377"}); },
         {kCmdShowAsFbd}, ""},
        {"a step on an input", kProgramIl,
         [](CQY700Doc& doc) { doc.GetUnit(0)->m_lines = sfccorpus::ToLines({"STL X001", "OUT Y000"}); },
         {kCmdShowAsFbd}, ""},
    };
    for (const auto& program : programs) {
        for (int command : program.commands) {
            const std::string what = std::string(program.name) + ", command " + std::to_string(command);
            // NewProject does not take the kind as it stands for FBD, which is asked for as 2.
            // Rows for IL and ladder pass their own kind.
            NewProject(program.kind == kProgramFbd ? 2 : program.kind);
            program.make(Doc());
            frame->ShowEditor(frame->CurrentProgramType());
            frame->RefreshCurrentView();
            // Recorded after the editor is up, so anything that opening the view changes is not
            // blamed on the command.
            const std::vector<uint8_t> before = SavedProgram();
            frame->m_bModified = 0;
            // The command has to be enabled: the refusal under test comes from running it, not
            // from a greyed entry.
            ASSERT_TRUE(Run(command)) << what;
            EXPECT_EQ(CurrentType(), program.kind) << what;
            // Must stop here, since front() on an empty list is undefined.
            ASSERT_FALSE(script.messages.empty()) << what << ": refused without a word";
            if (!program.message.empty()) {
                EXPECT_EQ(script.messages.front(), program.message) << what;
            }
            // The flag was cleared just before the command, so a value other than 0 could only
            // come from the refused attempt.
            EXPECT_EQ(frame->m_bModified, 0) << what;
            // Compared inside EXPECT_TRUE so that a failure prints the case, not two runs of
            // bytes.
            EXPECT_TRUE(SavedProgram() == before) << what;
            script.messages.clear();
            frame->m_bModified = 0;
            frame->OnFileClose();
        }
    }
}

} // namespace
