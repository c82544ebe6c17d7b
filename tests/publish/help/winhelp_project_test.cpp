/*
 * Checks the WinHelp project writer one section at a time and as a whole file, against a fake help
 * project in a temporary folder. HpjSetup fills a FakeHelpProject with two topics and one main
 * window, and points the run's RTF file and output root into that folder. Its helpers call one
 * section writer into a string, or call the two window writers one after the other. Each test
 * changes settings or run flags, calls a writer and compares the exact CRLF text. StoreLists() is
 * shared process-wide, so it is cleared both when a setup is built and when it is destroyed, which
 * keeps picture and extra-file lists from passing between cases.
 */
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "project/store/topic_store.h"
#include "publish/help/winhelp_project.h"
#include "services/files/paths.h"
#include "tests/publish/help/fake_help_project.h"

namespace {

// A project of one main window at (10, 20, 600, 400) with its default
// buttons, white scrolling zone and grey fixed zone.
struct HpjSetup {
  // Every path the writers touch (project folder, work folder, RTF file, output root and the files
  // a test creates) lies under this folder.
  TempDir dir;
  FakeHelpProject p;
  // The run options a publisher would pass. Tests flip fields such as Use32BitCompiler,
  // UseExtensionDll and NoContentsPage here. Left at their defaults, they give the f-prefixed
  // 32-bit window lines seen in the whole-file test.
  TWinHelpRun run;
  HpjSetup() {
    // Cleared before anything is filled, because an earlier test may have left pictures or extra
    // files in these global lists.
    StoreLists().Clear();
    p.folder = dir.Path();
    p.work = dir / "work/";
    // The last field of each entry is the number written to the map file: "Accueil" with 10
    // becomes "#define accueil 10".
    p.entries = {{"Accueil", 2, {}, "", 10}, {"Suite", 2, {}, "", 11}};
    TProjectData& d = p.settings;
    d.Title = "Aide";
    d.Copyright = "(c) Moi";
    d.Compression = 2;
    // Every menu item starts enabled. The config test turns two of them off to get its two
    // EnableMenuItem lines.
    d.MenuItems.fill(1);
    // Only slot 0 is written. Tests that raise the count must fill the extra slots themselves;
    // unfilled colours come out as (0,0,0).
    d.WindowCount = 1;
    d.Windows.Names[0] = "main";
    d.Windows.Captions[0] = "Aide";
    d.Windows.X[0] = 10, d.Windows.Y[0] = 20, d.Windows.Width[0] = 600, d.Windows.Height[0] = 400;
    d.Windows.Buttons[0] = 0xFF00;
    // The window test shows the lowest byte printed first: 0x0000FF is written as (255,0,0), while
    // 0xFFFFFF gives (255,255,255).
    d.Windows.ScrollingZoneColour[0] = 0xFFFFFF;
    d.Windows.FixedZoneColour[0] = 0xC0C0C0;
    // Written verbatim as the only line under [FILES].
    run.RtfFile = dir / "HLP32/Demo.RTF";
    // The ROOT= option is this folder with its trailing delimiter removed, which is why tests
    // compute the expected root with ExcludeTrailingPathDelimiter.
    run.OutputRoot = dir.Path();
  }
  // Clears again so the next test, or the next case's setup, starts with empty lists.
  ~HpjSetup() { StoreLists().Clear(); }
  // Runs one section writer on this setup's own project and run, so the result holds that
  // section's text alone.
  std::string Section(void (*writer)(THelpProject&, TWinHelpRun&, std::string&)) {
    std::string out;
    writer(p, run, out);
    return out;
  }
  // Gives [WINDOWS] followed by the per-window [CONFIG:name] sections. The window test shows the
  // main window gets no config section, and the 16-bit run gets none at all.
  std::string Windows() {
    std::string out;
    WriteHpjWindows(p, run, out);
    WriteHpjWindowConfigs(p, run, out);
    return out;
  }
};

// The fixture's own setup serves single-case tests. Table-driven tests build a fresh HpjSetup for
// each case, so one case's changes never reach the next.
struct HpjProbe : ::testing::Test, HpjSetup {};

}  // namespace

