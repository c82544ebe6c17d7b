// Special texts, banners, animations, rollover buttons, image maps and boxes
// through the code interpreter, with their files written into a temporary
// output and read back by independent readers (identify, node, tidy, vnu,
// Chromium).
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <chrono>
#include <regex>

#include "../engine/compile_fixture.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
#include "publish/links/link_targets.h"
#include "publish/objects/object_renderers.h"
#include "publish/objects/picture_objects.h"
#include "publish/pages/onload_scripts.h"
#include "publish/pages/page_scripts.h"
#include "publish/renderers/engine_lists.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/encoding.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/toolbox_project.h"
#include "services/toolbox/winhelp_macros.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "topic/markup/markup_grammar.h"

namespace picture_objects_test {

// Renders picture-making objects (scrolling texts, banners, animations, rollover buttons, image
// maps and boxes) into a temporary project and checks both the markup and the files published
// beside it, reading pictures back with Qt and running external checkers where installed. The
// PictureObjects fixture points the publication root, work folder, link project and picture
// project at its own temporary folders and fakes, and clears the image-name, saved-once, HTML Help
// and engine lists. When done it restores the previous root and work folder. Page compiles markup
// as part of one publication page: ids and state numbers carry on between compiles until
// BeginPageInjection starts a new page. WritePageWithEveryObject assembles a full page and its
// scripts for the checker tests.
bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts non-overlapping matches, each search resuming just after the previous one: "aaaa" holds
// "aa" twice.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// Only Options exists, and three macro spellings all link to it.
class TObjectLinks : public TLinkProject {
 public:
  std::string ProjectName() override { return "Guide"; }
  bool TopicExists(const std::string& t) override { return t == "Options"; }
  bool IsPublished(const std::string& t) override { return TopicExists(t); }
  std::string ConvertMacroToLink(const std::string& m, const std::string&) override {
    return m == "JI(`Guide.hlp',Options)" || m == "Options" || m == "JI(QCHPATH,`Options')" ? "Options" : std::string();
  }
  std::string DisplayTitle(const std::string& t) override { return t; }
  std::string TopicPage(const std::string& t) override { return t == "Options" ? "options.htm" : std::string(); }
  // Records each file asked for and returns its bare name, which becomes the link in the page, as
  // bip.wav.
  std::string CopyMediaFile(const std::string& file) override {
    Copied.push_back(file);
    return ExtractFileName(NormalizeSeparators(file));
  }
  std::vector<std::string> Copied;
};

// Suffix selects the language's tooltip keys, TIPS plus "-en". Alt, when set, replaces the default
// alternative text of the map picture.
class TObjectProject : public TPictureObjectProject {
 public:
  std::string Suffix, Alt;
  std::string LanguageSuffix() override { return Suffix; }
  std::string ImageAlt(const std::string&) override { return Alt; }
};

// Four vertical stripes of colours: frames or states cut from it keep their colour.
QImage Stripes(int width, int height, int count) {
  QImage image(width, height, QImage::Format_RGB32);
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255), qRgb(200, 200, 0), qRgb(90, 0, 90)};
  // The stripe index is x*count/width, capped at the fifth colour; max avoids dividing by zero.
  // Width 60 with count 2 gives red for x 0 to 29 and green from 30, so each half cut out as a
  // state keeps one colour.
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) image.setPixel(x, y, colours[std::min(4, x * count / std::max(1, width))]);
  return image;
}

struct PictureObjects : CompileFixture {
  // Members initialise in declaration order: dir first, then the paths under it. previousRoot and
  // previousWork are read before the constructor changes them, and the destructor puts them back.
  TempDir dir;
  std::string root = dir / "projet/";
  std::string pictures = dir / "images/";
  std::string work = dir / "travail/";
  std::string previousRoot = PublicationRoot();
  std::string previousWork = WorkFolder();
  TObjectLinks links;
  TObjectProject project;
  TTestRenderer scr{mk::SCR, [](TCompileState& s, TRenderRequest& r) { return RenderScrollText(s, r.Arguments); }};
  TTestRenderer ban{mk::BAN, [](TCompileState& s, TRenderRequest& r) { return RenderBanner(s, r.Arguments); }};
  TTestRenderer ani{mk::ANI, [](TCompileState& s, TRenderRequest& r) { return RenderAnimation(s, r.Arguments); }};
  TTestRenderer dbt{mk::DBT, [](TCompileState& s, TRenderRequest& r) { return RenderImageButton(s, r.Arguments); }};
  TTestRenderer map{mk::MAP, [](TCompileState& s, TRenderRequest& r) { return RenderImageMap(s, r.Arguments); }};
  TTestRenderer div{mk::Division, [](TCompileState& s, TRenderRequest& r) { return RenderBox(s, r.Arguments); }};

