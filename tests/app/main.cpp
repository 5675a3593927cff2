// The tests of this folder run inside one application object, made here as
// Vantor's own, under the offscreen platform. The user's folders point into
// a fresh temporary folder, so the settings and "PZ.DAT" of a real user are
// never touched.
#include "app/ui/QY700App.h"
#include "tests/support/TestHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    // Started by the recovery tests as a live instance of this program: it
    // holds nothing of theirs open, waits, and ends with the test program.
    if (std::getenv("VANTOR_TEST_LIVE_INSTANCE") != nullptr) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (int fd = 0; fd < 1024; ++fd) {
            ::close(fd);
        }
        for (;;) {
            ::pause();
        }
    }
    // Runs without a display, also when started by hand or listed by ctest.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    CTestHome home("vantor-app-test");
    if (!home.IsValid()) {
        return 2;
    }
    testing::InitGoogleTest(&argc, argv);
    CQY700App app(argc, argv);
    return RUN_ALL_TESTS();
}
