/*
 * Tests the model list in three layers: parsing its text, loading the shipped file into the two
 * project dialogs, and switching a project to another model. Parsing runs on in-memory text, while
 * the dialog tests read the real file from the binary folder. The dialogs share a pattern:
 * OnInitDialog fills names and descriptions as parallel lists, and OnOK acts on the chosen name.
 * The switching test runs in stages on one document and one frame, so every stage starts from the
 * state the one before it left.
 */
#include "DocumentFixture.h"

#include "codec/Korrib.h"
#include "document/ModelList.h"

#include <sstream>

namespace {

DeviceMemoryBlock Block(int32_t kind, int32_t first, int32_t last) {
    DeviceMemoryBlock block;
    block.nKind = kind;
    block.nFirst = first;
    block.nLast = last;
    return block;
}

// Feeds the text to the parser through a string stream, so line ends and a missing last newline
// reach it exactly as written in the literal.
ModelList Parse(const std::string& text) {
    std::istringstream in(text);
    return ParseModelList(in);
}

TEST(ModelListFile, NamesAndDescriptions) {
    // The name loses its final ';' or '.', whatever follows up to the next model becomes its
    // description, and both lists stay equally long: NoEnd gets an empty description. Description
    // lines are trimmed and joined with CR LF. "abcd" disappears because it has only four
    // characters, and the lower-case "type:" opens no model.
    const ModelList list = Parse(
        "ignored before the first model\n"
        "TYPE:ZB05-20MR;\r\n"
        "  first line  \r\n"
        "abcd\n"
        "second line\n"
        "TYPE:ZB05-30MR;\n"
        "type:lower case describes\n"
        "TYPE:NoEnd.");
    EXPECT_EQ(list.names, (std::vector<std::string>{"ZB05-20MR", "ZB05-30MR", "NoEnd"}));
    EXPECT_EQ(list.descriptions,
              (std::vector<std::string>{"first line\r\nsecond line\r\n", "type:lower case describes\r\n", ""}));
}

TEST(ModelListFile, AShortLineNeverStartsAModel) {
    EXPECT_TRUE(Parse("TYPE\nTYP:\n").names.empty());
    EXPECT_EQ(Parse("TYPE:").names.size(), 1u);  // five characters count
    EXPECT_EQ(Parse("TYPE:").names[0], "");
}

TEST(ModelListFile, MissingFileLeavesTheListsEmpty) {
    // The list starts filled, so the test proves that a failed load clears old entries and does
    // not merely leave an empty list empty.
    ModelList list{{"x"}, {"y"}};
    EXPECT_FALSE(LoadModelList("/no/such/zb05.spe", list));
    EXPECT_TRUE(list.names.empty());
    EXPECT_TRUE(list.descriptions.empty());
}

class ModelDialogsTest : public DocumentTest {
protected:
    // The trailing slash is needed because file names are appended to the folder directly.
    const std::string m_binDir = std::string(VANTOR_BIN_DIR) + "/";
};

TEST_F(ModelDialogsTest, TheShippedListNamesEveryModelOfTheTable) {
    ModelList list;
    ASSERT_TRUE(LoadModelList(m_binDir + kModelListFileName, list));
    // Equal sizes plus a successful lookup of every name tie the file to the table; a model added
    // to one of them alone fails here.
    ASSERT_EQ(list.names.size(), MainUnitModels().size());
    for (std::size_t i = 0; i < list.names.size(); ++i) {
        const MainUnitModel* model = FindModelByName(list.names[i]);
        ASSERT_NE(model, nullptr) << list.names[i];
        EXPECT_FALSE(list.descriptions[i].empty()) << list.names[i];
    }
    EXPECT_EQ(FindModelByName("ZB05JQX-20MR")->nCode, 65);
    EXPECT_EQ(FindModelByName(" ZB05-20MR"), nullptr);  // exact names only
    EXPECT_EQ(FindModelByName("zb05-20mr"), nullptr);
}

TEST_F(ModelDialogsTest, NewProjectDialogStartsWithTheFirstModelAndFbd) {
    CNewProjectDlgModel dialog;
    EXPECT_EQ(dialog.OnInitDialog(m_binDir), 0);
    EXPECT_EQ(dialog.m_nProgramKind, 2);
    EXPECT_EQ(dialog.m_nModelIndex, 0);
    EXPECT_EQ(dialog.m_strDescription, dialog.m_descriptions.at(0));
    // A change of the selection refreshes only the description at once; the name is checked after
    // OnOK, which takes it from the same index.
    dialog.OnModelChange(3);
    EXPECT_EQ(dialog.m_strDescription, dialog.m_descriptions.at(3));
    dialog.OnOK();
    EXPECT_EQ(dialog.m_strModel, dialog.m_names.at(3));

    CNewProjectDlgModel missing;
    EXPECT_EQ(missing.OnInitDialog("/no/such/folder/"), kMsgModelListUnreadable);
    EXPECT_TRUE(missing.m_names.empty());
    // With no names loaded, OnOK must not index the empty list; the model name simply stays empty.
    missing.OnOK();
    EXPECT_EQ(missing.m_strModel, "");
}

TEST_F(ModelDialogsTest, ModelSelectionStartsAtTheProjectsModel) {
    CModelSelectDlgModel dialog;
    EXPECT_EQ(dialog.OnInitDialog(m_binDir, 65), 0);
    EXPECT_EQ(dialog.m_strModel, "ZB05JQX-20MR");
    EXPECT_EQ(dialog.m_strDescription, dialog.m_descriptions.at(static_cast<std::size_t>(dialog.m_nSelected)));
    // The second OnInitDialog on the same dialog must replace the selection left by code 65.
    EXPECT_EQ(dialog.OnInitDialog(m_binDir, 9999), 0);  // no such model: the first entry
    EXPECT_EQ(dialog.m_nSelected, 0);
}

// One inclusive device range, the model line it is tested on, and whether it should be accepted.
struct DeviceRangeCase {
    int32_t kind;
    int32_t first;
    int32_t last;
    bool jqx;
    bool fits;
};

TEST(ModelSelection, DeviceRangesOfTheModelLines) {
    // The reduced line ends data at 511 and has a gap in its timers: 0-39 and 196-255 fit, but
    // 30-200 crosses the gap and fails although both of its ends are valid timers or near them on
    // the full line. Reversed ranges and negative starts fail on either line. Kind 6 has no upper
    // limit here, yet a negative start is still refused.
    const std::vector<DeviceRangeCase> cases = {
        {kDeviceData, 0, 511, true, true},     {kDeviceData, 0, 512, true, false},
        {kDeviceData, 0, 7999, false, true},   {kDeviceData, -1, 5, false, false},
        {kDeviceData, 9, 8, false, false},     {kDeviceTimer, 0, 39, true, true},
        {kDeviceTimer, 196, 255, true, true},  {kDeviceTimer, 30, 200, true, false},
        {kDeviceTimer, 30, 200, false, true},  {kDeviceCounter16, 0, 199, true, false},
        {kDeviceCounter32, 200, 255, true, false}, {kDeviceCounter32, 220, 255, true, true},
        {kDeviceRelay, 0, 1536, true, false},  {kDeviceStep, 0, 4095, false, true},
        {6, 0, 99999, true, true},             {6, -1, 0, true, false},
    };
    for (const DeviceRangeCase& c : cases) {
        EXPECT_EQ(CModelSelectDlgModel::CheckDeviceRange(c.kind, c.first, c.last, c.jqx), c.fits)
            << c.kind << " " << c.first << "-" << c.last << (c.jqx ? " JQX" : "");
    }
}

TEST_F(ModelDialogsTest, SwitchingToTheJqxLineChecksBlocksAndElements) {
    auto doc = NewDocument(0);
    doc->InsertProgramAt(0, "main", kProgramIl);
    m_frame.m_bJQXModel = 0;
    CModelSelectDlgModel dialog;
    dialog.m_strModel = "ZB05JQX-20MR";

    // D600 lies past the reduced line's last data register, 511, so the memory block alone blocks
    // the switch, and code and flag keep their old values.
    m_frame.m_deviceBlocks = {Block(kDeviceData, 0, 600)};
    EXPECT_EQ(dialog.OnOK(m_frame), kMsgElementsOutsideJqx);
    EXPECT_EQ(m_frame.m_nModelCode, 0);
    EXPECT_EQ(m_frame.m_bJQXModel, 0);

    // Both timer blocks fit the reduced line, which leaves M2000 in the program as the only reason
    // for the second refusal.
    m_frame.m_deviceBlocks = {Block(kDeviceTimer, 0, 39),
                              Block(kDeviceTimer, 200, 210)};
    doc->GetUnit(0)->AppendLine(1, 1, "OUT M2000");
    EXPECT_EQ(dialog.OnOK(m_frame), kMsgElementsOutsideJqx);
    EXPECT_EQ(m_frame.m_nModelCode, 0);

    doc->GetUnit(0)->m_lines.clear();
    doc->GetUnit(0)->AppendLine(1, 1, "OUT M100");
    // Ten placeholder entries make it visible that an accepted switch replaces the latched ranges
    // with the new line's defaults.
    doc->m_latchRanges.assign(10, "0");
    EXPECT_EQ(dialog.OnOK(m_frame), 0);
    EXPECT_EQ(m_frame.m_nModelCode, 65);
    EXPECT_EQ(m_frame.m_bJQXModel, 1);
    // The frame's flag and the one behind GetJQXFlag have to change together, in both directions.
    EXPECT_EQ(GetJQXFlag(), 1);
    EXPECT_EQ(doc->m_latchRanges, DefaultLatchRanges(true));

    // Back to the other line: always accepted, the reduced set switched off.
    dialog.m_strModel = "ZB05-30MR";
    EXPECT_EQ(dialog.OnOK(m_frame), 0);
    EXPECT_EQ(m_frame.m_nModelCode, 64);
    EXPECT_EQ(m_frame.m_bJQXModel, 0);
    EXPECT_EQ(GetJQXFlag(), 0);
    EXPECT_EQ(doc->m_latchRanges, DefaultLatchRanges(false));

    // A name no model has closes the dialog and changes nothing.
    dialog.m_strModel = "ZB99";
    EXPECT_EQ(dialog.OnOK(m_frame), 0);
    EXPECT_EQ(m_frame.m_nModelCode, 64);
    // The frame belongs to the fixture and outlives the local document, so its pointer is cleared
    // before the document is destroyed.
    m_frame.m_pDoc = nullptr;
}

} // namespace
