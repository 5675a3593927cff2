#pragma once
// The application object: brings Vantor up in a fixed order (the recent
// projects, the resource library, the main frame, the command line, the
// link settings and error texts) and takes it down again.

#include "app/RecentFiles.h"
#include "app/ui/TypeAheadFilter.h"
#include "platform/SharedLibrary.h"

#include <QApplication>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <string>

class CMainFrame;
class IUserPrompts;

class CQY700App : public QApplication {
    Q_OBJECT

public:
    static constexpr const char* kResourceLibraryName = "liblingvar.so";
    // The program's icon, in its folder; the desktop entry names it "vantor".
    static constexpr const char* kIconFileName = "vantor.png";
    // The folder of the settings file under the user's settings folder
    // (~/.config/vantor/vantor.conf), and the file's name.
    static constexpr const char* kSettingsFolder = "vantor";
    static constexpr const char* kSettingsName = "vantor";

    CQY700App(int& argc, char** argv);
    ~CQY700App() override;

    // Start-up with the libraries taken from the program's folder (or from
    // programDir, ending with '/') and the project named by the first
    // argument; false when the program must end, with the reason on stderr.
    bool InitInstance();
    bool InitInstance(const std::string& programDir, const QStringList& arguments = {});

    // Takes down what start-up made: the statement services' message
    // reporter, the main frame, then the resource library; writes the
    // recent projects. Returns the exit code.
    int ExitInstance();

    // Loads Lingvar by file name from the program's folder and makes it the
    // module every text comes from; false when it cannot be loaded.
    bool LoadResourceLibrary();

    // Opens the project through the main frame; the frame's document, null
    // when none is open.
    class CQY700Doc* OpenDocumentFile(const std::string& path);
    void AddToRecentFileList(const std::string& path);
    // The recent project of command 57616 to 57619.
    void OnRecentProject(int command);
    void OnAppAbout();

    // The prompts a main frame made from now on answers with (tests); null
    // gives it its own windows.
    void SetPrompts(IUserPrompts* prompts) { m_pPrompts = prompts; }

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    const std::string& GetProgramDir() const { return m_strProgramDir; }
    CRecentFileList* GetRecentProjects() const { return m_pRecentProjects.get(); }

    // The room a message box keeps for its title bar: the title measured in
    // the desktop's title font (bold and larger where the desktop names
    // none), beside the icon and the buttons, so the title shows whole.
    static int TitleBarWidth(const QString& title);

protected:
    // Widens every message box to its title bar as it shows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadRecentProjects();
    void WriteRecentProjects();

    std::string m_strProgramDir;
    // Qt's own texts (file, print and colour dialogs) in Chinese, like the rest.
    QTranslator m_qtTranslator;
    // Keys typed while a dialog a key opened takes the keyboard.
    CTypeAheadFilter m_typeAhead;
    platform::SharedLibrary m_resourceLibrary;
    std::unique_ptr<CRecentFileList> m_pRecentProjects;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    IUserPrompts* m_pPrompts = nullptr;
};

// The running application object.
CQY700App* GetApp();
