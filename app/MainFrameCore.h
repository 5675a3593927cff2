#pragma once
// The main frame without its window: the project file commands, the
// program units and the switching of their editor windows, and the project
// tree. What only the window can do (editor windows, menus, bars, cursors,
// the dialogs of other parts) it asks through pure virtual calls that the Qt
// frame implements; everything the user is asked goes through the prompts.

#include "app/Autosave.h"
#include "app/MainFrameState.h"
#include "app/PrintSetupModel.h"
#include "app/TreeItems.h"
#include "app/UserPrompts.h"
#include "document/ProjectWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

class CDrawContext;
class CLadderProgram;
class CPlcProgram;
class CQY700Doc;
class CQYPlcViewCore;
struct CPrintInfo;
struct ProgramEntry;
struct ListFindHit;
struct PlcInPlaceWrite;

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
    // The file name part of the project's path, as a code-page text; empty
    // when it has none.
    std::string GetProjectFileName() const;
    // The folder a file dialog opens in: the open project's, else the one a
    // file dialog chose last; never the autosave folder. Empty: the user's
    // home. A chosen path's folder becomes the last one (an autosave copy's
    // does not).
    std::string FileDialogFolder() const;
    void RememberFileDialogPath(const std::string& path);
    std::string m_strFileDialogFolder;
    // The close of the frame: false when it must stay open (monitoring, or
    // the user kept a modified project).
    bool OnClose();

    // --- Program units and their editor windows -------------------------------
    void SelectProgram(int32_t index) override;
    // Ctrl+Tab in an editor: the next program becomes current, after the
    // last the first, and the tree selects its item.
    void SelectNextProgram();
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
    void OnShowAsFbd();
    bool CanShowAsIl() const;
    bool CanShowAsLadder() const;
    bool CanShowAsFbd() const;
    // An instruction list turned into an SFC program, and any other kind
    // shown as one.
    void OnConvertIlToSfc();
    void OnShowAsSfc();
    bool CanShowAsSfc() const;
    // The current entry's type, -1 without one.
    int32_t CurrentProgramType() const;

    // --- The project tree -----------------------------------------------------
    CTreeItems& GetProjectTree() { return m_projectTree; }
    void BuildProjectTree();
    void RefreshProgramBranch();
    void SelectProgramTreeItem() override;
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
    virtual void ShowCompareResult(const CCompareResultDlgModel& result) = 0;

    // --- Printing (PrintCommands.cpp) ------------------------------------------
    // The project print (57607): each chosen program through its editor,
    // then the comment and the parameter list.
    void OnFilePrint();
    bool OnUpdateFilePrint() const { return HasActiveEditor(); }
    void OnPrintSetup();    // 32883
    // Before any print setup, an empty job list is every program whole;
    // true when it was filled so.
    bool FillUnchosenPrintJobs();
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

    // --- Timers and the worker slot (app/FrameTimers.cpp) ------------------------
    // Monitoring starts: timer 1 and the first poll pass; each tick starts
    // the next pass once the last one has ended. 1 when the pass started.
    int32_t StartMonitorWorker(WorkerPass pass);
    void OnMonitorTimer();
    // Simulation starts: timer 3 and the first scan, in the same way.
    int32_t StartSimulatorWorker();
    void OnSimulatorTimer();
    // The one-shot timer of a simulation rule, and its tick.
    void StartRuleTimer(int32_t rule, int32_t delayMs);
    void OnRuleTimer(int32_t rule);
    // Timer 5, the link check of a modem line; it stops after a failed check.
    void StartLinkCheckTimer(bool run) override;
    void OnLinkCheckTimer();
    // 1 when the PLC runs, 0 when it stops, -1 on any failure (the reason in
    // the document's link status) or without a project. Not connected shows
    // a message only when asked to: the monitor timer never asks.
    int32_t QueryPlcRunState(bool reportNotConnected = true);
    // A new empty file in the per-user "temp" folder; 1 and its name, or 0.
    int32_t MakeUniqueTempName(std::string& name);

    // --- Autosave and recovery (app/Recovery.cpp) -------------------------------
    // The check at start-up: registers this instance, offers the copy of a
    // dead one, starts the autosave timer.
    void OnRecoveryCheck();
    // The five-minute copy of the open project (also after new and open),
    // written on a thread of its own.
    void RunAutosaveTick();
    // Until the copy a tick started is written, whole or not at all.
    void WaitForAutosaveWrite();
    // At the close: the timer stops, this instance's entry and copy go.
    void EndAutosave();
    // A file of the autosave folder: opened untitled, never listed.
    bool IsAutosaveFile(const std::string& path) const;

    // --- Compile (app/CompileCommand.cpp) -----------------------------------------
    // 32744 (F4): the ladder program in view; in sync-update mode with edits
    // pending, also the in-place write of the edited steps into the PLC.
    void OnCompile();
    bool OnUpdateCompile() const;

    // --- Passwords (app/PasswordCommands.cpp) ------------------------------------
    // 32996 and 32997 on the current program (nothing without one), 32998
    // and 32999 on the project.
    void OnSetProgramPassword();
    void OnDeleteProgramPassword();
    void OnSetProjectPassword();
    void OnDeleteProjectPassword();

    // --- Project commands (app/ProjectCommands.cpp) -------------------------------
    // 32777: an instruction-list text file as a new program at the end.
    void OnImport();
    // 32793: the model dialog, then the document's main-unit data.
    void OnSelectModel();
    bool OnUpdateSelectModel() const;
    // 32818 and 32804, the used-element list; 32759, the parameters: a
    // project with at least one program in an editor window.
    bool OnUpdateProjectLists() const;
    // 32969: monitored values in hexadecimal, while monitoring or simulating.
    void OnHexDisplay() { m_bHexDisplay = m_bHexDisplay != 0 ? 0 : 1; }
    bool OnUpdateHexDisplay() const { return m_bMonitoring != 0 || m_bSimulating != 0; }
    // 32754 and 33008: the help files of the program's folder.
    void OnHelpContents();
    void OnProgrammingManual();
    // A line counted over the instruction lists of all programs in list
    // order: its program becomes current and its editor shows the line.
    void OnGoToGlobalLine(int32_t line);
    // --- The project's reports and texts (document/DocumentCommands.cpp) --------
    // P-label aliases (33003): a project with a program, not in sync-update.
    bool CanEditAliases() const;
    // The memory program (32819): editing allowed and no program locked by
    // its own password; the compile-all runs first, true when it went
    // through every program.
    bool CanShowMemoryProgram() const;
    bool PrepareMemoryProgram();
    // Project information (32750): a project with a file path.
    bool CanShowProjectInfo() const;
    // Removes the comments of elements no program uses (32751), after asking.
    void OnDeleteUnusedComments();
    // Converts the project's texts and the print header and footer texts to
    // Big5 (33007), after offering to save; true when they were converted.
    bool OnConvertTextsToBig5();

    // --- What the document asks -------------------------------------------------
    void ShowMessage(const std::string& text) override;
    void ShowMessageById(int32_t id);
    // The compile command of a program that failed in the compile-all:
    // ladder and FBD through the frame's compile, SFC through its view.
    void RunCompileCommand(int32_t programKind) override;
    // The SFC program is shown; its window selects the cell.
    void SelectSfcCell(int32_t row, int32_t column) override;
    // The chart of the SFC window; null without one.
    virtual CQYPlcViewCore* SfcChartView() const = 0;

    int32_t m_bPrintingProject = 0;  // a project print runs through the editors
    // Pages a project print has printed so far: its pages are numbered on
    // from one program or list to the next.
    int32_t m_nPrintedPages = 0;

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
    // Connect (32763) waits until no element monitor or value-table window is open.
    bool OnUpdatePlcConnect() const;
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
    // Not while monitoring, not on the JQX line (32904).
    bool OnUpdatePlcDocuments() const;
    // Sync update (link/SyncUpdate.cpp): the command 32905 and its rule,
    // which ends the mode wherever it does not apply; one in-place write of
    // the compile (true when the PLC took it, the mode ended otherwise);
    // the end of the mode with the offer to save the PLC's program to flash.
    void OnSyncUpdate();
    bool OnUpdateSyncUpdate() const;
    bool SendSyncUpdate(const PlcInPlaceWrite& plan);
    void SaveProgramToFlash();
    // The PLC memory dump into "Mem.map" (link/MemoryDump.cpp, 33006).
    void OnDumpPlcMemory();
    // The link's and the simulator's steps that tests replace: the active
    // editor's monitoring switch (it starts or stops), the simulator's start
    // of a run.
    virtual void ToggleEditorMonitoring();
    virtual void PrepareSimulationRun();

    // --- The simulator (simulator/SimulatorCommands.cpp) ------------------------
    // The simulate command (32977): switches the simulator on once the
    // project compiled and checked clean, and off again.
    void OnSimulate();
    bool OnUpdateSimulate() const;
    // The graph monitor (32978) needs the link or the simulator.
    bool OnUpdateGraphMonitor() const;
    // The simulation settings (32991), only while the simulator is off; the
    // rules its OK gave become the project's (modified when they differ).
    bool OnUpdateSimSettings() const;
    void ApplySimRules(const std::vector<SimRule>& rules);
    // No thread could be had for the next scan: the simulation ends with a
    // message.
    void OnScanThreadFailed();

    // --- Monitoring (monitor/MonitorCommands.cpp) ---------------------------------
    // An editor started monitoring: the worker is made on the frame's link
    // and its pass handed to timer 1 and the worker slot; the stop ends the
    // running pass and the worker.
    void StartMonitorWorker();
    void StopMonitorWorker();
    // What a pass or a scan handed back, on the window's thread: values go
    // to the editor that monitors; a failure stops its monitoring, then
    // shows the text.
    void OnMonitorValues(const std::vector<MonitorResult>& results);
    void OnMonitorError(const std::string& text);
    // The simulator was switched on or off: the current editor's value rows.
    void NotifySimulationChanged();

