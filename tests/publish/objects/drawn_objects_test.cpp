// Drawn objects, custom and push buttons, applets and videos, through the
// code interpreter, with the output in a temporary project folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <QImage>

#include "../engine/compile_fixture.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
#include "publish/links/link_targets.h"
#include "publish/objects/applet_class.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "services/files/work_folder.h"
#include "services/text/encoding.h"
#include "topic/markup/markup_grammar.h"

namespace {

// A link project that knows only the topics "Options" and "Accueil", treats both as published and
// gives them fixed page names. Every topic gets the same style from Style.
class TDrawnObjectLinks : public TLinkProject {
 public:
  // Read by TopicStyle for any topic name. The custom button test sets it to 2 before its last run
  // and leaves it there.
  int Style = 0;  // of every topic: 2 makes them popups
  std::string ProjectName() override { return "Guide"; }
  // Any other name, the empty one included, is an unknown topic, so IsPublished is false for it as
  // well.
  bool TopicExists(const std::string& t) override { return t == "Options" || t == "Accueil"; }
  bool IsPublished(const std::string& t) override { return TopicExists(t); }
  int TopicStyle(const std::string&) override { return Style; }
  // Any macro whose text contains "Options" resolves to that topic, whatever the second argument.
  // Every other macro, such as the lone ";" of the button without a target, yields an empty
  // string.
  std::string ConvertMacroToLink(const std::string& m, const std::string&) override {
    return m.find("Options") != std::string::npos ? "Options" : std::string();
  }
  std::string DisplayTitle(const std::string& t) override { return t; }
  // The web tests expect these names in their links, for example href="options.htm" for every jump
  // to Options.
  std::string TopicPage(const std::string& t) override {
    return t == "Options" ? "options.htm" : t == "Accueil" ? "accueil.htm" : std::string();
  }
};

// Substring test behind most assertions on written output and log messages.
bool DrawnHolds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test gets its own temporary folder holding a project root and a work folder. The
// constructor points the publication root, the work folder and the link project at them, and the
// destructor puts back the values saved before.
struct DrawnObjects : CompileFixture {
  TempDir dir;
  std::string root = dir / "projet/";
  std::string work = dir / "travail/";
  // Member initialisers run before the constructor body, so these hold the settings from before
  // this test changed them.
  std::string previousRoot = PublicationRoot();
  std::string previousWork = WorkFolder();
  TDrawnObjectLinks links;
  // Each renderer pairs a markup code with a lambda that passes the compile state and the call's
  // arguments to one render function. As members they stay alive for the whole test.
  TTestRenderer wdg{mk::WDG, [](TCompileState& s, TRenderRequest& r) { return RenderWingdingsSymbol(s, r.Arguments); }};
  TTestRenderer fig{mk::FIG, [](TCompileState& s, TRenderRequest& r) { return RenderFigure(s, r.Arguments); }};
  TTestRenderer ds3{mk::DS3, [](TCompileState& s, TRenderRequest& r) { return RenderRule3D(s, r.Arguments); }};
  TTestRenderer cbt{mk::CBT, [](TCompileState& s, TRenderRequest& r) { return RenderCustomButton(s, r.Arguments); }};
  TTestRenderer btn{mk::BTN, [](TCompileState& s, TRenderRequest& r) { return RenderButton(s, r.Arguments); }};
  TTestRenderer avi{mk::AVI, [](TCompileState& s, TRenderRequest& r) { return RenderVideo(s, r.Arguments); }};

