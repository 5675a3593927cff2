// The two manuals: shipped beside the program, opened from the Help menu by
// the desktop's handler for the file, a missing one or one that nothing
// opens said as before, and installed with the program.

#include "FrameFixture.h"

#include "document/DocumentTexts.h"
#include "tests/support/RecordingFrame.h"

#include <QDesktopServices>
#include <QMenuBar>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Resource strings are GBK, while the recorded messages are UTF-8, so the expected text is
// converted too. The resource module must be set before this is called.
std::string Text(int32_t id) { return platform::GbkToUtf8(LoadDocumentString(id)); }

const std::filesystem::path kHelpFolder = std::filesystem::path(VANTOR_BIN_DIR) / "help";

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so the checks on
// its content fail.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Stands for the desktop's handler: records what it is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    // Qt calls this by its name through the meta-object, so it has to stay a slot that takes one
    // QUrl. That is also why the moc output is included at the end.
    void Open(const QUrl& url) { urls.push_back(url); }
};

class HelpManualsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The handler is set for the whole process and takes every file URL, so no real viewer
        // starts. TearDown removes it while the recorder still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        FrameTest::TearDown();
    }
    void Choose(int command)
    {
        // Goes through the menu entry instead of RunCommand, so that a command absent from the
        // menu fails.
        QAction* entry = MenuEntry(frame->menuBar(), command);
        ASSERT_NE(entry, nullptr) << command;
        entry->trigger();
    }

    UrlRecorder recorder;
};

TEST_F(HelpManualsTest, TheHelpMenuOpensEachManualBesideTheProgram)
{
    NewProject(1);
    Choose(32754);
    Choose(33008);
    const auto url = [](const char* file) { return QUrl::fromLocalFile(QString::fromStdString((kHelpFolder / file).string())); };
    EXPECT_EQ(recorder.urls, (std::vector<QUrl>{url("index.html"), url("ProgrammingManual.html")}));
    EXPECT_TRUE(script.messages.empty());

    // A program folder without them: each command says which is missing.
    frame->m_strProgramDir = folder.string() + "/";
    Choose(32754);
    Choose(33008);
    // Still the two from before: a missing manual is never passed to the handler, and the user
    // gets a message instead.
    EXPECT_EQ(recorder.urls.size(), 2u);
    EXPECT_EQ(script.messages, (std::vector<std::string>{Text(62717), Text(62885)}));
}

TEST_F(HelpManualsTest, EveryPageTheUserManualLinksToShipsBesideIt)
{
    // Stops at a quote or #, so "ladder.html#top" gives "ladder.html", while a link that is only
    // "#top" does not match. A web address would be looked for as a file here and fail.
    const std::regex link("href=\"([^\"#]+)");
    for (const auto& page : std::filesystem::directory_iterator(kHelpFolder)) {
        if (page.path().extension() != ".html") {
            continue;
        }
        const std::string html = ReadFile(page.path());
        EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos) << page.path();
        for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it) {
            EXPECT_TRUE(std::filesystem::exists(kHelpFolder / (*it)[1].str())) << page.path() << " -> " << (*it)[1];
        }
    }
    // The contents page leads to a page for every menu and editor.
    const std::string index = ReadFile(kHelpFolder / "index.html");
    for (const char* page : {"project.html", "ladder.html", "il.html", "sfc.html", "fbd.html", "link.html",
                             "monitor.html", "simulator.html", "wizards.html", "printing.html",
                             "ProgrammingManual.html"}) {
        EXPECT_NE(index.find(std::string("href=\"") + page + "\""), std::string::npos) << page;
    }
}

// The frame's core with a handler that opens nothing.
class HelpFrame : public RecordingFrameCore {
public:
    void ShowMessage(const std::string& text) override { messages.push_back(platform::GbkToUtf8(text)); }
    void ToggleEditorMonitoring() override {}
    std::vector<std::string> messages;

protected:
    void RedrawCurrentEditor() override {}
    void UpdatePlcStatusPane() override {}
};

TEST(HelpFiles, AManualNothingOpensIsSaidAsAMissingOne)
{
    // There is no fixture here, so the library with the texts is loaded by hand and must be set
    // before a message is made.
    platform::SharedLibrary lingvar;
    ASSERT_TRUE(lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << lingvar.LastError();
    SetResourceModule(&lingvar);
    HelpFrame frame;
    frame.m_strProgramDir = std::string(VANTOR_BIN_DIR) + "/";
    frame.OnHelpContents();
    frame.OnProgrammingManual();
    // With helpFileOpens still unset, both files exist and are asked for, yet each also gives its
    // message.
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"help " + (kHelpFolder / "index.html").string(),
                                                     "help " + (kHelpFolder / "ProgrammingManual.html").string()}));
    EXPECT_EQ(frame.messages, (std::vector<std::string>{Text(62717), Text(62885)}));
    frame.helpFileOpens = true;
    frame.OnHelpContents();
    // The count stays at two, since a manual that opens adds no message.
    EXPECT_EQ(frame.messages.size(), 2u);
    // Cleared before lingvar goes out of scope, so that the global pointer does not outlive the
    // library.
    SetResourceModule(nullptr);
}

} // namespace

#include "HelpManualsTest.moc"
