// The FBD tests run inside one application object under the offscreen
// platform, so blocks can be drawn on an image with the window's fonts, in
// a home of their own.
#include "tests/support/TestHome.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    CTestHome home("vantor-fbd-test");
    if (!home.IsValid()) {
        return 2;
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
