/*
 * Runs the application's life from start-up to exit and owns the resource library, the main frame
 * and the recent project list. InitInstance loads the library before it creates the frame, and
 * ExitInstance destroys the frame before it unloads the library. The recent projects are read from
 * the settings at start, changed in memory while the program runs and written back at exit. Paths
 * are kept as bytes in the file system's encoding, so they pass through QFile::encodeName or
 * decodeName wherever they meet a QString.
 */
#include "app/ui/QY700App.h"

#include "app/Autosave.h"
#include "app/LinkSettings.h"
#include "app/ui/MainFrame.h"
#include "app/ui/UiText.h"
#include "platform/Paths.h"
#include "program/BooleanParser.h"
#include "program/ResourceTexts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <iostream>

namespace {

constexpr int kStrAboutTitle = 63101;
constexpr int kStrAboutText = 63102;
constexpr int kStrOk = 63118;
// Set on a message box once its title bar has its room.
constexpr const char* kTitleRoomProperty = "vantorTitleRoom";
// The folder a file dialog chose last, kept from one run to the next.
constexpr const char* kFileDialogFolderKey = "Settings/FileDialogFolder";

// QSettings cannot be copied, so the object is built directly in the caller's place. Each call
// gives a new one on the same settings, and its changes are written at the latest when it is
// destroyed.
QSettings Profile() {
    return QSettings(QString::fromLatin1(CQY700App::kSettingsFolder), QString::fromLatin1(CQY700App::kSettingsName));
}

// The index counts from zero and the stored key from one: n = 0 gives entry 1.
QString EntryKey(std::size_t n) {
    return QString::asprintf(CRecentFileList::kEntryFormat, static_cast<int>(n + 1));
}

// The statement services show their load failure through the frame.
void ShowMessageOfStatementServices(int32_t id) {
    // The cast gives null both when there is no frame state and when it is of another type; the
    // message then goes to stderr, turned from GBK into UTF-8.
    if (auto* frame = dynamic_cast<CMainFrameCore*>(GetMainFrameState())) {
        frame->ShowMessageById(id);
    } else {
        std::cerr << "Vantor: " << platform::GbkToUtf8(CResourceTexts::GetInstance()->LoadString(id)) << "\n";
    }
}

} // namespace

// Null before the application object exists, or when it is of another class.
CQY700App* GetApp() { return qobject_cast<CQY700App*>(QCoreApplication::instance()); }

CQY700App::CQY700App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Vantor"));
    setOrganizationName(QString::fromLatin1(kSettingsFolder));
    // A filter on the application object sees the events of the objects in its thread, which is
    // how eventFilter learns of each message box without its creator's help.
    installEventFilter(this);
    installNativeEventFilter(&m_typeAhead);
    // Without the translation file Qt's own texts stay untranslated and start-up goes on.
    if (m_qtTranslator.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        installTranslator(&m_qtTranslator);
    }
}

// The frame is a widget and must be destroyed while the QApplication still exists. After an
// explicit ExitInstance this second call finds no frame and no recent list, so it writes nothing.
CQY700App::~CQY700App() { ExitInstance(); }

int CQY700App::TitleBarWidth(const QString& title) {
    // The icon and the three buttons of a title bar, with their margins.
    constexpr int kDecoration = 160;
    // The desktop's title font where its theme names one; else the bold,
    // larger font most window managers use.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    // A title font equal to the application font is taken to mean that the theme names none.
    if (font == QApplication::font()) {
        font.setBold(true);
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * 1.25);
        } else {
            // A font sized in pixels reports a point size of -1, so the same quarter is added in
            // whole pixels: 13 becomes 65 / 4 = 16.
            font.setPixelSize(font.pixelSize() * 5 / 4);
        }
    }
    return QFontMetrics(font).horizontalAdvance(title) + kDecoration;
}