  PictureObjects() {
    ForceFolder(root);
    ForceFolder(pictures);
    ForceFolder(work + "SYSTEM.VRN/");
    ForceFolder(work + "IMAGES.VRN/");
    // The plus and minus signs are copied from the source data into the work folder's IMAGES.VRN,
    // from where the box tests expect them published.
    for (const char* sign : {"plus.gif", "minus.gif"})
      WriteBytes(work + "IMAGES.VRN/" + sign, ReadBytes(std::string(VARNEL_SOURCE_DATA_DIR) + "IMAGES.VRN/" + sign));
    SetPublicationRoot(root);
    SetWorkFolder(work);
    SetLinkProject(&links);
    SetPictureObjectProject(&project);
    SetImageNameSanitizer(&SafeImageNames());
    // Each test starts without the image names, saved-once entries, HTML Help files and engine
    // lists of an earlier one.
    ClearOutputImageNames();
    ClearSavedOnceList();
    HtmlHelpProjectFiles().Clear();
    ResetEngineLists(state);
    ClearWinHelpBuildLists();
    // Opens the first page, so ids such as adbt0 and section1 start afresh.
    BeginPageInjection();
  }
  // Undoes the setup; the previous root and work folder are restored last.
  ~PictureObjects() override {
    // The baggage list outlives a build; the next tests start without ours.
    WinHelpLists().Baggage.clear();
    ClearWinHelpBuildLists();
    SetImageNameSanitizer(nullptr);
    ClearOutputImageNames();
    ClearSavedOnceList();
    HtmlHelpProjectFiles().Clear();
    SetPictureObjectProject(nullptr);
    SetLinkProject(nullptr);
    SetWorkFolder(previousWork);
    SetPublicationRoot(previousRoot);
  }
  std::string Picture(const std::string& name, const QImage& image) {
    const std::string path = pictures + name;
    // Qt picks the format from the file suffix; a failed save is reported, but the path is still
    // returned.
    EXPECT_TRUE(image.save(QString::fromStdString(path))) << path;
    return path;
  }
  // A four-byte class file in SYSTEM.VRN. Its presence switches SCR and BAN from drawn pictures to
  // applets, and it is then published in the web folder.
  void AppletClass(const std::string& name) { WriteBytes(work + "SYSTEM.VRN/" + name + ".class", "\xCA\xFE\xBA\xBE"); }
  // A compile as a web page of a publication run: rendering at its best,
  // scripts on, frames stepped by the page's script unless GIFs are asked.
  std::string Page(TOut out, const std::string& markup, bool gifs = false) {
    // UseExtensionDll is not set here, so the WinHelp tests that need the DLL set it themselves
    // after Use.
    Use(out);
    PublishState().MaxRendering = true;
    PublishState().JavaScript = true;
    PublishState().AnimatedGifs = gifs;
    PublishState().Use32BitCompiler = true;
    // Links take page names from TopicPage, as options.htm.
    PublishState().PagesByName = true;
    html.clear();
    rtf.clear();
    text.clear();
    state.Source = markup;
    CompileTopicText(state);
    return out == TOut::Web || out == TOut::HtmlHelp ? html : out == TOut::Text ? text : rtf;
  }
  // The web output folder under the publication root, where published pictures and classes land.
  std::string Web() const { return root + "HTML/"; }
};

QSize SizeOf(const std::string& path) {
  // QImageReader reads the size from the file header without decoding the whole picture.
  QImageReader reader(QString::fromStdString(path));
  return reader.size();
}

// ---------------------------------------------------------------- image maps

std::string MapFile(int zones, const std::string& body) {
  // Frq=2 reappears in the WinHelp zone file as the "^2" after the count.
  return "[Setup]\r\nNombre zones=" + std::to_string(zones) + "\r\nFrq=2\r\n" + body;
}

// Zone 1 (X 10, Y 20, L 30, H 40) gives web coords 10,20,40,60, since right and bottom are X+L and
// Y+H. Zone 2 is all zero, and zone 3 gives 50,5,60,15. Only zone 1 has a tooltip for the "-en"
// suffix.
const char kThreeZones[] =
    "[Z1]\r\nX=10\r\nY=20\r\nL=30\r\nH=40\r\nMacro=Options\r\nTIPS=Premi\xE8re \"zone\"\r\nTIPS-en=First\r\n"
    "[Z2]\r\nX=0\r\nY=0\r\nL=0\r\nH=0\r\nMacro=Options\r\n"
    "[Z3]\r\nX=50\r\nY=5\r\nL=10\r\nH=10\r\nMacro=JI(`Guide.hlp',Options)\r\nTIPS=<b>&\r\n";

TEST_F(PictureObjects, AnImageMapWritesItsAreasInOrderAndNeverRewritesTheMapFile) {
  const std::string picture = Picture("plan.png", Stripes(80, 60, 2));
  const std::string mapBytes = MapFile(3, kThreeZones);
  WriteBytes(pictures + "plan.map", mapBytes);
  const std::string page = Page(TOut::Web, "<<MAP(C," + picture + ")>>");
  // With no Alt from the project, the alternative text names the map after the picture's base
  // name, which also names the map.
  EXPECT_TRUE(Holds(page, "<img src=\"plan.png\" width=\"80\" height=\"60\" usemap=\"#plan\" "
                          "alt=\"Image cliquable (usemap) plan\" title=\"Image cliquable (usemap) plan\""))
      << page;
  // The empty zone 2 is left out of the web map. Quotes are removed from zone 1's tooltip and zone
  // 3's is escaped.
  EXPECT_TRUE(Holds(page, "<map name=\"plan\" id=\"plan\"><area shape=\"rect\" href=\"options.htm\" "
                          "alt=\"Premi\xE8re zone\" title=\"Premi\xE8re zone\" coords=\"10,20,40,60\" />"
                          "<area shape=\"rect\" href=\"options.htm\" alt=\"&lt;b&gt;&amp;\" title=\"&lt;b&gt;&amp;\" "
                          "coords=\"50,5,60,15\" /></map>"))
      << page;
  EXPECT_EQ(Count(page, "<area"), 2) << page;
  EXPECT_TRUE(FileExists(Web() + "plan.png"));
  // The topic named alone was made a jump in memory, not in the author's file.
  EXPECT_EQ(ReadBytes(pictures + "plan.map"), mapBytes);

  // The second language reads its own tooltips; a zone without one has none.
  project.Suffix = "-en";
  project.Alt = "Plan du site";
  const std::string english = Page(TOut::Web, "<<MAP(C," + picture + ")>>");
  EXPECT_TRUE(Holds(english, "alt=\"First\"")) << english;
  EXPECT_TRUE(Holds(english, "coords=\"50,5,60,15\"")) << english;
  // Zone 3 has no TIPS-en, so both its alt and title are empty.
  EXPECT_TRUE(Holds(english, "alt=\"\" title=\"\" coords=\"50,5,60,15\"")) << english;
  EXPECT_TRUE(Holds(english, "usemap=\"#plan\" alt=\"Plan du site\"")) << english;
}

