#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/test_support.h"
#include "tests/publish/fake_publish_project.h"
#include "project/object/compile_log.h"
#include "publish/engine/editor_previews.h"
#include "publish/engine/publish_driver.h"
#include "services/files/output_cleaning.h"
#include "services/files/paths.h"

namespace fs = std::filesystem;

namespace {

// Writes each title; throws at the entry `failAt`; counts what it was asked.
class RecordingWriter : public TTitleTopicWriter {
 public:
  bool CompileTopicPage(TPublishRun& run, int position) override {
    topics.push_back(position);
    if (position == failAt) throw std::runtime_error("Erreur de la rubrique");
    return TTitleTopicWriter::CompileTopicPage(run, position);
  }
  void WriteContentsPage(TPublishRun&) override { ++contentsPages; }
  void WriteContentsList(TPublishRun&) override { ++contentsLists; }
  void CompileGeneratedTopics(TPublishRun&) override { ++generated; }
  void WriteEndOfRun(TPublishRun&) override { ++endOfRun; }
  std::vector<int> topics;
  int failAt = 0, contentsPages = 0, contentsLists = 0, generated = 0, endOfRun = 0;
};

// "Annuler" clicked while the window lets events through: the click arrives
// as an event after the step that showed the progress.
class CancellingView : public TCompileView {
 public:
  void Open(TCompileLoop& loop, const std::string& caption, const std::string&, const std::string&) override {
    loop_ = &loop;
    this->caption = caption;
  }
  void StepProgress() override {
    if (++steps == cancelAfter) QTimer::singleShot(0, [this] { loop_->Cancel(); });
  }
  int steps = 0, cancelAfter = 1;
  std::string caption;

 private:
  TCompileLoop* loop_ = nullptr;
};

struct Driver : ::testing::Test {
  TempDir dir;
  std::string p = dir / "proj/";
  FakePublishProject project{p};
  RecordingWriter writer;
  TPublishRun Run(const TPublishState& state, int start = 0, const std::string& file = "") {
    TPublishRun run(project);
    run.State = state;
    CompileProject(run, writer, file, start);
    return run;
  }
  static TPublishState Web() {
    TPublishState s;
    s.OutputHtml = true;
    s.PagesByName = true;
    s.NoContentsPage = true;
    return s;
  }
  static TPublishState HtmlHelp() {
    TPublishState s = Web();
    s.OutputHtmlHelp = true;
    return s;
  }
};

}  // namespace

TEST_F(Driver, DeletionsPerRunKind) {
  const std::vector<std::string> files = {
      "HTML/old.css",       "HTML/sub/deep.css", "HTML/obj1.gif",     "HTML/images/dbt2.png", "HTML/pic.bmp",
      "HTML/x.php",         "HTML/page.htm",     "HTML/s.js",         "HTML/a.class",         "HTML/zoomobj.gif",
      "HTML/keep.txt",      "HTMLHELP/html/y.php", "HTMLHELP/html/p.htm", "HTMLHELP/html/b.bmp", "HTMLHELP/html/d/c.bmp",
      "HTMLHELP/html/s.js", "Demo.vrp",          "style.css",         "HLP32/obj3.gif"};
  struct Case {
    const char* name;
    TPublishState state;
    int start;
    std::vector<std::string> gone;
  } cases[] = {
      {"web, whole", Web(), 0,
       {"HTML/old.css", "HTML/sub/deep.css", "HTML/obj1.gif", "HTML/images/dbt2.png", "HTML/pic.bmp", "HTML/x.php",
        "HTML/page.htm", "HTML/s.js", "HTML/a.class", "HTMLHELP/html/y.php"}},
      {"web, one topic", Web(), 3, {"HTML/old.css", "HTML/sub/deep.css", "HTML/pic.bmp", "HTML/x.php", "HTMLHELP/html/y.php"}},
      {"html help, whole", HtmlHelp(), 0,
       {"HTML/old.css", "HTML/sub/deep.css", "HTML/obj1.gif", "HTML/images/dbt2.png", "HTML/pic.bmp", "HTML/x.php",
        "HTML/s.js", "HTMLHELP/html/y.php", "HTMLHELP/html/p.htm", "HTMLHELP/html/b.bmp", "HTMLHELP/html/d/c.bmp",
        "HTMLHELP/html/s.js"}},
      {"html help, one topic", HtmlHelp(), 3,
       {"HTML/old.css", "HTML/sub/deep.css", "HTML/pic.bmp", "HTML/x.php", "HTMLHELP/html/y.php", "HTMLHELP/html/b.bmp",
        "HTMLHELP/html/d/c.bmp"}},
  };
  for (const Case& c : cases) {
    fs::remove_all(p);
    for (const auto& f : files) WriteBytes(p + f, "old");
    Run(c.state, c.start);
    std::vector<std::string> gone;
    for (const auto& f : files)
      if (!FileExists(p + f)) gone.push_back(f);
    std::vector<std::string> expected = c.gone;
    std::sort(gone.begin(), gone.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gone, expected) << c.name;
  }
}

