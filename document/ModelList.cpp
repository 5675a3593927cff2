/*
 * Reads the text list of PLC models and applies the choice made in two dialogs. ParseModelList
 * builds two parallel lists, so one index serves a model's name and its description, and both
 * dialogs fill themselves through LoadModelChoices. The new-project dialog only records the chosen
 * name, while the selection dialog looks that name up in the model table and changes the frame's
 * state. Both expect OnInitDialog first, then OnModelChange for a new choice, then OnOK.
 */
#include "document/ModelList.h"

#include "app/MainFrameState.h"
#include "codec/Korrib.h"
#include "document/DeviceMemory.h"
#include "document/DocumentTexts.h"
#include "document/QY700Doc.h"
#include "program/PlcProgram.h"
#include "program/TextHelpers.h"

#include <fstream>
#include <string_view>

namespace {

constexpr int32_t kStrModelMark = 62764;  // "TYPE:"
constexpr std::size_t kShortestCountedLine = 5;
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

// Start and end texts in pairs, in the order M, S, 16-bit C, 32-bit C and D that kLatchRanges in
// ParameterSheet.cpp indexes. Here "90", "99" at positions 4 and 5 stands for C90 to C99.
const std::vector<std::string> kJqxLatchRanges = {"500", "1023", "500", "999", "90",
                                                  "99",  "220",  "255", "400", "511"};
const std::vector<std::string> kOtherLatchRanges = {"500", "1023", "500", "1023", "100",
                                                    "199", "200",  "255", "200",  "511"};

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

std::string ModelMark() {
    const std::string mark = LoadDocumentString(kStrModelMark);
    return mark.empty() ? std::string("TYPE:") : mark;
}

// The entry of `name`, or -1.
int32_t IndexOfName(const std::vector<std::string>& names, const std::string& name, bool last) {
    // With `last` set the scan runs to the end, so of two equal names at 1 and 3 it gives 3;
    // otherwise it stops at 1.
    int32_t found = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            found = static_cast<int32_t>(i);
            if (!last) {
                break;
            }
        }
    }
    return found;
}

std::string DescriptionAt(const std::vector<std::string>& descriptions, int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < descriptions.size()
               ? descriptions[static_cast<std::size_t>(index)]
               : std::string();
}

bool AllFitTheJqxLine(const NameList& names) {
    for (const std::string& name : names) {
        if (!CMainFrameState::IsValidElementName(name, true)) {
            return false;
        }
    }
    return true;
}

// Every element the programs use, covered ones included, exists on the JQX line.
bool UsedElementsFitTheJqxLine(const CQY700Doc& doc) {
    NameList named;
    NameList covered;
    doc.CollectUsedElements(named, covered);
    return AllFitTheJqxLine(named) && AllFitTheJqxLine(covered);
}

// The names and descriptions of the model list file at `path`; both empty
// when it cannot be read.
bool LoadModelChoices(const std::string& path, std::vector<std::string>& names,
                      std::vector<std::string>& descriptions) {
    ModelList list;
    const bool loaded = LoadModelList(path, list);
    names = std::move(list.names);
    descriptions = std::move(list.descriptions);
    return loaded;
}

} // namespace

ModelList ParseModelList(std::istream& in) {
    const std::string mark = ModelMark();
    ModelList list;
    std::string raw;
    while (std::getline(in, raw)) {
        // LoadModelList opens the file in binary mode, so a CR can stand before the line feed. It
        // has to go before a mark line loses its last character, or the CR would be dropped in
        // place of that character.
        const std::string_view line = Trim(raw);
        if (line.size() < kShortestCountedLine) {
            continue;
        }
        if (line.substr(0, mark.size()) == mark) {
            // The line ends in one character that is not part of the name.
            const std::string_view rest = line.substr(mark.size());
            // "TYPE:AB1;" gives "AB1". A bare "TYPE:" still adds an entry, with an empty name; the
            // test for an empty rest keeps size() - 1 from wrapping round.
            list.names.emplace_back(rest.substr(0, rest.empty() ? 0 : rest.size() - 1));
            // Added at once, to keep both lists the same length and to give the lines that follow
            // a place to go.
            list.descriptions.emplace_back();
        } else if (!list.descriptions.empty()) {
            list.descriptions.back().append(line).append("\r\n");
        }
    }
    return list;
}

bool LoadModelList(const std::string& path, ModelList& list) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        list = {};
        return false;
    }
    list = ParseModelList(file);
    return true;
}

