/*
 * Prepares the choices of the print setup and preview dialogs and collects them again, without any
 * window code. The printable list feeds the content tree, Init copies the settings into the three
 * pages, and Finish reads the check boxes back and hands out one result. Finish writes only the
 * branch states into the frame; jobs, flags, margins and slots travel in the result. A program has
 * the same index in m_full, in m_working and among the children of the programs branch, and the
 * three must stay in step.
 */
#include "app/PrintSetupModel.h"

#include "app/MainFrameState.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "ladder/LadderProgram.h"
#include "platform/CodePage.h"
#include "program/BooleanProgram.h"

#include <algorithm>
#include <cmath>

namespace {

// The content tree's branch labels are the program's own texts, in Big5.
std::string Big5(const char* utf8) { return platform::Utf8ToBig5(utf8); }

// Sums the steps of instruction lines only: instructions of 1, 2 and 1 steps with another kind of
// line between them give 4.
int32_t IlStepCount(const CPlcProgram& unit) {
    int32_t steps = 0;
    for (const IlLine& line : unit.m_lines) {
        if (line.IsInstruction()) {
            steps += line.steps;
        }
    }
    return steps;
}

// Takes the end from the last compiled network alone, so a lastStep of 41 gives 42. A null unit
// and a unit of another class both come out of the dynamic_cast as null and give 0.
int32_t LadderPrintEnd(const CPlcProgram* unit) {
    const auto* ladder = dynamic_cast<const CLadderProgram*>(unit);
    if (ladder == nullptr || ladder->m_compiledNetworks.empty()) {
        return 0;
    }
    return ladder->m_compiledNetworks.back().lastStep + 1;
}

} // namespace

std::vector<PrintableProgram> BuildPrintablePrograms(const CQY700Doc* doc) {
    std::vector<PrintableProgram> list;
    if (doc == nullptr) {
        return list;
    }
    for (std::size_t i = 0; i < doc->m_programs.size(); ++i) {
        const ProgramEntry& entry = doc->m_programs[i];
        PrintableProgram program;
        program.strName = platform::CutToByteLimit(entry.strName, PrintableProgram::kNameSize);
        program.nType = entry.nType;
        program.nIndex = static_cast<int32_t>(i);
        switch (entry.nType) {
        case kProgramIl:
            program.nFirst = 0;
            // An entry without a unit counts as having no steps, which leaves the range 0 to 0.
            program.nLast = entry.pUnit != nullptr ? IlStepCount(*entry.pUnit) : 0;
            break;
        case kProgramLadder:
            program.nFirst = 0;
            program.nLast = LadderPrintEnd(entry.pUnit.get());
            break;
        case kProgramFbd:
            program.nFirst = 0;
            program.nLast = 0;
            break;
        // An SFC program ends up here and keeps the -1 and -1 of the member initialisers.
        default: break;
        }
        list.push_back(std::move(program));
    }
    return list;
}

// --- Content page ------------------------------------------------------------------

std::string CPrintContentModel::ProgramText(const PrintableProgram& entry, int32_t first, int32_t last) const {
    // An SFC program has no range to show, so its label is the bare name; another program reads
    // like MAIN(0-120).
    if (entry.nType == kProgramSfc) {
        return entry.strName;
    }
    return entry.strName + "(" + std::to_string(first) + "-" + std::to_string(last) + ")";
}

