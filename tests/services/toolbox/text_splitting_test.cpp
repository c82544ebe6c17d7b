// Cuts of texts and markup codes, bits of a byte and small file helpers.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/file_values.h"
#include "services/toolbox/text_splitting.h"

namespace {

// RemoveChars drops every character found in the set, case-sensitively: "bo," removes 'o', 'b' and
// ',' but keeps 'B' and the spaces, so "Bonjour, Bob!" becomes "Bnjur B!". An empty set returns
// the text unchanged.
TEST(TextSplitting, RemoveCharsCountsCase) {
  EXPECT_EQ(RemoveChars("Bonjour, Bob!", "bo,"), "Bnjur B!");
  EXPECT_EQ(RemoveChars("abc", ""), "abc");
}

TEST(TextSplitting, ThreePartsComeFirstThirdSecond) {
  struct Case {
    const char* text;
    const char *first, *second, *third;
  };
  // Only the first two separators cut. Everything after the second stays in the last piece
  // ("a.b.c.d" gives "a", "b", "c.d"), and a text without a separator lands whole in the first
  // piece.
  const Case cases[] = {{"a.b", "a", "b", ""}, {"a.b.c.d", "a", "b", "c.d"}, {"abc", "abc", "", ""},
                        {".", "", "", ""},     {"..x", "", "", "x"}};
  for (const Case& c : cases) {
    // The "?" seeds show that SplitInThree assigns every output, even when a piece is empty.
    std::string first = "?", third = "?", second = "?";
    // The out-arguments go in the order first, remainder, middle, so `third` is passed before
    // `second` on purpose.
    SplitInThree(c.text, '.', first, third, second);
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(second, c.second) << c.text;
    EXPECT_EQ(third, c.third) << c.text;
  }
}

TEST(TextSplitting, WordsOfATextJoinHyphenatedParts) {
  struct Case {
    std::string text;
    std::string words;  // as list lines
  };
  // Hyphens vanish and join their parts, with or without a line end after them. Commas, brackets,
  // £, § and @ split words, while an apostrophe stays inside one. Words come out one per line with
  // CR LF ends.
  const Case cases[] = {
      {"mot-clé, suite"_a, "motclé\r\nsuite\r\n"_a},
      {"seul", "seul\r\n"},
      {"l'arbre (vert) £5 §2 a@b"_a, "l'arbre\r\nvert\r\n5\r\n2\r\na\r\nb\r\n"},
      // A word cut at a line end by a hyphen is one word again.
      {"pomme de ter-\r\nre", "pomme\r\nde\r\nterre\r\n"},
      {"a-b c", "ab\r\nc\r\n"},
      {"--\t\r\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    TStringList list;
    // The "avant" line shows that SplitWords appends to the list and returns its whole line count,
    // so the count checked after deleting it is one higher.
    list.Add("avant");  // words are added after what the list holds
    const int count = SplitWords(c.text, &list);
    list.Delete(0);
    EXPECT_EQ(count, 1 + list.Count()) << c.text;
    EXPECT_EQ(list.Text(), c.words) << c.text;
  }
  // A null list yields 0.
  EXPECT_EQ(SplitWords("x", nullptr), 0);
}

TEST(TextSplitting, UrlReferences) {
  std::string before, after;
  // The name runs up to the first '@' after "url:", and any later '@' stays in the address.
  EXPECT_TRUE(SplitUrlReference("url:Site@http://exemple.fr/a@b", before, after));
  EXPECT_EQ(before, "Site");
  EXPECT_EQ(after, "http://exemple.fr/a@b");
  // A text without the prefix returns false and copies the whole text into both outputs.
  EXPECT_FALSE(SplitUrlReference("Accueil", before, after));
  EXPECT_EQ(before, "Accueil");
  EXPECT_EQ(after, "Accueil");
}

TEST(TextSplitting, FieldCodesOfTheChooser) {
  // Indexes 0 to 8 give [#1] to [#9], and 9 to 11 give [#-1], [#-2] and [#+]. 12 and 23 keep their
  // number, 24 gives [#25], and a negative index gives an empty code.
  const std::pair<int, const char*> cases[] = {{0, "[#1]"},   {8, "[#9]"},   {9, "[#-1]"}, {10, "[#-2]"},
                                               {11, "[#+]"},  {12, "[#12]"}, {23, "[#23]"}, {24, "[#25]"},
                                               {-1, ""}};
  for (const auto& [index, code] : cases) EXPECT_EQ(GetFieldCodeForIndex(index), code) << index;
}

TEST(TextSplitting, PictureAndFontCodes) {
  class TPictures : public TCssToolboxLinks {
   public:
    // The resolver prefixes a fixed folder, so each expected path shows which name
    // GetBmpTagImagePath passed on.
    std::string ResolveImagePath(const std::string& name) override { return "/projet/IMAGES.VRN/" + name; }
  } pictures;
  TInstalled<TCssToolboxLinks> installed(CssToolboxLinks, SetCssToolboxLinks, &pictures);
  // The second BMP argument is taken with its spaces trimmed, and spaces around the tag are
  // allowed. An FNT tag or a BMP tag with one argument gives an empty path.
  EXPECT_EQ(GetBmpTagImagePath(" <<BMP(1, logo.png ,c)>> "), "/projet/IMAGES.VRN/logo.png");
  EXPECT_EQ(GetBmpTagImagePath("<<FNT(Arial:x)>>"), "");
  EXPECT_EQ(GetBmpTagImagePath("<<BMP(seul)>>"), "");

  std::string spec = "?", text = "?";
  // The tag is cut at its first colon: later colons stay in the text.
  SplitFntTag("<<FNT(Arial,10,-,G:Bonjour: vous)>>", spec, text);
  EXPECT_EQ(spec, "Arial,10,-,G");
  EXPECT_EQ(text, "Bonjour: vous");
  // A tag that is not FNT leaves the spec empty and returns the inner content without the brackets
  // or surrounding spaces.
  SplitFntTag("  <<MCR(x)>> ", spec, text);
  EXPECT_EQ(spec, "");
  EXPECT_EQ(text, "MCR(x)");
}

TEST(TextSplitting, BitsOfAByte) {
  // The bit index is taken modulo 32 (33 acts as 1, 39 as 7), and indexes 8 to 31 lie outside a
  // byte, so they set, clear and test nothing.
  EXPECT_EQ(SetBit(0, 0), 1);
  EXPECT_EQ(SetBit(0, 7), 128);
  EXPECT_EQ(SetBit(0, 33), 2);  // modulo 32
  EXPECT_EQ(SetBit(5, 8), 5);   // no ninth bit in a byte
  EXPECT_EQ(ClearBit(0xFF, 2), 0xFB);
  EXPECT_EQ(ClearBit(0xFF, 12), 0xFF);
  EXPECT_TRUE(TestBit(0x80, 7));
  EXPECT_TRUE(TestBit(0x80, 39));
  EXPECT_FALSE(TestBit(0xFF, 8));
}

TEST(FileValues, Utf8LinesIniValuesAndPaths) {
  TempDir dir;
  SaveTextAsUtf8File("été\nhiver"_a, dir / "t.txt");
  // The file holds UTF-8 with no byte order mark, and every line, the last included, ends with CR
  // LF.
  EXPECT_EQ(ReadBytes(dir / "t.txt"), "\xC3\xA9t\xC3\xA9\r\nhiver\r\n");

  TIniFile32 ini(dir / "a.ini");
  TStringList values;
  values.Add("Un=1");
  values.Add("Vide=");
  values.Add("Deux=a=b");
  // Each line is cut at its first '=', so "Deux=a=b" stores "a=b". An empty value is not stored,
  // and reading it returns the default.
  WriteIniSectionValues(&ini, "S", &values);
  EXPECT_EQ(ini.ReadString("S", "Un", ""), "1");
  EXPECT_EQ(ini.ReadString("S", "Vide", "absent"), "absent");
  EXPECT_EQ(ini.ReadString("S", "Deux", ""), "a=b");
  // A null ini file is accepted and writes nothing.
  WriteIniSectionValues(nullptr, "S", &values);

  EXPECT_TRUE(FileExistsWithFolder(dir / "t.txt"));
  EXPECT_FALSE(FileExistsWithFolder(dir / "absent.txt"));
  // For an existing file this returns its folder as dir.Path() gives it; for a missing file it
  // returns an empty string.
  EXPECT_EQ(GetExistingFilePath(dir / "t.txt"), dir.Path());
  EXPECT_EQ(GetExistingFilePath(dir / "absent.txt"), "");
  EXPECT_EQ(ExtractFileNameSafe(dir / "t.txt"), "t.txt");
  EXPECT_EQ(ExtractFileNameSafe(""), "");
}

}  // namespace
