// Colours, pictures and files of the script library, and the gate that keeps
// every file a script names inside the project, the work folder and the
// publication root.
#include <gtest/gtest.h>

#include <filesystem>

#include "library_test_support.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "publish/engine/published_pictures.h"
#include "publish/engine/script_pool.h"
#include "script/library/script_files.h"
#include "script/library/system_colours.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

class ColourFunctions : public TLibraryTest {};

TEST_F(ColourFunctions, ColoursAndColourTexts) {
  // Each case is a statement body for Run with the exact text it must write. Colours are integers
  // with red in the low byte, so 255 is red and RGB(18, 52, 86) is 0x563412.
  const struct {
    const char* body;
    const char* output;
  } cases[] = {
      {"Write(IntToStr(STRINGTOCOLOR('#FF0000')) + IntToStr(STRINGTOCOLOR('$0000FF')) + IntToStr(STRINGTOCOLOR('clRed')))",
       "255255255"},
      {"Write(ColorToHtml(255) + ColorToHtml(RGB(18, 52, 86)) + ColorToHtml('#00ff00') + ColorToHtml('clWhite'))",
       "#F00#123456#0F0#FFF"},
      {"Write(COLORTOSTRING(255) + '|' + COLORTOSTRING(clBtnFace) + '|' + COLORTOSTRING(RGB(1, 2, 3)))",
       "clRed|clBtnFace|$00030201"},
      {"Write(ColorToHtml(GetHightLightColor(clWhite)) + ColorToHtml(GetShadowColor(clBlack)) + "
       "ColorToHtml(GetHightLightColor(RGB(16, 32, 250))) + ColorToHtml(GetShadowColorValue('#204060', 32)) + "
       "ColorToHtml(GetHightLightColorValue(0, 17)))",
       "#FFF#000#5060FF#002040#111"},
  };
  // The body follows a failure so the case can be found. '$0000FF' gives 255 because the $ form is
  // read in that byte order. ColorToHtml shortens #FF0000 to #F00 only when both digits of every
  // channel match. An unnamed colour is written as $ and eight digits with red last ($00030201).
  // Here highlight raises each channel by 64 (0x10 to 0x50, 0x20 to 0x60, 250 stops at 0xFF).
  // Shadow by 32 turns #204060 into #002040.
  for (const auto& c : cases) EXPECT_EQ(Run(c.body), c.output) << c.body;
  // GetRGB splits '#123456' into the hex pairs 0x12, 0x34 and 0x56, returned through the var
  // parameters as 18, 52 and 86. RunSource is used because the variables are declared before
  // begin.
  EXPECT_EQ(RunSource("var r, g, b: integer; begin GetRGB('#123456', r, g, b); Write(IntToStr(r) + ',' + IntToStr(g) "
                      "+ ',' + IntToStr(b)) end."),
            "18,52,86");
  // A colour text that is none is an error of the built-in.
  EXPECT_EQ(Run("Write(IntToStr(STRINGTOCOLOR('rouge')))"), "!STRINGTOCOLOR");
  // The error text is the built-in's name alone, in the case the library gives it, behind the '!'
  // that RunSource adds.
  EXPECT_EQ(Run("Write(ColorToHtml('bleu'))"), "!ColorToHtml");
}

TEST_F(ColourFunctions, SystemColoursFollowThePalette) {
  // The button face of the running application's palette, whichever way
  // the system colour is numbered.
  const TColor face = SystemColorToRgb(clBtnFace);
  // The resolved face must be a plain RGB value, not negative like the system colour numbers in
  // the library's constants.
  EXPECT_GE(face, 0);
  // INT32_MIN + 15 is -2147483633, the number registered for clBtnFace in scripts, so both
  // numberings must give the same colour.
  EXPECT_EQ(SystemColorToRgb(INT32_MIN + 15), face);
  // COLORTORGB gives scripts the same conversion and passes a plain colour such as 255 through
  // unchanged.
  EXPECT_EQ(Run("Write(IntToStr(COLORTORGB(clBtnFace)))"), IntToStr(face));
  EXPECT_EQ(Run("Write(IntToStr(COLORTORGB(255)))"), "255");
}

class FileFunctions : public TLibraryTest {};

