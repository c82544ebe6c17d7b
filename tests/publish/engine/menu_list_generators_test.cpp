// Menus and lists of topics in their published form: the menu arrays (read
// by node), the list markup, and the REF code that writes them.
#include <gtest/gtest.h>

#include "common/checkers.h"
#include "common/test_support.h"
#include "objects/lists/object_files.h"
#include "platform/external_check.h"
#include "publish/engine/menu_list_generators.h"
#include "services/files/file_routines.h"

namespace {

// Parses the XML into a fresh TxdataDocument and records a failure, with the XML, when Parse does
// not return 0. The document is returned either way, so a bad parse also shows up in the
// mismatches that follow.
std::unique_ptr<TxdataDocument> Parse(const std::string& xml) {
  auto doc = std::make_unique<TxdataDocument>();
  int p = 1;
  EXPECT_EQ(doc->Parse(xml, p), 0) << xml;
  return doc;
}

// Project (1), then "Guide" (2) with "Pas" (3, 4) below it, "Chapitre" (a
// heading, 2) with "Fin" (3), and "Cach\xE9" (2, not in the contents).
class TFakeOutline : public TMenuOutline {
 public:
  // One line of the fake outline. Because contents defaults to true and heading to false, most
  // rows of the table give only a title and a level.
  struct Line {
    std::string title;
    int level;
    bool contents = true, heading = false;
  };
  std::vector<Line> lines = {{"Projet", 1},    {"Guide", 2},         {"Pas 'un'", 3}, {"Pas 2", 4},
                             {"Chapitre", 2, true, true}, {"Fin", 3}, {"Cach\xE9", 2, false}};
  int Count() override { return static_cast<int>(lines.size()); }
  int Level(int line) override { return lines.at(line - 1).level; }
  std::string Title(int line) override { return lines.at(line - 1).title; }
  bool InContents(int line) override { return lines.at(line - 1).contents; }
  bool IsHeading(int line) override { return lines.at(line - 1).heading; }
  std::string PageFile(int line) override { return "page" + std::to_string(line) + ".htm"; }
};

// Syntax-checks the generated array with node. It writes the text to check.js in the test's
// folder, overwriting the file on every call. When node is not on the PATH, it notes the missing
// checker and returns without failing.
void ExpectNodeAccepts(const TempDir& dir, const std::string& script) {
  if (RunCapture("command -v node").exitCode != 0) {
    NoteCheckerMissing("node is not installed: the menu array is not checked");
    return;
  }
  WriteBytes(dir / "check.js", script);
  // node --check parses the file without running it, so only the escaping and nesting of the array
  // are judged. ShellQuote keeps a path that holds spaces as one argument.
  const TCommandResult r = RunCapture("node --check " + ShellQuote(dir / "check.js"));
  EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
}

// The array name comes from "2-menus.mnu": the '-' becomes '_' and the leading digit gets a '_'
// before it. Each item is written as [null, caption, link or null, target ('_self' when none is
// given), comment or null]. Children are appended inside their parent's brackets, one tab deeper.
// The <autre> element is skipped. max="2" does not cut hand-written items: "Trois", at depth 3, is
// still written.
TEST(MenuScript, ItemsBecomeANestedArray) {
  TempDir dir;
  TFakeOutline outline;
  const auto menu = Parse(
      "<menu auto=\"false\" max=\"2\"><item caption=\"Accueil\"/>"
      "<item caption=\"L'aide &amp; \\ %60%/script%62%\" link=\"http://x.example/?a='1'\" comment=\"Dit %34%oui%34%\">"
      "<item caption=\"Un\" target=\"_blank\"/><item caption=\"Deux\"><item caption=\"Trois\"/></item></item>"
      "<autre caption=\"non\"/></menu>");
  // Captions are HTML-escaped and then JS-escaped. ' becomes &#039;, & stays &amp;, the backslash
  // is doubled, and the %60%…%62% pair comes out as &lt;/script&gt;. Links and comments are only
  // JS-escaped: the link's quotes become \' and the comment's %34% becomes \".
  const std::string text = MenuScriptText(*menu, 0, 0, dir / "html/2-menus.js", "2-menus.mnu", outline);
  EXPECT_EQ(text,
            "var _2_menus=\r\n"
            "[\r\n"
            "\t[null,'Accueil',null,'_self',null],\r\n"
            "\t[null,'L&#039;aide &amp; \\\\ &lt;/script&gt;','http://x.example/?a=\\'1\\'','_self','Dit \\\"oui\\\"',\r\n"
            "\t\t[null,'Un',null,'_blank',null],\r\n"
            "\t\t[null,'Deux',null,'_self',null,\r\n"
            "\t\t\t[null,'Trois',null,'_self',null],\r\n"
            "\t\t],\r\n"
            "\t],\r\n"
            "];\r\n")
      << text;
  // Every line ends with CRLF and every closing bracket is followed by a comma. node confirms the
  // trailing commas and escapes still form valid JavaScript.
  ExpectNodeAccepts(dir, text);
}

TEST(MenuScript, OutlineMenusFollowTheDepthAndTheContents) {
  TempDir dir;
  TFakeOutline outline;
  // Each case is a menu built from outline lines first to last, with the "max" depth. The expected
  // text holds only what sits between the array's brackets, at three tabs for the first level.
  struct Case {
    const char* max;
    int first, last;
    std::string lines;  // between "[" and "];"
  } cases[] = {
      // "max" 1: the topics of level 2 only (headings link nowhere, hidden ones are left out).
      {"1", 2, 8, "\t\t\t[null,'Guide','page2.htm','_self',null],\r\n\t\t\t[null,'Chapitre',null,'_self',null],\r\n"},
      {"deux", 2, 8, ""},
      // The topic including the menu and its sub-topics, to the depth asked.
      {"2", 2, 5,
       "\t\t\t[null,'Guide','page2.htm','_self',null,\r\n\t\t\t\t[null,'Pas &#039;un&#039;','page3.htm','_self',null],"
       "\r\n\t\t\t],\r\n"},
      {"3", 5, 7,
       "\t\t\t[null,'Chapitre',null,'_self',null,\r\n\t\t\t\t[null,'Fin','page6.htm','_self',null],\r\n\t\t\t],\r\n"},
  };
  for (const Case& c : cases) {
    const auto menu = Parse(std::string("<menu auto=\"true\" max=\"") + c.max + "\"/>");
    const std::string text = MenuScriptText(*menu, c.first, c.last, dir / "m.js", "m.mnu", outline);
    EXPECT_EQ(text, "var m=\r\n[\r\n" + c.lines + "];\r\n") << c.max;
    ExpectNodeAccepts(dir, text);
  }
  int first = 0, last = 0;
  MenuOutlineRange(outline, "Guide", first, last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 5);
  // first still held 2 from the previous call. Reading 0 here shows an unknown title resets it
  // rather than leaving it unchanged.
  MenuOutlineRange(outline, "Absent", first, last);
  EXPECT_EQ(first, 0);
}

// Array names keep only the base name without folders or extension. Spaces, '-' and any byte
// outside ASCII become '_', a leading digit gets '_' before it, and '$' is kept because JavaScript
// identifiers allow it.
TEST(MenuScript, ArrayNamesAreIdentifiers) {
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {{"menu.mnu", "menu"}, {"/p/SCRIPT/mon menu-2.mnu", "mon_menu_2"}, {"1er.mnu", "_1er"},
               {"caf\xE9.mnu", "caf_"},  {"$x_y.mnu", "$x_y"}};
  for (const Case& c : cases) EXPECT_EQ(MenuArrayName(c.file), c.name) << c.file;
  // Quotes and the backslash are escaped. CR and LF become \r and \n, a control byte becomes \x01,
  // and "</" becomes "<\/", so the string can never close the page's script element.
  EXPECT_EQ(JavaScriptString("a'b\"c\\d\r\n</script>\x01"), "a\\'b\\\"c\\\\d\\r\\n<\\/script>\\x01");
}

// Lists become WEB codes. typelist picks ol or ul (ul by default), and start is copied onto the
// tag. Each item is written as "<<WEB(li)>> caption<<WEB(</li>)>>", indented five spaces per
// level. A nested list is written as a raw tag whose class is csslist plus the depth ("menu-2",
// "menu-3"). A link starting with '.' becomes JI(qchPath,`name'), one starting with '@' is kept as
// it is, and a web address is wrapped in EF(). A caption's %60%%60%…%62%%62% turns back into a
// live <<FNT(B)>> code.
TEST(ListMarkup, ListsBecomeWebCodes) {
  struct Case {
    const char* xml;
    const char* markup;
  } cases[] = {
      {"<Liste typelist=\"ol\" start=\"5\"><item caption=\"Un\"/></Liste>",
       "<<WEB(ol start=\"5\")>>\r\n<<WEB(li)>> Un<<WEB(</li>)>>\r\n<<WEB(/ol)>>"},
      {"<Liste div=\"true\" iddiv=\"d\" cssdiv=\"boite\" idlist=\"l\" csslist=\"menu\">"
       "<item caption=\"A\" link=\".Guide\"><item caption=\"B\" link=\"@12\"><item caption=\"C\" "
       "link=\"http://x.example\"/></item></item><item caption=\"%60%%60%FNT(B)%62%%62%D\" link=\".Guide\"/></Liste>",
       "<<WEB(<div id=\"d\" class=\"boite\">)>><<WEB(ul id=\"l\" class=\"menu\")>>\r\n"
       "<<WEB(li)>> <<MCR(JI(qchPath,`Guide'):A)>><<WEB(<ul class=\"menu-2\">)>>\r\n"
       "     <<WEB(li)>> <<MCR(@12:B)>><<WEB(<ul class=\"menu-3\">)>>\r\n"
       "          <<WEB(li)>> <<MCR(EF(http://x.example):C)>><<WEB(</li>)>>\r\n"
       "<<WEB(/ul)>><<WEB(</li>)>><<WEB(/ul)>><<WEB(</li>)>>"
       "<<WEB(li)>> <<FNT(B)>>D<<WEB(</li>)>>\r\n"
       "<<WEB(/ul)>><<WEB(</div>)>>"},
      {"<Liste><item caption=\"X\"><item caption=\"Y\"/></item></Liste>",
       "<<WEB(ul)>>\r\n<<WEB(li)>> X<<WEB(ul)>>\r\n     <<WEB(li)>> Y<<WEB(</li>)>>\r\n"
       "<<WEB(/ul)>><<WEB(</li>)>><<WEB(/ul)>>"},
      // Values that would leave their attribute, or the code, stay inside it.
      {"<Liste typelist=\"ul onclick=x\" csslist=\"a%34% onclick=%34%x)%62%%62%\"><item caption=\"Z\"/></Liste>",
       "<<WEB(ul class=\"a&quot; onclick=&quot;x)&gt;&gt;\")>>\r\n<<WEB(li)>> Z<<WEB(</li>)>>\r\n<<WEB(/ul)>>"},
  };
  // "l.lst" is passed as the list file's name. Each case compares the whole markup, CRLFs and
  // indentation included.
  for (const Case& c : cases) EXPECT_EQ(ListToMarkup(*Parse(c.xml), "l.lst"), c.markup) << c.xml;
}

}  // namespace
