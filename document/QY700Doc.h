#pragma once
// The project document: the ordered program list with its units, the
// element comments, the PLC parameters and expansion chain, the P-label
// aliases, the document table, title and comment, and the choices of the
// next PLC write. The project's print settings, device-memory blocks,
// simulation rules, value tables and project password live in the main
// frame's state and are saved with the project.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/ProjectRecords.h"
#include "link/PlcFrames.h"
#include "link/PlcPassword.h"
#include "program/ByteStream.h"
#include "program/PlcProgram.h"

class CBooleanProgram;
class CFBDProgram;
class CLadderProgram;
class CSfcProgram;
class CByteReader;
class CByteWriter;
class CCommentStore;
class CIlToFbdConverter;
class CIlToLadderConverter;
class CIlToSfcConverter;
class CMainFrameState;
class CPlcLink;
class IProjectWindow;
struct IlError;
struct ProjectSettings;
struct PlcInPlaceWrite;

// Raised by the compile and the compile-all: the ladder view's next command
// update puts its placing tool back to the selection tool and lowers it.
extern int32_t g_bResetLadderTool;

// Program kinds of the list.
enum ProgramKind : int32_t {
    kProgramIl = 0,
    kProgramLadder = 1,
    kProgramSfc = 2,
    kProgramFbd = 3,
};

// One entry of the program list. Copies share the unit.
struct ProgramEntry {
    int32_t nType = kProgramIl;
    std::shared_ptr<CPlcProgram> pUnit;
    std::string strName;  // at most 255 bytes in the project file
    int32_t nOrder = 0;   // equal to the entry's index after every list operation
};

class CQY700Doc {
public:
    static constexpr std::size_t kDocumentTableSize = 130;
    static constexpr std::size_t kLatchRangeCount = 10;
    static constexpr std::size_t kAdModeBytes = 32;  // 64 analog input channels, two a byte
    static constexpr std::size_t kDaModeBytes = 6;   // 12 analog output channels

    // Takes the model, its main unit and the latched-range defaults from
    // the main frame's state (`GetMainFrameState`), when there is one.
    explicit CQY700Doc(IProjectWindow* window = nullptr);
    virtual ~CQY700Doc();
    CQY700Doc(const CQY700Doc&) = delete;
    CQY700Doc& operator=(const CQY700Doc&) = delete;

    // A new project: one instruction-list program named by string 62701,
    // current. Returns 1.
    int32_t OnNewDocument();

    // --- The program list ---------------------------------------------------
    // Inserts an empty unit of the type before entry `position` (at the end
    // when position is past it); neither renumbers nor changes the current
    // entry. A type without a unit class gets no unit.
    void InsertProgramAt(int32_t position, const std::string& name, int32_t type);
    // Inserts behind entry n (-1: behind the last) with the insert dialog's
    // choice: 0 SFC, 1 ladder, 2 instruction list, 3 FBD. Gives the new index.
    int32_t InsertNewProgram(int32_t n, const std::string& name, int32_t choice);
    // Removes entry n and its unit. A current entry behind it keeps being
    // current; when n itself was current no program is current afterwards.
    void DeleteProgram(int32_t n);
    void DeleteAllPrograms();
    void RenumberPrograms();
    int32_t SelectProgram(uint32_t n);
    int32_t ReselectProgram(uint32_t n);
    void SetCurrentIndex(uint32_t n);

    // The unit being edited; for an SFC program the one its chart's current
    // cell carries.
    CBooleanProgram* GetCurrentIlProgram() const;
    CLadderProgram* GetCurrentLadderProgram() const;
    // Non-zero when a step of one of the project's SFC units is the element
    // the text names ("S20").
    int32_t IsStepUsedInSfc(const std::string& element) const;
    CFBDProgram* GetCurrentFbdProgram() const;
    // The entry's unit, null for an index outside the list.
    CPlcProgram* GetUnit(int32_t n) const;

    // Every unit's used elements, in list order; with `shown`, only those of
    // the units it accepts.
    void CollectUsedElements(NameList& named, NameList& covered,
                             const std::function<bool(const CPlcProgram&)>& shown = {}) const;