TEST_F(PictureObjects, AnImageMapFallsBackToThePictureAlone) {
  const std::string picture = Picture("carte.png", Stripes(40, 30, 2));
  WriteBytes(pictures + "carte.map", MapFile(3, kThreeZones));
  PublishState().HtmlLevel = 1;
  // HTML 2 has no client-side map.
  Use(TOut::Web);
  struct {
    int level;
    bool mapPresent;
  } cases[] = {{1, true}, {3, false}};
  // Level 1 with the map file present, and level 3 with it deleted, both fall back to a plain
  // picture whose alternative is its file name.
  for (const auto& c : cases) {
    // Only the second case deletes the map, so the first shows that the HTML level alone
    // suppresses it.
    if (!c.mapPresent) DeleteFile(pictures + "carte.map");
    Use(TOut::Web);
    PublishState().HtmlLevel = c.level;
    PublishState().MaxRendering = true;
    html.clear();
    state.Source = "<<MAP(C," + picture + ")>>";
    CompileTopicText(state);
    EXPECT_FALSE(Holds(html, "<map")) << html;
    EXPECT_FALSE(Holds(html, "usemap")) << html;
    EXPECT_TRUE(Holds(html, "src=\"carte.png\"")) << html;
    EXPECT_TRUE(Holds(html, "alt=\"carte.png\"")) << html;
  }
  // A missing picture writes nothing.
  EXPECT_EQ(Page(TOut::Web, "<<MAP(C," + pictures + "absente.png)>>"), "");
}

TEST_F(PictureObjects, ADamagedZoneCountReadsNoFurtherThanTenThousandZones) {
  const std::string picture = Picture("grand.png", Stripes(20, 20, 1));
  // The count claims two billion zones while one zone is written. Reading must stop at a bound,
  // finish within 20 seconds and write the one real zone.
  WriteBytes(pictures + "grand.map", MapFile(2000000000, "[Z1]\r\nX=1\r\nY=1\r\nL=5\r\nH=5\r\nMacro=Options\r\n"));
  const auto start = std::chrono::steady_clock::now();
  const std::string page = Page(TOut::Web, "<<MAP(C," + picture + ")>>");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(Count(page, "<area"), 1) << page;
}

TEST_F(PictureObjects, AnImageMapInTheRtfOutputs) {
  const std::string picture = Picture("zones.png", Stripes(40, 30, 2));
  WriteBytes(pictures + "zones.map", MapFile(3, kThreeZones));
  // Word RTF embeds the picture.
  EXPECT_TRUE(Holds(Page(TOut::Word, "<<MAP(C," + picture + ")>>"), "{\\pict\\pngblip\\picw40\\pich30"));
  // WinHelp with the extension DLL: the map window over the bitmap and its zone file.
  Use(TOut::WinHelp);
  PublishState().UseExtensionDll = true;
  PublishState().Use32BitCompiler = true;
  rtf.clear();
  state.Source = "<<MAP(D," + picture + ")>>";
  CompileTopicText(state);
  // 40 30 is the picture size and zones its base name.
  EXPECT_EQ(rtf, "\\{ewr TEBRX32.DLL,MAPHLP,40 30 zones \\}");
  // The zone file is written under hlp32 of the project root.
  const std::string zones = ReadBytes(root + "hlp32/zones.imp");
  // The zones in order, empty ones too, each macro in its WinHelp form.
  const auto winHelp = [](std::string macro) {
    NormalizeWinHelpMacro(macro);
    return macro;
  };
  // The format is the bitmap name, then count^Frq, then one line per zone: 0^X^Y^L^H^0^0^0^macro.
  // The empty zone is kept here, and a bare topic name becomes a jump macro.
  EXPECT_EQ(zones, "zones.bmp\r\n3^2\r\n0^10^20^30^40^0^0^0^" + winHelp(MakeJumpMacro("Options")) + "\r\n0^0^0^0^0^0^0^0^" +
                       winHelp(MakeJumpMacro("Options")) + "\r\n0^50^5^10^10^0^0^0^" +
                       winHelp("JI(`Guide.hlp',Options)") + "\r\n")
      << zones;
  EXPECT_TRUE(FileExists(root + "hlp32/zones.bmp"));
}

// ---------------------------------------------------------------- rollover buttons

TEST_F(PictureObjects, RolloverButtonsShareTheirStatePicturesAndWriteEachScriptOnce) {
  const std::string two = Picture("bouton.png", Stripes(60, 20, 2));
  const std::string three = Picture("trois.png", Stripes(90, 30, 3));
  // "^" starts a tooltip, whose quotes are dropped from alt and title. The text after the \xB5
  // byte becomes the class gros. The number after "|" chooses the button type.
  const std::string page = Page(TOut::Web, "<<DBT(" + two + "^Aide \"vite\",Options|2,0,0)>>"
                                           "<<DBT(" + two + ",Options|2,0,0)>>"
                                           "<<DBT(" + three + "\xB5gros,JI(`Guide.hlp',Options)|4,0,0)>>");
  // The second button of the same picture takes the same states; the third
  // picture's numbers follow the first's two.
  EXPECT_TRUE(Holds(page, "<a id=\"adbt0\" href=\"options.htm\"><img src=\"dbt1.png\" width=\"30\" height=\"20\" "
                          "id=\"dbt0\" alt=\"Aide vite\" title=\"Aide vite\" /></a>"))
      << page;
  EXPECT_TRUE(Holds(page, "<img src=\"dbt1.png\" width=\"30\" height=\"20\" id=\"dbt1\"")) << page;
  EXPECT_TRUE(Holds(page, "<img src=\"dbt3.png\" width=\"30\" height=\"30\" id=\"dbt2\" alt=\"\" title=\"\" class=\"gros\" />"))
      << page;
  // Five state files, each 30 wide. No dbt6 is written, and StateCounter holds 6, the next free
  // number.
  for (const char* state : {"dbt1.png", "dbt2.png", "dbt3.png", "dbt4.png", "dbt5.png"})
    EXPECT_EQ(SizeOf(Web() + state).width(), 30) << state;
  EXPECT_FALSE(FileExists(Web() + "dbt6.png"));
  EXPECT_EQ(EngineLists().StateCounter, 6);
  // Each statement and preload call once, with "/" and quoted arguments only.
  const TEngineLists& lists = EngineLists();
  ASSERT_EQ(lists.PreloadCalls.size(), 3u);
  EXPECT_EQ(lists.PreloadCalls[0], "MM_preloadImages('dbt2.png');");
  EXPECT_EQ(lists.PreloadCalls[2], "MM_preloadImages('dbt5.png');");
  ASSERT_EQ(lists.PageLoadStatements.size(), 3u);
  // Each button's load statement finds its anchor by id and attaches its out and over handlers.
  EXPECT_EQ(lists.PageLoadStatements[0],
            "var adbt0=document.getElementById('adbt0');adbt0.onmouseout=adbt0out;adbt0.onmouseover=adbt0over;");
  const std::string functions = [&] {
    std::string all;
    for (const std::string& f : lists.PageScriptFunctions) all += f + "\n";
    return all;
  }();
  // The third button's down handler swaps to its last state, dbt5, and its over handler to dbt4.
  EXPECT_TRUE(Holds(functions, "function adbt2down(){MM_swapImage('dbt2','dbt2','dbt5.png')}")) << functions;
  EXPECT_TRUE(Holds(functions, "function adbt2over(){MM_swapImage('dbt2','dbt2','dbt4.png')}")) << functions;
  EXPECT_EQ(Count(functions, "function adbt0over"), 1) << functions;
  // The same picture again on the page preloads nothing more.
  html.clear();
  state.Source = "<<DBT(" + two + ",Options|2,0,0)>>";
  CompileTopicText(state);
  EXPECT_TRUE(Holds(html, "id=\"adbt3\"")) << html;
  EXPECT_EQ(EngineLists().PreloadCalls.size(), 3u);
}