// The whole file comes out in the order CONFIG, OPTIONS, WINDOWS, FILES, BITMAPS, MAP. With the
// fake's vista flag left as it is, [CONFIG] holds only the BrowseButtons() line that
// SequentialBrowsing adds.
TEST_F(HpjProbe, VistaDefaultProjectWholeFile) {
  p.settings.SequentialBrowsing = 1;
  const std::string path = dir / "HLP32/Demo.hpj";
  // Besides the .hpj file, the writer also creates the .HMP map file and HelpID.pas in the same
  // folder, as the next checks show.
  WriteHpjFile(p, run, path, 0);
  const std::string root = ExcludeTrailingPathDelimiter(dir.Path());
  EXPECT_EQ(ReadBytes(path),
            "[CONFIG]\r\nBrowseButtons()\r\n"
            "[OPTIONS]\r\nERRORLOG=Demo.ERR\r\nCONTENTS=table_des_matieres\r\nTITLE=Aide\r\nCOPYRIGHT=(c) Moi\r\n"
            "ROOT=" + root + "\r\nCOMPRESS=HIGH\r\nWARNING=1\r\n"
            "[WINDOWS]\r\nmain=\"Aide\",(10,20,600,400),65284,(255,255,255),(192,192,192),f0\r\n"
            "[FILES]\r\n" + run.RtfFile + "\r\n"
            "[BITMAPS]\r\n"
            "[MAP]\r\n#include <Demo.HMP>\r\n");
  // Topic names are lower-cased and each is paired with its entry number, in entry order.
  EXPECT_EQ(ReadBytes(dir / "HLP32/Demo.HMP"), "#define accueil 10\r\n#define suite 11\r\n");
  // Only the file's presence is checked, not its content.
  EXPECT_TRUE(FileExists(dir / "HLP32/HelpID.pas"));
}

TEST_F(HpjProbe, OptionsByProjectAndRun) {
  struct Case {
    const char* name;
    std::function<void(HpjSetup&)> set;
    // The topic index handed to WriteHpjOptions. With index 3, beyond the two entries, the case
    // expects no CONTENTS line.
    int topic;
    std::string expected;
  } cases[] = {
      {"contents page of the first topic, report, icon, citation, CD, no compression",
       [](HpjSetup& t) {
         // NoContentsPage with topic 0 makes CONTENTS name the first topic: "Page d'accueil"
         // becomes page_d_accueil, with the space and apostrophe as underscores.
         t.run.NoContentsPage = true;
         t.p.entries[0].Name = "Page d'accueil";
         t.p.settings.DetailedReport = 1;
         t.p.settings.IconFile = "/icones/aide.ico";
         t.p.settings.Citation = "Extrait";
         t.p.settings.OptimiseForCd = 1;
         t.p.settings.Compression = 0;
       },
       0,
       "[OPTIONS]\r\nERRORLOG=Demo.ERR\r\nCONTENTS=page_d_accueil\r\nREPORT=ON\r\nICON=/icones/aide.ico\r\n"
       "CITATION=Extrait\r\nTITLE=Aide\r\nCOPYRIGHT=(c) Moi\r\nROOT=@\r\nOPTCDROM=YES\r\nCOMPRESS=OFF\r\nWARNING=1\r\n"},
      {"one topic: no contents; medium compression; no title",
       [](HpjSetup& t) {
         t.p.settings.Compression = 1;
         t.p.settings.Title.clear();
         t.p.settings.Copyright.clear();
       },
       3, "[OPTIONS]\r\nERRORLOG=Demo.ERR\r\nROOT=@\r\nCOMPRESS=MEDIUM\r\nWARNING=1\r\n"},
      {"translated contents title, unknown compression",
       [](HpjSetup& t) {
         // Compression 7 matches no known level, so no COMPRESS line is written. The publication
         // "Guide" names the error log Guide.ERR.
         t.p.settings.Compression = 7;
         t.p.publication = "Guide";
         t.p.settings.Title.clear();
         t.p.settings.Copyright.clear();
       },
       0, "[OPTIONS]\r\nERRORLOG=Guide.ERR\r\nCONTENTS=table_des_matieres\r\nROOT=@\r\nWARNING=1\r\n"},
  };
  for (const Case& c : cases) {
    // A fresh setup per case, with its own temporary folder, so settings from one lambda do not
    // leak into the next case.
    HpjSetup t;
    c.set(t);
    std::string out;
    WriteHpjOptions(t.p, t.run, c.topic, out);
    std::string expected = c.expected;
    // '@' stands in the expected text for ROOT's value, which depends on this case's temporary
    // folder. Each expected string must hold exactly one '@'.
    expected.replace(expected.find('@'), 1, ExcludeTrailingPathDelimiter(t.dir.Path()));
    EXPECT_EQ(out, expected) << c.name;
  }
}

