#pragma once
// Blocks and networks for the tests of the FBD model. A test block stands
// for a contact, coil or gate: its statement is its name, it passes its
// check unless told not to, and it emits its name and then its outputs.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fbd/FbdNetwork.h"
#include "fbd/FbdProgram.h"
#include "fbd/blocks/FBDBlock.h"
#include "program/ByteStream.h"

class CTestBlock : public CFBDBlock {
public:
    explicit CTestBlock(std::string name, int32_t type = kFbdTypeM, std::string operand = {})
        : m_strOperand(std::move(operand))
    {
        m_strName = std::move(name);
        m_nTypeId = type;
    }

    bool Check() override
    {
        if (m_bFails)
            m_strError = "refused " + m_strName;
        return !m_bFails;
    }
    bool EmitIL(IlLines& lines, const CFBDBlock* stop, bool directOnly) override
    {
        lines.push_back({1, kIlInstruction, m_strName, 0});
        for (CFBDBlock* output : m_outputs)
            output->EmitIL(lines, stop, directOnly);
        return true;
    }
    bool Matches(const std::string& text, bool instruction) const override
    {
        return instruction ? m_strName == text : m_strOperand == text;
    }
    std::string GetOperand(int32_t position) const override { return position == 0 ? m_strOperand : std::string(); }
    // As an element box does: the contact takes the coil's input and its
    // place behind the coil's source.
    void ReplaceBlock(CFBDBlock* coil) override
    {
        m_pInput = coil->m_pInput;
        if (m_pInput != nullptr)
            std::replace(m_pInput->m_outputs.begin(), m_pInput->m_outputs.end(), coil, static_cast<CFBDBlock*>(this));
        coil->m_pInput = nullptr;
    }
    DrawPoint GetInputPinPos() const override { return StandardInputPin(); }
    DrawPoint GetOutputPinPos() const override { return StandardOutputPin(); }
    DrawPoint GetSecondInputPinPos() const override
    {
        const DrawPoint in = StandardInputPin();
        return m_nTypeId == kFbdTypeAnd || m_nTypeId == kFbdTypeOr ? DrawPoint{in.x, in.y + 30} : DrawPoint{-100, -100};
    }

    std::string m_strOperand;
    bool m_bFails = false;
};

inline CTestBlock& AddTestBlock(CFBDNetwork& network, const std::string& name, int32_t type = kFbdTypeM,
                                const std::string& operand = {})
{
    return static_cast<CTestBlock&>(network.AddBlock(std::make_unique<CTestBlock>(name, type, operand)));
}

// Blocks wired one behind the other: the first feeds the second, and so on.
inline std::vector<CTestBlock*> AddTestChain(CFBDNetwork& network, const std::vector<std::string>& names)
{
    std::vector<CTestBlock*> chain;
    for (const std::string& name : names) {
        chain.push_back(&AddTestBlock(network, name));
        if (chain.size() > 1)
            network.Connect(*chain[chain.size() - 2], *chain.back(), 0);
    }
    return chain;
}

// An operation box made by type id and filled from a statement.
inline std::unique_ptr<CFBDBlock> MakeBox(int32_t type, const std::string& statement)
{
    std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(type);
    if (block)
        block->LoadFromStatement(statement);
    return block;
}

inline std::vector<uint8_t> BytesOf(const CFBDProgram& unit)
{
    CByteWriter out;
    unit.Save(out);
    return out.TakeBytes();
}

// A point on the label of an operand position, found where the block's own
// hit test says it is; nothing when the block shows no such label.
inline std::optional<DrawPoint> OperandLabelPoint(const CFBDBlock& block, int32_t position)
{
    for (int32_t y = block.m_nY - 20; y < block.m_nY + 300; y += 2)
        for (int32_t x = block.m_nX - 200; x < block.m_nX + 400; x += 2) {
            DrawPoint at;
            int32_t width = 0;
            int32_t found = -1;
            if (block.HitTestOperand({x, y}, at, width, found) && found == position)
                return DrawPoint{x, y};
        }
    return std::nullopt;
}
