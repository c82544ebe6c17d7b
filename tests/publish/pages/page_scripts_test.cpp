// The support scripts of pages: the functions added to the project script
// once each, the fixed zone's style block, the zone rules a topic can turn
// off, and the page's preload script; scripts pass node's syntax check.
#include <gtest/gtest.h>

#include <iostream>

#include "common/checkers.h"
#include "common/test_support.h"
#include "publish/pages/page_scripts.h"
#include "tests/platform/external_check.h"

namespace {

// Counts line feeds only, so a "\r\n" break counts once and a last line with no break is not
// counted; "a\r\nb" gives 1.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(PageScripts, FunctionsAreAddedOnceEachAndParse) {
  // The starting script ends with no line break, so the first function added must first close that
  // open line, which the case loop counts as one extra line.
  std::string script = "/* domloadevent */\r\nfunction addDOMLoadEvent(f){}";
  struct Case {
    bool (*add)(std::string&);
    const char* marker;
    int lines;
  } cases[] = {{AddRolloverScript, "function MM_swapImage()", 25},
               {AddAnimationScript, "function jIA()", 14},
               {AddExpandScript, "function doExpand2(paraNum)", 6}};
  // The cases share one script, so each later case measures its added lines against the text the
  // earlier ones left.
  for (const Case& c : cases) {
    const int before = Lines(script);
    // A script whose last line is open gets a line break first.
    const int closing = script.back() == '\n' ? 0 : 1;
    EXPECT_TRUE(c.add(script)) << c.marker;
    // For example, the rollover script on the starting text adds its 25 lines plus 1 for the break
    // that closes the open line, so the difference is 26.
    EXPECT_EQ(Lines(script) - before, c.lines + closing) << c.marker;
    const std::string once = script;
    // A second call must return false and leave the text byte for byte unchanged; the find and
    // rfind results being equal shows the marker appears once.
    EXPECT_FALSE(c.add(script)) << c.marker;
    EXPECT_EQ(script, once);
    EXPECT_EQ(script.find(c.marker), script.rfind(c.marker)) << c.marker;
  }
  // The animation frames are the pictures "ani<n>.jpg", stepped every 50 ms.
  EXPECT_NE(script.find("  vn[i].src = 'ani'+j+'.jpg';"), std::string::npos);
  EXPECT_NE(script.find("setTimeout('jA()',50);"), std::string::npos);
  EXPECT_NE(script.find("document.getElementById(imageNum).src=\"minus.gif\"}"), std::string::npos);
  // Node is looked up through the shell; without it the test ends after the text checks, and the
  // gap is noted as a missing checker.
  if (RunCapture("command -v node").exitCode != 0) {
    NoteCheckerMissing("node is not installed: the script is not checked");
    return;
  }
  TempDir dir;
  WriteBytes(dir / "Demo.js", script);
  // "node --check" parses the file without running it, so a nonzero exit means a syntax error,
  // shown from the captured output.
  const TCommandResult r = RunCapture("node --check " + ShellQuote(dir / "Demo.js"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(PageScripts, FixedZoneBlockCarriesItsColourTwice) {
  const std::string block = FixedZoneStyleBlock("FFEE00");
  EXPECT_EQ(block.rfind("<style type=\"text/css\">\r\n#nsr\r\n{\r\npadding: 6px 6px 0px 6px;\r\n", 0), 0u);
  // Lines counts line feeds, so 38 is the number of "\r\n" breaks in the block.
  EXPECT_EQ(Lines(block), 38);
  std::size_t colours = 0;
  // Each search resumes one past the last hit, so every occurrence of the colour rule is counted.
  for (std::size_t at = block.find("background-color: #FFEE00;\r\n"); at != std::string::npos;
       at = block.find("background-color: #FFEE00;\r\n", at + 1))
    ++colours;
  EXPECT_EQ(colours, 2u);
  EXPECT_NE(block.find("padding: 10px;\r\n\r\noverflow: auto;"), std::string::npos);
  EXPECT_NE(block.find("</style>\r\n<script type=\"text/javascript\" language=\"JavaScript\" src=\"nonscroll.js\"></script>"
                       "\r\n\r\n"),
            std::string::npos);
}

TEST(PageScripts, ZoneRulesFollowTheTopicsSwitches) {
  struct Case {
    bool colour, padding, body;
    const char* expected;
  } cases[] = {
      {true, true, true,
       "<style type=\"text/css\">\r\n#nsr2 {\r\nbackground-color : #C0C0C0;\r\npadding:5px;\r\n}\r\n"
       "#mainbody {\r\nbackground-color : #FFFFFF;\r\n}</style>"},
      {false, true, true,
       "<style type=\"text/css\">\r\n#nsr2 {\r\npadding:5px;\r\n}\r\n#mainbody {\r\nbackground-color : #FFFFFF;\r\n}</style>"},
      {false, false, true, "<style type=\"text/css\">\r\n#mainbody {\r\nbackground-color : #FFFFFF;\r\n}</style>"},
      // Without the main body's rule no brace is left open or unmatched.
      {true, false, false, "<style type=\"text/css\">\r\n#nsr2 {\r\nbackground-color : #C0C0C0;\r\n}\r\n</style>"},
      {false, false, false, ""},
  };
  // With all three switches off, the style element itself is dropped, not left empty.
  for (const Case& c : cases) {
    TZoneRules r;
    r.FixedColour = c.colour;
    r.FixedPadding = c.padding;
    r.MainBodyColour = c.body;
    r.FixedZoneColour = "C0C0C0";
    r.MainBodyColourValue = "FFFFFF";
    // The three flags stream as 1s and 0s to name the failing case.
    EXPECT_EQ(ZoneStyleText(r), c.expected) << c.colour << c.padding << c.body;
  }
}

TEST(PageScripts, PreloadScriptRunsThePagesStatements) {
  // The preload statements are joined with no separator, the next group follows a "\r\n", and the
  // extra functions come after LoadImg's closing brace.
  EXPECT_EQ(LoadImgScriptText({"MM_preloadImages('a.gif');", "MM_preloadImages('b.gif');"}, {"x=1;"},
                              {"function f(){}\r\n"}),
            "function LoadImg(){MM_preloadImages('a.gif');MM_preloadImages('b.gif');\r\nx=1;}\r\nfunction f(){}\r\n");
  // With every list empty, the body still holds one line break.
  EXPECT_EQ(LoadImgScriptText({}, {}, {}), "function LoadImg(){\r\n}\r\n");
}

}  // namespace