class TGuideToolbox : public TToolboxProject {
 public:
  // The project name selects the INI section, Guide, from which the picture folder is read.
  std::string ProjectName() override { return "Guide"; }
};

TEST_F(PictureObjects, APictureFolderGivesSlashedPathsInPagesAndScripts) {
  TIniFile32 ini("");
  // The folder is given with a backslash; pages, files and scripts must all use slashes.
  ini.WriteString("Guide", "Bmp Relatif", "images\\boutons");
  TIniFile32* savedIni = GetAppIni();
  // The application INI is swapped for this one and put back at the end.
  SetAppIni(&ini);
  TGuideToolbox toolbox;
  {
    // The block bounds the TInstalled object's lifetime, which ends before the application INI is
    // restored.
    TInstalled<TToolboxProject> installedToolbox{ToolboxProject, SetToolboxProject, &toolbox};
    const std::string picture = Picture("haut.png", Stripes(60, 20, 3));
    // Type 4 on a picture 60 wide gives three states, dbt1 to dbt3, of which two are preloaded.
    const std::string page = Page(TOut::Web, "<<DBT(" + picture + ",Options|4,0,0)>>");
    EXPECT_TRUE(Holds(page, "<img src=\"images/boutons/dbt1.png\"")) << page;
    EXPECT_TRUE(FileExists(Web() + "images/boutons/dbt3.png"));
    const TEngineLists& lists = EngineLists();
    ASSERT_EQ(lists.PreloadCalls.size(), 2u);
    EXPECT_EQ(lists.PreloadCalls[0], "MM_preloadImages('images/boutons/dbt2.png');");
    ASSERT_FALSE(lists.PageScriptFunctions.empty());
    // The down function swaps to the pressed state and passes nothing else.
    EXPECT_EQ(lists.PageScriptFunctions[0], "function adbt0down(){MM_swapImage('dbt0','dbt0','images/boutons/dbt3.png')}");
    // No backslash may reach any script function.
    for (const std::string& f : lists.PageScriptFunctions) EXPECT_EQ(f.find('\\'), std::string::npos) << f;
  }
  SetAppIni(savedIni);
}

TEST_F(PictureObjects, ButtonIdsCountPerPageAndAPictureFolderUsesSlashes) {
  const std::string picture = Picture("b.png", Stripes(40, 10, 2));
  const std::string first = Page(TOut::Web, "<<DBT(" + picture + ",Options|3,0,0)>>");
  EXPECT_TRUE(Holds(first, "id=\"adbt0\"")) << first;
  // A second topic on the same single page: the ids go on.
  const std::string second = Page(TOut::Web, "<<DBT(" + picture + ",Options|3,0,0)>>");
  EXPECT_TRUE(Holds(second, "id=\"adbt1\"")) << second;
  // A new page starts again at 0.
  BeginPageInjection();
  EXPECT_TRUE(Holds(Page(TOut::Web, "<<DBT(" + picture + ",Options|3,0,0)>>"), "id=\"adbt0\""));
  // The down function passes no unquoted folder.
  for (const std::string& f : EngineLists().PageScriptFunctions) EXPECT_FALSE(std::regex_search(f, std::regex("',[^']*\\)\\}$"))) << f;
}

TEST_F(PictureObjects, PlainButtonsSoundsAndTheWinHelpWindow) {
  const std::string picture = Picture("son.png", Stripes(20, 10, 1));
  // Type 0 is a plain button. A sound macro links to its file, which is copied through
  // CopyMediaFile.
  const std::string sound = Page(TOut::Web, "<<DBT(" + picture + ",sndPlaySound(`bip.wav',1)|0,0,0)>>");
  EXPECT_TRUE(Holds(sound, "<a href=\"bip.wav\"><img src=\"son.png\"")) << sound;
  ASSERT_FALSE(links.Copied.empty());
  EXPECT_EQ(links.Copied.back(), "bip.wav");
  // A sound file named alone is linked the same way.
  EXPECT_TRUE(Holds(Page(TOut::Web, "<<DBT(" + picture + ",son2.wav|0,0,0)>>"), "<a href=\"son2.wav\">"));
  struct {
    std::string code, window;
  } cases[] = {
      // Type 4 on mouse-over: 3 states.
      {"<<DBT(" + picture + "^Info,Exit()|104,5,2)>>", "DBTHLP,son.bmp^Info 872 1282 Exit() \\}"},
      {"<<DBT(" + picture + ",Exit()|1,0,3,1,2,10,5)>>", "DBTHLP,son.bmp 257 3 Exit() 1 2 11 7 \\}"},
  };
  // The DLL switches are set again on each case, after Use.
  for (const auto& c : cases) {
    Use(TOut::WinHelp);
    PublishState().UseExtensionDll = true;
    PublishState().Use32BitCompiler = true;
    rtf.clear();
    state.Source = c.code;
    CompileTopicText(state);
    EXPECT_TRUE(Holds(rtf, c.window)) << rtf << "\nwanted: " << c.window;
  }
  // Word RTF embeds the picture; WinHelp without the DLL makes it a hotspot.
  EXPECT_TRUE(Holds(Page(TOut::Word, "<<DBT(" + picture + ",Exit()|2,0,0)>>"), "{\\pict\\pngblip\\picw20\\pich10"));
  EXPECT_TRUE(Holds(Page(TOut::WinHelp, "<<DBT(" + picture + ",Exit()|2,0,0)>>"), "{\\uldb \\{bmc SON.BMP \\}}"));
  // A missing picture writes nothing.
  EXPECT_EQ(Page(TOut::Web, "<<DBT(" + pictures + "absent.png,Options|2,0,0)>>"), "");
}

