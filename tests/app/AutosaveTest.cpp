// Autosave copies and crash recovery: the index read bounded by its bytes,
// live instances as forked children of this test program, dead ones as
// reaped children, files under the test's own data folder; the frame's
// recovery check, its question, the copy that comes back untitled.

#include "FrameFixture.h"
#include "WindowShots.h"

#include "app/Autosave.h"
#include "app/MainFrameCore.h"
#include "document/ProjectFile.h"
#include "document/QY700Doc.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/SharedLibrary.h"
#include "program/ResourceTexts.h"
#include "sfc/SfcProgram.h"
#include "tests/sfc/SfcTestKit.h"
#include "tests/support/RecordingFrame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// This program started again as an idle process: a live instance.
class LiveInstance {
public:
    LiveInstance()
    {
        char name[] = "test_app";
        char* argv[] = {name, nullptr};
        char live[] = "VANTOR_TEST_LIVE_INSTANCE=1";
        char* envp[] = {live, nullptr};
        if (::posix_spawn(&m_pid, "/proc/self/exe", nullptr, nullptr, argv, envp) != 0) {
            m_pid = -1;
            return;
        }
        // Until it runs the program itself, not the spawning step.
        for (int i = 0; i < 500 && !IsInstance(); ++i) {
            ::usleep(10000);
        }
    }
    ~LiveInstance()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    LiveInstance(const LiveInstance&) = delete;
    LiveInstance& operator=(const LiveInstance&) = delete;
    int32_t Pid() const { return m_pid; }

private:
    bool IsInstance() const
    {
        const auto found = platform::FindProcessesByExecutable(platform::CurrentExecutableName());
        return found && std::find(found->begin(), found->end(), m_pid) != found->end();
    }

    pid_t m_pid = -1;
};

// The id of a process that has ended and been reaped: a dead instance.
int32_t DeadPid()
{
    char name[] = "true";
    char* argv[] = {name, nullptr};
    char* envp[] = {nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/bin/true", nullptr, nullptr, argv, envp) != 0) {
        return -1;
    }
    ::waitpid(pid, nullptr, 0);
    return pid;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<int32_t> IndexPids(const std::string& path)
{
    std::vector<int32_t> pids;
    for (const AutosaveEntry& entry : ParseAutosaveIndex(ReadFile(path))) {
        pids.push_back(entry.nProcessId);
    }
    return pids;
}

std::string Record(int32_t pid, const std::string& path, bool ended = true)
{
    std::string bytes(kAutosaveRecordSize, '\0');
    std::memcpy(bytes.data(), &pid, 4);
    std::memcpy(bytes.data() + 4, path.data(), std::min(path.size(), kAutosavePathField));
    if (!ended) {
        std::fill(bytes.begin() + 4 + static_cast<std::ptrdiff_t>(path.size()), bytes.end(), 'x');
    }
    return bytes;
}

std::string Count(int32_t n) { return std::string(reinterpret_cast<const char*>(&n), 4); }

// An entry added to the index the way an instance adds its own.
void AppendEntry(const CAutosaveSession& session)
{
    std::vector<AutosaveEntry> entries = ParseAutosaveIndex(ReadFile(session.IndexPath()));
    entries.push_back({static_cast<int32_t>(std::stoi(session.CopyPath().substr(session.Folder().size() + 4))),
                       session.CopyPath(), false});
    WriteFile(session.IndexPath(), FormatAutosaveIndex(entries));
}

class AutosaveSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = (fs::path(testing::TempDir()) / ("vantor-save-" + std::to_string(getpid()))).string() + "/";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    CAutosaveSession Session(int32_t pid) const
    {
        return CAutosaveSession(m_folder, pid, platform::CurrentExecutableName());
    }
    // An instance that registered and wrote its copy, then died.
    int32_t LeaveDeadInstance()
    {
        const int32_t pid = DeadPid();
        const CAutosaveSession dead = Session(pid);
        AppendEntry(dead);
        WriteFile(dead.CopyPath(), "copy");
        return pid;
    }

    std::string m_folder;
};

