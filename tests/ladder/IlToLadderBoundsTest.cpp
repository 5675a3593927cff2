// The converter on programs of any shape: memory in proportion to the
// program, no recursion as deep as the program is long. A network no
// ladder can show is flagged in error and keeps its lines, the rest of the
// program converts as usual.

#include "tests/ladder/IlToLadderTestKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using iltest::Convert;
using iltest::Lines;

// Peak resident memory of this process so far, in MiB.
long PeakMiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return 0;
}

std::vector<std::string> Program(const std::function<void(std::vector<std::string>&)>& body)
{
    std::vector<std::string> texts;
    body(texts);
    return texts;
}

struct Shape {
    const char* name;
    std::vector<std::string> texts;
};

std::vector<Shape> Shapes()
{
    const auto x = [](int n) { return "X" + std::to_string(n % 256 / 8) + std::to_string(n % 8); };
    return {
        {"3000 chained outputs", Program([&](auto& t) {
             t.push_back("LD X000");
             for (int n = 0; n < 3000; ++n) {
                 t.push_back("OUT M" + std::to_string(n));
                 t.push_back("AND " + x(n));
             }
             t.push_back("OUT Y000");
         })},
        {"16000 ORs", Program([&](auto& t) {
             t.push_back("LD X000");
             for (int n = 0; n < 16000; ++n)
                 t.push_back("OR M" + std::to_string(n % 7000));
             t.push_back("OUT Y000");
         })},
        {"8000 nested ORBs", Program([&](auto& t) {
             for (int n = 0; n < 8000; ++n)
                 t.push_back("LD M" + std::to_string(n % 7000));
             for (int n = 1; n < 8000; ++n)
                 t.push_back("ORB");
             t.push_back("OUT Y000");
         })},
        {"16000 contacts in series", Program([&](auto& t) {
             t.push_back("LD X000");
             for (int n = 0; n < 16000; ++n)
                 t.push_back("AND M" + std::to_string(n % 7000));
             t.push_back("OUT Y000");
         })},
        {"8000 nested ANBs", Program([&](auto& t) {
             for (int n = 0; n < 8000; ++n)
                 t.push_back("LD M" + std::to_string(n % 7000));
             for (int n = 1; n < 8000; ++n)
                 t.push_back("ANB");
             t.push_back("OUT Y000");
         })},
    };
}

TEST(IlToLadderBounds, AnyShapeConvertsInBoundedMemoryWithTheNetworkFlagged)
{
    // The rise over what the test program held before: its own size (with
    // the sanitizers' shadow) is no part of the bound.
    const long before = PeakMiB();
    for (const Shape& shape : Shapes()) {
        std::vector<std::string> texts = {"LD X001", "OUT Y001"};
        texts.insert(texts.end(), shape.texts.begin(), shape.texts.end());
        texts.insert(texts.end(), {"LD X002", "OUT Y002", "END"});
        const IlLines lines = Lines(texts);
        CLadderProgram unit(0);
        ASSERT_EQ(Convert(lines, unit), 1) << shape.name;
        ASSERT_EQ(unit.m_compiledNetworks.size(), 4u) << shape.name;
        EXPECT_EQ(unit.m_compiledNetworks[0].error, 0) << shape.name;
        EXPECT_EQ(unit.m_compiledNetworks[1].error, 1) << shape.name;
        EXPECT_EQ(unit.m_compiledNetworks[1].texts.size(), shape.texts.size()) << shape.name;
        EXPECT_EQ(unit.m_compiledNetworks[2].error, 0) << shape.name;
        EXPECT_LT(PeakMiB() - before, 200) << shape.name << ", " << before << " MiB before";
    }
}

TEST(IlToLadderBounds, ChainedOutputsAndBranchesALadderCanShowStillConvert)
{
    std::vector<std::string> texts = {"LD X000"};
    for (int n = 0; n < 40; ++n) {
        texts.push_back("OUT M" + std::to_string(n));
        texts.push_back("AND X001");
    }
    texts.push_back("OUT Y000");
    texts.push_back("LD X000");
    for (int n = 0; n < 500; ++n)
        texts.push_back("OR M" + std::to_string(n));
    texts.push_back("OUT Y001");
    // Close to the deepest tree that is laid out.
    texts.push_back("LD X000");
    for (int n = 0; n < 990; ++n)
        texts.push_back("AND M" + std::to_string(n));
    texts.push_back("OUT Y002");
    const IlLines lines = Lines(texts);
    CLadderProgram unit(0);
    ASSERT_EQ(Convert(lines, unit), 1);
    ASSERT_EQ(unit.m_compiledNetworks.size(), 3u);
    for (const CompiledNetwork& network : unit.m_compiledNetworks)
        EXPECT_EQ(network.error, 0);
}

} // namespace
