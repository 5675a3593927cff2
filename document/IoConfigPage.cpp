// The I/O page's tree of the expansion chain and the module setting dialogs.

#include "document/IoConfigPage.h"

#include "app/MainFrameState.h"
#include "document/DocumentTexts.h"
#include "document/ExpansionCatalogue.h"
#include "document/ModelList.h"
#include "document/ParameterSheet.h"
#include "document/QY700Doc.h"
#include "platform/CodePage.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <initializer_list>
#include <variant>

namespace {

// A resource text with its conversions filled in order: %s takes a text,
// %d a number in decimal, %o in octal. A conversion without its argument,
// or of the wrong sort, is left out.
using TextArgument = std::variant<std::string, int64_t>;
// Copies the text character by character and takes the next argument at each conversion. The
// arguments must therefore stand in the order in which the resource text uses them.
std::string FormatDocumentText(int32_t id, std::initializer_list<TextArgument> arguments) {
    const std::string format = LoadDocumentString(id);
    const TextArgument* next = arguments.begin();
    std::string text;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A percent sign at the very end has no conversion letter behind it and is copied as it
        // is.
        if (format[i] != '%' || i + 1 == format.size()) {
            text.push_back(format[i]);
            continue;
        }
        const char conversion = format[++i];
        if (conversion == '%') {
            text.push_back('%');
            continue;
        }
        // The argument is used up even when its sort does not match the conversion, so the later
        // conversions keep their places. Once the list has run out, the pointer is null and
        // nothing is added.
        const TextArgument* argument = next != arguments.end() ? next++ : nullptr;
        const auto* number = argument != nullptr ? std::get_if<int64_t>(argument) : nullptr;
        const auto* string = argument != nullptr ? std::get_if<std::string>(argument) : nullptr;
        if (conversion == 's' && string != nullptr) {
            text += *string;
        } else if (conversion == 'd' && number != nullptr) {
            text += platform::Format("%lld", static_cast<long long>(*number));
        } else if (conversion == 'o' && number != nullptr) {
            text += platform::Format("%llo", static_cast<unsigned long long>(*number));
        }
    }
    return text;
}

constexpr int32_t kAdChannels = 64;
constexpr int32_t kDaChannels = 12;
constexpr int32_t kAdValueBase = 8435;  // channel n's value is D(8435 + n)
// Analog output channel n has its value at 8380 + n, so channel 1 is at 8381.
constexpr int32_t kDaValueBase = 8380;

bool IsAnalogKind(const ModuleKind& kind) { return kind.nAnalogInputs > 0 || kind.nAnalogOutputs > 0; }
// The two ranges overlap: kind 40 has channels of both sorts, while kind 50 passes only the DA
// test.
bool HasAdChannels(int32_t kind) { return kind == 6 || (kind >= 30 && kind <= 49); }
bool HasDaChannels(int32_t kind) { return kind == 8 || kind >= 40; }

// The analog counters before an insertion: A new DA channels, B new AD
// modules, C old DA channels, D old AD modules.
struct AnalogCounts {
    int32_t A, B, C, D;
};

// Whether a main unit of the code takes one more module of an analog kind.
bool AnalogKindFits(int32_t kind, const AnalogCounts& n, bool large) {
    const auto [A, B, C, D] = n;
    const bool older = C > 0 || D > 0;
    const bool newer = A > 0 || B > 0;
    switch (kind) {
    case 6:
        // On a large unit a second older AD module is accepted only while no newer analog module
        // is present; beside newer ones there may be just one.
        return large ? (!newer && D <= 1) || (newer && B <= 7 && D == 0) : D <= 1 && B == 0 && A == 0;
    case 30: case 31: case 32: case 33: case 34:
        return large ? (!older && B <= 7) || (older && B <= 6 && D <= 1) : D == 0 && C == 0 && B == 0;
    case 40:
        return large ? (!older && B <= 7 && A <= 6) || (older && B <= 6 && D <= 1 && A <= 6 && C <= 2)
                     : D == 0 && C == 0 && B == 0 && A == 0;
    case 50:
        return large ? (!older && A <= 6) || (older && A <= 6 && C <= 2) : D == 0 && C == 0 && A == 0;
    case 8:
        return large ? (B == 0 && A == 0) || (B >= 1 && B <= 7 && A <= 8 && C == 0) : C == 0 && A == 0 && B == 0;
    default:
        return true;
    }
}