TEST(AutosaveIndex, ReadsAreBoundedByTheFileAndPathsNeedTheirEnd)
{
    const std::string two = Count(2) + Record(11, "/a/save11.rnx") + Record(12, "/a/save12.rnx");
    EXPECT_EQ(ParseAutosaveIndex(two).size(), 2u);
    EXPECT_EQ(FormatAutosaveIndex(ParseAutosaveIndex(two)), two);
    // Left-over bytes past the n records are ignored.
    EXPECT_EQ(ParseAutosaveIndex(Count(1) + Record(11, "/a") + Record(12, "/b")).size(), 1u);
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t entries;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"short count", "\x01\x00", 0},
        {"cut record", (Count(2) + Record(11, "/a/save11.rnx")).substr(0, 4 + 1004 + 500), 1},
        {"n = 2^31 - 1", Count(INT32_MAX) + Record(11, "/a"), 1},
        {"negative n", Count(INT32_MIN) + Record(11, "/a"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseAutosaveIndex(c.bytes).size(), c.entries) << c.name;
    }
    const std::vector<AutosaveEntry> unended = ParseAutosaveIndex(Count(1) + Record(11, "/a/save11.rnx", false));
    ASSERT_EQ(unended.size(), 1u);
    EXPECT_EQ(unended[0].strPath, "");
}

TEST_F(AutosaveSessionTest, TwoLiveInstancesAddAnEntryEachOfferNothingAndLeaveNoneAfterTheirCloses)
{
    LiveInstance first;
    LiveInstance second;
    ASSERT_GT(first.Pid(), 0);
    ASSERT_GT(second.Pid(), 0);
    const RecoveryCheckResult a = Session(first.Pid()).Check();
    EXPECT_TRUE(a.bStartTimer);
    EXPECT_FALSE(a.deadCopy);
    ASSERT_EQ(ReadFile(m_folder + "save.sav").size(), 4 + kAutosaveRecordSize);
    const RecoveryCheckResult b = Session(second.Pid()).Check();
    EXPECT_TRUE(b.bStartTimer);
    EXPECT_FALSE(b.deadCopy);
    EXPECT_EQ(IndexPids(m_folder + "save.sav"), (std::vector<int32_t>{first.Pid(), second.Pid()}));
    WriteFile(Session(first.Pid()).CopyPath(), "copy");
    Session(first.Pid()).Cleanup();
    EXPECT_FALSE(fs::exists(Session(first.Pid()).CopyPath()));
    Session(second.Pid()).Cleanup();
    EXPECT_EQ(ReadFile(m_folder + "save.sav").substr(0, 4), Count(0));
}

TEST_F(AutosaveSessionTest, TwoDeadEntriesTakeTwoStarts)
{
    const int32_t dead1 = LeaveDeadInstance();
    const int32_t dead2 = LeaveDeadInstance();
    LiveInstance one;
    LiveInstance two;
    const RecoveryCheckResult first = Session(one.Pid()).Check();
    ASSERT_TRUE(first.deadCopy);
    EXPECT_EQ(*first.deadCopy, Session(dead1).CopyPath());
    EXPECT_EQ(IndexPids(m_folder + "save.sav"), (std::vector<int32_t>{dead2, one.Pid()}));
    const RecoveryCheckResult second = Session(two.Pid()).Check();
    ASSERT_TRUE(second.deadCopy);
    EXPECT_EQ(*second.deadCopy, Session(dead2).CopyPath());
    EXPECT_EQ(IndexPids(m_folder + "save.sav"), (std::vector<int32_t>{one.Pid(), two.Pid()}));

    // Declined: kept aside with a "~"; taken over: under the taker's name.
    Session(one.Pid()).KeepAside(*first.deadCopy);
    EXPECT_TRUE(fs::exists(m_folder + "~save" + std::to_string(dead1) + ".rnx"));
    EXPECT_EQ(Session(two.Pid()).TakeOver(*second.deadCopy), Session(two.Pid()).CopyPath());
    EXPECT_EQ(ReadFile(Session(two.Pid()).CopyPath()), "copy");
}

