#include "app/ui/QY700App.h"

#include "app/ui/MainFrame.h"
#include "platform/Paths.h"
#include "program/ResourceTexts.h"

#include <iostream>

CQY700App::CQY700App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Vantor"));
}

CQY700App::~CQY700App() { ExitInstance(); }

bool CQY700App::InitInstance() { return InitInstance(platform::ProgramFolder()); }

bool CQY700App::InitInstance(const std::string& programDir) {
    if (m_pMainFrame || m_resourceLibrary.IsLoaded()) {
        ExitInstance(); // a second start-up begins from nothing
    }
    m_strProgramDir = programDir;
    if (!m_strProgramDir.empty() && m_strProgramDir.back() != '/') {
        m_strProgramDir.push_back('/');
    }
    if (!LoadResourceLibrary()) {
        return false;
    }
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->Create()) {
        std::cerr << "Vantor: the main window could not be created\n";
        return false;
    }
    m_pMainFrame = std::move(frame);
    m_pMainFrame->showMaximized();
    return true;
}

int CQY700App::ExitInstance() {
    m_pMainFrame.reset();
    if (GetResourceModule() == &m_resourceLibrary) {
        SetResourceModule(nullptr);
    }
    m_resourceLibrary.Unload();
    return 0;
}

bool CQY700App::LoadResourceLibrary() {
    const std::string path = m_strProgramDir + kResourceLibraryName;
    if (m_strProgramDir.empty() || !m_resourceLibrary.Load(path)) {
        std::cerr << "Vantor: cannot load the resource library " << path;
        if (!m_resourceLibrary.LastError().empty()) {
            std::cerr << " (" << m_resourceLibrary.LastError() << ")";
        }
        std::cerr << "\n";
        return false;
    }
    SetResourceModule(&m_resourceLibrary);
    return true;
}
