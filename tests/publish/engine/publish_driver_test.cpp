/*
 * Tests for CompileProject, the publication driver, run against a FakePublishProject in a
 * temporary folder. The tests cover which stale output files a run deletes, refused output
 * folders, HTML Help project and header text, cancel and error stops, RTF and text output,
 * re-entry, linked projects, single-page output, style sheets and menus, and nested previews. The
 * Driver fixture copies a TPublishState into a TPublishRun and calls CompileProject with a writer
 * derived from TTitleTopicWriter, whose overrides count or record the calls the driver makes.
 * Several tests change process-wide state (HtmlHelpProjectFiles, PublishState, WorkFolder,
 * ProjectWindow) and reset it before they end so later tests start from defaults.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/checkers.h"
#include "common/test_support.h"
#include "tests/publish/fake_publish_project.h"
#include "project/object/compile_log.h"
#include "project/object/project_window.h"
#include "publish/engine/def_css.h"
#include "publish/engine/editor_previews.h"
#include "publish/engine/publish_driver.h"
#include "publish/links/link_targets.h"
#include "publish/pages/def_link.h"
#include "publish/engine/published_pictures.h"
#include "services/files/output_cleaning.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"

namespace fs = std::filesystem;

namespace {

// Writes each title; throws at the entry `failAt`; counts what it was asked.
class RecordingWriter : public TTitleTopicWriter {
 public:
  // Records the position before it may throw, so a failing topic still shows in topics.
  // ErrorStopLogsTheErrorNotAnInterruption relies on this and expects {2, 3}. With the default
  // failAt of 0 it never throws, because the positions seen in these tests start at 2.
  bool CompileTopicPage(TPublishRun& run, int position) override {
    topics.push_back(position);
    if (position == failAt) throw std::runtime_error("Erreur de la rubrique");
    return TTitleTopicWriter::CompileTopicPage(run, position);
  }
  // These four overrides only count and do not call the base, so no contents page, contents list,
  // generated topics or end-of-run output is written through them.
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
  // Keeps the loop so StepProgress can cancel it later, and keeps the caption so the test can
  // check which output the progress window named.
  void Open(TCompileLoop& loop, const std::string& caption, const std::string&, const std::string&) override {
    loop_ = &loop;
    this->caption = caption;
  }
  void StepProgress() override {
    // Cancel is queued with a zero-delay timer rather than called directly, so it takes effect
    // only when the loop next lets events through, after the current step. With cancelAfter 1 the
    // first topic still completes.
    if (++steps == cancelAfter) QTimer::singleShot(0, [this] { loop_->Cancel(); });
  }
  int steps = 0, cancelAfter = 1;
  std::string caption;

 private:
  TCompileLoop* loop_ = nullptr;
};

// Each test gets a fresh temporary folder. p ends with a slash so that relative paths can be
// appended with plain string concatenation.
struct Driver : ::testing::Test {
  TempDir dir;
  std::string p = dir / "proj/";
  FakePublishProject project{p};
  RecordingWriter writer;
  // Returns the run by value so tests can inspect RunCompleted, ErrorText and State afterwards.
  // Exceptions from CompileProject pass straight through to the caller.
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
  // HTML Help output keeps all the web flags and adds OutputHtmlHelp.
  static TPublishState HtmlHelp() {
    TPublishState s = Web();
    s.OutputHtmlHelp = true;
    return s;
  }
};

}  // namespace

// Every case starts from the same tree of stale files and compares the set of files that
// disappeared. A whole web run clears the css, images, bmp, php, htm, js and class files under
// HTML, but spares zoomobj.gif, keep.txt, files outside HTML and HTMLHELP/html/ except y.php. A
// one-topic run (start 3) removes only css, bmp and php there. A whole HTML Help run also clears
// HTMLHELP/html but keeps HTML/page.htm and HTML/a.class.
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
    // Removes the previous case's leftovers so each case starts from the stale tree alone.
    fs::remove_all(p);
    for (const auto& f : files) WriteBytes(p + f, "old");
    Run(c.state, c.start);
    std::vector<std::string> gone;
    for (const auto& f : files)
      if (!FileExists(p + f)) gone.push_back(f);
    std::vector<std::string> expected = c.gone;
    // Both lists are sorted so that the order in which files are checked does not matter.
    std::sort(gone.begin(), gone.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(gone, expected) << c.name;
  }
}

// Each image folder climbs out of the project. The run must throw ERefusedFolder before touching
// anything, checked byte for byte over the whole temporary folder. It must still end the project
// once per attempt and leave neither the running nor the busy flag set.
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
    EXPECT_FALSE(PublicationRunning());
    EXPECT_FALSE(PublicationBusy());
  }
}

TEST_F(Driver, ProjectFolderThroughALinkIsRefused) {
  WriteBytes(p + "keep.css", "keep");
  fs::create_directories(p);
  // Turns HTML into a link back to the project folder, so that cleaning the output would clean the
  // project itself.
  fs::create_directory_symlink(p, p + "HTML");  // the output folder is the project folder
  EXPECT_THROW(Run(Web()), ERefusedFolder);
  EXPECT_TRUE(FileExists(p + "keep.css"));
}

// Compares the whole .hhp text, with CRLF line ends. A window's rectangle is written as left, top,
// left+width, top+height: main (10,20,300,400) becomes [10,20,310,420] and Second (1,2,3,4)
// becomes [1,2,4,6]. Without a contents file the Compiled file and Contents file lines are absent.
// With unpublished set to 2, main's default topic becomes html/page3.htm instead of
// html/index.htm.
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
    // Index 0 is the "main" window; only its Maximized flag and the unpublished count change
    // between cases.
    project.windows[0].Maximized = c.maximized;
    project.unpublished = c.unpublished;
    TPublishState s = HtmlHelp();
    s.HhContents = c.contents;
    s.HhIndex = true;
    Run(s);
    EXPECT_EQ(ReadBytes(p + "HTMLHELP/demo.hhp"), c.text) << c.contents;
  }
}

// Files the pages bring in (a picture of an image link) follow the pages, once.
TEST_F(Driver, HtmlHelpProjectListsWhatThePagesBroughtIn) {
  // Adds logo.png on every one of the three topics and page2.htm only once. The .hhp must list
  // logo.png exactly once, after the pages, and page2.htm must not be repeated.
  struct BringingWriter : RecordingWriter {
    bool CompileTopicPage(TPublishRun& run, int position) override {
      HtmlHelpProjectFiles().Add("html/logo.png");
      if (HtmlHelpProjectFiles().IndexOf("html/page2.htm") < 0) HtmlHelpProjectFiles().Add("html/page2.htm");
      return RecordingWriter::CompileTopicPage(run, position);
    }
  } bringing;
  TPublishRun run(project);
  run.State = HtmlHelp();
  CompileProject(run, bringing, "", 0);
  const std::string hhp = ReadBytes(p + "HTMLHELP/demo.hhp");
  EXPECT_NE(hhp.find("[FILES]\r\nhtml/page2.htm\r\nhtml/page3.htm\r\nhtml/page4.htm\r\nhtml/logo.png\r\n"),
            std::string::npos)
      << hhp;
  // find and rfind agree only when the name occurs exactly once.
  EXPECT_EQ(hhp.find("html/logo.png"), hhp.rfind("html/logo.png"));
  // HtmlHelpProjectFiles is process-wide, so it is cleared to keep its entries out of later tests.
  HtmlHelpProjectFiles().Clear();
}

TEST_F(Driver, HeaderCompilesAndListsPublishedTopics) {
  // With unpublished set to 3 the header drops IDH_cafe_creme and keeps the other two ids.
  project.unpublished = 3;
  Run(HtmlHelp());
  const std::string h = ReadBytes(p + "HTMLHELP/demo.h");
  EXPECT_EQ(h, "#define IDH_accueil 10\r\n#define IDH_fin 12\r\n");
  // The array size is -1 unless IDH_fin is 12, so gcc accepts the file only when the header
  // defines that value. The test needs gcc on the path.
  WriteBytes(dir / "use.c", "#include \"" + p + "HTMLHELP/demo.h\"\nint a[IDH_fin == 12 ? 1 : -1];\n");
  EXPECT_EQ(std::system(("gcc -fsyntax-only " + dir / "use.c").c_str()), 0);
}

TEST_F(Driver, ChmcmdCompilesAStubRun) {
  // Without chmcmd on the path the test goes through VARNEL_CHECKER_MISSING instead of compiling.
  if (std::system("command -v chmcmd >/dev/null 2>&1") != 0) VARNEL_CHECKER_MISSING() << "chmcmd missing";
  project.windows = {{"main", "Aide", false, 0, 0, 400, 300}};
  TPublishState s = HtmlHelp();
  s.HhContents = true;
  Run(s);
  ASSERT_TRUE(FileExists(p + "HTMLHELP/demo.hhc"));  // written by the run, before the project
  const std::string out = dir / "chm.txt";
  // chmcmd's exit status is not checked; its captured output is searched for error text instead,
  // and the .chm must be non-empty.
  std::system(("cd " + p + "HTMLHELP && chmcmd demo.hhp >" + out + " 2>&1").c_str());
  const std::string log = ReadBytes(out);
  EXPECT_EQ(log.find("Error:"), std::string::npos) << log;
  EXPECT_EQ(log.find("does not exist"), std::string::npos) << log;
  ASSERT_GT(FileSizeOf(p + "HTMLHELP/demo.chm"), 0);
  // An independent reader lists the pages inside the compiled file.
  const std::string listing = dir / "list.txt";
  // chmls is run without a presence check; its listing must name each of the three published
  // pages.
  ASSERT_EQ(std::system(("chmls list " + p + "HTMLHELP/demo.chm >" + listing + " 2>&1").c_str()), 0);
  const std::string listed = ReadBytes(listing);
  for (const char* page : {"/html/page2.htm", "/html/page3.htm", "/html/page4.htm"})
    EXPECT_NE(listed.find(page), std::string::npos) << page << "\n" << listed;
}

TEST_F(Driver, CancelStopsBetweenStepsAndSaysSo) {
  CancellingView view;
  // Installs the cancelling view through SetCompileView so that the driver's progress reaches it.
  TInstalled<TCompileView> installed(CompileView, SetCompileView, &view);
  const TPublishRun run = Run(Web());
  // Only topic 2, the step under way when the queued cancel arrived, ran. No generated topics, no
  // end-of-run output and no changed-pages file follow, and the log says the stop was voluntary.
  EXPECT_EQ(writer.topics, std::vector<int>({2}));  // the step under way finished, no other
  EXPECT_EQ(run.RunCompleted, 0);
  EXPECT_EQ(writer.generated, 0);
  EXPECT_EQ(writer.endOfRun, 0);
  EXPECT_TRUE(project.LogHas("Interruption volontaire"));
  EXPECT_EQ(view.caption, "Publication HTML");
  EXPECT_FALSE(FileExists(ChangedPagesFile(project.ProjectFile(), "")));
}

TEST_F(Driver, ErrorStopLogsTheErrorNotAnInterruption) {
  // Topic 3 throws. Its message becomes ErrorText and goes to the log without the interruption
  // message, and the .hhp is still written with the pages compiled so far.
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
  // Each topic is compiled once, in order, and each run-wide step happens once.
  EXPECT_EQ(writer.topics, std::vector<int>({2, 3, 4}));
  EXPECT_EQ(run.RunCompleted, 1);
  EXPECT_EQ(writer.generated, 1);
  EXPECT_EQ(writer.endOfRun, 1);
  EXPECT_EQ(project.ended, 1);
  // Web pages are UTF-8.
  EXPECT_NE(ReadBytes(p + "HTML/page3.htm").find("Caf\xC3\xA9 cr\xC3\xA8me"), std::string::npos);
  // The changed-pages file lists each page's full path followed by "=0", with CRLF line ends.
  EXPECT_EQ(ReadBytes(ChangedPagesFile(project.ProjectFile(), "")),
            "[Modified]\r\n" + p + "HTML/page2.htm=0\r\n" + p + "HTML/page3.htm=0\r\n" + p + "HTML/page4.htm=0\r\n");
  // A non-empty second argument is inserted before the extension: Demo.vrp with "Web" gives
  // Demo.Web.crc.
  EXPECT_EQ(ChangedPagesFile(p + "Demo.vrp", "Web"), p + "Demo.Web.crc");
}

TEST_F(Driver, SingleTopicOfAnOutputWithAContentsPassWritesBoth) {
  TPublishState s = Web();
  s.NoContentsPage = false;
  // Starting at position 3 compiles only that topic, yet the contents page and list are still
  // written once each because the output has a contents pass.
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
  s.NoIndexPage = true;
  // The file argument names the RTF output. The text output takes the same base name with .TXT in
  // the same folder. Both hold single-byte accented letters, unlike the UTF-8 web pages.
  Run(s, 0, p + "RTF/demo.rtf");
  EXPECT_EQ(ReadBytes(p + "RTF/demo.rtf"),
            "{\\rtf1\\ansi\\deff0\r\n{\\fonttbl{\\f0\\fnil arial;}}\r\n{\\colortbl;\r\n\\red0\\green0\\blue0;}\r\n\r\n"
            "{\\b Accueil}\\par\\page\r\n{\\b Caf\xE9 cr\xE8me}\\par\\page\r\n{\\b Fin}\\par\\page\r\n}");
  EXPECT_EQ(ReadBytes(p + "RTF/demo.TXT"), "Accueil\r\nCaf\xE9 cr\xE8me\r\nFin\r\n");
}

TEST_F(Driver, UnwritableRunFileStopsTheRunWithTheFileError) {
  TPublishState s;
  s.OutputText = true;
  s.NoContentsPage = true;
  try {
    // The folder does not exist, so creating the run file must fail. The run must still end the
    // project once and clear the busy flag.
    Run(s, 0, p + "missing/folder/demo.txt");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    // The literal is split after \xE9 because the following 'e' is a hex digit and would otherwise
    // extend the escape.
    EXPECT_NE(std::string(e.what()).find("Ne peut cr\xE9" "er le fichier"), std::string::npos) << e.what();
  }
  EXPECT_EQ(project.ended, 1);
  EXPECT_FALSE(PublicationBusy());
}

// A topic writer starts a second publication while the first is running. The inner call must throw
// "already running" and the outer run must still complete.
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

// Linked projects: their web output merged under numbers given in list
// order, those whose file is missing skipped without a number; their compiled
// help copied beside this project's and refreshed when it changed.
TEST_F(Driver, LinkedProjectsAreMergedAndNumbered) {
  // Each project's files hold their own identifying text, so every copy can be traced to its
  // source.
  const std::string a = dir / "A/", c = dir / "C/";
  WriteBytes(a + "A.vrp", "");
  WriteBytes(a + "HTML/index.htm", "A start");
  WriteBytes(a + "HTML/glossary.htm", "A glossary");
  WriteBytes(a + "HTML/sub/pic.png", "A picture");
  WriteBytes(dir / "outside/secret.txt", "not ours");
  fs::create_directories(a + "HTML");
  // A link inside A's output pointing outside; it must not be copied into this project's output.
  fs::create_directory_symlink(dir / "outside", a + "HTML/link");  // never followed
  WriteBytes(c + "C.vrp", "");
  WriteBytes(c + "HTML/accueil.htm", "C start");
  WriteBytes(c + "HLP32/C.hlp", "C help");
  WriteBytes(c + "HLP32/C.cnt", "C contents");
  const std::string d = dir / "D/";
  WriteBytes(d + "D.vrp", "");
  WriteBytes(d + "HTML/d.htm", "D page");
  WriteBytes(dir / "outside/secret.htm", "not ours either");
  project.projects = {{"A", a + "A.vrp"}, {"B", dir / "B/B.vrp"}, {"C", c + "C.vrp"}, {"Demo", p + "Demo.vrp"},
                      {"D", d + "D.vrp"}};
  // A start page that would name a file outside the output is not renamed.
  project.startPages = {{"C", "accueil"}, {"D", "../../outside/secret"}};
  WriteBytes(p + "Demo.vrp", "");
  // The start position 3 keeps existing pages, as DeletionsPerRunKind shows, so index1.htm is
  // still present and must be overwritten by A's start page.
  WriteBytes(p + "HTML/index1.htm", "stale");  // a single-topic run keeps pages: the new one replaces it

  TPublishState web = Web();
  // Spaces around names and the trailing empty entry are tolerated. B has no file and Demo is this
  // project, so A becomes 1, C becomes 2 and D would be 3.
  web.LinkedProjects = "A; B ;Demo;C;D;";
  Run(web, 3);
  EXPECT_EQ(ReadBytes(p + "HTML/index1.htm"), "A start");
  // A's glossary page is numbered as gloss1.htm, and its subfolder is copied as is.
  EXPECT_EQ(ReadBytes(p + "HTML/gloss1.htm"), "A glossary");
  EXPECT_EQ(ReadBytes(p + "HTML/sub/pic.png"), "A picture");
  EXPECT_EQ(ReadBytes(p + "HTML/index2.htm"), "C start");  // B is missing and takes no number
  EXPECT_FALSE(FileExists(p + "HTML/index.htm"));
  EXPECT_FALSE(FileExists(p + "HTML/accueil.htm"));
  EXPECT_FALSE(PathExists(p + "HTML/link"));
  EXPECT_EQ(ReadBytes(p + "HTML/d.htm"), "D page");  // a project linked to itself is skipped: D is third
  EXPECT_EQ(ReadBytes(dir / "outside/secret.htm"), "not ours either");
  EXPECT_FALSE(FileExists(p + "HTML/index3.htm"));
  EXPECT_FALSE(FileExists(p + "HLP32/C.hlp"));      // web output: no compiled help copied

  TPublishState winhelp;
  winhelp.OutputRtf = true;
  winhelp.Use32BitCompiler = true;
  winhelp.NoContentsPage = true;
  winhelp.LinkedProjects = "A;B;C";
  // A WinHelp run copies C's 32-bit help and contents files; A has none.
  Run(winhelp, 0, p + "RTF/demo.rtf");
  EXPECT_EQ(ReadBytes(p + "HLP32/C.hlp"), "C help");
  EXPECT_EQ(ReadBytes(p + "HLP32/C.cnt"), "C contents");
  WriteBytes(c + "HLP32/C.hlp", "C help, rebuilt");
  // The rebuilt source file differs from the copy, so the second run copies it again.
  Run(winhelp, 0, p + "RTF/demo.rtf");
  EXPECT_EQ(ReadBytes(p + "HLP32/C.hlp"), "C help, rebuilt");
  winhelp.Use32BitCompiler = false;
  // Without the 32-bit compiler the 16-bit folder is used, and C has nothing there to copy.
  Run(winhelp, 0, p + "RTF/demo.rtf");
  EXPECT_FALSE(FileExists(p + "HLP16/C.hlp"));  // C has no 16-bit help
}

namespace {
// Collects for the page as the page writers would, and checks what a run
// puts in effect while it lasts.
class CollectingWriter : public RecordingWriter {
 public:
  // Hands the driver the configured body attributes, onload calls and animation flag through the
  // run, and returns one stylesheet link for the page head.
  std::string PageHeadLinks(TPublishRun& run) override {
    run.BodyAttributes = attributes;
    run.OnloadCalls = onload;
    run.PageNeedsAnimation = animation;
    return "<link rel=\"stylesheet\" href=\"demo_vr.css\" />\r\n";
  }
  TPageBackground PageBackground(TPublishRun&) override { return background; }
  bool CompileTopicPage(TPublishRun& run, int position) override {
    // Compares addresses to check that the process-wide PublishState() is the run's own state
    // while a topic compiles.
    stateInEffect = &PublishState() == &run.State && PublicationRunning();
    idleWhileRunning = ProjectWindow().IdleAttached;
    return RecordingWriter::CompileTopicPage(run, position);
  }
  std::string attributes, onload;
  bool animation = false;
  TPageBackground background;
  // idleWhileRunning starts true, so the test passes only if a topic actually saw the idle work
  // detached.
  bool stateInEffect = false, idleWhileRunning = true;
};
}  // namespace

// Without PagesByName and with no contents page, every topic goes into one page named after the
// project. Each case checks the body tag. HTML level 1 drops attributes and onload. With scripts
// and animation the onload calls are joined with semicolons and jIA() is appended. Animation
// without scripts adds nothing. A fixed background puts background and bgproperties before the
// class attribute.
TEST_F(Driver, SinglePage) {
  struct Case {
    const char* name;
    int htmlLevel;
    std::string attributes, onload;
    bool animation, javaScript;
    TPageBackground background;
    std::string body;
  } cases[] = {
      {"plain", 3, "", "", false, false, {}, "<body>"},
      {"HTML 2", 1, "class=\"x\"", "a()", false, false, {}, "<body>"},
      {"attributes and onload", 3, "class=\"x\"", "a();b()", true, true, {},
       "<body class=\"x\" onload=\"a();b();jIA();\">"},
      {"animation without scripts", 3, "", "", true, false, {}, "<body>"},
      {"fixed background", 3, "class=\"x\"", "", false, false, {"images/fond.png", true},
       "<body background=\"images/fond.png\" bgproperties=\"fixed\" class=\"x\">"},
  };
  for (const Case& c : cases) {
    CollectingWriter single;
    single.attributes = c.attributes;
    single.onload = c.onload;
    single.animation = c.animation;
    single.background = c.background;
    TPublishState s;
    s.OutputHtml = true;
    s.NoContentsPage = true;
    s.HtmlLevel = c.htmlLevel;
    s.JavaScript = c.javaScript;
    TPublishRun run(project);
    run.State = s;
    CompileProject(run, single, "", 0);
    const std::string page = ReadBytes(p + "HTML/demo.htm");  // the project's name, lower-cased
    EXPECT_EQ(page,
              "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<link rel=\"stylesheet\" href=\"demo_vr.css\" />\r\n"
              "<title>Demo</title>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\r\n"
              "</head>\r\n" + c.body + "\r\n<a id=\"SUMMARY\"></a>\r\n<h1>Accueil</h1>\r\n"
              "<h1>Caf\xC3\xA9 cr\xC3\xA8me</h1>\r\n<h1>Fin</h1>\r\n</body>\r\n</html>\r\n")
        << c.name;
    EXPECT_FALSE(FileExists(p + "HTML/page2.htm")) << c.name;  // every topic went into the one page
    EXPECT_NE(ReadBytes(ChangedPagesFile(project.ProjectFile(), "")).find(p + "HTML/demo.htm=0"), std::string::npos);
  }
  TPublishState named;
  named.OutputHtml = true;
  named.NoContentsPage = true;
  // The climbing path is reduced to its last name and lower-cased, so the page is written inside
  // HTML.
  named.StartPage = "../../Sommaire";  // the page stays in the output
  Run(named);
  EXPECT_TRUE(FileExists(p + "HTML/sommaire.htm"));
  EXPECT_FALSE(FileExists(dir / "sommaire.htm"));
  // A page root switches to numbered pages, so the named single page is no longer produced.
  named.PageRoot = "pg";  // numbered pages: no single page
  fs::remove_all(p + "HTML");
  Run(named);
  EXPECT_FALSE(FileExists(p + "HTML/sommaire.htm"));
  EXPECT_TRUE(FileExists(p + "HTML/page2.htm"));
}

// What the run leaves for the page writers, and the state in effect.
TEST_F(Driver, RunValuesAndTheStateInEffect) {
  // The nosource stream and heading position decide the run's SlideShow and FirstTopicIsHeading. A
  // REF to an .spr file with the heading at 2 sets both; a plain .spr name with the heading at 3
  // sets neither.
  struct Case {
    const char* nosource;
    int headingAt;
    bool slideShow, firstIsHeading;
  } cases[] = {{"", 0, false, false}, {"<<REF(S5.spr:theme=a)>>\r\n", 2, true, true}, {"autre.spr\r\n", 3, false, false}};
  // Set before the runs and checked after them, showing that the runs work on their own copy of
  // the state.
  PublishState().RunLanguage = "xx";
  // Links met by an earlier run are not read back by this one's scripts.
  DefinitionLinks().AddLink("terme", "Ancienne page");
  LinkState().ExternalLinks = {"Site=http://exemple.org"};
  for (const Case& c : cases) {
    project.streams = {{"Projet.nosource", c.nosource}};
    project.headingAt = c.headingAt;
    CollectingWriter w;
    TPublishRun run(project);
    run.State = Web();
    run.State.NoContentsPage = false;
    // Set true before each run, so the checks below show it was detached during the topics and
    // attached again afterwards.
    ProjectWindow().IdleAttached = true;
    CompileProject(run, w, "", 0);
    EXPECT_EQ(run.SlideShow, c.slideShow) << c.nosource;
    EXPECT_EQ(run.FirstTopicIsHeading, c.firstIsHeading) << c.nosource;
    EXPECT_TRUE(w.stateInEffect);
    EXPECT_FALSE(w.idleWhileRunning);  // no idle work between two topics
    EXPECT_TRUE(ProjectWindow().IdleAttached);
  }
  EXPECT_EQ(DefinitionLinks().GetCount("terme"), 0);
  EXPECT_TRUE(LinkState().ExternalLinks.empty());
  // The generated topics are cleared once for each of the three cases.
  EXPECT_EQ(project.generatedCleared, 3);
  EXPECT_EQ(project.endedWith, 7);  // the editor's topic taken back
  // The run's values stay with the run: the settings are as the command left them.
  EXPECT_EQ(PublishState().RunLanguage, "xx");
  EXPECT_FALSE(PublicationRunning());
  // Restores the default process-wide settings for the tests that follow.
  PublishState() = TPublishState();
}

// Style sheets and menu support files are saved at the end of every run,
// into the output's page folder, and listed where the output lists its files.
TEST_F(Driver, SheetsAndMenusAfterTheLoop) {
  const std::string work = dir / "work/";
  // Each support file contains its own relative path, so a copy shows which source it came from.
  for (const char* f : {"IMAGES.VRN/jscookmenu_arrow.gif", "IMAGES.VRN/jscookmenu_arrowdown.gif",
                        "IMAGES.VRN/jscookmenu_blank.gif", "SYSTEM.VRN/jscookmenu.js"})
    WriteBytes(work + f, f);
  // Haut names a theme and Bas does not; the run produces Hautbleu.js/.css and Basoffice.js/.css.
  WriteBytes(p + "menus/Haut.mnu", "<menu theme=\"bleu\"><item>1</item></menu>");
  WriteBytes(p + "menus/Bas.mnu", "<menu><item>1</item></menu>");
  const std::string savedWork = WorkFolder();
  // The support files are found through the work folder, which is restored at the end of the test.
  SetWorkFolder(work);
  struct MenuWriter : RecordingWriter {
    std::string menus;
    bool CompileTopicPage(TPublishRun& run, int position) override {
      OutputSheets().MergeCssText("demo_vr.css", "p { color: red; }");
      OutputSheets().MergeCssText(".page", "p { color: blue; }");  // a page's own rules: never saved
      // Absent.mnu does not exist and must leave no entry in the changed-pages file.
      run.MenuFiles = {menus + "Haut.mnu", menus + "Bas.mnu", menus + "Absent.mnu"};
      return RecordingWriter::CompileTopicPage(run, position);
    }
  } w;
  w.menus = p + "menus/";
  for (bool help : {false, true}) {
    TPublishRun run(project);
    run.State = help ? HtmlHelp() : Web();
    CompileProject(run, w, "", 0);
    const std::string out = p + (help ? "HTMLHELP/html/" : "HTML/");
    EXPECT_NE(ReadBytes(out + "demo_vr.css").find("color"), std::string::npos) << help;
    EXPECT_FALSE(FileExists(out + ".page"));
    EXPECT_EQ(ReadBytes(out + "jscookmenu_blank.gif"), "IMAGES.VRN/jscookmenu_blank.gif");
    EXPECT_EQ(ReadBytes(out + "jscookmenu.js"), "SYSTEM.VRN/jscookmenu.js");
    if (help) {
      const std::string hhp = ReadBytes(p + "HTMLHELP/demo.hhp");
      for (const char* entry : {"html/demo_vr.css\r\n", "html/jscookmenu_arrow.gif\r\n", "html/jscookmenu_arrowdown.gif\r\n",
                                "html/jscookmenu_blank.gif\r\n"})
        EXPECT_NE(hhp.find(entry), std::string::npos) << entry;
    } else {
      const std::string crc = ReadBytes(ChangedPagesFile(project.ProjectFile(), ""));
      for (const char* name : {"demo_vr.css", "jscookmenu.js", "Hautbleu.js", "Hautbleu.css", "Basoffice.js", "Basoffice.css"})
        EXPECT_NE(crc.find(out + name + "=0"), std::string::npos) << name;
      EXPECT_EQ(crc.find("Absent"), std::string::npos);
    }
  }
  // The arrow image is registered once per run, so twice over the two runs.
  EXPECT_EQ(std::count(project.images.begin(), project.images.end(), "jscookmenu_arrow.gif"), 2);
  SetWorkFolder(savedWork);
}

// The HTML Help contents file exists when the HTML Help project naming it is written.
TEST_F(Driver, ContentsFileComesBeforeTheProject) {
  struct ContentsWriter : RecordingWriter {
    std::string hhp;
    int calls = 0;
    bool projectAlreadyThere = true;
    // Records whether the .hhp existed when the contents file was written, then writes it through
    // the base class.
    void WriteHtmlHelpContents(TPublishRun& run) override {
      ++calls;
      projectAlreadyThere = FileExists(hhp);
      TTitleTopicWriter::WriteHtmlHelpContents(run);
    }
  } w;
  w.hhp = p + "HTMLHELP/demo.hhp";
  for (bool contents : {false, true}) {
    // Clears the project folder so a .hhp from the previous iteration cannot be found.
    fs::remove_all(p);
    TPublishRun run(project);
    run.State = HtmlHelp();
    run.State.HhContents = contents;
    CompileProject(run, w, "", 0);
    // The contents writer is called only when HhContents is set.
    EXPECT_EQ(w.calls, contents ? 1 : 0);
  }
  EXPECT_FALSE(w.projectAlreadyThere);
  EXPECT_EQ(ReadBytes(p + "HTMLHELP/demo.hhc").find("<param name=\"Local\" value=\"html/page3.htm\">") != std::string::npos,
            true);
}

TEST(Previews, OnlyTheOutermostPairActs) {
  // Previews nest with a depth counter that must start at zero; only the outermost begin and end
  // change the active flag and the changed-pages list.
  ASSERT_EQ(PreviewDepth(), 0);
  // An end with nothing open leaves the depth at zero rather than going negative.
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
  // Only the outermost end cleared the page recorded during the preview.
  EXPECT_TRUE(PreviewChangedPages().empty());
  EXPECT_EQ(PreviewDepth(), 0);
}
