#pragma once
// A started Vantor whose questions a script answers, with helpers that read
// the project tree and make projects the way a user does.

#include "ScriptedPrompts.h"

#include "app/ProjectTree.h"
#include "app/ui/MainFrame.h"
#include "app/ui/QY700App.h"
#include "document/QY700Doc.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

inline CQY700App& App() { return *GetApp(); }

// The entry of the command in the menus of a menu bar or menu, null when
// none has it.
inline QAction* MenuEntry(QWidget* menu, int command) {
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            if (QAction* found = MenuEntry(action->menu(), command)) {
                return found;
            }
        } else if (action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        App().SetPrompts(&script);
        ASSERT_TRUE(App().InitInstance(VANTOR_BIN_DIR));
        frame = App().GetMainFrame();
        ASSERT_NE(frame, nullptr);
        while (App().GetRecentProjects()->GetSize() > 0) {
            App().GetRecentProjects()->Remove(0);
        }
        // Other test runs on the machine use the same names: the process id
        // keeps the folders apart.
        folder = std::filesystem::path(testing::TempDir()) /
                 ("vantor-" + std::to_string(getpid()) + "-" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    void TearDown() override {
        EXPECT_TRUE(script.AllAnswered()) << "the script has answers left";
        App().ExitInstance();
        App().SetPrompts(nullptr);
        QApplication::processEvents();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    // A new project of the program kind (0 IL, 1 ladder, 2 FBD) for the model.
    void NewProject(int32_t kind = 0, const std::string& model = "ZB05-20MR") {
        script.newProjects.push_back(NewProjectChoice{kind, model});
        frame->OnFileNew();
        ASSERT_NE(frame->m_pDoc, nullptr);
    }

    // Appends a program behind the last one, through the tree's insert command.
    void AppendProgram(const std::string& name, int32_t choice = 2) {
        SelectItem(kTreePrograms);
        script.newPrograms.push_back(NewProgramChoice{name, choice});
        frame->OnInsertProgram();
    }

    void SaveAs(const std::string& path) {
        script.savePaths.push_back(path);
        frame->OnFileSaveAs();
    }

    TreeItem* ItemOf(int32_t data) { return frame->GetProjectTree().FindItemByData(data); }
    void SelectItem(int32_t data) {
        TreeItem* item = ItemOf(data);
        ASSERT_NE(item, nullptr) << data;
        frame->GetProjectTree().SelectItem(item);
    }

    // The program items under the programs node: "name:data" each.
    std::vector<std::string> ProgramItems() {
        std::vector<std::string> items;
        if (TreeItem* node = ItemOf(kTreePrograms)) {
            for (const auto& child : node->children) {
                items.push_back(platform::GbkToUtf8(child->strText) + ":" + std::to_string(child->nData));
            }
        }
        return items;
    }

    std::vector<std::string> ProgramNames() {
        std::vector<std::string> names;
        if (frame->m_pDoc != nullptr) {
            for (const ProgramEntry& entry : frame->m_pDoc->m_programs) {
                names.push_back(platform::GbkToUtf8(entry.strName));
            }
        }
        return names;
    }

    ScriptedPrompts script;
    CMainFrame* frame = nullptr;
    std::filesystem::path folder;
};