std::string CatalogueName(int32_t kind) {
    const ModuleKind* row = FindModuleKind(kind);
    return row != nullptr ? row->name : std::string();
}

// Finds the module whose channel range holds the channel. The kind is tested as well as the range,
// because a module without analog points still carries the running position in both fields. In a
// module with channels 5 to 8, channel 6 is number 2 within it. When nothing matches, the place
// keeps its default values.
ChannelPlace Locate(const std::vector<ExpansionModule>& chain, int32_t channel, bool input) {
    ChannelPlace place;
    for (std::size_t p = 0; p < chain.size(); ++p) {
        const ExpansionModule& module = chain[p];
        const bool holds = input ? HasAdChannels(module.nKind) && module.nAiFirst <= channel && channel <= module.nAiLast
                                 : HasDaChannels(module.nKind) && module.nAoFirst <= channel && channel <= module.nAoLast;
        if (holds) {
            place.nPosition = static_cast<int32_t>(p);
            place.nWithin = channel - (input ? module.nAiFirst : module.nAoFirst) + 1;
            place.nKind = module.nKind;
        }
    }
    return place;
}

// The last module carries the running position even if it has no analog points itself, so it alone
// tells how many channels the chain has.
int32_t LastChannel(const std::vector<ExpansionModule>& chain, bool input) {
    return chain.empty() ? 0 : (input ? chain.back().nAiLast : chain.back().nAoLast);
}

void MarkModified() {
    if (CMainFrameState* frame = GetMainFrameState()) {
        frame->SetModified();
    }
}

} // namespace

// --- The I/O page -------------------------------------------------------------------

CParamIoConfigPageModel::CParamIoConfigPageModel(CQY700Doc& doc, CMainFrameState& frame) : m_doc(doc), m_frame(frame) {}

// Every fill of the tree starts here: the old items and the info text go, then the root and the
// main unit below it are added. Modules are put in later as siblings of the main unit.
void CParamIoConfigPageModel::BuildRootAndMainUnit() {
    m_tree.DeleteAllItems();
    m_strInfo.clear();
    TreeItem* root = m_tree.InsertItem(platform::Utf8ToGbk("分配"), platform::CodePage::Gbk, kIoRootData);
    m_tree.InsertItem(m_doc.ModelName(), platform::CodePage::Gbk, kIoMainUnitData, root);
}

TreeItem* CParamIoConfigPageModel::MainUnitItem() const { return m_tree.FindItemByData(kIoMainUnitData); }

// Finds the model code the analog limits need, then fills the tree from the document's chain. With
// a model name that is in no row, the tree stays at the root and the main unit.
void CParamIoConfigPageModel::OnInitDialog() {
    BuildRootAndMainUnit();
    std::string name = m_doc.ModelName();
    const std::size_t first = name.find_first_not_of(" \t\r\n");
    // Blanks around the name are cut before the lookup; a name of blanks alone becomes empty, as
    // find_first_not_of then gives npos.
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
    const MainUnitModel* model = FindModelByName(name);
    if (model == nullptr) {
        // A name of no row: the frame's model still decides the analog limits.
        m_nModelCode = m_frame.m_nModelCode;
        return;
    }
    m_nModelCode = model->nCode;
    TreeItem* root = m_tree.GetRootItem();
    // A single kind outside the catalogue empties the whole chain in the document, so each module
    // item added below has a catalogue row behind it.
    const bool foreign = std::any_of(m_doc.m_modules.begin(), m_doc.m_modules.end(),
                                     [](const ExpansionModule& module) { return !FindModuleKind(module.nKind); });
    if (foreign) {
        m_doc.m_modules.clear();
    } else {
        // The point numbers are worked out again from the catalogue before anything is shown, so
        // the fields as stored do not matter for known kinds.
        m_doc.AssignExpansionIo();
        for (std::size_t i = 0; i < m_doc.m_modules.size(); ++i) {
            // The item data is the link between tree and chain: the module at index i carries
            // kIoFirstModuleData + i. Inserting and deleting have to keep the two in step.
            m_tree.InsertItem(CatalogueName(m_doc.m_modules[i].nKind), platform::CodePage::Gbk,
                              kIoFirstModuleData + static_cast<int32_t>(i), root);
        }
    }
    m_tree.Expand(root);
}

