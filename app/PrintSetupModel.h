#pragma once
// The print setup and preview dialogs without their windows: the content
// tree with its check boxes and step ranges, the margins, the header and
// footer choices, the preview choice. The dialogs show these models; tests
// drive them directly.

#include "app/PrintLayout.h"
#include "app/PrintSettings.h"
#include "app/TreeItems.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CMainFrameState;
class CQY700Doc;

// One program as the content tree offers it.
struct PrintableProgram {
    static constexpr std::size_t kNameSize = 31;

    std::string strName;  // at most 31 bytes
    int32_t nFirst = -1;  // the full print range; -1 and -1 for none (SFC)
    int32_t nLast = -1;
    int32_t nIndex = 0;   // in the program list
    int32_t nType = 0;    // 0 IL, 1 ladder, 2 SFC, 3 FBD
    int32_t bSelected = 0;

    bool operator==(const PrintableProgram&) const = default;
};

// One entry a program, in list order: an instruction list ranges over its
// steps, a ladder up to its last compiled step + 1 (0 without a network),
// an FBD program 0 to 0, an SFC program over no range.
std::vector<PrintableProgram> BuildPrintablePrograms(const CQY700Doc* doc);

// String numbers of the setup dialogs.
enum PrintSetupStringId : int32_t {
    kMsgStepsOutOfRange = 61554,
    kMsgNoProgramChosen = 61677,
    kStrChoiceDate = 61529,
    kStrChoicePageNumber = 61530,
    kStrChoiceModel = 61531,
    kStrChoiceCustom = 61532,
    kStrChoiceProgramName = 61533,
    kStrItemElementComments = 61650,
    kStrItemOutputComments = 61651,
    kStrItemBlockComments = 61652,
    kStrItemCommentList = 62819,
    kStrTabContent = 62698,
    kStrTabMargins = 62699,
    kStrTabHeaderFooter = 62700,
    kMsgEnterNumber = 61713,
    kMsgMarginsTooWide = 63170,
};

// Item data of the content tree.
enum PrintTreeData : int32_t {
    kPrintTreeProject = 0,
    kPrintTreePrograms = 1,
    kPrintTreeFirstProgram = 2,
    kPrintTreeParameters = 2000,
    kPrintTreeComments = 2100,
    kPrintTreeElementComments = 2101,
    kPrintTreeOutputComments = 2102,
    kPrintTreeBlockComments = 2103,
    kPrintTreeCommentList = 2104,
};

// The five content flags, in the order of PrintSettings.
struct PrintContentFlags {
    int32_t bElementComments = 0;
    int32_t bCommentList = 0;
    int32_t bOutputComments = 0;
    int32_t bBlockComments = 0;
    int32_t bParameters = 0;

    bool operator==(const PrintContentFlags&) const = default;
};

// What to print: the tree of the project, its programs, the comment kinds
// and the parameters, each with a check box, and the step range of the
// selected program.
class CPrintContentModel {
public:
    // Builds the tree from the frame's remembered branch states, the print
    // settings' jobs and flags, and the programs as printable.
    void Init(const CMainFrameState& frame, std::vector<PrintableProgram> programs);

    CTreeItems& Tree() { return m_tree; }
    const CTreeItems& Tree() const { return m_tree; }

    // After a click in the tree: a branch whose check box changed passes its
    // state to everything below it; the selected program offers its range.
    void OnTreeClick(TreeItem* item);
    // Every program, comment kind and the parameters; not the branches.
    void OnCheckAll() { SetLeafChecks(true); }
    void OnUncheckAll() { SetLeafChecks(false); }
    // The range typed for the selected program: 0 when taken, else the
    // message number it is refused with (the fields show the old range).
    int32_t OnApplyRange(int32_t first, int32_t last);
    // Records the checks into the frame's branch states, the programs'
    // selected flags and the content flags.
    void OnOK(CMainFrameState& frame);

    bool IsRangeEnabled() const { return m_nRangeEntry >= 0; }
    int32_t GetFirst() const { return m_nFirst; }
    int32_t GetLast() const { return m_nLast; }
    const std::vector<PrintableProgram>& FullList() const { return m_full; }
    const std::vector<PrintableProgram>& WorkingList() const { return m_working; }
    const PrintContentFlags& Flags() const { return m_flags; }
    TreeItem* ProgramItem(std::size_t index) const;

private:
    void SetLeafChecks(bool checked);
    void PassCheckDown(TreeItem* branch, bool& remembered, bool below);
    std::string ProgramText(const PrintableProgram& entry, int32_t first, int32_t last) const;

