/*
 * Tests the decoders that turn a display object's comma-separated arguments into a params struct.
 * They scale sizes by a factor, resolve picture files through the test context's picture map and
 * file set, and read colours as RGB triples, "$" hex or palette positions. Several fields pack two
 * values as high*256+low, and some widths carry a flag as 10000 or 1024 added. Most tests build a
 * fresh TObjectTestContext, and PictureProject adds one known picture and two existing files. The
 * last test feeds garbage and extreme scales to every decoder and requires only that none crash.
 */
#include "topic/display/object_params.h"

#include <gtest/gtest.h>

#include "tests/topic/display/object_test_context.h"
#include "topic/markup/text_measure.h"
#include "topic/pictures/program_pictures.h"

namespace {

// logo.gif resolves through Pictures to a path present in Files; /abs/here.png exists without a
// Pictures entry, so it can only be found as written.
TObjectTestContext PictureProject() {
  TObjectTestContext c;
  c.Pictures["logo.gif"] = "/proj/IMAGES.VRN/logo.gif";
  c.Files.insert("/proj/IMAGES.VRN/logo.gif");
  c.Files.insert("/abs/here.png");
  return c;
}

// One decoding case: the argument string and each expected field.
struct PictureCase {
  const char* args;
  const char* position;
  const char* file;
  const char* align;
  const char* alt;
  int rows, columns, border;
};

TEST(DecodePictureParams, FieldsDefaultsAndResolution) {
  const PictureCase cases[] = {
      // Two fields: the file ends at the first ")".
      {"C,logo.gif)>>", "C", "/PROJ/IMAGES.VRN/LOGO.GIF", "", "", 1, 1, 0},
      // Lower-case position letter, suffixes kept.
      {"d.cls@20x30,logo.gif", "D.cls@20x30", "/PROJ/IMAGES.VRN/LOGO.GIF", "", "", 1, 1, 0},
      // Any other letter becomes "C"; an empty position is "C".
      {"x,logo.gif", "C", "/PROJ/IMAGES.VRN/LOGO.GIF", "", "", 1, 1, 0},
      {",logo.gif", "C", "/PROJ/IMAGES.VRN/LOGO.GIF", "", "", 1, 1, 0},
      // Found as written: upper-cased; not found: unchanged.
      {"G,/abs/here.png,left,Mon image,0,3,4,2", "G", "/ABS/HERE.PNG", "left", "Mon image", 3, 4, 2},
      {"G,absent.bmp,,,,,,", "G", "absent.bmp", "", "", 1, 1, 0},
      // Empty repeat counts are 1, garbage reads 0.
      {"C,absent.bmp,a,b,c,,zz", "C", "absent.bmp", "a", "b", 1, 0, 0},
      {"", "C", "", "", "", 1, 1, 0},
  };
  for (const PictureCase& k : cases) {
    // Each case decodes against its own copy of the project context.
    TObjectTestContext c = PictureProject();
    const TPictureParams p = DecodePictureParams(k.args, c);
    SCOPED_TRACE(k.args);
    EXPECT_EQ(p.Position, k.position);
    EXPECT_EQ(p.File, k.file);
    EXPECT_EQ(p.Alignment, k.align);
    EXPECT_EQ(p.AltText, k.alt);
    EXPECT_EQ(p.Rows, k.rows);
    EXPECT_EQ(p.Columns, k.columns);
    EXPECT_EQ(p.Border, k.border);
  }
}

TEST(DecodeDivParams, ClassOnlyGivesTheDefaultBox) {
  TObjectTestContext c;
  // Surrounding spaces and a trailing bar are ignored, and a single number after the bar does not
  // replace the default size.
  for (const char* args : {"encadre", "  encadre  ", "encadre|", "encadre|300"}) {
    const TDivParams p = DecodeDivParams(args, c);
    SCOPED_TRACE(args);
    EXPECT_FALSE(p.End);
    EXPECT_EQ(p.Width, 500);
    EXPECT_EQ(p.Height, 100);
  }
  EXPECT_EQ(DecodeDivParams("encadre", c).Class, "encadre");
  EXPECT_EQ(DecodeDivParams("encadre|", c).Class, "encadre");
}

TEST(DecodeDivParams, FullArgumentsAndEnd) {
  TObjectTestContext c = PictureProject();
  // The image is resolved here but keeps its case, unlike in DecodePictureParams; the fifth field,
  // 1, sets Mosaic.
  TDivParams p = DecodeDivParams("boite|320,200,$FF8040,logo.gif,1,$0000FF,103", c);
  EXPECT_EQ(p.Class, "boite");
  EXPECT_EQ(p.Width, 320);
  EXPECT_EQ(p.Height, 200);
  EXPECT_EQ(p.BackgroundColor, 0xFF8040);
  EXPECT_EQ(p.Image, "/proj/IMAGES.VRN/logo.gif");
  EXPECT_TRUE(p.Mosaic);
  EXPECT_EQ(p.BorderColor, 0x0000FF);
  EXPECT_EQ(p.BorderWidth, 103);

  // Without field 6 the border takes the background colour.
  p = DecodeDivParams("320,200,255", c);
  // With no bar there is no class, and 255 serves as both background and border colour.
  EXPECT_EQ(p.Class, "");
  EXPECT_EQ(p.BorderColor, 255);
  EXPECT_FALSE(p.Mosaic);
  EXPECT_EQ(p.Image, "");

  for (const char* end : {"END", " end ", "End"}) EXPECT_TRUE(DecodeDivParams(end, c).End) << end;
  // END must be the whole argument, matched in any case and with spaces trimmed.
  EXPECT_FALSE(DecodeDivParams("ENDE", c).End);
}

TEST(DecodeFigureParams, WideFigureSwapsColoursAndLoses1024) {
  TObjectTestContext c;
  // Width 1034 is 10 plus the 1024 marker. With the marker, palette position 7 becomes the fill
  // and the triple 255,0,0 the shape colour, which in this colour layout reads 0x0000FF.
  TFigureParams p = DecodeFigureParams("2,255,0,0,7,1034,30", 1, c);
  EXPECT_EQ(p.Shape, 2);
  EXPECT_EQ(p.Width, 10);
  EXPECT_EQ(p.Height, 30);
  EXPECT_EQ(p.FillColor, 0x070707);    // the palette colour
  EXPECT_EQ(p.ShapeColor, 0x0000FF);   // the RGB triple
  // Without the marker at scale 2, the sizes double to 80x60 and the two colours take the other
  // roles.
  p = DecodeFigureParams("1,255,0,0,7,40,30", 2, c);
  EXPECT_EQ(p.Width, 80);
  EXPECT_EQ(p.Height, 60);
  EXPECT_EQ(p.FillColor, 0x0000FF);
  EXPECT_EQ(p.ShapeColor, 0x070707);
}

TEST(DecodeScrollTextParams, SizeWithAndWithoutHeight) {
  TObjectTestContext c;
  SetDefaultTextMeasurer(nullptr);
  TScrollTextParams p = DecodeScrollTextParams("200x50,Bonjour,Arial,12,0,5,0,0,0,0", 1, c);
  EXPECT_EQ(p.Width, 200);
  EXPECT_EQ(p.Height, 50);
  EXPECT_TRUE(p.HeightGiven);

  // 200 alone: three pixels, then per "~" part the text height and three.
  TTopicFont font;
  font.Name = "Arial";
  font.Size = 12;
  // The expected line height comes from the same DefaultTextMeasurer for Arial 12 rather than a
  // fixed number, so the check follows whatever that measurer returns.
  const int line = DefaultTextMeasurer().TextHeight(font, "x");
  p = DecodeScrollTextParams("200,Un~Deux,Arial,12,0,5,0,0,0,0", 1, c);
  EXPECT_EQ(p.Width, 200);
  EXPECT_FALSE(p.HeightGiven);
  EXPECT_EQ(p.Height, 3 + (line + 3) * 2);
  p = DecodeScrollTextParams("200,Un~Deux,Arial,12,0,5,0,0,0,0", 2, c);
  // The scale doubles the given width to 400.
  EXPECT_EQ(p.Width, 400);
}

TEST(DecodeScrollTextParams, PackedFieldsColoursAndBorder) {
  TObjectTestContext c;
  // Offset 130 (becomes 127 - 130), size 10; bold and italic; palette 1005 is
  // mode 1 colour 5; shadow with alignment 52 (centred, tiled).
  const std::string args = "100x40,Texte<fond.gif,Arial," + std::to_string(130 * 256 + 10) + "," +
                           std::to_string(256 + 1) + ",1005," + std::to_string(256 + 52) +
                           ",10,20,30,2,-1,-1,reste,encore";
  TScrollTextParams p = DecodeScrollTextParams(args, 1, c);
  // 127 - 130 = -3.
  EXPECT_EQ(p.TextOffset, -3);
  EXPECT_EQ(p.FontSize, 10);
  EXPECT_TRUE(p.Bold);
  EXPECT_TRUE(p.Italic);
  EXPECT_EQ(p.BackgroundMode, 1);
  EXPECT_EQ(p.TextColor, 0x050505);
  EXPECT_TRUE(p.Shadow);
  EXPECT_EQ(p.Alignment, 2);
  EXPECT_TRUE(p.TileBackground);
  EXPECT_EQ(p.BackgroundColor, RGB(10, 20, 30));
  EXPECT_EQ(p.BorderWidth, 2);
  EXPECT_EQ(p.BorderColorB, -1);
  EXPECT_EQ(p.BorderColorA, -1);
  EXPECT_EQ(p.Rest, "reste,encore");
  // The part of the text field after "<" is the background picture, upper-cased.
  EXPECT_EQ(p.BackgroundPicture, "FOND.GIF");

  struct ColourCase {
    const char* field;
    int mode;
    TColor colour;
  } colours[] = {{"$00FF00:2", 2, 0x00FF00}, {"$FF", 0, 0xFF}, {"2003", 2, 0x030303}, {"999", 0, 0xFFFFFF},
                 {"7", 0, 0x070707}, {"abc", 0, 0}};
  for (const ColourCase& k : colours) {
    p = DecodeScrollTextParams(std::string("10x10,t,Arial,10,0,") + k.field + ",0,0,0,0", 1, c);
    EXPECT_EQ(p.BackgroundMode, k.mode) << k.field;
    EXPECT_EQ(p.TextColor, k.colour) << k.field;
  }
}

TEST(DecodeScrollTextParams, ClassFontOverridesTheFont) {
  TObjectTestContext c;
  TFont f;
  f.Name = "Verdana";
  f.Size = 18;
  f.Color = 0x123456;
  f.Style.Include(TFontStyle::fsItalic);
  c.ClassFonts["titre"] = f;
  // "titre.Arial" names a class first. The class font replaces the name, size, style and colour,
  // so only its italic survives and field 5 no longer decides the style.
  const TScrollTextParams p = DecodeScrollTextParams("10x10,t,titre.Arial,10,256,0,0,0,0,0", 1, c);
  EXPECT_EQ(p.FontClass, "titre");
  EXPECT_EQ(p.FontName, "Verdana");
  EXPECT_EQ(p.FontSize, 18);
  EXPECT_FALSE(p.Bold);
  EXPECT_TRUE(p.Italic);
  EXPECT_EQ(p.TextColor, 0x123456);
}

TEST(DecodeImageButtonParams, StatesLabelAndNumbers) {
  TObjectTestContext c = PictureProject();
  // The image part before "^" is resolved and upper-cased while the suffix keeps its case. The
  // label runs from the first comma to "|" and keeps its own comma.
  TImageButtonParams p = DecodeImageButtonParams("logo.gif^JI(`a.hlp'),Mon, label|102,7,8", c);
  EXPECT_EQ(p.Image, "/PROJ/IMAGES.VRN/LOGO.GIF^JI(`a.hlp')");
  EXPECT_EQ(p.Label, "Mon, label");
  // The first number after "|" is the state count, and 102 reads as 2.
  EXPECT_EQ(p.StateCount, 2);
  EXPECT_EQ(p.Numbers[0], 7);
  EXPECT_EQ(p.Numbers[1], 8);
  EXPECT_FALSE(p.HasMore);
  p = DecodeImageButtonParams("x.bmp,l|3,1,2,4,5,6,7", c);
  EXPECT_EQ(p.StateCount, 3);
  // With six numbers after the count the extras are kept, and the sixth lands in More[3].
  EXPECT_TRUE(p.HasMore);
  EXPECT_EQ(p.More[3], 7);
  // x.bmp is not in the project but is still upper-cased.
  EXPECT_EQ(p.Image, "X.BMP");
}

TEST(DecodeCheckParams, SixFieldsTakeTheDefaultGlyphAndLayout) {
  TObjectTestContext c;
  // The "Boutons Bi-Etats" section maps a glyph name to its base number.
  c.Ini["Boutons Bi-Etats|rond"] = "40";
  // Six fields at scale 2 give glyph 1000 + 40 and width 240. Height 28 and caption x 32 are the
  // scaled defaults, while CaptionY stays -1.
  TCheckParams p = DecodeCheckParams("Choix,rond,255,255,255,120", 2, c);
  EXPECT_EQ(p.Caption, "Choix");
  EXPECT_EQ(p.GlyphNumber, 1040);
  EXPECT_EQ(p.Width, 240);
  EXPECT_EQ(p.Height, 28);
  EXPECT_EQ(p.CaptionX, 32);
  EXPECT_EQ(p.CaptionY, -1);
  EXPECT_EQ(p.Color, 0xFFFFFF);
  // The eleven-field form gives height and caption position explicitly. The glyph source is the
  // DLL name without its extension, and its 5 adds to the base: 40 + 5 = 45.
  p = DecodeCheckParams("Choix,rond,0,0,0,120,20,18,2,glyphes.dll,5", 1, c);
  EXPECT_EQ(p.GlyphNumber, 45);
  EXPECT_EQ(p.Height, 20);
  EXPECT_EQ(p.CaptionX, 18);
  EXPECT_EQ(p.CaptionY, 2);
  EXPECT_EQ(p.GlyphSource, "glyphes");
  // An unknown glyph name has the base 0.
  EXPECT_EQ(DecodeCheckParams("c,inconnu,0,0,0,10", 1, c).GlyphNumber, 1000);
}

TEST(DecodeButtonParams, FlatWidthPackedFieldsAndGlyph) {
  TObjectTestContext c;
  // 10120 is the flat marker 10000 plus width 120. 2*256+1 packs shadow 2 and layout 1, and
  // 9*256+3 packs palette colour 9 and bevel 3.
  const std::string args = "OK^suite,10120,30,200,100,50," + std::to_string(2 * 256 + 1) + "," +
                           std::to_string(9 * 256 + 3) + ",JumpId(a,b)|glyphes.dll,#12";
  const TButtonParams p = DecodeButtonParams(args, 1, c);
  EXPECT_EQ(p.Caption, "OK^suite");
  EXPECT_TRUE(p.Flat);
  EXPECT_EQ(p.Width, 120);
  EXPECT_EQ(p.Height, 30);
  EXPECT_EQ(p.ButtonColor, RGB(200, 100, 50));
  EXPECT_EQ(p.Shadow, 2);
  EXPECT_EQ(p.Layout, 1);
  EXPECT_EQ(p.CaptionColor, 0x090909);
  EXPECT_EQ(p.Bevel, 3);
  // The action keeps its inner comma; only "|" ends it, and the glyph source and number follow.
  EXPECT_EQ(p.Action, "JumpId(a,b)");
  EXPECT_EQ(p.GlyphSource, "glyphes");
  EXPECT_EQ(p.GlyphNumber, "#12");
  // Without a glyph the whole remainder is the action.
  const TButtonParams plain = DecodeButtonParams("OK,80,24,0,0,0,0,0,JumpId(a,b)", 1, c);
  EXPECT_EQ(plain.Action, "JumpId(a,b)");
  EXPECT_EQ(plain.GlyphSource, "");
}

TEST(DecodeOtherParams, SmallDecoders) {
  TObjectTestContext c;
  c.Ini["Textes|Accueil"] = "Bienvenue";
  // The text is looked up in Ini under "Textes|Accueil". With only six fields the font defaults to
  // System at size 18 for scale 2, and the last field's palette 4 becomes 0x040404.
  TTextObjectParams t = DecodeTextObjectParams("Textes,Accueil,1,2,3,4", 2, c);
  EXPECT_EQ(t.Text, "Bienvenue");
  EXPECT_EQ(t.FontName, "System");
  EXPECT_EQ(t.Size, 18);
  EXPECT_EQ(t.TextColor, 0x040404);
  t = DecodeTextObjectParams("Textes,,1,2,3,4,Arial,11,257,2", 1, c);
  // An empty key reads as Texte, 257 packs bold and italic, and the tenth field is the shadow.
  EXPECT_EQ(t.Key, "Texte");
  EXPECT_EQ(t.FontName, "Arial");
  EXPECT_EQ(t.Size, 11);
  EXPECT_TRUE(t.Bold);
  EXPECT_TRUE(t.Italic);
  EXPECT_EQ(t.Shadow, 2);

  // The last field carries 74 and the character together, and J comes out as the character. G sets
  // bold, and fields 4 to 6 are the background triple.
  const TWingDingsParams w = DecodeWingDingsParams("20,G,3,1,2,3,74 J", 1, c);
  EXPECT_EQ(w.Size, 20);
  EXPECT_TRUE(w.Bold);
  EXPECT_EQ(w.Character, "J");
  EXPECT_EQ(w.BackgroundColor, RGB(1, 2, 3));

  // Scale 3 triples 50x20, and the final 1 marks the shape raised.
  const T3dsParams d = Decode3dsParams("50,20,1,2,3,1", 3);
  EXPECT_EQ(d.Width, 150);
  EXPECT_EQ(d.Height, 60);
  EXPECT_TRUE(d.Raised);

  // The path is lower-cased. The four fields after it are flags, and the non-numeric x reads
  // false.
  const TAviParams a = DecodeAviParams("320,240,C:/Films/Intro.AVI,1,0,1,x");
  EXPECT_EQ(a.File, "c:/films/intro.avi");
  EXPECT_EQ(a.Flags, (std::array<bool, 4>{true, false, true, false}));

  // The tile width 10 doubles to 20. With field 3 set and a name given, the background is the
  // context's fixed zone. tebrix.dll yields tebrix, and without rows and columns fields both stay
  // 1.
  const TTiledButtonParams b = DecodeTiledButtonParams("10,12,1,tebrix.dll,4,5,6", "Accueil", 2, c);
  EXPECT_EQ(b.TileWidth, 20);
  EXPECT_EQ(b.BackgroundColor, c.FixedZone);
  EXPECT_EQ(b.GlyphSource, "tebrix");
  EXPECT_EQ(b.Rows, 1);
  EXPECT_EQ(b.Columns, 1);
  // Field 3 at 0 picks the scroll zone instead. An empty name gives white whatever field 3 says,
  // and field 9 gives the columns.
  EXPECT_EQ(DecodeTiledButtonParams("10,12,0,,,,,3,4", "Accueil", 1, c).BackgroundColor, c.ScrollZone);
  EXPECT_EQ(DecodeTiledButtonParams("10,12,1,,,,,3,4", "", 1, c).BackgroundColor, 0xFFFFFF);
  EXPECT_EQ(DecodeTiledButtonParams("10,12,1,,,,,3,4", "", 1, c).Columns, 4);

  // The image name is upper-cased, the empty fourth field reads 0, and the fifth splits at "@"
  // into text and number.
  const TAnimationParams n = DecodeAnimationParams("anim.gif,4,5,,texte@9", c);
  EXPECT_EQ(n.Image, "ANIM.GIF");
  EXPECT_EQ(n.FrameCount, 4);
  EXPECT_EQ(n.Value4, 0);
  EXPECT_EQ(n.Text5, "texte");
  EXPECT_EQ(n.Value5, 9);

  const TBannerParams ban =
      DecodeBannerParams("400,60,1,Titre,Arial,20,1,0,4,-1,$FFFFFF,fond.bmp,10,12,2,0");
  EXPECT_EQ(ban.Width, 400);
  EXPECT_EQ(ban.Text, "Titre");
  EXPECT_TRUE(ban.Bold);
  EXPECT_FALSE(ban.Italic);
  EXPECT_EQ(ban.ShadowColor, -1);
  EXPECT_EQ(ban.BackgroundColor, 0xFFFFFF);
  EXPECT_EQ(ban.TextY, 12);
  EXPECT_FALSE(ban.HasNumber17);

  std::string caption, action;
  // Only the first "|" separates; any later ones stay in the action.
  SplitCaptionAndAction("Suite|JumpId(a)|b", caption, action);
  EXPECT_EQ(caption, "Suite");
  EXPECT_EQ(action, "JumpId(a)|b");

  // The width 150 doubles to 300, and the height is a scaled default of 48.
  const TInputParams i = DecodeInputParams("nom,150", 2);
  EXPECT_EQ(i.Width, 300);
  EXPECT_EQ(i.Height, 48);
  // Only the second field is returned, upper-cased including bytes above 127, so \xE9 becomes
  // \xC9.
  EXPECT_EQ(GetSecondParamUpperCase("a,b\xE9,c"), "B\xC9");
}

TEST(DecodeFontParams, FieldsDashesAndStyleReference) {
  TObjectTestContext c;
  // The text follows the first ":", and GU sets bold and underline.
  TFontParams f = DecodeFontParams("Arial,12,$0000FF,GU:Le texte", c);
  EXPECT_EQ(f.Text, "Le texte");
  EXPECT_EQ(f.FontName, "Arial");
  EXPECT_EQ(f.Size, 12);
  EXPECT_EQ(f.Color, 0x0000FF);
  EXPECT_TRUE(f.Bold);
  EXPECT_TRUE(f.Underline);
  EXPECT_FALSE(f.Italic);
  // All-default fields give an empty name, size 0 and colour -1.
  f = DecodeFontParams("-,-,-,-:x", c);
  EXPECT_EQ(f.FontName, "");
  EXPECT_EQ(f.Size, 0);
  EXPECT_EQ(f.Color, -1);
  f = DecodeFontParams("-,-,9,IS:x", c);
  EXPECT_EQ(f.Color, 0x090909);
  EXPECT_TRUE(f.Italic);
  EXPECT_TRUE(f.StrikeOut);
  // A spec without commas is read as a style name, and the font values are looked up for titre.
  f = DecodeFontParams("titre:Chapitre", c);
  EXPECT_EQ(f.FontName, "Verdana");
  EXPECT_EQ(f.Size, 14);
  EXPECT_EQ(f.Color, 0xFF);
  EXPECT_TRUE(f.Bold);
}

TEST(SplitPicturePosition, FoundUpperCasedElseEmpty) {
  TObjectTestContext c = PictureProject();
  c.Pictures["/abs/here.png"] = "/abs/here.png";
  std::string position, file;
  // The lower-case g is upper-cased, and logo.gif is resolved and upper-cased.
  SplitPicturePosition("g,logo.gif", position, file, c);
  EXPECT_EQ(position, "G");
  EXPECT_EQ(file, "/PROJ/IMAGES.VRN/LOGO.GIF");
  // An unknown letter becomes C, and a file that is not found is cleared, whereas
  // DecodePictureParams keeps it.
  SplitPicturePosition("z,absent.gif", position, file, c);
  EXPECT_EQ(position, "C");
  EXPECT_EQ(file, "");
  int w = -1, h = -1;
  // A missing file sets the size to 0x0 rather than leaving w and h untouched.
  GetPictureFileAndSize("D,absent.gif", file, position, w, h, c);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(GetButtonGlyph, NumbersPickTheListAndTheImage) {
  // Numbers up to 0 have no glyph. 1 to 99 index list 1 from 0, and 100 onward index list 2 up to
  // its count.
  EXPECT_TRUE(GetButtonGlyph(0).isNull());
  EXPECT_TRUE(GetButtonGlyph(-5).isNull());
  ASSERT_FALSE(GlyphListImage(2, 0).isNull());
  EXPECT_EQ(GetButtonGlyph(100), GlyphListImage(2, 0));
  EXPECT_EQ(GetButtonGlyph(101), GlyphListImage(2, 1));
  EXPECT_EQ(GetButtonGlyph(1), GlyphListImage(1, 0));
  EXPECT_EQ(GetButtonGlyph(99), GlyphListImage(1, 98));
  EXPECT_TRUE(GetButtonGlyph(100 + GlyphListCount(2)).isNull());
  // The textures: 3000 to 3023, each one square of its own.
  EXPECT_EQ(GetButtonGlyph(3000).size(), QSize(kTextureSide, kTextureSide));
  EXPECT_EQ(GetButtonGlyph(3023), TextureImage(23));
  // Neighbouring textures differ, and 2999 and 3024 fall just outside the texture range.
  EXPECT_NE(GetButtonGlyph(3000), GetButtonGlyph(3001));
  EXPECT_TRUE(GetButtonGlyph(3024).isNull());
  EXPECT_TRUE(GetButtonGlyph(2999).isNull());
}

TEST(MergeObjectParams, FontAndSpecialText) {
  // For kind 4 the old font fields stay, and only the text after ":" comes from the new arguments.
  EXPECT_EQ(MergeObjectParams("Arial,12,3,G:ancien", "Verdana,9,-,-:nouveau", 4), "Arial,12,3,G:nouveau");
  const std::string a = "A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,A14";
  // For kind 102 the new arguments supply field 2 and every field from 14 on; the rest stay from
  // the old.
  EXPECT_EQ(MergeObjectParams(a, "B1,B2,B3,B4,B5,B6,B7,B8,B9,B10,B11,B12,B13,B14,B15", 102),
            "A1,B2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13,B14,B15");
  EXPECT_EQ(MergeObjectParams(a, "B1,B2,B3", 102), "A1,B2,A3,A4,A5,A6,A7,A8,A9,A10,A11,A12,A13)>>");
  // Kind 7 takes the new arguments whole.
  EXPECT_EQ(MergeObjectParams(a, "autre", 7), "autre");
}

// Garbage never crashes a decoder and gives zeros or the stated defaults.
TEST(ObjectDecoders, GarbageNeverCrashes) {
  TObjectTestContext c;
  // The inputs cover empty text, commas only, a mix of symbols, bad numbers too large for 64 bits,
  // INT_MAX sizes, and five bytes with an embedded NUL, built with an explicit length.
  const std::string garbage[] = {"",
                                 ",,,,,,,,,,,,,,,,,,,,,,,,",
                                 "|||^^^<<<~~~:::...",
                                 "$,$$,$ZZ,-,--,x,X,xx,99999999999999999999,-99999999999999999999",
                                 "2147483647,2147483647x2147483647,2147483647,2147483647,2147483647,2147483647",
                                 std::string("\0\x01\xFF,\x80", 5)};
  for (const std::string& g : garbage) {
    // A scale of one million multiplies INT_MAX fields, so scaled sizes go far past the int range.
    for (int scale : {1, 1000000}) {
      (void)DecodeFigureParams(g, scale, c);
      (void)DecodeScrollTextParams(g, scale, c);
      (void)DecodeWingDingsParams(g, scale, c);
      (void)Decode3dsParams(g, scale);
      (void)DecodeCheckParams(g, scale, c);
      (void)DecodeButtonParams(g, scale, c);
      (void)DecodeInputParams(g, scale);
      (void)DecodeTiledButtonParams(g, "t", scale, c);
      (void)DecodeTextObjectParams(g, scale, c);
    }
    (void)DecodePictureParams(g, c);
    (void)DecodeImageButtonParams(g, c);
    (void)DecodeAnimationParams(g, c);
    (void)DecodeBannerParams(g);
    (void)DecodeDivParams(g, c);
    (void)DecodeAviParams(g);
    (void)DecodeFontParams(g, c);
    std::string a, b;
    int w, h;
    SplitPicturePosition(g, a, b, c);
    GetPictureFileAndSize(g, a, b, w, h, c);
    (void)GetSecondParamUpperCase(g);
    (void)MergeObjectParams(g, g, 4);
    (void)MergeObjectParams(g, g, 102);
  }
  // Empty arguments give a figure of zero size and an image button with one state.
  const TFigureParams empty = DecodeFigureParams("", 1, c);
  EXPECT_EQ(empty.Width, 0);
  EXPECT_EQ(empty.Height, 0);
  EXPECT_EQ(DecodeImageButtonParams("", c).StateCount, 1);
}

}  // namespace
