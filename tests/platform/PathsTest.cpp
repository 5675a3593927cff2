/*
 * Runs the path helpers against real files and folders and checks the paths they return as well as
 * the modes, sizes and names left on disk. Tests of the per-user folder share a fixture that
 * redirects HOME and XDG_DATA_HOME, since environment variables belong to the whole process and
 * would otherwise lead into the real home. The remaining tests that write files make a scratch
 * folder with mkdtemp and remove it at their end.
 */
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Gives the permission bits only, and 0 when stat fails, so expecting a nonzero mode also proves
// that the path exists.
unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Points HOME and XDG_DATA_HOME into a fresh folder and puts them back after.
class UserFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X in place, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/vantor-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        // Both old values are copied before the first setenv, which may invalidate pointers that
        // getenv returned.
        Save("HOME", m_home);
        Save("XDG_DATA_HOME", m_dataHome);
        // The home folder is only named here, not created, so the fallback test also shows that
        // missing parent folders are made.
        setenv("HOME", (m_root + "/home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }

    void TearDown() override {
        Restore("HOME", m_home);
        Restore("XDG_DATA_HOME", m_dataHome);
        fs::remove_all(m_root);
    }

    static void Save(const char* name, std::optional<std::string>& value) {
        const char* current = std::getenv(name);
        // An unset variable becomes nullopt and stays distinct from one set to an empty text, so
        // that Restore can unset it again.
        value = current != nullptr ? std::optional<std::string>(current) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::string m_root;
    std::optional<std::string> m_home;
    std::optional<std::string> m_dataHome;
};

TEST_F(UserFolderTest, FollowsXdgDataHome) {
    setenv("XDG_DATA_HOME", (m_root + "/data").c_str(), 1);
    const std::string folder = platform::UserFolder();
    EXPECT_EQ(folder, m_root + "/data/vantor/");
    EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST_F(UserFolderTest, FallsBackToLocalShareUnderHome) {
    const std::string expected = m_root + "/home/.local/share/vantor/";
    EXPECT_EQ(platform::UserFolder(), expected);
    setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute, so ignored
    EXPECT_EQ(platform::UserFolder(), expected);
    EXPECT_EQ(ModeOf(expected), 0700u);
}

TEST_F(UserFolderTest, KeepsAnExistingFolder) {
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    fs::create_directory(m_root + "/vantor");
    // An explicit chmod is not subject to the umask. 0750 differs from the 0700 of a newly made
    // folder, so a changed or recreated folder would show.
    chmod((m_root + "/vantor").c_str(), 0750);
    EXPECT_EQ(platform::UserFolder(), m_root + "/vantor/");
    EXPECT_EQ(ModeOf(m_root + "/vantor"), 0750u);
}

TEST_F(UserFolderTest, FailsWhenAFileStandsInTheWay) {
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    // A regular file takes the name the folder needs. Failure is reported as an empty string, for
    // the subfolder too.
    std::FILE* blocker = std::fopen((m_root + "/vantor").c_str(), "w");
    ASSERT_NE(blocker, nullptr);
    std::fclose(blocker);
    EXPECT_EQ(platform::UserFolder(), "");
    EXPECT_EQ(platform::UserSubfolder("temp"), "");
}

TEST_F(UserFolderTest, SubfoldersAreSinglePlainNames) {
    setenv("XDG_DATA_HOME", m_root.c_str(), 1);
    const std::string temp = platform::UserSubfolder("temp");
    EXPECT_EQ(temp, m_root + "/vantor/temp/");
    EXPECT_EQ(ModeOf(temp), 0700u);
    EXPECT_EQ(platform::UserSubfolder("temp"), temp);
    for (const char* bad : {"", ".", "..", "a/b", "../x"}) {
        EXPECT_EQ(platform::UserSubfolder(bad), "") << bad;
    }
}

TEST(Paths, ProgramFolderIsWhereTheExecutableLies) {
    const std::string folder = platform::ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder + "test_platform"));
    // Compares the file system entries rather than the spelling, so a symbolic link or a trailing
    // slash does not matter.
    EXPECT_TRUE(fs::equivalent(folder, VANTOR_BIN_DIR));
}

TEST(Paths, UniqueFilesAreNewEveryTime) {
    char pattern[] = "/tmp/vantor-unique-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const auto first = platform::CreateUniqueFile(folder, "undo", ".tmp");
    // The trailing slash must not be doubled: both results have to begin with the folder followed
    // by a single "/undo".
    const auto second = platform::CreateUniqueFile(folder + "/", "undo", ".tmp");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    for (const std::string& path : {*first, *second}) {
        EXPECT_EQ(path.rfind(folder + "/undo", 0), 0u) << path;
        EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
        EXPECT_EQ(ModeOf(path), 0600u);
        EXPECT_EQ(fs::file_size(path), 0u);
    }
    EXPECT_EQ(platform::CreateUniqueFile(folder + "/missing", "x", ""), std::nullopt);
    EXPECT_EQ(platform::CreateUniqueFile("", "x", ""), std::nullopt);
    fs::remove_all(folder);
}

TEST(Paths, ALeftoverNewFileThatASaveStillHoldsStays) {
    char pattern[] = "/tmp/vantor-leftover-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string leftover = folder + "/.line.rnx.Ab12Cd.tmp";
    {
        std::ofstream(leftover) << "half";
    }
    // Last written long before this program started, as by another
    // instance that is still writing it.
    const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, leftover.c_str(), longAgo, 0), 0);
    // Opening without writing leaves the old time in place, so only the lock can keep the file
    // from being removed.
    const int save = open(leftover.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(save, 0);
    ASSERT_EQ(flock(save, LOCK_EX | LOCK_NB), 0);
    platform::RemoveLeftoverReplacements(folder + "/line.rnx");
    EXPECT_TRUE(fs::exists(leftover));
    // Closing the only descriptor drops the flock, and the same call now deletes the file.
    close(save);
    platform::RemoveLeftoverReplacements(folder + "/line.rnx");
    EXPECT_FALSE(fs::exists(leftover));
    fs::remove_all(folder);
}

TEST(Paths, ReplaceFileKeepsTheOldFileUntilTheNewIsWhole) {
    char pattern[] = "/tmp/vantor-replace-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string path = folder + "/file.txt";
    ASSERT_TRUE(platform::ReplaceFile(path, "first"));
    chmod(path.c_str(), 0640);
    // The length is passed because a plain literal would end at the zero byte after 3 characters
    // instead of 6.
    ASSERT_TRUE(platform::ReplaceFile(path, std::string_view("sec\0nd", 6)));
    EXPECT_EQ(fs::file_size(path), 6u);
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_FALSE(platform::ReplaceFile(folder + "/missing/file.txt", "x"));
    fs::create_directory(folder + "/folder");
    EXPECT_FALSE(platform::ReplaceFile(folder + "/folder", "x"));
    // Just file.txt and the subfolder remain, so neither the successful nor the failed calls left
    // a temporary file here.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
    fs::remove_all(folder);
}

} // namespace