void CPrintContentModel::Init(const CMainFrameState& frame, std::vector<PrintableProgram> programs) {
    m_tree.DeleteAllItems();
    m_full = std::move(programs);
    // m_full keeps the complete ranges as the limits for typed ones, while m_working takes the
    // user's choices and becomes the jobs.
    m_working = m_full;
    const PrintSettings& settings = frame.m_printSettings;

    TreeItem* root = m_tree.InsertItem(Big5("工程"), platform::CodePage::Big5, kPrintTreeProject);
    m_tree.SetCheck(root, frame.m_bPrintTreeProject != 0);
    TreeItem* programsItem = m_tree.InsertItem(Big5("程式"), platform::CodePage::Big5, kPrintTreePrograms, root);
    m_tree.SetCheck(programsItem, frame.m_bPrintTreePrograms != 0);
    for (std::size_t i = 0; i < m_working.size(); ++i) {
        PrintableProgram& working = m_working[i];
        // In the working copy -1 and -1 stand for the whole program. A program without a job, or
        // with a job whose nFirst is -1, keeps them, though its label shows the numbers of the
        // full range.
        working.nFirst = working.nLast = -1;
        working.nIndex = static_cast<int32_t>(i);
        working.bSelected = 0;
        int32_t first = m_full[i].nFirst;
        int32_t last = m_full[i].nLast;
        // Jobs are matched by position in the program list; if several name the same program, the
        // first one counts.
        const auto job = std::ranges::find_if(settings.jobs, [i](const PrintJob& j) {
            return j.nProgram == static_cast<int32_t>(i);
        });
        if (job != settings.jobs.end()) {
            working.bSelected = 1;
            if (working.nType != kProgramSfc && job->nFirst != -1) {
                // A job of 10 to 20 on a program of 0 to 120 sets the working range to 10 and 20
                // and the label to MAIN(10-20).
                working.nFirst = first = job->nFirst;
                working.nLast = last = job->nLast;
            }
        }
        TreeItem* item = m_tree.InsertItem(ProgramText(m_full[i], first, last), platform::ProjectCodePage(),
                                           kPrintTreeFirstProgram + static_cast<int32_t>(i), programsItem);
        m_tree.SetCheck(item, working.bSelected != 0);
    }
    m_tree.Expand(programsItem);

    TreeItem* comments = m_tree.InsertItem(Big5("註解"), platform::CodePage::Big5, kPrintTreeComments, root);
    m_tree.SetCheck(comments, frame.m_bPrintTreeComments != 0);
    // The order must follow the item data: data++ numbers these items 2101 to 2104, and OnOK looks
    // each flag up by that number. Swapping two rows would swap their meaning on OK.
    const std::pair<int32_t, int32_t> kinds[] = {
        {kStrItemElementComments, settings.bElementComments},
        {kStrItemOutputComments, settings.bOutputComments},
        {kStrItemBlockComments, settings.bBlockComments},
        {kStrItemCommentList, settings.bCommentList},
    };
    int32_t data = kPrintTreeElementComments;
    for (const auto& [text, flag] : kinds) {
        TreeItem* item = m_tree.InsertItem(LoadDocumentString(text), platform::CodePage::Gbk, data++, comments);
        m_tree.SetCheck(item, flag != 0);
    }
    m_tree.Expand(comments);
    TreeItem* parameters = m_tree.InsertItem(Big5("參數"), platform::CodePage::Big5, kPrintTreeParameters, root);
    m_tree.SetCheck(parameters, settings.bParameters != 0);
    m_tree.Expand(root);

    m_nRangeEntry = -1;
    m_nFirst = m_nLast = 0;
    // The remembered states start equal to the boxes, so PassCheckDown sees a change only when a
    // click really flips a branch.
    m_bProject = m_tree.GetCheck(root);
    m_bPrograms = m_tree.GetCheck(programsItem);
    m_bComments = m_tree.GetCheck(comments);
    // This is the member order of PrintContentFlags, with the comment list second, not the order
    // of the tree items above.
    m_flags = {settings.bElementComments, settings.bCommentList, settings.bOutputComments, settings.bBlockComments,
               settings.bParameters};
}

// Finds the item by its position under the programs branch; a missing branch or an index past the
// last child gives null.
TreeItem* CPrintContentModel::ProgramItem(std::size_t index) const {
    TreeItem* programs = m_tree.FindItemByData(kPrintTreePrograms);
    return programs != nullptr && index < programs->children.size() ? programs->children[index].get() : nullptr;
}

// Comparing the box with its remembered state tells a changed check from a click that only selects
// the branch. In the second case nothing is passed on, so single checks below the branch survive.
void CPrintContentModel::PassCheckDown(TreeItem* branch, bool& remembered, bool below) {
    const bool checked = m_tree.GetCheck(branch);
    if (checked == remembered) {
        return;
    }
    const auto set = [this, checked](TreeItem* item) { m_tree.SetCheck(item, checked); };
    if (below) {
        // Walks through the items below the branch and stops at its next sibling, or at the end of
        // the tree when it has none.
        for (TreeItem* item = m_tree.GetNextTreeItem(branch); item != nullptr && item != m_tree.GetNextSiblingItem(branch);
             item = m_tree.GetNextTreeItem(item)) {
            set(item);
        }
        // The walk has set the programs and comments branches too. Without this their next click
        // would look like a change and overwrite the checks of their children.
        m_bProject = m_bPrograms = m_bComments = checked;
    } else {
        for (const auto& child : branch->children) {
            set(child.get());
        }
    }
    remembered = checked;
}

