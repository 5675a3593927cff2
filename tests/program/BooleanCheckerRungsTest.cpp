/*
 * Tests the two rules that follow the logic of a rung: the MPS/MRD/MPP branch stack, and the
 * contact blocks that must be merged into one condition before an output. The first rule only
 * counts stack depth, while the second walks the statements and tracks open blocks and whether a
 * condition can be continued. Expected errors are pairs of code and zero-based line.
 */
#include "tests/program/BooleanCheckerTest.h"

#include <gtest/gtest.h>

namespace {

using namespace checker_test;

TEST(CheckBranchStack, BalancesMpsMrdMpp)
{
    ExpectRule(&CBooleanChecker::CheckBranchStack, {
        {"balanced", {"LD X0", "MPS", "OUT Y0", "MRD", "OUT Y1", "MPP", "OUT Y2"}, {}},
        {"eight open", Join({Repeat("MPS", 8), Repeat("MPP", 8)}), {}},
        {"a ninth", Join({Repeat("MPS", 9), Repeat("MPP", 8)}), {{22, 8}}},
        {"MPP without MPS", {"LD X0", "MPP"}, {{22, 1}}},
        {"MRD without MPS", {"MPS", "MPP", "MRD"}, {{22, 2}}},
        {"left open, most recent first", {"MPS", "; x", "MPS", "MPS", "MPP"}, {{22, 2}, {22, 0}}},
    });
}

TEST(CheckContactStructure, WorkedRungs)
{
    ExpectRule(&CBooleanChecker::CheckContactStructure, {
        {"branches", {"LD X000", "MPS", "AND X001", "OUT Y000", "MRD", "AND X002", "OUT Y001",
                      "MPP", "OUT Y002"}, {}},
        {"continued condition", {"LD X000", "OUT Y000", "AND X001", "OUT Y001"}, {}},
        {"unmerged blocks", {"LD X000", "LD X001", "OUT Y000"}, {{20, 2}}},
    });
}

TEST(CheckContactStructure, CountsBlocks)
{
    // LD opens a block, and ORB or ANB merges two into one: nine LDs less eight merges leave one
    // for the OUT. ORB is accepted after a single block, whereas ANB needs a second block or a
    // condition continued from an output.
    ExpectRule(&CBooleanChecker::CheckContactStructure, {
        {"parallel blocks", {"LD X0", "LD X1", "AND X2", "ORB", "OUT Y0"}, {}},
        {"serial blocks", {"LD X0", "OR X1", "LD X2", "OR X3", "ANB", "OUT Y0"}, {}},
        {"comparisons", {"LD= D0 K1", "DAND>= D2 K5", "DOR<> D4 K0", "OUT Y0"}, {}},
        {"edges and inversion count nothing", {"ANDP X0", "LD X1", "ORF X2", "INV", "OUT Y0"},
         {}},
        {"output first", {"OUT Y000"}, {{20, 0}}},
        {"comment lines keep their place", {"; a", "; b", "OUT Y000"}, {{20, 2}}},
        {"OR without a block", {"OR X0", "OUT Y0"}, {{20, 0}, {20, 1}}},
        {"AND without a block", {"AND X0"}, {{20, 0}}},
        {"ORB without a block", {"ORB"}, {{20, 0}}},
        {"ORB after one block", {"LD X000", "ORB"}, {}},
        {"ANB without a block", {"ANB"}, {{20, 0}}},
        {"ANB after one block", {"LD X000", "ANB"}, {{20, 1}}},
        {"ANB continues an output", {"LD X0", "OUT Y0", "LD X1", "ANB", "OUT Y1"}, {}},
        {"nine blocks", Join({Repeat("LD X0", 9), Repeat("ORB", 8), {"OUT Y0"}}), {}},
        {"ten blocks", Repeat("LD X0", 10), {{20, 9}}},
        {"an END closes nothing", {"LD X0", "END"}, {{20, 1}}},
        {"jumps and calls are outputs", {"LD M8000", "CJ P1", "LD X0", "CALL P2", "P1"}, {}},
    });
}

TEST(CheckContactStructure, ControlStatementsAndLabels)
{
    ExpectRule(&CBooleanChecker::CheckContactStructure, {
        {"STL is a condition", {"STL S20", "OUT Y000"}, {}},
        {"FEND is none", {"FEND", "OUT Y000"}, {{20, 1}}},
        {"control statement in an open block", {"LD X0", "FOR K1"}, {{20, 1}}},
        {"control statement ends continuation", {"LD X0", "OUT Y0", "NEXT", "AND X1"},
         {{20, 3}}},
        {"label in an open block", {"LD X000", "P10", "OUT Y000"}, {{20, 1}}},
        {"label between rungs", {"LD X000", "OUT Y000", "P10", "I0"}, {}},
        {"a lone P is a label", {"LD X000", "P", "OUT Y000"}, {{20, 1}}},
        {"P63 is no label", {"LD X000", "P63", "OUT Y000"}, {}},
    });
}

TEST(CheckContactStructure, MisplacedStackStatementEndsTheWalk)
{
    ExpectRule(&CBooleanChecker::CheckContactStructure, {
        {"MRD over open blocks", {"LD X000", "LD X001", "MRD"}, {{20, 2}, {20, 1}}},
        {"MPP over an open block", {"LD X000", "; x", "MPP", "OUT Y0"}, {{20, 2}, {20, 0}}},
        {"MPS without condition", {"MPS", "OUT Y000"}, {{20, 0}}},
        {"MPS over two blocks", {"LD X0", "LD X1", "MPS", "ORB", "OUT Y0"}, {{20, 2}, {20, 1}}},
        {"MPS after an output", {"LD X0", "OUT Y0", "MPS", "AND X1", "OUT Y1", "MPP", "OUT Y2"},
         {}},
    });
}

} // namespace
