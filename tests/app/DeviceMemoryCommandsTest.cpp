// The frame's device-memory commands, their dialogs and files answered by
// a script: blocks are made, renamed, deleted, exported and imported.

#include "FrameFixture.h"

#include "document/DeviceMemoryFile.h"
#include "tests/support/DeviceBlocks.h"

#include <QAction>

#include <fstream>
#include <iterator>

namespace {

// Runs the commands for device-memory blocks on the frame and checks the block list, the tree and
// the modified flag after each. The blocks lie in a vector of the frame, and the tree shows one
// item per block, numbered from 2501 in the same order. Commands work on the selected item, while
// the script supplies what the dialogs would return and collects the messages. Each test starts
// with a new, unmodified project, so a flag of 1 comes from the test's own commands.
class DeviceMemoryCommandsTest : public FrameTest {
protected:
    void SetUp() override {
        // The base comes first, as it provides the frame that the new project needs.
        FrameTest::SetUp();
        NewProject();
        frame->m_bModified = 0;
    }

    static DeviceMemoryBlock Block(const std::string& name, int32_t first, std::vector<int32_t> values) {
        // The two zeros are the format and width that an export writes as HEX and 16.
        return MakeDeviceBlock(kDeviceData, first, std::move(values), 0, 0, name);
    }

    void SetBlocks(std::vector<DeviceMemoryBlock> blocks) {
        frame->m_deviceBlocks = std::move(blocks);
        // Blocks put straight into the vector are unknown to the tree, so it is rebuilt before a
        // test selects an item.
        frame->BuildProjectTree();
        frame->RefreshProgramBranch();
    }

    // The block items of the tree: "name:data" each.
    std::vector<std::string> BlockItems() {
        std::vector<std::string> items;
        // Without the node the result is an empty list, which reads like no blocks.
        if (TreeItem* node = ItemOf(kTreeDeviceMemory)) {
            for (const auto& child : node->children) {
                items.push_back(child->strText + ":" + std::to_string(child->nData));
            }
        }
        return items;
    }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = PathOf(name);
        // Binary, so that the line ends reach the import just as the test spells them.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(DeviceMemoryCommandsTest, ANewBlockStaysWhenItsWindowIsCancelled) {
    // Two dialogs follow each other: the first makes the block, the second is the window that
    // edits it.
    script.newBlocks.push_back(Block("Main", 0, {0, 0}));
    int32_t windowFirst = -1;
    script.blockEdits.push_back([&](DeviceMemoryBlock& block) {
        windowFirst = block.nFirst;
        // False stands for a cancelled window.
        return false;
    });
    frame->OnNewDeviceMemory();
    // The -1 set above would remain if the window had never opened.
    EXPECT_EQ(windowFirst, 0);
    ASSERT_EQ(frame->m_deviceBlocks.size(), 1u);
    EXPECT_EQ(frame->m_deviceBlocks[0].values, (std::vector<int32_t>{0, 0}));
    // Making the block already counts as a change, whatever becomes of its window.
    EXPECT_EQ(frame->m_bModified, 1);
    EXPECT_EQ(BlockItems(), std::vector<std::string>{"Main:2501"});

