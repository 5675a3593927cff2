#pragma once
// Element boxes and gates wired by hand into a network and compiled as the
// editor compiles it, and block records written and read back, for the
// tests of the element boxes, the gates and the comparison contacts.

#include "fbd/FbdNetwork.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/GateBlock.h"
#include "program/ByteStream.h"
#include "tests/fbd/ChainKit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

inline std::vector<uint8_t> RecordOf(const CFBDBlock& block)
{
    CByteWriter out;
    EXPECT_TRUE(block.Save(out));
    return out.TakeBytes();
}

// The record a class writes: its integers, then its texts.
inline std::vector<uint8_t> Record(std::initializer_list<int32_t> ints, std::initializer_list<const char*> texts)
{
    CByteWriter out;
    for (int32_t value : ints) {
        out.WriteInt32(value);
    }
    for (const char* text : texts) {
        CFBDBlock::WriteRecordText(out, text);
    }
    return out.TakeBytes();
}

// Reads a record back after its type id, as the network does.
inline std::unique_ptr<CFBDBlock> Reload(const std::vector<uint8_t>& bytes)
{
    CByteReader reader(bytes);
    int32_t type = 0;
    EXPECT_TRUE(reader.ReadInt32(type));
    std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(type);
    EXPECT_NE(block, nullptr);
    if (block != nullptr) {
        EXPECT_TRUE(block->Load(reader));
        EXPECT_TRUE(reader.AtEnd());
    }
    return block;
}

// The element box of a name's letter, named so; mode 1 and 3 set the flag
// whose suffix the name carries.
inline std::unique_ptr<CFBDElementBox> Element(const std::string& name, int32_t mode = 0)
{
    static const std::map<char, int32_t> kTypes = {{'X', kFbdTypeX}, {'Y', kFbdTypeY}, {'M', kFbdTypeM},
                                                   {'S', kFbdTypeS}, {'T', kFbdTypeT}, {'C', kFbdTypeC}};
    std::unique_ptr<CFBDBlock> block = MakeBlockByTypeId(kTypes.at(name.front()));
    auto box = std::unique_ptr<CFBDElementBox>(static_cast<CFBDElementBox*>(block.release()));
    box->m_strName = name;
    box->m_nContactMode = mode;
    box->m_bPulse = mode == 1 ? 1 : 0;
    box->m_bFallingEdge = mode == 3 ? 1 : 0;
    return box;
}

// A network of element boxes and gates wired by hand, compiled as the
// editor compiles it.
class CElementNet {
public:
    CFBDElementBox& E(const std::string& name, int32_t mode = 0)
    {
        return static_cast<CFBDElementBox&>(m_network.AddBlock(Element(name, mode)));
    }
    CFBDElementBox& Timer(const std::string& name, const std::string& preset)
    {
        CFBDElementBox& box = E(name);
        box.SetPreset(preset);
        box.SetOperandFlag(0, 0);
        return box;
    }
    template <class Gate = CFBDAND>
    Gate& G()
    {
        return static_cast<Gate&>(m_network.AddBlock(std::make_unique<Gate>()));
    }
    CFBDBlock& Add(std::unique_ptr<CFBDBlock> block) { return m_network.AddBlock(std::move(block)); }
    // An AND gate behind `upper` with the contact `lower` below and the
    // coil `coil` behind: its lines are "AND lower", "OUT coil".
    CFBDAND& Gate(CFBDBlock& upper, const std::string& lower, const std::string& coil)
    {
        CFBDAND& gate = G();
        Wire(upper, gate);
        Wire(E(lower), gate, 1);
        Wire(gate, E(coil));
        return gate;
    }
    Lines Compile()
    {
        int32_t failing = -1;
        EXPECT_EQ(m_network.Compile(failing), 1) << m_network.m_strMessage << " at " << failing;
        return Texts(m_network.m_lines);
    }

    CFBDNetwork m_network;
};
