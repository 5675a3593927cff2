#pragma once
// The application object: brings Vantor up in a fixed order (the resource
// library, then the main frame) and takes it down again.

#include "platform/SharedLibrary.h"

#include <QApplication>

#include <memory>
#include <string>

class CMainFrame;

class CQY700App : public QApplication {
    Q_OBJECT

public:
    static constexpr const char* kResourceLibraryName = "liblingvar.so";

    CQY700App(int& argc, char** argv);
    ~CQY700App() override;

    // Start-up with the libraries taken from the program's folder (or from
    // programDir, ending with '/'); false when the program must end, with
    // the reason on stderr.
    bool InitInstance();
    bool InitInstance(const std::string& programDir);

    // Takes down what start-up made: the main frame, then the resource
    // library. Returns the exit code.
    int ExitInstance();

    // Loads Lingvar by file name from the program's folder and makes it the
    // module every text comes from; false when it cannot be loaded.
    bool LoadResourceLibrary();

    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    const std::string& GetProgramDir() const { return m_strProgramDir; }

private:
    std::string m_strProgramDir;
    platform::SharedLibrary m_resourceLibrary;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
