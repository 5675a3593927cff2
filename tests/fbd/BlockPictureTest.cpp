// Standard boxes drawn by the window's drawing context on an image, with
// the window's fonts measuring the labels, saved to be looked at.

#include "app/ui/QtDrawContext.h"
#include "fbd/FbdNetwork.h"
#include "fbd/FbdViewContext.h"
#include "fbd/blocks/BlockContext.h"
#include "fbd/blocks/CompareContact.h"
#include "fbd/blocks/ElementBox.h"
#include "fbd/blocks/GateBlock.h"
#include "fbd/blocks/OperationBox.h"
#include "tests/app/WindowShots.h"
#include "tests/fbd/SimulatedValues.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The standard resources, measured as the drawing context draws them.
class CMeasuredBlockContext : public CFbdFixedBlockContext {
public:
    explicit CMeasuredBlockContext(CDrawContext& dc) : m_dc(dc) {}
    DrawSize MeasureText(const DrawFont& font, std::string_view text) const override
    {
        const DrawFont old = m_dc.SelectFont(font);
        const DrawSize size = m_dc.GetTextExtent(text);
        m_dc.SelectFont(old);
        return size;
    }

private:
    CDrawContext& m_dc;
};

int CountPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// A white image the window's drawing context paints, the labels measured
// by it, comments shown and values simulated from the memory the test fills.
struct CBlockPicture {
    CBlockPicture(int width, int height, const std::function<void(PlcMemoryImage&)>& fill)
        : image(width, height, QImage::Format_RGB32), painter((image.fill(Qt::white), &image)), dc(painter, false),
          context(dc), scope(context)
    {
        context.m_bShowComments = true;
        SimulateValues(context, frame, fill);
    }

    // Lays the network out with comments shown, draws it as the view does
    // and saves the picture under the name.
    bool DrawNetwork(CFBDNetwork& network, const std::string& shot)
    {
        const FbdCommentFlags flags{1, 0, 0};
        network.Layout(10, flags);
        CFbdFixedViewContext view;
        network.Draw(dc, view, flags);
        painter.end();
        return image.save(QString::fromStdString(ShotPath(shot)));
    }

    QImage image;
    QPainter painter;
    CQtDrawContext dc;
    CMeasuredBlockContext context;
    CFbdBlockContextScope scope;
    RecordingFrameState frame;
};

TEST(FbdBlockPicture, AddAbsdAndDswOnAnImage)
{
    CBlockPicture picture(760, 330, [](PlcMemoryImage& memory) {
        memory.m_dataRegisters[0] = 1234;
        memory.m_dataRegisters[2] = -5;
        memory.m_counterValues[0] = 7;
    });
    QImage& image = picture.image;
    QPainter& painter = picture.painter;
    CQtDrawContext& dc = picture.dc;

    CFBDADD add;
    add.LoadFromStatement("ADD D0 K1 D2");
    add.SetComment("\xBC\xD3\xB7\xA8 total of D0 and one");  // 加法
    CFBDABSD absd;
    absd.LoadFromStatement("ABSD D0 C0 M0");  // n left unset
    absd.SetOperand("??", 2);
    absd.SetOperandFlag(2, 1);
    absd.m_bSelected = 1;
    CFBDDSW dsw;
    dsw.LoadFromStatement("DSW X10 Y10 D100 K1");
    int32_t x = 20;
    for (CFBDBlock* block : std::initializer_list<CFBDBlock*>{&add, &absd, &dsw}) {
        block->SetPosition(x, 20);
        block->SetHeight(true);
        block->Draw(dc);
        x += block->m_nWidth + 40;
    }
    painter.end();
    ASSERT_TRUE(image.save(QString::fromStdString(ShotPath("fbd-blocks.png"))));

    // The outlines are where the blocks say, the unset label is red, the
    // values blue.
    for (const CFBDBlock* block : std::initializer_list<const CFBDBlock*>{&add, &absd, &dsw}) {
        const DrawRect& box = block->m_rcBox;
        EXPECT_NE(image.pixel(box.left, (box.top + box.bottom) / 2), qRgb(255, 255, 255));
        EXPECT_NE(image.pixel(box.right - 1, (box.top + box.bottom) / 2), qRgb(255, 255, 255));
    }
    const DrawRect& absdBox = absd.m_rcBox;
    EXPECT_GT(CountPixels(image, QRect(absd.m_nX, absdBox.top + 110, absd.m_nLeftLabelWidth, 20), qRgb(255, 0, 0)), 0);
    EXPECT_GT(CountPixels(image, QRect(add.m_nX, add.m_rcBox.top + 65, add.m_nLeftLabelWidth, 20), qRgb(0, 0, 255)), 0);
    EXPECT_EQ(add.m_strLeftValue[0], "1234");
    EXPECT_EQ(add.m_strRightValue[0], "-5");
}

