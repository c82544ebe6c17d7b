// The source-colouring parsers: exact marked text for each language, the
// choice of parser by file name, the code delimiters broken apart, and
// arbitrary input never losing or mangling a character.
#include "publish/engine/source_colouring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace {

// Builders for the expected marking. Each wraps a token in an FNT code named after its style. The
// comment style's second field is "--" where the others have "-".
std::string K(const std::string& t) { return "<<FNT(KEYWORD.-,-,-,-:" + t + ")>>"; }
std::string N(const std::string& t) { return "<<FNT(NUMBER.-,-,-,-:" + t + ")>>"; }
std::string S(const std::string& t) { return "<<FNT(STRING.-,-,-,-:" + t + ")>>"; }
std::string C(const std::string& t) { return "<<FNT(COMMENT.--,-,-,-:" + t + ")>>"; }

struct ColouringCase {
  TIncludeKind language;
  std::string source, marked;
};

TEST(SourceColouring, EachLanguageMarksItsTokens) {
  using enum TIncludeKind;
  const ColouringCase cases[] = {
      // Pascal
      {Pascal, "begin x := 10; end;", K("begin") + " x := " + N("10") + "; " + K("end") + ";"},
      {Pascal, "begin x := 10; end", K("begin") + " x := " + N("10") + "; end"},  // still open at the end
      {Pascal, "Begin; BEGIN;", K("Begin") + "; " + K("BEGIN") + ";"},
      {Pascal, "begin_end;", "begin_end;"},
      {Pascal, "a:=1.5e3;", "a:=" + N("1.5e3") + ";"},
      {Pascal, "c := #13;", "c := " + N("#13") + ";"},
      {Pascal, "s := 'it''s';", "s := " + S("'it''s'") + ";"},
      {Pascal, "'a'end;", S("'a'") + "end;"},  // the character after a string is not looked at
      {Pascal, "x'a' ", "x'a' "},                // nor the one that ends a word
      {Pascal, "{ note } x;", C("{ note }") + " x;"},
      {Pascal, "(* a *) b;", C("(* a *)") + " b;"},
      {Pascal, "(*)*) b;", C("(*)*)") + " b;"},
      {Pascal, "// line\r\nx;", C("// line") + "\r\nx;"},
      {Pascal, "x := 'abc", "x := 'abc"},
      {Pascal, "{ open", "{ open"},
      {Pascal, "/* no */;", "/* no */;"},
      // PHP
      {Php, "echo \"a\";", K("echo") + " " + S("\"a\"") + ";"},
      {Php, "'x\"y';", S("'x\"y'") + ";"},
      {Php, "\"a\\\"b\" c;", S("\"a\\\"b\"") + " c;"},
      {Php, "/* c */ // d\n", C("/* c */") + " " + C("// d") + "\n"},
      {Php, "{ x }", "{ x }"},
      {Php, "highlight_file(__FILE__);", K("highlight_file") + "(" + K("__FILE__") + ");"},
      {Php, "$x = 5;", "$x = " + N("5") + ";"},
      // Java
      {Java, "public class A { }", K("public") + " " + K("class") + " A { }"},
      {Java, "c = 'c';", "c = 'c';"},
      {Java, "String s = \"a\";", "String s = " + S("\"a\"") + ";"},
      {Java, "/** doc */ byvalue;", C("/** doc */") + " " + K("byvalue") + ";"},
      // C and C++
      {Cpp, "int main() { return 0; }", K("int") + " main() { " + K("return") + " " + N("0") + "; }"},
      {Cpp, "#include <stdio.h>\n", "#include <stdio.h>\n"},
      {Cpp, "__fastcall f; wchar_t w;", K("__fastcall") + " f; " + K("wchar_t") + " w;"},
      {Cpp, "p = \"a\\\"b\"; q = \"\\\\\";", "p = " + S("\"a\\\"b\"") + "; q = " + S("\"\\\\\"") + ";"},
      {Cpp, "/*/ still */ x;", C("/*/ still */") + " x;"},
      {Cpp, "// c\r\n", C("// c") + "\r\n"},
      // Form files in text form
      {Form, "object Form1: TForm1\r\n  Caption = 'Hi'\r\nend\r\n",
       K("object") + " Form1: TForm1\r\n  Caption = " + S("'Hi'") + "\r\n" + K("end") + "\r\n"},
      {Form, "  Left = 10\r\n", "  Left = " + N("10") + "\r\n"},
      {Form, "x = \"a' ", "x = " + S("\"a'") + " "},
      {Form, "{x} // y\r\n", "{x} // y\r\n"},
  };
  // Each case gets a fresh parser, so no state carries over from the previous case. The output
  // must equal the marked string exactly.
  for (const ColouringCase& c : cases) {
    auto parser = MakeSourceParser(c.language);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(ColourSourceText(*parser, c.source), c.marked) << c.source;
  }
}

// ("{" and "}" stand in three tables but never match: only words are looked up.)
TEST(SourceColouring, KeywordTables) {
  using enum TIncludeKind;
  // `count` is the size of each language's keyword table. Words in `found` must match whatever
  // their case, as "INDEX" and "ENDSWITCH" show. Words in `missed` are common identifiers that are
  // not in the table.
  const struct {
    TIncludeKind language;
    int count;
    std::vector<std::string> found, missed;
  } tables[] = {
      {Pascal, 70, {"and", "Virtual", "INDEX", "override", "default"}, {"integer", "writeln"}},
      {Php, 58, {"highlight_string", "__line__", "ENDSWITCH", "old_function"}, {"printf"}},
      {Java, 61, {"abstract", "future", "GENERIC", "byvalue"}, {"String"}},
      {Cpp, 109, {"__asm", "__RTTI", "_loadds", "wchar_t", "while"}, {"main"}},
      {Form, 2, {"end", "Object"}, {"inherited"}},
  };
  for (const auto& table : tables) {
    auto parser = MakeSourceParser(table.language);
    EXPECT_EQ(parser->KeywordCount(), table.count);
    for (const std::string& word : table.found) EXPECT_TRUE(parser->IsKeyword(word)) << word;
    for (const std::string& word : table.missed) EXPECT_FALSE(parser->IsKeyword(word)) << word;
  }
}

