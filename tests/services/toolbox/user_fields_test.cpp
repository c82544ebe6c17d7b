// The user strings of the field dialog and the ranges of the character table.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/vcl/classes.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/user_fields.h"

namespace {
// Builds a TStringList holding the given lines in order.
TStringList Fields(std::initializer_list<const char*> lines) {
  TStringList list;
  for (const char* line : lines) list.Add(line);
  return list;
}
}  // namespace

TEST(UserFields, NamesAreCutAtTheirAtAndListedOnce) {
  const TStringList values = Fields({"AUTEUR=Moi", "accueil@PRODUIT=Varnel", "install@PRODUIT=Outil", "AUTEUR=Double",
                                     "@SEUL=x", "=sans nom"});
  // A key's topic before '@' is dropped but the '@' is kept. Each name is listed once, in order of
  // first appearance, and a line with an empty name is skipped.
  EXPECT_EQ(UserFieldNames(values), (std::vector<std::string>{"AUTEUR", "@PRODUIT", "@SEUL"}));
}

// A linked name is looked for under the topic on show, then up through its
// parents; the first non-empty value wins.
TEST(UserFields, LookUpWalksUpTheParents) {
  // "PRODUIT" without '@' is a separate, unlinked key that topic keys never affect.
  const TStringList values =
      Fields({"AUTEUR=Moi", "racine@PRODUIT=Parent", "page@PRODUIT=", "page@COULEUR=bleu", "PRODUIT=libre"});
  // The chain runs from the topic on show up to the root.
  const std::vector<std::string> chain = {"page", "chapitre", "racine"};
  const struct {
    const char* name;
    const char* value;
    bool linked;
  } cases[] = {
      {"AUTEUR", "Moi", false},
      {"@PRODUIT", "Parent", true},  // empty on the page itself, set on a grand-parent
      {"@COULEUR", "bleu", true},
      {"@ABSENT", "", false},        // set on no topic: empty and not linked
      {"PRODUIT", "libre", false},
      {"INCONNU", "", false},
  };
  for (const auto& c : cases) {
    const TUserFieldValue found = LookUpUserField(values, c.name, chain);
    EXPECT_EQ(found.Value, c.value) << c.name;
    EXPECT_EQ(found.Linked, c.linked) << c.name;
  }
  // With an empty chain no topic can hold a linked value, so nothing is linked.
  EXPECT_FALSE(LookUpUserField(values, "@PRODUIT", {}).Linked);
}

TEST(UserFields, StoringAddsReplacesAndRefusesLineBreaks) {
  TStringList values = Fields({"A=1", "B=2"});
  // Only names starting with '@' get the topic put in front.
  EXPECT_EQ(UserFieldKey("@C", "page"), "page@C");
  EXPECT_EQ(UserFieldKey("C", "page"), "C");
  // An empty return means the value was stored; any other text is an error message.
  EXPECT_EQ(StoreUserField(values, "page@C", "3", false), "");
  EXPECT_EQ(StoreUserField(values, "A", "un", false), "");  // an existing key keeps its place
  EXPECT_EQ(values.Text(), "A=un\r\nB=2\r\npage@C=3\r\n");
  // With the last argument true, the old line is deleted and the new one appended, so "A" moves to
  // the end.
  EXPECT_EQ(StoreUserField(values, "A", "encore", true), "");  // Modifier: deleted, then stored
  EXPECT_EQ(values.Text(), "B=2\r\npage@C=3\r\nA=encore\r\n");

  // A value on two lines would become a second field when the list is read back.
  for (const char* value : {"deux\r\nlignes", "deux\nlignes", "deux\rlignes"}) {
    EXPECT_NE(StoreUserField(values, "B", value, true), "") << value;
  }
  // An empty key, a topic with no name after '@' and a key holding '=' are refused as well. The
  // unchanged text checked next shows that refused calls leave the list alone.
  EXPECT_NE(StoreUserField(values, "", "x", false), "");
  EXPECT_NE(StoreUserField(values, "page@", "x", false), "");
  EXPECT_NE(StoreUserField(values, "A=B", "x", false), "");
  EXPECT_EQ(values.Text(), "B=2\r\npage@C=3\r\nA=encore\r\n");

  // Deleting removes the line whose key matches.
  DeleteUserField(values, "page@C");
  EXPECT_EQ(values.Text(), "B=2\r\nA=encore\r\n");
}

TEST(UserFields, MarkupNamesTheFieldFromItsAt) {
  EXPECT_EQ(UserFieldMarkup("NAME"), "[#$NAME]");
  EXPECT_EQ(UserFieldMarkup("@NAME"), "[#$@NAME]");
  // A topic in front of '@' is dropped from the markup, so linked fields always read "[#$@NAME]".
  EXPECT_EQ(UserFieldMarkup("page@NAME"), "[#$@NAME]");
}

TEST(UnicodeRanges, DefaultsWhenTheSectionHoldsNoUsableRange) {
  TIniFile32 ini("");
  // The 14 built-in ranges are used both when the section is missing and when none of its lines is
  // usable.
  EXPECT_EQ(ReadUnicodeRanges(ini).size(), 14u);
  ini.WriteString(kUnicodeMapSection, "Nul", "0");
  EXPECT_EQ(ReadUnicodeRanges(ini).size(), 14u);
}

TEST(UnicodeRanges, UnusableLinesAreSkipped) {
  TIniFile32 ini("");
  const struct {
    const char* key;
    const char* value;
    bool kept;
  } lines[] = {
      {"Grec", "880", true},       {"Hexa", "0x2190", true},    {"Zero", "0", false},
      {"Negatif", "-5", false},    {"Loin", "1114112", false},  {"Dernier", "1114111", true},
      {"Texte", "abc", false},     {"Emoji", "128512", true},
  };
  for (const auto& line : lines) ini.WriteString(kUnicodeMapSection, line.key, line.value);
  std::vector<std::string> kept;
  for (const TUnicodeRange& range : ReadUnicodeRanges(ini)) kept.push_back(range.Name);
  std::vector<std::string> expected;
  for (const auto& line : lines)
    if (line.kept) expected.push_back(line.key);
  EXPECT_EQ(kept, expected);
  EXPECT_TRUE(IsUnicodeRangeName("Mes symboles"));
  // A name is refused when it is empty or blank, or holds '=', ';', a bracket or a line break.
  for (const char* bad : {"", "   ", "a=b", "a;b", "[a", "a]", "a\r\nb"}) EXPECT_FALSE(IsUnicodeRangeName(bad)) << bad;
}

TEST(UnicodeRanges, WrittenWholeAndReadBackFromTheFile) {
  QTemporaryDir dir;
  const std::string file = dir.path().toStdString() + "/varnel.ini";
  {
    TIniFile32 ini(file);
    // The old key is gone after writing, so WriteUnicodeRanges replaces the whole section. Names
    // with '=' and starts beyond 0x10FFFF are not written.
    ini.WriteInteger(kUnicodeMapSection, "Ancienne", 42);
    WriteUnicodeRanges(ini, {{"Grec", 880}, {"Emoji", 128512}, {"Mauvais=nom", 10}, {"Trop", 0x110000}});
  }
  TIniFile32 back(file);
  TStringList lines;
  back.ReadSectionValues(kUnicodeMapSection, lines);
  EXPECT_EQ(lines.Text(), "Grec=880\r\nEmoji=128512\r\n");
}