bool CQY700App::eventFilter(QObject* watched, QEvent* event) {
    // A message box sizes itself to its text when it shows; a spacer as wide
    // as the title bar needs keeps a short text from cutting a long title.
    if (event->type() == QEvent::Show) {
        auto* box = qobject_cast<QMessageBox*>(watched);
        auto* grid = box != nullptr ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
        // An unset property reads as 0, so a box that is hidden and shown again gets no second
        // spacer.
        if (grid != nullptr && box->property(kTitleRoomProperty).toInt() == 0) {
            const int room = TitleBarWidth(box->windowTitle());
            box->setProperty(kTitleRoomProperty, room);
            // rowCount() is the index of the first free row; the spacer spans all the columns
            // there, so it sets the least width of the whole grid without moving the text or
            // buttons.
            grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                          grid->columnCount());
        }
    }
    return QApplication::eventFilter(watched, event);
}

// mid(1) drops the program's own name.
bool CQY700App::InitInstance() { return InitInstance(platform::ProgramFolder(), arguments().mid(1)); }

bool CQY700App::InitInstance(const std::string& programDir, const QStringList& arguments) {
    // Either test is enough, because an earlier start may have loaded the library and then failed
    // to create the frame.
    if (m_pMainFrame || m_resourceLibrary.IsLoaded()) {
        ExitInstance(); // a second start-up begins from nothing
    }
    m_strProgramDir = programDir;
    // File names are appended directly, so /opt/app must become /opt/app/. An empty folder stays
    // empty, and LoadResourceLibrary refuses it.
    if (!m_strProgramDir.empty() && m_strProgramDir.back() != '/') {
        m_strProgramDir.push_back('/');
    }
    ReadRecentProjects();
    std::vector<std::string> projects = m_pRecentProjects->Paths();
    // The project of the command line may not be among the recent ones. It is added to a copy for
    // the clean-up only, not to the recent list.
    if (!arguments.isEmpty()) {
        projects.push_back(QFile::encodeName(arguments.front()).toStdString());
    }
    RemoveLeftoverSaves(projects, CAutosaveSession::ForThisProcess());
    ReadProjectCodePageSetting();
    // The program's own icon ships beside it; every window takes it.
    setWindowIcon(QIcon(QFile::decodeName((m_strProgramDir + kIconFileName).c_str())));
    if (!LoadResourceLibrary()) {
        return false;
    }
    CBooleanParser::SetMessageReporter(ShowMessageOfStatementServices);
    // The frame stays local until Create succeeds; on failure it is destroyed here and
    // m_pMainFrame remains null.
    auto frame = std::make_unique<CMainFrame>();
    if (m_pPrompts != nullptr) {
        frame->SetPrompts(m_pPrompts);
    }
    frame->m_strProgramDir = m_strProgramDir;
    const QString folder = Profile().value(QLatin1String(kFileDialogFolderKey)).toString();
    frame->m_strFileDialogFolder = QFile::encodeName(folder).toStdString();
    if (!frame->Create()) {
        std::cerr << "Vantor: the main window could not be created\n";
        return false;
    }
    m_pMainFrame = std::move(frame);
    m_pMainFrame->setWindowIcon(windowIcon());
    m_pMainFrame->setAcceptDrops(true);
    // No argument opens no project.
    OpenDocumentFile(arguments.isEmpty() ? std::string() : QFile::encodeName(arguments.front()).toStdString());
    m_pMainFrame->showMaximized();
    g_linkSettings = ReadLinkSettings(platform::UserFolder() + kLinkSettingsFileName);
    m_pMainFrame->m_errorTexts = ReadErrorTexts(m_strProgramDir + kErrorTextsFileName);
    // Comes last, so that the command states are worked out with the project, link settings and
    // error texts in place.
    m_pMainFrame->UpdateCommandUi();
    return true;
}

