// The parameter sheet's models: tabs, capacity, latched ranges, the I/O
// page's chain and the module setting dialogs.

#include "DocumentFixture.h"

#include "document/DocumentTexts.h"
#include "document/ExpansionCatalogue.h"
#include "document/ModelList.h"
#include "document/ParameterSheet.h"

namespace {

constexpr int32_t kSmallModel = 0;    // ZB05-20MR: 12 inputs, 8 outputs, 8000 steps
// 208 is 128 + 64 + 16. The analog limit tests use this model as the large main unit, which
// accepts more analog modules than kSmallModel does.
constexpr int32_t kLargeModel = 208;  // ZB05-60MT: bit 7 set
constexpr int32_t kJqxModel = 65;     // ZB05JQX-20MR

// Drives the sheet's page models without any window. The tree identifies its items by number: 0 is
// the root, 100 the main unit, and modules count from 101 in chain order, so a module's number
// changes when something is inserted or deleted ahead of it. Most handlers return 0 or the id of
// the message to show.
class ParameterSheetTest : public DocumentTest {
protected:
    // The frame's line flag is set before the document is created, so the two agree from the
    // start. The modified flag is cleared afterwards, so a test sees only the changes it makes
    // itself.
    std::unique_ptr<CQY700Doc> Document(int32_t model) {
        m_frame.m_bJQXModel = IsJqx(model) ? 1 : 0;
        auto doc = NewDocument(model);
        m_frame.m_bModified = 0;
        return doc;
    }
    // This is a fixed list of codes. A further JQX model used with Document must be added here, or
    // the frame's flag stays 0 for it.
    static bool IsJqx(int32_t model) { return model == 1 || model == 65 || model == 81 || model == 129 || model == 193; }