TEST_F(HpjProbe, WindowsFlagsPositionsAndStates) {
  TRecordFenetres& w = p.settings.Windows;
  p.settings.WindowCount = 3;
  // OnTop 12 shows how the trailing flag differs by compiler: f1 with the 32-bit compiler, the
  // plain 12 with the 16-bit one.
  w.Names[1] = "Aide2", w.Captions[1] = "Seconde", w.OnTop[1] = 12, w.Buttons[1] = 0x400;
  w.X[1] = 1, w.Y[1] = 2, w.Width[1] = 3, w.Height[1] = 4, w.Macros[1] = "Beep()";
  w.ScrollingZoneColour[1] = 0x0000FF, w.FixedZoneColour[1] = 0x808080;
  // Popup sets no position, so its maximised, height-from-text window is written as
  // (0,0,1023,1023) with flag f3, and its unset colours as (0,0,0).
  w.Names[2] = "Popup", w.Captions[2] = "Petite", w.OnTop[2] = 1, w.HeightFromText[2] = 1, w.Maximised[2] = 1;
  EXPECT_EQ(Windows(),
            "[WINDOWS]\r\n"
            "main=\"Aide\",(10,20,600,400),65284,(255,255,255),(192,192,192),f0\r\n"
            "Aide2=\"Seconde\",(1,2,3,4),1024,(255,0,0),(128,128,128),f1\r\n"
            "Popup=\"Petite\",(0,0,1023,1023),1,(0,0,0),(0,0,0),f3\r\n"
            "[CONFIG:Aide2]\r\nBeep()\r\n[CONFIG:Popup]\r\n\r\n");

  // The 16-bit compiler: numbers without "f", no extra flag, no window macros,
  // the main window's buttons left out.
  run.Use32BitCompiler = false;
  // A second call on the same setup with the 16-bit compiler: the same window lines, different
  // button and flag numbers, and no [CONFIG:...] sections.
  EXPECT_EQ(Windows(),
            "[WINDOWS]\r\n"
            "main=\"Aide\",(10,20,600,400),0,(255,255,255),(192,192,192),0\r\n"
            "Aide2=\"Seconde\",(1,2,3,4),1024,(255,0,0),(128,128,128),12\r\n"
            "Popup=\"Petite\",(0,0,1023,1023),1,(0,0,0),(0,0,0),1\r\n");
}

// A main window with all four coordinates at zero writes no line at all. Maximising it brings the
// line back as (0,0,1023,1023), with 65285 in place of 65284.
TEST_F(HpjProbe, MainWindowAtNothingIsLeftOutUnlessMaximised) {
  TRecordFenetres& w = p.settings.Windows;
  w.X[0] = 0, w.Y[0] = 0, w.Width[0] = 0, w.Height[0] = 0;
  EXPECT_EQ(Windows(), "[WINDOWS]\r\n");
  w.Maximised[0] = 1;
  EXPECT_EQ(Windows(), "[WINDOWS]\r\nmain=\"Aide\",(0,0,1023,1023),65285,(255,255,255),(192,192,192),f0\r\n");
}