TEST_F(Driver, RefusedFolderStopsBeforeAnyDeletionAndEndsTheRun) {
  WriteBytes(p + "HTML/old.css", "old");
  WriteBytes(p + "keep.css", "keep");
  for (const char* images : {"../..", "../../../../../../../../..", "../HTML/../.."}) {
    project.imageFolder = images;
    const auto before = FolderBytes(dir.Path());
    const int ended = project.ended;
    EXPECT_THROW(Run(Web()), ERefusedFolder) << images;
    EXPECT_TRUE(ChangedFiles(before, FolderBytes(dir.Path())).empty()) << images;
    EXPECT_EQ(project.ended, ended + 1);
    EXPECT_FALSE(PublicationRunning);
    EXPECT_FALSE(PublicationBusy());
  }
}

TEST_F(Driver, ProjectFolderThroughALinkIsRefused) {
  WriteBytes(p + "keep.css", "keep");
  fs::create_directories(p);
  fs::create_directory_symlink(p, p + "HTML");  // the output folder is the project folder
  EXPECT_THROW(Run(Web()), ERefusedFolder);
  EXPECT_TRUE(FileExists(p + "keep.css"));
}

TEST_F(Driver, HtmlHelpProjectText) {
  project.windows = {{"main", "Aide", true, 10, 20, 300, 400}, {"Second", "Autre", false, 1, 2, 3, 4}};
  struct Case {
    bool contents;
    bool maximized;
    int unpublished;
    std::string text;
  } cases[] = {
      {true, true, 0,
       "[ALIAS]\r\nIDH_accueil=html/page2.htm\r\nIDH_cafe_creme=html/page3.htm\r\nIDH_fin=html/page4.htm\r\n"
       "[MAP]\r\n#include demo.h\r\n[WINDOWS]\r\n"
       "Second=\"Autre\",\"demo.hhc\",\"demo.hhk\",,,,,,,,,0x200c,[1,2,4,6],,,,,,,0\r\n"
       "main=\"Aide\",\"demo.hhc\",\"demo.hhk\",,\"html/index.htm\",,,,,0x21520,230,0x304e,[10,20,310,420],"
       "0x1800000,,,,,,0\r\n"
       "[OPTIONS]\r\nFlat = no\r\nAuto Index = yes\r\nDefault Window=main\r\nDisplay compile progress=Yes\r\n"
       "Error log file=demo.txt\r\nCompiled file=demo.chm\r\nIndex file = demo.hhk\r\ntitle = Demo\r\n"
       "Contents file = demo.hhc\r\n[FILES]\r\nhtml/page2.htm\r\nhtml/page3.htm\r\nhtml/page4.htm\r\n"},
      {false, false, 2,
       "[ALIAS]\r\nIDH_accueil=html/page2.htm\r\nIDH_cafe_creme=html/page3.htm\r\nIDH_fin=html/page4.htm\r\n"
       "[MAP]\r\n#include demo.h\r\n[WINDOWS]\r\n"
       "Second=\"Autre\",\"demo.hhc\",\"demo.hhk\",,,,,,,,,0x200c,[1,2,4,6],,,,,,,0\r\n"
       "main=\"Aide\",\"demo.hhc\",\"demo.hhk\",\"\",\"html/page3.htm\",,,,,0x21500,230,0x304e,[10,20,310,420],"
       "0x800000,,,,,,0\r\n"
       "[OPTIONS]\r\nFlat = no\r\nAuto Index = yes\r\nDefault Window=main\r\nDisplay compile progress=Yes\r\n"
       "Error log file=demo.txt\r\nIndex file = demo.hhk\r\ntitle = Demo\r\n"
       "[FILES]\r\nhtml/page2.htm\r\nhtml/page3.htm\r\nhtml/page4.htm\r\n"},
  };
  for (const Case& c : cases) {
    project.windows[0].Maximized = c.maximized;
    project.unpublished = c.unpublished;
    TPublishState s = HtmlHelp();
    s.HhContents = c.contents;
    s.HhIndex = true;
    Run(s);
    EXPECT_EQ(ReadBytes(p + "HTMLHELP/demo.hhp"), c.text) << c.contents;
  }
}

