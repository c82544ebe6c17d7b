// The picture list of the store: resolving picture names through the
// project's folders, the work folder and the registered projects; indexes,
// paths and the WinHelp picture section.
#include <gtest/gtest.h>

#include "project/store/picture_list.h"
#include "services/files/work_folder.h"
#include "store_fixture.h"

namespace {

// The project object's answers the resolver needs: the registered projects'
// folders and a path cache.
class TPictureHost : public TTopicStoreHost {
 public:
  // Folders returned to the resolver as the registered projects' folders, searched after the work
  // folder.
  std::vector<std::string> Linked;
  // Stands in for the path cache. The test reads it directly to see what the resolver stored.
  std::map<std::string, std::string> Cache;
  std::vector<std::string> LinkedProjectFolders() override { return Linked; }
  std::string CachedPath(const std::string& name) override {
    const auto found = Cache.find(name);
    // An empty string tells the resolver that the name has no cached path.
    return found == Cache.end() ? std::string() : found->second;
  }
  void CachePath(const std::string& name, const std::string& path) override { Cache[name] = path; }
};

class PictureListTest : public StoreFixture {
 protected:
  TempDir work;
  TempDir other;
  std::string savedWork;
  void SetUp() override {
    StoreFixture::SetUp();
    // The work folder is a global setting, so the test saves it here and TearDown puts it back.
    savedWork = WorkFolder();
    SetWorkFolder(work.Path());
    StoreLists().PictureList.Clear();
  }
  void TearDown() override {
    SetWorkFolder(savedWork);
    StoreLists().PictureList.Clear();
    StoreFixture::TearDown();
  }
  std::string Project() { return dir.Path(); }
};

}  // namespace

// Each name is looked for in this order: the project's IMAGES.VRN, the project folder, the work
// folder's IMAGES.VRN, then each linked folder's IMAGES.VRN. For example, a.png exists in the
// first two, and the first one wins.
TEST_F(PictureListTest, NamesResolveInTheirOrderOfFoldersAndFoundPathsAreCached) {
  TPictureHost host;
  host.Linked = {other.Path()};
  TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &host);
  WriteBytes(Project() + "IMAGES.VRN/a.png", "x");
  WriteBytes(Project() + "a.png", "x");
  WriteBytes(Project() + "b.png", "x");
  WriteBytes(work / "IMAGES.VRN/b.png", "x");
  WriteBytes(work / "IMAGES.VRN/c.png", "x");
  WriteBytes(other / "IMAGES.VRN/c.png", "x");
  WriteBytes(other / "IMAGES.VRN/d.png", "x");
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"a.png", Project() + "IMAGES.VRN/a.png"},
      {"b.png", Project() + "b.png"},
      {"c.png", work / "IMAGES.VRN/c.png"},
      {"d.png", other / "IMAGES.VRN/d.png"},
      // Found nowhere: the project's picture folder and a ".bmp" name, not cached.
      {"e.gif", Project() + "IMAGES.VRN/e.bmp"},
      // A name that says where it is stays as it is.
      {"/ailleurs/f.png", "/ailleurs/f.png"},
      {"C:\\images\\g.png", "C:\\images\\g.png"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveImagePath(c.name), c.path) << c.name;
  // Only the four names found on disk are cached. The fallback path, absolute names and the empty
  // name are not cached.
  EXPECT_EQ(host.Cache.size(), 4u);
  EXPECT_EQ(host.Cache["d.png"], other / "IMAGES.VRN/d.png");
  // The cache answers first, even once the file is gone.
  DeleteFile(other / "IMAGES.VRN/d.png");
  // The cached path is returned without checking the disk, so a deleted file still resolves.
  EXPECT_EQ(ResolveImagePath("d.png"), other / "IMAGES.VRN/d.png");
}

TEST_F(PictureListTest, FindImageIndexAddsOnlyPicturesItFinds) {
  TStringList& list = StoreLists().PictureList;
  list.Add("fond.png");
  WriteBytes(Project() + "IMAGES.VRN/nouveau.gif", "x");
  WriteBytes(work / "IMAGES.VRN/commun.bmp", "x");
  // The list is matched by file name with case ignored, so "FOND.PNG" finds the entry "fond.png".
  EXPECT_EQ(FindImageIndex("FOND.PNG"), list.IndexOf("fond.png"));  // by file name, any case
  EXPECT_EQ(FindImageIndex("absent.png"), -1);
  // A name found nowhere gets -1 and is not added to the list.
  EXPECT_EQ(list.Count(), 1);
  const int added = FindImageIndex("nouveau.gif");
  ASSERT_GE(added, 0);
  EXPECT_EQ(list[added], "nouveau.gif");
  EXPECT_GE(FindImageIndex("commun.bmp"), 0);
  // fond.png, plus nouveau.gif from the project and commun.bmp from the work folder, which were
  // added once found.
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(FindImageIndex(""), -1);
}

TEST_F(PictureListTest, PathsOfListedPicturesAndTheWinHelpSection) {
  TStringList& list = StoreLists().PictureList;
  WriteBytes(Project() + "IMAGES.VRN/a.bmp", "x");
  WriteBytes(work / "IMAGES.VRN/b.bmp", "x");
  WriteBytes(Project() + "IMAGES.VRN/photo.jpg", "x");
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "C:\\dessins\\d.bmp", "photo.jpg"}) list.Add(name);
  EXPECT_EQ(GetImagePath(list.IndexOf("a.bmp")), Project() + "IMAGES.VRN/a.bmp");
  EXPECT_EQ(GetImagePath(list.IndexOf("b.bmp")), work / "IMAGES.VRN/b.bmp");
  // A picture found nowhere gets the placeholder bitmap from the work folder's BMP folder.
  EXPECT_EQ(GetImagePath(list.IndexOf("c.bmp")), work / "BMP/NOBITMAP.BMP");
  EXPECT_EQ(GetImagePath(list.IndexOf("C:\\dessins\\d.bmp")), "C:\\dessins\\d.bmp");
  EXPECT_EQ(GetImagePath(99), "");
  TStringList lines;
  // A null list of used names writes every listed picture. The four bitmap names give four
  // upper-cased paths, and the JPEG gives none.
  WritePictureList(lines, nullptr);
  ASSERT_EQ(lines.Count(), 4);  // the JPEG picture is left out
  EXPECT_EQ(lines[0], AnsiUpperCase(Project() + "IMAGES.VRN/a.bmp"));
  TStringList used;
  used.Add("b.bmp");
  TStringList usedLines;
  // With a list of used names, only those pictures are written.
  WritePictureList(usedLines, &used);
  ASSERT_EQ(usedLines.Count(), 1);
  EXPECT_EQ(usedLines[0], AnsiUpperCase(work / "IMAGES.VRN/b.bmp"));
}

TEST_F(PictureListTest, ImageNamesAreTheFileNamePartOfAReference) {
  // Both backslash and slash paths give the part after the last separator.
  EXPECT_EQ(ExtractImageName("C:\\\\images\\\\plan.png"), "plan.png");
  EXPECT_EQ(ExtractImageName("images/plan.png"), "plan.png");
  AddImageName("C:\\\\images\\\\plan.png");
  // Both references give "plan.png", and the list keeps that name only once.
  AddImageName("autre/plan.png");
  ASSERT_EQ(StoreLists().PictureList.Count(), 1);
  EXPECT_EQ(StoreLists().PictureList[0], "plan.png");
}