// A 60-character name and a 70-character caption are each cut to 50 characters. Giving only a
// width yields (0,0,5,0).
TEST_F(HpjProbe, NamesCaptionsAndTheLineHeadAreCut) {
  TRecordFenetres& w = p.settings.Windows;
  p.settings.WindowCount = 2;
  w.Names[1] = std::string(60, 'n');
  w.Captions[1] = std::string(70, 'c');
  w.Width[1] = 5;
  const std::string out = Windows();
  EXPECT_NE(out.find(std::string(50, 'n') + "=\"" + std::string(50, 'c') + "\",(0,0,5,0),0,"), std::string::npos) << out;
}

TEST_F(HpjProbe, ConfigWithTheExtensionDllMacrosAndWindowPlacement) {
  TProjectData& d = p.settings;
  // With vista off, [CONFIG] carries the long list of routine registrations seen in the expected
  // text.
  p.vista = false;
  d.NewMacros = 1;
  // The startup macros are split on ';': the empty piece is dropped and Ignore() does not appear.
  // Topic names inside JI are converted like topic IDs, so `Ma Rubrique' becomes `ma_rubrique'.
  d.StartupMacros = "JI(`Demo.HLP',`Ma Rubrique');RunForm(`f.vrs');;Ignore()";
  // The exit caption is trimmed, giving `Quitter' in the CB(`id_Exit',...) line.
  d.ExitCaption = " Quitter ";
  d.MainWindowStyle = 0x10CF0000;
  d.MainWindowSize = 1;
  // Turning off menu items 1 and 8 produces the two EnableMenuItem lines at the end of the
  // expected text.
  d.MenuItems[1] = 0;
  d.MenuItems[8] = 0;
  run.UseExtensionDll = true;
  // Macros are read from CONFIG.PRJ in the work folder. The global section and the section named
  // after the publication ("Demo") are used, while [Autre]'s Non() never appears.
  WriteBytes(p.work + "CONFIG.PRJ", "[Macros globales]\r\na=Global1()\r\n[Demo]\r\nb=ProjetMacro()\r\n[Autre]\r\nc=Non()\r\n");
  EXPECT_EQ(Section(WriteHpjConfig),
            "[CONFIG]\r\n"
            "RR(`mmsystem.dll',`sndPlaySound',`Si')\r\n"
            "RR(`vrn32ext.dll',`ExtractFile',`SSS')\r\n"
            "RR(`vrn32ext.dll',`RunForm',`SSS')\r\n"
            "RR(`vrn32ext.dll',`RunModalForm',`SSS')\r\n"
            "RR(`vrn32ext.dll',`Script',`SS')\r\n"
            "RR(`TEBRX32.DLL',`ShowPopupXY',`SSii')\r\n"
            "RR(`TEBRX32.DLL',`SendMacro',`SS')\r\n"
            "RR(`TEBRX32.DLL',`YesNo',`uSSS')\r\n"
            "RR(`TEBRX32.DLL',`FxMoving',`uiS')\r\n"
            "RR(`TEBRX32.DLL',`FxMove',`uiiii')\r\n"
            "RR(`TEBRX32.DLL',`FxSize',`uiiii')\r\n"
            "RR(`TEBRX32.DLL',`BFxMove',`uii')\r\n"
            "RR(`TEBRX32.DLL',`BFxSize',`uii')\r\n"
            "RR(`TEBRX32.DLL',`CreateBackScreen',`iiiiSU')\r\n"
            "RR(`TEBRX32.DLL',`ChangeBackScreen',`iiii')\r\n"
            "RR(`TEBRX32.DLL',`HelpHintProp',`UUiii')\r\n"
            "RR(`mmsystem.dll',`mciSendString',`SSuu')\r\n"
            "RR(`TEBRX32.DLL',`DMacro',`SSS')\r\n"
            "RR(`TEBRX32.DLL',`Lock',`SSSS')\r\n"
            "RR(`TEBRX32.DLL',`RunVideo',`Sii')\r\n"
            "RR(`TEBRX32.DLL',`StopVideo',`')\r\n"
            "RR(`TEBRX32.DLL',`PlayVideo',`Sii')\r\n"
            "RR(`TEBRX32.DLL',`PauseVideo',`')\r\n"
            "RR(`TEBRX32.DLL',`FwdVideo',`')\r\n"
            "RR(`TEBRX32.DLL',`RwdVideo',`')\r\n"
            "RR(`TEBRX32.DLL',`EndVideo',`')\r\n"
            "RR(`TEBRX32.DLL',`StartVideo',`')\r\n"
            "RR(`TEBRX32.DLL',`FFwdVideo',`')\r\n"
            "RR(`TEBRX32.DLL',`RFwdVideo',`')\r\n"
            "RR(`TEBRX32.DLL',`PlayCDAudio',`')\r\n"
            "RR(`TEBRX32.DLL',`PauseCDAudio',`')\r\n"
            "RR(`TEBRX32.DLL',`StopCDAudio',`')\r\n"
            "RR(`TEBRX32.DLL',`EjectCDAudio',`')\r\n"
            "RR(`TEBRX32.DLL',`TrackCDAudio',`i')\r\n"
            "RR(`TEBRX32.DLL',`PlayCDAudioFromTo',`ii')\r\n"
            "RR(`TEBRX32.DLL',`SetCopyright',`S')\r\n"
            "SetCopyright(\"(c) Moi\")\r\n"
            "Global1()\r\n"
            "ProjetMacro()\r\n"
            "JI(`Demo.HLP',`ma_rubrique')\r\n"
            "RunForm(`f.vrs')\r\n"
            "CB(`id_Glossaire',`Glossaire',\"JI(`Demo.HLP',`__A_')\")\r\n"
            "CB(`id_Exit',`Quitter',\" Exit() \")\r\n"
            "RR(`TEBRX32.DLL',`Load_Boutons_BiEtats',`S')\r\n"
            "Load_Boutons_BiEtats(qchPath)\r\n"
            "RR(\"user.exe\", \"EnableMenuItem\", \"uuu\")\r\n"
            "RR(\"user.exe\",\"GetSubMenu\",\"u=uu\")\r\n"
            "RR(\"user.exe\",\"GetMenu\",\"u=u\")\r\n"
            "RR(\"user.exe\",\"GetActiveWindow\",\"u=\")\r\n"
            "RR(\"user.exe\",\"DestroyMenu\",\"u=u\")\r\n"
            "RR(\"user.exe\",\"SetMenu\",\"uu\")\r\n"
            "RR(\"user.exe\", \"SetWindowLong\", \"UiU\")\r\n"
            "RR(\"user.exe\",\"SetWindowPos\",\"Uuiiiiu\")\r\n"
            "SetWindowLong(hwndApp,-16,0x26CF0000)\r\n"
            "SetWindowPos(hwndApp,0,0,0,0,0,0x0027)\r\n"
            "PositionWindow(0,0,0,0,2,`main')\r\n"
            "RR(`TEBRX32.DLL' ,\"VRN_MultiResolution\",\"iiiiii\")\r\n"
            "VRN_MultiResolution(1280,1024,10,20,600,400)\r\n"
            "EnableMenuItem(GetSubMenu(GetMenu(GetActiveWindow()), 0), 2, 1027) \r\n"
            "EnableMenuItem(GetSubMenu(GetMenu(GetActiveWindow()), 3), 3, 1027) \r\n");
  // The writer records that it registered routines from the second DLL, so the run can account for
  // it.
  EXPECT_TRUE(run.SecondDllUsed);
}