    // The texts of the tree's items under the root, with their data.
    static std::vector<std::string> TreeItems(const CTreeItems& tree) {
        // Each item becomes "text:number", converted from GBK because the expected literals are
        // UTF-8.
        std::vector<std::string> items;
        for (TreeItem* item = tree.GetRootItem(); item != nullptr; item = tree.GetNextTreeItem(item)) {
            items.push_back(platform::GbkToUtf8(item->strText) + ":" + std::to_string(item->nData));
        }
        return items;
    }
    // ASSERT_NE leaves only this helper, not the calling test: after a failed lookup the test is
    // marked as failed but runs on with the previous selection.
    static void Select(CParamIoConfigPageModel& page, int32_t data) {
        TreeItem* item = page.m_tree.FindItemByData(data);
        ASSERT_NE(item, nullptr) << data;
        page.m_tree.SelectItem(item);
    }
    // Inserts a module of the kind behind the item of `data`.
    static int32_t InsertBehind(CParamIoConfigPageModel& page, int32_t data, int32_t kind) {
        // The selected item decides the position, and the catalogue translates the kind into its
        // menu command, so inserts take the same path as a menu choice.
        Select(page, data);
        return page.OnInsertCommand(FindModuleKind(kind)->nInsertCommand);
    }
    std::vector<int32_t> Kinds(const CQY700Doc& doc) const {
        std::vector<int32_t> kinds;
        for (const ExpansionModule& module : doc.m_modules) {
            kinds.push_back(module.nKind);
        }
        return kinds;
    }
    std::string Text(int32_t id) const { return Utf8(LoadDocumentString(id)); }
};

// --- The sheet ----------------------------------------------------------------------

TEST_F(ParameterSheetTest, ThePasswordTabNeedsAConnectedJqxPlcAtOpening) {
    auto doc = Document(kJqxModel);
    CPlcParamDlgModel unconnected(*doc, m_frame);
    EXPECT_EQ(unconnected.TabTextIds(), (std::vector<int32_t>{61647, 61648, 61649}));
    // Connecting after the sheet was built adds no tab, since the set of tabs is settled at
    // construction. Choosing the absent fourth tab therefore leaves the capacity page showing.
    m_frame.m_bConnected = 1;
    EXPECT_EQ(unconnected.TabTextIds().size(), 3u);
    unconnected.OnSelChangeTab(3);
    EXPECT_EQ(unconnected.ShownPage(), CPlcParamDlgModel::kTabCapacity);

    CPlcParamDlgModel connected(*doc, m_frame);
    EXPECT_EQ(connected.TabTextIds(), (std::vector<int32_t>{61647, 61648, 61649, 62775}));
    auto other = Document(kSmallModel);
    m_frame.m_bConnected = 1;
    // Connected but not on the JQX line: the connection alone does not bring the password tab.
    EXPECT_EQ(CPlcParamDlgModel(*other, m_frame).TabTextIds().size(), 3u);
}

TEST_F(ParameterSheetTest, CapacityAppliesAtOnce) {
    auto doc = Document(kSmallModel);
    ASSERT_EQ(doc->m_nProgramCapacity, 8000);
    CParamCapacityPageModel page(*doc);
    // One unit is worth ten steps. 800 units take all 8000 steps and leave 0 free, while 801 would
    // need 8010 and is refused without touching the document or its modified flag.
    EXPECT_TRUE(page.OnApply("800").empty());
    EXPECT_EQ(doc->m_nCommentCapacity, 8000);
    EXPECT_EQ(page.m_strProgramFree, "0");
    EXPECT_EQ(Utf8(page.m_strCommentCapacity), Text(kStrCommentCapacityApplied) + " 8000");
    EXPECT_EQ(m_frame.m_bModified, 1);

    m_frame.m_bModified = 0;
    EXPECT_EQ(page.OnApply("801"), (std::vector<int32_t>{kMsgCommentTooLarge}));
    EXPECT_EQ(doc->m_nCommentCapacity, 8000);
    EXPECT_EQ(m_frame.m_bModified, 0);

    // A text that is no unsigned number: its message, then the previous
    // units are applied again.
    ASSERT_TRUE(page.OnApply("10").empty());
    for (const char* bad : {"99999999999999999999", "-1", "abc", ""}) {
        EXPECT_EQ(page.OnApply(bad), (std::vector<int32_t>{kMsgNotAnUnsignedNumber})) << bad;
        EXPECT_EQ(page.m_nCommentUnits, 10u) << bad;
        EXPECT_EQ(doc->m_nCommentCapacity, 100) << bad;
    }
}

TEST_F(ParameterSheetTest, OkWithABadLatchedCellStaysOpenAndKeepsWhatWasApplied) {
    auto doc = Document(kSmallModel);
    CPlcParamDlgModel sheet(*doc, m_frame);
    // The latch page's list has to be filled before a cell can be overwritten, and OnOK reads the
    // cells back from it.
    sheet.m_latchPage.OnInitDialog();
    // The capacity is written to the document right here, so the later refusal of OK does not take
    // it back: 20 units stay as 200.
    ASSERT_TRUE(sheet.m_capacityPage.OnApply("20").empty());
    // This is a copy, not a reference, so it still holds the old ranges if OnOK changes the
    // document.
    const std::vector<std::string> ranges = doc->m_latchRanges;
    sheet.m_latchPage.m_list.SetText(0, CParamLatchPageModel::kStartColumn, "12a");
    const ParamSheetOk ok = sheet.OnOK();
    EXPECT_FALSE(ok.bClose);
    EXPECT_EQ(ok.nMessage, kMsgLatchRangeError);
    EXPECT_EQ(sheet.m_latchPage.m_bRangeError, 1);
    EXPECT_EQ(doc->m_latchRanges, ranges);
    EXPECT_EQ(doc->m_nCommentCapacity, 200);
}

TEST_F(ParameterSheetTest, OkRecountsTheAnalogModulesOnlyAfterTheIoTab) {
    auto doc = Document(kSmallModel);
    doc->InsertModule(0, 30);
    // The wrong count serves as a probe. It survives an OK given without a visit to the I/O tab,
    // and becomes 1, the one module in the chain, once that tab has been shown.
    doc->m_nNewAdModules = 5;  // out of step with the chain
    CPlcParamDlgModel sheet(*doc, m_frame);
    sheet.m_latchPage.OnInitDialog();
    EXPECT_TRUE(sheet.OnOK().bClose);
    EXPECT_EQ(doc->m_nNewAdModules, 5);
    sheet.OnSelChangeTab(CPlcParamDlgModel::kTabIo);
    EXPECT_TRUE(sheet.IsModuleButtonShown());
    EXPECT_TRUE(sheet.OnOK().bClose);
    EXPECT_EQ(doc->m_nNewAdModules, 1);
}

TEST_F(ParameterSheetTest, RestoreOnTheJqxLine) {
    auto doc = Document(kJqxModel);
    CPlcParamDlgModel sheet(*doc, m_frame);
    sheet.m_latchPage.OnInitDialog();
    sheet.m_ioPage.OnInitDialog();
    // An insert needs a selected item, and the main unit is the one present in an empty chain.
    Select(sheet.m_ioPage, kIoMainUnitData);
    ASSERT_EQ(sheet.m_ioPage.OnInsertModule(0), 0);
    // These settings are moved away from their defaults first; otherwise a restore that skipped
    // one of them would still pass.
    doc->SetAdMode(3, 5);
    doc->m_nCommentCapacity = 100;
    doc->m_nModuleOptionValue = 7;
    m_frame.m_bModified = 0;

    sheet.OnRestoreDefaults();
    // The ten texts are five start and end pairs. The last pair, 400 to 511, belongs to row 5 of
    // the latch page, which the next check reads back from the list to show that the page was
    // refreshed too.
    EXPECT_EQ(doc->m_latchRanges, (std::vector<std::string>{"500", "1023", "500", "999", "90", "99", "220", "255",
                                                            "400", "511"}));
    EXPECT_EQ(sheet.m_latchPage.m_list.GetText(5, CParamLatchPageModel::kStartColumn), "400");
    EXPECT_EQ(TreeItems(sheet.m_ioPage.m_tree), (std::vector<std::string>{"分配:0", "ZB05JQX-20MR:100"}));
    EXPECT_TRUE(doc->m_modules.empty());
    EXPECT_EQ(doc->GetAdMode(3), 0);
    EXPECT_EQ(doc->m_nCommentCapacity, 0);
    EXPECT_EQ(sheet.m_capacityPage.m_nCommentUnits, 0u);
    EXPECT_EQ(doc->m_nModuleOptionValue, 0);
    EXPECT_EQ(doc->m_nModuleOptionChoice, 1);
    // The end positions are the main unit's, not 0.
    EXPECT_EQ(doc->m_nInputEnd, 12);
    EXPECT_EQ(doc->m_nOutputEnd, 8);
    EXPECT_EQ(m_frame.m_bModified, 1);
}

// --- Latched ranges -----------------------------------------------------------------

TEST_F(ParameterSheetTest, LatchedCellsAreStoredAsTyped) {
    struct Case {
        int32_t model;
        int32_t row;
        const char* start;
        const char* end;
        bool taken;
    };
    // Limits depend on the row and the line: row 5 may start at 0 on the small model but not below
    // 400 on the JQX line. An accepted text keeps its form, so "0500" is stored with its leading
    // zero, and an empty pair is accepted as well. Reversed, negative, non-numeric and overflowing
    // entries are refused.
    const Case cases[] = {
        {kSmallModel, 0, "0500", "1023", true},  {kJqxModel, 5, "399", "511", false},
        {kJqxModel, 5, "400", "511", true},      {kSmallModel, 5, "0", "511", true},
        {kSmallModel, 4, "256", "255", false},   {kSmallModel, 3, "0", "200", false},
        {kJqxModel, 3, "0", "99", true},         {kSmallModel, 1, "", "", true},
        {kSmallModel, 0, "99999999999999999999", "1", false},
        {kSmallModel, 0, "-1", "10", false},     {kSmallModel, 0, "abc", "10", false},
    };
    for (const Case& c : cases) {
        auto doc = Document(c.model);
        // The page is told the line separately from the document, so this argument has to match
        // the model of the case.
        CParamLatchPageModel page(*doc, c.model == kJqxModel);
        page.OnInitDialog();
        const std::vector<std::string> before = doc->m_latchRanges;
        page.m_list.SetText(c.row, CParamLatchPageModel::kStartColumn, c.start);
        page.m_list.SetText(c.row, CParamLatchPageModel::kEndColumn, c.end);
        EXPECT_EQ(page.OnOK(), c.taken ? 0 : kMsgLatchRangeError) << c.row << " " << c.start << "-" << c.end;
        if (!c.taken) {
            // A refusal must change nothing, not even the one cell of the pair that would have
            // been valid.
            EXPECT_EQ(doc->m_latchRanges, before);
            EXPECT_EQ(m_frame.m_bModified, 0);
            continue;
        }
        // Row 2 holds the timers and has no stored pair, so rows after it move up by one: rows 0,
        // 1, 3, 4 and 5 map to indexes 0, 2, 4, 6 and 8. Row 5, for example, gives (5 - 1) * 2 =
        // 8. Rows 0 and 1 come before the gap and need their own values.
        const std::size_t index = c.row == 0 ? 0 : c.row == 1 ? 2 : static_cast<std::size_t>(c.row - 1) * 2;
        EXPECT_EQ(doc->m_latchRanges[index], c.start);
        EXPECT_EQ(doc->m_latchRanges[index + 1], c.end);
        EXPECT_EQ(m_frame.m_bModified, 1);
    }
}

TEST_F(ParameterSheetTest, TheDeviceMapAndItsEditableCells) {
    auto doc = Document(kSmallModel);
    // Nine entries cannot form five pairs. Opening the page replaces the whole list with the
    // defaults instead of filling in the missing one.
    doc->m_latchRanges.resize(9);
    CParamLatchPageModel page(*doc, false);
    page.OnInitDialog();
    EXPECT_EQ(doc->m_latchRanges, DefaultLatchRanges(false));
    // Column 7 shows the start of a latched range and column 8 its end, so these two cells are the
    // first and the last entry of the defaults.
    EXPECT_EQ(page.m_list.GetText(0, 7), "500");
    EXPECT_EQ(page.m_list.GetText(5, 8), "511");
    EXPECT_EQ(page.m_list.GetText(2, 7), "");  // timers have no latched range
    EXPECT_EQ(page.m_list.GetText(5, 4), "8000");
    EXPECT_EQ(page.m_list.GetText(4, 9), "200-255");
    EXPECT_EQ(Utf8(page.m_list.GetText(0, 1)), "辅助继电器");
    EXPECT_EQ(page.m_list.m_nPaintMode, 1);
    EXPECT_EQ(page.m_list.m_bRowKeys, 0);

    EXPECT_TRUE(CParamLatchPageModel::IsEditableCell(0, 7));
    EXPECT_TRUE(CParamLatchPageModel::IsEditableCell(5, 8));
    EXPECT_FALSE(CParamLatchPageModel::IsEditableCell(2, 7));  // T
    // Columns 6 and 9 lie on either side of the two latched columns and are locked in every row,
    // including rows whose range can be edited.
    for (int32_t row = 0; row < CParamLatchPageModel::kRows; ++row) {
        EXPECT_FALSE(CParamLatchPageModel::IsEditableCell(row, 9));
        EXPECT_FALSE(CParamLatchPageModel::IsEditableCell(row, 6));
    }
}

TEST(RestrictedElements, TheJqxLinesDeviceMap) {
    // Each number sits at the edge of a permitted range or beyond it: timers 40 to 195 are the
    // gap, and M1536, D512 and S1024 are the first past the end. The allowed X0 stands in front,
    // so the check has to look beyond the first name. The last entry is too large for 32 bits and
    // must not wrap into a valid number.
    for (const char* refused : {"T40", "T195", "T256", "M1536", "C100", "D512", "S1024", "S99999999999"}) {
        EXPECT_EQ(CQY700Doc::CheckRestrictedElements({"X0", refused}), 0) << refused;
    }
    // A result of 1 needs every name to pass. M8000 and D8000 are accepted although they lie above
    // the ordinary limits, and an empty name does not count as a violation.
    EXPECT_EQ(CQY700Doc::CheckRestrictedElements({"T39", "T196", "M8000", "C220", "D8000", "X100", ""}), 1);
}

// --- The I/O page -------------------------------------------------------------------

TEST_F(ParameterSheetTest, TheMenuAndWhereAnInsertGoes) {
    auto doc = Document(kSmallModel);
    doc->InsertModule(0, 10);  // NV2-16I
    CParamIoConfigPageModel page(*doc, m_frame);
    page.OnInitDialog();
    EXPECT_EQ(TreeItems(page.m_tree), (std::vector<std::string>{"分配:0", "ZB05-20MR:100", "NV2-16I:101"}));
    EXPECT_FALSE(page.OnContextMenu(page.m_tree.FindItemByData(kIoRootData)));
    EXPECT_TRUE(page.OnContextMenu(page.m_tree.FindItemByData(kIoMainUnitData)));
    m_frame.m_bModified = 0;
    // No Select call comes before this insert; it works from the state that opening the menu on
    // the main unit leaves behind.
    EXPECT_EQ(page.OnInsertCommand(32976), 0);  // NV2-16I
    EXPECT_EQ(Kinds(*doc), (std::vector<int32_t>{10, 10}));
    EXPECT_EQ(TreeItems(page.m_tree),
              (std::vector<std::string>{"分配:0", "ZB05-20MR:100", "NV2-16I:101", "NV2-16I:102"}));
    EXPECT_EQ(m_frame.m_bModified, 1);
}

TEST_F(ParameterSheetTest, NewerModulesComeBeforeOlderOnes) {
    auto doc = Document(kSmallModel);
    doc->InsertModule(0, 10);  // NV2-16I
    doc->InsertModule(1, 0);   // NV1-16I
    CParamIoConfigPageModel page(*doc, m_frame);
    page.OnInitDialog();
    // In this chain kind 10 is a newer module and kind 0 an older one. A newer kind is refused
    // behind the older module at 102, and older kinds are refused ahead of the newer module at
    // 101.
    EXPECT_EQ(InsertBehind(page, 102, 30), kMsgNewerBehindOlder);
    EXPECT_EQ(InsertBehind(page, kIoMainUnitData, 6), kMsgOlderBeforeNewer);
    EXPECT_EQ(InsertBehind(page, kIoMainUnitData, 0), kMsgOlderBeforeNewer);
    EXPECT_EQ(Kinds(*doc), (std::vector<int32_t>{10, 0}));
    // Between the two groups an older kind is allowed. The new module takes number 102, so NV1-16I
    // moves from 102 to 103.
    EXPECT_EQ(InsertBehind(page, 101, 6), 0);
    EXPECT_EQ(Kinds(*doc), (std::vector<int32_t>{10, 6, 0}));
    EXPECT_EQ(TreeItems(page.m_tree).back(), "NV1-16I:103");
}

TEST_F(ParameterSheetTest, AnalogLimitsOfTheMainUnit) {
    auto small = Document(kSmallModel);
    CParamIoConfigPageModel page(*small, m_frame);
    page.OnInitDialog();
    // Kind 31 uses up the single newer analog input module that this main unit takes. Kind 30 is
    // then refused, but kind 50 is an analog output and counts separately. Note the units: inputs
    // are counted in modules, outputs in channels, so one kind 50 module adds 2.
    EXPECT_EQ(InsertBehind(page, kIoMainUnitData, 31), 0);
    EXPECT_EQ(InsertBehind(page, 101, 30), kMsgCannotInsertModule);  // a second newer analog input
    EXPECT_EQ(InsertBehind(page, 101, 50), 0);
    EXPECT_EQ(Kinds(*small), (std::vector<int32_t>{31, 50}));
    EXPECT_EQ(small->m_nNewAdModules, 1);
    EXPECT_EQ(small->m_nNewDaChannels, 2);

    // The older analog outputs a large main unit takes without limit stop
    // where the mode table ends: 12 channels.
    auto large = Document(kLargeModel);
    CParamIoConfigPageModel largePage(*large, m_frame);
    largePage.OnInitDialog();
    // Each module of kind 8 brings two channels, so six of them fill the 12 places, and a seventh
    // would need channels 13 and 14.
    for (int32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(InsertBehind(largePage, kIoMainUnitData, 8), 0) << n;
    }
    EXPECT_EQ(InsertBehind(largePage, kIoMainUnitData, 8), kMsgCannotInsertModule);
    EXPECT_EQ(large->m_modules.size(), 6u);
}

TEST_F(ParameterSheetTest, DeleteAndTheDescriptions) {
    auto doc = Document(kSmallModel);
    doc->InsertModule(0, 0);  // NV1-16I: X20 to X37
    doc->InsertModule(1, 3);
    CParamIoConfigPageModel page(*doc, m_frame);
    page.OnInitDialog();
    page.OnShowItemInfo(page.m_tree.FindItemByData(101));
    EXPECT_EQ(Utf8(page.m_strInfo), "扩展机型: NV1-16I\n输入: X20 ~ X37");

    // Deleting with the main unit selected does nothing; both modules stay in the chain.
    Select(page, kIoMainUnitData);
    page.OnDeleteModule();
    EXPECT_EQ(doc->m_modules.size(), 2u);

    m_frame.m_bModified = 0;
    // The remaining module moves up in both respects: its number goes from 102 to 101, and its
    // inputs now start at X20, the address the deleted module held. The selection returns to the
    // main unit because the deleted item no longer exists.
    Select(page, 101);
    page.OnDeleteModule();
    EXPECT_EQ(Kinds(*doc), (std::vector<int32_t>{3}));
    EXPECT_EQ(TreeItems(page.m_tree), (std::vector<std::string>{"分配:0", "ZB05-20MR:100", "NV1-8I8O:101"}));
    EXPECT_EQ(page.m_tree.GetItemData(page.m_tree.GetSelectedItem()), kIoMainUnitData);
    EXPECT_EQ(Utf8(page.m_strInfo), "扩展机型: ZB05-20MR\n输入: X0 ~ X13\n输出: Y0 ~ Y7");
    EXPECT_EQ(m_frame.m_bModified, 1);
    page.OnShowItemInfo(page.m_tree.FindItemByData(kIoMainUnitData));
    EXPECT_EQ(Utf8(page.m_strInfo), "主机机型: ZB05-20MR\n输入: X0 ~ X13\n输出: Y0 ~ Y7");
    page.OnShowItemInfo(page.m_tree.FindItemByData(101));
    EXPECT_EQ(Utf8(page.m_strInfo), "扩展机型: NV1-8I8O\n输入: X20 ~ X27\n输出: Y10 ~ Y17");
}

TEST_F(ParameterSheetTest, AChainOfAForeignKindIsDropped) {
    auto doc = Document(kSmallModel);
    doc->InsertModule(0, 0);
    // The entry is added to the chain directly, not through InsertModule. One unknown kind makes
    // the page discard the whole chain, including the valid module in front of it.
    doc->m_modules.push_back(ExpansionModule{});
    doc->m_modules.back().nKind = 7;
    CParamIoConfigPageModel page(*doc, m_frame);
    page.OnInitDialog();
    EXPECT_TRUE(doc->m_modules.empty());
    EXPECT_EQ(TreeItems(page.m_tree), (std::vector<std::string>{"分配:0", "ZB05-20MR:100"}));
}

TEST_F(ParameterSheetTest, AModelNameOfNoRowTakesTheFramesModel) {
    auto doc = Document(kLargeModel);
    // The name no longer leads to a table row, so the page uses the frame's model code. The tree
    // still shows the unknown name, and the second kind 30 module, which the small unit refuses,
    // is accepted under the large unit's limits.
    doc->m_mainUnit.SetName("NoSuchModel");
    CParamIoConfigPageModel page(*doc, m_frame);
    page.OnInitDialog();
    EXPECT_EQ(page.m_nModelCode, kLargeModel);
    EXPECT_EQ(TreeItems(page.m_tree), (std::vector<std::string>{"分配:0", "NoSuchModel:100"}));
    EXPECT_EQ(InsertBehind(page, kIoMainUnitData, 30), 0);
    EXPECT_EQ(InsertBehind(page, 101, 30), 0);  // a large main unit takes more
}

// --- Module setting dialogs ---------------------------------------------------------

TEST_F(ParameterSheetTest, DoubleClicksOpenTheDialogsOfTheKind) {
    auto doc = Document(kLargeModel);
    // Channels are numbered through the whole chain. The two modules of kind 30 take inputs 1 to 8
    // and 9 to 16, and kind 40 takes inputs 17 to 20 as well as outputs from 1. In the result of a
    // double click, channel 0 means that no such dialog opens.
    doc->InsertModule(0, 30);
    doc->InsertModule(1, 30);
    doc->InsertModule(2, 40);
    doc->InsertModule(3, 10);
    CParamIoConfigPageModel page(*doc, m_frame);
    page.OnInitDialog();
    Select(page, 102);
    ModuleSettingRun run = page.OnDblClkTree();
    EXPECT_EQ(run.nAdChannel, 9);
    EXPECT_EQ(run.nDaChannel, 0);
    Select(page, 103);
    run = page.OnDblClkTree();
    EXPECT_EQ(run.nAdChannel, 17);
    EXPECT_EQ(run.nDaChannel, 1);
    EXPECT_FALSE(run.bOptions);
    Select(page, 104);
    EXPECT_TRUE(page.OnDblClkTree().bOptions);
    Select(page, kIoMainUnitData);
    run = page.OnDblClkTree();
    EXPECT_FALSE(run.bOptions || run.nAdChannel || run.nDaChannel);

    CAdChannelDlgModel dialog(*doc, 9);
    dialog.OnInitDialog();
    EXPECT_EQ(Utf8(dialog.m_strTitle), "A9--第2个扩展的AD通道1");
    CAdChannelDlgModel last(*doc, 20);
    last.OnInitDialog();
    m_frame.m_bModified = 0;
    // The mode is stored for the current channel before any move. Channel 20 is the last of the
    // chain, so the dialog stays there but still saves mode 2.
    last.OnNextChannel(2, 0);
    EXPECT_EQ(last.m_nChannel, 20);
    EXPECT_EQ(doc->GetAdMode(20), 2);
    EXPECT_EQ(m_frame.m_bModified, 1);
    // Mode 3 goes to channel 20, which is being left, and only then does the dialog show channel
    // 19. The second argument is one choice stored for the document, not for the channel.
    last.OnPrevChannel(3, 1);
    EXPECT_EQ(last.m_nChannel, 19);
    EXPECT_EQ(doc->GetAdMode(20), 3);
    EXPECT_EQ(doc->m_nAdCommonChoice, 1);
}

TEST_F(ParameterSheetTest, AnalogInputModesByKind) {
    struct Case {
        int32_t kind;
        int32_t stored;
        int32_t shown;
        std::vector<int32_t> enabled;
    };
    // A stored mode is shown only if the kind offers it. Kind 31 has no mode 2 and falls back to
    // 0, while kinds 32 and 33 offer a single mode and show it whatever was stored.
    const Case cases[] = {
        {32, 1, 4, {4}},          {33, 0, 5, {5}},          {31, 5, 5, {0, 4, 5, 6, 7}},
        {31, 2, 0, {0, 4, 5, 6, 7}}, {34, 6, 6, {0, 6, 7}}, {6, 6, 0, {0, 1, 2, 3}},
        {30, 3, 3, {0, 1, 2, 3}}, {40, 7, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        auto doc = Document(kSmallModel);
        ASSERT_TRUE(doc->InsertModule(0, c.kind));
        doc->SetAdMode(1, c.stored);
        CAdChannelDlgModel dialog(*doc, 1);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.m_nMode, c.shown) << c.kind << " " << c.stored;
        std::vector<int32_t> enabled;
        for (int32_t mode = 0; mode < CAdChannelDlgModel::kModes; ++mode) {
            const ModeButton& button = dialog.m_buttons[static_cast<std::size_t>(mode)];
            if (button.bShown && button.bEnabled) {
                enabled.push_back(mode);
            }
        }
        EXPECT_EQ(enabled, c.enabled) << c.kind;
        // Confirming without a change writes the shown mode back, so a stored mode the kind does
        // not offer is replaced: for kind 32, 1 becomes 4.
        dialog.OnOK(dialog.m_nMode, 0);
        EXPECT_EQ(doc->GetAdMode(1), c.shown) << c.kind;
    }
}

TEST_F(ParameterSheetTest, AnalogOutputAndOptionDialogs) {
    auto doc = Document(kJqxModel);
    doc->InsertModule(0, 50);
    // Mode 7 is not available for this output, so the dialog opens on 0. Channel 2 is the module's
    // last, so the later step forward saves its mode and stays.
    doc->SetDaMode(2, 7);
    CDaChannelDlgModel output(*doc, 2);
    output.OnInitDialog();
    EXPECT_EQ(output.m_nMode, 0);
    EXPECT_EQ(Utf8(output.m_strTitle), "DA2--第1个扩展的DA通道2");
    output.OnNextChannel(3);
    EXPECT_EQ(output.m_nChannel, 2);
    EXPECT_EQ(doc->GetDaMode(2), 3);

    CModuleOptionDlgModel options(*doc, true);
    options.OnInitDialog();
    EXPECT_TRUE(options.m_bChoiceEnabled);
    EXPECT_FALSE(options.m_bValueEnabled);  // mode 1: no value
    m_frame.m_bModified = 0;
    // The limit is 60. With 61 the refusal comes before anything is stored, so the mode, the value
    // and the modified flag are all unchanged.
    EXPECT_EQ(options.OnOK(0, 0, "61"), kMsgIntegerRange);
    EXPECT_EQ(doc->m_nModuleOptionValue, 0);
    EXPECT_EQ(doc->m_nModuleOptionMode, 1);
    EXPECT_EQ(m_frame.m_bModified, 0);
    EXPECT_EQ(options.OnOK(0, 0, "60"), 0);
    EXPECT_EQ(doc->m_nModuleOptionValue, 60);
    EXPECT_EQ(doc->m_nModuleOptionChoice, 0);
    EXPECT_EQ(m_frame.m_bModified, 1);
    CModuleOptionDlgModel other(*doc, false);
    other.OnInitDialog();
    EXPECT_FALSE(other.m_bChoiceEnabled);
    EXPECT_TRUE(other.m_bValueEnabled);
}

} // namespace