    CCommentStore* GetCommentStore() const { return m_pComments.get(); }
    void EnsureCommentStore();
    // Sets the comment display of every unit of the list.
    void ShowComments(int32_t on);

    CIlToLadderConverter* GetIlToLadderConverter() const { return m_pIlToLadder.get(); }
    void EnsureIlToLadderConverter();
    void EnsureIlToFbdConverter();
    void EnsureIlToSfcConverter();
    // Whether a line holds a real-number instruction older PLCs lack.
    bool ContainsFloatInstruction(const IlLines& lines) const;

    void SetErrorText(const std::string& text) { m_strCompileError = text; }
    void SetErrorTextById(int32_t id);

    // --- The main unit and the expansion chain ------------------------------
    int32_t MainInputCount() const { return m_mainUnit.nInputLast; }
    int32_t MainFirstInput() const { return m_mainUnit.nInputFirst; }
    int32_t MainOutputCount() const { return m_mainUnit.nOutputLast; }
    int32_t MainFirstOutput() const { return m_mainUnit.nOutputFirst; }
    std::string ModelName() const { return m_mainUnit.Name(); }
    // The main unit's record for a model of the table (kind -1, analog 0).
    void SetMainUnit(const MainUnitModel& model, const std::string& name);

    // Renumbers every module of the chain behind the main unit.
    void AssignExpansionIo();
    void UpdateExpansionIo() { AssignExpansionIo(); }
    // 1 when the chain fits the main unit of the frame's model code.
    int32_t CheckExpansionLimits() const;
    int32_t CheckExpansionLimits(int32_t modelCode) const;
    // Insert a catalogue module at slot j (0 = behind the main unit), or
    // remove the module at slot j: numbers, channel modes, analog counters
    // and end positions follow. False, changing nothing, for a kind outside
    // the catalogue or a slot outside the chain.
    bool InsertModule(int32_t j, int32_t kind);
    bool RemoveModule(int32_t j);
    // Counts the analog modules and channels of the chain afresh.
    void RecountAnalogModules();

    // 1 when every element name exists on the JQX line's device map (an
    // empty name passes), else 0.
    static int32_t CheckRestrictedElements(const std::vector<std::string>& names);

    // The 4-bit mode of analog input channel n (1 to 64) and output channel
    // n (1 to 12); channel 1 is the low nibble of byte 0.
    int32_t GetAdMode(int32_t channel) const;
    void SetAdMode(int32_t channel, int32_t mode);
    int32_t GetDaMode(int32_t channel) const;
    void SetDaMode(int32_t channel, int32_t mode);

    // --- The project file ---------------------------------------------------
    // Reads the file into this document and the main frame's project
    // settings; 1 on success. On failure nothing changes but
    // m_strFileError, which says why.
    int32_t LoadProject(const std::string& path);
    // Writes the project to a new file renamed over `path`; 1 when it was
    // saved, 0 when not (the old file stays whole).
    int32_t SaveProject(const std::string& path);
    // The same, streamed to the file with the frame's settings given, and
    // silent: false when it was not saved.
    bool WriteProjectFile(const std::string& path, const ProjectSettings& settings);
    // The file's content taken for a writer on another thread: quickly, its
    // texts without their padding; false as WriteProject. WriteContentFile
    // writes it as WriteProjectFile writes a file, and touches no document,
    // so any thread may run it.
    bool TakeProjectContent(const ProjectSettings& settings, CDeferredBytes& content);
    static bool WriteContentFile(const std::string& path, const CDeferredBytes& content);

    // The file as bytes, and back: what LoadProject and SaveProject do
    // around the file itself. WriteProject fails only for a unit whose kind
    // cannot be stored. ReadProject fills this document, which must be
    // fresh, and `settings`; it returns 0 for a file refused, or for one
    // read to its end with an invalid password record.
    bool WriteProject(const ProjectSettings& settings, std::vector<uint8_t>& bytes);
    bool WriteProject(const ProjectSettings& settings, CByteWriter& out);
    int32_t ReadProject(CByteReader& in, ProjectSettings& settings);

