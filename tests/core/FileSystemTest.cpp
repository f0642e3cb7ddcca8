#include "core/FileSystem.h"
#include "core/TextFiles.h"

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace qdg {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
    std::string bytes;
    const TStatus st = TFileSystem::Real().ReadAll(path, bytes);
    EXPECT_TRUE(st || st.IsNotFound()) << st.Message();
    return st ? bytes : "<missing>";
}

// A save used to write "OUT.new" and rename it: a link planted under that
// name had its target overwritten, a dangling one created its target.
TEST(FileSystemTest, SaveNeverWritesThroughPlantedLinks) {
    test::TTempDir dir, elsewhere;
    const std::string out = dir.File("result.txt");
    const std::string victim = elsewhere.File("victim.txt");
    test::WriteBytes(victim, "keep me");
    fs::create_symlink(victim, out + ".new");
    fs::create_symlink(elsewhere.File("created.txt"), out + ".tmp");
    fs::create_symlink(victim, TFileSystem::TemporaryNameFor(out) + "AAAAAA");

    ASSERT_TRUE(TFileSystem::Real().WriteAtomic(out, "new bytes"));
    EXPECT_EQ(Read(out), "new bytes");
    EXPECT_EQ(Read(victim), "keep me");
    EXPECT_FALSE(fs::exists(elsewhere.File("created.txt")));

    // A target that is itself a link is replaced, not written through.
    const std::string linked = dir.File("linked.txt");
    fs::create_symlink(victim, linked);
    ASSERT_TRUE(TFileSystem::Real().WriteAtomic(linked, "replaced"));
    EXPECT_FALSE(fs::is_symlink(linked));
    EXPECT_EQ(Read(victim), "keep me");
}

// A failed save names the cause a user can act on.
TEST(FileSystemTest, FailedSavesSayWhy) {
    test::TTempDir dir;
    const TStatus missing = TFileSystem::Real().WriteAtomic(dir.File("no/such/folder/x.txt"), "x");
    EXPECT_EQ(missing.Message().rfind("文件夹不存在", 0), 0U) << missing.Message();
}

TEST(FileSystemTest, SaveKeepsThePermissionBitsOfTheTarget) {
    test::TTempDir dir;
    const std::string secret = dir.File("secret.zcp");
    test::WriteBytes(secret, "old");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    ASSERT_TRUE(TFileSystem::Real().WriteAtomic(secret, "new"));
    struct stat st {};
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string fresh = dir.File("fresh.txt");
    ASSERT_TRUE(TFileSystem::Real().WriteAtomic(fresh, "x"));
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    // Nothing but the two files is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// Kept and removed bets are saved as a group: nothing is replaced unless every
// file could be written.
TEST(FileSystemTest, GroupIsReplacedOnlyWhenEveryFileIsWritten) {
    test::TTempDir dir;
    test::WriteBytes(dir.File("removed.txt"), "old removed");
    test::WriteBytes(dir.File("kept.txt"), "old kept");
    EXPECT_FALSE(TFileSystem::Real().WriteAtomicAll(
        {{dir.File("removed.txt"), "new removed"}, {dir.File("no/such/folder/kept.txt"), "new kept"}}));
    EXPECT_EQ(Read(dir.File("removed.txt")), "old removed");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2); // no temporaries

    ASSERT_TRUE(TFileSystem::Real().WriteAtomicAll(
        {{dir.File("removed.txt"), "new removed"}, {dir.File("kept.txt"), "new kept"}}));
    EXPECT_EQ(Read(dir.File("removed.txt")), "new removed");
    EXPECT_EQ(Read(dir.File("kept.txt")), "new kept");
    // The old kept file, moved aside while the group changed, is gone too.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

// The text files the windows save are GB18030 on disk and read back as they
// were written; a UTF-8 file with its mark reads too.
TEST(FileSystemTest, TextFilesAreGbOnDiskAndReadBack) {
    test::TTempDir dir;
    const std::string text = "媒体：体坛周报\r\n3~5\r\n";
    ASSERT_TRUE(SaveTextFile(dir.File("t.txt"), text));
    EXPECT_EQ(test::ReadBytes(dir.File("t.txt")),
              "\xC3\xBD\xCC\xE5\xA3\xBA\xCC\xE5\xCC\xB3\xD6\xDC\xB1\xA8\r\n3~5\r\n");
    std::string back;
    ASSERT_TRUE(LoadTextFile(dir.File("t.txt"), back));
    EXPECT_EQ(back, text);
    test::WriteBytes(dir.File("u.txt"), "\xEF\xBB\xBF" + text);
    ASSERT_TRUE(LoadTextFile(dir.File("u.txt"), back));
    EXPECT_EQ(back, text);
    ASSERT_TRUE(CopyFileWhole(dir.File("u.txt"), dir.File("v.txt")));
    EXPECT_EQ(test::ReadBytes(dir.File("v.txt")), "\xEF\xBB\xBF" + text);
    EXPECT_FALSE(LoadTextFile(dir.File("missing.txt"), back));
    EXPECT_TRUE(RemoveWorkingFile(dir.File("v.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("v.txt")));
    EXPECT_TRUE(RemoveWorkingFile(dir.File("v.txt"))) << "a file already gone is no failure";
    EXPECT_GT(MemoryInfoKb("MemTotal:"), 0);
}

TEST(FileSystemTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    test::TTempDir dir, elsewhere;
    const std::string left = TFileSystem::TemporaryNameFor(dir.File("a.zsf")) + "x1y2z3";
    test::WriteBytes(left, "half a save");
    // Only what was left before this process started: a save of another
    // instance, changed since, stays.
    fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(1));
    const std::string running = TFileSystem::TemporaryNameFor(dir.File("c.zsf")) + "r1r2r3";
    test::WriteBytes(running, "a save in progress");
    test::WriteBytes(dir.File("a.zsf"), "the file");
    test::WriteBytes(dir.File("notes.qdgtmp-.txt"), "a user's file");
    test::WriteBytes(elsewhere.File("target"), "linked");
    fs::create_symlink(elsewhere.File("target"), TFileSystem::TemporaryNameFor(dir.File("b")) + "qqqqqq");
    EXPECT_EQ(TFileSystem::RemoveLeftoverTemporaries(dir.Path()), 1);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(Read(dir.File("a.zsf")), "the file");
    EXPECT_TRUE(fs::exists(running));
    EXPECT_EQ(Read(dir.File("notes.qdgtmp-.txt")), "a user's file");
    EXPECT_EQ(Read(elsewhere.File("target")), "linked");
    EXPECT_EQ(TFileSystem::RemoveLeftoverTemporaries(dir.File("missing")), 0);
}

} // namespace
} // namespace qdg
