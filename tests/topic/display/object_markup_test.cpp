// The markup the object builders write from their dialogs' values, read back
// from the arguments they wrote; and the cutting of font runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainwindow/palette/palette.h"
#include "topic/display/object_markup.h"

namespace {

// The texts of the FNT runs of `runs` (texts without codes of their own).
std::vector<std::string> RunTexts(const std::string& runs, const std::string& head) {
  // Walks each occurrence of "<<FNT(" followed by head. The text starts after those six characters
  // and the head and runs to the next ")>>". Searching again from at + 1 finds the following run.
  std::vector<std::string> texts;
  for (std::size_t at = runs.find("<<FNT(" + head); at != std::string::npos; at = runs.find("<<FNT(" + head, at + 1)) {
    const std::size_t from = at + 6 + head.size();
    texts.push_back(runs.substr(from, runs.find(")>>", from) - from));
  }
  return texts;
}

TEST(ObjectMarkup, FiguresCarryTheWidthMarkerAndReadBack) {
  TFigureFields f;
  f.Shape = 1;
  f.Fill = RGB(0, 255, 0);
  f.ColourItem = 0;
  f.Width = 10;
  f.Height = 20;
  // Width 10 is written as 1034, that is 1024 above it, and reads back as 10.
  EXPECT_EQ(FigureMarkup(f), "<<FIG(1,0,255,0,1,1034,20)>>");
  const TFigureFields back = FigureFieldsFromArgs("1,0,255,0,1,1034,20");
  EXPECT_EQ(back.Shape, 1);
  EXPECT_EQ(back.Fill, RGB(0, 255, 0));
  EXPECT_EQ(back.ColourItem, 0);
  EXPECT_EQ(back.Width, 10);
  EXPECT_EQ(back.Height, 20);
}

TEST(ObjectMarkup, PicturesWriteTheirEffectsAndReadThemBack) {
  struct TCase {
    int effect;
    bool copy, copyright;
    const char* written;
  };
  for (const TCase& c : {TCase{3, true, false, "2003"}, TCase{5, false, true, "3005"}, TCase{0, false, false, "0"}}) {
    SCOPED_TRACE(c.written);
    TPictureFields f;
    f.Bmp256 = true;
    f.Letter = "G";
    f.Css = "cadre";
    f.Effect = c.effect;
    f.Copy = c.copy;
    f.Copyright = c.copyright;
    const std::string code = PictureMarkup(f, "chat.png");
    EXPECT_EQ(code, std::string("<<256(G.cadre,chat.png,,,,1,1,") + c.written + ")>>");
    // Strips "<<256(" (6 characters) and ")>>" (3), 9 in all, to leave only the arguments.
    const TPictureFields back = PictureFieldsFromArgs(111, code.substr(6, code.size() - 9));
    EXPECT_EQ(back.Effect, c.effect);
    EXPECT_EQ(back.Copy, c.copy);
    EXPECT_EQ(back.Copyright, c.copyright);
    EXPECT_EQ(back.Letter, "G");
    EXPECT_EQ(back.Css, "cadre");
    EXPECT_TRUE(back.Bmp256);
  }
  TPictureFields bmp;
  bmp.Macro = "JumpId(`a')";
  // A macro wraps the picture in an MCR code, with ":" between macro and picture; an unset letter
  // writes C.
  EXPECT_EQ(PictureMarkup(bmp, "a.gif"), "<<MCR(JumpId(`a'):<<BMP(C,a.gif,,,,1,1)>>)>>");
  TPictureFields map;
  map.Map = true;
  map.Letter = "D";
  // A map writes only its letter and its file.
  EXPECT_EQ(PictureMarkup(map, "plan.gif"), "<<MAP(D,plan.gif)>>");
  EXPECT_EQ(PictureFieldsFromArgs(148, "D,plan.gif").File, "plan.gif");
}

TEST(ObjectMarkup, ButtonsWriteFlatWidthsAndRefuseLongTexts) {
  // The fields read from an empty string serve as the button's defaults before the dialog values
  // are set.
  TButtonFields cbt = ButtonFieldsFromArgs(107, "");
  cbt.Caption = "Aller";
  cbt.Tooltip = "Vers la suite";
  cbt.W95 = true;
  cbt.Width = 60;
  cbt.Shadow = true;
  cbt.Position = 3;
  cbt.PenPosition = 4;
  cbt.Border = 2;
  cbt.Macro = "Next()";
  const std::string code = ButtonMarkup(cbt);
  // Width 60 with W95 becomes 10060. Shadow and position pack as 1*256+3 = 259, and pen position
  // and border as 4*256+2 = 1026.
  EXPECT_EQ(code, "<<CBT(Aller^Vers la suite,10060,25,192,192,192,259,1026,Next()|TEBRIX,#0)>>");
  // The six-character tag and three closing characters are removed, as for pictures.
  const TButtonFields back = ButtonFieldsFromArgs(107, code.substr(6, code.size() - 9));
  EXPECT_TRUE(back.W95);
  EXPECT_EQ(back.Width, 60);
  EXPECT_EQ(back.Caption, "Aller");
  EXPECT_EQ(back.Tooltip, "Vers la suite");
  EXPECT_TRUE(back.Shadow);
  EXPECT_EQ(back.Position, 3);
  EXPECT_EQ(back.PenPosition, 4);
  EXPECT_EQ(back.Border, 2);
  EXPECT_EQ(back.Macro, "Next()");
  EXPECT_EQ(back.Bitmap, "#0");

  // The starting tag of a new custom button reads back as its defaults.
  const TButtonFields start = ButtonFieldsFromArgs(107, ",50,25,192,192,192,256,257,;|TEBRIX,#0");
  EXPECT_EQ(start.Macro, "");
  EXPECT_EQ(start.Dll, "");
  EXPECT_EQ(start.PenPosition, 1);

  // 254 characters before the closing brackets at most.
  cbt.Caption = std::string(300, 'x');
  // The 300-character caption pushes the code past the limit, so an empty string is returned
  // instead of markup.
  EXPECT_EQ(ButtonMarkup(cbt), "");
  TButtonFields btn = ButtonFieldsFromArgs(105, "Suite|Next()");
  EXPECT_EQ(ButtonMarkup(btn), "<<BTN(Suite|Next())>>");
  btn = ButtonFieldsFromArgs(105, "");
  // An empty BTN writes a space for the caption and ";" for the action.
  EXPECT_EQ(ButtonMarkup(btn), "<<BTN( |;)>>");
  EXPECT_EQ(ButtonMarkup(ButtonFieldsFromArgs(106, "x")), "");  // neither chosen
}

TEST(ObjectMarkup, ColoursOutsideThePaletteTakeTheNearestPosition) {
  // Exact colours keep their position; others the nearest, never $FFFFFF.
  EXPECT_EQ(NearestPaletteIndex(0x0000FF), ColorToPaletteIndex(0x0000FF));
  // 0x000001 is nearest to black, which sits at position 1.
  EXPECT_EQ(NearestPaletteIndex(0x000001), 1);
  for (TColor odd : {TColor(0x123456), TColor(0x010203), TColor(0xFEFEFD), TColor(0x7F7F81)}) {
    const int position = NearestPaletteIndex(odd);
    EXPECT_GE(position, 1);
    EXPECT_LE(position, 174);
  }
  TWingdingsFields w;
  w.Character = "J";
  w.Size = 24;
  w.Bold = true;
  w.TextColor = 0x123456;
  w.Background = RGB(1, 2, 3);
  const std::string code = WingdingsMarkup(w);
  // The colour is checked in the decimal form 16777215 that it would take in the markup.
  EXPECT_EQ(code.find("16777215"), std::string::npos) << code;
  // Bold writes G, and the character J is written as its code 74. The background stays an RGB
  // triple while the text colour becomes a palette position.
  EXPECT_EQ(code, "<<WDG(24,G," + std::to_string(NearestPaletteIndex(0x123456)) + ",1,2,3,74)>>");
}

TEST(ObjectMarkup, DllsAreNamedByTheirUpperCasedBaseName) {
  // The base name is taken after either a backslash or a slash and upper-cased whole, extension
  // included.
  for (const char* file : {"mydll.dll", "C:\\Outils\\mydll.dll", "/opt/outils/MyDll.Dll"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(DllMarkup(file, "Fenetre", "Go"), "<<DLL(MYDLL.DLL,Fenetre,Go)>>");
  }
  std::string dll, window, command;
  DllFieldsFromArgs("MYDLL.DLL,Fenetre,Go,encore", dll, window, command);
  EXPECT_EQ(dll, "MYDLL.DLL");
  EXPECT_EQ(window, "Fenetre");
  // Only the first two commas separate fields; the command keeps everything after them.
  EXPECT_EQ(command, "Go,encore");
  // An empty name writes the default name Saisie.
  EXPECT_EQ(InputFieldMarkup("", 80), "<<INP(Saisie,80)>>");
  EXPECT_EQ(InputFieldMarkup("Nom", 120), "<<INP(Nom,120)>>");
}

TEST(ObjectMarkup, FontSpecificationsAreWrittenAsTheDialogShowsThem) {
  // Each "-" selects a default and is written back as "-".
  TFontSpecFields all = FontFieldsFromSpec("-,-,-,-");
  EXPECT_TRUE(all.DefaultFont);
  EXPECT_TRUE(all.DefaultSize);
  EXPECT_TRUE(all.DefaultColor);
  EXPECT_EQ(FontSpecFromFields(all), "-,-,-,-");

  TFontSpecFields f;
  f.DefaultFont = f.DefaultSize = f.DefaultColor = false;
  f.Font = "Arial";
  f.Size = 12;
  f.Color = 0x00FF80;
  f.Bold = f.Underline = true;
  // Style letters form the last field: here G for bold and U for underline.
  EXPECT_EQ(FontSpecFromFields(f), "Arial,12,$00FF80,GU");
  f.Css = "titre";
  // A class is written in front of the font name, joined by a dot.
  EXPECT_EQ(FontSpecFromFields(f), "titre.Arial,12,$00FF80,GU");

  const TFontSpecFields styled = FontFieldsFromSpec("cls.Verdana,12,-,GI");
  EXPECT_EQ(styled.Css, "cls");
  EXPECT_EQ(styled.Font, "Verdana");
  EXPECT_EQ(styled.Size, 12);
  EXPECT_TRUE(styled.DefaultColor);
  EXPECT_TRUE(styled.Bold);
  EXPECT_TRUE(styled.Italic);
  EXPECT_EQ(FontSpecFromFields(styled), "cls.Verdana,12,-,GI");
  // A class over the default font keeps the "-" and reads back as default.
  const TFontSpecFields classOnly = FontFieldsFromSpec("cls.-,-,-,G");
  EXPECT_EQ(classOnly.Css, "cls");
  EXPECT_TRUE(classOnly.DefaultFont);
  EXPECT_EQ(FontSpecFromFields(classOnly), "cls.-,-,-,G");
  // A palette position is read as its colour and written back in "$" form.
  TFontSpecFields palette = FontFieldsFromSpec("Arial,10,1,-");
  // Palette position 1 reads as black and is written as $000000. FontCssDeclarations turns the
  // same fields into CRLF-separated declarations, with the colour shortened to #000.
  EXPECT_EQ(FontSpecFromFields(palette), "Arial,10,$000000,-");
  EXPECT_EQ(FontCssDeclarations(palette), "Font-family=Arial\r\nFont-size=10pt\r\ncolor=#000\r\n");
}

TEST(ObjectMarkup, FontRunsAreCutWithinTheirLimit) {
  const std::string head = std::string(19, 'h') + ":";  // 20 characters with its ":"
  // Each run holds 240 characters with its head, so a 20-character head leaves 220 of text: 500
  // splits into 220, 220 and 60.
  const std::string runs = CutFontRuns(head + std::string(500, 'a'), true);
  const std::vector<std::string> texts = RunTexts(runs, head);
  ASSERT_EQ(texts.size(), 3u) << runs;
  EXPECT_EQ(texts[0].size(), 220u);
  EXPECT_EQ(texts[1].size(), 220u);
  EXPECT_EQ(texts[2].size(), 60u);

  struct TCase {
    const char* name;
    std::string answer;
    bool passed;
    std::string expected;
  };
  const TCase cases[] = {
      {"two lines", "S:un\r\ndeux", true, "<<FNT(S:un)>>\r\n<<FNT(S:deux)>>"},
      // An empty line keeps its line break: the author's layout stays.
      {"empty line", "S:un\r\n\r\ndeux", true, "<<FNT(S:un)>>\r\n\r\n<<FNT(S:deux)>>"},
      {"nothing selected", "S:", true, "<<FNT(S:)>>"},
      {"bare specification", "S:", false, ""},
      {"cancelled", "", true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A false passed flag or an empty answer writes nothing. Runs on separate lines are joined by
    // the line break.
    EXPECT_EQ(CutFontRuns(c.answer, c.passed), c.expected);
  }
}

TEST(ObjectMarkup, AHeadTooLongStillEndsWithOneCharacterARun) {
  const std::string head = std::string(250, 'h') + ":";
  const std::string runs = CutFontRuns(head + "abc", true);
  // With no room left after the head, each run still carries one character, so three letters give
  // three runs on one line.
  EXPECT_EQ(runs, "<<FNT(" + head + "a)>><<FNT(" + head + "b)>><<FNT(" + head + "c)>>");
}

TEST(ObjectMarkup, CutsNeverSplitCodesOrFields) {
  // A code or a field across the cut goes whole into the next run.
  const std::string head = std::string(9, 'h') + ":";  // room 230
  // The 225 letters leave only 5 of the 230 free, which is too little for either code.
  const std::string before(225, 'a');
  for (const std::string& code : {std::string("<<BMP(C,chat.png)>>"), std::string("[#Num. rubrique]")}) {
    SCOPED_TRACE(code);
    const std::string runs = CutFontRuns(head + before + code + "fin", true);
    EXPECT_EQ(runs, "<<FNT(" + head + before + ")>><<FNT(" + head + code + "fin)>>");
  }
  // A code longer than a run, opening the line, stays whole.
  const std::string big = "<<WEB(" + std::string(300, 'x') + ")>>";
  // SafeCut returns the length of the first piece; here that is the code's full length, past the
  // limit of 230.
  EXPECT_EQ(SafeCut(big + "z", 230), big.size());
  // Plain text is cut exactly at the limit.
  EXPECT_EQ(SafeCut("abcdef", 3), 3u);
  // A cut at 4 would split "<<X>>", so it falls back to 2, just before the code.
  EXPECT_EQ(SafeCut("ab<<X>>", 4), 2u);
}

}  // namespace