// One box of each family, values simulated: the decimal real of DEBCD, the
// integer out of INT, the interrupt action point of DHSCS without a value,
// a right side of three operands (HKY) and five-operand boxes (RS, TCMP).
TEST(FbdBlockPicture, OneBoxOfEachFamily)
{
    CBlockPicture picture(1180, 620, [](PlcMemoryImage& memory) {
        memory.m_dataRegisters[0] = 1234;
        memory.m_dataRegisters[10] = 123;
        memory.m_dataRegisters[11] = 3;
        memory.m_dataRegisters[20] = -1;
        PutReal(memory, 30, 2.5f);
    });
    QImage& image = picture.image;
    QPainter& painter = picture.painter;
    CQtDrawContext& dc = picture.dc;

    const char* statements[] = {
        "MOV D0 D20",          "DEBCD D30 D10",    "INT D30 D20",        "ROLP D0 K4",
        "DHSCS K100 C235 I010", "HKY X0 Y0 D0 M0", "RS D0 K10 D20 K5 K1", "TCMPP K12 K0 K0 D100 M0",
    };
    std::vector<std::unique_ptr<CFBDBlock>> blocks;
    int32_t x = 20;
    int32_t y = 20;
    for (const char* statement : statements) {
        std::unique_ptr<CFBDBlock> block = CreateBlockForStatement(statement);
        ASSERT_NE(block, nullptr) << statement;
        block->SetComment(statement);
        block->SetHeight(true);
        block->ComputeWidth();
        if (x + block->m_nWidth > 1160) {
            x = 20;
            y += 300;
        }
        block->SetPosition(x, y);
        block->Draw(dc);
        x += block->m_nWidth + 40;
        blocks.push_back(std::move(block));
    }
    painter.end();
    ASSERT_TRUE(image.save(QString::fromStdString(ShotPath("fbd-families.png"))));

    for (const auto& block : blocks) {
        const DrawRect& box = block->m_rcBox;
        EXPECT_NE(image.pixel(box.left, (box.top + box.bottom) / 2), qRgb(255, 255, 255)) << block->m_strName;
        EXPECT_LE(block->m_nX + block->m_nWidth, image.width()) << block->m_strName;
    }
    EXPECT_EQ(blocks[1]->m_strLeftValue[0], "2.50000e+00");
    EXPECT_EQ(blocks[1]->m_strRightValue[0], "1.23000e+05");
    EXPECT_EQ(blocks[2]->m_strRightValue[0], "-1");
    EXPECT_EQ(blocks[4]->m_strRightValue[0], "");
}

// An AND gate with counter boxes on both inputs and a counter coil behind,
// wired and laid out by their network: C0 on, C1 and C3 off.
TEST(FbdBlockPicture, AndGateWithCounterBoxesOnAndOff)
{
    CBlockPicture picture(560, 330, [](PlcMemoryImage& memory) {
        memory.m_bits[PlcMemoryImage::BitCellIndex('C', 0)] = 1;
        memory.m_counterValues[0] = 12;
        memory.m_counterValues[1] = 3;
        memory.m_counterValues[3] = 7;
    });
    QImage& image = picture.image;

    CFBDNetwork network;
    const auto counter = [&](const char* name, const char* preset, const char* comment) -> CFBDBlock& {
        auto box = std::make_unique<CFBDC0>();
        box->m_strName = name;
        box->SetComment(comment);
        if (*preset != 0) {
            box->SetOperand(preset, 0);
            box->SetOperandFlag(0, 0);
        }
        return network.AddBlock(std::move(box));
    };
    CFBDBlock& upper = counter("C0", "", "\xC9\xCF\xCF\xDE");  // 上限
    CFBDBlock& lower = counter("C1", "", "lower");
    CFBDBlock& gate = network.AddBlock(std::make_unique<CFBDAND>());
    CFBDBlock& coil = counter("C3", "K10", "count");
    ASSERT_TRUE(network.Connect(upper, gate, 0));
    ASSERT_TRUE(network.Connect(lower, gate, 1));
    ASSERT_TRUE(network.Connect(gate, coil, 0));
    ASSERT_TRUE(picture.DrawNetwork(network, "fbd-and-counters.png"));

    // C0's outline is in the on-state green, C1's is not, and C1 says OFF in red.
    const auto count = [&](const CFBDBlock& block, QRgb colour) {
        const DrawRect& box = block.m_rcBox;
        return CountPixels(image, QRect(box.left - 1, box.top - 1, 62, box.bottom - box.top + 2), colour);
    };
    EXPECT_GT(count(upper, qRgb(0, 255, 0)), 0);
    EXPECT_EQ(count(lower, qRgb(0, 255, 0)), 0);
    EXPECT_GT(count(lower, qRgb(255, 0, 0)), 0);
    int32_t failing = -1;
    ASSERT_EQ(network.Compile(failing), 1) << network.m_strMessage;
    ASSERT_EQ(network.m_lines.size(), 4u);
    EXPECT_EQ(network.m_lines[1].text, "AND C1");
    EXPECT_EQ(network.m_lines[3].text, "<count");
}

