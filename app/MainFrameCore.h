#pragma once
// The main frame without its window: the project file commands, the
// program units and the switching of their editor windows, and the project
// tree. What only the window can do (editor windows, menus, bars, cursors,
// the dialogs of other parts) it leaves to virtual operations that the Qt
// frame overrides; everything the user is asked goes through the prompts.

#include "app/MainFrameState.h"
#include "app/PrintSetupModel.h"
#include "app/TreeItems.h"
#include "app/UserPrompts.h"
#include "document/ProjectWindow.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CDrawContext;
class CQY700Doc;
struct CPrintInfo;
struct ProgramEntry;
struct ListFindHit;

// Editor kinds; the program types use the same numbers.
enum EditorKind : int32_t {
    kEditorNone = -1,
    kEditorIl = 0,
    kEditorLadder = 1,
    kEditorSfc = 2,
    kEditorFbd = 3,
};

enum ShellStringId : int32_t {
    kMsgStopMonitoringFirst = 61471,
    kCaptionSaveFile = 61480,
    kMsgFileModified = 61481,
    kStrTitleSfc = 61584,
    kStrTitleIl = 61585,
    kStrTitleLadder = 61586,
    kStrOpenFilter = 61686,
    kStrSaveFilter = 61687,
    kStrTitleFbd = 62874,
    kMsgConversionFailed = 61685,
};

class CMainFrameCore : public CMainFrameState, public IProjectWindow {
public:
    CMainFrameCore();
    ~CMainFrameCore() override;

    // The prompts every question goes to; the frame's own unless replaced.
    void SetPrompts(IUserPrompts* prompts) { m_pPrompts = prompts; }
    IUserPrompts* GetPrompts() const { return m_pPrompts; }

    // --- The project file -----------------------------------------------------
    void OnFileNew();
    // The Open command of the menu and the toolbar.
    void OnFileOpenMenu();
    void OnFileOpen();
    // Opens the project at path (recent projects, the command line, dropped
    // files). 0 for an empty path, a file that does not load and a model
    // outside the model table; 1 otherwise, also when the user kept the
    // open project.
    int32_t OpenProject(const std::string& path);
    // 1 saved, 0 not saved (no project, no name chosen, the file failed).
    int32_t SaveProject();
    int32_t OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();
    // The file name part of the project's path; empty when it has none.
    std::string GetProjectFileName() const;
    // The close of the frame: false when it must stay open (monitoring, or
    // the user kept a modified project).
    bool OnClose();

    // --- Program units and their editor windows -------------------------------
    void SelectProgram(int32_t index) override;
    int32_t ShowEditor(int32_t kind);
    int32_t CreateEditorView(int32_t kind);
    void CloseEditorFrame(int32_t kind);
    void RefreshCurrentView();
    // Takes a new document whose first program is of `kind`.
    int32_t AttachNewDocument(std::unique_ptr<CQY700Doc> doc, int32_t kind);
    void CloseProject();
    void OnInsertProgram();
    void OnDeleteProgram();
    void OnRenameProgram();
    bool CanDeleteProgram() const;
    bool CanRenameProgram() const;
    // The language changes of the current program: ladder to instruction
    // list, instruction list to ladder, and shown as instruction list or as
    // ladder from any kind.
    void OnConvertLadderToIl();
    void OnConvertIlToLadder();
    void OnShowAsIl();
    void OnShowAsLadder();
    bool CanShowAsIl() const;
    bool CanShowAsLadder() const;
    // The current entry's type, -1 without one.
    int32_t CurrentProgramType() const;

    // --- The project tree -----------------------------------------------------
    CTreeItems& GetProjectTree() { return m_projectTree; }
    void BuildProjectTree();
    void RefreshProgramBranch();
    void SelectProgramTreeItem();
    // What the tree reports: a left press (the item is selected already), a
    // double click on the item of `data` (-1 for empty space), the context
    // menu, the button released over `target` (null for none) and a mouse
    // move over the item of `data`.
    void OnTreeSelect();
    void OnTreeDoubleClick(int32_t data);
    void OnTreeContextMenu();
    void OnTreeDrop(TreeItem* target);
    void OnTreeMouseMove(bool leftButton, int32_t data);

    // --- Device-memory blocks (document/DeviceMemoryCommands.cpp) -----------------
    void OnNewDeviceMemory();
    void OnRenameDeviceMemory();
    void OnDeleteDeviceMemory();
    void OnExportDeviceMemory();
    void OnImportDeviceMemory();
    // Rename, delete and export work on the block item selected in the tree.
    bool IsDeviceMemoryItemSelected() const;

