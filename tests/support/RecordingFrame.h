#pragma once
// The main frame without a window, for tests, benchmarks and fuzz targets:
// every call the frame makes to its window is answered here and recorded,
// so that a test sees what a user would have seen. A test that needs an
// answer of its own overrides that one call.
//
// Texts are recorded as UTF-8. The link's two message calls may come from
// a worker thread and are kept under a lock.

#include "app/MainFrameCore.h"
#include "platform/CodePage.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The window side both share: the timers and the link's messages.
template <class Frame>
class RecordingTimersAndMessages : public Frame {
public:
    void SetFrameTimer(int32_t id, int32_t periodMs) override { timers[id] = periodMs; }
    void KillFrameTimer(int32_t id) override
    {
        timers.erase(id);
        killed.push_back(id);
    }
    void ShowLinkMessage(const std::string& text) override
    {
        const std::lock_guard lock(m_linkMutex);
        linkMessages.push_back(platform::GbkToUtf8(text));
    }

    std::map<int32_t, int32_t> timers;  // running timers and their periods
    std::vector<int32_t> killed;
    std::vector<std::string> linkMessages;

protected:
    std::mutex m_linkMutex;
};

// The shared state alone: also its link errors, its link check and its prompts.
class RecordingFrameState : public RecordingTimersAndMessages<CMainFrameState> {
public:
    void ShowLinkError(const std::string& text) override
    {
        const std::lock_guard lock(m_linkMutex);
        linkErrors.push_back(platform::GbkToUtf8(text));
    }
    void StartLinkCheckTimer(bool run) override { linkChecks.push_back(run); }
    IUserPrompts* FramePrompts() const override { return prompts; }

    std::vector<std::string> linkErrors;
    std::vector<bool> linkChecks;
    IUserPrompts* prompts = nullptr;  // what FramePrompts gives
};

// The whole frame: its editor windows are a set of kinds, every other
// window call a line of `calls` in the order made.
class RecordingFrameCore : public RecordingTimersAndMessages<CMainFrameCore> {
public:
    // What the document asks.
    void SetStatusText(int32_t pane, const std::string& text) override { panes[pane] = platform::GbkToUtf8(text); }
    void FocusMainFrame() override { Record("focus"); }
    void SelectErrorLine(int32_t line) override { Record("line " + std::to_string(line)); }
    void CancelLadderSelection() override { Record("cancel ladder selection"); }
    void RedrawCurrentEditor() override { Record("redraw"); }
    void ShowErrorList(const std::vector<std::string>& texts) override
    {
        std::vector<std::string> shown;
        for (const std::string& text : texts) {
            shown.push_back(platform::GbkToUtf8(text));
        }
        errorLists.push_back(shown);
        Record("error list");
    }

    void ShowCompareResult(const CCompareResultDlgModel& /*result*/) override { Record("compare result"); }
    CQYPlcViewCore* SfcChartView() const override { return sfcChart; }
    CQYPlcViewCore* sfcChart = nullptr;  // what SfcChartView gives

    // The calls made, oldest first, with what each named.
    std::vector<std::string> calls;
    bool Called(const std::string& call) const
    {
        for (const std::string& made : calls) {
            if (made == call) {
                return true;
            }
        }
        return false;
    }
    std::set<int32_t> editors;                    // the kinds whose windows exist
    std::map<int32_t, std::string> panes;         // status-bar panes
    std::vector<std::vector<std::string>> errorLists;
    bool helpFileOpens = false;                   // what OpenHelpFile answers

protected:
    bool HasEditorWindow(int32_t kind) const override { return editors.count(kind) != 0; }
    bool OpenEditorWindow(int32_t kind) override
    {
        editors.insert(kind);
        Record("open editor " + std::to_string(kind));
        return true;
    }
    void DestroyEditorWindow(int32_t kind) override
    {
        editors.erase(kind);
        Record("close editor " + std::to_string(kind));
    }
    bool HasActiveEditor() const override { return !editors.empty(); }
    void SetEditorTitle(int32_t kind, const std::string& title) override
    {
        Record("title " + std::to_string(kind) + " " + platform::GbkToUtf8(title));
    }
    void ShowEditingToolBars(bool sfc, bool ladder) override
    {
        Record(std::string("toolbars") + (sfc ? " sfc" : "") + (ladder ? " ladder" : ""));
    }
    void PrintInEditor(int32_t kind) override { Record("print " + std::to_string(kind)); }
    void PreviewInEditor(int32_t kind) override { Record("preview " + std::to_string(kind)); }
    void BeginPrintBatch() override { Record("begin print batch"); }
    void EndPrintBatch() override { Record("end print batch"); }
    void LeaveEditorProgram(int32_t kind) override { Record("leave " + std::to_string(kind)); }
    void DiscardEditorHistory(int32_t kind) override { Record("discard history " + std::to_string(kind)); }
    void ShowProgramInEditor(int32_t kind) override { Record("show program " + std::to_string(kind)); }
    void ShowDocumentMenu(bool document) override { Record(document ? "document menu" : "no-document menu"); }
    void AddToRecentFileList(const std::string& path) override { Record("recent " + path); }
    void PostOpenCommand() override { Record("post open"); }
    void ShowTreeMenu(int32_t menu) override { Record("tree menu " + std::to_string(menu)); }
    void SetTreeCursor(int32_t cursor) override { Record("tree cursor " + std::to_string(cursor)); }
    bool SetFbdTool(int32_t tool, int32_t /*cursor*/) override
    {
        Record("fbd tool " + std::to_string(tool));
        return false;
    }
    int32_t GetFbdTool() const override { return -1; }
    void OpenParameterDialog() override { Record("parameters"); }
    void OpenUsedElementList() override { Record("used elements"); }
    bool OpenHelpFile(const std::string& path) override
    {
        Record("help " + path);
        return helpFileOpens;
    }
    void RevealEditorCursor(int32_t kind) override { Record("reveal cursor " + std::to_string(kind)); }
    void UpdatePlcStatusPane() override { Record("plc status pane"); }

    void Record(std::string call) { calls.push_back(std::move(call)); }
};
