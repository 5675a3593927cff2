// The tests of this folder run inside one application object, made here as
// Vantor's own, under the offscreen platform.
#include "app/ui/QY700App.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    CQY700App app(argc, argv);
    return RUN_ALL_TESTS();
}