TEST_F(Driver, HeaderCompilesAndListsPublishedTopics) {
  project.unpublished = 3;
  Run(HtmlHelp());
  const std::string h = ReadBytes(p + "HTMLHELP/demo.h");
  EXPECT_EQ(h, "#define IDH_accueil 10\r\n#define IDH_fin 12\r\n");
  WriteBytes(dir / "use.c", "#include \"" + p + "HTMLHELP/demo.h\"\nint a[IDH_fin == 12 ? 1 : -1];\n");
  EXPECT_EQ(std::system(("gcc -fsyntax-only " + dir / "use.c").c_str()), 0);
}

TEST_F(Driver, ChmcmdCompilesAStubRun) {
  if (std::system("command -v chmcmd >/dev/null 2>&1") != 0) GTEST_SKIP() << "chmcmd missing";
  project.windows = {{"main", "Aide", false, 0, 0, 400, 300}};
  TPublishState s = HtmlHelp();
  s.HhContents = true;
  Run(s);
  // The contents file belongs to the contents writers; a minimal one here.
  WriteBytes(p + "HTMLHELP/demo.hhc",
             "<html><body><ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Accueil\">"
             "<param name=\"Local\" value=\"html/page2.htm\"></object></ul></body></html>\r\n");
  const std::string out = dir / "chm.txt";
  std::system(("cd " + p + "HTMLHELP && chmcmd demo.hhp >" + out + " 2>&1").c_str());
  const std::string log = ReadBytes(out);
  EXPECT_EQ(log.find("Error:"), std::string::npos) << log;
  EXPECT_EQ(log.find("does not exist"), std::string::npos) << log;
  ASSERT_GT(FileSizeOf(p + "HTMLHELP/demo.chm"), 0);
  // An independent reader lists the pages inside the compiled file.
  const std::string listing = dir / "list.txt";
  ASSERT_EQ(std::system(("chmls list " + p + "HTMLHELP/demo.chm >" + listing + " 2>&1").c_str()), 0);
  const std::string listed = ReadBytes(listing);
  for (const char* page : {"/html/page2.htm", "/html/page3.htm", "/html/page4.htm"})
    EXPECT_NE(listed.find(page), std::string::npos) << page << "\n" << listed;
}

TEST_F(Driver, CancelStopsBetweenStepsAndSaysSo) {
  CancellingView view;
  TInstalled<TCompileView> installed(CompileView, SetCompileView, &view);
  const TPublishRun run = Run(Web());
  EXPECT_EQ(writer.topics, std::vector<int>({2}));  // the step under way finished, no other
  EXPECT_EQ(run.RunCompleted, 0);
  EXPECT_EQ(writer.generated, 0);
  EXPECT_EQ(writer.endOfRun, 0);
  EXPECT_TRUE(project.LogHas("Interruption volontaire"));
  EXPECT_EQ(view.caption, "Publication HTML");
  EXPECT_FALSE(FileExists(ChangedPagesFile(project.ProjectFile(), "")));
}

TEST_F(Driver, ErrorStopLogsTheErrorNotAnInterruption) {
  writer.failAt = 3;
  const TPublishRun run = Run(HtmlHelp());
  EXPECT_EQ(writer.topics, std::vector<int>({2, 3}));
  EXPECT_EQ(run.RunCompleted, 0);
  EXPECT_EQ(run.ErrorText, "Erreur de la rubrique");
  EXPECT_TRUE(project.LogHas("Erreur de la rubrique"));
  EXPECT_FALSE(project.LogHas("Interruption volontaire"));
  // The run-wide files are still written.
  EXPECT_NE(ReadBytes(p + "HTMLHELP/demo.hhp").find("[FILES]\r\nhtml/page2.htm\r\n"), std::string::npos);
  EXPECT_EQ(writer.generated, 0);
}