// Shows the root and the main unit only; the document's chain is neither read nor changed here.
void CParamIoConfigPageModel::ShowRestored() {
    BuildRootAndMainUnit();
    m_tree.Expand(m_tree.GetRootItem());
}

// A click on an item selects it first, and a click beside the items keeps the selection. The
// answer is true when the main unit or a module is selected, so the root alone gives false.
bool CParamIoConfigPageModel::OnContextMenu(TreeItem* item) {
    if (item != nullptr) {
        m_tree.SelectItem(item);
    }
    const TreeItem* selected = m_tree.GetSelectedItem();
    return selected != nullptr && m_tree.GetItemData(selected) >= kIoMainUnitData;
}

// Gives -1 for the root, the main unit and data beyond the end of the chain, so callers can test
// for a module with a comparison against 0.
int32_t CParamIoConfigPageModel::KindOfData(int32_t data) const {
    const int32_t index = data - kIoFirstModuleData;
    return index >= 0 && static_cast<std::size_t>(index) < m_doc.m_modules.size()
               ? m_doc.m_modules[static_cast<std::size_t>(index)].nKind
               : -1;
}

int32_t CParamIoConfigPageModel::OnInsertCommand(int32_t command) {
    for (const ModuleKind& kind : ModuleCatalogue()) {
        if (kind.nInsertCommand == command) {
            return OnInsertModule(kind.nKind);
        }
    }
    return 0;
}

// Gives 0 when the module went in and also when there was nothing to do, else the number of the
// message to show. The position is checked before the analog limits, so its message wins when both
// would refuse.
int32_t CParamIoConfigPageModel::OnInsertModule(int32_t kind) {
    const ModuleKind* row = FindModuleKind(kind);
    const TreeItem* selected = m_tree.GetSelectedItem();
    if (row == nullptr || selected == nullptr || m_tree.GetItemData(selected) < kIoMainUnitData) {
        return 0;
    }
    // CheckAnalogLimits reads the document's counters, so they are brought in line with the chain
    // first.
    if (IsAnalogKind(*row)) {
        RecountAnalogModules();
    }
    if (const int32_t refused = CheckInsertPosition(!row->IsOlder())) {
        return refused;
    }
    if (!CheckAnalogLimits(kind)) {
        return kMsgCannotInsertModule;
    }
    InsertModule(kind);
    if (IsAnalogKind(*row)) {
        RecountAnalogModules();
    }
    return 0;
}

// Together the two tests keep kinds from 10 up in front of those below 10 all along the chain. A
// newer module is refused when an older one stands before the gap, an older module when a newer
// one stands behind it.
int32_t CParamIoConfigPageModel::CheckInsertPosition(bool newer) const {
    const int32_t selected = m_tree.GetItemData(m_tree.GetSelectedItem());
    // The new module goes behind the selected item, so modules up to it
    // stand before it and the rest behind it.
    const int32_t split = std::clamp(selected - kIoMainUnitData, 0, static_cast<int32_t>(m_doc.m_modules.size()));
    const auto before = m_doc.m_modules.begin() + split;
    if (newer && std::any_of(m_doc.m_modules.begin(), before, [](const ExpansionModule& m) { return m.nKind < 10; })) {
        return kMsgNewerBehindOlder;
    }
    if (!newer && std::any_of(before, m_doc.m_modules.end(), [](const ExpansionModule& m) { return m.nKind >= 10; })) {
        return kMsgOlderBeforeNewer;
    }
    return 0;
}