TEST_F(FileFunctions, FilesUnderThePublicationRoot) {
  // StringToFile creates the missing folders sous/dossier and ends the file with a line break. So
  // 'un' CRLF 'deux' gains a trailing CRLF, both on disk and when read back.
  EXPECT_EQ(Run("StringToFile('sous/dossier/a.txt', 'un' + #13#10 + 'deux'); Write(StringFromFile('sous/dossier/a.txt'))"),
            "un\r\ndeux\r\n");
  EXPECT_EQ(ReadBytes(root + "sous/dossier/a.txt"), "un\r\ndeux\r\n");
  // The body is converted to ANSI, so StringToUTF8File turns é back into UTF-8 and adds no line
  // break. The file then holds exactly the bytes of the literal.
  EXPECT_EQ(Run(Utf8ToAnsi("StringToUTF8File('été', 'u.txt')")), "");
  EXPECT_EQ(ReadBytes(root + "u.txt"), "été");
  // A failed UTF-8 write is an error; a failed plain one is not.
  WriteBytes(root + "f.txt", "x");
  EXPECT_EQ(Run("StringToUTF8File('x', 'f.txt/y.txt')").substr(0, 19), "!StringToUTF8File :");
  EXPECT_EQ(Run("StringToFile('f.txt/y.txt', 'x')"), "");
  // An empty name counts as absent rather than ending the script.
  EXPECT_EQ(Run("if FileExists('u.txt') and not FileExists('v.txt') and not FileExists('') then Write('ok')"), "ok");
  // Copyfile creates the copie folder, and the backslash in the name read back is taken as a
  // folder separator. The text read back gains a final CRLF the file lacks.
  EXPECT_EQ(Run("Copyfile('u.txt', 'copie/v.txt'); Write(StringFromFile('copie\\v.txt'))"), "été\r\n");
  // A missing file reads as empty text and its CRC as '0', and neither ends the script.
  EXPECT_EQ(Run("Write(StringFromFile('absent.txt') + CrcFile('absent.txt'))"), "0");
  WriteBytes(root + "crc.txt", "123456789");
  // 0xCBF43926 is the standard CRC-32 check value of '123456789'. CrcFile writes it as a signed
  // 32-bit number, hence the cast.
  EXPECT_EQ(Run("Write(CrcFile('crc.txt'))"), IntToStr(static_cast<std::int32_t>(0xCBF43926u)));
  // ChangeFileExt replaces the extension of b.txt and appends one to 'c', which has none.
  EXPECT_EQ(Run("Write(ChangeFileExt('a/b.txt', '.htm') + ChangeFileExt('c', '.x'))"), "a/b.htmc.x");
  // All three names end with a slash as the fixture sets them, and PathImages is IMAGES.VRN under
  // the publication root.
  EXPECT_EQ(Run("Write(PathProjet + '|' + Path + '|' + PathImages)"), root + "|" + work + "|" + root + "IMAGES.VRN/");
}

TEST_F(FileFunctions, SearchFileFindsInSubFolders) {
  // Both names hold 'lisez' in different case, one of them a folder deeper.
  WriteBytes(root + "docs/Lisez-moi.txt", "a");
  WriteBytes(root + "docs/sous/autre-LISEZ.txt", "b");
  // No match and an empty folder name both give empty text, not an error.
  EXPECT_EQ(Run("Write(SearchFile('docs', 'zzz', 0) + '|' + SearchFile('', 'lisez', 0))"), "|");
  const std::string first = Run("Write(SearchFile('docs', 'lisez', 0))");
  // The search matches part of the name in any case and returns a full path, here the file in the
  // top folder.
  EXPECT_EQ(first, root + "docs/Lisez-moi.txt");
}

TEST_F(FileFunctions, PictureTypesAndCaptions) {
  // Only the first call leaves an entry. Its key is the lower-cased name without its folder, and
  // its type is lower-cased with a dot added. The '.png', 'tif' and empty types record nothing.
  Run("ForceTypeImg('dossier/Photo.BMP', 'GIF'); ForceTypeImg('a.bmp', '.png'); ForceTypeImg('b.bmp', 'tif'); "
      "ForceTypeImg('c.bmp', '')");
  EXPECT_EQ(ForcedPictureTypes().Text(), "photo.bmp=.gif\r\n");
  // Without a project, captions are empty and setting them changes nothing.
  EXPECT_EQ(Run("setLegendeImg('a.png', 'x'); Write(GetLegendeImg('a.png') + GetDescriptionImg('a.png'))"), "");
}