protected:
    // The window side. Editor windows: one per kind at most.
    virtual bool HasEditorWindow(int32_t kind) const = 0;
    // Makes (or brings up) the editor window of the kind, maximised; false
    // when it cannot be made.
    virtual bool OpenEditorWindow(int32_t kind) = 0;
    virtual void DestroyEditorWindow(int32_t kind) = 0;
    virtual bool HasActiveEditor() const = 0;
    virtual void SetEditorTitle(int32_t kind, const std::string& title) = 0;
    virtual void ShowEditingToolBars(bool sfc, bool ladder) = 0;
    // The editor of the kind: prints its program, keeps its place before
    // another program becomes current, forgets its undo history, shows the
    // newly current program of its kind.
    virtual void PrintInEditor(int32_t kind) = 0;
    // The preview of the editor of the kind; returns when it is closed.
    virtual void PreviewInEditor(int32_t kind) = 0;
    // Around a project print: the pages of its programs and lists go to one
    // printer chosen once.
    virtual void BeginPrintBatch() = 0;
    virtual void EndPrintBatch() = 0;
    virtual void LeaveEditorProgram(int32_t kind) = 0;
    virtual void DiscardEditorHistory(int32_t kind) = 0;
    virtual void ShowProgramInEditor(int32_t kind) = 0;
    virtual void ShowDocumentMenu(bool document) = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // The recovery check's OK: the Open command, run after the check.
    virtual void PostOpenCommand() = 0;
    // Editing of the current program: off while it or the project is
    // locked; a locked program's password is asked when `allowPrompt` is
    // set, until three wrong entries.
    virtual void CheckProgramPassword(bool allowPrompt);
    virtual void StopSimulatorClock();
    // Ends the document's sync-update mode.
    virtual void EndSyncUpdate();
    virtual void ShowTreeMenu(int32_t menu) = 0;
    virtual void SetTreeCursor(int32_t cursor) = 0;
    // The tool of the active FBD view; false (and -1) when there is no such
    // view.
    virtual bool SetFbdTool(int32_t tool, int32_t cursor) = 0;
    virtual int32_t GetFbdTool() const = 0;
    // The parameter and used-element windows, modal.
    virtual void OpenParameterDialog() = 0;
    virtual void OpenUsedElementList() = 0;
    // Opens a help file with the desktop's viewer; false when it did not.
    virtual bool OpenHelpFile(const std::string& path) = 0;
    // The ladder editor shows its unit's cursor cell, redrawn and scrolled
    // into view.
    virtual void RevealEditorCursor(int32_t kind) = 0;
    // The block window on block `index` of the list.
    virtual void OpenDeviceMemoryBlock(std::size_t index);
    // The PLC state pane.
    virtual void UpdatePlcStatusPane() = 0;

