// The REF code: files a topic includes, and the names it refuses.
#include <gtest/gtest.h>

#include "common/checkers.h"
#include "tests/publish/engine/compile_fixture.h"
#include "publish/engine/file_references.h"
#include "publish/engine/script_pool.h"
#include "publish/renderers/font_runs.h"
#include "services/text/encoding.h"
#include "services/files/file_routines.h"
#include "services/text/string_routines.h"
#include "topic/markup/markup_grammar.h"

namespace {

// A project folder of its own: names are looked for there only.
class TFolderContext : public TScanContext {
 public:
  std::string Folder;
  // Each argument the compiler asked to locate, so a test can check that refused names never got
  // this far.
  std::vector<std::string> Looked;
  void FindScriptFile(const std::string& argument, std::string& path, std::string& parameters) override {
    Looked.push_back(argument);
    const std::size_t colon = argument.find(':');
    // Only the part before the first colon is a file name; with no colon, substr(0, npos) takes
    // the whole argument and parameters stay empty.
    path = Folder + argument.substr(0, colon);
    parameters = colon == std::string::npos ? std::string() : argument.substr(colon + 1);
  }
  // The includes of a publication (sources coloured) when asked for.
  bool Publishing = false;
  std::string IncludeScriptOrSource(const std::string& path, const std::string& parameters) override {
    // While publishing, the program's own include routine is used, which gives coloured sources;
    // otherwise the base context's behaviour is kept.
    return Publishing ? ::IncludeScriptOrSource(path, parameters) : TScanContext::IncludeScriptOrSource(path, parameters);
  }
};

struct FileReferences : CompileFixture {
  TempDir dir;
  TFolderContext folder;
  // Declared after `folder` and after the base fixture's installation, so this context replaces
  // that one for the test. Destruction runs in reverse order, which puts the earlier contexts back
  // in turn.
  TInstalled<TTopicContext> own{DefaultTopicContext, SetDefaultTopicContext, &folder};
  // Routes every REF code to RenderFileReference with the code's raw argument text.
  TTestRenderer ref{mk::REF, [](TCompileState& s, TRenderRequest& r) { return RenderFileReference(s, r.Arguments); }};
  FileReferences() { folder.Folder = dir.Path(); }
};

TEST_F(FileReferences, NamesOutsideTheSearchPathAreRefused) {
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {
      {"note.txt", true},          {"SCRIPT/menu.spr:a=1", true}, {"sous/dossier/page.htm", true},
      {"..", false},               {"../secret.txt", false},      {"a/../../secret.txt", false},
      {"a\\..\\secret.txt", false}, {"/etc/passwd", false},        {"\\\\serveur\\partage\\x.txt", false},
      {"C:\\Windows\\x.txt", false}, {"c:/x.spr", false},         {"http://exemple.fr/x.spr", false},
      {"file:///etc/passwd", false}, {"HTTPS:x", false},            {"", false},
      {"a..b.txt", true},          {"menu.spr:url=http://x/../y", true},
  };
  // Refused names include parent steps with either slash, rooted and drive paths, UNC shares, URL
  // schemes and the empty name. Dots inside a name, or in the parameters after the colon, stay
  // allowed.
  for (const Case& c : cases) EXPECT_EQ(IsSafeTopicFileName(c.name), c.safe) << c.name;

  // Through the code: nothing is looked for, nothing written, a log line.
  WriteBytes(dir / "secret.txt", "SECRET");
  // For each refused name the secret file's text must not reach the page, and exactly one error
  // naming it must be logged.
  for (const std::string name : {"../secret.txt", "/etc/passwd", "http://exemple.fr/x.spr"}) {
    folder.Errors.clear();
    const std::string out = Compile(TOut::Web, "<<REF(" + name + ")>>");
    EXPECT_EQ(out.find("SECRET"), std::string::npos) << name;
    ASSERT_EQ(folder.Errors.size(), 1u) << name;
    EXPECT_NE(folder.Errors[0].find(name), std::string::npos) << folder.Errors[0];
  }
  // FindScriptFile is never reached for a refused name.
  EXPECT_TRUE(folder.Looked.empty());
}

TEST_F(FileReferences, FilesAreIncluded) {
  WriteBytes(dir / "note.txt", "Bonjour <<FNT(END)>>\r\n");
  WriteBytes(dir / "bloc.htm", "<div class=\"x\">brut & tel quel</div>\r\n");
  // A .txt file is compiled as markup, so its FNT code is interpreted, and raw pass-through is
  // expected to be off afterwards.
  EXPECT_NE(Compile(TOut::Web, "Avant <<REF(note.txt)>> apr\xE8s").find("Bonjour"), std::string::npos) << html;
  EXPECT_FALSE(state.RawPassThrough);
  // An .htm file is expected to appear unchanged, with the "&" left as it is.
  EXPECT_NE(Compile(TOut::Web, "<<REF(bloc.htm)>>").find("<div class=\"x\">brut & tel quel</div>"), std::string::npos)
      << html;
  // A missing file gives nothing.
  EXPECT_EQ(Compile(TOut::Web, "<<REF(absent.txt)>>").find("absent"), std::string::npos);
}

TEST_F(FileReferences, ListsAndMenusTakeTheirPublishedForm) {
  WriteBytes(dir / "puces.lst",
             "<?xml version=\"1.0\" ?>\r\n<Liste typelist=\"ol\" start=\"4\" csslist=\"num\"><item caption=\"Premier &amp; seul\"/>"
             "</Liste>");
  WriteBytes(dir / "haut.mnu", "<?xml version=\"1.0\" ?>\r\n<menu orient=\"vbr\" max=\"1\"><item caption=\"A\"/></menu>");
  WriteBytes(dir / "faux.lst", "<?xml version=\"1.0\" ?>\r\n<menu max=\"1\"/>");
  WriteBytes(dir / "casse.mnu", "<?xml version=\"1.0\" ?>\r\n<menu><item caption=\"A\"");
  // The list's web codes reach the interpreter (shown here as "[code]").
  TTestRenderer web{mk::WEB, [](TCompileState&, TRenderRequest& r) { return "[" + r.Arguments + "]"; }};
  const std::string list = Compile(TOut::Web, "<<REF(puces.lst)>>");
  EXPECT_NE(list.find("[ol class=\"num\" start=\"4\"]"), std::string::npos) << list;
  EXPECT_NE(list.find("[li] Premier &amp; seul[</li>]"), std::string::npos) << list;
  EXPECT_NE(list.find("[/ol]"), std::string::npos) << list;
  const std::string menu = Compile(TOut::Web, "<<REF(haut.mnu)>>");
  // The menu's element id, script name and drawing call all come from the file name "haut".
  EXPECT_NE(menu.find("<div id=\"hautID\"></div>"), std::string::npos) << menu;
  EXPECT_NE(menu.find("<script type=\"text/javascript\" src=\"haut.js\"></script>"), std::string::npos) << menu;
  EXPECT_NE(menu.find("cmDraw('hautID',haut,'vbr',cmhautoffice,'hautoffice');"), std::string::npos) << menu;
  EXPECT_TRUE(folder.Errors.empty());
  // Files of another kind or cut short give nothing on the page and a line in the log.
  for (const char* name : {"faux.lst", "casse.mnu"}) {
    folder.Errors.clear();
    const std::string out = Compile(TOut::Web, std::string("<<REF(") + name + ")>>");
    EXPECT_EQ(out.find("item"), std::string::npos) << out;
    ASSERT_EQ(folder.Errors.size(), 1u) << name;
    EXPECT_NE(folder.Errors[0].find(name), std::string::npos) << folder.Errors[0];
  }
}

// Sources shown coloured in a web page: the page passes the HTML checkers
// whatever the source holds (angle brackets, "&", comments over two lines,
// code delimiters).
TEST_F(FileReferences, ColouredSourcesMakeValidPages) {
  // Publishing sends includes through the program's routine, which colours sources; the real FNT
  // renderer turns the colour runs into markup.
  folder.Publishing = true;
  TTestRenderer fnt{mk::FNT, [](TCompileState& s, TRenderRequest& r) { return RenderFontRun(s, r.Arguments); }};
  WriteBytes(dir / "unite.pas",
             "unit Essai;\r\n{ Un commentaire\r\n  sur deux lignes & <b> }\r\nbegin\r\n  s := 'a < b && c > d';\r\n"
             "  n := 42; // fin <<<\r\nend.\r\n");
  WriteBytes(dir / "prog.cpp", "#include <vector>\r\nint main() { return x >>> 2; /* \"q\" <i> */ }\r\n");
  Compile(TOut::Web, "<<REF(unite.pas)>>\r\n<<REF(prog.cpp)>>");
  EXPECT_NE(html.find("KEYWORD"), std::string::npos) << html;
  EXPECT_NE(html.find("COMMENT"), std::string::npos) << html;
  // Angle brackets and code delimiters from the sources must not survive unescaped on the page.
  EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
  EXPECT_EQ(html.find("<<"), std::string::npos) << html;
  // The page declares utf-8, so the compiled text is converted before being wrapped.
  WriteBytes(dir / "page.html", "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Source</title>"
                                "</head><body>\n<div>" + AnsiToUtf8(html) + "</div>\n</body></html>\n");
  // The test only passes meaningfully when at least one checker ran; otherwise it is reported as
  // missing.
  if (!CheckPageWithValidators(dir / "page.html", html))
    VARNEL_CHECKER_MISSING() << "neither tidy nor the vnu validator is installed";
}

}  // namespace
