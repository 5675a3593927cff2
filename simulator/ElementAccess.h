#pragma once
// Reading and writing operands on one element memory image, within the
// element ranges of the model line. The simulator's working memory and the
// display copy are read through the same code.
//
// Widths: 0 one bit element, 16 a word, 32 a double word (a register pair,
// the V:Z pair named by Z, a counter pair or slot). A bit group reads and
// writes its 4n bits at any width; an indexed operand is accessed as a word
// (or as a double word when 32 bits are asked), its number plus the index
// register's value: the 16-bit register taken unsigned, or at 32 bits the
// V:Z pair of a Z register.

#include "simulator/Operand.h"
#include "simulator/PlcMemoryImage.h"

#include <cstdint>

enum : int32_t {
    kAccessBit = 0,
    kAccessGroup = 1,  // internal: a bit group, reached through its text
    kAccess16 = 16,
    kAccess32 = 32,
};

// Labels P0 to P499 read as their number.
inline constexpr int32_t kHighestLabel = 499;

class CElementReader {
public:
    CElementReader(const PlcMemoryImage& image, bool jqxModel) : m_image(image), m_bJqx(jqxModel) {}

    // False, leaving value alone, when the operand cannot be read at the
    // width. E constants read as their float bits at any width, unless the
    // reader refuses them (the display copy has no E form).
    bool Read(const OperandRef& operand, int32_t width, int32_t& value, bool allowReal = true) const;
    // One element by letter and number (X and Y numbers as their value).
    bool ReadElement(char letter, int64_t number, int32_t width, int32_t& value) const;
    // The element's bit cell at the end of the previous scan; 0 for
    // elements out of range and letters without bit cells.
    int32_t ReadPreviousBit(char letter, int64_t number) const;

protected:
    // The offset an index register adds at the width; false when the
    // register cannot be read so.
    bool ReadIndexOffset(const OperandRef& operand, int32_t width, int64_t& offset) const;
    bool ReadGroup(const OperandRef& operand, int64_t offset, int32_t& value) const;
    bool InRange(char letter, int64_t number, ElementAccess access) const;

    const PlcMemoryImage& m_image;
    bool m_bJqx;
};

class CElementWriter : public CElementReader {
public:
    CElementWriter(PlcMemoryImage& image, bool jqxModel) : CElementReader(image, jqxModel), m_target(image) {}

    // False when the operand cannot be written at the width. Constants never
    // are; a label is accepted and stores nothing. A bit group that runs out
    // of range stops there, its lower bits written.
    bool Write(const OperandRef& operand, int32_t value, int32_t width);
    bool WriteElement(char letter, int64_t number, int32_t value, int32_t width);

private:
    bool WriteGroup(const OperandRef& operand, int64_t offset, int32_t value);

    PlcMemoryImage& m_target;
};
