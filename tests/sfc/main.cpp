// The SFC tests run in a home of their own: the chart's undo steps are
// files of the user's folder.
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    CTestHome home("vantor-sfc-test");
    if (!home.IsValid()) {
        return 2;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