  // The SYSTEM.VRN folder under the work folder is where the applet tests put the class files that
  // are to be copied.
  DrawnObjects() {
    ForceFolder(root);
    ForceFolder(work + "SYSTEM.VRN/");
    SetPublicationRoot(root);
    SetWorkFolder(work);
    SetLinkProject(&links);
    // The engine lists, the WinHelp lists and the HTML Help project files are cleared so that
    // equality checks, such as the single OBJ0.BMP, count only what this test adds.
    ResetEngineLists(state);
    WinHelpLists() = TWinHelpLists{};
    HtmlHelpProjectFiles().Clear();
    // The title is one of the two topics the link project knows.
    state.Topic.Title = "Accueil";
  }
  // Settings are restored in reverse order of setting. The link project is detached before the
  // links member is destroyed.
  ~DrawnObjects() override {
    // The baggage list outlives a build: what the tests put there goes.
    ResetEngineLists(state);
    WinHelpLists() = TWinHelpLists{};
    HtmlHelpProjectFiles().Clear();
    SetLinkProject(nullptr);
    SetWorkFolder(previousWork);
    SetPublicationRoot(previousRoot);
  }
  // A new run of one topic: the run's lists start empty.
  std::string Run(TOut out, const std::string& markup, bool maxRendering = false, bool dll = false,
                  bool bits32 = true) {
    // Run sets the output and the publish flags, then clears the per-run engine lists and all
    // three buffers before compiling. The WinHelp lists and HTML Help files are not cleared here,
    // so they gather entries across runs within one test.
    Use(out);
    PublishState().MaxRendering = maxRendering;
    PublishState().UseExtensionDll = dll;
    PublishState().Use32BitCompiler = bits32;
    PublishState().PagesByName = true;
    ResetEngineLists(state);
    html.clear();
    rtf.clear();
    text.clear();
    state.Source = markup;
    CompileTopicText(state);
    // Web and HTML Help write to html, Text to text, and every other output (Word, WinHelp) to
    // rtf.
    return out == TOut::Web || out == TOut::HtmlHelp ? html : out == TOut::Text ? text : rtf;
  }
  // The object pictures in a folder of the output.
  int ObjectPictureCount(const std::string& folder) {
    int count = 0;
    if (!DirectoryExists(folder)) return 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().rfind("obj", 0) == 0) ++count;
    return count;
  }
};

const std::string kWdg = "<<WDG(24,G,4,255,255,255,74)>>";
// Label "Ouvrir" with tooltip "Infobulle", size 80 by 30, grey, a jump to Options, and glyph #3
// from TEBRIX.
const std::string kCbt = "<<CBT(Ouvrir^Infobulle,80,30,192,192,192,256,257,JI(`Guide.hlp',Options)|TEBRIX,#3)>>";

// Table-driven: each case gives the output, the rendering flags, the markup, the fragments the
// output must hold and the picture file that must exist afterwards.
TEST_F(DrawnObjects, EachOutputGetsTheObjectsPicture) {
  struct {
    TOut out;
    bool maxRendering, bits32;
    std::string markup;
    std::vector<std::string> parts;
    std::string file;  // under the output root, drawn
  } cases[] = {
      {TOut::Web, true, true, kWdg,
       {"<img src=\"obj0.png\" style=\"vertical-align:bottom;margin:0 5px\" alt=\"\" title=\"\" />"}, "HTML/obj0.png"},
      {TOut::Web, true, true, "<<FIG(1,255,0,0,4,40,20)>>", {"<img src=\"obj0.png\""}, "HTML/obj0.png"},
      {TOut::Web, true, true, "<<3DS(200,4,0,0,255)>>", {"<img src=\"obj0.png\" alt=\"\" title=\"\""}, "HTML/obj0.png"},
      {TOut::HtmlHelp, true, true, kWdg, {"<img src=\"obj0.png\""}, "HTMLHELP/html/obj0.png"},
      {TOut::Word, false, true, kWdg, {"{\\pict\\pngblip"}, "rtf/obj0.bmp"},
      {TOut::WinHelp, false, true, "<<3DS(200,4,0,0,255)>>", {"\\{bmc obj0.bmp \\}"}, "obj0.bmp"},
      // The custom button runs its macro from the picture.
      {TOut::WinHelp, false, true, "<<CBT(Fin,60,24,192,192,192,0,0,Exit()|TEBRIX,#0)>>",
       {"{\\uldb \\{bmc obj0.bmp \\}}{\\v !Exit()}"}, "obj0.bmp"},
      {TOut::Word, false, true, kCbt, {"{\\pict\\pngblip"}, "rtf/obj0.bmp"},
      // Word and the 16-bit compiler have no button of their own.
      {TOut::Word, false, true, "<<BTN(Fermer|Exit())>>", {"{\\pict\\pngblip"}, "rtf/obj0.bmp"},
      {TOut::WinHelp, false, false, "<<BTN(Fermer|Exit())>>", {"{\\uldb \\{bmc obj0.bmp \\}}{\\v !Exit()}"},
       "obj0.bmp"},
  };
  for (const auto& c : cases) {
    // The root is emptied before each case, so the picture checked below was written by this case
    // and not left by an earlier one with the same number.
    std::filesystem::remove_all(root);
    const std::string out = Run(c.out, c.markup, c.maxRendering, false, c.bits32);
    for (const std::string& part : c.parts) EXPECT_TRUE(DrawnHolds(out, part)) << c.markup << "\n" << out;
    // QImage is null when the file is missing or cannot be read as an image, so this checks that a
    // real picture was drawn.
    EXPECT_FALSE(QImage(QString::fromStdString(root + c.file)).isNull()) << c.markup << ": " << c.file;
  }
  // All three WinHelp cases write obj0.bmp into the shared list, which Run does not clear. The one
  // upper-cased entry shows that the name is listed only once.
  EXPECT_EQ(WinHelpLists().Bitmaps, std::vector<std::string>{"OBJ0.BMP"});
}

