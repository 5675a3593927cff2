// Keys typed while a dialog opens: held while the window they would reach is
// blocked, handed on in the order typed, and none overtakes them.

#include "app/TypeAhead.h"

#include <gtest/gtest.h>

namespace {

CTypeAhead::RawKey Key(uint8_t code)
{
    CTypeAhead::RawKey key{};
    key[1] = code;
    return key;
}

std::vector<uint8_t> Codes(const std::vector<CTypeAhead::RawKey>& keys)
{
    std::vector<uint8_t> codes;
    for (const CTypeAhead::RawKey& key : keys)
        codes.push_back(key[1]);
    return codes;
}

TEST(TypeAheadTest, KeysForAnUnblockedWindowPass)
{
    CTypeAhead keys;
    EXPECT_FALSE(keys.Hold(Key(1), false, false));
    EXPECT_FALSE(keys.Hold(Key(1), true, false));
    EXPECT_FALSE(keys.HasHeld());
}

TEST(TypeAheadTest, TheKeysTypedBeforeTheDialogHasTheKeyboardReachItInOrder)
{
    CTypeAhead keys;
    // "U", " " reach the blocked window behind the dialog the "O" opened.
    EXPECT_TRUE(keys.Hold(Key(30), false, true));
    EXPECT_TRUE(keys.Hold(Key(65), false, true));
    ASSERT_TRUE(keys.HasHeld());
    EXPECT_EQ(Codes(keys.TakeHeld()), (std::vector<uint8_t>{30, 65}));
    EXPECT_FALSE(keys.HasHeld());

    // "T" is typed into the dialog before the two come back: it waits behind them.
    EXPECT_TRUE(keys.Hold(Key(28), false, false));
    EXPECT_EQ(Codes(keys.TakeHeld()), (std::vector<uint8_t>{28}));
    EXPECT_FALSE(keys.Hold(Key(30), true, false));
    EXPECT_FALSE(keys.Hold(Key(65), true, false));
    EXPECT_FALSE(keys.Hold(Key(28), true, false));
    // All came back: the next key goes straight on.
    EXPECT_FALSE(keys.Hold(Key(40), false, false));
}

TEST(TypeAheadTest, TheQueueIsBounded)
{
    CTypeAhead keys;
    for (std::size_t n = 0; n < CTypeAhead::kMostHeld; ++n)
        EXPECT_TRUE(keys.Hold(Key(static_cast<uint8_t>(n)), false, true));
    EXPECT_FALSE(keys.Hold(Key(1), false, true));
    EXPECT_EQ(keys.TakeHeld().size(), CTypeAhead::kMostHeld);
}

} // namespace
