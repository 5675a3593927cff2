#pragma once
// What the project tree's items stand for. Every item is known by its item
// data; program i is 2 + i. The texts of the tree's own nodes and of the
// FBD palette are built-in data texts in Big5.

#include "app/TreeItems.h"

#include <cstdint>
#include <string>

enum ProjectTreeData : int32_t {
    kTreeProject = 0,
    kTreePrograms = 1,
    kTreeFirstProgram = 2,
    kTreeLastProgram = 1999,
    kTreeParameters = 2000,
    kTreeLastParameters = 2099,
    kTreeComments = 2100,
    kTreeDeviceMemory = 2500,
    kTreeFirstBlock = 2501,
    kTreeLastDeviceMemory = 4999,
    kTreeFbd = 5000,
    kTreeFbdBlocks = 6000,
    kTreeFirstCategory = 6100,  // category k is 6100 + 100 k, its item j 6100 + 100 k + j
    kTreeLastCategory = 7700,
};

// Menus and cursors the tree's handlers use.
enum ProjectTreeResource : int32_t {
    kMenuProgramItem = 132,
    kMenuDeviceMemory = 216,
    kCursorArrow = 0,
    kCursorDragProgram = 206,
    kCursorPlaceBlock = 229,
};

inline bool IsProgramItemData(int32_t data) { return data >= kTreeFirstProgram && data <= kTreeLastProgram; }

// The FBD branch's headers: the FBD node, the blocks node and the
// seventeen categories. Every other value of 5000 and up is a block code.
bool IsPaletteHeader(int32_t data);
bool IsPaletteCategory(int32_t data);

// The Big5 text of the palette category a palette item belongs to; empty
// for a code outside the categories.
std::string PaletteCategoryText(int32_t paletteCode);

// The Big5 texts of the tree's own nodes.
std::string ProjectNodeText();
std::string ProgramsNodeText();
std::string ParametersNodeText();
std::string CommentsNodeText();
std::string DeviceMemoryNodeText();
std::string FbdBlocksNodeText();

// Inserts the FBD node with the palette below `parent`; expands the FBD
// node, the blocks node and the first category. Gives the FBD node.
TreeItem* InsertFbdPalette(CTreeItems& tree, TreeItem* parent);