// ---------------------------------------------------------------- animations

TEST_F(PictureObjects, AnimationFramesAreCutInMemoryAndNumberedOncePerPicture) {
  // roue.png has 4 frames over 50 pixels and autre.png has 3 over 30, so the frames are 12 and 10
  // wide.
  const std::string picture = Picture("roue.png", Stripes(50, 16, 4));
  const std::string other = Picture("autre.png", Stripes(30, 10, 3));
  const std::string page = Page(TOut::HtmlHelp, "<<ANI(" + picture + ",4,100,0,)>><<ANI(" + other + ",3,20,0,)>>"
                                                "<<ANI(" + picture + ",4,100,0,)>>");
  // 4 frames over 50 pixels: 12 each; the second picture follows, the third
  // object reuses the first's numbers.
  EXPECT_TRUE(Holds(page, "<img src=\"ani1.jpg\" width=\"12\" height=\"16\" id=\"anim0\"")) << page;
  // HTML Help output may escape the quotes in the attribute, so both forms are accepted. The first
  // frame is 1, the next number 5 follows its four frames, and speed 100 gives a step of 2.
  EXPECT_TRUE(Holds(page, "jAA(document.getElementById(&#39;anim0&#39;),1,5,2,&#39;&#39;,-1,-1)") ||
              Holds(page, "jAA(document.getElementById('anim0'),1,5,2,'',-1,-1)"))
      << page;
  EXPECT_TRUE(Holds(page, "src=\"ani5.jpg\" width=\"10\" height=\"10\" id=\"anim1\"")) << page;
  // The step of a speed below 50 is 1, never 0.
  EXPECT_TRUE(Holds(page, ",5,8,1,")) << page;
  EXPECT_TRUE(Holds(page, "src=\"ani1.jpg\" width=\"12\" height=\"16\" id=\"anim2\"")) << page;
  // Seven frames in all: four of roue and three of autre; the third object writes none.
  for (int n = 1; n <= 7; ++n) {
    const std::string frame = root + "HTMLHELP/html/ani" + std::to_string(n) + ".jpg";
    QImageReader reader(QString::fromStdString(frame));
    EXPECT_EQ(reader.format(), "jpeg") << frame;
  }
  EXPECT_FALSE(FileExists(root + "HTMLHELP/html/ani8.jpg"));
  // The frames are listed in the HTML Help project files.
  EXPECT_GE(HtmlHelpProjectFiles().IndexOf("html/ani1.jpg"), 0);
  // Nothing passes through the project folder.
  EXPECT_FALSE(FileExists(root + "temp.bmp"));
  EXPECT_FALSE(FileExists(root + "TEMP.BMP"));
}

TEST_F(PictureObjects, AnAnimatedGifHoldsEveryFrameWithItsDelayAndLoops) {
  const std::string picture = Picture("horloge.png", Stripes(64, 16, 4));
  const std::string page = Page(TOut::Web, "<<ANI(" + picture + ",4,200,-1,Options)>>", true);
  // The GIF is named "a" plus the base name; 64 pixels over 4 frames gives 16. The Options
  // argument wraps it in a link.
  EXPECT_EQ(page, "<a href=\"options.htm\"><img src=\"ahorloge.gif\" width=\"16\" height=\"16\" border=\"0\" alt=\"\" /></a>");
  const std::string gif = Web() + "ahorloge.gif";
  ASSERT_TRUE(FileExists(gif));
  if (RunCapture("command -v identify").exitCode != 0) VARNEL_CHECKER_MISSING() << "identify (Debian imagemagick) is not installed";
  const TCommandResult r = RunCapture("identify -format '%w %h %T\\n' " + ShellQuote(gif));
  // identify's %T prints each frame's delay in hundredths of a second, so 200 ms shows as 20.
  EXPECT_EQ(r.output, "16 16 20\n16 16 20\n16 16 20\n16 16 20\n") << r.output;
  // It loops for ever: the application block with a count of 0.
  EXPECT_TRUE(Holds(ReadBytes(gif), std::string("NETSCAPE2.0\x03\x01\x00\x00", 15)));
  // No frames counts as one.
  const std::string one = Picture("fixe.png", Stripes(20, 10, 1));
  // A frame count of 0 keeps the whole 20 by 10 picture.
  EXPECT_TRUE(Holds(Page(TOut::Web, "<<ANI(" + one + ",0,100,0,)>>", true), "width=\"20\" height=\"10\""));
}

// ---------------------------------------------------------------- special texts and banners