// Debug mode makes the rejected arguments show up as errors: a zero-width rule, non-numeric
// arguments, and a figure of zero size.
TEST_F(DrawnObjects, WhatCannotBeDrawnWritesNothing) {
  state.DebugMode = true;
  for (const std::string code : {"<<3DS(0,4,0,0,255)>>", "<<3DS(large,haut)>>", "<<FIG(1,2,3,4,5,0,0)>>"}) {
    context.Errors.clear();
    // The Web run draws objects, the Word run does not; both must write nothing.
    EXPECT_EQ(Run(TOut::Web, code, true), "") << code;
    EXPECT_EQ(Run(TOut::Word, code), "") << code;
    EXPECT_FALSE(context.Errors.empty()) << code;  // said in debug mode
  }
  // Figures are drawn in web output only when objects are.
  EXPECT_EQ(Run(TOut::Web, "<<FIG(1,255,0,0,4,40,20)>>", false), "");
  // Without drawn objects the rule falls back to a plain HTML rule.
  EXPECT_EQ(Run(TOut::Web, "<<3DS(200,4,0,0,255)>>", false), "<hr />");
}

// Two identical custom buttons and a symbol must give two pictures: the buttons share obj0.
TEST_F(DrawnObjects, IdenticalObjectsShareOnePictureAndARunLikeTheLastWritesNone) {
  const std::string page = Run(TOut::Web, kCbt + " " + kCbt + " " + kWdg, true);
  EXPECT_EQ(ObjectPictureCount(root + "HTML/"), 2) << page;
  // Two links to the same page around the same picture.
  const std::string link = "<a href=\"options.htm\"><img src=\"obj0.png\" alt=\"Ouvrir - Infobulle\"";
  // find and rfind differ only when the link appears at least twice.
  EXPECT_NE(page.find(link), page.rfind(link)) << page;
  // A second run meets the same objects: nothing is drawn again.
  WriteBytes(root + "HTML/obj0.png", "ancien");
  Run(TOut::Web, kCbt + " " + kCbt + " " + kWdg, true);
  EXPECT_EQ(ReadBytes(root + "HTML/obj0.png"), "ancien");
  // Another object takes number 0 after the topics changed: it is drawn, not
  // left with the picture of the one before.
  Run(TOut::Web, kWdg, true);
  EXPECT_FALSE(QImage(QString::fromStdString(root + "HTML/obj0.png")).isNull());
  // An emptied output is drawn again.
  std::filesystem::remove_all(root + "HTML");
  Run(TOut::Web, kWdg, true);
  EXPECT_FALSE(QImage(QString::fromStdString(root + "HTML/obj0.png")).isNull());
}

