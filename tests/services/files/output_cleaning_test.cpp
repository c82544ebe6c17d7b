/*
 * Checks the guard and the deletion pass of output-folder cleaning, on a fake home that Tree
 * builds with a project folder and a work folder beside it. RefusedCleanFolder returns "" for an
 * accepted folder or a message naming why it refuses. CleanOutputFolders deletes nothing at all
 * when any request is refused and throws ERefusedFolder instead; otherwise it deletes the matching
 * files and returns how many went. FolderBytes takes a snapshot of a tree and ChangedFiles lists
 * the paths that differ between two snapshots.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/test_support.h"
#include "services/files/output_cleaning.h"

namespace fs = std::filesystem;

namespace {

// A project folder "proj/" inside a fake home, beside a work folder.
struct Tree {
  TempDir dir;
  std::string home = dir / "home/";
  std::string project = home + "proj/";
  std::string work = home + ".local/share/Varnel/";
  Tree() {
    WriteBytes(project + "p.vrp", "project");
    WriteBytes(project + "HTML/a.css", "css");
    WriteBytes(work + "SYSTEM.VRN/x.css", "css");
  }
  // Fixes the project, work and home folders, so each case below varies only the folder asked
  // about.
  std::string Refused(const std::string& folder) const { return RefusedCleanFolder(folder, project, work, home); }
};

}  // namespace

TEST(OutputCleaning, RefusedFoldersAreNamedAndGoodOnesPass) {
  Tree t;
  fs::create_directories(t.dir / "outside");
  // LINKED leads out of the tree, while HTMLHELP points to a real folder inside the project; the
  // two symlink cases tell these apart.
  fs::create_symlink(t.dir / "outside", t.project + "LINKED");
  fs::create_directories(t.project + "real/");
  fs::create_symlink(t.project + "real", t.project + "HTMLHELP");
  struct Case {
    std::string folder;
    const char* reason;  // part of the message; nullptr: accepted
  } cases[] = {
      {t.project + "HTML/", nullptr},
      {t.project + "HTML", nullptr},
      {t.project + "HTML/images/", nullptr},          // missing yet: still inside
      {t.project + "fr/HTML/../HTML/", nullptr},
      {t.project, "dossier du projet"},
      {t.project + "HTML/..", "dossier du projet"},
      {t.project + "HTML/../../proj/", "dossier du projet"},
      {t.project + "./", "dossier du projet"},
      {t.home, "contient le dossier du projet"},
      {"/", "racine"},
      {t.project + "../../../../../../../../", "racine"},
      {t.work, "dossier de travail"},
      {t.dir / "home/.local/", "dossier de travail"},
      {"/home/someone/", "dossier personnel"},
      {t.dir / "elsewhere/", "pas dans le dossier du projet"},
      {t.project + "LINKED/", "pas dans le dossier du projet"},  // link leading out
      {t.project + "HTMLHELP/html/", "lien symbolique"},         // link staying inside
      {"", "invalide"},
  };
  // Paths are judged after "." and ".." are resolved, so "HTML/.." and "./" are the project
  // itself. A folder not yet on disk is still accepted if it lies inside the project. Any path
  // through a symlink is refused.
  for (const Case& c : cases) {
    const std::string why = t.Refused(c.folder);
    if (!c.reason) {
      EXPECT_EQ(why, "") << c.folder;
    } else {
      EXPECT_NE(why.find(c.reason), std::string::npos) << c.folder << " -> " << why;
      // Every refusal message starts with the same opening, whatever the reason.
      EXPECT_EQ(why.rfind("Le dossier \xAB ", 0), 0u) << why;
    }
  }
}

TEST(OutputCleaning, RefusalDeletesNothingAtAll) {
  Tree t;
  WriteBytes(t.project + "style.css", "keep");
  const auto before = FolderBytes(t.dir.Path());
  // The first request is fine, the second is the project folder: nothing of
  // the first may be deleted either.
  std::vector<TCleanRequest> requests = {{t.project + "HTML/", {"*.css"}, true}, {t.project + "HTML/..", {"*.css"}, true}};
  // The second request is refused, so the call throws before the first one deletes anything and no
  // file in the whole tree changes.
  EXPECT_THROW(CleanOutputFolders(requests, t.project, t.work, t.home), ERefusedFolder);
  EXPECT_TRUE(ChangedFiles(before, FolderBytes(t.dir.Path())).empty());
}

TEST(OutputCleaning, DeletesOnlyMatchingFilesKeepsZoomAndLinks) {
  Tree t;
  const std::string html = t.project + "HTML/";
  WriteBytes(html + "B.CSS", "x");
  WriteBytes(html + "page.htm", "x");
  WriteBytes(html + "obj12.gif", "x");
  WriteBytes(html + "zoomobj1.gif", "x");
  WriteBytes(html + "sub/c.css", "x");
  WriteBytes(html + "pdf/zoom1.css", "x");
  WriteBytes(t.dir / "outside/keep.css", "x");
  WriteBytes(t.dir / "target.css", "x");
  fs::create_symlink(t.dir / "outside", html + "out");
  fs::create_symlink(t.dir / "target.css", html + "link.css");

  struct Case {
    bool recursive;
    std::vector<std::string> gone;
  } cases[] = {
      {false, {"HTML/a.css", "HTML/B.CSS", "HTML/obj12.gif"}},
      {true, {"HTML/a.css", "HTML/B.CSS", "HTML/obj12.gif", "HTML/sub/c.css", "HTML/pdf/zoom1.css"}},
  };
  for (const Case& c : cases) {
    TempDir copy;
    // Each case runs on a fresh copy; copy_symlinks keeps the links as links, so the layout stays
    // the same.
    fs::copy(t.dir.Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::string project = copy / "home/proj/";
    const auto before = FolderBytes(copy.Path());
    // Non-recursive, only HTML's own a.css, B.CSS and obj12.gif go. Recursive adds sub/c.css and
    // pdf/zoom1.css. zoomobj1.gif stays because "obj*.*" must match from the start of the name.
    // link.css and the files the links reach are kept.
    const int n = CleanOutputFolders({{project + "HTML/", {"*.css", "obj*.*"}, c.recursive}}, project,
                                     copy / "home/.local/share/Varnel/", copy / "home/");
    std::vector<std::string> expected;
    for (const auto& g : c.gone) expected.push_back(project + g);
    std::sort(expected.begin(), expected.end());
    auto changed = ChangedFiles(before, FolderBytes(copy.Path()));
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, expected) << "recursive " << c.recursive;
    EXPECT_EQ(n, static_cast<int>(expected.size()));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(project + "HTML/link.css")));
  }
}