const MainUnitModel* FindModelByName(const std::string& name) {
    for (const MainUnitModel& model : MainUnitModels()) {
        if (FindModelName(model.nCode) == name) {
            return &model;
        }
    }
    return nullptr;
}

const std::vector<std::string>& DefaultLatchRanges(bool jqxModel) {
    return jqxModel ? kJqxLatchRanges : kOtherLatchRanges;
}

bool CNewProjectDlgModel::LoadModelFile(const std::string& path) {
    return LoadModelChoices(path, m_names, m_descriptions);
}

// programDir is joined to the file name as it is, so it must end with a path separator.
int32_t CNewProjectDlgModel::OnInitDialog(const std::string& programDir) {
    const bool loaded = LoadModelFile(programDir + kModelListFileName);
    m_nModelIndex = 0;
    m_strDescription = DescriptionAt(m_descriptions, 0);
    m_nProgramKind = 2;
    return loaded ? 0 : kMsgModelListUnreadable;
}

// The index is stored untested; OnOK gives an empty name for one outside the list.
void CNewProjectDlgModel::OnModelChange(int32_t index) {
    m_nModelIndex = index;
    m_strDescription = DescriptionAt(m_descriptions, index);
}

void CNewProjectDlgModel::OnOK() {
    m_strModel = m_nModelIndex >= 0 && static_cast<std::size_t>(m_nModelIndex) < m_names.size()
                     ? m_names[static_cast<std::size_t>(m_nModelIndex)]
                     : std::string();
}

bool CModelSelectDlgModel::LoadModelFile(const std::string& path) {
    return LoadModelChoices(path, m_names, m_descriptions);
}

int32_t CModelSelectDlgModel::OnInitDialog(const std::string& programDir, int32_t modelCode) {
    const bool loaded = LoadModelFile(programDir + kModelListFileName);
    m_nSelected = -1;
    if (!m_names.empty()) {
        const int32_t current = IndexOfName(m_names, FindModelName(modelCode), true);
        OnModelChange(current >= 0 ? current : 0);
    }
    return loaded ? 0 : kMsgModelListUnreadable;
}

// An index outside the list leaves the earlier choice as it was, so the selected index, name and
// description go on describing the same entry.
void CModelSelectDlgModel::OnModelChange(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_names.size()) {
        return;
    }
    m_nSelected = index;
    m_strModel = m_names[static_cast<std::size_t>(index)];
    m_strDescription = DescriptionAt(m_descriptions, index);
}

int32_t CModelSelectDlgModel::OnOK(CMainFrameState& frame) {
    const MainUnitModel* model = FindModelByName(m_strModel);
    if (model == nullptr) {
        // A name the model table lacks ends the dialog with nothing changed.
        return 0;
    }
    const int32_t oldCode = frame.m_nModelCode;
    const bool wasJqx = frame.m_bJQXModel != 0;
    // The new code is in place during the checks, so each refusal below must put oldCode back. The
    // frame's flag and the latched ranges change only after the checks have passed.
    frame.m_nModelCode = model->nCode;
    const bool jqx = IsJQXModelCode(static_cast<uint32_t>(model->nCode)) != 0;
    if (jqx) {
        // The frame's device blocks are checked only on a move from another line, while the
        // elements of the programs are checked for every JQX choice.
        if (!wasJqx) {
            for (const DeviceMemoryBlock& block : frame.m_deviceBlocks) {
                if (!CheckDeviceRange(block.nKind, block.nFirst, block.nLast, true)) {
                    frame.m_nModelCode = oldCode;
                    return kMsgElementsOutsideJqx;
                }
            }
        }
        if (frame.m_pDoc != nullptr && !UsedElementsFitTheJqxLine(*frame.m_pDoc)) {
            frame.m_nModelCode = oldCode;
            return kMsgElementsOutsideJqx;
        }
    }
    if (frame.m_pDoc != nullptr) {
        // This replaces the document's ranges on every accepted choice, even when the model line
        // stays the same.
        frame.m_pDoc->m_latchRanges = DefaultLatchRanges(jqx);
    }
    frame.m_bJQXModel = jqx ? 1 : 0;
    ChangeJQXFlag(jqx ? 1 : 0);
    return 0;
}

bool CModelSelectDlgModel::CheckDeviceRange(int32_t kind, int32_t first, int32_t last, bool jqxModel) {
    return IsDeviceRangeValid(kind, first, last, jqxModel);
}