// One custom button goes through the web form with and without drawn objects, then the WinHelp
// form with and without popups.
TEST_F(DrawnObjects, ACustomButtonTakesTheFormOfEachOutput) {
  // A tooltip that names a sound is not shown.
  std::string page = Run(TOut::Web, "<<CBT(Ouvrir^clic.wav,80,30,192,192,192,0,0,JI(`Guide.hlp',Options)|TEBRIX,#0)>>", true);
  EXPECT_TRUE(DrawnHolds(page, "alt=\"Ouvrir\" title=\"Ouvrir\"")) << page;
  // The quotes are dropped and &, < and > are escaped as entities in the alt text.
  page = Run(TOut::Web, "<<CBT(Dire \"oui\" & <non>,80,30,192,192,192,0,0,JI(`Guide.hlp',Options)|TEBRIX,#0)>>", true);
  EXPECT_TRUE(DrawnHolds(page, "alt=\"Dire oui &amp; &lt;non&gt;\"")) << page;
  // Without drawn objects a bracketed link; without target nothing.
  page = Run(TOut::Web, kCbt, false);
  EXPECT_TRUE(DrawnHolds(page, "href=\"options.htm\"")) << page;
  EXPECT_TRUE(DrawnHolds(page, "Ouvrir - Infobulle</a>]")) << page;
  EXPECT_EQ(Run(TOut::Web, "<<CBT(Rien,80,30,192,192,192,0,0,;|TEBRIX,#0)>>", false), "");
  // The extension DLL's window: the rest of the fields and the macro as one
  // token, the glyph DLL under its 32-bit name.
  const std::string window = Run(TOut::WinHelp, kCbt, false, true);
  EXPECT_TRUE(DrawnHolds(window, "\\{ewc TEBRX32.DLL,BNHLP,")) << window;
  EXPECT_TRUE(DrawnHolds(window, " 80 30 192 192 192*256*257*")) << window;
  EXPECT_TRUE(DrawnHolds(window, " TEBRX32.DLL #3 \\}")) << window;
  // A popup topic shows no DLL window: the drawn button.
  links.Style = 2;
  EXPECT_TRUE(DrawnHolds(Run(TOut::WinHelp, kCbt, false, true), "\\{bmc obj0.bmp \\}"));
}

// Both DLL windows rewrite the unquoted topic Options as `options' and replace the comma inside
// the JI call with *.
TEST_F(DrawnObjects, AJumpToATopicNamedWithoutQuotesKeepsItsTopicInTheDllWindows) {
  EXPECT_EQ(Run(TOut::WinHelp, "<<BTN(Ouvrir|JI(`Guide.hlp',Options))>>", false, true),
            "\\{ewc TEBRX32.DLL,BTHLP,Ouvrir;JI(`Guide.hlp'*`options') \\}");
  EXPECT_TRUE(DrawnHolds(Run(TOut::WinHelp, kCbt, false, true), "*JI(`Guide.hlp'*`options') TEBRX32.DLL"));
}

TEST_F(DrawnObjects, AButtonPictureKeepsItsSizeWhenReused) {
  // "Fermer" between two blanks: 8 characters of 7 pixels and 13.
  const std::string page = Run(TOut::Web, "<<BTN(Fermer|JI(`Guide.hlp',Options))>><<BTN(Fermer|JI(`Guide.hlp',Options))>>", true);
  // The second button reuses obj0.png and carries the same 69 by 24 attributes as the first.
  const std::string img = "<a href=\"options.htm\"><img src=\"obj0.png\" width=\"69\" height=\"24\" alt=\"Fermer\" title=\"Fermer\" />";
  const std::size_t first = page.find(img);
  // Stops here when the tag is absent, so the second search below always starts after a real
  // match.
  ASSERT_NE(first, std::string::npos) << page;
  EXPECT_NE(page.find(img, first + 1), std::string::npos) << page;
  EXPECT_EQ(QImage(QString::fromStdString(root + "HTML/obj0.png")).width(), 69);
}

