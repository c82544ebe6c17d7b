// Field codes: the scan, the numbered, variable, database and file fields,
// the editor's spans and the database names that may be read.
#include <gtest/gtest.h>

#include <map>

#include "common/test_support.h"
#include "services/files/file_routines.h"
#include "services/text/string_routines.h"
#include "services/toolbox/dates.h"
#include "services/toolbox/field_codes.h"

namespace {

// An outline of five lines: the project, "Guide" > "Install" > "Disk", "Usage".
class FakeContext : public TFieldContext {
 public:
  // "Guide@shade" is a topic variable stored as title@name, reached from the current topic through
  // its ancestors.
  std::map<std::string, std::string> variables{{"colour", "rouge"}, {"Guide@shade", "vert"}};
  std::map<std::string, std::string> compile;
  // Pairs of (text, level) at positions 1 to 5. With current set to 4 the current topic is "Disk",
  // and the ScanTable expectations give 3 for [#1] and 4 for [#2].
  std::vector<std::pair<std::string, int>> items{{"Projet", 1}, {"Guide", 2}, {"Install", 3}, {"Disk", 4}, {"Usage", 2}};
  int current = 4;
  bool html = false;
  std::string folder;

  // A missing key reads as an empty string, which is why "[#$missing]." reduces to ".".
  std::string Variable(const std::string& key) override { return variables.count(key) ? variables[key] : ""; }
  std::string TopicName(const std::string& title) override { return title; }
  int CurrentPosition() override { return current; }
  void SetCurrentPosition(int p) override { current = p; }
  int ItemCount() override { return static_cast<int>(items.size()); }
  std::string ItemText(int p) override { return p >= 1 && p <= ItemCount() ? items[p - 1].first : ""; }
  int ItemLevel(int p) override { return p >= 1 && p <= ItemCount() ? items[p - 1].second : 0; }
  // Walks upwards to the nearest line with a lower level. For Disk at level 4 this is Install at
  // 3. For Usage at level 2 it skips Guide, also at level 2, and stops at Projet. For Projet it
  // finds nothing and returns 0.
  int ItemParent(int p) override {
    for (int i = p - 1; i >= 1; --i)
      if (ItemLevel(i) < ItemLevel(p)) return i;
    return 0;
  }
  // Text 7 itself holds fields. The ScanTable case "[#7]" expects the nested [#8] to vanish and
  // the [#1] to become 3.
  std::string ProjectText(int code) override { return code == 7 ? "Titre [#8] n[#1]" : "Copy"; }
  std::string ProjectSetting(const std::string& key, const std::string& def) override {
    // Only "vMaj" is answered, with "7", which the table expects from [#15]. Any other key gets
    // its default.
    return key == "vMaj" ? "7" : def;
  }
  std::string CompileVariable(const std::string& name) override { return compile.count(name) ? compile[name] : ""; }
  bool OutputIsHtml() override { return html; }
  std::string ProjectFolder() override { return folder; }
};

class FieldCodes : public ::testing::Test {
 protected:
  // The context reads database and file fields from the temporary folder, and it is installed
  // globally for every field routine the test calls.
  void SetUp() override {
    context.folder = dir.Path();
    SetFieldContext(&context);
  }
  // Uninstalling leaves no pointer to the fixture's context once the fixture is gone, and lets
  // tests without a fixture run with no context.
  void TearDown() override { SetFieldContext(nullptr); }
  void Database(const std::string& name, const std::string& text) {
    // The folder is created first, since the text file is saved inside it.
    ForceFolder(dir.Path() + "DATABASE.VRN");
    SaveTextFile(dir.Path() + "DATABASE.VRN/" + name, text);
  }
  TempDir dir;
  FakeContext context;
};

TEST_F(FieldCodes, ScanTable) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a[b", "a[b"},
      {"end [#", "end [#"},
      {"Chapter [#1] [#+]Real title", "Real title"},
      {"[#99]|[#0]|[#-5]|[#abc]|[# ]", "||||"},
      {"v=[# $colour ]", "v=rouge"},
      {"[#$missing].", "."},
      {"[#15].[#16].[#17]", "7.0.0"},
      {"[#1] of [#2]", "3 of 4"},
      {"[#-1]/[#-2]/[#-3]", "Install/Guide/"},
      {"cut [#3", "cut "},
      {"[#7]", "Titre  n3"},
      {"Tom &amp; [#1] &AMP;", "Tom & 3 &"},
  };
  // The input is streamed as the failure message, so a failing row names itself.
  for (const auto& [in, out] : cases) EXPECT_EQ(SubstituteFields(in), out) << in;
}

TEST_F(FieldCodes, TextWithoutFieldsOnlyDecodesParameterEscapes) {
  // With no field in the text, the percent escapes are still turned into the characters shown, but
  // "&amp;" stays as it is. In ScanTable, text with fields has its entities decoded.
  EXPECT_EQ(SubstituteFields("a%61b%44c &amp;"), "a=b,c &amp;");
}

TEST_F(FieldCodes, HtmlOutputKeepsEntities) {
  context.html = true;
  // With HTML output the entity survives even though the text holds a field.
  EXPECT_EQ(SubstituteFields("Tom &amp; [#1]"), "Tom &amp; 3");
}

TEST_F(FieldCodes, TopicVariablesComeFromTheNearestAncestor) {
  // Only Guide defines shade, so the search from Disk climbs through Install to Guide. Adding
  // Disk@shade makes the nearest one win.
  EXPECT_EQ(SubstituteFields("[#$@shade]"), "vert");
  context.variables["Disk@shade"] = "bleu";
  EXPECT_EQ(SubstituteFields("[#$@shade]"), "bleu");
}

TEST_F(FieldCodes, RssRunMovesTheCurrentTopicForTheCallOnly) {
  // The RSS compile variables make [#1] answer 4 instead of 3. The position is checked afterwards
  // to be 4 again.
  context.compile = {{"_RSS_", "true"}, {"_RSS_NUM", "5"}};
  EXPECT_EQ(SubstituteFields("[#1]"), "4");
  EXPECT_EQ(context.current, 4);
}

TEST_F(FieldCodes, DatabaseFields) {
  Database("data.txt", "a;b;c\r\nd;e;f\r\ng;h;i\r\nj;k;l;m\r\n\r\nonly;\r\n");
  const std::string error = "ERREUR Base %s !";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[#:data.txt$2$#1]", "l"},  // topic number 3: line 3, third field
      {"[#:data.txt$0$1]", "d"},
      {"[#:data.txt$9$1]", "d"},   // fewer separators: the whole line up to ";"
      {"[#:data.txt$1$5]", "only"},  // nothing after the separator: the text before it
      {"[#:data.txt$1$4]", "ERREUR Base data.txt !"},   // empty line
      {"[#:data.txt$1$40]", "ERREUR Base data.txt !"},  // past the end
      {"[#:data.txt$1$]", ""},
      {"[#:data.txt]", ""},
      {"[#:absent.txt$1$1]", "ERREUR Base absent.txt !"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SubstituteFields(in), out) << in;
}

TEST_F(FieldCodes, DatabaseNamesStayInsideTheDatabaseFolder) {
  Database("inside.txt", "x;y\r\n");
  SaveTextFile(dir.Path() + "outside.txt", "secret;s\r\n");
  for (const std::string& name : std::vector<std::string>{"../outside.txt", "..", "/etc/passwd", "sub/inside.txt", "..\\outside.txt",
                                 dir.Path() + "outside.txt"})
    EXPECT_EQ(ReadDatabaseCell(name, 0, 0), "ERREUR Base " + name + " !") << name;
  EXPECT_EQ(ReadDatabaseCell("inside.txt", 1, 0), "y");
}

TEST_F(FieldCodes, FileFields) {
  SaveTextFile(dir.Path() + "f.txt", std::string(2048, 'x'));
  // "./" is relative to the project folder, which is the temporary folder here. The expected text
  // is built with the same formatter, so only the routing is tested.
  EXPECT_EQ(SubstituteFields("[#!./f.txt]"), FormatFileSize(GetFileSizeOf(dir.Path() + "f.txt")));
  // A missing file and an empty name both give an empty text.
  EXPECT_EQ(SubstituteFields("[#!./none.txt]|[#!]"), "|");
  EXPECT_FALSE(SubstituteFields("[#%./f.txt]").empty());
}

TEST_F(FieldCodes, EditorSpansAreEscapedAndQuoted) {
  // The variable's name and value are full of HTML specials. The name must come back escaped in
  // both vr attributes, and the value escaped as the span's content.
  context.variables["a\"<b>&"] = "x<y>&\"z\"";
  EXPECT_EQ(SubstituteFieldsForEditor("[#$a\"<b>&]"),
            "<span class=\"vr-champ\" vr=\"[#$a&quot;&lt;b&gt;&amp;]\"><SPAN vr=\"[#$a&quot;&lt;b&gt;&amp;]\">"
            "x&lt;y&gt;&amp;&quot;z&quot;</span></span>");
  // The table shows [#+] dropping what comes before it, so here nothing is left, not even a span.
  EXPECT_EQ(SubstituteFieldsForEditor("[#1][#+]"), "");
  EXPECT_EQ(SubstituteFieldsForEditor("[#1]"),
            "<span class=\"vr-champ\" vr=\"[#1]\"><SPAN vr=\"[#1]\">3</span></span>");
}

TEST_F(FieldCodes, UserFieldsCannotReferToEachOther) {
  // Fields 7 to 9 are removed so texts built from them cannot nest further. 10 passes through
  // unchanged.
  EXPECT_EQ(RemoveUserFields("a[#7]b[#8]c[#9]d[#10]"), "abcd[#10]");
}

TEST(FieldCodesWithoutProject, FieldsOfTheProjectAreEmpty) {
  // With no context installed, every project field is empty, yet a database field still yields its
  // error text.
  EXPECT_EQ(SubstituteFields("<[#3]|[#$x]|[#-1]|[#7]|[#:d.txt$1$1]>"), "<||||ERREUR Base d.txt !>");
}

TEST(Durations, FormatDurationMsTable) {
  // Under a minute two decimals are kept and cut, not rounded: 59999 gives 59.99 and 5 gives 0.00.
  // Whole seconds drop the decimals, and the plural starts above 1.05. From a minute up, whole
  // units are shown, a zero minute stays between hours and seconds, and a bare "2 heures" ends the
  // list.
  const std::vector<std::pair<long long, std::string>> cases = {
      {250, "0.25 seconde"},  {5, "0.00 seconde"},       {1000, "1 seconde"},
      {1050, "1.05 seconde"}, {3500, "3.50 secondes"},   {59999, "59.99 secondes"},
      {61000, "1 minute 1 seconde"}, {125000, "2 minutes 5 secondes"},
      {3605000, "1 heure 0 minute 5 secondes"}, {7200000, "2 heures"}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(FormatDurationMs(ms), text) << ms;
}

TEST(Durations, DateTextToKeyTable) {
  EXPECT_EQ(DateTextToKey(""), "");
  // Day/month/year with slashes or dashes, and year-month-day, all give year, month, day. A
  // trailing time is ignored.
  EXPECT_EQ(DateTextToKey("05/03/2024 14:07:09"), "20240305");
  EXPECT_EQ(DateTextToKey("05-03-2024"), "20240305");
  EXPECT_EQ(DateTextToKey("2024-03-05"), "20240305");
  // Unreadable text falls back to today's key.
  EXPECT_EQ(DateTextToKey("abc"), DateTextToKey(DateToStr(Date())));
}

}  // namespace