    // --- Compile-all and checks ---------------------------------------------
    // When the compile-all (32735) and the error check (32903) are enabled.
    bool OnUpdateCmdCompileAll() const { return !m_programs.empty() && !m_bSyncUpdate; }
    bool OnUpdateErrorCheck(bool monitoring) const { return !m_bSyncUpdate && !monitoring; }
    int32_t CompileAll();
    void OnCompileAll();
    int32_t CompileCurrentProgram();
    // Whether the programs together hold more steps than the program
    // capacity, by the steps their lines hold now: the PLC write refuses
    // such a project.
    bool HasProgramOverCapacity() const;
    // Checks the entries' lines as one program: 0 a blocking error, 2 only
    // warnings with a double output while the project differs from the
    // PLC, 1 otherwise. The findings go to the frame's m_errors.
    int32_t CheckProgramList(const std::vector<ProgramEntry>& programs);
    void OnErrorCheck();
    int32_t CheckProgramConvertible();
    // Appends the X and Y elements the programs use that neither the main
    // unit nor a module provides; 0 when it appended any, else 1.
    int32_t CollectUnallocatedIo(NameList& unallocated) const;

    // --- Project texts (ProjectTexts.cpp) ----------------------------------------
    // The elements the programs name, then the covered ones they lack.
    NameList CollectMergedUsedElements() const;
    // Keeps the comments of the elements the programs name or cover only.
    void DeleteUnusedComments();
    // The project's texts from GB2312 to Big5: program names, the comment
    // texts of instruction-list and ladder units, element comments, aliases.
    void ConvertProjectTexts();

    // --- Program kind conversions (ProgramConversion.cpp) ---------------------
    // Each works on the current entry: the new unit is built first and takes
    // the entry's place, with the old unit's password, only when its own
    // compile gives back the old unit's statements (KeptStatements); 0 when
    // nothing was converted, the entry as it was.
    int32_t ConvertIlToLadder();
    int32_t ConvertIlToFbd();
    // The units built from an instruction list, compiled and holding their
    // compile; null when the converter refuses the list or the unit does
    // not compile back to it.
    std::unique_ptr<CLadderProgram> BuildLadderProgram(const IlLines& lines);
    std::shared_ptr<CFBDProgram> BuildFbdProgram(const IlLines& lines);
    // Compiles the ladder unit first; a failed compile leaves its error text.
    int32_t ConvertLadderToIl();
    // The IL entry becomes an SFC one: its step-ladder sections charts, the
    // lines around them ladder or instruction-list blocks.
    int32_t ConvertIlToSfc();
    // An SFC unit of the document made of the instruction list, its editing
    // chart laid out; the lines and password are the list's.
    std::unique_ptr<CSfcProgram> MakeSfcFromIl(const CPlcProgram& il);
    // A ladder, SFC or FBD entry becomes an instruction-list one holding the
    // lines the unit was last compiled to.
    int32_t ConvertCurrentToIl();
    // The compiled current entry made an instruction list (an FBD
    // one without the NOP behind each network), then converted by
    // `convert`; when that fails the entry is what it was.
    int32_t ConvertCurrentThroughIl(int32_t (CQY700Doc::*convert)());

    // --- The PLC password (link/DocumentPasswords.cpp) -------------------------
    // Each works on the frame's link; a failure leaves its text in
    // m_strLinkStatus. The state (word 0xF0EA), or -1.
    int32_t ReadPasswordState();
    // The level (word 0xF0EB), 0 when it cannot be read.
    int32_t ReadPasswordLevel();
    // Before an operation on a PLC that may be protected: asks for the
    // password when the rule needs it and unlocks the PLC. 1 to go on; 0 when
    // the operation must end, with the reason in m_strLinkStatus (the
    // cancel text when the dialog was cancelled).
    // With keepPassword, an entered password and the state's level are kept
    // as the frame's PLC password pair.
    int32_t UnlockPlc(UnlockRule rule, int32_t cancelTextId, bool keepPassword = false);
    // The PLC menu's password commands (32962 set, 32963 unlock, 32964
    // delete), enabled while the link is connected.
    void OnPlcPasswordSet();
    void OnPlcPasswordUnlock();
    void OnPlcPasswordDelete();
    static bool OnUpdatePlcPassword();
    // The frame's link, copied into m_pLink; null (with 61486) when not
    // connected.
    CPlcLink* TakeConnectedLink();