TEST_F(PictureObjects, AScrollingTextIsAnAppletOnlyWithItsClassFile) {
  // The literal is split after \xE9 so that the hex escape does not run on into the "f" that
  // follows.
  const std::string code = "<<SCR(200x30,D\xE9" "file~encore,Times New Roman,12,256,0,1,255,255,255)>>";
  std::string page = Page(TOut::Web, code);
  // Without the class file, SCR draws a picture whose alt is the text, with "~" written as a
  // space.
  EXPECT_FALSE(Holds(page, "<object")) << page;
  EXPECT_TRUE(Holds(page, "<img src=\"obj")) << page;
  EXPECT_TRUE(Holds(page, "alt=\"D\xE9" "file encore\"")) << page;
  AppletClass("VRNMarquee");
  ResetEngineLists(state);
  page = Page(TOut::Web, code);
  EXPECT_TRUE(Holds(page, "<object code=\"VRNMarquee.class\" id=\"VRNMarquee\" width=\"200\" height=\"30\">")) << page;
  // The font name is mapped to the applet's TimesRoman, and the style is written as BOLD.
  EXPECT_TRUE(Holds(page, "<param name=\"font\" value=\"TimesRoman\">")) << page;
  EXPECT_TRUE(Holds(page, "<param name=\"style\" value=\"BOLD\">")) << page;
  EXPECT_TRUE(FileExists(Web() + "VRNMarquee.class"));
  // HTML Help: a marquee.
  page = Page(TOut::HtmlHelp, code);
  // 255,255,255 becomes #FFFFFF, and size 12 becomes font size 3.
  EXPECT_TRUE(Holds(page, "<marquee bgcolor=\"#FFFFFF\" direction=\"left\" loop=\"infinite\" width=\"200\" height=\"30\">"))
      << page;
  EXPECT_TRUE(Holds(page, "<b><font face=\"Times New Roman\" size=\"3\"")) << page;
  EXPECT_TRUE(Holds(page, "D\xE9" "file encore</font></b></marquee>")) << page;
}

// The project's INI holds one key, "Titre" of section "Textes".
class TIniContext : public TScanContext {
 public:
  // Each query is recorded as "section|key", in order.
  std::vector<std::string> Asked;
  std::string ReadProjectIni(const std::string& section, const std::string& key) override {
    Asked.push_back(section + "|" + key);
    return section == "Textes" && key == "Titre" ? "Bienvenue" : std::string();
  }
};

TEST_F(PictureObjects, IniFieldsAndTheTextOutputOfSpecialTexts) {
  TIniContext ini;
  TInstalled<TTopicContext> installedIni{DefaultTopicContext, SetDefaultTopicContext, &ini};
  // The key's last character is dropped before reading; a missing key gives the default.
  EXPECT_EQ(ResolveIniParameter("INI.Textes.TitreX.d\xE9" "faut"), "Bienvenue");
  EXPECT_EQ(ResolveIniParameter("INI.Textes.Absent1.d\xE9" "faut"), "d\xE9" "faut");
  EXPECT_EQ(ResolveIniParameter("Texte simple"), "Texte simple");
  // Plain text asks nothing, so only the two INI fields were read.
  EXPECT_EQ(ini.Asked, (std::vector<std::string>{"Textes|Titre", "Textes|Absent"}));
  // The text output gets the lines of the text, its commas and its single "&".
  EXPECT_EQ(Page(TOut::Text, "<<SCR(200,Un\xA7 deux~trois && quatre<FOND.BMP,Arial,10,0,0,0,255,255,255)>>"),
            "Un, deux\r\ntrois & quatre");
  // An INI field in SCR resolves in text output too.
  EXPECT_EQ(Page(TOut::Text, "<<SCR(200,INI.Textes.TitreX,Arial,10,0,0,0,255,255,255)>>"), "Bienvenue");
  // The banner's picture shows the INI text as its alternative.
  EXPECT_TRUE(Holds(Page(TOut::HtmlHelp, "<<BAN(100,20,0,INI.Textes.TitreX,Arial,10,0,0,1,-1,255,,2,2,0,0,0)>>"),
                    "alt=\"Bienvenue\""));
}

TEST_F(PictureObjects, AScrollTextWithAFullStopIsDrawnInWinHelp) {
  struct {
    std::string code;
    bool window;
  } cases[] = {
      {"<<SCR(200,Bonjour le monde,Arial,10,0,0,0,255,255,255)>>", true},
      {"<<SCR(200,Bonjour. Au revoir,Arial,10,0,0,0,255,255,255)>>", false},
      {"<<SCR(200,Bonjour,note.Arial,10,0,0,0,255,255,255)>>", false},
  };
  for (const auto& c : cases) {
    Use(TOut::WinHelp);
    PublishState().UseExtensionDll = true;
    PublishState().Use32BitCompiler = true;
    rtf.clear();
    state.Source = c.code;
    CompileTopicText(state);
    // A full stop in the text or in the font field makes WinHelp draw a picture (bmc) instead of
    // the SCHLP window; 255,255,255 packs to 16777215.
    EXPECT_EQ(Holds(rtf, "SCHLP,200 Bonjour@le@monde Arial 10 0 0 0 16777215 \\}"), c.window) << rtf;
    EXPECT_EQ(Holds(rtf, "\\{bmc "), !c.window) << rtf;
  }
}

TEST_F(PictureObjects, BannersAreAppletsWithTheirClassElsePictures) {
  const std::string code = "<<BAN(300,60,1,Titre,Arial,20,1,0,3,-1,65280,,5,10,2,7,1)>>";
  // A banner with no fields writes nothing.
  EXPECT_EQ(Page(TOut::Web, "<<BAN()>>"), "");
  std::string page = Page(TOut::Web, code);
  // Without the AnimText class file, the banner is drawn as a picture.
  EXPECT_TRUE(Holds(page, "<img src=\"obj")) << page;
  EXPECT_TRUE(Holds(page, "alt=\"Titre\"")) << page;
  AppletClass("AnimText");
  ResetEngineLists(state);
  page = Page(TOut::Web, code);
  EXPECT_TRUE(Holds(page, "<object code=\"AnimText.class\" id=\"AnimText\" width=\"300\" height=\"60\">")) << page;
  // Kind 1: starty moves down by the size in pixels (20 points are 27 pixels).
  EXPECT_TRUE(Holds(page, "<param name=\"starty\" value=\"37\">")) << page;
  // starty 37 less the 27 pixels of a 20-point size leaves the 10 given in the markup; startx is
  // the 5 before it.
  EXPECT_TRUE(Holds(page, "<param name=\"startx\" value=\"5\">")) << page;
  EXPECT_TRUE(FileExists(Web() + "AnimText.class"));
  // HTML Help draws it.
  EXPECT_TRUE(Holds(Page(TOut::HtmlHelp, code), "<img src=\"obj"));
}

