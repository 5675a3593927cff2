#pragma once
// The model list file "zb05.spe" and the rules of the two dialogs that
// choose a project's PLC model from it: the new-project dialog and the
// model selection dialog. The window side only shows what these hold.
//
// The file is plain 8-bit text. A line starting "TYPE:" names a model (the
// name is the rest of the line without its last character); the lines
// after it describe the model. Lines of four characters or fewer count
// nowhere.

#include "document/ProjectRecords.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class CMainFrameState;

inline constexpr const char* kModelListFileName = "zb05.spe";

enum ModelListMessageId : int32_t {
    kMsgModelListUnreadable = 61482,
    kMsgElementsOutsideJqx = 62771,
};

struct ModelList {
    std::vector<std::string> names;
    std::vector<std::string> descriptions;  // each description line followed by CR LF
};

ModelList ParseModelList(std::istream& in);
// False when the file cannot be opened; the lists then stay empty.
bool LoadModelList(const std::string& path, ModelList& list);

// The first row of the model table whose name is exactly `name`; null when
// no model has it.
const MainUnitModel* FindModelByName(const std::string& name);

// The rules of the new-project dialog. Program kinds: 0 instruction list,
// 1 ladder, 2 function block diagram.
class CNewProjectDlgModel {
public:
    int32_t m_nProgramKind = 2;
    int32_t m_nModelIndex = 0;
    std::string m_strDescription;
    std::string m_strModel;  // the chosen name, set by OnOK
    std::vector<std::string> m_descriptions;
    std::vector<std::string> m_names;

    bool LoadModelFile(const std::string& path);
    // Reads the model list of the program's folder and chooses the first
    // model; the message to show (61482 for an unreadable file), else 0.
    int32_t OnInitDialog(const std::string& programDir);
    void OnModelChange(int32_t index);
    void OnOK();
};

// The rules of the model selection dialog.
class CModelSelectDlgModel {
public:
    std::string m_strModel;
    std::string m_strDescription;
    std::vector<std::string> m_descriptions;
    std::vector<std::string> m_names;
    int32_t m_nSelected = -1;  // index in m_names, -1 for an empty list

    bool LoadModelFile(const std::string& path);
    // Reads the list and chooses the model of `modelCode` (the last entry
    // of that name, else the first); the message to show, else 0.
    int32_t OnInitDialog(const std::string& programDir, int32_t modelCode);
    void OnModelChange(int32_t index);
    // Applies the chosen model to the frame's state: its code, its line's
    // flag and latched-range defaults, the flag given to Korrib. 0 when the
    // dialog may close; otherwise the message to show while it stays open,
    // everything as it was.
    int32_t OnOK(CMainFrameState& frame);

    // Whether a block first..last of a device kind fits the model line; a
    // kind outside the table passes.
    static bool CheckDeviceRange(int32_t kind, int32_t first, int32_t last, bool jqxModel);
};

// The ten latched-range texts a project of the model line starts with.
const std::vector<std::string>& DefaultLatchRanges(bool jqxModel);
