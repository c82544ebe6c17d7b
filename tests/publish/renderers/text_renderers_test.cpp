// The renderers of formatted text and pictures, through the code interpreter.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <cstdlib>

#include "common/checkers.h"
#include "../engine/compile_fixture.h"
#include "platform/external_check.h"
#include "services/text/encoding.h"
#include "publish/engine/editor_previews.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/font_runs.h"
#include "publish/renderers/image_export.h"
#include "publish/renderers/paragraph_formats.h"
#include "publish/renderers/picture_frames.h"
#include "publish/renderers/pictures.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/markup/markup_grammar.h"

namespace {

bool ContainsPiece(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts non-overlapping matches, because the search restarts after each match: "aa" in "aaa"
// counts once.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The top-left pixel gets its own colour, so a test can see whether that one pixel became
// transparent while the rest stayed opaque.
QImage Filled(int width, int height, QRgb corner, QRgb rest) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(rest);
  image.setPixel(0, 0, corner);
  return image;
}

// The renderers of this unit installed for one test, the output root in a
// temporary folder, names sanitised as the composition root has them.
struct Renderers : CompileFixture {
  TempDir dir;
  std::string root = dir / "projet/";
  std::string pictures = dir / "images/";
  // Member initialisers run before the constructor body, so this captures the publication root in
  // force before the fixture replaces it; the destructor restores it.
  std::string previousRoot = PublicationRoot();
  // Each renderer is bound to its markup code for the fixture's lifetime, so Compile reaches these
  // functions.
  TTestRenderer fnt{mk::FNT, [](TCompileState& s, TRenderRequest& r) { return RenderFontRun(s, r.Arguments); }};
  TTestRenderer align{mk::Align,
                      [](TCompileState& s, TRenderRequest& r) { return RenderParagraphAlign(s, r.Body, r.Class); }};
  TTestRenderer spacing{mk::Spacing,
                        [](TCompileState& s, TRenderRequest& r) { return RenderParagraphSpacing(s, r.Body); }};
  TTestRenderer indent{mk::Indent,
                       [](TCompileState& s, TRenderRequest& r) { return RenderParagraphIndents(s, r.Body); }};
  TTestRenderer frame{mk::Frame, [](TCompileState& s, TRenderRequest& r) { return RenderFrameBorder(s, r.Body); }};
  TTestRenderer bmp{mk::BMP, [](TCompileState& s, TRenderRequest& r) { return RenderPicture(s, r.Arguments); }};
  TTestRenderer p256{mk::P256, [](TCompileState& s, TRenderRequest& r) { return RenderPicture256(s, r.Arguments); }};

