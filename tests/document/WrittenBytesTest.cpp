// What the base writes and answers for large programs stays as it is, byte
// for byte, however its paths are made faster: the ladder body a 3000-step
// list converts to, the list that ladder compiles back to, the project file,
// the check's findings and the used-element lists, each against the digest
// it had when these paths were last changed on purpose.

#include "DocumentFixture.h"

#include "document/ProjectFile.h"
#include "program/BooleanParser.h"
#include "program/ByteStream.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// FNV-1a over bytes, texts and numbers in turn.
class Digest {
public:
    void Add(const void* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            m_hash = (m_hash ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    }
    void Add(const std::string& text)
    {
        Add(text.data(), text.size());
        Add(int64_t{-1});
    }
    void Add(int64_t value) { Add(&value, sizeof value); }
    void Add(const std::vector<uint8_t>& bytes) { Add(bytes.data(), bytes.size()); }
    std::string Hex() const
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_hash));
        return text;
    }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

int32_t Steps(const std::string& statement) { return CBooleanParser::GetInstance()->GetStepCount(statement); }

// Rungs of every shape the converter and the compiler know, until the
// program holds `steps` steps; with ownOutputs every rung drives an output
// of its own, otherwise outputs repeat (double outputs for the check).
void FillProgram(CPlcProgram& unit, int32_t steps, bool ownOutputs)
{
    int32_t total = 0;
    for (int n = 0; total < steps; ++n) {
        const std::string m = std::to_string(n % 7000);
        const std::string out = ownOutputs ? "M" + std::to_string(n % 7680) : "Y00" + std::to_string(n % 8);
        const std::string x = "X00" + std::to_string(n % 8);
        std::vector<std::string> rung;
        switch (n % 6) {
        case 0: rung = {"LD " + x, "AND M" + m, "OR M" + std::to_string((n + 1) % 7000), "OUT " + out}; break;
        case 1: rung = {"LD " + x, "MPS", "AND M" + m, "OUT " + out, "MPP", "ANI X001", "OUT T" + std::to_string(n % 256) + " K10"}; break;
        case 2: rung = {"LD " + x, "MOV K4X000 D" + std::to_string(n % 8000), "DMOV D" + std::to_string(n % 8000) + " D100"}; break;
        case 3: rung = {"LD " + x, "LD M" + m, "ORI X002", "ANB", "OUT " + out}; break;
        case 4: rung = {"LDP " + x, "CMP K5 D" + std::to_string(n % 8000) + " M" + std::to_string(n % 7000), "OUT " + out}; break;
        default: rung = {"*rung " + std::to_string(n), "LD= K5 D0", "OR X003", "OUT " + out}; break;
        }
        for (const std::string& text : rung) {
            if (text[0] == '*') {
                unit.AppendLine(kIlLineComment, kIlCommentSteps, text);
                continue;
            }
            const int32_t s = Steps(text);
            unit.AppendLine(kIlInstruction, s, text);
            total += s;
        }
    }
    unit.AppendLine(kIlInstruction, 1, "END");
}

class WrittenBytesTest : public DocumentTest {
protected:
    // The digests of one program of the shape: its ladder body, the list the
    // ladder compiles to, the project file, the findings, the used elements.
    std::vector<std::string> Digests(bool ownOutputs)
    {
        m_frame.m_nModelCode = 144;  // 16000 steps
        auto doc = NewDocument(144);
        doc->m_strDateStamp = kDefaultDateStamp;
        doc->InsertProgramAt(0, "main", kProgramIl);
        doc->InsertProgramAt(1, "ladder", kProgramIl);
        FillProgram(*doc->GetUnit(0), 3000, ownOutputs);
        FillProgram(*doc->GetUnit(1), 3000, ownOutputs);
        doc->SelectProgram(1);
        EXPECT_EQ(doc->ConvertIlToLadder(), 1);
        std::vector<std::string> digests;

        Digest body;
        CByteWriter ladder;
        FindUnitKind(kProgramLadder)->save(*doc->GetUnit(1), ladder);
        body.Add(ladder.Bytes());
        digests.push_back(body.Hex());

        EXPECT_EQ(doc->CompileAll(), 1);
        Digest lines;
        for (const IlLine& line : doc->GetUnit(1)->m_lines) {
            lines.Add(line.text);
            lines.Add(int64_t{line.steps} * 16 + line.kind);
        }
        digests.push_back(lines.Hex());

        Digest file;
        SeedPasswordFiller(1);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(doc->WriteProject(ProjectSettings::CaptureFrom(m_frame), bytes));
        SeedPasswordFiller(0);
        file.Add(bytes);
        digests.push_back(file.Hex());

        Digest findings;
        doc->CheckProgramList(doc->m_programs);
        for (const IlError& error : m_frame.m_errors) {
            findings.Add(int64_t{error.code});
            findings.Add(int64_t{error.line});
        }
        findings.Add(static_cast<int64_t>(m_frame.m_errors.size()));
        digests.push_back(findings.Hex());

        Digest used;
        NameList named, covered;
        doc->CollectUsedElements(named, covered);
        for (const NameList* list : {&named, &covered}) {
            for (const std::string& name : *list)
                used.Add(name);
            used.Add(int64_t{-2});
        }
        digests.push_back(used.Hex());
        m_frame.m_pDoc = nullptr;
        return digests;
    }
};

TEST_F(WrittenBytesTest, LargeProgramsWriteWhatTheyWrote)
{
    EXPECT_EQ(Digests(false), (std::vector<std::string>{"54b020129d0a65dd", "7acf204f711f1c93", "bca3a2dca275aba5",
                                                        "fc99c85163ce1431", "90b4e873d5a44e50"}));
}

TEST_F(WrittenBytesTest, EveryRungDrivingItsOwnOutputChecksAsItDid)
{
    EXPECT_EQ(Digests(true), (std::vector<std::string>{"d736cb04a5deacb5", "d8ad8af70e726513", "e6f12eb572911939",
                                                       "203a69893b5e99f4", "c6285712bc20dffd"}));
}

} // namespace