// Every built-in that names a file refuses names outside the three folders.
TEST_F(FileFunctions, TheFileGateRefusesEverythingOutside) {
  // A folder outside the project, also reached through the link 'lien' made inside the root, shows
  // that the gate judges where a name really leads and not only its text.
  TempDir outside;
  WriteBytes(outside / "secret.txt", "secret");
  std::filesystem::create_directory_symlink(outside.Path(), root + "lien");
  // A script in the work folder's SCRIPT directory, read and run by the allowed cases.
  WriteBytes(work + "SYSTEM.VRN/SCRIPT/ok.spr", "begin Write('ok') end.");
  const std::string out = outside / "secret.txt";
  // 'a..b' is refused though it climbs nowhere. For Script the refused name already carries .spr,
  // so the extension is added before the check.
  const struct {
    std::string body;
    std::string error;  // empty: allowed
  } cases[] = {
      {"Write(StringFromFile('../secret.txt'))", "StringFromFile : accès refusé hors du projet : ../secret.txt"},
      {"Write(StringFromFile('a..b'))", "StringFromFile : accès refusé hors du projet : a..b"},
      {"Write(StringFromFile('" + out + "'))", "StringFromFile : accès refusé hors du projet : " + out},
      {"Write(StringFromFile('lien/secret.txt'))", "StringFromFile : accès refusé hors du projet : lien/secret.txt"},
      {"Write(StringFromFile('C:\\Windows\\win.ini'))",
       "StringFromFile : accès refusé hors du projet : C:\\Windows\\win.ini"},
      {"StringToFile('" + out + "', 'x')", "StringToFile : accès refusé hors du projet : " + out},
      {"StringToUTF8File('x', '" + out + "')", "StringToUTF8File : accès refusé hors du projet : " + out},
      {"if FileExists('" + out + "') then Write('!')", "FileExists : accès refusé hors du projet : " + out},
      {"Copyfile('" + out + "', 'copie.txt')", "Copyfile : accès refusé hors du projet : " + out},
      {"Copyfile('u.txt', '" + out + "')", "Copyfile : accès refusé hors du projet : " + out},
      {"Write(SearchFile('" + outside.Path() + "', 'secret', 0))",
       "SearchFile : accès refusé hors du projet : " + outside.Path()},
      {"Write(CrcFile('../x'))", "CrcFile : accès refusé hors du projet : ../x"},
      {"ArrayLoadFromFile('" + out + "')", "ArrayLoadFromFile : accès refusé hors du projet : " + out},
      {"ArrayAddFromFile('lien/secret.txt')", "ArrayAddFromFile : accès refusé hors du projet : lien/secret.txt"},
      {"Write(Script('../../x', ''))", "Script : accès refusé hors du projet : ../../x.spr"},
      {"Write(Script('" + outside.Path() + "x', ''))", "Script : accès refusé hors du projet : " + outside.Path() + "x.spr"},
      // Inside the three folders, by a bare name or an absolute one.
      {"Write(StringFromFile('" + work + "SYSTEM.VRN/SCRIPT/ok.spr'))", ""},
      {"Write(Script('ok', ''))", ""},
      {"StringToFile('dans/le/projet.txt', 'x')", ""},
  };
  for (const auto& c : cases) {
    // Bodies and messages are UTF-8 here and converted to ANSI, as the messages contain 'accès'
    // and scripts run on ANSI text.
    const std::string result = Run(Utf8ToAnsi(c.body));
    // Allowed cases are only checked not to end in an error; their output is not compared.
    if (c.error.empty()) EXPECT_NE(result.substr(0, 1), "!") << c.body << " : " << result;
    else EXPECT_EQ(result, "!" + Utf8ToAnsi(c.error)) << c.body;
  }
  // No refused write or copy reached the outside file.
  EXPECT_EQ(ReadBytes(out), "secret");
  // JQuery names its plug-in folder through the gate too, during a publication.
  SetRunning(true);
  // The refused name is the full plug-in folder built under the work folder, with the given
  // ../../x still in it and a final slash.
  EXPECT_EQ(Run("JQuery('../../x')"), "!" + Utf8ToAnsi("JQuery : accès refusé hors du projet : ") + work +
                                          "SYSTEM.VRN/jquery/../../x/");
  SetRunning(false);
  // Outside a publication the same name writes nothing and raises no error.
  EXPECT_EQ(Run("JQuery('../../x')"), "");
}

TEST_F(FileFunctions, JQueryConnectsScriptsAndCopiesPicturesOnFirstUse) {
  // The plug-in folder holds a script, a theme stylesheet and a picture. The connection script
  // appends one line per call with the js, dependance and fichier parameters it receives.
  const std::string plugin = work + "SYSTEM.VRN/jquery/galerie/";
  WriteBytes(plugin + "galerie.js", "js");
  WriteBytes(plugin + "theme/galerie.css", ".g{color:red}");
  WriteBytes(plugin + "theme/fleche.png", "png");
  WriteScript(work + "SYSTEM.VRN/SCRIPT/connexion-js.spr",
              "begin StringToFile('connexions.txt', StringFromFile('connexions.txt') + GetParam('js', '') + ';' + "
              "GetParam('dependance', '') + ';' + GetParam('fichier', '')) end.");
  SetRunning(true);
  // 'galerie|jquery.js' names the plug-in and the file it depends on, and the call is made twice.
  EXPECT_EQ(Run("JQuery('galerie|jquery.js'); JQuery('galerie|jquery.js')"), "");
  // Both calls ran the connection script. The plug-in name became galerie.js, the dependency came
  // as written, and fichier is the full path in the plug-in folder. Each line ends with the CRLF
  // StringToFile adds.
  EXPECT_EQ(ReadBytes(root + "connexions.txt"),
            "galerie.js;jquery.js;" + plugin + "galerie.js\r\ngalerie.js;jquery.js;" + plugin + "galerie.js\r\n");
  // The theme picture lands flat in HTML under the root, with its type recorded as .png.
  EXPECT_EQ(ReadBytes(root + "HTML/fleche.png"), "png");
  EXPECT_EQ(ForcedPictureTypes().Values("fleche.png"), ".png");
  // The plug-in's name is left as a script variable holding '1'.
  EXPECT_EQ(Run("Write(GetVarString('galerie', ''))"), "1");
}

}  // namespace
