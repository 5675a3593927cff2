// A project read from the fake PLC, programs of every kind, saves the same
// bytes after it is opened again, and every unit it holds belongs to the
// document that holds it.

#include "TransferFixture.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "sfc/SfcProgram.h"

namespace {

class ReadProjectBytesTest : public TransferTest {
protected:
    // A program of these statements at the end, made current and converted
    // by `convert` (null keeps it an instruction list).
    static void AddConverted(CQY700Doc& doc, const std::string& name, const std::vector<std::string>& texts,
                             int32_t (CQY700Doc::*convert)())
    {
        AddProgram(doc, name, IlUnit(texts));
        doc.SelectProgram(static_cast<uint32_t>(doc.m_programs.size() - 1));
        if (convert)
            ASSERT_EQ((doc.*convert)(), 1) << name;
    }

    static std::vector<char> FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static void ExpectUnitsBelongTo(const CQY700Doc& doc)
    {
        for (const ProgramEntry& entry : doc.m_programs)
            if (const auto* sfc = dynamic_cast<const CSfcProgram*>(entry.pUnit.get())) {
                EXPECT_EQ(sfc->GetDocument(), &doc) << entry.strName;
                EXPECT_EQ(sfc->m_pIlToLadder, doc.GetIlToLadderConverter()) << entry.strName;
            }
    }

    std::string PathOf(const std::string& name) const
    {
        return testing::TempDir() + "read-bytes-" + std::to_string(getpid()) + "-" + name + ".rnx";
    }
};

TEST_F(ReadProjectBytesTest, EveryKindReadFromThePlcSavesTheSameBytesAfterReopening)
{
    // A ladder block before the step ladder and one after it.
    const std::vector<std::string> chart = {"LD X010", "OUT Y010", "STL S0",  "OUT Y000", "LD X000", "SET S20",
                                            "STL S20", "OUT Y001", "LD X001", "OUT S0",   "RET",     "LD X011",
                                            "OUT Y011"};
    const std::vector<std::string> rungs = {"LD X000", "AND X001", "OUT Y000", "LD X002", "OR M0", "OUT M0"};
    CQY700Doc& doc = NewDocument();
    ConnectDirectly();
    AddConverted(doc, "list", {"LD X000", "OUT Y000"}, nullptr);
    AddConverted(doc, "rungs", rungs, &CQY700Doc::ConvertIlToLadder);
    AddConverted(doc, "chart", chart, &CQY700Doc::ConvertIlToSfc);
    AddConverted(doc, "blocks", rungs, &CQY700Doc::ConvertIlToFbd);
    doc.m_programsToWrite = doc.m_programs;
    ASSERT_EQ(doc.WriteProgramToPlc(), 1) << Utf8(doc.m_strLinkStatus);

    CQY700Doc& read = NewDocument();
    ASSERT_EQ(read.ReadProgramFromPlc(), 1) << Utf8(read.m_strLinkStatus);
    std::vector<int32_t> kinds;
    for (const ProgramEntry& entry : read.m_programs)
        kinds.push_back(entry.nType);
    ASSERT_EQ(kinds, (std::vector<int32_t>{kProgramIl, kProgramLadder, kProgramSfc, kProgramFbd}));
    ExpectUnitsBelongTo(read);

    const std::string first = PathOf("first");
    const std::string second = PathOf("second");
    ASSERT_EQ(read.SaveProject(first), 1);
    CQY700Doc& reopened = NewDocument();
    ASSERT_EQ(reopened.LoadProject(first), 1) << Utf8(reopened.m_strFileError);
    ExpectUnitsBelongTo(reopened);
    ASSERT_EQ(reopened.SaveProject(second), 1);
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    std::remove(first.c_str());
    std::remove(second.c_str());
}

} // namespace