// One network of the element boxes, the OR gate and a comparison contact,
// laid out and drawn by its network with every element on, then off.
TEST(FbdBlockPicture, ElementBoxesOrGateAndCompareContactOnAndOff)
{
    for (const bool on : {true, false}) {
        CBlockPicture picture(900, 420, [&](PlcMemoryImage& memory) {
            for (const auto& [letter, number] : {std::pair{'X', 0}, {'M', 0}, {'T', 0}, {'Y', 0}}) {
                memory.m_bits[PlcMemoryImage::BitCellIndex(letter, number)] = on ? 1 : 0;
            }
            memory.m_timerValues[0] = on ? 50 : 12;
            memory.m_dataRegisters[0] = on ? 200 : 7;
        });
        CFBDNetwork network;
        const auto element = [&](int32_t type, const char* name, const char* comment) -> CFBDElementBox& {
            auto& box = static_cast<CFBDElementBox&>(network.AddBlock(MakeBlockByTypeId(type)));
            box.m_strName = name;
            box.SetComment(comment);
            return box;
        };
        CFBDElementBox& x = element(kFbdTypeX, "X000", "\xC6\xF4\xB6\xAF");  // 启动
        std::unique_ptr<CFBDBlock> compare = CreateBlockForStatement("LD> D0 K100");
        CFBDBlock& contact = network.AddBlock(std::move(compare));
        CFBDBlock& gate = network.AddBlock(std::make_unique<CFBDOR>());
        CFBDElementBox& m0 = element(kFbdTypeM, "M0", "inverted");
        m0.m_bInvertedOutput = 1;
        CFBDElementBox& t0 = element(kFbdTypeT, "T0", "delay");
        t0.SetPreset("K50");
        t0.SetOperandFlag(0, 0);
        CFBDElementBox& y0 = element(kFbdTypeY, "Y000", "lamp");
        ASSERT_TRUE(network.Connect(x, gate, 0));
        ASSERT_TRUE(network.Connect(contact, gate, 1));
        ASSERT_TRUE(network.Connect(gate, m0, 0));
        ASSERT_TRUE(network.Connect(m0, t0, 0));
        ASSERT_TRUE(network.Connect(t0, y0, 0));
        ASSERT_TRUE(picture.DrawNetwork(network, on ? "fbd-elements-on.png" : "fbd-elements-off.png"));
        const QImage& image = picture.image;

        // Each element box is green when on, and says OFF in red when off.
        for (const CFBDElementBox* box : {&x, &m0, &t0, &y0}) {
            const DrawRect& rc = box->m_rcBox;
            const QRect area(rc.left - 1, rc.top - 1, 62, rc.bottom - rc.top + 2);
            EXPECT_EQ(CountPixels(image, area, qRgb(0, 255, 0)) > 0, on) << box->m_strName;
            EXPECT_EQ(CountPixels(image, area, qRgb(255, 0, 0)) > 0, !on) << box->m_strName;
            EXPECT_LE(rc.right, image.width());
            EXPECT_LE(rc.bottom, image.height());
        }
        EXPECT_EQ(t0.m_strElementValue, on ? "50" : "12");
        EXPECT_EQ(contact.m_strLeftValue[0], on ? "200" : "7");
        int32_t failing = -1;
        ASSERT_EQ(network.Compile(failing), 1) << network.m_strMessage;
        std::vector<std::string> texts;
        for (const IlLine& line : network.m_lines) {
            texts.push_back(line.text);
        }
        EXPECT_EQ(texts, (std::vector<std::string>{"LD X000", "OR> D0 K100", "OUTI M0", "<inverted", "LD M0",
                                                   "OUT T0 K50", "<delay", "LD T0", "OUT Y000", "<lamp"}));
    }
}

} // namespace