    // --- Program compare with the PLC (document/ProgramCompare.cpp) ------------
    // 32990, enabled while connected: after OK to 61487 reads the PLC's
    // program (its unlock step first), compiles every program and compares
    // the lines; the result, or nothing after a failure was shown.
    std::optional<class CCompareResultDlgModel> RunProgramCompare();
    void OnProgramCompare();
    bool OnUpdateProgramCompare() const { return m_bConnected != 0 && m_pDoc != nullptr; }
    // The result window, modal; the window side shows it.
    virtual void ShowCompareResult(const CCompareResultDlgModel& /*result*/) {}

    // --- Printing (PrintCommands.cpp) ------------------------------------------
    // The project print (57607): each chosen program through its editor,
    // then the comment and the parameter list.
    void OnFilePrint();
    bool OnUpdateFilePrint() const { return HasActiveEditor(); }
    void OnPrintSetup();    // 32883
    void OnPrintPreview();  // 32965
    bool OnUpdatePrintPreview() const { return HasActiveEditor(); }
    // What the setup dialog gave, into the print settings; the date fills a
    // date slot.
    void ApplyPrintSetup(const PrintSetupResult& result, const PrintDate& date);
    // The preview dialog's choice: the flags that make the next preview show
    // the comment or the parameter list.
    void ApplyPreviewChoice(int32_t choice);
    void BuildPrintableList(std::vector<PrintableProgram>& list) const { list = BuildPrintablePrograms(m_pDoc); }
    // The text of a header or footer choice: the date, the page-number
    // marker, the model name, the project's file name; empty for others.
    std::string GetHeaderFooterText(int32_t choice, const PrintDate& date) const;
    std::string GetHeaderFooterText(int32_t choice) const { return GetHeaderFooterText(choice, Today()); }
    // The step range of the current program's job; unchanged without one.
    void GetPrintRange(int32_t& first, int32_t& last) const;
    void GetProgramNames(std::vector<std::string>& names) const;
    void BuildCommentPrintLines();
    // The element comment list and the parameter list as pages
    // (PrintPages.cpp): measuring gives the lines a page holds and the
    // printable height and width (0.1 mm), and, while the frame asks for
    // that list, sets the page count; each page is drawn with them.
    void PrepareCommentPages(CDrawContext& dc, CPrintInfo& info, int32_t& linesPerPage, int32_t& height,
                             int32_t& width);
    void PrintCommentPage(CDrawContext& dc, const CPrintInfo& info, int32_t linesPerPage, int32_t height,
                          int32_t width);
    void PrepareParameterPages(CDrawContext& dc, CPrintInfo& info, int32_t& linesPerPage, int32_t& height,
                               int32_t& width);
    void PrintParameterPage(CDrawContext& dc, const CPrintInfo& info, int32_t linesPerPage, int32_t height,
                            int32_t width);

    // --- Find, replace and list find ----------------------------------------------
    // Makes the hit's program current (with its tree item) and puts the
    // editor on the hit: the line, or the ladder cell.
    void OpenListFindHit(const ListFindHit& hit);
    bool CanFind() const;
    bool CanReplace() const;
    bool CanListFind() const;

    // --- What the document asks -------------------------------------------------
    void ShowMessage(const std::string& text) override;
    void ShowMessageById(int32_t id);

    int32_t m_bPrintingProject = 0;  // a project print runs through the editors

