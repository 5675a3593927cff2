/*
 * Checks the byte writer and reader that stored bodies are built on: little-endian integers and
 * text fields of fixed size. Text fields come padded with zeros, packed behind a length, or
 * deferred, where the padding is produced when the content is handed to a sink. A reader can also
 * note fields whose bytes differ from what the writer would produce, and a writer given that
 * memory puts them back. A failed read must leave the position and the target unchanged, so
 * several tests look at both.
 */
#include "program/ByteStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/Paths.h"

namespace {

TEST(CByteStream, LittleEndianRoundTrip)
{
    CByteWriter out;
    out.WriteInt32(-2);
    out.WriteUInt16(54);
    out.WriteTextField("ZUVO", 8);
    // -2 is stored as fe ff ff ff, lowest byte first; 54 takes two bytes, and ZUVO is filled with
    // zeros to eight.
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0xfe, 0xff, 0xff, 0xff, 54, 0,
                                                 'Z', 'U', 'V', 'O', 0, 0, 0, 0}));
    CByteReader in(out.Bytes());
    int32_t value = 0;
    uint16_t version = 0;
    std::string tag;
    ASSERT_TRUE(in.ReadInt32(value) && in.ReadUInt16(version) && in.ReadTextField(8, tag));
    EXPECT_EQ(value, -2);
    EXPECT_EQ(version, 54);
    EXPECT_EQ(tag, "ZUVO");
    EXPECT_TRUE(in.AtEnd());
}

TEST(CByteStream, ShortReadsMoveNothing)
{
    const std::vector<uint8_t> bytes{1, 2, 3};
    CByteReader in(bytes);
    int32_t value = 7;
    std::string text;
    // Three bytes are one short for each of the calls. None may use them up, or the next would
    // start from a wrong place.
    EXPECT_FALSE(in.ReadInt32(value));
    EXPECT_FALSE(in.ReadTextField(4, text));
    EXPECT_FALSE(in.Skip(4));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(in.Remaining(), 3u);
}

TEST(CByteStream, FitsChecksCountsAgainstWhatRemains)
{
    // 2020 bytes: two records of 1008 and a trailer of 4 fit exactly, and one more trailer byte
    // does not. The product of 0x7fffffff and 1008 exceeds 32 bits, so a check done in that width
    // could let it pass. A trailer larger than the content fails even with no records.
    const std::vector<uint8_t> bytes(2 * 1008 + 4);
    const CByteReader in(bytes);
    struct Case { int64_t count; std::size_t trailer; bool fits; };
    for (const Case c : {Case{2, 4, true}, Case{2, 5, false}, Case{3, 0, false}, Case{0, 0, true},
                         Case{-1, 0, false}, Case{0x7fffffff, 0, false}, Case{0, 9999, false}}) {
        EXPECT_EQ(in.Fits(c.count, 1008, c.trailer), c.fits) << c.count << " " << c.trailer;
    }
}

TEST(CByteStream, TextFieldCutOnCharacterBoundary)
{
    CByteWriter out;
    // Three bytes would end in half of the double-byte character, so both of its bytes are
    // dropped.
    out.WriteTextField("ab\xb0\xa1", 4);  // room for three bytes and the zero
    EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{'a', 'b', 0, 0}));
}

TEST(CByteStream, TextFieldsAsReadComeBackInTheirPlaceWhileTheirTextIsKept)
{
    // Another writer's fields: bytes after the zero, a field without one,
    // and one as this writer writes it.
    const std::vector<uint8_t> file{0xb0, 0, 'x', 'y', 'b', 'c', 'd', 'e', 'f', 0, 0, 0};
    // Has to be attached to the reader before the first field is read, since the fields are noted
    // while reading.
    CTextFieldMemory memory;
    CByteReader in(file);
    in.KeepTextFieldsIn(&memory);
    std::string texts[3];
    for (std::string& text : texts)
        ASSERT_TRUE(in.ReadTextField(4, text));
    EXPECT_EQ(texts[0], "\xb0");
    // The second field has no closing zero, so its text takes all four bytes.
    EXPECT_EQ(texts[1], "bcde");

    // Writes three fields of four bytes with the memory attached. A noted field is used when its
    // group, its place in the group and its text agree.
    const auto written = [&](const std::vector<std::string>& texts, std::size_t group = 0) {
        CByteWriter out;
        out.WriteTextFieldsAsRead(&memory);
        out.TextFieldGroup(group);
        for (const std::string& text : texts)
            out.WriteTextField(text, 4);
        return out.TakeBytes();
    };
    // The bytes x and y after the zero return, and bcde fills its field; without the memory it
    // would be cut to bcd.
    EXPECT_EQ(written({"\xb0", "bcde", "f"}), file);
    // An edited text, or a field in another place, is written as always.
    EXPECT_EQ(written({"\xb0", "bcdx", "f"}),
              (std::vector<uint8_t>{0xb0, 0, 'x', 'y', 'b', 'c', 'd', 0, 'f', 0, 0, 0}));
    EXPECT_EQ(written({"bcde", "\xb0", "f"}),
              (std::vector<uint8_t>{'b', 'c', 'd', 0, 0xb0, 0, 0, 0, 'f', 0, 0, 0}));
    // The same texts in group 1 are at another place for the memory, so they get the usual form.
    EXPECT_EQ(written({"\xb0", "bcde", "f"}, 1),
              (std::vector<uint8_t>{0xb0, 0, 0, 0, 'b', 'c', 'd', 0, 'f', 0, 0, 0}));
}

