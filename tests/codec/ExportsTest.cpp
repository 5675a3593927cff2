/*
 * Checks that the library's exports bind by name and that its flag can be set and read back. Each
 * test loads its own KorribLibrary and stops if that fails, before it uses a pointer.
 */
#include "tests/codec/KorribLibrary.h"

#include <gtest/gtest.h>

namespace {

using korribtest::KorribLibrary;

TEST(KorribExports, AllSevenBindByName) {
    KorribLibrary korrib;
    ASSERT_TRUE(korrib.Loaded()) << korrib.LastError();
    EXPECT_NE(korrib.ParseBooleanStatement, nullptr);
    EXPECT_NE(korrib.GetInstSetNum, nullptr);
    EXPECT_NE(korrib.CodeToBoolean, nullptr);
    EXPECT_NE(korrib.ChangeJQXFlag, nullptr);
    EXPECT_NE(korrib.GetJQXFlag, nullptr);
    EXPECT_NE(korrib.WriteProToPLC, nullptr);
    EXPECT_NE(korrib.ReadProFromPLC, nullptr);
}

TEST(KorribExports, RestrictedSetFlagKeepsWhatItIsGiven) {
    KorribLibrary korrib;
    ASSERT_TRUE(korrib.Loaded()) << korrib.LastError();
    EXPECT_EQ(korrib.GetJQXFlag(), 0);
    // Negative values and values above 1 must come back unchanged, and the list ends on 0 so that
    // the flag is left as it was found.
    for (int flag : {5, -1, 1, 0}) {
        EXPECT_EQ(korrib.ChangeJQXFlag(flag), 1);
        EXPECT_EQ(korrib.GetJQXFlag(), flag);
    }
}

} // namespace
