// What an install puts on the machine, from this build: `cmake --install`
// into a scratch prefix, and the Debian package `cpack -G DEB` makes,
// unpacked with `dpkg -x`. Both hold the program beside its libraries,
// data files and manuals, and the program finds its libraries there.

#include "PdfReadBack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kBuildDir = fs::path(VANTOR_BIN_DIR).parent_path();

std::string Quoted(const fs::path& path) { return pdf::Quoted(path.string()); }

class InstallTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(testing::TempDir()) /
               ("vantor-install-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The files every install holds, below the prefix.
    void ExpectInstalled(const fs::path& prefix)
    {
        const fs::path program = prefix / "lib" / "vantor";
        for (const fs::path& file :
             {program / "vantor", program / "libkorrib.so", program / "liblingvar.so", program / "zb05.spe",
              program / "ERR.DAT", program / "help" / "index.html", program / "help" / "ProgrammingManual.html",
              program / "help" / "ladder.html", prefix / "bin" / "vantor",
              prefix / "share" / "applications" / "vantor.desktop",
              prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "vantor.png",
              prefix / "share" / "mime" / "packages" / "vantor.xml"}) {
            // The link in bin/ may point at the installed place.
            EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << file;
        }
        // The codec the program links is the one beside it (Lingvar it
        // loads by name from its own folder).
        const std::string libraries = pdf::Run("ldd " + Quoted(program / "vantor") + " 2>&1");
        EXPECT_EQ(libraries.find("not found"), std::string::npos) << libraries;
        EXPECT_NE(libraries.find("=> " + (program / "libkorrib.so").string()), std::string::npos) << libraries;
    }

    fs::path root;
};

TEST_F(InstallTest, CmakeInstallPutsTheManualsWithTheProgram)
{
    const std::string log =
        pdf::Run("cmake --install " + Quoted(kBuildDir) + " --prefix " + Quoted(root) + " 2>&1");
    ExpectInstalled(root);
    std::ifstream entry(root / "share" / "applications" / "vantor.desktop");
    std::stringstream text;
    text << entry.rdbuf();
    EXPECT_NE(text.str().find("Exec=" + (root / "lib" / "vantor" / "vantor").string()), std::string::npos)
        << text.str() << log;
}

TEST_F(InstallTest, TheDebianPackageInstallsEverythingUnderUsr)
{
    const fs::path packages = root / "packages";
    const std::string log = pdf::Run("cd " + Quoted(kBuildDir) + " && cpack -G DEB -B " + Quoted(packages) + " 2>&1");
    fs::path deb;
    for (const auto& file : fs::directory_iterator(packages)) {
        if (file.path().extension() == ".deb") {
            deb = file.path();
        }
    }
    ASSERT_FALSE(deb.empty()) << log;
    const std::string fields = pdf::Run("dpkg-deb -f " + Quoted(deb) + " Package Depends 2>&1");
    EXPECT_NE(fields.find("Package: vantor"), std::string::npos) << fields;
    for (const char* dependency : {"xdg-utils", "libqt6widgets6", "libc6"}) {
        EXPECT_NE(fields.find(dependency), std::string::npos) << dependency << " in " << fields;
    }
    const fs::path unpacked = root / "unpacked";
    pdf::Run("dpkg -x " + Quoted(deb) + " " + Quoted(unpacked) + " 2>&1");
    ExpectInstalled(unpacked / "usr");
    std::ifstream entry(unpacked / "usr" / "share" / "applications" / "vantor.desktop");
    std::stringstream text;
    text << entry.rdbuf();
    EXPECT_NE(text.str().find("Exec=/usr/lib/vantor/vantor"), std::string::npos) << text.str();
}

} // namespace