// Applet output depends on bouton.class being present in the work folder's SYSTEM.VRN.
TEST_F(DrawnObjects, AnAppletIsWrittenOnlyWithItsClassInstalled) {
  // No class: the form without applet, and nothing copied.
  std::string page = Run(TOut::Web, "<<BTN(Ouvrir|JI(`Guide.hlp',Options))>>");
  EXPECT_FALSE(DrawnHolds(page, "<object")) << page;
  // Without the class the button falls back to the bracketed link form.
  EXPECT_TRUE(DrawnHolds(page, "Ouvrir</a>]")) << page;
  EXPECT_FALSE(FileExists(root + "HTML/bouton.class"));
  // With the class: the applet, attributes quoted and escaped, its class
  // copied beside the pages.
  WriteBytes(work + "SYSTEM.VRN/bouton.class", "classe");
  // The label holds & and quotes, and the expected object tag shows them escaped as &amp; and
  // &quot;.
  page = Run(TOut::Web, "<<BTN(R&D \"1\"|JI(`Guide.hlp',Options))>>");
  EXPECT_EQ(page, "\r\n<object code=\"bouton.class\" id=\"bouton\" width=\"50\" height=\"26\">"
                  "<param name=\"label\" value=\"R&amp;D &quot;1&quot;\" />\r\n"
                  "<param name=\"url\" value=\"options.htm\" />\r\n</object>\r\n");
  EXPECT_EQ(ReadBytes(root + "HTML/bouton.class"), "classe");
  // A preview (no-applet flag) and HTML Help keep the other forms.
  EngineLists().NoApplet = true;
  html.clear();
  CompileTopicText(state);
  EXPECT_FALSE(DrawnHolds(html, "bouton.class"));
}

TEST_F(DrawnObjects, AnAppletClassIsCopiedAndListedOrTheLogSaysItIsMissing) {
  Use(TOut::HtmlHelp);
  context.Errors.clear();
  EXPECT_FALSE(PublishAppletClass("VRNMarquee"));
  ASSERT_EQ(context.Errors.size(), 1u);
  EXPECT_TRUE(DrawnHolds(context.Errors[0], "VRNMarquee.class")) << context.Errors[0];
  EXPECT_EQ(HtmlHelpProjectFiles().Count(), 0);
  WriteBytes(work + "SYSTEM.VRN/VRNMarquee.class", "classe");
  // Two successful calls copy the file into HTMLHELP/html but list it in the project only once.
  EXPECT_TRUE(PublishAppletClass("VRNMarquee"));
  EXPECT_TRUE(PublishAppletClass("VRNMarquee"));
  EXPECT_EQ(ReadBytes(root + "HTMLHELP/html/VRNMarquee.class"), "classe");
  EXPECT_EQ(HtmlHelpProjectFiles().Count(), 1);
  EXPECT_EQ(HtmlHelpProjectFiles()[0], "html/VRNMarquee.class");
}