    CTreeItems m_tree;
    std::vector<PrintableProgram> m_full;
    std::vector<PrintableProgram> m_working;  // the chosen ranges, -1/-1 for whole programs
    int32_t m_nFirst = 0;
    int32_t m_nLast = 0;
    int32_t m_nRangeEntry = -1;  // the working entry whose range shows, -1 none
    bool m_bProject = false;     // remembered branch states
    bool m_bPrograms = false;
    bool m_bComments = false;
    PrintContentFlags m_flags;
};

// The page margins in centimetres.
class CPrintMarginModel {
public:
    void Init(const PrintSettings& settings);
    // Takes typed margins: 0 when taken, else the message number.
    int32_t Accept(float top, float bottom, float left, float right, const PrintPaper& paper);

    float fTop = 1.5f;
    float fBottom = 1.5f;
    float fLeft = 1.5f;
    float fRight = 1.5f;
};

// One content per part: the header's three slots and the footer's three.
class CPrintHeaderFooterModel {
public:
    static constexpr std::array<int32_t, 5> kChoices = {kStrChoiceDate, kStrChoicePageNumber, kStrChoiceModel,
                                                        kStrChoiceProgramName, kStrChoiceCustom};
    enum Part : int32_t { kHeader = 0, kFooter = 1 };

    void Init(const PrintSettings& settings);
    // A row of the content list (0 to 4) becomes the current choice.
    void SelectContent(int32_t row);
    void SelectSlot(int32_t slot);
    void SwitchPart(int32_t part);
    // The current choice goes into the selected slot of the current part
    // and the part's other slots are cleared; a custom text is kept for the
    // settings, which take it when the dialog ends with OK.
    void Apply();

    int32_t GetSlot() const { return m_nSlot; }
    int32_t GetPart() const { return m_nPart; }
    int32_t GetChoice() const { return m_nChoice; }
    const std::string& GetText() const { return m_strText; }
    void SetText(const std::string& text) { m_strText = text; }
    const std::array<int32_t, 3>& HeaderChoices() const { return m_headerChoices; }
    const std::array<int32_t, 3>& FooterChoices() const { return m_footerChoices; }
    const std::optional<std::array<std::string, 3>>& CustomHeaderTexts() const { return m_customHeader; }
    const std::optional<std::array<std::string, 3>>& CustomFooterTexts() const { return m_customFooter; }

private:
    std::array<int32_t, 3>& Choices() { return m_nPart == kHeader ? m_headerChoices : m_footerChoices; }
    void ShowPart(const std::array<int32_t, 3>& choices, const std::array<std::string, 3>& texts);

    int32_t m_nSlot = 0;
    int32_t m_nPart = kHeader;
    int32_t m_nChoice = 0;
    std::string m_strText;
    std::array<int32_t, 3> m_headerChoices{};
    std::array<int32_t, 3> m_footerChoices{};
    std::array<std::string, 3> m_headerTexts;  // the settings' texts, shown for a custom slot
    std::array<std::string, 3> m_footerTexts;
    std::optional<std::array<std::string, 3>> m_customHeader;
    std::optional<std::array<std::string, 3>> m_customFooter;
};

// What the setup dialog gives on OK.
struct PrintSetupResult {
    std::vector<PrintJob> jobs;
    PrintContentFlags flags;
    float fTop = 1.5f;
    float fBottom = 1.5f;
    float fRight = 1.5f;
    float fLeft = 1.5f;
    std::array<int32_t, 3> headerChoices{};
    std::array<int32_t, 3> footerChoices{};
    std::optional<std::array<std::string, 3>> customHeaderTexts;
    std::optional<std::array<std::string, 3>> customFooterTexts;
};

// The three pages of the print setup dialog.
class CPrintSetupModel {
public:
    void Init(const CMainFrameState& frame, std::vector<PrintableProgram> programs);
    // The sheet's OK, after the margins were taken: records the content
    // page's checks in the frame and gives the result.
    PrintSetupResult Finish(CMainFrameState& frame);

    CPrintContentModel content;
    CPrintMarginModel margins;
    CPrintHeaderFooterModel headerFooter;
};

// What to preview: 0 the program, 1 the comment list, 2 the parameter list;
// a list not chosen for printing cannot be chosen.
class CPrintPreviewModel {
public:
    void Init(const PrintSettings& settings);
    bool CanChoose(int32_t choice) const;
    void SetChoice(int32_t choice);
    int32_t GetChoice() const { return m_nChoice; }

private:
    int32_t m_nChoice = 0;
    bool m_bCommentList = false;
    bool m_bParameters = false;
};
