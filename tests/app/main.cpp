// The tests of this folder run inside one application object, made here as
// Vantor's own, under the offscreen platform.
#include "app/ui/QY700App.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Runs without a display, also when started by hand or listed by ctest.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    testing::InitGoogleTest(&argc, argv);
    CQY700App app(argc, argv);
    return RUN_ALL_TESTS();
}