// The extension is compared without regard to case ("P.DPR", "a.H"). A bare ".php" gives Text,
// while ".color.php" gives Php. "dir.pas/x" gives Text, so a dot in a directory name is not taken
// as the extension. "s.spr" is Script whichever scriptFirst is passed.
TEST(SourceColouring, IncludedFileKindByName) {
  using enum TIncludeKind;
  const struct {
    const char* name;
    bool scriptFirst;
    TIncludeKind kind;
  } cases[] = {
      {"u.pas", false, Pascal}, {"P.DPR", false, Pascal}, {"a.int", false, Pascal}, {"a.inc", false, Pascal},
      {"a.p", false, Pascal},   {"a.in", false, Pascal},  {"a.d", false, Pascal},   {"a.c", false, Cpp},
      {"a.cpp", false, Cpp},    {"a.H", false, Cpp},      {"a.java", false, Java},  {"a.j", false, Java},
      {"f.dfm", false, Form},   {"s.spr", false, Script}, {"s.spr", true, Script},  {"x.color.php", false, Php},
      {"x.php", false, Text},   {"x.txt", false, Text},   {"x", false, Text},       {"x.", false, Text},
      {"dir.pas/x", false, Text},
  };
  for (const auto& c : cases) EXPECT_EQ(IncludeKindOf(c.name, c.scriptFirst), c.kind) << c.name;
  // Script and Text have no colouring parser, so MakeSourceParser returns null for them.
  EXPECT_EQ(MakeSourceParser(Script), nullptr);
  EXPECT_EQ(MakeSourceParser(Text), nullptr);
}

// A run of three or more angle brackets is spaced so that only the last pair stays joined: "a<<<b"
// becomes "a< <<b" and "<<<<" becomes "< < <<". A plain "<<x>>" is left unchanged.
TEST(SourceColouring, CodeDelimitersAreBrokenApart) {
  const struct {
    const char* text;
    const char* broken;
  } cases[] = {
      {"a<<<b", "a< <<b"}, {"a>>>b", "a>> >b"}, {"<<<<", "< < <<"}, {"<<x>>", "<<x>>"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(BreakCodeDelimiters(c.text), c.broken) << c.text;
  // A token next to an angle bracket keeps its code whole.
  TCppParser parser;
  // Marking the 1 in "a<1>b" puts "<<FNT" right after "<" and ")>>" right before ">". Breaking
  // splits off those lone brackets and keeps the FNT code whole.
  EXPECT_EQ(BreakCodeDelimiters(ColourSourceText(parser, "a<1>b")),
            "a< <<FNT(NUMBER.-,-,-,-:1)>> >b");
}

// Whatever the bytes (binary junk, unterminated strings and comments, one huge
// line), every parser copies each character once, in order, and reports
// tokens inside the output.
TEST(SourceColouring, AnyInputIsCopiedWhole) {
  // The seed is fixed, so the random inputs are the same on every run.
  std::mt19937 random(7);
  // The large inputs are a long word, an unterminated string, an unterminated comment, and a brace
  // followed by many line ends.
  std::vector<std::string> inputs = {std::string(200000, 'a'), "'" + std::string(100000, 'x'),
                                     "/*" + std::string(100000, '*'), "{" + std::string(1000, '\n')};
  const std::string alphabet = "ab19_ '\"{}()*/\\#$.eE\r\n\t<>;";
  for (int n = 0; n < 200; ++n) {
    std::string text;
    const int length = static_cast<int>(random() % 64);
    // Even-numbered inputs draw from characters that open and close tokens in these languages.
    // Odd-numbered inputs draw from all 256 byte values.
    for (int i = 0; i < length; ++i)
      text += (n % 2 == 0) ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
    inputs.push_back(text);
  }
  for (TIncludeKind kind : {TIncludeKind::Pascal, TIncludeKind::Php, TIncludeKind::Java, TIncludeKind::Cpp,
                            TIncludeKind::Form}) {
    auto parser = MakeSourceParser(kind);
    for (const std::string& text : inputs) {
      std::size_t tokens = 0;
      bool inside = true;
      // Every reported token must start no later than it ends and must lie within the output
      // produced so far.
      parser->OnToken = [&](TVrParser& p) {
        ++tokens;
        inside = inside && p.TokenStart() <= p.TokenEnd() && p.TokenEnd() <= p.Output().size();
      };
      // Parse on its own adds no marking, so its output must equal the input byte for byte.
      ASSERT_EQ(parser->Parse(text), text);
      EXPECT_TRUE(inside);
    }
  }
}

TEST(SourceColouring, CharacterEventSeesEachStepOnce) {
  TPascalParser parser;
  std::string seen;
  parser.OnChar = [&seen](TVrParser&, char c) { seen += c; };
  // The quote after the string and the "*" of "(*" are taken without a step.
  EXPECT_EQ(ColourSourceText(parser, "'a'; (* b *)"), S("'a'") + "; " + C("(* b *)"));
  // Compared with the input, the ";", the first "*" and the closing ")" never reach OnChar.
  EXPECT_EQ(seen, "'a' ( b *");
}

}  // namespace