// A file read through its window gives what the same bytes in memory
// give, fields across the window's edges included: each text, and each
// stray byte in a field's padding, wherever in the field it stands.
TEST(CByteStream, AFileReadInPiecesReadsAsItsBytes)
{
    constexpr std::size_t kField = 1000;
    std::vector<uint8_t> bytes;
    std::size_t fields = 0;
    // Adds records of 1004 bytes, an integer and a text field, until they reach 5 MiB. That is no
    // multiple of 1004, so fields fall at shifting offsets.
    for (; bytes.size() < (std::size_t{5} << 20); ++fields) {
        const std::string text = "LD X" + std::to_string(fields % 8);
        const std::size_t at = bytes.size() + 4;
        bytes.insert(bytes.end(), 4 + kField, 0);
        bytes[bytes.size() - kField - 4] = static_cast<uint8_t>(fields);
        std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        // The stray byte lands between offsets 100 and 999 of the field, well behind the short
        // text and its zero, so it cannot alter the text that is read.
        if (fields % 7 == 3)
            bytes[at + kField - 1 - fields % 900] = 0x5a;
    }
    const std::string path = testing::TempDir() + "pieces.bin";
    {
        // The inner block closes the stream, so its bytes are in the file before it is opened for
        // reading.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const platform::ReadOnlyFile file(path);
    ASSERT_TRUE(file.IsOpen());
    CFileByteSource source(file);
    CByteReader fromFile(source);
    CByteReader fromMemory(bytes);
    CTextFieldMemory fileFields, memoryFields;
    fromFile.KeepTextFieldsIn(&fileFields);
    fromMemory.KeepTextFieldsIn(&memoryFields);
    for (std::size_t i = 0; i < fields; ++i) {
        int32_t a = 0, b = 0;
        std::string ta, tb;
        ASSERT_TRUE(fromFile.ReadInt32(a) && fromFile.ReadTextField(kField, ta)) << i;
        ASSERT_TRUE(fromMemory.ReadInt32(b) && fromMemory.ReadTextField(kField, tb)) << i;
        ASSERT_EQ(a, b) << i;
        ASSERT_EQ(ta, tb) << i;
    }
    EXPECT_TRUE(fromFile.AtEnd());
    int32_t past = 0;
    EXPECT_FALSE(fromFile.ReadInt32(past));
    // Reads the records a second time without noting them and writes them with the given memory,
    // so a stray byte in the result can come from that memory alone.
    const auto written = [&](const CTextFieldMemory& memory, CByteReader& again) {
        CByteWriter out;
        out.WriteTextFieldsAsRead(&memory);
        std::string text;
        for (std::size_t i = 0; i < fields; ++i) {
            int32_t value = 0;
            EXPECT_TRUE(again.ReadInt32(value) && again.ReadTextField(kField, text));
            out.WriteInt32(value);
            out.WriteTextField(text, kField);
        }
        return out.TakeBytes();
    };
    CByteReader plain(bytes);
    // Equality with the original bytes shows that the strays found through the window were noted
    // at their right places.
    EXPECT_EQ(written(fileFields, plain), bytes);
    std::remove(path.c_str());
}

// A packed field holds the bytes the padded one holds before its zeros,
// after their length, and gives them back whole.
TEST(CByteStream, PackedTextFieldsHoldWhatPaddedOnesHold)
{
    const std::string longText(300, 'x');
    // kept is the text expected back after the field's cut; the default kCut leaves room for a
    // closing zero.
    struct Case { std::string text; std::size_t size; std::string kept; FullField full = FullField::kCut; };
    // With kCut, eight letters in a field of eight become seven; kFilled keeps all eight. A zero
    // inside the text is kept with what follows it, since the length tells where the text ends.
    for (const Case& c : {Case{"", 1000, ""}, Case{"ZUVO", 8, "ZUVO"}, Case{"ab\xb0\xa1", 4, "ab"},
                          Case{"ZUVOZUVO", 8, "ZUVOZUV"}, Case{"ZUVOZUVO", 8, "ZUVOZUVO", FullField::kFilled},
                          Case{std::string("D1\0D2", 5), 100, std::string("D1\0D2", 5)},
                          Case{longText, 1000, longText}, Case{longText, 200, longText.substr(0, 199)}}) {
        CByteWriter padded;
        padded.WriteTextField(c.text, c.size, c.full);
        CByteWriter packed(std::vector<uint8_t>{}, TextFields::Packed);
        packed.WriteTextField(c.text, c.size, c.full);
        const std::vector<uint8_t>& field = padded.Bytes();
        EXPECT_EQ(std::string(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(c.kept.size())), c.kept);
        EXPECT_TRUE(std::all_of(field.begin() + static_cast<std::ptrdiff_t>(c.kept.size()), field.end(),
                                [](uint8_t b) { return b == 0; }));
        std::string text;
        CByteReader in(packed.Bytes(), TextFields::Packed);
        ASSERT_TRUE(in.ReadTextField(c.size, text)) << c.text.size();
        EXPECT_EQ(text, c.kept);
        EXPECT_TRUE(in.AtEnd());
        // The length takes one byte below 128 and two for the longer texts here: 300 letters need
        // 302 bytes.
        EXPECT_EQ(packed.Bytes().size(), c.kept.size() + (c.kept.size() < 128 ? 1 : 2));
    }
}

// Written deferred, the same records give the padded bytes once handed
// on, in pieces however large the padding; a sink that refuses is told.
TEST(CByteStream, DeferredPaddingGivesThePaddedBytes)
{
    // Gathers the pieces in order so they can be compared as one block; with refuse set it reports
    // failure to the writer.
    class Collect final : public CByteSink {
    public:
        bool Write(std::span<const uint8_t> bytes) override
        {
            all.insert(all.end(), bytes.begin(), bytes.end());
            return !refuse;
        }
        std::vector<uint8_t> all;
        bool refuse = false;
    };
    // Both writers run the same calls, so a difference in the bytes can come just from how padding
    // is handled.
    const auto write = [](CByteWriter& out) {
        out.WriteInt32(7);
        out.WriteTextField("", 1000);
        out.WriteTextField("ZUVOZUVO", 8);
        out.WriteTextField("ZUVOZUVO", 8, FullField::kFilled);
        out.WriteInt32(-1);
        out.WriteTextField("ab\xb0\xa1", 4);
        // Three million bytes, nearly all padding, so the deferred content covers far more than
        // its texts.
        for (int i = 0; i < 3000; ++i)
            out.WriteTextField("D" + std::to_string(i), 1000);
        out.WriteBytes(std::vector<uint8_t>{1, 2, 3});
    };
    CByteWriter padded;
    write(padded);
    CByteWriter deferred(std::vector<uint8_t>{}, TextFields::Deferred);
    write(deferred);
    EXPECT_TRUE(deferred.PacksTextFields());
    const CDeferredBytes content = deferred.TakeDeferred();
    // Size counts the padding still to be produced: 3,001,031 bytes in all.
    EXPECT_EQ(content.Size(), padded.Bytes().size());
    Collect sink;
    EXPECT_TRUE(content.WriteTo(sink));
    EXPECT_EQ(sink.all, padded.Bytes());
    Collect refusing;
    refusing.refuse = true;
    // A refused piece must come back as failure, or an incomplete output would pass for a whole
    // one.
    EXPECT_FALSE(content.WriteTo(refusing));
}

TEST(CByteStream, DamagedPackedFieldsAreRefusedAndMoveNothing)
{
    struct Case { const char* what; std::vector<uint8_t> bytes; };
    // In 0x81 the high bit announces another length byte that is absent. Length 9 has its nine
    // bytes present but exceeds the field of 8. The last case keeps announcing more bytes than a
    // length may have.
    for (const Case& c : {Case{"no length", {}}, Case{"length cut", {0x81}}, Case{"bytes cut", {3, 'a', 'b'}},
                          Case{"longer than the field", {9, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}},
                          Case{"length never ends", {0xff, 0xff, 0xff, 0xff, 0xff, 0x01}}}) {
        CByteReader in(c.bytes, TextFields::Packed);
        std::string text = "kept";
        EXPECT_FALSE(in.ReadTextField(8, text)) << c.what;
        EXPECT_EQ(text, "kept") << c.what;
        // Position 0 means that the length byte, already looked at, was not used up either.
        EXPECT_EQ(in.Position(), 0u) << c.what;
    }
}

}  // namespace
