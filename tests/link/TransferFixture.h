#pragma once
// A project document on the frame with the fake PLC behind the link, for the
// transfers and the read and write commands.

#include "FrameLinkFixture.h"

#include "document/ProjectRecords.h"
#include "document/QY700Doc.h"
#include "program/BooleanParser.h"
#include "program/BooleanProgram.h"
#include "program/TextHelpers.h"

class TransferTest : public FrameLinkTest {
protected:
    void SetUp() override {
        FrameLinkTest::SetUp();
        plc.SetVersion(20);
        frame.m_randomByte = [this] { return m_nRandom; };
    }
    void TearDown() override {
        frame.m_pDoc = nullptr;
        docs.clear();
        FrameLinkTest::TearDown();
    }

    // A new document of the first model of the line, on the frame.
    CQY700Doc& NewDocument(bool jqx = false) {
        for (const MainUnitModel& model : MainUnitModels()) {
            if ((IsJQXModelCode(static_cast<uint32_t>(model.nCode)) != 0) == jqx) {
                frame.m_nModelCode = model.nCode;
                break;
            }
        }
        frame.m_bJQXModel = jqx ? 1 : 0;
        plc.SetModel(static_cast<uint16_t>(frame.m_nModelCode));
        docs.push_back(std::make_unique<CQY700Doc>(&frame));
        CQY700Doc& doc = *docs.back();
        frame.m_pDoc = &doc;
        return doc;
    }

    // An instruction-list unit of these statements, steps counted.
    static std::shared_ptr<CBooleanProgram> IlUnit(const std::vector<std::string>& statements) {
        auto unit = std::make_shared<CBooleanProgram>();
        for (const std::string& statement : statements) {
            if (statement[0] == '*') {
                unit->AppendLine(kIlLineComment, kIlCommentSteps, statement);
                continue;
            }
            uint8_t code[256];
            const int32_t words = CBooleanParser::GetInstance()->StatementToCode(statement, code, sizeof code);
            unit->AppendLine(kIlInstruction, words, statement);
        }
        return unit;
    }
    static void AddProgram(CQY700Doc& doc, const std::string& name, std::shared_ptr<CPlcProgram> unit,
                           int32_t type = kProgramIl) {
        ProgramEntry entry;
        entry.nType = type;
        entry.pUnit = std::move(unit);
        entry.strName = name;
        entry.nOrder = static_cast<int32_t>(doc.m_programs.size());
        doc.m_programs.push_back(entry);
    }
    // The instruction lines' texts of a unit.
    static std::vector<std::string> Statements(const CPlcProgram& unit) {
        std::vector<std::string> texts;
        for (const IlLine& line : unit.m_lines) {
            if (line.kind == kIlInstruction) {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    // The logged requests of a function.
    std::vector<std::vector<uint8_t>> Requests(uint8_t function) const { return plc.Requests(function); }

    uint8_t m_nRandom = 0x5B;
    std::vector<std::unique_ptr<CQY700Doc>> docs;
};