  // The image name lists, forced picture types and engine lists live outside the fixture and would
  // carry over between tests, so they are cleared here. Debug mode is on so that a missing picture
  // is logged.
  Renderers() {
    ForceFolder(root);
    ForceFolder(pictures);
    SetPublicationRoot(root);
    SetImageNameSanitizer(&SafeImageNames());
    ClearOutputImageNames();
    ForcedPictureTypes().Clear();
    ResetEngineLists(state);
    ClearWinHelpBuildLists();
    state.DebugMode = true;
  }
  ~Renderers() override {
    SetImageNameSanitizer(nullptr);
    ClearOutputImageNames();
    ForcedPictureTypes().Clear();
    SetPublicationRoot(previousRoot);
  }
  // A failed save only marks the test as failed; the path is still returned.
  std::string Picture(const std::string& name, const QImage& image, const char* format) {
    const std::string path = pictures + name;
    EXPECT_TRUE(SaveImageFile(path, image, format)) << path;
    return path;
  }
};

// ---------------------------------------------------------------- paragraph formats

TEST_F(Renderers, ParagraphCodesGiveTheirRtfAndHtmlForms) {
  // RETRAIT values come out at about 567 RTF units each, with fractions dropped toward zero: 1.5
  // gives 850, -0.5 gives -283 and 2 gives 1134. In ESPACE, the entry "x" and an empty field both
  // come out as 0.
  struct Case {
    TOut out;
    const char* markup;
    const char* expected;
  } cases[] = {
      {TOut::WinHelp, "<<ALIGNE : ,Centr\xE9>>", "\\qc\r\n"},
      {TOut::WinHelp, "<<ALIGNE : ,Justifi\xE9>>", "\\qj\r\n"},
      {TOut::WinHelp, "<<ESPACE : 6,12,6 >>", "\\sb60\\sl240\\sa60\r\n"},
      {TOut::WinHelp, "<<ESPACE : x,,6 >>", "\\sb0\\sl0\\sa60\r\n"},
      {TOut::WinHelp, "<<RETRAIT : 1.5,-0.5,0 >>", "\\li850\\fi-283\\ri0\r\n"},
      {TOut::WinHelp, "<<RETRAIT : ,,2 >>", "\\li0\\fi0\\ri1134\r\n"},
      {TOut::WinHelp, "<<CADRE : Haut,Double>>", "\\brdrdb\\brdrt "},
      {TOut::WinHelp, "<<CADRE : Boite,Normale>>", "\\brdrs\\box "},
      {TOut::WinHelp, "<<CADRE : Gauche,Pointill\xE9" "e>>", "\\brdrdot\\brdrl "},
      {TOut::Web, "<<ALIGNE : ,Centr\xE9>>x", "<p class=\"p-center\">"},
      {TOut::Web, "<<ALIGNE : note,Droite>>x", "<p class=\"p-right note\">"},
  };
  for (const Case& c : cases) EXPECT_TRUE(ContainsPiece(Compile(c.out, c.markup), c.expected)) << c.markup;
  // Web output ignores the three RTF-only codes.
  EXPECT_EQ(Compile(TOut::Web, "<<ESPACE : 6,12,6 >><<RETRAIT : 1,1,1 >><<CADRE : Haut,Double>>"), "");
}

TEST_F(Renderers, ClassAlignmentOpensTheClassFontUntilTheParagraphEnds) {
  // The fixture's style sheet gives every class Verdana 10 bold.
  const std::string rtf = Compile(TOut::WinHelp, "<<ALIGNE : note,Gauche>>texte<<\xB6>>");
  // \fs20 is the class font's size in half points, and the group opened here is closed before \par
  // once the paragraph ends.
  EXPECT_TRUE(ContainsPiece(rtf, "{\\f0\\fs20\\ul0\\strike0\\b\\i0 \\ql\r\n")) << rtf;
  EXPECT_TRUE(ContainsPiece(rtf, "texte}\\par\\pard")) << rtf;
}

// setlocale's returned pointer may be overwritten by the next call, so the name is copied before
// the locale is switched, and restored afterwards.
TEST_F(Renderers, IndentsAreReadWithAFullStopWhateverTheLocaleAndRefuseText) {
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  const std::string previous = saved != nullptr ? saved : "C";
  std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");  // a decimal comma where the locale exists
  // If the French locale is missing, setlocale fails and the check runs in the current locale. 0.5
  // gives 283 either way.
  EXPECT_TRUE(ContainsPiece(Compile(TOut::WinHelp, "<<RETRAIT : 0.5,0,0 >>"), "\\li283\\fi0\\ri0"));
  std::setlocale(LC_NUMERIC, previous.c_str());
  // Extra fields, a unit suffix and an overflowing number are each refused. Failed and the error
  // list are reset first, so that exactly one error is attributed to each input.
  for (const char* bad : {"<<RETRAIT : 1,5,abc,0 >>", "<<RETRAIT : 1cm,0,0 >>", "<<RETRAIT : 1e400,0,0 >>"}) {
    state.Failed = false;
    context.Errors.clear();
    const std::string rtf = Compile(TOut::WinHelp, bad);
    EXPECT_FALSE(ContainsPiece(rtf, "\\li")) << bad;
    EXPECT_TRUE(state.Failed) << bad;
    EXPECT_EQ(context.Errors.size(), 1u) << bad;
  }
}

// ---------------------------------------------------------------- font runs

TEST_F(Renderers, FontRunsInHtml) {
  // A field of "-" leaves that setting alone. The colour's bytes are written in reverse order,
  // $0000FF becoming #FF0000. A style of U and S alone gives no tag, text is escaped, and a
  // "name." prefix gives a class.
  struct Case {
    const char* markup;
    const char* expected;
  } cases[] = {
      {"<<FNT(-,-,-,G:Important)>>", "<strong>Important</strong>"},
      {"<<FNT(-,-,-,I:mot)>>", "<em>mot</em>"},
      {"<<FNT(Arial,14,$0000FF,GI:Titre)>>",
       "<span style=\"font : italic bold 14pt Arial;color : #FF0000;\">Titre</span>"},
      {"<<FNT(-,-,-,US:rien)>>", "rien"},
      {"<<FNT(-,268,-,-:petit)>>", "<span style=\"font-size:12pt;\">petit</span>"},
      {"<<FNT(-,-,-,G:a<b & \"c\")>>", "<strong>a&lt;b &amp; &quot;c&quot;</strong>"},
      {"<<FNT(note.-,-,-,-:classe)>>", "<span class=\"note\">classe</span>"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(TOut::Web, c.markup), c.expected) << c.markup;
  // An open bold run is closed by FNT(END).
  EXPECT_EQ(Compile(TOut::Web, "<<FNT(-,-,-,G)>>x<<FNT(END)>>"), "<strong>x</strong>");
}

// A run with no text stays open, keeping its font state, until FNT(END) closes the group.
TEST_F(Renderers, FontRunsInRtf) {
  // An open run: the font state is kept and the group closed by FNT(END).
  EXPECT_EQ(Compile(TOut::WinHelp, "<<FNT(Arial,12,-,-)>>x<<FNT(END)>>"), "{\\f0\\fs24\\ul0\\strike0\\b0\\i0 x}");
  EXPECT_TRUE(state.FontRunStack.empty());
  EXPECT_EQ(RenderFontRun(state, "Arial,12,-,G"), "{\\f0\\fs24\\ul0\\strike0\\b\\i0 ");
  EXPECT_EQ(state.FontRunStack.size(), 1u);
  EXPECT_EQ(state.CurrentFontState, "\\f0\\fs24\\ul0\\strike0\\b\\i0");
  // The lists are cleared here so that the run left open above does not wrap the cases below.
  // Arial and the two colours used in the cases are registered afresh from this point.
  ResetEngineLists(state);
  struct Case {
    const char* markup;
    const char* expected;
  } cases[] = {
      {"<<FNT(Arial,268,-,-:a)>>", "{\\f0\\fs24\\ul0\\strike0\\b0\\i0 a}"},
      // Group delimiters and backslashes of the run text stay text.
      {"<<FNT(-,-,-,G:a{b}c\\d)>>", "{\\ul0\\strike0\\b\\i0 a\\{b\\}c\\\\d}"},
      {"<<FNT(-,-,-,-:\xE9t\xE9)>>", "{\\ul0\\strike0\\b0\\i0 \\'e9t\\'e9}"},
      // Foreground and background colours join the colour list after black,
      // which is colour 1 of the table (colour 0 is the automatic colour).
      {"<<FNT(-,-,$0000FF&$00FF00,UISG:c)>>", "{\\cf2\\cb3\\highlight3\\ul\\strike\\b\\i c}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(TOut::WinHelp, c.markup), c.expected) << c.markup;
  // Long control words are kept whole in an open run's font state.
  Compile(TOut::WinHelp, "<<FNT(Times New Roman,36,$123456&$654321,UISG)>>");
  // Arial already holds \f0, so Times New Roman takes \f1. 36 points is 72 half points, and the
  // two new colours follow 2 and 3 as 4 and 5.
  EXPECT_EQ(state.CurrentFontState, "\\f1\\fs72\\cf4\\cb5\\highlight5\\ul\\strike\\b\\i");
}

// With text, the span closes itself and OpenRuns stays empty. Without text, its closing tags are
// queued on OpenRuns. Opening tags are in upper case and closing tags in lower case, and a CR LF
// becomes <br>.
TEST_F(Renderers, EditorFontSpansCloseWhatTheyOpen) {
  EXPECT_EQ(RenderEditorFontSpan(state, "lien.-,-,-,GI:a\r\nb"), "<span class=\"lien\"><STRONG><EM>a<br>b</em></strong></span>");
  EXPECT_TRUE(state.OpenRuns.empty());
  EXPECT_EQ(RenderEditorFontSpan(state, "-,-,-,G"), "<STRONG>");
  EXPECT_EQ(state.OpenRuns, std::vector<std::string>{"</strong>"});
}

// ---------------------------------------------------------------- object pictures, hotspots, macros

TEST_F(Renderers, ObjectPicturesAreSharedAndNumberedPastExistingFilesInPreviews) {
  // The same object text gives back the same name with existed set. The counter is shared across
  // outputs, so the Word bitmap after obj0 and obj1 is obj2. Web bitmaps sit at the root, and Word
  // ones under rtf/.
  Use(TOut::Web);
  bool existed = true;
  const std::string first = GetObjectImageName("BTN(a)", existed);
  EXPECT_FALSE(existed);
  EXPECT_EQ(first, root + "HTML/obj0.png");
  EXPECT_EQ(GetObjectImageName("BTN(a)", existed), first);
  EXPECT_TRUE(existed);
  EXPECT_EQ(GetObjectImageName("BTN(b)", existed), root + "HTML/obj1.png");
  EXPECT_EQ(GetObjectBitmapPath("BTN(b)"), root + "obj1.bmp");
  Use(TOut::Word);
  EXPECT_EQ(GetObjectBitmapPath("BTN(c)"), root + "rtf/obj2.bmp");
}

TEST_F(Renderers, WinHelpHotspotsAndMacros) {
  // A macro that leads nowhere keeps the picture plain.
  EXPECT_EQ(MakeWinHelpImageHotspot("/x/Bouton.BMP", ";"), "\\{bmc Bouton.BMP \\}");
  // A leading ";" is dropped. The topic argument is lower-cased, accents are removed, and spaces
  // and apostrophes become "_".
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {";JI(`',`Mon sujet')", "JI(`',`mon_sujet')"},
      {"PI(`',`d\xE9j\xE0 vu')", "PI(`',`deja_vu')"},
      {"JI(`a.hlp',`l'\xE9t\xE9')", "JI(`a.hlp',`l_ete')"},
  };
  for (const Case& c : cases) {
    std::string macro = c.in;
    NormalizeWinHelpMacro(macro);
    EXPECT_EQ(macro, c.out) << c.in;
  }
  std::string macro = "ExtractFile(`a.txt')";
  NormalizeWinHelpMacro(macro);
  // ExtractFile marks the second DLL as used.
  EXPECT_TRUE(WinHelpLists().SecondDllUsed);
  Use(TOut::WinHelp);
  PublishState().Use32BitCompiler = true;
  EXPECT_EQ(DllWindow(TDllWindowSide::Right, "SCHLP", "a b"), "\\{ewr TEBRX32.DLL,SCHLP,a b \\}");
}

// BeginPreview empties the object picture list and turns applets off. During the preview, obj0
// exists on disk, so the next name skips to obj1. Only ResetEngineLists, not EndPreview, brings
// the applets back and clears the fragments.
TEST_F(Renderers, APreviewKeepsAppletsOutUntilTheNextRunResetsTheLists) {
  Use(TOut::Web);
  bool existed = false;
  GetObjectImageName("BTN(a)", existed);
  BeginPreview();
  EXPECT_TRUE(EngineLists().NoApplet);
  EXPECT_TRUE(EngineLists().ObjectPictures.empty());  // the outermost preview starts empty
  // While previewing, a number whose picture already exists is skipped.
  WriteBytes(root + "HTML/obj0.png", "x");
  EXPECT_EQ(GetObjectImageName("BTN(b)", existed), root + "HTML/obj1.png");
  EndPreview();
  state.Fragments = {"reste"};
  ResetEngineLists(state);  // what every publication does first
  EXPECT_FALSE(EngineLists().NoApplet);
  EXPECT_TRUE(EngineLists().ObjectPictures.empty());
  EXPECT_TRUE(state.Fragments.empty());
}

// Each output gives the same log line, and nothing is written. With debug mode off, the error goes
// unlogged and the HTML folder is never created.
TEST_F(Renderers, AMissingPictureWritesNothingAndIsLoggedInDebugMode) {
  for (TOut out : {TOut::Web, TOut::WinHelp, TOut::Word}) {
    context.Errors.clear();
    EXPECT_EQ(Compile(out, "<<BMP(C,absente.png)>>"), "");
    ASSERT_EQ(context.Errors.size(), 1u);
    EXPECT_EQ(context.Errors[0], "BMP(C,absente.png) => absente.png introuvable");
  }
  state.DebugMode = false;
  context.Errors.clear();
  EXPECT_EQ(Compile(TOut::Web, "<<BMP(C,absente.png)>>"), "");
  EXPECT_TRUE(context.Errors.empty());
  EXPECT_FALSE(DirectoryExists(root + "HTML"));
}

// ---------------------------------------------------------------- pictures in pages

TEST_F(Renderers, PicturesInWebPages) {
  // The size is read from the file, and the picture is copied byte for byte into HTML/.
  const std::string photo = Picture("photo.png", Filled(40, 30, 0xFF0000FF, 0xFFFFFFFF), "PNG");
  EXPECT_EQ(Compile(TOut::Web, "<<BMP(C," + photo + ")>>"),
            "<img src=\"photo.png\" width=\"40\" height=\"30\" alt=\"\" title=\"\" />");
  EXPECT_EQ(ReadBytes(root + "HTML/photo.png"), ReadBytes(photo));  // copied unchanged
  // "@200x0" sets the width to 200 and keeps the file's height of 30. Quotes are dropped from the
  // alt text and "&" is escaped; a right-aligned picture also asks for a clearing break.
  const std::string right = Compile(TOut::Web, "<<BMP(D@200x0," + photo + ",,Une \"vue\" & plus)>>");
  EXPECT_EQ(right,
            "<img src=\"photo.png\" width=\"200\" height=\"30\" alt=\"Une vue &amp; plus\" title=\"Une vue &amp; "
            "plus\" class=\"img-right-vr\" />");
  EXPECT_TRUE(state.ClearingBreak);
  // Rows of pictures.
  const std::string puce = Picture("puce.bmp", Filled(8, 8, 0xFF000000, 0xFFFF0000), "BMP");
  // 2 and 3 give six copies in two rows, with a single break between them, each copy carrying the
  // extra class "cadre".
  const std::string rows = Compile(TOut::Web, "<<BMP(G.cadre," + puce + ",,,,2,3)>>");
  EXPECT_EQ(Count(rows, "<img src=\"puce.png\""), 6);
  EXPECT_EQ(Count(rows, "<br />"), 1);
  EXPECT_EQ(Count(rows, "class=\"img-left-vr cadre\""), 6);
  // HTML Help pages lie beside their pictures.
  const std::string help = Compile(TOut::HtmlHelp, "<<256(C," + photo + ")>>");
  EXPECT_EQ(help, "<img src=\"photo.png\" width=\"40\" height=\"30\" alt=\"\" title=\"\" />");
  EXPECT_TRUE(FileExists(root + "HTMLHELP/html/photo.png"));
  EXPECT_GE(HtmlHelpProjectFiles().IndexOf("html/photo.png"), 0);
}

TEST_F(Renderers, PicturesInWinHelpAndWordRtf) {
  const std::string bmp = Picture("Carte.bmp", Filled(20, 10, 0xFF00FF00, 0xFF0000FF), "BMP");
  const std::string png = Picture("vue.png", Filled(20, 10, 0xFF00FF00, 0xFF0000FF), "PNG");
  // WinHelp picture names are upper-cased, and the PNG is converted to a BMP that goes into hlp16.
  EXPECT_EQ(Compile(TOut::WinHelp, "<<BMP(D," + bmp + ")>>"), "\\{bmr CARTE.BMP \\}");
  EXPECT_EQ(Compile(TOut::WinHelp, "<<BMP(C," + png + ",,,,2)>>"), "\\{bmc VUE.BMP \\}\\line\\{bmc VUE.BMP \\}");
  // The bitmap made for WinHelp goes into the WinHelp output folder, not beside the author's picture.
  EXPECT_TRUE(FileExists(root + "hlp16/VUE.BMP"));
  EXPECT_FALSE(FileExists(pictures + "VUE.BMP"));
  EXPECT_EQ(WinHelpLists().Bitmaps, (std::vector<std::string>{"CARTE.BMP", "VUE.BMP"}));
  PublishState().Use32BitCompiler = true;
  const std::string word = Compile(TOut::Word, "<<BMP(C," + png + ")>>");
  // Each pixel becomes 15 units of goal size: 20 by 10 pixels gives 300 by 150. The data follows
  // as hexadecimal.
  EXPECT_EQ(word.rfind("{\\pict\\pngblip\\picw20\\pich10\\picwgoal300\\pichgoal150\r\n89504e47", 0), 0u) << word;
}

// The two frames are joined side by side into one strip, so the strip is twice as wide. The first
// frame's delay is written rounded down to a multiple of 10 ms, and the strip's lower-cased path
// goes into the baggage list.
TEST_F(Renderers, AnimatedGifsInWinHelp) {
  const std::string gif = pictures + "anim.gif";
  CopyFileForced(TestDataDir() + "publish/anim.gif", gif);
  const std::vector<TPictureFrame> frames = ReadPictureFrames(gif);
  ASSERT_EQ(frames.size(), 2u);
  Use(TOut::WinHelp);
  PublishState().UseExtensionDll = PublishState().Use32BitCompiler = true;
  state.Source = "<<BMP(C," + gif + ")>>";
  rtf.clear();
  CompileTopicText(state);
  EXPECT_EQ(rtf, "\\{ewc TEBRX32.DLL,VWHLP,ANIM.BMP 2 " + std::to_string(frames[0].DelayMs / 10 * 10) + " \\}");
  const QImage strip(QString::fromStdString(root + "hlp32/ANIM.BMP"));
  EXPECT_EQ(strip.width(), 2 * frames[0].Image.width());
  EXPECT_EQ(strip.pixelColor(0, 0), frames[0].Image.pixelColor(0, 0));
  EXPECT_EQ(strip.pixelColor(strip.width() - 1, 0), frames[1].Image.pixelColor(0, 0));
  EXPECT_TRUE(WinHelpLists().SecondDllUsed);
  EXPECT_EQ(WinHelpLists().Baggage, std::vector<std::string>{AnsiLowerCase(root + "hlp32/ANIM.BMP")});
  // Without the extension DLL only the first frame is shown.
  DeleteFile(root + "hlp32/ANIM.BMP");
  PublishState().UseExtensionDll = false;
  rtf.clear();
  CompileTopicText(state);
  EXPECT_EQ(rtf, "\\{bmc ANIM.BMP \\}");
  EXPECT_EQ(QImage(QString::fromStdString(root + "hlp32/ANIM.BMP")).width(), frames[0].Image.width());
}

// ---------------------------------------------------------------- image export

TEST_F(Renderers, ExportNamesTransparencyAndFormats) {
  Use(TOut::Web);
  struct Case {
    std::string name;
    QImage image;
    std::string forced;  // forced output type, empty for the project's (PNG)
    std::string output;
    bool transparent;
  } cases[] = {
      {"Mon Image+1.BMP", Filled(32, 32, 0xFF00FF00, 0xFFFF0000), "", "mon_image_1.png", true},
      {"thumbnail_a.bmp", Filled(32, 32, 0xFF00FF00, 0xFFFF0000), "", "thumbnail_a.png", false},
      {"large.bmp", Filled(64, 10, 0xFF00FF00, 0xFFFF0000), "", "large.png", false},
      {"anim.bmp", Filled(16, 16, 0xFF00FF00, 0xFFFF0000), ".gif", "anim.gif", true},
      {"photo.bmp", Filled(80, 60, 0xFF00FF00, 0xFFFF0000), ".jpg", "photo.jpg", false},
  };
  for (const Case& c : cases) {
    const std::string source = Picture(c.name, c.image, "BMP");
    if (!c.forced.empty()) ForcedPictureTypes().SetValues(AnsiLowerCase(c.name), c.forced);
    int width = 0, height = 0;
    EXPECT_TRUE(PublishImage(source, width, height));
    EXPECT_EQ(width, c.image.width()) << c.name;
    const std::string target = root + "HTML/" + c.output;
    EXPECT_EQ(GetPublishedImagePath(source), target) << c.name;
    const QImage written(QString::fromStdString(target));
    ASSERT_FALSE(written.isNull()) << c.name;
    // Qt reports JPEG files as "jpeg", so the ".jpg" extension is mapped to it before the formats
    // are compared.
    EXPECT_EQ(QImageReader::imageFormat(QString::fromStdString(target)).toStdString(), ExtractFileExt(c.output).substr(1) == "jpg" ? "jpeg"
                                                                                            : ExtractFileExt(c.output).substr(1))
        << c.name;
    EXPECT_EQ(qAlpha(written.pixel(0, 0)) == 0, c.transparent) << c.name;
    if (c.transparent) {
      EXPECT_EQ(qAlpha(written.pixel(1, 1)), 255) << c.name;
    }
    // The output takes the source's date; the next test relies on this to skip unchanged pictures.
    EXPECT_FALSE(FileDatesDiffer(source, target)) << c.name;
  }
  // An independent reader agrees on the PNG files.
  if (std::system("command -v pngcheck >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("pngcheck -q '" + root + "HTML/mon_image_1.png' '" + root + "HTML/large.png'").c_str()), 0);
  }
}

TEST_F(Renderers, AnUnchangedPictureIsNotWrittenAgain) {
  Use(TOut::Web);
  const std::string bmp = Picture("pic.bmp", Filled(10, 10, 0xFF000000, 0xFFFFFFFF), "BMP");
  ForcedPictureTypes().SetValues("pic.bmp", ".gif");  // GIF targets too
  const std::string png = Picture("copie.png", Filled(10, 10, 0xFF000000, 0xFFFFFFFF), "PNG");
  int w = 0, h = 0;
  for (const std::string& source : {bmp, png}) {
    PublishImage(source, w, h);
    const std::string target = GetPublishedImagePath(source);
    ASSERT_TRUE(FileExists(target)) << target;
    // A marker with the source's date: a second publication leaves it.
    WriteBytes(target, "marqueur");
    CopyFileDate(target, source);
    PublishImage(source, w, h);
    EXPECT_EQ(ReadBytes(target), "marqueur") << target;
    EXPECT_EQ(w, 10);
  }
  EXPECT_EQ(GetPublishedImagePath(bmp), root + "HTML/pic.gif");
}

// Truncated files, an empty file and a BMP header followed only by 0xFF bytes each still give
// true, write no output and log exactly one error.
TEST_F(Renderers, DamagedPicturesLeaveNoOutputAndALogLine) {
  Use(TOut::Web);
  const std::string good = Picture("ok.png", Filled(10, 10, 0xFF000000, 0xFFFFFFFF), "PNG");
  const std::string png = ReadBytes(good);
  const std::string bmp = ReadBytes(Picture("ok.bmp", Filled(10, 10, 0xFF000000, 0xFFFFFFFF), "BMP"));
  const std::string jpg = ReadBytes(Picture("ok.jpg", Filled(10, 10, 0xFF000000, 0xFFFFFFFF), "JPEG"));
  const std::string gif = ReadBytes(TestDataDir() + "publish/anim.gif");
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cassee.png", png.substr(0, 40)},
      {"cassee.bmp", bmp.substr(0, 60)},
      {"cassee.jpg", jpg.substr(0, 30)},
      {"cassee.gif", gif.substr(0, 20)},
      {"vide.png", ""},
      {"faux.bmp", "BM" + std::string(60, '\xFF')},
  };
  for (const auto& c : cases) {
    context.Errors.clear();
    WriteBytes(pictures + c.name, c.bytes);
    int w = 1, h = 1;
    EXPECT_TRUE(PublishImage(pictures + c.name, w, h));
    EXPECT_FALSE(FileExists(GetPublishedImagePath(pictures + c.name))) << c.name;
    EXPECT_EQ(context.Errors.size(), 1u) << c.name;
  }
}

// "vue a" and "vue-a" both fold to "vue_a", so the second picture gets "_2" and keeps its own
// bytes.
TEST_F(Renderers, PicturesWhoseNamesFoldToOneKeepTheirOwnFiles) {
  Use(TOut::Web);
  const std::string a = Picture("vue a.png", Filled(4, 4, 0xFF000000, 0xFF000000), "PNG");
  const std::string b = Picture("vue-a.png", Filled(5, 5, 0xFFFFFFFF, 0xFFFFFFFF), "PNG");
  const std::string page = Compile(TOut::Web, "<<BMP(C," + a + ")>><<BMP(C," + b + ")>>");
  EXPECT_TRUE(ContainsPiece(page, "src=\"vue_a.png\" width=\"4\"")) << page;
  EXPECT_TRUE(ContainsPiece(page, "src=\"vue_a_2.png\" width=\"5\"")) << page;
  EXPECT_EQ(ReadBytes(root + "HTML/vue_a.png"), ReadBytes(a));
  EXPECT_EQ(ReadBytes(root + "HTML/vue_a_2.png"), ReadBytes(b));
}

// A missing source gives false. Neither copy takes a transparent corner. GetWebImagePath returns
// the web copy's path and width, and "" for a missing file.
TEST_F(Renderers, BothOutputsAndAllFolders) {
  const std::string bmp = Picture("Logo Site.bmp", Filled(12, 12, 0xFF000000, 0xFFFFFFFF), "BMP");
  EXPECT_FALSE(PublishImageToBothOutputs(pictures + "absent.bmp"));
  EXPECT_TRUE(PublishImageToBothOutputs(bmp));
  // Both copies carry the sanitised name, and neither takes a transparent colour.
  for (const std::string& target : {root + "HTMLHELP/html/logo_site.png", root + "HTML/logo_site.png"}) {
    const QImage image(QString::fromStdString(target));
    ASSERT_FALSE(image.isNull()) << target;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255) << target;
  }
  EXPECT_TRUE(PublishPngToAllFolders(bmp));
  EXPECT_TRUE(FileExists(root + "IMAGES.VRN/logo_site.png"));
  int w = 0, h = 0;
  EXPECT_EQ(GetWebImagePath(bmp, w, h), root + "HTML/logo_site.png");
  EXPECT_EQ(w, 12);
  EXPECT_EQ(GetWebImagePath(pictures + "absent.bmp", w, h), "");
}

// ---------------------------------------------------------------- outputs read by other readers

bool HasRendererTool(const std::string& name) { return RunCapture("command -v " + name).exitCode == 0; }

// The body comes from ANSI renderer output, so it is converted to UTF-8 to match the page's
// charset.
TEST_F(Renderers, PagesWithPicturesPassTheHtmlValidator) {
  const char* jar = std::getenv("VARNEL_VNU_JAR");
  if (jar == nullptr || *jar == '\0' || !FileExists(jar) || !HasRendererTool("java"))
    VARNEL_CHECKER_MISSING() << "the vnu validator (npm vnu-jar and Java 17) is not installed";
  const std::string photo = Picture("Vue \xE9t\xE9.png", Filled(40, 30, 0xFF0000FF, 0xFFFFFFFF), "PNG");
  const std::string puce = Picture("puce.bmp", Filled(8, 8, 0xFF000000, 0xFFFF0000), "BMP");
  std::string body = Compile(TOut::Web, "<<ALIGNE : ,Centr\xE9>>Texte <<FNT(Arial,14,$0000FF,GI:Titre)>> "
                                        "<<FNT(-,-,-,G:gras)>> <<FNT(-,12,-,I:petit)>><<\xB6>>");
  body += Compile(TOut::Web, "<<BMP(D@200x0," + photo + ",,Une \"vue\" & plus)>><<BMP(G.cadre," + puce + ",,,,2,3)>>");
  body += Compile(TOut::Web, "<<256(C," + photo + ",,<b>alt</b>)>>");
  const std::string page = "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Images</title></head>"
                           "<body>\n" + AnsiToUtf8(body) + "\n</body></html>\n";
  WriteBytes(root + "HTML/page.html", page);
  const TCommandResult r =
      RunCapture("java -jar " + ShellQuote(jar) + " --errors-only " + ShellQuote(root + "HTML/page.html"));
  EXPECT_EQ(r.exitCode, 0) << r.output << "\n" << page;
}

// A separate LibreOffice profile inside the temporary folder keeps this conversion apart from any
// user profile.
TEST_F(Renderers, WordRtfPicturesShowInLibreOffice) {
  if (!HasRendererTool("soffice") || !HasRendererTool("pdfimages"))
    VARNEL_CHECKER_MISSING() << "LibreOffice (soffice) or pdfimages (poppler-utils) is not installed: the RTF check is "
        "skipped";
  const std::string png = Picture("vue.png", Filled(30, 20, 0xFF00FF00, 0xFF0000FF), "PNG");
  const std::string bmp = Picture("carte.bmp", Filled(16, 16, 0xFF000000, 0xFFFF00FF), "BMP");
  const std::string gif = pictures + "anim.gif";
  CopyFileForced(TestDataDir() + "publish/anim.gif", gif);
  const std::string body = Compile(TOut::Word, "<<BMP(C," + png + ")>>\\par <<BMP(C," + bmp + ")>>\\par <<BMP(C," +
                                                   gif + ")>>");
  WriteBytes(dir / "doc.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n" + body + "}");
  const TCommandResult r = RunCapture("cd " + ShellQuote(dir.Path()) + " && soffice --headless --norestore "
                                      "-env:UserInstallation=file://" + dir.Path() + "profil --convert-to pdf doc.rtf");
  ASSERT_TRUE(FileExists(dir / "doc.pdf")) << r.output;
  const TCommandResult list = RunCapture("pdfimages -list " + ShellQuote(dir / "doc.pdf"));
  // Two header lines, then one line a picture.
  EXPECT_EQ(Count(list.output, "\n"), 2 + 3) << list.output << body.substr(0, 200);
}

}  // namespace