    // --- PLC transfers (link/*Transfer.cpp, link/PlcDocumentDialog.cpp) -----------
    // Each returns 1, or 0 with the reason in m_strLinkStatus; a read
    // replaces its part of the project only when all of it came.
    int32_t WriteProgramToPlc();
    int32_t ReadProgramFromPlc();
    int32_t WritePlcComments();
    int32_t ReadPlcComments();
    int32_t WriteParametersToPlc();
    int32_t ReadParametersFromPlc();
    int32_t WriteDeviceMemoryToPlc();
    int32_t ReadDeviceMemoryFromPlc();
    int32_t WriteDocumentToPlc();
    int32_t ReadDocumentFromPlc();
    // Appends the code words of the instruction lines (2 bytes each, high
    // first) and advances the position by their count: 1; 0 when a line does
    // not encode (the position is then that line's index); -1 past the
    // program capacity.
    int32_t EncodeProgramToCode(const IlLines& lines, std::vector<uint8_t>& code, int32_t& position);
    // The unit a program read brings for a block of `words` code words
    // (2 bytes each, high first) marked with the editor type: that kind
    // when its lines convert, else an instruction list. False when the code
    // does not decode.
    bool MakeUnitFromCode(const uint8_t* code, std::size_t words, int32_t type, ProgramEntry& entry);
    // Sync update (link/SyncUpdate.cpp). The compare reads the PLC's whole
    // program into `lines` (instruction lines, MATH blocks folded) and its
    // block sizes into m_anPlcProgramLengths; the block flag tells a block
    // whose flags have both low bits set. The in-place write sends one plan
    // of the compile. Each 1, or 0 with the reason in m_strLinkStatus.
    int32_t CompareProgramWithPlc(IlLines& lines, int32_t& blockFlag);
    int32_t WriteProgramInPlace(const PlcInPlaceWrite& plan);
    // The memory dump's reading steps (link/MemoryDump.cpp): each appends
    // what the PLC sends to the frame's transfer buffer and shows its own
    // failure; the documents are read and kept nowhere.
    void DumpPlcParameters();
    void DumpPlcProgram();
    void DumpPlcComments();
    void DumpPlcDocuments();
    void DumpPlcDeviceTable();
    // 1 when the range is one the open model line's PLC has.
    int32_t CheckDeviceRange(int32_t kind, int32_t first, int32_t last) const;
    // The session value of the last program or parameter write.
    int32_t m_nSessionByte = 0;