int CQY700App::ExitInstance() {
    // The reporter speaks through the frame, so it is taken away first.
    CBooleanParser::SetMessageReporter(nullptr);
    if (m_pMainFrame) {
        // The folder lives in the frame and must be saved before the frame is reset.
        Profile().setValue(QLatin1String(kFileDialogFolderKey),
                           QFile::decodeName(m_pMainFrame->m_strFileDialogFolder.c_str()));
    }
    m_pMainFrame.reset();
    // A module that someone else has set meanwhile is left in place; ours must be withdrawn before
    // it is unloaded.
    if (GetResourceModule() == &m_resourceLibrary) {
        SetResourceModule(nullptr);
    }
    m_resourceLibrary.Unload();
    // Written after the frame is gone, so entries added while it closes are still kept.
    WriteRecentProjects();
    return 0;
}

bool CQY700App::LoadResourceLibrary() {
    const std::string path = m_strProgramDir + kResourceLibraryName;
    // The empty folder is tested first, so that Load is not tried with a bare file name.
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

CQY700Doc* CQY700App::OpenDocumentFile(const std::string& path) {
    if (!m_pMainFrame) {
        return nullptr;
    }
    m_pMainFrame->OpenProject(path);
    return m_pMainFrame->m_pDoc;
}

// Without effect before start-up and after ExitInstance, when there is no list.
void CQY700App::AddToRecentFileList(const std::string& path) {
    if (m_pRecentProjects) {
        m_pRecentProjects->Add(path);
    }
}

void CQY700App::OnRecentProject(int command) {
    if (!m_pMainFrame || !m_pRecentProjects) {
        return;
    }
    // The offset from the first command is the list index: with 57616 as the first, 57618 gives 2.
    const auto n = static_cast<std::size_t>(command - CRecentFileList::kFirstCommand);
    // A copy, because opening the project may reorder the list.
    const std::string path = m_pRecentProjects->Get(n);
    m_pMainFrame->m_bSyncedWithPlc = 0;
    const int32_t result = m_pMainFrame->OpenProject(path);
    // Only a project that did not open leaves the list (one whose model is
    // unknown opens all the same); a save on the way may have moved the
    // entries, so the path is looked up again.
    const bool opened = m_pMainFrame->m_pDoc != nullptr && m_pMainFrame->m_strProjectPath == path;
    // A result other than 0 keeps the entry even when the project is not open.
    if (result == 0 && !opened) {
        const auto& paths = m_pRecentProjects->Paths();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] == path) {
                // Removing shifts the entries that paths refers to, so the loop must end here.
                m_pRecentProjects->Remove(i);
                break;
            }
        }
    }
}

void CQY700App::OnAppAbout() {
    QMessageBox box(QMessageBox::Information, LoadQString(kStrAboutTitle), LoadQString(kStrAboutText),
                    QMessageBox::Ok, m_pMainFrame.get());
    box.button(QMessageBox::Ok)->setText(LoadQString(kStrOk));
    box.exec();
}

void CQY700App::ReadRecentProjects() {
    m_pRecentProjects = std::make_unique<CRecentFileList>();
    QSettings profile = Profile();
    profile.beginGroup(QString::fromLatin1(CRecentFileList::kSection));
    std::vector<std::string> paths;
    // A missing key reads as an empty path and is still pushed, so the vector has kSize places and
    // later entries keep their position.
    for (std::size_t n = 0; n < CRecentFileList::kSize; ++n) {
        paths.push_back(QFile::encodeName(profile.value(EntryKey(n)).toString()).toStdString());
    }
    m_pRecentProjects->Assign(paths);
}

void CQY700App::WriteRecentProjects() {
    if (!m_pRecentProjects) {
        return;
    }
    QSettings profile = Profile();
    profile.beginGroup(QString::fromLatin1(CRecentFileList::kSection));
    for (std::size_t n = 0; n < CRecentFileList::kSize; ++n) {
        const std::string path = m_pRecentProjects->Get(n);
        if (path.empty()) {
            // Clearing the key keeps an entry of an earlier run from coming back at the next
            // start.
            profile.remove(EntryKey(n));
        } else {
            profile.setValue(EntryKey(n), QFile::decodeName(path.c_str()));
        }
    }
    // With the list gone, another call returns at once instead of writing again.
    m_pRecentProjects.reset();
}
