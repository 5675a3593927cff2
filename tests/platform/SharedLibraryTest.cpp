/*
 * Checks what a library object reports when loading fails and that two objects loading one file
 * share it.
 */
#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

const std::string kLingvar = std::string(VANTOR_BIN_DIR) + "/liblingvar.so";

TEST(SharedLibrary, MissingFileFailsWithText) {
    platform::SharedLibrary lib;
    EXPECT_FALSE(lib.Load("/nonexistent/libnothing.so"));
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_FALSE(lib.LastError().empty());
    EXPECT_EQ(lib.Symbol("anything"), nullptr);
}

TEST(SharedLibrary, SecondLoadOfOneFileIsTheSameCopy) {
    platform::SharedLibrary a;
    platform::SharedLibrary b;
    ASSERT_TRUE(a.Load(kLingvar)) << a.LastError();
    ASSERT_TRUE(b.Load(kLingvar)) << b.LastError();
    // Equal handles show one shared copy; an unknown name gives null even after a successful load.
    EXPECT_EQ(a.Handle(), b.Handle());
    EXPECT_EQ(a.Symbol("NoSuchExport"), nullptr);
}

} // namespace