TEST_F(AutosaveSessionTest, OnlyCopiesDirectlyInTheFolderAreEverTouched)
{
    fs::create_directories(m_folder + "sub");
    const std::string outside = (fs::path(testing::TempDir()) / ("vantor-outside-" + std::to_string(getpid()))).string();
    const std::vector<std::string> paths = {outside, m_folder + "sub/save1.rnx", m_folder + "save1.rnx.bak",
                                            m_folder + "saveX.rnx", m_folder + "../save1.rnx"};
    std::string index = Count(static_cast<int32_t>(paths.size()));
    for (const std::string& path : paths) {
        WriteFile(path, "keep");
        index += Record(DeadPid(), path);
    }
    WriteFile(m_folder + "save.sav", index);
    LiveInstance live;
    for (std::size_t start = 0; start < paths.size(); ++start) {
        const RecoveryCheckResult found = Session(live.Pid()).Check();
        EXPECT_FALSE(found.deadCopy) << start;
        // The dead entries' "copies" are declined and cleaned up as usual.
        Session(live.Pid()).Cleanup();
    }
    for (const std::string& path : paths) {
        EXPECT_EQ(ReadFile(path), "keep") << path;
        fs::remove(path);
    }
    EXPECT_EQ(ReadFile(m_folder + "save.sav").substr(0, 4), Count(0));
}

TEST_F(AutosaveSessionTest, AFolderTooLongForTheFieldGetsNoEntryAndNoCutPath)
{
    std::string deep = m_folder;
    while (deep.size() < kAutosavePathField) {
        deep += std::string(200, 'd') + "/";
    }
    fs::create_directories(deep);
    const CAutosaveSession session(deep, getpid(), platform::CurrentExecutableName());
    const RecoveryCheckResult found = CAutosaveSession(session).Check();
    EXPECT_TRUE(found.bStartTimer);
    EXPECT_TRUE(ParseAutosaveIndex(ReadFile(session.IndexPath())).empty());
}

// --- Saves cut off before their rename -------------------------------------------------

// A run of the program, as a forked child: its start is the fork. The
// child's exit code, 0 when `run` returned true.
template <class Run>
int InNextProgram(Run run)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(run() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A program forked to run `work`, killed with SIGKILL where `work` calls the
// `killHere` it is handed, with everything it holds and started still live.
// The child's pid.
template <class Work>
pid_t KilledWhere(Work work)
{
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        work([&] {
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "w", 1);
            ::pause();
            ::_exit(0);
        });
        ::_exit(1);
    }
    char written = 0;
    EXPECT_EQ(::read(ready[0], &written, 1), 1);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    return pid;
}