// One video file goes through every output. Each case gives the four flags, the exact output and
// the copy expected under the root.
TEST_F(DrawnObjects, AVideoIsCopiedAndPlayedInEachOutput) {
  const std::string video = dir / "demo.avi";
  WriteBytes(video, "RIFF video");
  struct {
    TOut out;
    std::string flags, written, copy;
  } cases[] = {
      {TOut::Web, "0,1,1,0",
       "<embed src=\"demo.avi\" width=\"320\" height=\"240\" autoplay=\"true\" loop=\"false\" controls=\"true\" />",
       "HTML/demo.avi"},
      {TOut::HtmlHelp, "1,0,0,1",
       "<embed src=\"demo.avi\" width=\"320\" height=\"240\" autoplay=\"false\" loop=\"true\" controls=\"false\" />",
       "HTMLHELP/html/demo.avi"},
      {TOut::WinHelp, "0,0,1,0", "\\{mci , demo.avi\\} ", "HLP32/demo.avi"},
      {TOut::WinHelp, "1,1,0,1", "\\{mci EXTERNAL PLAY REPEAT NOPLAYBAR, demo.avi\\} ", "HLP32/demo.avi"},
      {TOut::Word, "0,1,1,0", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.out, "<<AVI(320,240," + video + "," + c.flags + ")>>"), c.written) << c.flags;
    if (!c.copy.empty()) {
      EXPECT_EQ(ReadBytes(root + c.copy), "RIFF video") << c.copy;
    }
  }
  // The HTML Help case made demo.avi the first project file.
  EXPECT_EQ(HtmlHelpProjectFiles().IndexOf("html/demo.avi"), 0);
  // Both WinHelp runs add the video to the baggage list, which Run does not clear. One upper-cased
  // entry shows it is listed once.
  EXPECT_EQ(WinHelpLists().BaggageBitmapNames, std::vector<std::string>{"DEMO.AVI"});
  // A video that is not there writes nothing and is named in the log; a
  // blank argument writes nothing.
  context.Errors.clear();
  // A missing video writes nothing, leaves exactly one error naming it and copies nothing.
  EXPECT_EQ(Run(TOut::Web, "<<AVI(320,240,absent.avi,0,1,1,0)>>"), "");
  ASSERT_EQ(context.Errors.size(), 1u);
  EXPECT_TRUE(DrawnHolds(context.Errors[0], "absent.avi"));
  EXPECT_FALSE(FileExists(root + "HTML/absent.avi"));
  // Both the empty and the all-blank argument write nothing, in Web and in WinHelp.
  for (const std::string blank : {"", "  "}) {
    EXPECT_EQ(Run(TOut::Web, "<<AVI(" + blank + ")>>"), "");
    EXPECT_EQ(Run(TOut::WinHelp, "<<AVI(" + blank + ")>>"), "");
  }
}

// A web page holding every drawn object, a button picture and a video, read
// by the independent checkers.
TEST_F(DrawnObjects, AWebPageWithThePicturesAndTheVideoPassesTheCheckers) {
  // The page combines every drawn object and the video in one body compiled with drawn objects.
  const std::string video = dir / "demo.avi";
  WriteBytes(video, "RIFF video");
  const std::string body = Run(TOut::Web,
                               "<<WDG(24,G,4,255,255,255,74)>> <<FIG(1,255,0,0,4,40,20)>>\r\n<<3DS(200,4,0,0,255)>>\r\n" +
                                   kCbt + " <<BTN(R&D \"1\"|JI(`Guide.hlp',Options))>>\r\n<<AVI(320,240," + video +
                                   ",0,1,1,0)>>\r\nFin",
                               true);
  ASSERT_TRUE(DrawnHolds(body, "<embed")) << body;
  // The page is written into the HTML folder beside the pictures and the video, so its relative
  // references resolve. Its charset is utf-8, hence the AnsiToUtf8 conversion of the body.
  const std::string page = root + "HTML/page.html";
  WriteBytes(page, "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Objets</title>"
                   "</head><body>\n<p>" + AnsiToUtf8(body) + "</p>\n</body></html>\n");
  // CheckPageWithValidators returns false when neither checker is available, and the test then
  // reports that instead of passing silently.
  if (!CheckPageWithValidators(page, body)) {
    VARNEL_CHECKER_MISSING() << "neither tidy nor the vnu validator is installed";
  }
}

}  // namespace

