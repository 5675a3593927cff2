// The tests of this folder run inside one application object, made here as
// Vantor's own, under the offscreen platform. The user's folders point into
// a fresh temporary folder, so the settings and "PZ.DAT" of a real user are
// never touched.
#include "app/ui/QY700App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    // Runs without a display, also when started by hand or listed by ctest.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::string home = (std::filesystem::temp_directory_path() / "vantor-app-test-XXXXXX").string();
    if (mkdtemp(home.data()) == nullptr) {
        return 2;
    }
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        CQY700App app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