void CPrintContentModel::OnTreeClick(TreeItem* item) {
    switch (m_tree.GetItemData(item)) {
    case kPrintTreeProject: PassCheckDown(item, m_bProject, true); break;
    case kPrintTreePrograms: PassCheckDown(item, m_bPrograms, false); break;
    case kPrintTreeComments: PassCheckDown(item, m_bComments, false); break;
    default: break;
    }
    TreeItem* selected = m_tree.GetSelectedItem();
    m_nRangeEntry = -1;
    if (selected != nullptr && m_tree.GetItemData(selected->pParent) == kPrintTreePrograms) {
        const std::size_t index = m_tree.GetItemIndex(selected);
        // Only instruction lists and ladders offer a range. For other selections m_nRangeEntry
        // stays -1, which makes OnApplyRange do nothing.
        if (index < m_full.size() && (m_full[index].nType == kProgramIl || m_full[index].nType == kProgramLadder)) {
            m_nRangeEntry = static_cast<int32_t>(index);
            m_nFirst = m_full[index].nFirst;
            m_nLast = m_full[index].nLast;
        }
    }
}

// Picks the items by their data and leaves the three branches alone, so their boxes still agree
// with the remembered states.
void CPrintContentModel::SetLeafChecks(bool checked) {
    for (TreeItem* item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextTreeItem(item)) {
        const int32_t data = item->nData;
        if (data != kPrintTreeProject && data != kPrintTreePrograms && data != kPrintTreeComments) {
            m_tree.SetCheck(item, checked);
        }
    }
}

// Checks the typed range against the full one before it changes anything. With a program of 0 to
// 120, 10 to 20 is stored as typed, 0 to 120 is stored as -1 and -1, and 5 to 130 is refused with
// the old range kept.
int32_t CPrintContentModel::OnApplyRange(int32_t first, int32_t last) {
    if (m_nRangeEntry < 0) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(m_nRangeEntry);
    const PrintableProgram& full = m_full[index];
    // A range running backwards prints nothing: refused like one past the program.
    if (first < full.nFirst || last > full.nLast || first > last) {
        return kMsgStepsOutOfRange;
    }
    PrintableProgram& working = m_working[index];
    // Storing the whole program as -1 and -1 rather than as numbers lets the job go on meaning the
    // whole program when its length changes.
    const bool whole = first == full.nFirst && last == full.nLast;
    working.nFirst = whole ? -1 : first;
    working.nLast = whole ? -1 : last;
    m_nFirst = first;
    m_nLast = last;
    if (TreeItem* item = ProgramItem(index)) {
        m_tree.SetItemText(item, ProgramText(full, first, last));
    }
    return 0;
}

// Must run before the working list or the flags are read for a result, because until then they
// don't hold the checks made in the tree.
void CPrintContentModel::OnOK(CMainFrameState& frame) {
    m_flags = {};
    TreeItem* root = m_tree.FindItemByData(kPrintTreeProject);
    frame.m_bPrintTreeProject = m_tree.GetCheck(root) ? 1 : 0;
    frame.m_bPrintTreePrograms = m_tree.GetCheck(m_tree.FindItemByData(kPrintTreePrograms)) ? 1 : 0;
    for (std::size_t i = 0; i < m_working.size(); ++i) {
        m_working[i].bSelected = m_tree.GetCheck(ProgramItem(i)) ? 1 : 0;
    }
    frame.m_bPrintTreeComments = m_tree.GetCheck(m_tree.FindItemByData(kPrintTreeComments)) ? 1 : 0;
    const auto checked = [this](int32_t data) { return m_tree.GetCheck(m_tree.FindItemByData(data)) ? 1 : 0; };
    m_flags.bElementComments = checked(kPrintTreeElementComments);
    m_flags.bOutputComments = checked(kPrintTreeOutputComments);
    m_flags.bBlockComments = checked(kPrintTreeBlockComments);
    m_flags.bCommentList = checked(kPrintTreeCommentList);
    m_flags.bParameters = checked(kPrintTreeParameters);
}

// --- Margin page ---------------------------------------------------------------------

void CPrintMarginModel::Init(const PrintSettings& settings) {
    fTop = settings.fTopMargin;
    fBottom = settings.fBottomMargin;
    fLeft = settings.fLeftMargin;
    fRight = settings.fRightMargin;
}

// The four margins are judged together and taken together, so a refusal leaves the former set
// complete.
int32_t CPrintMarginModel::Accept(float top, float bottom, float left, float right, const PrintPaper& paper) {
    if (!MarginsLeaveRoom(top, bottom, left, right, paper)) {
        return kMsgMarginsTooWide;
    }
    fTop = top;
    fBottom = bottom;
    fLeft = left;
    fRight = right;
    return 0;
}

// --- Header and footer page ------------------------------------------------------------

void CPrintHeaderFooterModel::Init(const PrintSettings& settings) {
    m_headerChoices = settings.headerChoices;
    m_footerChoices = settings.footerChoices;
    m_headerTexts = settings.headerTexts;
    m_footerTexts = settings.footerTexts;
    // An empty optional says that no custom text was applied to the part, which differs from three
    // empty texts.
    m_customHeader.reset();
    m_customFooter.reset();
    m_nPart = kHeader;
    m_nSlot = 0;
    m_nChoice = 0;
    m_strText.clear();
    ShowPart(m_headerChoices, m_headerTexts);
}