TEST_F(HpjProbe, ConfigVariantsWithoutTheDll) {
  // Lines of [CONFIG] after the six window routines, by case.
  struct Case {
    const char* name;
    std::function<void(HpjSetup&)> set;
    std::string tail;
  } cases[] = {
      {"standard style: no placement", [](HpjSetup&) {}, ""},
      {"16-bit without a menu, style given, resolution mode ignored without the DLL",
       [](HpjSetup& t) {
         // Under the 16-bit compiler, RemoveMenuBar adds DestroyMenu/SetMenu. MainWindowSize 2
         // yields a PositionWindow line with the main window's rectangle, because there is no DLL
         // to call.
         t.run.Use32BitCompiler = false;
         t.p.settings.RemoveMenuBar = 1;
         t.p.settings.MainWindowStyle = 0;
         t.p.settings.MainWindowSize = 2;
       },
       "DestroyMenu(GetMenu(GetActiveWindow()))\r\nSetMenu(GetActiveWindow(), 0)\r\n"
       "RR(\"user.exe\", \"SetWindowLong\", \"UiU\")\r\nRR(\"user.exe\",\"SetWindowPos\",\"Uuiiiiu\")\r\n"
       "SetWindowLong(hwndApp,-16,0x16000000)\r\nSetWindowPos(hwndApp,0,0,0,0,0,0x0027)\r\n"
       "PositionWindow(0,0,0,0,2,`main')\r\nPositionWindow(10,20,600,400,1,`main')\r\n"},
      {"32-bit keeps its menu; resolution mode 2 with the DLL",
       [](HpjSetup& t) {
         // With the DLL and resolution mode 2, the placement call uses -1,-1 for the position and
         // keeps the 600x400 size. RemoveMenuBar is ignored here, so the 32-bit window keeps its
         // menu.
         t.run.UseExtensionDll = true;
         t.p.settings.NewMacros = 0;
         t.p.settings.RemoveMenuBar = 1;
         t.p.settings.MainWindowStyle = 1;
         t.p.settings.MainWindowSize = 2;
       },
       "RR(\"user.exe\", \"SetWindowLong\", \"UiU\")\r\nRR(\"user.exe\",\"SetWindowPos\",\"Uuiiiiu\")\r\n"
       "SetWindowLong(hwndApp,-16,0x16000001)\r\nSetWindowPos(hwndApp,0,0,0,0,0,0x0027)\r\n"
       "PositionWindow(0,0,0,0,2,`main')\r\nRR(`TEBRX32.DLL' ,\"VRN_MultiResolution\",\"iiiiii\")\r\n"
       "VRN_MultiResolution(1280,1024,-1,-1,600,400)\r\n"},
  };
  for (const Case& c : cases) {
    HpjSetup t;
    // Vista off, so the routine list and the placement lines are written.
    t.p.vista = false;
    t.run.NoIndexPage = true;  // no glossary button
    c.set(t);
    const std::string out = t.Section(WriteHpjConfig);
    const std::string last = "RR(\"user.exe\",\"SetMenu\",\"uu\")\r\n";
    // If the SetMenu registration is missing, the substring below would be meaningless, so the
    // case stops here.
    ASSERT_NE(out.find(last), std::string::npos) << c.name << "\n" << out;
    EXPECT_EQ(out.substr(out.find(last) + last.size()), c.tail) << c.name;
    EXPECT_EQ(out.find("Glossaire"), std::string::npos) << c.name;
    // The sound routine is registered in every case, whatever the other settings.
    EXPECT_EQ(out.find("sndPlaySound") != std::string::npos, true) << c.name;
  }
}

