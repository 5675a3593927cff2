/*
 * Maps element letters and numbers to bit cells, and decides which elements exist on a model line.
 * The two lookups are independent: BitCellIndex goes by the size of the storage, the same for both
 * models, while IsElementInRange goes by the model's own table. Storage is wider than the ranges,
 * so M7680 has a cell yet is in range on neither model. A cell index alone therefore does not show
 * that the element may be used.
 */
#include "simulator/PlcMemoryImage.h"

#include <algorithm>
#include <span>

namespace {

// One unbroken run of numbers, both ends included, for one letter at one access. A letter with a
// gap takes a row for each run, as M does around 7680 to 7999.
struct ElementSpan {
    char letter;
    ElementAccess access;
    int32_t first;
    int32_t last;
};

constexpr ElementAccess kBit = ElementAccess::kBit;
constexpr ElementAccess kWord = ElementAccess::kWord;
constexpr ElementAccess kDword = ElementAccess::kDword;

// X and Y run from 0 to octal 377 on every model.
constexpr ElementSpan kStandardSpans[] = {
    {'X', kBit, 0, 0377},   {'Y', kBit, 0, 0377},   {'M', kBit, 0, 7679},   {'M', kBit, 8000, 8511},
    {'S', kBit, 0, 4095},   {'T', kBit, 0, 511},    {'T', kWord, 0, 511},   {'T', kDword, 0, 510},
    {'C', kBit, 0, 255},    {'C', kWord, 0, 199},   {'C', kDword, 0, 255},  {'D', kWord, 0, 8511},
    {'D', kDword, 0, 8510}, {'V', kWord, 0, 15},    {'Z', kWord, 0, 15},    {'Z', kDword, 0, 14},
};

// A pair also takes the next register, so its row ends one short of the word row: D510 uses D510
// and D511. C220 to C255 are single 32-bit slots and lose nothing.
constexpr ElementSpan kJqxSpans[] = {
    {'X', kBit, 0, 0377},      {'Y', kBit, 0, 0377},     {'M', kBit, 0, 1535},      {'M', kBit, 8000, 8511},
    {'S', kBit, 0, 1023},      {'T', kBit, 0, 39},       {'T', kBit, 196, 255},     {'T', kWord, 0, 39},
    {'T', kWord, 196, 255},    {'T', kDword, 0, 38},     {'T', kDword, 196, 254},   {'C', kBit, 0, 99},
    {'C', kBit, 220, 255},     {'C', kWord, 0, 99},      {'C', kDword, 0, 98},      {'C', kDword, 220, 255},
    {'D', kWord, 0, 511},      {'D', kWord, 8000, 8511}, {'D', kDword, 0, 510},     {'D', kDword, 8000, 8510},
    {'V', kWord, 0, 15},       {'Z', kWord, 0, 15},      {'Z', kDword, 0, 14},
};

struct CellArea {
    char letter;
    int32_t firstCell;
    int32_t count;
};

// Each count must equal the distance to the next area's first cell, or two areas would share
// cells.
constexpr CellArea kCellAreas[] = {
    {'T', PlcMemoryImage::kCellT, 512}, {'C', PlcMemoryImage::kCellC, 256}, {'S', PlcMemoryImage::kCellS, 5000},
    {'M', PlcMemoryImage::kCellM, 9000}, {'Y', PlcMemoryImage::kCellY, 256}, {'X', PlcMemoryImage::kCellX, 256},
};

} // namespace

int32_t PlcMemoryImage::BitCellIndex(char letter, int32_t number)
{
    for (const CellArea& area : kCellAreas) {
        if (area.letter == letter) {
            // M8000 gives 5768 + 8000 = 13768. Testing both ends keeps a number from reaching into
            // a neighbouring letter's cells.
            return number >= 0 && number < area.count ? area.firstCell + number : -1;
        }
    }
    return -1;
}

bool IsElementInRange(char letter, int32_t number, ElementAccess access, bool jqxModel)
{
    const std::span<const ElementSpan> spans = jqxModel ? std::span<const ElementSpan>(kJqxSpans)
                                                        : std::span<const ElementSpan>(kStandardSpans);
    return std::any_of(spans.begin(), spans.end(), [&](const ElementSpan& span) {
        return span.letter == letter && span.access == access && number >= span.first && number <= span.last;
    });
}