// The loop doesn't stop at the first filled slot, so the last one wins: choices of 61530, 0 and
// 61532 end on slot 2 with its custom text. If all are 0, slot, choice and text stay as they were.
void CPrintHeaderFooterModel::ShowPart(const std::array<int32_t, 3>& choices, const std::array<std::string, 3>& texts) {
    for (std::size_t k = 0; k < choices.size(); ++k) {
        if (choices[k] == 0) {
            continue;
        }
        m_nSlot = static_cast<int32_t>(k);
        m_nChoice = choices[k];
        // A custom slot shows its own text, which Apply would otherwise
        // replace by the choice's name.
        m_strText = choices[k] == kStrChoiceCustom ? texts[k] : LoadDocumentString(choices[k]);
    }
}

void CPrintHeaderFooterModel::SelectContent(int32_t row) {
    if (row < 0 || static_cast<std::size_t>(row) >= kChoices.size()) {
        return;
    }
    // Rows follow kChoices, not the string numbers: row 3 gives 61533 and row 4 gives 61532.
    m_nChoice = kChoices[static_cast<std::size_t>(row)];
    m_strText = LoadDocumentString(m_nChoice);
}

void CPrintHeaderFooterModel::SelectSlot(int32_t slot) {
    if (slot >= 0 && slot < 3) {
        m_nSlot = slot;
    }
}

void CPrintHeaderFooterModel::SwitchPart(int32_t part) {
    m_nPart = part == kFooter ? kFooter : kHeader;
    if (m_nPart == kHeader) {
        // Custom texts applied since Init go before those of the settings.
        ShowPart(m_headerChoices, m_customHeader.value_or(m_headerTexts));
    } else {
        ShowPart(m_footerChoices, m_customFooter.value_or(m_footerTexts));
    }
}

void CPrintHeaderFooterModel::Apply() {
    std::array<int32_t, 3>& choices = Choices();
    // Clearing all three first keeps the rule of one content per part.
    choices = {};
    choices[static_cast<std::size_t>(m_nSlot)] = m_nChoice;
    // Other choices need no text of their own; custom texts applied earlier are left untouched.
    if (m_nChoice != kStrChoiceCustom) {
        return;
    }
    std::array<std::string, 3> texts;
    texts[static_cast<std::size_t>(m_nSlot)] = CutSlotText(m_strText);
    (m_nPart == kHeader ? m_customHeader : m_customFooter) = texts;
}

// --- The sheet ---------------------------------------------------------------------------

void CPrintSetupModel::Init(const CMainFrameState& frame, std::vector<PrintableProgram> programs) {
    content.Init(frame, std::move(programs));
    margins.Init(frame.m_printSettings);
    headerFooter.Init(frame.m_printSettings);
}

PrintSetupResult CPrintSetupModel::Finish(CMainFrameState& frame) {
    PrintSetupResult result;
    // Comes first, since the loop over the working list and the flags below depend on what it
    // records.
    content.OnOK(frame);
    result.fTop = margins.fTop;
    result.fBottom = margins.fBottom;
    result.fRight = margins.fRight;
    result.fLeft = margins.fLeft;
    for (const PrintableProgram& entry : content.WorkingList()) {
        if (entry.bSelected != 0) {
            // A wholly printed program 3 becomes the job 3, -1, -1; with a range it becomes, for
            // example, 3, 10, 20.
            result.jobs.push_back({entry.nIndex, entry.nFirst, entry.nLast});
        }
    }
    result.flags = content.Flags();
    result.headerChoices = headerFooter.HeaderChoices();
    result.footerChoices = headerFooter.FooterChoices();
    result.customHeaderTexts = headerFooter.CustomHeaderTexts();
    result.customFooterTexts = headerFooter.CustomFooterTexts();
    return result;
}

// --- Preview choice -------------------------------------------------------------------------

void CPrintPreviewModel::Init(const PrintSettings& settings) {
    m_bCommentList = settings.bCommentList != 0;
    m_bParameters = settings.bParameters != 0;
    // The program is the one choice without a condition, so the model starts on a valid one, and
    // SetChoice keeps it valid by ignoring what CanChoose refuses.
    m_nChoice = 0;
}

bool CPrintPreviewModel::CanChoose(int32_t choice) const {
    switch (choice) {
    case 0: return true;
    case 1: return m_bCommentList;
    case 2: return m_bParameters;
    default: return false;
    }
}

void CPrintPreviewModel::SetChoice(int32_t choice) {
    if (CanChoose(choice)) {
        m_nChoice = choice;
    }
}
