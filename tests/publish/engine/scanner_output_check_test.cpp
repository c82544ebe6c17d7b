// The scanner's output read by independent readers: an HTML parser finds no
// script element or event handler coming from text the author did not write
// as HTML; the HTML fragments pass the vnu validator and tidy; LibreOffice
// reads the RTF fragments back to their text. Each tool runs once over all
// the fragments, and is skipped with a message when it is absent.
#include "common/checkers.h"
#include "tests/publish/engine/compile_fixture.h"

#include <cstdlib>
#include <iostream>

#include "platform/external_check.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "publish/engine/editor_previews.h"
#include "services/text/encoding.h"
#include "topic/markup/markup_grammar.h"

namespace {

using OutputCheck = CompileFixture;

// Each string is tried in every place where an author's plain text can reach the HTML output
// below: a script element, breaking out of an attribute with a double or a single quote, and an
// ampersand beside an img tag with an error handler.
const char* const kHostile[] = {
    "<script>alert(1)</script>",
    "\" onmouseover=\"alert(2)",
    "' onclick='alert(3)",
    "a & b &amp; <img src=x onerror=alert(4)>",
};

// Wraps a fragment in a minimal HTML5 page that declares UTF-8. The body goes through AnsiToUtf8
// first, so the bytes written match the declared charset.
std::string HtmlPage(const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Fragment</title></head><body>\n" +
         AnsiToUtf8(body) + "\n</body></html>\n";
}

// `command -v` exits with zero only when the shell finds the program, so a zero code means the
// program is available.
bool HasProgram(const std::string& name) { return RunCapture("command -v " + name).exitCode == 0; }

TEST_F(OutputCheck, NoScriptOrHandlerComesFromTextTheAuthorDidNotWriteAsHtml) {
  // This is the interpreter that runs the check script at the end. Without it, the checker macro
  // reports the tool as missing.
  if (RunCapture("/usr/bin/python3 -c 'import html.parser'").exitCode != 0)
    VARNEL_CHECKER_MISSING() << "python3 (Debian python3) is not installed: the HTML parser check is skipped";
  // The author's deliberate HTML passes: a WEB code's tag.
  TTestRenderer web(mk::WEB, [](TCompileState&, TRenderRequest&) { return std::string("<b>voulu</b>"); });
  // The output for every hostile string and every route goes into one page, so the Python parser
  // runs only once.
  std::string page;
  for (const char* bad : kHostile) {
    const std::string h = bad;
    // The same string goes into a field, into a topic body that also passes it through ROJ, and
    // into an alias that reaches that topic through ROJ. This covers direct, shared and nested
    // shared content.
    context.Fields["$v"] = h;
    context.Topics["Part"] = h + "<<ROJ(" + h + ")>>";
    context.Aliases["alias"] = "<<ROJ(:Part)>>";
    const std::string sources[] = {
        h,                                                         // topic text
        "[#$v]",                                                   // a field's value
        "<<TABLE." + h + ":100,200!BORDER,LEFT,," + h + "=" + h + "@TOP,1>>"  // caption, summary, class
        "<<TR." + h + ":>><<TD." + h + ":1,1@" + h + ">>x<</TD>><</TR>><</TABLE>>",  // row and cell classes
        "<<" + h + ">>",                                           // an unknown code
        "<<ROJ(:Part)>><<alias>>",                                 // shared content and its nested ROJ
        "<<&" + h + ">>",                                          // an entity
        "<<WEB(x)>>",
    };
    for (const std::string& source : sources) page += Compile(TOut::Web, source) + "\n";
    // Between BeginPreview and EndPreview the field is compiled in the editor's preview form,
    // which is a different path from the published page.
    BeginPreview();
    page += Compile(TOut::Web, "[#$v]") + "\n";  // the editor's field form
    EndPreview();
  }
  TempDir dir;
  WriteBytes(dir / "page.html", HtmlPage(page));
  // The script records each start tag. It flags script, img, iframe, object and embed elements,
  // and any attribute whose name starts with "on". It prints OK when nothing was flagged, then
  // whether a b tag and a table tag were seen.
  static const char* script =
      "import sys\n"
      "from html.parser import HTMLParser\n"
      "bad = []\n"
      "tags = set()\n"
      "class P(HTMLParser):\n"
      "    def handle_starttag(self, tag, attrs):\n"
      "        tags.add(tag)\n"
      "        if tag in ('script', 'img', 'iframe', 'object', 'embed'): bad.append(tag)\n"
      "        bad.extend(tag + '@' + n for n, v in attrs if n.lower().startswith('on'))\n"
      "P().feed(open(sys.argv[1], encoding='utf-8').read())\n"
      "print(' '.join(bad) if bad else 'OK', 'b' in tags, 'table' in tags)\n";
  const TCommandResult r = RunCapture("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(dir / "page.html"));
  // "True True" shows that the WEB code's deliberate b tag and the TABLE code's table reached the
  // page, so the check cannot pass on an empty page.
  EXPECT_EQ(r.output, "OK True True\n") << page;
}

// Fragments of every construct the interpreter writes itself, in the forms a
// page holds them (the page writer closes the main zone's div).
std::vector<std::string> HtmlFragments(CompileFixture& f) {
  // The field value holds non-ASCII bytes and an ampersand, so field text is checked for both
  // encoding and escaping.
  f.context.Fields["$titre"] = "Caf\xE9 & th\xE9";
  const std::string sources[] = {
      "Texte  simple, accents \xE9\xE8\xE0, signes & < > ' \" ~ { } \\\r\ndeuxi\xE8me ligne",
      "<<ALIGNE : ,Gauche>>Un paragraphe<<\xB6>>\r\n<<ALIGNE : ,Gauche>>Un autre<<\xB6>>",
      "<<TABLE.liste:150,300!BORDER,LEFT,,L\xE9gende=R\xE9sum\xE9@TOP,1,255>>\r\n"
      "<<TR:>><<TD:1,1>>A<</TD>><<TD.c:2,1@65280>><</TD>><</TR>>\r\n"
      "<<TR.l:>><<TD:1,2>>b<</TD>><<TD:2,2>><<TABLE:50!>><<TR:>><<TD:1,1>>n<</TD>><</TR>><</TABLE>><</TD>><</TR>>\r\n"
      "<</TABLE>>",
      "<<TABLE:40,80!,,100>><<TR:>><<TD:1,1>>x<</TD>><<TD:2,1>>y<</TD>><</TR>><</TABLE>>",
      "<<TABLE:100!>><<TR:>><<TD:1,1>>laiss\xE9" "e ouverte",
      "<<DEBUT ZONE FIXE>>Titre fixe\r\n<<FIN ZONE FIXE>>Corps",
      "Entit\xE9s <<&8364>> <<&128512>> <<&0>> <<&abc>>",
      "Champ [#$titre] et [#inconnu] et [#sans fin",
      "<<code inconnu <b>>> et <<XYZ(1)>>",
      "a<!-- cach\xE9 <<#ELSE>> -->b<<#IF(NON)>>c<<#ELSE>>d<<#END>>",
  };
  std::vector<std::string> out;
  for (const std::string& s : sources) out.push_back(f.Compile(TOut::Web, s));
  // Index 5 is the fixed-zone source. Its fragment leaves the main zone's div open, as on a page
  // where the writer closes it, so the div is closed here to make the page well formed.
  out[5] += "</div>";
  return out;
}

// Each fragment gets its own page file. `files` collects their quoted names so the validator can
// check them all in one run.
TEST_F(OutputCheck, HtmlFragmentsAreValidHtml5) {
  const std::vector<std::string> fragments = HtmlFragments(*this);
  TempDir dir;
  std::string files;
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    const std::string file = dir / ("fragment" + std::to_string(i) + ".html");
    WriteBytes(file, HtmlPage(fragments[i]));
    files += " " + ShellQuote(file);
  }
  bool checked = false;
  if (HasProgram("tidy")) {
    checked = true;
    // With -e, tidy reports errors only. Exit code 1 means warnings and 2 means errors, so any
    // code up to 1 passes.
    for (std::size_t i = 0; i < fragments.size(); ++i) {
      const TCommandResult r = RunCapture("tidy -e -q " + ShellQuote(dir / ("fragment" + std::to_string(i) + ".html")));
      EXPECT_LE(r.exitCode, 1) << fragments[i] << "\n" << r.output;  // 2: errors
    }
  }
  // vnu runs only when VARNEL_VNU_JAR names an existing file and java is on the path. Otherwise a
  // note is logged, and tidy alone checks the pages if it is installed.
  const char* jar = std::getenv("VARNEL_VNU_JAR");
  if (jar != nullptr && *jar != '\0' && FileExists(jar) && HasProgram("java")) {
    checked = true;
    const TCommandResult r = RunCapture("java -jar " + ShellQuote(jar) + " --errors-only" + files);
    EXPECT_EQ(r.exitCode, 0) << r.output;
  } else {
    NoteCheckerMissing("the vnu validator (npm vnu-jar and Java 17) is not installed: "
                       "the fragments are checked by tidy only");
  }
  // The test is reported as missing only when neither tidy nor vnu ran.
  if (!checked) VARNEL_CHECKER_MISSING() << "neither tidy nor the vnu validator is installed";
}

TEST_F(OutputCheck, RtfFragmentsReadBackToTheirText) {
  if (!HasProgram("soffice"))
    VARNEL_CHECKER_MISSING() << "LibreOffice (soffice, Debian libreoffice-writer-nogui) is not installed: the RTF "
        "check is skipped";
  // Braces and a backslash are RTF control characters. The field's value must come back from
  // LibreOffice literally.
  context.Fields["$f"] = "{champ\\}";
  struct Fragment {
    TOut out;
    std::string markup, text;
  };
  // Each entry pairs an output kind and its markup, written in ANSI, with the UTF-8 text that
  // LibreOffice is expected to write for it.
  const Fragment fragments[] = {
      {TOut::WinHelp, "Accol{ad}es \\ et barre", "Accol{ad}es \\ et barre"},
      {TOut::Word, "\xC9t\xE9 \xE0 No\xEBl", "\xC3\x89t\xC3\xA9 \xC3\xA0 No\xC3\xABl"},
      {TOut::Word, "Euro <<&8364>> et <<&40000>> fin", "Euro \xE2\x82\xAC et \xE9\xB1\x80 fin"},
      {TOut::Word, "Champ [#$f].", "Champ {champ\\}."},
      {TOut::Word, "Code <<inconnu{x}>>.", "Code <<inconnu{x}>>."},
      {TOut::Word, "ligne 1\r\nligne 2", "ligne 1\nligne 2"},
  };
  TempDir dir;
  int n = 0;
  for (const Fragment& f : fragments) {
    const std::string body = Compile(f.out, f.markup);
    // Each body is wrapped in a minimal RTF document with code page 1252 and one font. The files
    // are named f0 to f5 in fragment order.
    WriteBytes(dir / ("f" + std::to_string(n++) + ".rtf"), "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n" + body + "}");
  }
  // One soffice call converts every file. The UserInstallation profile inside the temporary
  // directory keeps the run apart from the user's own LibreOffice profile.
  const TCommandResult r = RunCapture("cd " + ShellQuote(dir.Path()) + " && soffice --headless --norestore "
                                      "-env:UserInstallation=file://" + dir.Path() + "profil --convert-to txt:Text "
                                      "--outdir out *.rtf");
  // n restarts at 0 so each output name lines up with its fragment again.
  n = 0;
  for (const Fragment& f : fragments) {
    std::string text = ReadBytes(dir / ("out/f" + std::to_string(n++) + ".txt"));
    ASSERT_FALSE(text.empty()) << f.markup << "\n" << r.output;
    // A leading UTF-8 byte order mark is dropped, then every carriage return and the trailing
    // newlines. For example, "ligne 1\r\nligne 2\r\n" becomes "ligne 1\nligne 2", so only the text
    // and its inner line breaks are compared.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    std::string plain;
    for (char c : text)
      if (c != '\r') plain += c;
    while (!plain.empty() && plain.back() == '\n') plain.pop_back();
    EXPECT_EQ(plain, f.text) << f.markup;
  }
}

TEST_F(OutputCheck, RtfTablesReadBackAsTables) {
  if (!HasProgram("soffice"))
    VARNEL_CHECKER_MISSING() << "LibreOffice (soffice, Debian libreoffice-writer-nogui) is not installed: the RTF "
        "check is skipped";
  // A two-by-two bordered table followed by "fin" is compiled once for Word and once for WinHelp.
  const std::string table =
      "<<TABLE:150,300!BORDER>><<TR:>><<TD:1,1>>a1<</TD>><<TD:2,1>>b1<</TD>><</TR>>"
      "<<TR:>><<TD:1,2>>a2<</TD>><<TD:2,2>>b2<</TD>><</TR>><</TABLE>>fin";
  TempDir dir;
  WriteBytes(dir / "word.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n" + Compile(TOut::Word, table) + "}");
  WriteBytes(dir / "aide.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n" + Compile(TOut::WinHelp, table) + "}");
  const TCommandResult r = RunCapture("cd " + ShellQuote(dir.Path()) + " && soffice --headless --norestore "
                                      "-env:UserInstallation=file://" + dir.Path() + "profil --convert-to html "
                                      "--outdir out word.rtf aide.rtf");
  for (const char* name : {"out/word.html", "out/aide.html"}) {
    const std::string html = ReadBytes(dir / name);
    ASSERT_FALSE(html.empty()) << r.output;
    std::string cells;
    // Each cell text found adds "+" and each one missing adds "-". All four must be found, along
    // with a table element and the text after the table.
    for (const char* cell : {"a1", "b1", "a2", "b2"}) cells += html.find(cell) != std::string::npos ? "+" : "-";
    EXPECT_EQ(cells, "++++") << name;
    EXPECT_NE(html.find("<table"), std::string::npos) << name;
    EXPECT_NE(html.find("fin"), std::string::npos) << name;
  }
}

}  // namespace
