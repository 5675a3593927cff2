#pragma once
// What the project-wide find, replace and list find do with one program
// unit, whole, by its kind: each language's unit plugs in one row, and
// every editor's walk over the other programs of the project goes through
// the rows. A kind without a row (SFC) is passed over by every walk.

#include "document/ListFind.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CCommentStore;
class CMainFrameState;
class CPlcProgram;
struct ProgramEntry;

// A find: an element name in canonical form, or an instruction statement
// trimmed and upper-cased (its mnemonic and operands; an FBD unit compares
// the mnemonic alone).
struct UnitQuery {
    bool element = true;
    std::string text;
};

// A replace of one element by another, both canonical. With `follows` the
// find element's comment becomes the replacement's too (it keeps its own).
struct UnitReplace {
    std::string find;
    std::string replace;
    bool follows = false;
    CCommentStore* comments = nullptr;  // the document's
    // The model line, for the numbers an FBD element box may be renamed to.
    bool jqx = false;
};

struct UnitOperations {
    // Searches the unit forward from its start or backward from its end. A
    // hit: true, the unit's own search position (a ladder cursor, an FBD
    // current block) on it and `hit` naming its place; none: false, the
    // position as it was.
    bool (*find)(CPlcProgram& unit, const UnitQuery& query, bool forward, ListFindHit& hit);
    // Replaces the element wherever the changed statement stays valid; the
    // number of changes. The unit's search position stays.
    int32_t (*replace)(CPlcProgram& unit, const UnitReplace& request);
    // Appends one hit per use of the element (an accepted list-find name),
    // in the unit's order; the search position stays.
    void (*listUses)(CPlcProgram& unit, int32_t program, const std::string& name, std::vector<ListFindHit>& hits);
    // Puts the unit's search position on a hit of it (the ladder cursor on
    // the cell, the FBD block current and selected); an instruction list
    // has none, its editor selects the line.
    void (*moveTo)(CPlcProgram& unit, const ListFindHit& hit);
};

// The row of a program kind (0 to 3); null for a kind without one.
const UnitOperations* FindUnitOperations(int32_t kind);

// The first program from index `first` on, stepping forward or backward,
// whose unit holds a hit; each is searched whole. Locked programs are
// passed over. The hit names its program; the units without one keep their
// positions.
std::optional<ListFindHit> FindInPrograms(const CMainFrameState& frame, int32_t first, bool forward,
                                          const UnitQuery& query);

// Replaces in every program of the frame's project in list order, except
// those `own` takes (it answers true for the caller's own unit, which the
// caller replaces itself, with its undo step). Locked programs stay as
// they are. A change marks the project modified.
void ReplaceInPrograms(CMainFrameState& frame, const UnitReplace& request,
                       const std::function<bool(int32_t index, ProgramEntry& entry)>& own);
