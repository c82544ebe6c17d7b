#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/test_support.h"
#include "services/files/folder_lookup.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace fs = std::filesystem;

namespace {

// Makes a file with the system's calls only, as another program would: the
// path layer hears of it only through the folder's change notices.
void MakeBehindTheBack(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path;
  ::close(fd);
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The file name FsPath gives for a path, or "" when it names nothing on disk.
std::string OnDisk(const std::string& path) {
  const fs::path p = FsPath(path);
  return fs::exists(fs::symlink_status(p)) ? p.filename().string() : "";
}

struct FolderLookup : ::testing::TestWithParam<bool> {
  void SetUp() override { SetFolderLookupCache(GetParam()); }
  void TearDown() override { SetFolderLookupCache(true); }
  TempDir dir;
};

}  // namespace

// The same answers with the kept names as with a scan of the folder for each lookup.
TEST_P(FolderLookup, FindsEntriesWithoutRegardToCase) {
  for (const char* f : {"Page.htm", "images/Logo.PNG", "\xC3\x89t\xC3\xA9.txt"}) WriteBytes(dir / f, "x");
  struct Case {
    const char* asked;
    const char* found;  // "" for none
  } cases[] = {
      {"Page.htm", "Page.htm"},
      {"PAGE.HTM", "Page.htm"},
      {"page.htm", "Page.htm"},
      {"IMAGES/logo.png", "Logo.PNG"},
      {"\xC9T\xC9.TXT", "\xC3\x89t\xC3\xA9.txt"},  // Windows-1252 letters fold too
      {"absent.htm", ""},
      {"ABSENT/page.htm", ""},
  };
  for (int round = 0; round < 2; ++round)  // the second round answers from what the first kept
    for (const Case& c : cases) EXPECT_EQ(OnDisk(dir / c.asked), c.found) << c.asked << " round " << round;
}

TEST_P(FolderLookup, SeesWhatOtherProgramsDoAtOnce) {
  const std::string folder = dir / "HTML/";
  fs::create_directories(folder);
  EXPECT_EQ(OnDisk(folder + "NEW.HTM"), "");  // a miss, kept

  MakeBehindTheBack(folder + "new.htm");  // within the same clock tick as the miss
  EXPECT_EQ(OnDisk(folder + "NEW.HTM"), "new.htm");
  ASSERT_EQ(std::system(("touch '" + folder + "Other.Txt'").c_str()), 0);  // another process
  EXPECT_EQ(OnDisk(folder + "other.txt"), "Other.Txt");

  fs::rename(folder + "new.htm", folder + "renamed.htm");
  EXPECT_EQ(OnDisk(folder + "NEW.HTM"), "");
  EXPECT_EQ(OnDisk(folder + "RENAMED.htm"), "renamed.htm");
  ::unlink((folder + "renamed.htm").c_str());
  EXPECT_EQ(OnDisk(folder + "RENAMED.htm"), "");

  // The folder removed and another made under the same path.
  fs::remove_all(folder);
  fs::create_directories(folder);
  MakeBehindTheBack(folder + "Fresh.htm");
  EXPECT_EQ(OnDisk(folder + "other.txt"), "");
  EXPECT_EQ(OnDisk(folder + "FRESH.HTM"), "Fresh.htm");
}

// Names written through the layer under any case land on the one file there.
TEST_P(FolderLookup, NeverMakesTwoNamesThatDifferOnlyInCase) {
  const std::string folder = dir / "out/";
  fs::create_directories(folder);
  for (int i = 0; i < 20; ++i) WriteFileAtomic(folder + "p" + std::to_string(i) + ".htm", "x");
  MakeBehindTheBack(folder + "Index.htm");
  WriteFileAtomic(folder + "INDEX.HTM", "mine");
  WriteFileAtomic(folder + "P3.HTM", "again");
  std::vector<std::string> names = Names(folder);
  EXPECT_EQ(names.size(), 21u);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Index.htm"), 1);
  EXPECT_EQ(ReadBytes(folder + "Index.htm"), "mine");
  EXPECT_EQ(ReadBytes(folder + "p3.htm"), "again");
  // A folder reached through a link shares what is kept with the folder itself.
  fs::create_directory_symlink(folder, dir / "link");
  WriteFileAtomic(dir / "link/NEWER.htm", "n");
  WriteFileAtomic(folder + "newer.HTM", "m");
  EXPECT_EQ(ReadBytes(folder + "NEWER.htm"), "m");
  EXPECT_EQ(Names(folder).size(), 22u);
}

INSTANTIATE_TEST_SUITE_P(KeptAndScanned, FolderLookup, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "kept" : "scanned"; });

// A folder is read once for any number of new names, however many entries it has.
TEST(FolderLookupCache, ReadsAFolderOnceForManyNewNames) {
  SetFolderLookupCache(true);
  TempDir dir;
  const std::string folder = dir / "many/";
  fs::create_directories(folder);
  const long long before = FolderLookupStats().Scans;
  for (int i = 0; i < 300; ++i) WriteFileAtomic(folder + "page" + std::to_string(i) + ".htm", "x");
  EXPECT_LE(FolderLookupStats().Scans - before, 2);
  EXPECT_EQ(Names(folder).size(), 300u);
}