TEST_F(Driver, CompletedRunWritesEverythingOnce) {
  const TPublishRun run = Run(Web());
  EXPECT_EQ(writer.topics, std::vector<int>({2, 3, 4}));
  EXPECT_EQ(run.RunCompleted, 1);
  EXPECT_EQ(writer.generated, 1);
  EXPECT_EQ(writer.endOfRun, 1);
  EXPECT_EQ(project.ended, 1);
  // Web pages are UTF-8.
  EXPECT_NE(ReadBytes(p + "HTML/page3.htm").find("Caf\xC3\xA9 cr\xC3\xA8me"), std::string::npos);
  EXPECT_EQ(ReadBytes(ChangedPagesFile(project.ProjectFile(), "")),
            "[Modified]\r\n" + p + "HTML/page2.htm=0\r\n" + p + "HTML/page3.htm=0\r\n" + p + "HTML/page4.htm=0\r\n");
  EXPECT_EQ(ChangedPagesFile(p + "Demo.vrp", "Web"), p + "Demo.Web.crc");
}

TEST_F(Driver, SingleTopicOfAnOutputWithAContentsPassWritesBoth) {
  TPublishState s = Web();
  s.NoContentsPage = false;
  const TPublishRun run = Run(s, 3);
  EXPECT_EQ(writer.contentsPages, 1);
  EXPECT_EQ(writer.contentsLists, 1);
  EXPECT_EQ(writer.topics, std::vector<int>({3}));
  EXPECT_EQ(run.RunCompleted, 1);
  EXPECT_TRUE(run.SingleTopic);
}

TEST_F(Driver, RtfAndTextAreWrittenOnceWithTheirTables) {
  TPublishState s;
  s.OutputRtf = true;
  s.OutputText = true;
  s.NoContentsPage = true;
  Run(s, 0, p + "RTF/demo.rtf");
  EXPECT_EQ(ReadBytes(p + "RTF/demo.rtf"),
            "{\\rtf1\\ansi\\deff0\r\n{\\fonttbl{\\f0\\fnil Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
            "{\\b Accueil}\\par\\page\r\n{\\b Caf\xE9 cr\xE8me}\\par\\page\r\n{\\b Fin}\\par\\page\r\n}");
  EXPECT_EQ(ReadBytes(p + "RTF/demo.TXT"), "Accueil\r\nCaf\xE9 cr\xE8me\r\nFin\r\n");
}

TEST_F(Driver, UnwritableRunFileStopsTheRunWithTheFileError) {
  TPublishState s;
  s.OutputText = true;
  s.NoContentsPage = true;
  try {
    Run(s, 0, p + "missing/folder/demo.txt");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("Ne peut cr\xE9" "er le fichier"), std::string::npos) << e.what();
  }
  EXPECT_EQ(project.ended, 1);
  EXPECT_FALSE(PublicationBusy());
}

TEST_F(Driver, PublicationStartedDuringARunIsRefused) {
  struct Reentrant : RecordingWriter {
    Driver* d;
    std::string error;
    bool CompileTopicPage(TPublishRun& run, int position) override {
      try {
        d->Run(Web());
      } catch (const std::exception& e) {
        error = e.what();
      }
      return RecordingWriter::CompileTopicPage(run, position);
    }
  } reentrant;
  reentrant.d = this;
  TPublishRun run(project);
  run.State = Web();
  CompileProject(run, reentrant, "", 2);
  EXPECT_EQ(reentrant.error, "Une publication est d\xE9j\xE0 en cours.");
  EXPECT_EQ(run.RunCompleted, 1);
}

TEST_F(Driver, RunLanguage) {
  struct Case {
    const char* language;
    const char* expected;
  } cases[] = {{"", "fr"}, {"en", "fr"}, {"English", "en"}, {"DEutsch", "de"}};
  for (const Case& c : cases) {
    project.language = c.language;
    EXPECT_EQ(Run(Web()).State.RunLanguage, c.expected) << c.language;
  }
}

TEST(Previews, OnlyTheOutermostPairActs) {
  ASSERT_EQ(PreviewDepth(), 0);
  EndPreview();  // unbalanced: nothing
  EXPECT_EQ(PreviewDepth(), 0);
  BeginPreview();
  EXPECT_TRUE(PreviewActive());
  PreviewChangedPages().push_back("a.htm");
  BeginPreview();
  EXPECT_EQ(PreviewDepth(), 2);
  EXPECT_EQ(PreviewChangedPages().size(), 1u);  // the inner begin cleared nothing
  EndPreview();
  EXPECT_TRUE(PreviewActive());
  EXPECT_EQ(PreviewChangedPages().size(), 1u);  // the inner end freed nothing
  EndPreview();
  EXPECT_FALSE(PreviewActive());
  EXPECT_TRUE(PreviewChangedPages().empty());
  EXPECT_EQ(PreviewDepth(), 0);
}
