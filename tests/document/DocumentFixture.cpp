#include "DocumentFixture.h"

#include "program/ByteStream.h"

namespace {

std::unique_ptr<CPlcProgram> CreatePlain(CQY700Doc&) { return std::make_unique<CPlcProgram>(); }

void SavePlain(const CPlcProgram& unit, CByteWriter& out)
{
    out.WriteInt32(static_cast<int32_t>(unit.m_lines.size()));
    for (const IlLine& line : unit.m_lines) {
        out.WriteInt32(line.kind);
        out.WriteInt32(line.steps);
        out.WriteTextField(line.text, 40);
    }
}

bool LoadPlain(CPlcProgram& unit, CByteReader& in, CQY700Doc&)
{
    int32_t count = 0;
    // One line takes 48 bytes, two 4-byte integers and a 40-byte text, in the field order of
    // SavePlain.
    if (!in.ReadInt32(count) || !in.Fits(count, 48))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        IlLine line;
        in.ReadInt32(line.kind);
        in.ReadInt32(line.steps);
        in.ReadTextField(40, line.text);
        unit.m_lines.push_back(line);
    }
    return true;
}

constexpr UnitKind kPlainKind = {CreatePlain, SavePlain, LoadPlain};

std::unique_ptr<CPlcProgram> CreateNone(CQY700Doc&) { return nullptr; }

constexpr UnitKind kNoUnitKind = {CreateNone, nullptr, nullptr};

} // namespace

void UsePlainUnitsFor(std::initializer_list<int32_t> kinds)
{
    for (int32_t kind : kinds)
        OverrideUnitKind(kind, &kPlainKind);
}

void UseNoUnitsFor(std::initializer_list<int32_t> kinds)
{
    for (int32_t kind : kinds)
        OverrideUnitKind(kind, &kNoUnitKind);
}
