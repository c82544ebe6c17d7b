/*
 * Drives BuildOutput through whole help builds for HTML Help, WinHelp and web output, against an
 * in-memory publish project and help project. The fixture installs its fake help project, its
 * recording view and a scripted launcher, and clears the store lists and the keep-existing flags
 * both before and after each test. Compilers are either the real chmcmd, whose .chm is then read
 * back by python3-chm and extract_chmLib, or small shell scripts that MakeScript writes into the
 * temporary folder. The writer can throw at a chosen topic to stop a run partway.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdlib>

#include "common/checkers.h"
#include "common/scripted_launcher.h"
#include "common/test_support.h"
#include "platform/external_check.h"
#include "platform/process/program_launch.h"
#include "project/object/compile_log.h"
#include "project/store/help_project_options.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_driver.h"
#include "publish/help/build_output.h"
#include "publish/help/help_build_view.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "services/text/qtext.h"
#include "tests/publish/fake_publish_project.h"
#include "tests/publish/help/fake_help_project.h"

namespace {

// Shows nothing and records what the step showed and asked; programs run
// headless as without a window.
class RecordingView : public THelpBuildView {
 public:
  // Records the title and the call before delegating, so the program still runs through the base
  // view. The verdicts then line up index by index with the calls.
  bool RunConsole(const std::string& title, const TProgramCall& call, const TConsoleJudge& judge, bool visible,
                  TConsoleOutcome& outcome) override {
    consoleTitles.push_back(title);
    calls.push_back(call);
    const bool ok = THelpBuildView::RunConsole(title, call, judge, visible, outcome);
    verdicts.push_back(ok);
    return ok;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void ShowStopDialog(const std::string& title, const std::string& text) override {
    stopTitle = title;
    stopText = text;
  }
  void SetStatusText(const std::string& text) override { status = text; }
  // Only the maximum is kept. The WinHelp test expects 3 here for its three entries, and as many
  // steps.
  void BeginProgress(const std::string&, int maximum) override { progressMaximum = maximum; }
  void StepProgress() override { ++progressSteps; }
  void ShowStoppedTopic(int index) override { stoppedTopic = index; }
  void ShowWebResult(bool showPage) override { webResults.push_back(showPage); }
  void EraseHtmlModified() override { ++erased; }
  void SetHtmlModified(bool modified) override { htmlModified.push_back(modified); }

  std::vector<std::string> consoleTitles, messages;
  std::vector<TProgramCall> calls;
  std::vector<bool> verdicts, webResults, htmlModified;
  std::string stopTitle, stopText, status;
  // A value of -1 shows that BeginProgress or ShowStoppedTopic never ran.
  int progressMaximum = -1, progressSteps = 0, stoppedTopic = -1, erased = 0;
};

class FailingWriter : public TTitleTopicWriter {
 public:
  bool CompileTopicPage(TPublishRun& run, int position) override {
    // Throws rather than returning false, so the driver's stop handling gets the message. The stop
    // test sets failAt to 3, the outline index of the second title, and expects that title and
    // this text in the stop dialog.
    if (position == failAt) throw std::runtime_error("Erreur de la rubrique");
    return TTitleTopicWriter::CompileTopicPage(run, position);
  }
  int failAt = 0;
};

void MakeScript(const std::string& path, const std::string& body) {
  // The shebang and the execute bit let the script be launched directly as a configured compiler.
  // ShellQuote matters because the test paths contain blanks.
  WriteBytes(path, "#!/bin/sh\n" + body);
  ASSERT_EQ(std::system(("chmod +x " + ShellQuote(path)).c_str()), 0);
}

// Matches any part of an entry, so a test can look for a package name inside a longer message.
bool LogContains(const TLog& log, const std::string& part) {
  for (const auto& s : log.Sections)
    for (const auto& e : s.Entries)
      if (e.Text.find(part) != std::string::npos) return true;
  return false;
}

// command -v exits with 0 only when chmcmd is found on PATH. NoPath makes it fail.
bool HaveChmcmd() { return std::system("command -v chmcmd >/dev/null 2>&1") == 0; }

struct Build : ::testing::Test {
  TempDir dir;
  // The blank in the folder name checks that paths with spaces reach the compilers whole.
  std::string root = dir / "mon projet/";
  FakePublishProject publish{root};
  FakeHelpProject help;
  RecordingView view;
  FailingWriter writer;
  TInstalled<THelpProject> installedHelp{HelpProject, SetHelpProject, &help};
  TInstalled<THelpBuildView> installedView{HelpBuildView, SetHelpBuildView, &view};
  std::vector<std::string> opened, started;
  TScriptedLauncher launcher;
  Build() {
    // Store lists and the keep flags are global, so they are cleared here and again in the
    // destructor to keep tests from seeing each other's state.
    StoreLists().Clear();
    KeepExistingRtf = KeepExistingHelpProject = false;
    help.folder = root;
    help.work = dir / "work/";
    help.entries = {{"Accueil", 2, {}, "", 10}, {"Caf\xE9 cr\xE8me", 3, {}, "", 11}, {"Fin", 2, {}, "", 12}};
    // Records "program arg1|arg2" for each start and returns the fixed number 77. The workshop
    // test compares these strings.
    launcher.start = [this](const QString& program, const QStringList& arguments, const QString&) {
      started.push_back(QStringToAnsi(program) + " " + QStringToAnsi(arguments.join('|')));
      return std::int64_t{77};
    };
    // Records the path and reports success, so nothing is shown. Tests read opened to see whether
    // a .chm was handed to a viewer.
    launcher.open = [this](const QString& path) {
      opened.push_back(QStringToAnsi(path));
      return true;
    };
    SetProgramLauncher(&launcher);
  }
  ~Build() override {
    SetProgramLauncher(nullptr);
    StoreLists().Clear();
    KeepExistingRtf = KeepExistingHelpProject = false;
  }
  static TPublishState HtmlHelp() {
    TPublishState s;
    // HTML output with the HTML Help flag, pages named by file and no contents page.
    s.OutputHtml = s.OutputHtmlHelp = s.PagesByName = s.NoContentsPage = true;
    return s;
  }
  static TPublishState WinHelp() {
    TPublishState s;
    s.OutputRtf = true;
    s.Use32BitCompiler = true;
    return s;
  }
  // BuildOutput fills the request in place, so tests read RunCompleted and the other flags from it
  // afterwards. The run comes back by value.
  TPublishRun Publish(const TPublishState& state, THelpBuildRequest& request, int topic = 0) {
    TPublishRun run(publish);
    run.State = state;
    BuildOutput(run, writer, request, topic);
    return run;
  }
};

// Runs with PATH holding only an empty folder: no chmcmd to be found.
class NoPath {
 public:
  // Saves PATH and replaces it with the given folder. The destructor puts the saved value back, so
  // later tests find chmcmd again.
  explicit NoPath(const std::string& folder) : saved_(qgetenv("PATH")) { qputenv("PATH", folder.c_str()); }
  ~NoPath() { qputenv("PATH", saved_); }

 private:
  QByteArray saved_;
};

}  // namespace

TEST_F(Build, HtmlHelpCompiledByChmcmdAndReadByIndependentReaders) {
  // Without chmcmd the test goes through the missing-checker macro, naming the package to install.
  if (!HaveChmcmd()) VARNEL_CHECKER_MISSING() << "chmcmd missing (Debian fp-utils)";
  THelpBuildRequest request;
  request.ViewChm = true;
  Publish(HtmlHelp(), request);
  // RunCompleted is 1 for a finished step. The stop text is printed to explain a failure.
  ASSERT_EQ(request.RunCompleted, 1) << view.stopText;
  ASSERT_EQ(view.calls.size(), 1u);
  EXPECT_EQ(view.consoleTitles[0], "Demo > HtmlHelp");
  EXPECT_EQ(view.calls[0].Arguments, std::vector<std::string>({"demo.hhp"}));
  EXPECT_EQ(view.calls[0].Folder, root + "HTMLHELP/");
  ASSERT_EQ(view.verdicts, std::vector<bool>({true})) << publish.log.Sections.size();
  const std::string chm = root + "HTMLHELP/demo.chm";
  ASSERT_GT(FileSizeOf(chm), 0);
  // Only a compile that the judge accepted is opened.
  EXPECT_EQ(opened, std::vector<std::string>({chm}));  // the good compile is opened
  EXPECT_TRUE(view.messages.empty());
  for (const char* f : {"HelpID.pas", "HelpID.bas", "HelpId.hmp"}) EXPECT_TRUE(FileExists(root + "HTMLHELP/" + f)) << f;
  EXPECT_EQ(view.htmlModified, std::vector<bool>({false}));
  EXPECT_EQ(help.firstErrorShown, 1);
  EXPECT_EQ(help.keywordRefreshes, 1);

  // python3-chm opens the file and lists every page.
  const char* list =
      "import sys\nfrom chm import chm\nf = chm.CHMFile()\nif not f.LoadCHM(sys.argv[1]): sys.exit(2)\n"
      "names = []\ndef see(c, u, ctx):\n    names.append(u.path.decode())\n    return chm.chmlib.CHM_ENUMERATOR_CONTINUE\n"
      "chm.chmlib.chm_enumerate(f.file, chm.chmlib.CHM_ENUMERATE_ALL, see, None)\nprint('\\n'.join(names))\n";
  // The Python script loads the .chm, enumerates every entry and prints one path per line. It
  // exits with 2 when loading fails.
  const TCommandResult listed = RunCapture("/usr/bin/python3 -c " + ShellQuote(list) + " " + ShellQuote(chm));
  // A missing module counts as a failure here instead of ending the test early.
  if (listed.output.find("No module named") != std::string::npos) {
    ADD_FAILURE() << "python3-chm missing";
  } else {
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    for (const char* page : {"/html/page2.htm", "/html/page3.htm", "/html/page4.htm"})
      EXPECT_NE(listed.output.find(page), std::string::npos) << page << "\n" << listed.output;
  }
  // extract_chmLib gives back the pages as they were written.
  if (std::system("command -v extract_chmLib >/dev/null 2>&1") != 0) VARNEL_CHECKER_MISSING() << "libchm-bin missing";
  const std::string out = dir / "extrait/";
  const TCommandResult extracted = RunCapture("extract_chmLib " + ShellQuote(chm) + " " + ShellQuote(out));
  ASSERT_EQ(extracted.exitCode, 0) << extracted.output;
  // Comparing the bytes shows that each page comes out of the .chm exactly as it was written to
  // HTMLHELP.
  for (const char* page : {"html/page2.htm", "html/page3.htm", "html/page4.htm"})
    EXPECT_EQ(ReadBytes(out + page), ReadBytes(root + "HTMLHELP/" + page)) << page;
}

TEST_F(Build, NoChmcmdSaysWhichPackageAndMakesNoChm) {
  NoPath path(dir / "empty");
  THelpBuildRequest request;
  request.ViewChm = true;
  Publish(HtmlHelp(), request);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_NE(view.messages[0].find("fp-utils"), std::string::npos) << view.messages[0];
  EXPECT_TRUE(LogContains(publish.log, "fp-utils"));
  EXPECT_TRUE(view.calls.empty());
  EXPECT_FALSE(FileExists(root + "HTMLHELP/demo.chm"));
  EXPECT_TRUE(opened.empty());
  // The context files do not depend on the compiler being found.
  EXPECT_TRUE(FileExists(root + "HTMLHELP/HelpID.pas"));  // the context files are written all the same
}

TEST_F(Build, FailedCompileIsNotOpenedAndAnOldChmCannotPassForIt) {
  // A compiler that complains and leaves the earlier ".chm" alone; another
  // that leaves an empty one.
  const std::string compiler = dir / "faux compilateur";
  help.config["HHW"] = compiler;
  // The first script prints an error line and leaves the old file. The second prints ok but
  // truncates the file named after its .hhp argument to zero bytes. Both must be judged failures,
  // with the .chm removed and nothing opened.
  for (const std::string& body : {std::string("echo 'Error: Topic not found'\n"),
                                  std::string("echo ok; : > \"$(basename \"$1\" .hhp).chm\"\n")}) {
    MakeScript(compiler, body);
    // The old file starts with the ITSF header, so a check on the header alone would take it for a
    // fresh compile.
    WriteBytes(root + "HTMLHELP/demo.chm", "ITSF an old compile");
    view.calls.clear();
    view.verdicts.clear();
    THelpBuildRequest request;
    request.ViewChm = true;
    Publish(HtmlHelp(), request);
    ASSERT_EQ(view.calls.size(), 1u) << body;
    EXPECT_EQ(view.calls[0].Program, compiler);
    EXPECT_EQ(view.verdicts, std::vector<bool>({false})) << body;
    EXPECT_FALSE(FileExists(root + "HTMLHELP/demo.chm")) << body;
    EXPECT_TRUE(opened.empty()) << body;
  }
  EXPECT_TRUE(LogContains(publish.log, "HTML Help a \xE9"));
}

TEST_F(Build, WorkshopOrNoCompile) {
  // With the workshop flag the help project is started through the launcher on the .hhp, and no
  // console compile runs.
  WriteBytes(dir / "hhw", "x");
  help.config["HHW"] = dir / "hhw";
  help.config["HHW-workshop"] = "1";
  THelpBuildRequest request;
  Publish(HtmlHelp(), request);
  EXPECT_EQ(started, std::vector<std::string>({dir / "hhw " + root + "HTMLHELP/demo.hhp"}));
  EXPECT_TRUE(view.calls.empty());

  // A second project in a fresh folder: with NoCompile the .hhp is still written and the step
  // completes, but no context files are made.
  TempDir other;
  FakePublishProject plain(other.Path());
  help.folder = other.Path();
  THelpBuildRequest noCompile;
  noCompile.NoCompile = true;
  TPublishRun run(plain);
  run.State = HtmlHelp();
  BuildOutput(run, writer, noCompile, 0);
  EXPECT_EQ(noCompile.RunCompleted, 1);
  EXPECT_TRUE(FileExists(other / "HTMLHELP/demo.hhp"));
  EXPECT_FALSE(FileExists(other / "HTMLHELP/HelpID.pas"));
  EXPECT_TRUE(view.calls.empty());
}

TEST_F(Build, WinHelpWritesItsSourcesAndSaysNoCompilerRan) {
  const std::string folder = root + "HLP32/";
  // Leftovers of an earlier build: PH and GID are deleted, and CNT is rewritten because
  // MakeContentsFile is set.
  for (const char* old : {"Demo.PH", "Demo.GID", "Demo.CNT"}) WriteBytes(folder + old, "old");
  THelpBuildRequest request;
  request.MakeContentsFile = true;
  help.settings.Title = "Aide";
  Publish(WinHelp(), request);
  EXPECT_EQ(request.RunCompleted, 1);
  EXPECT_FALSE(FileExists(folder + "Demo.PH"));
  EXPECT_FALSE(FileExists(folder + "Demo.GID"));
  // The new contents file starts with its base line naming the help file.
  EXPECT_EQ(ReadBytes(folder + "Demo.CNT").substr(0, 15), ":base Demo.HLP\r");
  EXPECT_EQ(view.progressMaximum, 3);
  EXPECT_EQ(view.progressSteps, 3);
  EXPECT_NE(ReadBytes(folder + "Demo.RTF").find("{\\rtf1"), std::string::npos);
  const std::string hpj = ReadBytes(folder + "Demo.hpj");
  // The project file lists the RTF by its full path and includes the map file.
  EXPECT_NE(hpj.find("[FILES]\r\n" + folder + "Demo.RTF\r\n"), std::string::npos) << hpj;
  EXPECT_NE(hpj.find("#include <Demo.HMP>"), std::string::npos) << hpj;
  for (const char* f : {"Demo.HMP", "HelpID.pas", "HelpID.bas"}) EXPECT_TRUE(FileExists(folder + f)) << f;
  // Nothing claims a help file.
  EXPECT_FALSE(FileExists(folder + "Demo.HLP"));
  // With no compiler configured, both the status and the log say so, and no creation line is
  // shown.
  EXPECT_NE(view.status.find("Aucun compilateur WinHelp"), std::string::npos) << view.status;
  EXPECT_TRUE(LogContains(publish.log, "Aucun compilateur WinHelp"));
  EXPECT_EQ(view.status.find("Cr\xE9" "ation"), std::string::npos);

  // Without the contents request an old contents file still goes.
  WriteBytes(folder + "Demo.CNT", "old");
  THelpBuildRequest again;
  Publish(WinHelp(), again);
  EXPECT_FALSE(FileExists(folder + "Demo.CNT"));
}

TEST_F(Build, ConfiguredWinHelpCompilerRunsWithItsArgumentsAndItsErrorFileIsCompleted) {
  const std::string compiler = dir / "mes outils/hc rtf";
  // Records its arguments one per line, makes the help file and its error file.
  MakeScript(compiler,
             "for a in \"$@\"; do echo \"$a\"; done > \"" + dir / "args.txt" + "\"\n"
             "printf 'HLP' > Demo.HLP\nprintf 'Demo.rtf: avertissement 4113\\r\\n' > Demo.err\n");
  help.config["Compilateur 32 bits"] = compiler;
  // The INI in the project root must reach HLP32 unchanged.
  WriteBytes(root + "Demo.INI", "[x]\r\n");
  TPublishState state = WinHelp();
  state.UseExtensionDll = true;
  THelpBuildRequest request;
  request.RunHelpViewer = true;
  Publish(state, request);
  const std::string folder = root + "HLP32/";
  EXPECT_EQ(ReadBytes(dir / "args.txt"), "-xh\n" + folder + "Demo.hpj\n");
  // The request's viewer flag comes back cleared after the step.
  EXPECT_FALSE(request.RunHelpViewer);
  EXPECT_EQ(ReadBytes(folder + "Demo.INI"), "[x]\r\n");
  EXPECT_EQ(view.status, "Cr\xE9" "ation de Demo.HLP, taille " + FormatSizeKo(3));
  // The error file gets the creation line, then the DLL note, then the compiler's own lines, each
  // block separated by blank lines.
  EXPECT_EQ(ReadBytes(folder + "Demo.err"), "Cr\xE9" "ation de Demo.HLP, taille " + FormatSizeKo(3) +
                                                "\r\n\r\n\r\nUtilise TEBRX32.DLL\r\n\r\n\r\nDemo.rtf: avertissement 4113\r\n");
}

TEST(WinHelpErrorFile, NotesAtTheTop) {
  TempDir dir;
  const std::string err = dir / "Demo.err";
  // use32 and dll choose which DLL notes are written, and second adds a second DLL line. help
  // decides whether Demo.HLP exists, which picks the "not compiled" or the "creation" heading.
  struct Case {
    const char* name;
    bool use32, dll, second, help;
    std::string top;
  } cases[] = {
      {"failed 32-bit compile with the DLL", true, true, false, false,
       "Projet non compil\xE9 !\r\n\r\n\r\nUtilise TEBRX32.DLL\r\n\r\n\r\n"},
      {"16-bit with both DLLs", false, true, true, false,
       "Projet non compil\xE9 !\r\n\r\n\r\nUtilise VRN32EXT.DLL\r\nUtilise TEBRIX.DLL\r\n\r\n\r\n"},
      {"no DLL, help made", true, false, false, true,
       "Cr\xE9" "ation de Demo.HLP, taille " + FormatSizeKo(2) + "\r\n\r\n\r\n"},
  };
  // Each case starts from a one-line error file with Demo.HLP deleted, so only the case with help
  // set finds a help file.
  for (const Case& c : cases) {
    WriteBytes(err, "ligne du compilateur\r\n");
    DeleteFile(dir / "Demo.HLP");
    if (c.help) WriteBytes(dir / "Demo.HLP", "ok");
    AnnotateWinHelpErrorFile(err, c.use32, c.dll, c.second);
    EXPECT_EQ(ReadBytes(err), c.top + "ligne du compilateur\r\n") << c.name;
  }
  // A missing error file is left missing, not created.
  AnnotateWinHelpErrorFile(dir / "absent.err", true, true, true);
  EXPECT_FALSE(FileExists(dir / "absent.err"));
}

TEST_F(Build, StoppedRunSkipsTheCompilersAndSaysWhere) {
  writer.failAt = 3;
  THelpBuildRequest request;
  request.ViewChm = true;
  Publish(HtmlHelp(), request);
  EXPECT_EQ(request.RunCompleted, 0);
  EXPECT_EQ(view.stopTitle, "Erreur compilation HTML");
  EXPECT_EQ(view.stopText, "Publication stopp\xE9" "e en : Caf\xE9 cr\xE8me\r\n\r\nErreur de la rubrique");
  EXPECT_EQ(view.stoppedTopic, 3);
  EXPECT_TRUE(view.calls.empty());
  // The stop comes before the context files are written, and HTML is never marked as unmodified.
  EXPECT_FALSE(FileExists(root + "HTMLHELP/HelpID.pas"));
  EXPECT_TRUE(view.htmlModified.empty());
}

TEST_F(Build, AKeptRtfIsCompiledAgainAsItIs) {
  const std::string folder = root + "HLP32/";
  WriteBytes(folder + "Demo.RTF", "{\\rtf1 kept}");
  // With KeepExistingRtf the RTF is not regenerated. The project file is still written,
  // RunCompleted keeps its preset 1, and EndPublication is never called.
  KeepExistingRtf = true;
  THelpBuildRequest request;
  request.RunCompleted = 1;
  Publish(WinHelp(), request);
  EXPECT_EQ(ReadBytes(folder + "Demo.RTF"), "{\\rtf1 kept}");
  EXPECT_TRUE(FileExists(folder + "Demo.hpj"));
  EXPECT_EQ(request.RunCompleted, 1);
  EXPECT_EQ(publish.ended, 0);  // the driver did not run
}

TEST_F(Build, UnwritableFileEndsTheStepWithTheFileMessage) {
  // A plain file named HLP32 makes the output folder impossible to create, and the one message
  // shown names it.
  WriteBytes(root + "HLP32", "a file where the folder should be");
  THelpBuildRequest request;
  Publish(WinHelp(), request);
  EXPECT_EQ(request.RunCompleted, 0);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_NE(view.messages[0].find("HLP32"), std::string::npos) << view.messages[0];
  EXPECT_EQ(help.firstErrorShown, 1);
}

TEST_F(Build, WebResultAndThemedStyleSheets) {
  // The sheet refers to fond.gif in the project's image folder. The copy in HTML keeps the
  // reference and the image is copied next to it. The second sheet does not exist, and the step
  // still completes.
  WriteBytes(root + "aide.css", "body { background: url(fond.gif); color: red }\r\n");
  WriteBytes(root + "IMAGES.VRN/fond.gif", "GIF89a");
  help.sheets = {"aide.css", "absente.css"};
  TPublishState state;
  state.OutputHtml = state.PagesByName = state.NoContentsPage = true;
  THelpBuildRequest request;
  request.WebChosen = true;
  request.TestAfter = true;
  Publish(state, request);
  EXPECT_EQ(request.RunCompleted, 1);
  EXPECT_EQ(view.erased, 1);
  // TestAfter leads to one ShowWebResult call asking for the page to be shown.
  EXPECT_EQ(view.webResults, std::vector<bool>({true}));
  EXPECT_NE(ReadBytes(root + "HTML/aide.css").find("fond.gif"), std::string::npos);
  EXPECT_EQ(ReadBytes(root + "HTML/fond.gif"), "GIF89a");
  EXPECT_EQ(view.htmlModified, std::vector<bool>({false}));
}