TEST_F(HpjProbe, PicturesAndCarriedFiles) {
  // Pictures of the picture list: the 32-bit compiler gets the ones the RTF
  // names, the 16-bit one every picture; JPEG pictures never.
  StoreLists().PictureList.Add(dir / "pics/a.bmp");
  StoreLists().PictureList.Add(dir / "pics/b.jpg");
  StoreLists().PictureList.Add(dir / "pics/c.wmf");
  // The names the RTF uses. "A.BMP" matches a.bmp whatever its letter case, and the path is
  // written upper-cased.
  run.Bitmaps = {"A.BMP"};
  std::string bitmaps;
  WriteHpjBitmaps(p, run, bitmaps);
  EXPECT_EQ(bitmaps, "[BITMAPS]\r\n" + AnsiUpperCase(dir / "pics/a.bmp") + "\r\n");
  run.Use32BitCompiler = false;
  bitmaps.clear();
  // The 16-bit run lists every picture except the JPEG, so c.wmf appears even though the RTF does
  // not name it.
  WriteHpjBitmaps(p, run, bitmaps);
  EXPECT_EQ(bitmaps, "[BITMAPS]\r\n" + AnsiUpperCase(dir / "pics/a.bmp") + "\r\n" + AnsiUpperCase(dir / "pics/c.wmf") +
                         "\r\n");

  // Carried files: bitmaps and metafiles the renderers embedded, JPEG files;
  // found under the output root's or the work folder's pictures; a folder
  // path with its doubled separators collapsed; missing ones left out.
  std::string none;
  // With no extra files, not even the [BAGGAGE] header is written.
  WriteHpjBaggage(p, run, none);
  EXPECT_EQ(none, "");
  // pic.bmp is found under the output root's IMAGES.VRN, and photo.jpg under the work folder's.
  // other.bmp exists but is not in BaggagePictures, and doc.txt is not a picture, so both are left
  // out.
  WriteBytes(dir / "IMAGES.VRN/pic.bmp", "not really a bitmap");
  WriteBytes(dir / "IMAGES.VRN/other.bmp", "x");
  WriteBytes(p.work + "IMAGES.VRN/photo.jpg", "x");
  WriteBytes(dir / "sub/y.jpeg", "x");
  WriteBytes(dir / "IMAGES.VRN/doc.txt", "x");
  // Added in the list's sorted order.
  for (const std::string& f : {dir / "sub//y.jpeg", std::string("doc.txt"), std::string("missing.jpg"),
                               std::string("other.bmp"), std::string("photo.jpg"), std::string("pic.bmp")})
    StoreLists().ExtraFiles.Add(f);
  // Only bitmaps the renderers embedded are carried. JPEG files are carried without being listed
  // here, and missing.jpg is dropped because no copy exists.
  run.BaggagePictures = {"pic.bmp"};
  std::string baggage;
  WriteHpjBaggage(p, run, baggage);
  // The entries follow the list's order, and "sub//y.jpeg" comes out with its doubled separator
  // collapsed.
  std::string expected = "[BAGGAGE]\r\n";
  expected += AnsiUpperCase(dir / "sub/y.jpeg") + "\r\n";
  expected += AnsiUpperCase(p.work + "IMAGES.VRN/photo.jpg") + "\r\n";
  expected += AnsiUpperCase(dir / "IMAGES.VRN/pic.bmp") + "\r\n";
  EXPECT_EQ(baggage, expected);
}