// ---------------------------------------------------------------- boxes

TEST_F(PictureObjects, BoxesPublishTheirSignsAndHaveAWinHelpForm) {
  const std::string page = Page(TOut::Web, "<<DIV(Suite,,0;|)>>a<<DIV(END)>>");
  EXPECT_TRUE(Holds(page, "<img src=\"plus.gif\" width=\"")) << page;
  EXPECT_TRUE(FileExists(Web() + "plus.gif"));
  EXPECT_TRUE(FileExists(Web() + "minus.gif"));
  // Both signs are listed for HTML Help, even for an open section that shows only minus.gif.
  Page(TOut::HtmlHelp, "<<DIV(Suite,,1;|)>>a<<DIV(END)>>");
  EXPECT_GE(HtmlHelpProjectFiles().IndexOf("html/minus.gif"), 0);
  EXPECT_GE(HtmlHelpProjectFiles().IndexOf("html/plus.gif"), 0);
  // A table box with a background picture.
  const std::string tile = Picture("fond.png", Stripes(8, 8, 1));
  // The tile is copied to the web folder and named as the background; 65280 gives #00FF00.
  const std::string table = Page(TOut::Web, "<<DIV(200,40,65280," + tile + ",1,0,1)>>x<<DIV(END)>>");
  EXPECT_TRUE(Holds(table, "bgcolor=\"#00FF00\" background=\"fond.png\">")) << table;
  EXPECT_TRUE(FileExists(Web() + "fond.png"));
  // WinHelp: a one-cell table row holding the drawn box, closed by END; a
  // lone END writes nothing that would unbalance the RTF.
  const std::string rtf = Page(TOut::WinHelp, "<<DIV(300,50,255,,0,0,1)>>texte<<DIV(END)>><<DIV(END)>>");
  // cellx4500 is the box's 300 pixels at 15 twips each.
  EXPECT_TRUE(Holds(rtf, "\\trowd\\trgaph70\\trleft-70\\cellx70\\cellx4500\\pard\\widctlpar\\intbl \\{bmc ")) << rtf;
  EXPECT_TRUE(Holds(rtf, "\\cell {texte\\cell\\row}\\pard\r\n")) << rtf;
  // One row only: the second END writes none.
  EXPECT_EQ(Count(rtf, "\\row}"), 1) << rtf;
  EXPECT_EQ(Count(rtf, "{"), Count(rtf, "}")) << rtf;
  // Word RTF writes no table row for the box.
  EXPECT_EQ(Page(TOut::Word, "<<DIV(300,50,255,,0,0,1)>>t<<DIV(END)>>").find("trowd"), std::string::npos);
}

// A style sheet of two classes: one sizes the box, the other's size and
// colour cannot be read.
class TSheetContext : public TScanContext {
 public:
  std::string GetPropertyValue(std::string_view cls, std::string_view property) override {
    if (cls == "large" && property == "Width") return "200px";
    if (cls == "large" && property == "Background-Color") return "#00ff00";
    if (cls == "abime" && (property == "Width" || property == "Height")) return "n'importe";
    if (cls == "abime" && property == "Background-Color") return "pas une couleur";
    // Any other class or property reads as empty.
    return {};
  }
};