// Two limits apply to analog kinds: room in the channel mode tables, then the module counts for
// the model. Digital kinds pass at once.
bool CParamIoConfigPageModel::CheckAnalogLimits(int32_t kind) const {
    const ModuleKind* row = FindModuleKind(kind);
    if (row == nullptr || !IsAnalogKind(*row)) {
        return true;
    }
    // The channel mode tables hold 64 inputs and 12 outputs.
    if (LastChannel(m_doc.m_modules, true) + row->nAnalogInputs > kAdChannels ||
        LastChannel(m_doc.m_modules, false) + row->nAnalogOutputs > kDaChannels) {
        // After 56 input channels a module of 8 still fits, as 56 + 8 = 64; after 60 it is
        // refused.
        return false;
    }
    // The values are matched by position, so this order has to follow A, B, C, D in AnalogCounts.
    const AnalogCounts counts{m_doc.m_nNewDaChannels, m_doc.m_nNewAdModules, m_doc.m_nOldDaChannels,
                              m_doc.m_nOldAdModules};
    return AnalogKindFits(kind, counts, (m_nModelCode & 0x80) != 0);
}

// Puts the module into the document first and into the tree only when that worked, so a refusal
// leaves both as they were.
void CParamIoConfigPageModel::InsertModule(int32_t kind) {
    TreeItem* selected = m_tree.GetSelectedItem();
    const int32_t data = m_tree.GetItemData(selected);
    // The main unit gives index 0 and the module at index i gives i + 1, the place right behind
    // the selection. This relies on kIoFirstModuleData being kIoMainUnitData + 1.
    if (!m_doc.InsertModule(data - kIoMainUnitData, kind)) {
        return;
    }
    TreeItem* item = m_tree.InsertItem(CatalogueName(kind), platform::CodePage::Gbk, data + 1,
                                       m_tree.GetParentItem(selected), selected);
    // The new item took data + 1, so the items behind it are numbered again from data + 2. Without
    // this they would point one module too far forward in the chain.
    int32_t next = data + 2;
    for (TreeItem* later = m_tree.GetNextSiblingItem(item); later != nullptr; later = m_tree.GetNextSiblingItem(later)) {
        m_tree.SetItemData(later, next++);
    }
}

void CParamIoConfigPageModel::OnDeleteModule() {
    TreeItem* selected = m_tree.GetSelectedItem();
    const int32_t data = m_tree.GetItemData(selected);
    if (selected == nullptr || data < kIoFirstModuleData) {
        return;
    }
    // The next sibling is fetched before the deletion, because the selected item cannot be asked
    // for it afterwards.
    TreeItem* later = m_tree.GetNextSiblingItem(selected);
    m_tree.DeleteItem(selected);
    m_doc.RemoveModule(data - kIoFirstModuleData);
    // The first item behind the gap takes over the deleted item's data and the others follow, just
    // as the modules move down one index in the chain.
    for (int32_t next = data; later != nullptr; later = m_tree.GetNextSiblingItem(later)) {
        m_tree.SetItemData(later, next++);
    }
    m_tree.SelectItem(MainUnitItem());
    FormatModuleInfo(m_doc.m_mainUnit);
    MarkModified();
}

// Fills the info text for the main unit or a module; with the root or unknown data the previous
// text stays.
void CParamIoConfigPageModel::OnShowItemInfo(const TreeItem* item) {
    const int32_t data = m_tree.GetItemData(item);
    if (data == kIoMainUnitData) {
        // The last points are the counts minus 1: 16 inputs end at 15, which an octal conversion
        // shows as 17.
        m_strInfo = FormatDocumentText(kStrMainUnitInfo,
                                       {m_doc.ModelName(), int64_t{m_doc.MainFirstInput()}, int64_t{m_doc.MainInputCount() - 1},
                                        int64_t{m_doc.MainFirstOutput()}, int64_t{m_doc.MainOutputCount() - 1}});
    } else if (data >= kIoFirstModuleData && KindOfData(data) >= 0) {
        FormatModuleInfo(m_doc.m_modules[static_cast<std::size_t>(data - kIoFirstModuleData)]);
    }
}