    // A cancelled new-block dialog changes nothing.
    frame->m_bModified = 0;
    script.newBlocks.push_back(std::nullopt);
    frame->OnNewDeviceMemory();
    EXPECT_EQ(frame->m_deviceBlocks.size(), 1u);
    EXPECT_EQ(frame->m_bModified, 0);
}

TEST_F(DeviceMemoryCommandsTest, DeletingTheSecondOfThreeMovesTheThirdUp) {
    SetBlocks({Block("A", 0, {1}), Block("B", 0, {2}), Block("C", 0, {3})});
    // Item numbers follow the index, so this selects B.
    SelectItem(kTreeFirstBlock + 1);
    EXPECT_TRUE(frame->IsDeviceMemoryItemSelected());
    frame->OnDeleteDeviceMemory();
    // C had 2503 and takes over 2502, so an item number held from before the deletion may now mean
    // another block.
    EXPECT_EQ(BlockItems(), (std::vector<std::string>{"A:2501", "C:2502"}));
    EXPECT_EQ(frame->m_deviceBlocks[1].values, std::vector<int32_t>{3});
    EXPECT_EQ(frame->m_bModified, 1);
}

TEST_F(DeviceMemoryCommandsTest, RenameAndTheCommandsEnabling) {
    SetBlocks({Block("A", 0, {1})});
    // Updates first, so that the answer fits the item selected just before.
    const auto enabled = [this](int command) {
        frame->UpdateCommandUi();
        return frame->GetAction(command)->isEnabled();
    };
    SelectItem(kTreeFirstProgram);
    // Three commands need a block selected; the other two work from any item. The node above the
    // blocks does not count as a block either.
    EXPECT_FALSE(enabled(32988) || enabled(32987) || enabled(32976));
    EXPECT_TRUE(enabled(32985) && enabled(32986));
    SelectItem(kTreeDeviceMemory);
    EXPECT_FALSE(enabled(32988));
    SelectItem(kTreeFirstBlock);
    EXPECT_TRUE(enabled(32988) && enabled(32987) && enabled(32976));

    script.blockNames.push_back("Speeds");
    frame->RunCommand(32988);
    EXPECT_EQ(BlockItems(), std::vector<std::string>{"Speeds:2501"});
    EXPECT_EQ(frame->m_bModified, 1);
}

TEST_F(DeviceMemoryCommandsTest, TheTreesBlockMenuHoldsTheCommands) {
    std::vector<int> commands;
    for (const ResourceMenuItem& item : CResourceTexts::GetInstance()->LoadMenu(kMenuDeviceMemory)) {
        // Entries without a command, such as separators, are left out; the order of the rest is
        // checked.
        if (item.nCommand != 0) {
            commands.push_back(item.nCommand);
        }
    }
    EXPECT_EQ(commands, (std::vector<int>{32985, 32986, 32976, 32988, 32987}));
}

TEST_F(DeviceMemoryCommandsTest, DoubleClickOpensTheWindow) {
    SetBlocks({Block("A", 0, {1})});
    // The window changes the block in place and returns true to keep it.
    script.blockEdits.push_back([](DeviceMemoryBlock& block) {
        block.values[0] = 7;
        return true;
    });
    frame->OnTreeDoubleClick(kTreeFirstBlock);
    EXPECT_EQ(frame->m_deviceBlocks[0].values, std::vector<int32_t>{7});
    EXPECT_EQ(frame->m_bModified, 1);
}

TEST_F(DeviceMemoryCommandsTest, ExportWritesTheSelectedBlock) {
    SetBlocks({Block("A", 0, {1}), Block("Speeds", 100, {5, 65535})});
    SelectItem(kTreeFirstBlock + 1);
    const std::string path = PathOf("speeds.txt");
    script.savePaths.push_back(path);
    frame->OnExportDeviceMemory();
    // Addresses count up from the first, 100 and 101. The values stay decimal even under HEX,
    // 65535 not FFFF.
    EXPECT_EQ(Read(path), "HEX\t16\r\nD100\t5\r\nD101\t65535\r\n");
    EXPECT_EQ(script.filters, std::vector<std::string>{"文本文件(*.txt)|*.txt||"});
    EXPECT_EQ(script.suffixes, std::vector<std::string>{"txt"});
    // The block's name is offered as the file name, the suffix apart.
    EXPECT_EQ(script.fileNamesSeen, std::vector<std::string>{"Speeds"});
    EXPECT_EQ(frame->m_bModified, 0);

    // A file that cannot be written: a folder stands in its place.
    script.savePaths.push_back(folder.string());
    frame->OnExportDeviceMemory();
    EXPECT_EQ(script.messages, std::vector<std::string>{"无法打开文件!"});
}

TEST_F(DeviceMemoryCommandsTest, ImportAddsTheFilesBlock) {
    script.openPaths.push_back(Write("Speeds.txt", "DEC\t32\r\nD100\t1\r\nD101\t2\r\n"));
    frame->OnImportDeviceMemory();
    ASSERT_EQ(frame->m_deviceBlocks.size(), 1u);
    const DeviceMemoryBlock& block = frame->m_deviceBlocks[0];
    // The name comes from the file name without its suffix.
    EXPECT_EQ(block.szName, "Speeds");
    // DEC and 32 in the first line give 1 and 1, against 0 and 0 for HEX and 16.
    EXPECT_EQ(block.nFormat, 1);
    EXPECT_EQ(block.nWidth, 1);
    EXPECT_EQ(block.values, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(BlockItems(), std::vector<std::string>{"Speeds:2501"});
    EXPECT_EQ(frame->m_bModified, 1);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(DeviceMemoryCommandsTest, ImportOfARefusedLine) {
    script.openPaths.push_back(Write("gaps.txt", "D100\t1\nD101\t2\nD103\t3\n"));
    frame->OnImportDeviceMemory();
    ASSERT_EQ(frame->m_deviceBlocks.size(), 1u);
    // The lines before the refused one are kept, so the block ends at D101 and the message still
    // appears.
    EXPECT_EQ(frame->m_deviceBlocks[0].nLast, 101);
    EXPECT_EQ(script.messages, std::vector<std::string>{"第3行的数据有错!"});

    script.messages.clear();
    frame->m_bModified = 0;
    script.openPaths.push_back(Write("empty.txt", ""));
    frame->OnImportDeviceMemory();
    EXPECT_EQ(frame->m_deviceBlocks.size(), 1u);
    EXPECT_EQ(frame->m_bModified, 0);
    EXPECT_EQ(script.messages, std::vector<std::string>{"第1行的数据有错!"});

    script.messages.clear();
    script.openPaths.push_back(PathOf("missing.txt"));
    frame->OnImportDeviceMemory();
    EXPECT_EQ(script.messages, std::vector<std::string>{"无法打开文件!"});
}

TEST_F(DeviceMemoryCommandsTest, ATakenNameAsksForANewOne) {
    SetBlocks({Block("Main", 0, {1})});
    const std::string path = Write("Main.txt", "D5\t1\n");
    script.openPaths.push_back(path);
    // Cancelling the question for a new name drops the import.
    script.blockNames.push_back(std::nullopt);
    frame->OnImportDeviceMemory();
    EXPECT_EQ(frame->m_deviceBlocks.size(), 1u);
    EXPECT_EQ(script.messages, std::vector<std::string>{"名称已经存在"});

    // The same file again, this time with a free name; the block starts at D5, as its line says.
    script.openPaths.push_back(path);
    script.blockNames.push_back("Second");
    frame->OnImportDeviceMemory();
    ASSERT_EQ(frame->m_deviceBlocks.size(), 2u);
    EXPECT_EQ(frame->m_deviceBlocks[1].szName, "Second");
    EXPECT_EQ(frame->m_deviceBlocks[1].nFirst, 5);
}

TEST_F(DeviceMemoryCommandsTest, ImportOnTheJqxLine) {
    frame->m_bJQXModel = 1;
    // D600 is refused with the flag set. As it is the first line, nothing was read before it and
    // no block is made.
    script.openPaths.push_back(Write("big.txt", "D600\t1\n"));
    frame->OnImportDeviceMemory();
    EXPECT_TRUE(frame->m_deviceBlocks.empty());
    EXPECT_EQ(script.messages, std::vector<std::string>{"第1行的数据有错!"});
    // The flag sits in the frame, so it is put back before anything else uses it.
    frame->m_bJQXModel = 0;
}

} // namespace
