#pragma once
// How the document makes a program unit of each kind and how the project
// file stores its body. Each language's unit plugs in one row here; a kind
// without a row cannot be made, and a project file holding it fails to load.

#include <cstdint>
#include <memory>

class CByteReader;
class CByteWriter;
class CPlcProgram;
class CQY700Doc;

struct UnitKind {
    // A new empty unit for the document.
    std::unique_ptr<CPlcProgram> (*create)(CQY700Doc& doc);
    // The unit's body in the project file, after its program record. Load
    // fills a fresh unit; false for a damaged body.
    void (*save)(const CPlcProgram& unit, CByteWriter& out);
    bool (*load)(CPlcProgram& unit, CByteReader& in, CQY700Doc& doc);
    // Brings the unit's instruction list up to date with its own model;
    // non-zero on success, with the document's compile error text set on
    // failure. Null: the unit's own Compile.
    int32_t (*compile)(CPlcProgram& unit, CQY700Doc& doc) = nullptr;
    // Points a unit that came from elsewhere (another document, a read, a
    // conversion) at the document that now holds it. Null: the unit keeps
    // nothing of its document.
    void (*adopt)(CPlcProgram& unit, CQY700Doc& doc) = nullptr;
};

// The operations of a program kind (0 to 3), null when that kind has none.
const UnitKind* FindUnitKind(int32_t kind);

// Replaces a kind's operations, for tests; null puts the built-in row back.
void OverrideUnitKind(int32_t kind, const UnitKind* operations);
