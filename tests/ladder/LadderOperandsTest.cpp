/*
 * Checks how the ladder program writes operands and statements in their standard form, and which
 * elements it finds in them. The first tests feed tables of texts to functions that need no built
 * program: formatting, collecting the monitored elements of one cell and recognising element
 * names. The later tests build small units cell by cell and ask for the used elements, which come
 * back as sorted lists of those named in the ladder and those covered by an instruction's width.
 * Expected lists must therefore be in text order, where D10 comes before D2.
 */
#include <gtest/gtest.h>

#include "LadderTestKit.h"

using namespace laddertest;

TEST(LadderOperands, WrittenForms)
{
    const struct {
        const char* text;
        int32_t mode;
        const char* written;
    } cases[] = {
        {"X1", 0, "X001"},
        {"Y17", 0, "Y017"},
        {"D0100", 0, "D100"},
        {"H00FF", 0, "HFF"},
        {"H000", 0, "H0"},
        {"I5", 0, "I005"},
        {"K4M0", 0, "K4M0"},
        {"D100V1", 0, "D100V1"},
        {"K-5", 0, "K-5"},
        {"E0.5", 0, "E0.5"},
        {"E-12.25", 0, "E-12.25"},
        {"E1234567", 0, "E1234570"},
        {"E1500+0", 0, "E1.5+3"},
        {"  mov k010  d0 ", 1, "MOV K10 D0"},
        {"ld x1", 1, "LD X001"},
        {" end ", 1, "END"},
        {"i5", 1, "I5"},  // the mnemonic stays as typed
        {"", 1, ""},
        {" x0  = lamp", 2, "; x0  = lamp"},
        {"lamp", 3, "<lamp"},
        {" line", 4, "* line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLadderProgram::FormatStatement(c.text, c.mode), c.written) << c.text << " mode " << c.mode;
}

TEST(LadderOperands, MonitoredElementsOfACell)
{
    // An indexed operand gives its parts to the first list and the whole to the second. Mark 1
    // puts '#' on the index register and the whole, but not on the base: D100V1 gives D100, #V1
    // and #D100V1. An indexed timer is listed with ';' because its current value is wanted. A bit
    // group such as K4M0 goes whole into the second list, without M0 in the first.
    const struct {
        const char* statement;
        int32_t mark;
        NameList elements;
        NameList indexed;
    } cases[] = {
        {"T0 K10", 0, {"T0"}, {}},
        {"D100V1", 0, {"D100", "V1"}, {"D100V1"}},
        {"D100V1", 1, {"D100", "#V1"}, {"#D100V1"}},
        {"T5Z1", 0, {"T5", "Z1"}, {";T5Z1"}},
        {"K4M0", 0, {}, {"K4M0"}},
        {"K4M0V2", 1, {"#V2"}, {"#K4M0V2"}},
        {"K10V0", 0, {"V0"}, {"K10V0"}},
        {"K10 D5", 0, {}, {}},  // a constant ends the walk
        {"D5 D5", 0, {"D5"}, {}},
    };
    for (const auto& c : cases) {
        NameList elements, indexed;
        EXPECT_EQ(CLadderProgram::CollectOperandElements(c.statement, elements, indexed, c.mark), "");
        EXPECT_EQ(elements, c.elements) << c.statement;
        EXPECT_EQ(indexed, c.indexed) << c.statement;
    }
}

TEST(LadderOperands, ElementNamesOfSearchTexts)
{
    // X and Y take octal digits, so X17 is an element and X18 is not. The letter must be upper
    // case, and the number must be present and run to the end of the text. Constants such as K10
    // do not count.
    const struct {
        const char* text;
        int32_t isElement;
    } cases[] = {{"D100", 1}, {"X17", 1}, {"M0", 1}, {"X18", 0}, {"X8", 0},   {"K10", 0},
                 {"D", 0},    {"", 0},    {"d100", 0}, {"D1A", 0}, {"Y7", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(IsElementName(c.text), c.isElement) << c.text;
}

namespace {

// Writes an instruction box ending in the output column of an 11-cell rung.
void PutBox(CLadderProgram& unit, int32_t row, const std::vector<std::string>& tokens)
{
    // Column 9 is the output column, so three tokens start at 9 - 3 + 1 = 7 and fill columns 7 to
    // 9. The head cell also records the number of tokens.
    const int32_t head = 9 - static_cast<int32_t>(tokens.size()) + 1;
    Put(unit, row, head, kCellBoxHead, tokens[0], static_cast<int32_t>(tokens.size()));
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const bool last = i + 1 == tokens.size();
        Put(unit, row, head + static_cast<int32_t>(i), last ? kCellBoxLast : kCellBoxOperand, tokens[i], 1,
            last ? 1 : 0);
    }
}

NameList Range(char letter, int32_t from, int32_t to, bool octal)
{
    NameList names;
    for (int32_t n = from; n <= to; ++n) {
        char buffer[16];
        // Octal names get three digits, so 15 is written as Y017.
        std::snprintf(buffer, sizeof buffer, octal ? "%c%.3o" : "%c%d", letter, n);
        names.push_back(buffer);
    }
    // Sorted as text, because the lists it is compared with are.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(LadderUsedElements, NamedAndCoveredElements)
{
    // Named elements are written in the box; covered ones are reached through its width. K4Y000 is
    // 16 bits, so it covers Y001 to Y017, and K2M100 covers seven more relays. A 32-bit move takes
    // the next register too, and V1 along with the index Z1. CMP and ZCP write three bits, of
    // which one is named. C200 is already 32 bits wide and covers no neighbour, unlike C10. The
    // letters of an ASC text are not elements.
    const struct {
        const char* name;
        std::vector<std::string> box;
        NameList named;
        NameList covered;
    } cases[] = {
        {"bit group of outputs", {"MOV", "K4Y000", "D0"}, {"D0", "Y000"}, Range('Y', 1, 15, true)},
        {"bit group of relays", {"MOV", "K2M100", "D0"}, {"D0", "M100"}, Range('M', 101, 107, false)},
        {"32-bit move", {"DMOV", "D100", "D200Z1"}, {"D100", "D200", "Z1"}, {"D101", "D201", "V1"}},
        {"16-bit move", {"MOV", "D100", "D200Z1"}, {"D100", "D200", "Z1"}, {}},
        {"compare", {"CMP", "K10", "D0", "M0"}, {"D0", "M0"}, {"M1", "M2"}},
        {"zone compare", {"ZCP", "K1", "K9", "D0", "M10"}, {"D0", "M10"}, {"M11", "M12"}},
        {"digital switch", {"DSW", "X010", "Y010", "D0", "K2"}, {"D0", "X010", "Y010"},
         {"X011", "X012", "X013", "X014", "X015", "X016", "X017", "Y011", "Y012", "Y013"}},
        {"characters of ASC", {"ASC", "X0Y1M2", "D0"}, {"D0"}, {}},
        {"32-bit counter", {"DMOV", "C200", "C10"}, {"C10", "C200"}, {"C11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto unit = MakeUnit({Cells(), Cells()});
        PutBox(*unit, 0, c.box);
        NameList named, covered;
        unit->GetUsedElements(named, covered);
        EXPECT_EQ(named, c.named);
        EXPECT_EQ(covered, c.covered);
    }
}

TEST(LadderUsedElements, ContactsCoilsAndCommentsOnce)
{
    // X000 stands in a line comment and must not be listed. X1 and X001 are the same element in
    // two spellings and give one entry, X001.
    auto unit = MakeUnit({LineComment("* X000 here"), Cells(), Cells(), Cells()});
    Put(*unit, 1, 0, kCellOpenContact, "X1");
    Put(*unit, 1, 9, kCellCoil, "Y17");
    Put(*unit, 2, 0, kCellClosedContact, "X001");
    Put(*unit, 2, 1, kCellCompareHead, "D<>", 3);
    Put(*unit, 2, 2, kCellCompareFirst, "D0");
    Put(*unit, 2, 3, kCellCompareSecond, "D2", 1, 1);
    Put(*unit, 2, 9, kCellCoil, "T0 K10");
    // The lists start with entries to show that the call adds to them in sorted place and does not
    // clear them, so several units can be gathered into one list.
    NameList named{"D10"}, covered{"M5"};
    unit->GetUsedElements(named, covered);
    EXPECT_EQ(named, (NameList{"D0", "D10", "D2", "T0", "X001", "Y017"}));
    EXPECT_EQ(covered, (NameList{"M5"}));
}