private:
    // The simulator's switch-off: the clock relays and the rule timers stop;
    // timer 3 ends the last scan at its next tick.
    void SwitchSimulatorOff();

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
    // After an open: the capacity message when the programs exceed the PLC's.
    void ShowOverCapacity();
    void ShowSavedFileName();

    TreeItem* FindProgramsNode();
    void RenumberProgramItems(TreeItem* programs);
    void MoveProgram(TreeItem* dragged, TreeItem* target);
    void ApplyPaletteItem(int32_t data, bool withCursor);
    // The IL-to-ladder steps once the current program is an instruction list.
    bool ConvertCurrentIlToLadder(const int32_t* showComments);
    // The current instruction list converted by the document's operation,
    // then shown in that editor with the tree rebuilt; 61685 on failure.
    bool ConvertCurrentIl(int32_t (CQY700Doc::*convert)(), int32_t editor, const int32_t* showComments);
    // The converted current program in that editor, the tree rebuilt.
    void ShowConvertedProgram(int32_t editor, const int32_t* showComments);
    // Compiled, made an instruction list, then converted as above; the
    // program as it was when that fails.
    bool ShowCurrentThroughIl(int32_t (CQY700Doc::*convert)(), int32_t editor);

    void SetRunStatePane(int32_t state);
    void OpenHelp(const char* file, int32_t missingMessage);
    CPlcProgram* CurrentProgramUnit() const;
    PasswordContext CurrentPasswordContext() const;
    void ReshowCurrentProgram();
    // Editing as the locks of the current program and the project have it.
    void SettleEditEnabled();
    void EnableEditingAfterUnlock();
    void ShowUnlockedProject(bool wasLocked);
    void CompileLadder();
    void CompileFbd();
    bool CompileWithinCapacity(const CLadderProgram& unit);
    // `restore` puts back the display once the compile succeeded.
    bool CompileForSyncUpdate(CLadderProgram& unit, const std::function<void()>& restore);
    // The copy the recovery check offered, under this instance's copy name;
    // empty when none waits.
    std::string TakeOverRecoveredCopy();

    std::unique_ptr<CQY700Doc> m_document;
    CTreeItems m_projectTree;
    IUserPrompts* m_pPrompts = nullptr;
    std::string m_strRunStatePane;  // what the timers last wrote to the run-state pane
    std::optional<CAutosaveSession> m_autosave;  // from a recovery check that started the timer
    std::jthread m_autosaveWrite;                // the last tick's copy being written
};
