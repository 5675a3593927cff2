/*
 * Keeps the ordered program list, the current selection, the main unit's figures and the comment
 * store, and takes over a project read from a file. The selection is m_nCurProgram together with
 * the m_pCur pointers, which do not own their unit, so they must be cleared before that unit's
 * entry is removed. InsertProgramAt changes neither the numbering nor the selection; its callers
 * renumber or select afterwards. Units are created for this document through their UnitKind, and
 * AdoptUnits binds them again after a project has been moved in.
 */
#include "document/QY700Doc.h"

#include <algorithm>

#include "app/MainFrameState.h"
#include "document/DocumentTexts.h"
#include "document/ModelList.h"
#include "document/ProjectWindow.h"
#include "document/UnitKinds.h"
#include "fbd/FbdProgram.h"
#include "fbd/IlToFbdConverter.h"
#include "ladder/IlToLadderConverter.h"
#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "sfc/IlToSfcConverter.h"
#include "sfc/SfcProgram.h"

namespace {

// The kind of the insert dialog's choices: SFC, ladder, instruction list, FBD.
constexpr int32_t kKindOfChoice[] = {kProgramSfc, kProgramLadder, kProgramIl, kProgramFbd};

} // namespace

CQY700Doc::CQY700Doc(IProjectWindow* window)
    : m_strFileError(LoadDocumentString(kStrCannotOpenFile)),
      m_pComments(std::make_unique<CCommentStore>()),
      m_pIlToLadder(std::make_unique<CIlToLadderConverter>()),
      m_pWindow(window)
{
    const CMainFrameState* frame = GetMainFrameState();
    const bool jqx = frame && frame->m_bJQXModel != 0;
    m_latchRanges = DefaultLatchRanges(jqx);
    m_header.nCurProgram = -1;

    // Code 0 is itself a row of the model table, so a document without a frame gets 12 inputs, 8
    // outputs and 8000 steps. A code outside the table leaves the main unit at its defaults.
    const int32_t code = frame ? frame->m_nModelCode : 0;
    if (const MainUnitModel* model = FindMainUnitModel(code)) {
        SetMainUnit(*model, FindModelName(code));
        if (m_pWindow)
            m_pWindow->SetStatusText(1, ModelName());
    }
}

CQY700Doc::~CQY700Doc() { DeleteAllPrograms(); }

int32_t CQY700Doc::OnNewDocument()
{
    InsertProgramAt(0, LoadDocumentString(kStrMainProgram), kProgramIl);
    // This takes effect because a fresh document has -1 as its current index; SelectProgram
    // ignores the index that is already current.
    SelectProgram(0);
    EnsureCommentStore();
    return 1;
}

void CQY700Doc::SetMainUnit(const MainUnitModel& model, const std::string& name)
{
    // Starting from an empty record zeroes the analog fields. The last-point fields then take
    // counts, not point numbers: model code 64 gives nInputFirst 0 and nInputLast 16. The end
    // positions cover the main unit alone, without any modules.
    m_mainUnit = ExpansionModule{};
    m_mainUnit.nKind = ExpansionModule::kMainUnitKind;
    m_mainUnit.nInputLast = model.nInputCount;
    m_mainUnit.nInputFirst = model.nFirstInput;
    m_mainUnit.nOutputLast = model.nOutputCount;
    m_mainUnit.nOutputFirst = model.nFirstOutput;
    m_mainUnit.SetName(name);
    m_nProgramCapacity = model.nCapacity;
    m_nInputEnd = model.nInputCount;
    m_nOutputEnd = model.nOutputCount;
}

void CQY700Doc::InsertProgramAt(int32_t position, const std::string& name, int32_t type)
{
    EnsureCommentStore();
    ProgramEntry entry;
    entry.nType = type;
    entry.strName = name;
    entry.nOrder = position;
    if (const UnitKind* kind = FindUnitKind(type))
        entry.pUnit = kind->create(*this);
    // A negative position also means the end. nOrder keeps the position as given until the next
    // renumbering: position 9 in a list of two puts the entry at index 2 with nOrder 9.
    const auto at = position >= 0 && static_cast<std::size_t>(position) < m_programs.size()
        ? m_programs.begin() + position
        : m_programs.end();
    m_programs.insert(at, std::move(entry));
}