TEST_F(HpjProbe, UnwritableFolderRaisesTheFileError) {
  // A plain file named HLP32 means the writer cannot make the folder. The failure has to surface
  // as an exception rather than an empty result.
  WriteBytes(dir / "HLP32", "a file where the folder should be");
  EXPECT_THROW(WriteHpjFile(p, run, dir / "HLP32/Demo.hpj", 0), std::exception);
}

TEST_F(HpjProbe, EmptyProjectWithoutTopicPropertiesHasNoMap) {
  // With no entries and topic properties off, there is nothing to map: no [MAP] section and no
  // .HMP file.
  p.entries.clear();
  p.topicProperties = false;
  p.settings.Title.clear();
  p.settings.Copyright.clear();
  run.Use32BitCompiler = false;
  // Returns the project text, compared here as a string, rather than writing the .hpj file.
  const std::string text = WinHelpProjectText(p, run, dir / "HLP16/Demo.hpj", 0);
  EXPECT_EQ(text, "[CONFIG]\r\n[OPTIONS]\r\nERRORLOG=Demo.ERR\r\nCONTENTS=table_des_matieres\r\nROOT=" +
                      ExcludeTrailingPathDelimiter(dir.Path()) +
                      "\r\nCOMPRESS=HIGH\r\nWARNING=1\r\n[WINDOWS]\r\n"
                      "main=\"Aide\",(10,20,600,400),0,(255,255,255),(192,192,192),0\r\n[FILES]\r\n" +
                      run.RtfFile + "\r\n[BITMAPS]\r\n");
  EXPECT_FALSE(FileExists(dir / "HLP16/Demo.HMP"));
}
