#pragma once
// What the document tests share: a main frame state of their own, the real
// resource library for texts, and a stand-in unit kind for the languages
// whose units are not built here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MainFrameState.h"
#include "document/ProjectWindow.h"
#include "document/QY700Doc.h"
#include "document/UnitKinds.h"
#include "platform/CodePage.h"
#include "platform/SharedLibrary.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "program/ResourceTexts.h"
#include "tests/support/RecordingFrame.h"

// Records what the document asks of the windows.
class RecordingWindow : public IProjectWindow {
public:
    void ShowMessage(const std::string& text) override { calls.push_back("message " + platform::GbkToUtf8(text)); }
    void SetStatusText(int32_t pane, const std::string& text) override
    {
        calls.push_back("status " + std::to_string(pane) + " " + platform::GbkToUtf8(text));
    }
    void SelectProgram(int32_t index) override { calls.push_back("select " + std::to_string(index)); }
    void SelectProgramTreeItem() override { calls.push_back("tree item"); }
    void SelectErrorLine(int32_t line) override { calls.push_back("line " + std::to_string(line)); }
    void RunCompileCommand(int32_t kind) override { calls.push_back("compile " + std::to_string(kind)); }
    void SelectSfcCell(int32_t row, int32_t column) override
    {
        calls.push_back("sfc cell " + std::to_string(row) + " " + std::to_string(column));
    }
    void CancelLadderSelection() override { calls.push_back("cancel ladder selection"); }
    void FocusMainFrame() override { ++focuses; }
    void RedrawCurrentEditor() override { calls.push_back("redraw"); }
    void ShowErrorList(const std::vector<std::string>& texts) override
    {
        std::string joined = "errors";
        for (const std::string& text : texts)
            joined += " [" + platform::GbkToUtf8(text) + "]";
        calls.push_back(joined);
    }

    std::vector<std::string> calls;
    int focuses = 0;
};

class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lingvar.Load(std::string(VANTOR_BIN_DIR) + "/liblingvar.so")) << m_lingvar.LastError();
        SetResourceModule(&m_lingvar);
        SetMainFrameState(&m_frame);
    }
    void TearDown() override
    {
        SetMainFrameState(nullptr);
        SetResourceModule(nullptr);
        for (int32_t kind = 0; kind < 4; ++kind)
            OverrideUnitKind(kind, nullptr);
    }

    // A project of the model code, made the way the new-project command does.
    std::unique_ptr<CQY700Doc> NewDocument(int32_t modelCode = 0, RecordingWindow* window = nullptr)
    {
        m_frame.m_nModelCode = modelCode;
        auto doc = std::make_unique<CQY700Doc>(window);
        m_frame.m_pDoc = doc.get();
        return doc;
    }

    static std::string Utf8(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

    platform::SharedLibrary m_lingvar;
    RecordingFrameState m_frame;
};

// A unit whose body is its lines, for the SFC and FBD kinds whose own unit
// classes are not part of these tests.
void UsePlainUnitsFor(std::initializer_list<int32_t> kinds);

// No unit at all for the kinds, as for a language this program does not
// have: its programs get no unit, a file holding one does not load.
void UseNoUnitsFor(std::initializer_list<int32_t> kinds);