// A program killed half-way through writing `bytes` over path, before the
// rename.
void KillASaveOf(const std::string& path, const std::string& bytes)
{
    KilledWhere([&](auto killHere) {
        platform::ReplacementFile file(path);
        file.Write(std::string_view(bytes).substr(0, bytes.size() / 2));
        killHere();
    });
    // The next program starts a few of the kernel's ticks later.
    ::usleep(50000);
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file left long ago, or changed after this test's programs started.
void WriteDated(const std::string& path, std::chrono::seconds fromNow)
{
    WriteFile(path, "left");
    const auto when = std::chrono::system_clock::now() + fromNow;
    const timespec times[2] = {{std::chrono::system_clock::to_time_t(when), 0},
                               {std::chrono::system_clock::to_time_t(when), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(AutosaveSessionTest, ASaveKilledBeforeItsRenameLeavesNothingPastTheNextSaveOrStart)
{
    const std::string folder = m_folder + "plant/";
    fs::create_directories(folder);
    const std::string project = folder + "line.rnx";
    CQY700Doc doc;
    doc.InsertProgramAt(0, "main", kProgramIl);
    SeedPasswordFiller(3);  // every save of the project the same bytes
    ASSERT_EQ(doc.SaveProject(project), 1);
    const std::string whole = ReadFile(project);
    // What must stay: another project's leftover, one still being written
    // (newer than the next program), a link of the leftovers' name, and a
    // file of the autosave folder that is no copy's.
    WriteDated(folder + ".other.rnx.Ab12Cd.tmp", -std::chrono::hours(24 * 365));
    WriteDated(folder + ".line.rnx.Zz99Zz.tmp", std::chrono::hours(1));
    fs::create_symlink(project, folder + ".line.rnx.Ln00Ln.tmp");
    WriteDated(m_folder + ".notes.txt.Ab12Cd.tmp", -std::chrono::hours(24 * 365));
    const std::vector<std::string> kept = FilesIn(folder);

    // The next save of the project.
    KillASaveOf(project, whole + whole);
    EXPECT_EQ(FilesIn(folder).size(), kept.size() + 1);
    EXPECT_EQ(InNextProgram([&] {
                  SeedPasswordFiller(3);
                  return doc.SaveProject(project) == 1;
              }),
              0);
    EXPECT_EQ(FilesIn(folder), kept);
    EXPECT_EQ(ReadFile(project), whole);

    // The next start, with the project among the recent ones, and an
    // autosave copy's save cut off too.
    KillASaveOf(project, whole + whole);
    const CAutosaveSession session = Session(DeadPid());
    KillASaveOf(session.CopyPath(), whole);
    EXPECT_EQ(FilesIn(m_folder).size(), 3u);
    EXPECT_EQ(InNextProgram([&] {
                  RemoveLeftoverSaves({folder + "unrelated.rnx", project}, session);
                  return true;
              }),
              0);
    EXPECT_EQ(FilesIn(folder), kept);
    EXPECT_EQ(FilesIn(m_folder), (std::vector<std::string>{".notes.txt.Ab12Cd.tmp", "plant"}));
    EXPECT_EQ(ReadFile(project), whole);
    CQY700Doc back;
    EXPECT_EQ(back.LoadProject(project), 1);
    SeedPasswordFiller(0);
}

// --- The frame's check ---------------------------------------------------------------

class RecoveryFrame : public RecordingFrameCore {
public:
    void SetFrameTimer(int32_t id, int32_t periodMs) override { timers[id] = periodMs; }
    void KillFrameTimer(int32_t id) override { timers.erase(id); }
    std::map<int32_t, int32_t> timers;
    int opens = 0;

protected:
    void PostOpenCommand() override { ++opens; }
};

class RecoveryCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        m_save = platform::UserFolder() + "save/";
        fs::remove_all(m_save);
        frame.SetPrompts(&script);
        SetMainFrameState(&frame);
    }
    void TearDown() override
    {
        EXPECT_TRUE(script.AllAnswered());
        frame.EndAutosave();
        frame.m_pDoc = nullptr;
        frame.SetPrompts(nullptr);
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
        fs::remove_all(m_save);
    }
    CAutosaveSession Session(int32_t pid) const
    {
        return CAutosaveSession(m_save, pid, platform::CurrentExecutableName());
    }

    platform::SharedLibrary m_lingvar;
    std::string m_save;
    RecoveryFrame frame;
    ScriptedPrompts script;
};

TEST_F(RecoveryCheckTest, TheFirstStartMakesTheFolderAndAnIndexOfThisInstanceAndAsksNothing)
{
    frame.OnRecoveryCheck();
    struct stat status {};
    ASSERT_EQ(::stat(m_save.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    const std::string index = ReadFile(m_save + "save.sav");
    ASSERT_EQ(index.size(), 1008u);
    EXPECT_EQ(IndexPids(m_save + "save.sav"), (std::vector<int32_t>{getpid()}));
    EXPECT_EQ(ParseAutosaveIndex(index)[0].strPath, m_save + "save" + std::to_string(getpid()) + ".rnx");
    EXPECT_TRUE(script.questions.empty());
    EXPECT_EQ(frame.timers, (std::map<int32_t, int32_t>{{CMainFrameState::kTimerAutosave, 300000}}));
    frame.EndAutosave();
    EXPECT_TRUE(frame.timers.empty());
    EXPECT_EQ(ReadFile(m_save + "save.sav").substr(0, 4), Count(0));
}

TEST_F(RecoveryCheckTest, ADeadEntryWithItsCopyAsksAndCancelKeepsTheCopyAside)
{
    fs::create_directories(m_save);
    const int32_t dead = DeadPid();
    AppendEntry(Session(dead));
    WriteFile(Session(dead).CopyPath(), "copy");
    script.answers.push_back(PromptAnswer::Cancel);
    frame.OnRecoveryCheck();
    ASSERT_EQ(script.questions.size(), 1u);
    EXPECT_EQ(script.questions[0], "上一次程序未正常结束,是否打开系统自动存储程序?");
    EXPECT_EQ(frame.opens, 0);
    EXPECT_EQ(frame.m_bRecoveredCopy, 0);
    EXPECT_TRUE(fs::exists(m_save + "~save" + std::to_string(dead) + ".rnx"));
    EXPECT_EQ(IndexPids(m_save + "save.sav"), (std::vector<int32_t>{getpid()}));
}

TEST_F(RecoveryCheckTest, NoAutosaveDuringAPrintPass)
{
    frame.OnRecoveryCheck();
    CQY700Doc doc(&frame);
    doc.InsertProgramAt(0, "main", kProgramLadder);
    doc.SelectProgram(0);
    frame.m_pDoc = &doc;
    const std::string copy = Session(getpid()).CopyPath();
    frame.m_bPrinting = 1;
    frame.RunAutosaveTick();
    EXPECT_FALSE(fs::exists(copy));
    frame.m_bPrinting = 0;
    frame.RunAutosaveTick();
    frame.WaitForAutosaveWrite();
    EXPECT_TRUE(fs::exists(copy));
    CQY700Doc back(&frame);
    EXPECT_EQ(back.LoadProject(copy), 1);
    EXPECT_EQ(back.m_programs.size(), 1u);
    EXPECT_EQ(frame.m_bModified, 0);
    EXPECT_TRUE(frame.m_strProjectPath.empty());
}

// The tick takes the project as it stands and writes it on a thread of
// its own: what is edited after the tick is not in the copy, and the copy
// holds the very bytes a save of that state writes.
TEST_F(RecoveryCheckTest, ATickCopiesTheProjectAsItStoodAtTheTick)
{
    frame.OnRecoveryCheck();
    CQY700Doc doc(&frame);
    doc.InsertProgramAt(0, "main", kProgramLadder);
    doc.InsertProgramAt(1, "\xb1\xc3list", kProgramIl);
    doc.SelectProgram(0);
    doc.m_strTitle = "line 2";
    frame.m_pDoc = &doc;
    SeedPasswordFiller(3);
    const std::string saved = m_save + "saved.rnx";
    ASSERT_EQ(doc.SaveProject(saved), 1);
    SeedPasswordFiller(3);
    frame.RunAutosaveTick();
    doc.InsertProgramAt(2, "later", kProgramLadder);
    doc.m_strTitle = "edited";
    frame.WaitForAutosaveWrite();
    const std::string copy = Session(getpid()).CopyPath();
    EXPECT_EQ(ReadFile(copy), ReadFile(saved));
    CQY700Doc back(&frame);
    ASSERT_EQ(back.LoadProject(copy), 1);
    EXPECT_EQ(back.m_programs.size(), 2u);
    EXPECT_EQ(back.m_strTitle, "line 2");
    SeedPasswordFiller(0);
    frame.m_pDoc = nullptr;
}

// Quitting waits for the copy being written: the close finds it whole and
// takes it away, and a frame ended without its close leaves it whole.
TEST_F(RecoveryCheckTest, QuittingDuringAWriteLeavesAWholeCopyOrNone)
{
    frame.OnRecoveryCheck();
    CQY700Doc doc(&frame);
    doc.InsertProgramAt(0, "main", kProgramLadder);
    doc.SelectProgram(0);
    frame.m_pDoc = &doc;
    const std::string copy = Session(getpid()).CopyPath();
    frame.RunAutosaveTick();
    frame.EndAutosave();
    EXPECT_EQ(FilesIn(m_save), (std::vector<std::string>{"save.sav"}));
    {
        RecoveryFrame other;
        SetMainFrameState(&other);
        other.OnRecoveryCheck();
        other.m_pDoc = &doc;
        other.RunAutosaveTick();
    }
    SetMainFrameState(&frame);
    CQY700Doc back(&frame);
    EXPECT_EQ(back.LoadProject(copy), 1);
    EXPECT_EQ(FilesIn(m_save), (std::vector<std::string>{"save.sav", "save" + std::to_string(getpid()) + ".rnx"}));
    frame.m_pDoc = nullptr;
}

// An instance killed while its copy is written leaves the last whole copy
// or the new one whole, and the next start offers that.
TEST_F(RecoveryCheckTest, AnInstanceKilledDuringAWriteLeavesAWholeCopy)
{
    const pid_t pid = KilledWhere([](auto killHere) {
        RecoveryFrame child;
        SetMainFrameState(&child);
        child.OnRecoveryCheck();
        CQY700Doc doc(&child);
        doc.InsertProgramAt(0, "main", kProgramLadder);
        doc.SelectProgram(0);
        child.m_pDoc = &doc;
        child.RunAutosaveTick();
        child.WaitForAutosaveWrite();
        for (int i = 1; i < 200; ++i)
            doc.InsertProgramAt(i, "unit" + std::to_string(i), kProgramLadder);
        child.RunAutosaveTick();
        killHere();
    });
    script.answers.push_back(PromptAnswer::Cancel);
    frame.OnRecoveryCheck();
    ASSERT_EQ(script.questions.size(), 1u);
    CQY700Doc back(&frame);
    ASSERT_EQ(back.LoadProject(m_save + "~save" + std::to_string(pid) + ".rnx"), 1);
    EXPECT_TRUE(back.m_programs.size() == 1u || back.m_programs.size() == 200u) << back.m_programs.size();
}

// The frame's own entry and copy go with the frame; the dead entry made
// here must not outlive the test, or every later frame would offer it.
class RecoveredCopyTest : public FrameTest {
protected:
    void TearDown() override
    {
        FrameTest::TearDown();
        fs::remove_all(platform::UserFolder() + "save");
    }
};

TEST_F(RecoveredCopyTest, AKilledInstancesProjectComesBackUntitledAndModified)
{
    const std::string save = platform::UserFolder() + "save/";
    QCoreApplication::processEvents();  // the frame's own check
    NewProject(1);
    AppendProgram("second");
    const int32_t dead = DeadPid();
    const CAutosaveSession killed(save, dead, platform::CurrentExecutableName());
    AppendEntry(killed);
    frame->SetModified();
    ASSERT_EQ(frame->m_pDoc->SaveProject(killed.CopyPath()), 1);
    // The next start: OK opens the Open dialog on the copy, now under this
    // instance's name, once the open project's changes were declined.
    script.answers.push_back(PromptAnswer::Yes);
    script.answers.push_back(PromptAnswer::No);
    const std::string own = save + "save" + std::to_string(getpid()) + ".rnx";
    script.openPaths.push_back(own);
    frame->OnRecoveryCheck();
    QElapsedTimer clock;
    clock.start();
    while (script.initialPaths.empty() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(script.initialPaths, (std::vector<std::string>{own}));
    EXPECT_EQ(ProgramNames(), (std::vector<std::string>{"主程序", "second"}));
    EXPECT_TRUE(frame->m_strProjectPath.empty());
    EXPECT_EQ(frame->m_bModified, 1);
    EXPECT_EQ(App().GetRecentProjects()->GetSize(), 0);

    // Save asks for a name, and the project is kept there.
    script.savePaths.push_back(PathOf("kept.rnx"));
    EXPECT_EQ(frame->OnFileSave(), 1);
    EXPECT_EQ(frame->m_strProjectPath, PathOf("kept.rnx"));
}

TEST_F(RecoveredCopyTest, ARecoveredCopyWithItsSfcProgramCurrentOpensAndPaints)
{
    const std::string save = platform::UserFolder() + "save/";
    QCoreApplication::processEvents();  // the frame's own check
    NewProject(0);
    AppendProgram("chart", 0);
    auto& chart = dynamic_cast<CSfcProgram&>(*frame->m_pDoc->m_programs.at(1).pUnit);
    sfctest::PutSequence(*chart.GetChart());
    const int32_t dead = DeadPid();
    const CAutosaveSession killed(save, dead, platform::CurrentExecutableName());
    AppendEntry(killed);
    frame->SetModified();
    ASSERT_EQ(frame->m_pDoc->SaveProject(killed.CopyPath()), 1);
    script.answers.push_back(PromptAnswer::Yes);
    script.answers.push_back(PromptAnswer::No);
    script.openPaths.push_back(save + "save" + std::to_string(getpid()) + ".rnx");
    frame->OnRecoveryCheck();
    QElapsedTimer clock;
    clock.start();
    while (script.initialPaths.empty() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(script.initialPaths.size(), 1u);
    EXPECT_EQ(frame->m_nEditorKind, kEditorSfc);
    const auto* recovered = dynamic_cast<const CSfcProgram*>(frame->m_pDoc->m_programs.at(1).pUnit.get());
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(recovered->GetDocument(), frame->m_pDoc);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->grab().save(QString::fromStdString(ShotPath("recovered-sfc.png"))));
}

} // namespace