void CParamIoConfigPageModel::FormatModuleInfo(const ExpansionModule& m) {
    const std::string name = CatalogueName(m.nKind);
    // Each array holds the first and last channel, then the number of the value for each: input
    // channels 5 to 8 give 5, 8, 8440 and 8443.
    const int64_t ai[] = {m.nAiFirst, m.nAiLast, m.nAiFirst + kAdValueBase, m.nAiLast + kAdValueBase};
    const int64_t ao[] = {m.nAoFirst, m.nAoLast, m.nAoFirst + kDaValueBase, m.nAoLast + kDaValueBase};
    switch (m.nKind) {
    case ExpansionModule::kMainUnitKind:
        // The main unit's first fields are shown as they are, while the module cases below
        // subtract 1 from first and last alike.
        m_strInfo = FormatDocumentText(kStrMixedModuleInfo, {m_doc.ModelName(), int64_t{m.nInputFirst}, int64_t{m.nInputLast - 1},
                                                             int64_t{m.nOutputFirst}, int64_t{m.nOutputLast - 1}});
        break;
    case 0: case 10:
        // Module fields count from 1 and the text counts from 0: inputs 17 to 24 are passed as 16
        // and 23, or 20 and 27 in octal.
        m_strInfo = FormatDocumentText(kStrInputModuleInfo, {name, int64_t{m.nInputFirst - 1}, int64_t{m.nInputLast - 1}});
        break;
    case 1: case 2: case 11: case 13:
        m_strInfo = FormatDocumentText(kStrOutputModuleInfo, {name, int64_t{m.nOutputFirst - 1}, int64_t{m.nOutputLast - 1}});
        break;
    case 3: case 5: case 12: case 14: case 15:
        m_strInfo = FormatDocumentText(kStrMixedModuleInfo, {name, int64_t{m.nInputFirst - 1}, int64_t{m.nInputLast - 1},
                                                             int64_t{m.nOutputFirst - 1}, int64_t{m.nOutputLast - 1}});
        break;
    case 6: case 30: case 31: case 32: case 33: case 34:
        m_strInfo = FormatDocumentText(kStrAnalogInputInfo, {name, ai[0], ai[1], ai[2], ai[3]});
        break;
    case 8: case 50:
        m_strInfo = FormatDocumentText(kStrAnalogOutputInfo, {name, ao[0], ao[1], ao[2], ao[3]});
        break;
    case 40:
        m_strInfo = FormatDocumentText(kStrAnalogBothInfo, {name, ai[0], ai[1], ai[2], ai[3], ao[0], ao[1], ao[2], ao[3]});
        break;
    default:
        break;
    }
}

// Works out which setting dialogs a double click opens and changes nothing itself. Without a
// selected module the run comes back with its default values.
ModuleSettingRun CParamIoConfigPageModel::OnDblClkTree() const {
    ModuleSettingRun run;
    const int32_t data = m_tree.GetItemData(m_tree.GetSelectedItem());
    const int32_t kind = data > kIoMainUnitData ? KindOfData(data) : -1;
    if (kind < 0) {
        return run;
    }
    const ExpansionModule& module = m_doc.m_modules[static_cast<std::size_t>(data - kIoFirstModuleData)];
    // Both tests can hold: kind 40 gets its first input channel and its first output channel in
    // one run.
    if (HasAdChannels(kind)) {
        run.nAdChannel = module.nAiFirst;
    }
    if (HasDaChannels(kind)) {
        run.nDaChannel = module.nAoFirst;
    }
    // What remains are the digital kinds, all below 30 once 6 and 8 are taken out.
    run.bOptions = kind < 30 && kind != 6 && kind != 8;
    return run;
}

void CParamIoConfigPageModel::RecountAnalogModules() { m_doc.RecountAnalogModules(); }

// --- Channel places -----------------------------------------------------------------

ChannelPlace LocateAdChannel(const std::vector<ExpansionModule>& chain, int32_t channel) {
    return Locate(chain, channel, true);
}

ChannelPlace LocateDaChannel(const std::vector<ExpansionModule>& chain, int32_t channel) {
    return Locate(chain, channel, false);
}

// --- The analog input dialog --------------------------------------------------------