namespace {

// `command -v` exits with 0 only when the shell finds the command.
bool DrawnCheckerInstalled(const std::string& name) { return RunCapture("command -v " + name).exitCode == 0; }

// The images of a PDF as pdfimages lists them (masks left out).
int PdfImageCount(const std::string& pdf) {
  // The output is split into lines, and each line containing " image " counts once. A last line
  // without a newline is still examined before the loop breaks.
  const TCommandResult r = RunCapture("pdfimages -list " + ShellQuote(pdf));
  int count = 0;
  std::size_t start = 0;
  while (start < r.output.size()) {
    const std::size_t end = r.output.find('\n', start);
    const std::string line = r.output.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (line.find(" image ") != std::string::npos) ++count;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return count;
}

// One topic holding every drawn object, published once for each output.
const std::string kEveryObject = "Objets : <<WDG(24,G,4,255,255,255,74)>> <<FIG(1,255,0,0,4,40,20)>>\r\n"
                                 "<<3DS(200,4,0,0,255)>>\r\n" + kCbt +
                                 " <<BTN(Fermer|JI(`Guide.hlp',Options))>>\r\nFin";

// Needs three external tools; when one is missing the test reports which package provides it.
TEST_F(DrawnObjects, APublicationWithEveryObjectCompilesToHtmlHelpAndShowsItsPicturesInWord) {
  if (!DrawnCheckerInstalled("chmcmd") || !DrawnCheckerInstalled("soffice") || !DrawnCheckerInstalled("pdfimages")) {
    VARNEL_CHECKER_MISSING() << "chmcmd (Debian fp-utils), soffice (libreoffice-writer-nogui) or pdfimages "
                                "(poppler-utils) is not installed";
  }
  // HTML Help: the page, its pictures and the project that lists them.
  const std::string page = Run(TOut::HtmlHelp, kEveryObject, true);
  ASSERT_TRUE(DrawnHolds(page, "<img")) << page;
  const std::string help = root + "HTMLHELP/";
  WriteBytes(help + "html/page.htm", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                     "charset=windows-1252\"><title>Objets</title></head><body>\r\n" + page +
                                         "\r\n</body></html>\r\n");
  // The project lists the page and then every file registered while publishing, pictures included.
  std::string files = "html/page.htm\r\n";
  for (int i = 0; i < HtmlHelpProjectFiles().Count(); ++i) files += HtmlHelpProjectFiles()[i] + "\r\n";
  EXPECT_GE(HtmlHelpProjectFiles().Count(), 4) << files;  // four pictures; the button is the viewer's control
  WriteBytes(help + "objets.hhp", "[OPTIONS]\r\nCompiled file=objets.chm\r\nDefault topic=html/page.htm\r\n"
                                  "Language=0x40c French (France)\r\nTitle=Objets\r\n\r\n[FILES]\r\n" + files);
  // chmcmd runs inside the HTMLHELP folder so the project's relative paths resolve, and 2>&1 puts
  // its messages into the captured output that is searched.
  const TCommandResult chm = RunCapture("cd " + ShellQuote(help) + " && chmcmd objets.hhp 2>&1");
  EXPECT_EQ(chm.exitCode, 0) << chm.output;
  EXPECT_EQ(chm.output.find("Error:"), std::string::npos) << chm.output;
  EXPECT_EQ(chm.output.find("does not exist"), std::string::npos) << chm.output;
  // chmls lists the compiled file with a leading slash on each path, so every registered file must
  // appear inside it.
  const TCommandResult listed = RunCapture("chmls list " + ShellQuote(help + "objets.chm"));
  for (int i = 0; i < HtmlHelpProjectFiles().Count(); ++i)
    EXPECT_TRUE(DrawnHolds(listed.output, "/" + HtmlHelpProjectFiles()[i])) << HtmlHelpProjectFiles()[i] << "\n"
                                                                            << listed.output;

  // Word RTF: LibreOffice reads the five embedded pictures.
  const std::string rtf = Run(TOut::Word, kEveryObject);
  TempDir office;
  WriteBytes(office / "objets.rtf",
             "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n" + rtf + "\r\n}");
  // The conversion runs headless with a profile inside the temporary folder, so it starts from an
  // empty profile of its own.
  const TCommandResult converted =
      RunCapture("cd " + ShellQuote(office.Path()) + " && soffice --headless --norestore -env:UserInstallation=file://" +
                 office.Path() + "profil --convert-to pdf --outdir out objets.rtf 2>&1");
  ASSERT_TRUE(FileExists(office / "out/objets.pdf")) << converted.output;
  // Five pictures are expected, one per object in the topic, and the pdfimages listing is printed
  // on failure.
  EXPECT_EQ(PdfImageCount(office / "out/objets.pdf"), 5) << RunCapture("pdfimages -list " + ShellQuote(office / "out/objets.pdf")).output;
}

}  // namespace