int32_t CQY700Doc::InsertNewProgram(int32_t n, const std::string& name, int32_t choice)
{
    int32_t position = 0;
    if (!m_programs.empty()) {
        const bool inList = n >= 0 && static_cast<std::size_t>(n) < m_programs.size();
        // The new place comes from the neighbour's nOrder, so the list should be numbered by index
        // beforehand. An n outside the list, not just -1, means behind the last entry.
        position = (inList ? m_programs[static_cast<std::size_t>(n)] : m_programs.back()).nOrder + 1;
    }
    const int32_t type = choice >= 0 && choice < 4 ? kKindOfChoice[choice] : kProgramIl;
    InsertProgramAt(position, name, type);
    RenumberPrograms();
    return std::min(position, static_cast<int32_t>(m_programs.size()) - 1);
}

void CQY700Doc::DeleteProgram(int32_t n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_programs.size())
        return;
    // The pointers are cleared before the erase, which may free the unit. Deleting entry 1 while 3
    // is current makes 2 the current index; it is the same unit, so the pointers stay as they are.
    if (n == m_nCurProgram) {
        ClearCurrentUnits();
        m_nCurProgram = -1;
    } else if (n < m_nCurProgram) {
        --m_nCurProgram;
    }
    m_programs.erase(m_programs.begin() + n);
    RenumberPrograms();
}

void CQY700Doc::DeleteAllPrograms()
{
    ClearCurrentUnits();
    m_programs.clear();
    // No program is current in an empty list, as the file holds it.
    m_nCurProgram = -1;
}

void CQY700Doc::RenumberPrograms()
{
    for (std::size_t i = 0; i < m_programs.size(); ++i)
        m_programs[i].nOrder = static_cast<int32_t>(i);
}

void CQY700Doc::ClearCurrentUnits()
{
    m_pCurSfc = nullptr;
    m_pCurFbd = nullptr;
    m_pCurIl = nullptr;
    m_pCurLadder = nullptr;
}

// The caller must have checked n. Clearing first leaves at most one pointer set, and none when the
// entry has no unit, though the index still moves. The static casts trust nType; an FBD unit is
// kept under its base class and cast only in GetCurrentFbdProgram.
void CQY700Doc::SetCurrentUnit(int32_t n)
{
    ClearCurrentUnits();
    const ProgramEntry& entry = m_programs[static_cast<std::size_t>(n)];
    CPlcProgram* unit = entry.pUnit.get();
    switch (entry.nType) {
    case kProgramIl: m_pCurIl = static_cast<CBooleanProgram*>(unit); break;
    case kProgramLadder: m_pCurLadder = static_cast<CLadderProgram*>(unit); break;
    // A unit of another class stands in for SFC units in some tests.
    case kProgramSfc: m_pCurSfc = dynamic_cast<CSfcProgram*>(unit); break;
    case kProgramFbd: m_pCurFbd = unit; break;
    default: break;
    }
    m_nCurProgram = n;
}

int32_t CQY700Doc::SelectProgram(uint32_t n)
{
    // A -1 passed as n turns into a huge unsigned value and fails the range test, so the selection
    // stays.
    if (n < m_programs.size() && static_cast<int32_t>(n) != m_nCurProgram)
        SetCurrentUnit(static_cast<int32_t>(n));
    return 1;
}

// Unlike SelectProgram this also acts on the index already current, which is needed when the entry
// there has come to hold another unit.
int32_t CQY700Doc::ReselectProgram(uint32_t n)
{
    if (n < m_programs.size())
        SetCurrentUnit(static_cast<int32_t>(n));
    return 1;
}

// Moves the index alone; the unit pointers keep pointing at the earlier selection until
// SelectProgram or ReselectProgram sets them.
void CQY700Doc::SetCurrentIndex(uint32_t n)
{
    if (n < m_programs.size())
        m_nCurProgram = static_cast<int32_t>(n);
}

CBooleanProgram* CQY700Doc::GetCurrentIlProgram() const
{
    // An SFC program has no unit in m_pCurIl, so its chart is asked first; the ladder getter works
    // the same way.
    if (m_pCurSfc)
        return m_pCurSfc->GetCurrentIl();
    return m_pCurIl;
}

CLadderProgram* CQY700Doc::GetCurrentLadderProgram() const
{
    if (m_pCurSfc)
        return m_pCurSfc->GetCurrentLadder();
    return m_pCurLadder;
}

int32_t CQY700Doc::IsStepUsedInSfc(const std::string& element) const
{
    for (const ProgramEntry& entry : m_programs)
        if (entry.nType == kProgramSfc)
            if (const auto* sfc = dynamic_cast<const CSfcProgram*>(entry.pUnit.get()); sfc && sfc->HasStep(element))
                return 1;
    return 0;
}