TEST_F(PictureObjects, AClassSizesTheWinHelpBoxUnlessItsValuesCannotBeRead) {
  TSheetContext sheet;
  TInstalled<TTopicContext> installedSheet{DefaultTopicContext, SetDefaultTopicContext, &sheet};
  struct {
    std::string markup, cell;
    QRgb colour;
  } cases[] = {
      {"<<DIV(large|300,50,255,,0,0,0)>>a<<DIV(END)>>", "\\cellx3000\\pard", qRgb(0, 255, 0)},
      {"<<DIV(abime|300,50,255,,0,0,0)>>a<<DIV(END)>>", "\\cellx4500\\pard", qRgb(255, 0, 0)},
  };
  for (const auto& c : cases) {
    // Each case as a publication of its own project: the object pictures
    // are numbered and drawn afresh.
    ResetEngineLists(state);
    ClearSavedOnceList();
    const std::string rtf = Page(TOut::WinHelp, c.markup);
    EXPECT_TRUE(Holds(rtf, c.cell)) << rtf;
    std::smatch m;
    // The drawn box is named by its bmc reference and lies in the project root.
    ASSERT_TRUE(std::regex_search(rtf, m, std::regex("bmc (obj[0-9]+\\.bmp)"))) << rtf;
    const QImage box(QString::fromStdString(root + m[1].str()));
    ASSERT_FALSE(box.isNull()) << m[1].str();
    EXPECT_EQ(box.width(), c.cell == "\\cellx3000\\pard" ? 200 : 300) << c.markup;
    // Alpha is masked out, so only the colour at the box's centre is compared.
    EXPECT_EQ(box.pixel(box.width() / 2, box.height() / 2) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.markup;
  }
}

// ---------------------------------------------------------------- checkers

struct TCheckedPage {
  std::string folder, page;
};

// One page holding every object, with the scripts the page writer adds,
// written into the web output.
TCheckedPage WritePageWithEveryObject(PictureObjects& t) {
  const std::string button = t.Picture("survol.png", Stripes(40, 20, 2));
  const std::string wheel = t.Picture("anim.png", Stripes(48, 12, 4));
  const std::string plan = t.Picture("plan.png", Stripes(60, 40, 2));
  WriteBytes(t.pictures + "plan.map", MapFile(3, kThreeZones));
  const std::string body = t.Page(
      TOut::Web, "<<DBT(" + button + "^Survol,Options|2,0,0)>>\r\n<<DBT(" + button + ",Options|3,0,0)>>\r\n<<ANI(" +
                     wheel + ",4,50,0,)>>\r\n<<MAP(C," + plan + ")>>\r\n<<SCR(120x20,Texte <sp\xE9" "cial>,Arial,10,0,0,0,255,255,255)>>\r\n"
                     "<<BAN(200,40,0,Banni\xE8re,Arial,12,0,0,1,-1,255,,2,2,0,0,0)>>\r\n"
                     "<<DIV(Suite & fin,titre,0;encadre|)>>Corps<<DIV(END)>>");
  const std::string folder = t.Web();
  std::string project;
  // The rollover, animation and expand scripts are appended to the project script text.
  AddRolloverScript(project);
  AddAnimationScript(project);
  AddExpandScript(project);
  const TEngineLists& lists = EngineLists();
  // LoadImgTest.js is built from the lists that the compile above filled.
  WriteBytes(folder + "LoadImgTest.js", LoadImgScriptText(lists.PreloadCalls, lists.PageLoadStatements, lists.PageScriptFunctions));
  // Added before WriteOnLoadScript, so the onload script it writes includes LoadImg.
  PageOnLoadList().Add("", "", "LoadImg();");
  EnsureDomLoadEvent(project);
  WriteBytes(folder + "Guide.js", project);
  const std::string onload = WriteOnLoadScript(PageOnLoadList(), folder);
  const std::string page = folder + "objets.htm";
  WriteBytes(page, "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Objets</title>"
                   "<script type=\"text/javascript\" src=\"Guide.js\"></script>"
                   "<script type=\"text/javascript\" src=\"LoadImgTest.js\"></script>" + onload +
                   "</head><body onload=\"jIA();\">\n" + AnsiToUtf8(body) + "\n</body></html>\n");
  return {folder, page};
}

TEST_F(PictureObjects, APageWithEveryObjectPassesTheValidatorsAndItsScriptsParse) {
  const TCheckedPage p = WritePageWithEveryObject(*this);
  const std::string page = ReadBytes(p.page);
  // The fixture has no class files, so no applet object is written.
  EXPECT_FALSE(Holds(page, "<object")) << page;
  if (!CheckPageWithValidators(p.page, page)) VARNEL_CHECKER_MISSING() << "neither tidy nor the vnu validator is installed";
  // The table box keeps the legacy colour attributes its authors rely on,
  // which the HTML5 validator refuses by design: tidy checks its markup.
  const std::string box = Page(TOut::Web, "<<DIV(300,50,255,,0,0,102)>>Bo\xEEte<<DIV(END)>>");
  WriteBytes(p.folder + "boite.htm", "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Bo\xC3\xAEte</title>"
                                     "</head><body>\n" + AnsiToUtf8(box) + "\n</body></html>\n");
  if (RunCapture("command -v tidy").exitCode != 0) VARNEL_CHECKER_MISSING() << "tidy (Debian tidy) is not installed";
  const TCommandResult tidy = RunCapture("tidy -e -q " + ShellQuote(p.folder + "boite.htm") + " 2>&1");
  // tidy exits 1 for warnings and 2 for errors; only errors fail.
  EXPECT_LE(tidy.exitCode, 1) << box << "\n" << tidy.output;
  if (RunCapture("command -v node").exitCode != 0) VARNEL_CHECKER_MISSING() << "node (Debian nodejs) is not installed";
  for (const std::string script : {"Guide.js", "LoadImgTest.js"}) {
    // --check parses each script without running it.
    const TCommandResult r = RunCapture("node --check " + ShellQuote(p.folder + script) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
  }
}

// The page in a browser: a mouse-over swaps the button's state picture, a
// click opens the section with its "-" sign, and time steps the animation.
TEST_F(PictureObjects, APublishedPageReactsInABrowser) {
  std::string chromium;
  for (const char* name : {"chromium", "chromium-browser"})
    if (chromium.empty() && RunCapture(std::string("command -v ") + name).exitCode == 0) chromium = name;
  if (chromium.empty()) VARNEL_CHECKER_MISSING() << "chromium (Debian chromium) is not installed";
  const TCheckedPage p = WritePageWithEveryObject(*this);
  std::string page = ReadBytes(p.page);
  // 300 ms after load: mouse-over on the first button, mouse-down on the second and a click on the
  // first section header.
  const std::string events =
      "<script>window.addEventListener('load',function(){setTimeout(function(){"
      "function fire(id,type){document.getElementById(id).dispatchEvent(new MouseEvent(type,{bubbles:true}));}"
      "fire('adbt0','mouseover');fire('adbt1','mousedown');fire('expand1','click');},300);});</script>";
  page.insert(page.rfind("</body>"), events);
  WriteBytes(p.page, page);
  // timeout bounds the run to 90 seconds; the virtual time budget of 5000 ms lets the animation
  // timers fire before the DOM is dumped.
  const TCommandResult r = RunCapture("timeout 90 " + chromium +
                                      " --headless --no-sandbox --disable-gpu --allow-file-access-from-files "
                                      "--virtual-time-budget=5000 --dump-dom " + ShellQuote("file://" + p.page) + " 2>/dev/null");
  const std::string& dom = r.output;
  ASSERT_TRUE(Holds(dom, "id=\"dbt0\"")) << dom;
  std::smatch m;
  // Mouse over the first button: its second state; mouse down on the second: its second state too.
  ASSERT_TRUE(std::regex_search(dom, m, std::regex("<img src=\"([^\"]*)\"[^>]*id=\"dbt0\""))) << dom;
  EXPECT_EQ(m[1].str(), "dbt2.png") << dom;
  ASSERT_TRUE(std::regex_search(dom, m, std::regex("<img src=\"([^\"]*)\"[^>]*id=\"dbt1\""))) << dom;
  EXPECT_EQ(m[1].str(), "dbt2.png") << dom;
  // The section opened.
  EXPECT_TRUE(Holds(dom, "src=\"minus.gif\"")) << dom;
  // Accepts "display:" with or without a space or semicolon, or an empty style, as the browser may
  // serialise it.
  EXPECT_TRUE(std::regex_search(dom, std::regex("<div id=\"section1\" style=\"(display: ?;?)?\""))) << dom;
  // The animation moved past its first frame.
  ASSERT_TRUE(std::regex_search(dom, m, std::regex("<img src=\"(ani[0-9]+\\.jpg)\"[^>]*id=\"anim0\""))) << dom;
  // Any frame other than the first shows the animation stepped.
  EXPECT_NE(m[1].str(), "ani1.jpg") << dom;
}

}  // namespace picture_objects_test