    // --- Members -------------------------------------------------------------
    std::vector<PLabelAlias> m_aliases;
    std::string m_strDateStamp;
    std::string m_strFileError;
    // Set by a load that met password records of another writer's
    // scrambling and opened without those passwords.
    int32_t m_bPasswordsRemoved = 0;
    // The project's password record as the file held it (see
    // CPlcProgram::m_loadedPasswordRecord).
    std::vector<uint8_t> m_loadedPasswordRecord;
    // The text fields of the file as another writer left them, for the
    // save of what was not edited.
    CTextFieldMemory m_textFields;
    int32_t m_nOutputEnd = 0;
    int32_t m_nInputEnd = 0;
    int32_t m_nModuleOptionValue = 0;
    int32_t m_nModuleOptionChoice = 1;
    int32_t m_nModuleOptionMode = 1;
    int32_t m_bWriteDeviceMemory = 0;
    std::vector<DeviceMemoryBlock> m_blocksToWrite;
    std::vector<DeviceMemoryBlock> m_deviceMemoryBlocks;
    int32_t m_bSilentSave = 0;
    int32_t m_bPlcUnlocked = 0;
    int32_t m_nAdCommonChoice = 0;
    std::array<uint8_t, kDaModeBytes> m_abDaModes{};
    std::array<uint8_t, kAdModeBytes> m_abAdModes{};
    int32_t m_nNewDaChannels = 0;
    int32_t m_nNewAdModules = 0;
    int32_t m_nOldDaChannels = 0;
    int32_t m_nOldAdModules = 0;
    int32_t m_bWriteFileRegisters = 0;
    std::vector<std::string> m_documentTable = std::vector<std::string>(kDocumentTableSize);
    int32_t m_bAllCompiled = 0;
    std::array<int32_t, 8> m_anPlcProgramLengths{};
    std::vector<std::string> m_latchRanges;
    int32_t m_bSyncUpdate = 0;
    std::string m_strComment;
    std::string m_strTitle;
    ExpansionModule m_mainUnit;
    std::vector<ExpansionModule> m_modules;
    int32_t m_bWriteParameters = 0;
    int32_t m_bTransferComments = 0;
    int32_t m_bWritePrograms = 0;
    std::vector<ProgramEntry> m_programsToWrite;
    std::string m_strLinkStatus;
    int32_t m_nProgramCapacity = 0;
    int32_t m_nCommentCapacity = 0;
    CPlcLink* m_pLink = nullptr;  // not owned
    std::vector<ProgramEntry> m_programs;
    CSfcProgram* m_pCurSfc = nullptr;  // the current entry's unit, in the member of its kind
    CBooleanProgram* m_pCurIl = nullptr;
    CLadderProgram* m_pCurLadder = nullptr;
    CPlcProgram* m_pCurFbd = nullptr;
    std::unique_ptr<CCommentStore> m_pComments;
    std::unique_ptr<CIlToLadderConverter> m_pIlToLadder;
    std::unique_ptr<CIlToFbdConverter> m_pIlToFbd;  // made on first use
    std::unique_ptr<CIlToSfcConverter> m_pIlToSfc;
    std::string m_strCompileError;
    int32_t m_nCurProgram = -1;
    ProjectFileHeader m_header;
    IProjectWindow* m_pWindow = nullptr;  // not owned; null shows nothing

private:
    // The session start of a transfer (function 103) in `frame`: the
    // session byte, or -1 when the PLC's model could not be read.
    int32_t BuildSessionStart(PlcFrame& frame, bool read);
    // The start of a read of the PLC's programs: the block count (refused
    // with its text) and the session; the session byte, or -1 with the
    // reason in m_strLinkStatus.
    int32_t StartProgramRead(CPlcLink& link, int32_t& count);
    // A dump step's link after its unlock step; null after its failure was
    // shown.
    CPlcLink* BeginDumpStep(UnlockRule rule, bool keepPassword);
    // A ladder unit drawn anew from its lines, keeping its comment display.
    bool RebuildLadder(CLadderProgram& unit);
    // The 24 analog registers from 0x6378, and back.
    std::vector<uint16_t> AnalogRegisters() const;
    void TakeAnalogRegisters(const uint16_t* words);
    // Sends a password frame: true when the PLC took it; else the reason
    // (the transaction's text, or refusedTextId) is shown.
    bool SendPasswordOrShow(const std::string& password, uint16_t code, int32_t refusedTextId);
    // A password command's start: the PLC's password state, or -1 after
    // its failure was shown.
    int32_t BeginPasswordCommand();

    CQY700Doc(CQY700Doc&&) = default;
    CQY700Doc& operator=(CQY700Doc&&) = default;
    // Takes over the project of a document read from a file, keeping this
    // document's window, link and save choice.
    void TakeProject(CQY700Doc&& fresh);

    // Every unit of the list points at this document, whatever made it.
    void AdoptUnits();
    void ClearCurrentUnits();
    void SetCurrentUnit(int32_t n);
    // The running positions the chain starts from: inputs, outputs, analog
    // inputs, analog outputs.
    std::array<int32_t, 4> ChainStart() const;
    std::array<int32_t, 4> PositionsAfter(int32_t slot) const;
    void SetEndPositionsFromChain();
    void ShowMessage(const std::string& text) const;
    // The unit compiled by its kind's compile gives back the statements of
    // `source`; a ladder's networks are compiled from its cells.
    bool CompilesBackTo(CPlcProgram& unit, int32_t kind, const IlLines& source);
    void SwapInCurrent(ProgramEntry& entry, int32_t type, std::shared_ptr<CPlcProgram> unit);
    bool CompileProgram(int32_t index);
    // The unit's own compile, or its kind's; sets the compile error text.
    int32_t CompileUnit(const ProgramEntry& entry);
    void ReportCompileFailure(int32_t index);
};