namespace {

// The buttons by mode (0 to 7) a kind shows and enables, and the mode a
// stored one shows as.
struct AdButtonRule {
    std::array<bool, CAdChannelDlgModel::kModes> shown;
    std::array<bool, CAdChannelDlgModel::kModes> enabled;
};

// The index is the mode: newer kinds show modes 0 and 4 to 7, older ones 0 to 3.
constexpr std::array<bool, 8> kNewerShown = {true, false, false, false, true, true, true, true};
constexpr std::array<bool, 8> kOlderShown = {true, true, true, true, false, false, false, false};

// Kind 31 may use each mode it shows. Kind 32 is fixed to mode 4 and kind 33 to mode 5, and kind
// 34 chooses among 0, 6 and 7. Other kinds, 6 and 30 among them, get the older set.
AdButtonRule AdButtonsOf(int32_t kind) {
    switch (kind) {
    case 31: return {kNewerShown, kNewerShown};
    case 32: return {kNewerShown, {false, false, false, false, true, false, false, false}};
    case 33: return {kNewerShown, {false, false, false, false, false, true, false, false}};
    case 34: return {kNewerShown, {true, false, false, false, false, false, true, true}};
    default: return {kOlderShown, kOlderShown};
    }
}

// Maps a stored mode to one the kind has a button for: on kind 31 a stored 2 shows as 0, and on
// kind 6 a stored 5 does. Kinds 32 and 33 ignore the stored mode. The document is not changed by
// this.
int32_t ShownAdMode(int32_t kind, int32_t stored) {
    switch (kind) {
    case 31: return stored >= 1 && stored <= 3 ? 0 : stored > 7 ? 0 : stored;
    case 32: return 4;
    case 33: return 5;
    case 34: return stored;
    default: return stored > 3 ? 0 : stored;
    }
}

} // namespace

CAdChannelDlgModel::CAdChannelDlgModel(CQY700Doc& doc, int32_t channel) : m_nChannel(channel), m_doc(doc) {}

// Refreshes title, buttons and mode for m_nChannel, so it must run again after each change of the
// channel. The common choice is not per channel and is left alone.
void CAdChannelDlgModel::ShowChannel() {
    const ChannelPlace place = LocateAdChannel(m_doc.m_modules, m_nChannel);
    // The position is a chain index from 0, so 1 is added for the title; the number within the
    // module already counts from 1.
    m_strTitle = FormatDocumentText(kStrAdChannelTitle, {int64_t{m_nChannel}, int64_t{place.nPosition + 1},
                                                         int64_t{place.nWithin}});
    const AdButtonRule rule = AdButtonsOf(place.nKind);
    for (std::size_t mode = 0; mode < m_buttons.size(); ++mode) {
        m_buttons[mode] = {rule.shown[mode], rule.enabled[mode]};
    }
    m_nMode = ShownAdMode(place.nKind, m_doc.GetAdMode(m_nChannel));
}

void CAdChannelDlgModel::OnInitDialog() {
    ShowChannel();
    m_nCommonChoice = m_doc.m_nAdCommonChoice;
}

// A selection outside 1 to kModes - 1 is stored as 0. The comparison is with the stored mode, not
// the shown one: a channel of kind 32 stored as 0 shows 4, so confirming 4 writes it and marks the
// project modified.
void CAdChannelDlgModel::StoreMode(int32_t selectedMode) {
    m_nMode = selectedMode;
    const int32_t mode = selectedMode >= 1 && selectedMode < kModes ? selectedMode : 0;
    if (m_doc.GetAdMode(m_nChannel) != mode) {
        m_doc.SetAdMode(m_nChannel, mode);
        MarkModified();
    }
}

void CAdChannelDlgModel::StoreCommonChoice(int32_t commonChoice) {
    m_nCommonChoice = commonChoice;
    if (m_doc.m_nAdCommonChoice != commonChoice) {
        m_doc.m_nAdCommonChoice = commonChoice;
        MarkModified();
    }
}

void CAdChannelDlgModel::Step(int32_t selectedMode, int32_t commonChoice, int32_t step) {
    // The mode has to be stored while m_nChannel still names the channel being left.
    StoreMode(selectedMode);
    m_nCommonChoice = commonChoice;
    const int32_t channel = m_nChannel + step;
    // At either end of the chain the channel stays and the mode is already stored, but the common
    // choice is kept only in the dialog until OK or a step that succeeds.
    if (channel < 1 || channel > LastChannel(m_doc.m_modules, true)) {
        return;
    }
    m_nChannel = channel;
    ShowChannel();
    StoreCommonChoice(commonChoice);
}