CFBDProgram* CQY700Doc::GetCurrentFbdProgram() const { return dynamic_cast<CFBDProgram*>(m_pCurFbd); }

CPlcProgram* CQY700Doc::GetUnit(int32_t n) const
{
    return n >= 0 && static_cast<std::size_t>(n) < m_programs.size()
        ? m_programs[static_cast<std::size_t>(n)].pUnit.get()
        : nullptr;
}

void CQY700Doc::CollectUsedElements(NameList& named, NameList& covered,
                                    const std::function<bool(const CPlcProgram&)>& shown) const
{
    // The lists are emptied once, before the loop, so that the units' elements gather in them;
    // whatever the caller had there is lost. An empty shown accepts every unit.
    named.clear();
    covered.clear();
    for (const ProgramEntry& entry : m_programs)
        if (entry.pUnit && (!shown || shown(*entry.pUnit)))
            entry.pUnit->GetUsedElements(named, covered);
}

void CQY700Doc::EnsureCommentStore()
{
    if (!m_pComments)
        m_pComments = std::make_unique<CCommentStore>();
}

void CQY700Doc::ShowComments(int32_t on)
{
    for (const ProgramEntry& entry : m_programs) {
        if (!entry.pUnit)
            continue;
        if (entry.nType == kProgramIl) {
            static_cast<CBooleanProgram&>(*entry.pUnit).m_bShowComments = on;
        } else if (entry.nType == kProgramLadder) {
            auto& ladder = static_cast<CLadderProgram&>(*entry.pUnit);
            // All four ladder switches move together, whatever they were set to one by one before.
            ladder.m_bShowElementComments = ladder.m_bShowOutputComments = on;
            ladder.m_bShowLineComments = ladder.m_bShowAllComments = on;
        } else if (auto* sfc = dynamic_cast<CSfcProgram*>(entry.pUnit.get()); sfc && entry.nType == kProgramSfc) {
            sfc->SetShowComments(on);
        } else if (entry.nType == kProgramFbd) {
            if (auto* fbd = dynamic_cast<CFBDProgram*>(entry.pUnit.get()))
                fbd->SetShowComments(on);
        }
    }
}

void CQY700Doc::EnsureIlToLadderConverter()
{
    if (!m_pIlToLadder)
        m_pIlToLadder = std::make_unique<CIlToLadderConverter>();
}

void CQY700Doc::EnsureIlToSfcConverter()
{
    if (!m_pIlToSfc)
        m_pIlToSfc = std::make_unique<CIlToSfcConverter>();
}

bool CQY700Doc::ContainsFloatInstruction(const IlLines& lines) const
{
    // Stops at the first match, and an empty list gives false.
    return std::any_of(lines.begin(), lines.end(),
                       [](const IlLine& line) { return CMainFrameState::CheckFloatOperands(line.text); });
}

void CQY700Doc::SetErrorTextById(int32_t id) { m_strCompileError = LoadDocumentString(id); }

void CQY700Doc::ShowMessage(const std::string& text) const
{
    if (m_pWindow)
        m_pWindow->ShowMessage(text);
}

void CQY700Doc::TakeProject(CQY700Doc&& fresh)
{
    // The move assignment below overwrites every member, so what belongs to this document and not
    // to the file is set aside first. A new member of that sort has to be saved and restored here
    // too.
    IProjectWindow* window = m_pWindow;
    CPlcLink* link = m_pLink;
    const int32_t silentSave = m_bSilentSave;
    const int32_t unlocked = m_bPlcUnlocked;
    *this = std::move(fresh);
    m_pWindow = window;
    m_pLink = link;
    m_bSilentSave = silentSave;
    m_bPlcUnlocked = unlocked;
    // The units live on the heap and do not move, so the m_pCur pointers taken from fresh remain
    // valid. The units themselves were made for fresh and must be bound to this document before it
    // goes away.
    AdoptUnits();
}

void CQY700Doc::AdoptUnits()
{
    for (const ProgramEntry& entry : m_programs) {
        const UnitKind* kind = FindUnitKind(entry.nType);
        // A kind may have no adopt function, and an entry may have no unit; both are passed over.
        if (kind && kind->adopt && entry.pUnit)
            kind->adopt(*entry.pUnit, *this);
    }
}