    // --- The PLC link (link/LinkCommands.cpp) ----------------------------------
    void OnPlcConnect();
    void OnPlcRun();
    void OnPlcStop();
    void OnPlcClear();
    void OnStationId();
    void OnRtcSettings();
    void OnCopyPlcToPack();
    void OnCopyPackToPlc();
    void OnMonitor();
    void OnGotoErrorStep();
    bool OnUpdatePlcRunStop() const;
    bool OnUpdatePlcClear() const;
    bool OnUpdateConnectedOnly() const;
    bool OnUpdateConnectedNotJqx() const;
    bool OnUpdateMonitor() const;
    // Ends a modem line after asking; also when the frame closes.
    void HangUpModem();
    void ShowLinkError(const std::string& text) override { ShowMessage(text); }
    IUserPrompts* FramePrompts() const override { return m_pPrompts; }
    // The PLC read (32760) and write (32807) of a whole project; the read
    // gives 1 when every chosen part came. The document dialog (32904).
    int32_t ReadFromPlc();
    void WriteToPlc();
    bool OnUpdatePlcRead() const;
    bool OnUpdatePlcWrite() const;
    void OnPlcDocuments();
    // The window side of the link's commands: the active editor's
    // monitoring switch (it starts or stops), a line of the ladder editor's
    // unit, the simulator's start of a run.
    virtual void ToggleEditorMonitoring() {}
    virtual void SelectLadderLine(int32_t /*line*/) {}
    virtual void PrepareSimulationRun() {}

protected:
    // The window side. Editor windows: one per kind at most.
    virtual bool HasEditorWindow(int32_t /*kind*/) const { return false; }
    // Makes (or brings up) the editor window of the kind, maximised; false
    // when it cannot be made.
    virtual bool OpenEditorWindow(int32_t /*kind*/) { return true; }
    virtual void DestroyEditorWindow(int32_t /*kind*/) {}
    virtual bool HasActiveEditor() const { return false; }
    virtual void SetEditorTitle(int32_t /*kind*/, const std::string& /*title*/) {}
    virtual void ShowEditingToolBars(bool /*sfc*/, bool /*ladder*/) {}
    // The editor of the kind: prints its program, keeps its place before
    // another program becomes current, forgets its undo history, shows the
    // newly current program of its kind.
    virtual void PrintInEditor(int32_t /*kind*/) {}
    // The preview of the editor of the kind; returns when it is closed.
    virtual void PreviewInEditor(int32_t /*kind*/) {}
    // Around a project print: the pages of its programs and lists go to one
    // printer chosen once.
    virtual void BeginPrintBatch() {}
    virtual void EndPrintBatch() {}
    virtual void LeaveEditorProgram(int32_t /*kind*/) {}
    virtual void DiscardEditorHistory(int32_t /*kind*/) {}
    virtual void ShowProgramInEditor(int32_t /*kind*/) {}
    virtual void ShowDocumentMenu(bool /*document*/) {}
    virtual void AddToRecentFileList(const std::string& /*path*/) {}
    virtual void RunAutosaveTick() {}
    virtual void CheckProgramPassword(bool /*allowPrompt*/) {}
    virtual void StopSimulatorClock() {}
    // Ends the document's sync-update mode.
    virtual void EndSyncUpdate();
    virtual void ShowTreeMenu(int32_t /*menu*/) {}
    virtual void SetTreeCursor(int32_t /*cursor*/) {}
    // The tool of the active FBD view; false when there is no such view.
    virtual bool SetFbdTool(int32_t /*tool*/, int32_t /*cursor*/) { return false; }
    virtual int32_t GetFbdTool() const { return -1; }
    virtual void OpenParameterDialog() {}
    virtual void OpenUsedElementList() {}
    // The editor of the kind selects a line of its unit and scrolls it into
    // view; shows its unit's cursor cell, redrawn and scrolled into view.
    virtual void SelectEditorLine(int32_t /*kind*/, int32_t /*line*/) {}
    virtual void RevealEditorCursor(int32_t /*kind*/) {}
    // The block window on block `index` of the list.
    virtual void OpenDeviceMemoryBlock(std::size_t index);

private:
    // The link's commands' shared steps.
    void RunOrStop(bool run);
    bool CheckPackModel(CPlcLink& link);
    bool CheckPackStopped(CPlcLink& link);
    void CopyWithPack(bool toPack);
    std::optional<uint16_t> ReadPlcModel(bool withVersion);
    void AdoptPlcModel(uint16_t model);

    // The steps the file commands share.
    void StopSimulationClock();
    bool RefuseWhileMonitoring();
    // False when the command must end; No clears the modified flag when
    // clearOnNo is set.
    bool OfferToSave(bool clearOnNo);
    void EndSyncUpdateIfOn();
    // A loaded document, with its model row found; false when the model is
    // not in the table.
    bool SetModel(int32_t modelCode);
    void CheckLockedProject();
    void ShowLoadedProject();
    // The document read from path, or null after its failure text was shown.
    std::unique_ptr<CQY700Doc> LoadDocument(const std::string& path);
    void TakeDocument(std::unique_ptr<CQY700Doc> doc, const std::string& path);
    void ShowSavedFileName();

    TreeItem* FindProgramsNode();
    void RenumberProgramItems(TreeItem* programs);
    void MoveProgram(TreeItem* dragged, TreeItem* target);
    void ApplyPaletteItem(int32_t data, bool withCursor);
    // The IL-to-ladder steps once the current program is an instruction list.
    bool ConvertCurrentIlToLadder(const int32_t* showComments);

    std::unique_ptr<CQY700Doc> m_document;
    CTreeItems m_projectTree;
    IUserPrompts* m_pPrompts = nullptr;
};