void CAdChannelDlgModel::OnOK(int32_t selectedMode, int32_t commonChoice) {
    StoreMode(selectedMode);
    StoreCommonChoice(commonChoice);
}

// --- The analog output dialog -------------------------------------------------------

CDaChannelDlgModel::CDaChannelDlgModel(CQY700Doc& doc, int32_t channel) : m_nChannel(channel), m_doc(doc) {}

void CDaChannelDlgModel::ShowChannel() {
    const ChannelPlace place = LocateDaChannel(m_doc.m_modules, m_nChannel);
    m_strTitle = FormatDocumentText(kStrDaChannelTitle, {int64_t{m_nChannel}, int64_t{place.nPosition + 1},
                                                         int64_t{place.nWithin}});
    const int32_t stored = m_doc.GetDaMode(m_nChannel);
    // A stored value with no button of its own shows as mode 0; the document keeps it until a mode
    // is stored.
    m_nMode = stored >= kModes ? 0 : stored;
}

// m_nMode keeps the selection as given, while the document gets 0 for one outside the modes. The
// project is marked modified only when the stored mode differs.
void CDaChannelDlgModel::StoreMode(int32_t selectedMode) {
    m_nMode = selectedMode;
    const int32_t mode = selectedMode >= 0 && selectedMode < kModes ? selectedMode : 0;
    if (m_doc.GetDaMode(m_nChannel) != mode) {
        m_doc.SetDaMode(m_nChannel, mode);
        MarkModified();
    }
}

// The mode of the current channel is stored even when the step would leave the chain; only the
// move to the next channel is then dropped.
void CDaChannelDlgModel::Step(int32_t selectedMode, int32_t step) {
    StoreMode(selectedMode);
    const int32_t channel = m_nChannel + step;
    if (channel >= 1 && channel <= LastChannel(m_doc.m_modules, false)) {
        m_nChannel = channel;
        ShowChannel();
    }
}

// --- The option dialog --------------------------------------------------------------

CModuleOptionDlgModel::CModuleOptionDlgModel(CQY700Doc& doc, bool jqxModel) : m_doc(doc), m_bJqxModel(jqxModel) {}

void CModuleOptionDlgModel::OnInitDialog() {
    m_nChoice = m_doc.m_nModuleOptionChoice;
    m_nMode = m_doc.m_nModuleOptionMode;
    // Clamped before the cast, since a negative value would turn into a huge unsigned one: -5
    // shows as 0.
    m_nValue = static_cast<uint32_t>(std::clamp(m_doc.m_nModuleOptionValue, 0, static_cast<int32_t>(kLargestValue)));
    m_bChoiceEnabled = m_bJqxModel;
    // Mode 1 is the one that does without the value, so its field is disabled then.
    m_bValueEnabled = m_nMode != 1;
}

// The value is checked before anything is stored, so a refused entry leaves the dialog's fields
// and the document as they were. The result is the message to show, or 0 when the dialog may
// close.
int32_t CModuleOptionDlgModel::OnOK(int32_t choice, int32_t mode, const std::string& value) {
    const std::optional<uint32_t> number = ParseUnsignedField(value);
    if (!number || *number > kLargestValue) {
        return kMsgIntegerRange;
    }
    m_nChoice = choice;
    m_nMode = mode;
    m_nValue = *number;
    // Compared before the assignments below, which would otherwise make the two sides equal and
    // hide the change.
    const bool changed = m_doc.m_nModuleOptionChoice != choice || m_doc.m_nModuleOptionMode != mode ||
                         m_doc.m_nModuleOptionValue != static_cast<int32_t>(*number);
    m_doc.m_nModuleOptionChoice = choice;
    m_doc.m_nModuleOptionMode = mode;
    m_doc.m_nModuleOptionValue = static_cast<int32_t>(*number);
    if (changed) {
        MarkModified();
    }
    return 0;
}
