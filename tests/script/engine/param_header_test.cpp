// The parameter header of component scripts and the codec of parameter values.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "script/engine/param_header.h"
#include "services/text/encoding.h"

namespace {

// One header case: the raw line and the type code, name, choices and default expected after
// parsing it.
struct HeaderLine {
  std::string line;  // text after "// @param="
  int type;
  const char* name;
  std::string choices;
  std::string def;
};

// Lines follow type.name:choices=default. Type names match in any case, escapes in the default are
// decoded, and only the first '=' after the colon splits the default, so x=y survives. A line with
// no point gets code 22 and an empty name; a line with no colon has empty choices, and a line with
// no '=' has choices only.
const HeaderLine kLines[] = {
    {"list.pos:a|b=a", 1, "pos", "a|b", "a"},
    {"STRING.titre:=deux mots", 0, "titre", "", "deux mots"},
    {"couleur.x:=1", 22, "x", "", "1"},
    {"string.v:=a%61b%44c", 0, "v", "", "a=b,c"},
    {"string.c:=_lass%61%34x%34", 0, "c", "", "class=\"x\""},
    {"string.d:=x=y", 0, "d", "", "x=y"},
    {"unité.u:=1"_a, 11, "u", "", "1"},
    {"UNITÉ.u:="_a, 11, "u", "", ""},
    {"filtre de rubriques.f:=", 18, "f", "", ""},
    {"condition.k:=", 21, "k", "", ""},
    {"multilist.m:x|y|z=x|z", 19, "m", "x|y|z", "x|z"},
    {"source.s:=%60b%62%13%10", 10, "s", "", "<b>\r\n"},
    {"nodot", 22, "", "", ""},
    {"list.p", 1, "p", "", ""},
    {"list.p:only", 1, "p", "only", ""},
};

TEST(ParamHeader, LinesReadAsTypeNameChoicesDefault) {
  for (const HeaderLine& c : kLines) {
    TParamItem item;
    item.ParseHeaderLine(c.line);
    EXPECT_EQ(item.TypeCode, c.type) << c.line;
    EXPECT_EQ(item.Name, c.name) << c.line;
    EXPECT_EQ(item.Choices, c.choices) << c.line;
    EXPECT_EQ(item.Default, c.def) << c.line;
    // Written back and read again, the item is the same.
    TParamItem again;
    // After writing the item back and reading it again, only name, choices and default are
    // compared; the type code is not.
    again.ParseHeaderLine(item.GetHeaderText());
    EXPECT_EQ(again.Name, item.Name);
    EXPECT_EQ(again.Choices, item.Choices);
    EXPECT_EQ(again.Default, item.Default);
  }
}

TEST(ParamHeader, ValueCodec) {
  // As shown, '=' becomes %61, ',' %44, '"' %34, '<' %60, '>' %62, CR %13, LF %10 and '&' becomes
  // '%'. A leading Class becomes _lass, which decodes to lower-case class, so only the lower-case
  // form round-trips.
  EXPECT_EQ(EncodeParamValue("a=b,c"), "a%61b%44c");
  EXPECT_EQ(EncodeParamValue("Class=\"x\""), "_lass%61%34x%34");
  EXPECT_EQ(EncodeParamValue("<p>\r\n&lt;&gt;"), "%60p%62%13%10%lt;%gt;");
  EXPECT_EQ(DecodeParamValue("%60p%62%13%10%lt;%gt;"), "<p>\r\n&lt;&gt;");
  // The inline decoder turns %61 back into '=' but leaves %13, %10 and %lt; as written.
  EXPECT_EQ(DecodeParamValueInline("a%13%10b%lt;%61"), "a%13%10b%lt;=");
  for (std::string v : {"", "x=1,y=2", "class=\"big\"", "line\r\nnext", "a < b > c \"q\"", "&lt;tag&gt;"})
    EXPECT_EQ(DecodeParamValue(EncodeParamValue(v)), v) << v;
}

TEST(ParamHeader, TypeNames) {
  // The 0x80 bit is ignored, so 0x80 | 1 gets the same name as 1. Code 22 has no name, so an item
  // with only a name writes the header ".n:=".
  EXPECT_EQ(ParamTypeName(11), "unité"_a);
  EXPECT_EQ(ParamTypeName(0x80 | 1), "list");
  EXPECT_EQ(ParamTypeName(22), "");
  TParamItem item;
  item.Name = "n";
  EXPECT_EQ(item.GetHeaderText(), ".n:=");
}

TEST(ParamParsor, HeaderHintTagAndBody) {
  TParamParsor p;
  // The header ends at the first line that is not a marker line, and the rest is the body. Hint
  // lines are joined with CRLF; #TAG=menu sets Tag. GetHintText strips tags and drops the lines
  // whose text starts with '#'. GetHeaderText writes all the parameters first, then all the hints,
  // so the original interleaving is not kept.
  p.ParseText(
      "// @param=list.pos:gauche|droite=gauche\r\n"
      "// @hint=Une <b>aide</b> utile\r\n"
      "// @param=string.titre:=Bonjour\r\n"
      "// @hint= #TAG=menu\r\n"
      "// @hint=#NO-SOURCE\r\n"
      "begin\r\n  Write('x')\r\nend.\r\n");
  ASSERT_EQ(p.Count(), 2);
  EXPECT_EQ(p.GetParam(0)->Name, "pos");
  EXPECT_EQ(p.GetParam(1)->Default, "Bonjour");
  // Negative indexes and indexes at or past Count give nullptr.
  EXPECT_EQ(p.GetParam(2), nullptr);
  EXPECT_EQ(p.GetParam(-1), nullptr);
  EXPECT_EQ(p.HintText, "Une <b>aide</b> utile\r\n #TAG=menu\r\n#NO-SOURCE");
  EXPECT_EQ(p.Tag, "menu");
  EXPECT_EQ(p.GetHintText(), "Une aide utile\r\n");
  EXPECT_EQ(p.Body, "begin\r\n  Write('x')\r\nend.\r\n");
  EXPECT_EQ(p.GetHeaderText(),
            "// @param=list.pos:gauche|droite=gauche\r\n"
            "// @param=string.titre:=Bonjour\r\n"
            "// @hint=Une <b>aide</b> utile\r\n"
            "// @hint= #TAG=menu\r\n"
            "// @hint=#NO-SOURCE\r\n");
}

TEST(ParamParsor, TextsWithoutHeader) {
  TParamParsor p;
  // A header is only read at the start of the text; a marker line that follows program text stays
  // in the body.
  p.ParseText("begin end.\r\n// @param=list.a:=1\r\n");
  EXPECT_EQ(p.Count(), 0);
  EXPECT_EQ(p.Body, "begin end.\r\n// @param=list.a:=1\r\n");
  p.ParseText("");
  EXPECT_EQ(p.Body, "");
  // A last hint line without CRLF still ends the header, and the body is empty.
  p.ParseText("// @param=list.a:=1\r\n// @hint=h");
  EXPECT_EQ(p.Count(), 1);
  EXPECT_EQ(p.Body, "");
}

TEST(ParamParsor, FindsAndEditsParameters) {
  TParamParsor p;
  p.ParseText("// @param=string.Nom:=a\r\n// @param=list.nom:x|y=x\r\n// @param=string.Nom:=c\r\nbegin end.");
  EXPECT_EQ(p.FindParam("Nom")->Default, "c");  // the last exact match
  EXPECT_EQ(p.FindParam("NOM"), nullptr);
  EXPECT_EQ(p.GetParamType("NOM"), 0);  // the first, any case
  EXPECT_EQ(p.GetParamType("absent"), 22);
  // AddParam returns the new index and decodes its default and choices: 1%442 becomes 1,2 and
  // a%61b becomes a=b.
  EXPECT_EQ(p.AddParam("w", "1%442", 1, "a%61b"), 3);
  EXPECT_EQ(p.GetParam(3)->Default, "1,2");
  EXPECT_EQ(p.GetParam(3)->Choices, "a=b");
  // DeleteParam matches in any case and removes only the first match, so the leading Nom goes and
  // nom moves to index 0.
  p.DeleteParam("nom");
  EXPECT_EQ(p.Count(), 3);
  EXPECT_EQ(p.GetParam(0)->Name, "nom");
}

TEST(ParamParsor, HintTagRemovalEnds) {
  TParamParsor p;
  // An unclosed '<' is kept as text, but the text up to a '>' without a '<' is removed as if it
  // were a tag. Non-empty results end with CRLF; empty gives empty.
  p.HintText = "a < b";
  EXPECT_EQ(p.GetHintText(), "a < b\r\n");
  p.HintText = "x > y <i>z";
  EXPECT_EQ(p.GetHintText(), " y z\r\n");
  p.HintText = "";
  EXPECT_EQ(p.GetHintText(), "");
}

TEST(ParamParsor, SavedTrimmedAndReadBack) {
  TempDir dir;
  TParamParsor p;
  // Saving trims the body: the blank line and the spaces before begin go, the trailing blank line
  // shrinks to one CRLF, and indentation inside the body stays.
  p.ParseText("// @param=list.pos:a|b=a\r\n\r\n   begin\r\n  Write(1)\r\nend.\r\n\r\n");
  p.SaveToFile(dir / "c.spr");
  EXPECT_EQ(ReadBytes(dir / "c.spr"), "// @param=list.pos:a|b=a\r\nbegin\r\n  Write(1)\r\nend.\r\n");
  TParamParsor q;
  ASSERT_TRUE(q.LoadFromFile(dir / "c.spr"));
  // ScriptName is the file name without its extension.
  EXPECT_EQ(q.ScriptName, "c");
  EXPECT_EQ(q.GetParam(0)->Choices, "a|b");

  TParamParsor bare;
  bare.ParseText("begin end.");
  bare.SaveToFile(dir / "bare.spr");
  // With no parameters the header is a single empty line, so the file starts with CRLF.
  EXPECT_EQ(ReadBytes(dir / "bare.spr"), "\r\nbegin end.\r\n");

  TParamParsor untouched;
  untouched.Body = "keep";
  // A failed load returns false and leaves the object as it was.
  EXPECT_FALSE(untouched.LoadFromFile(dir / "absent.spr"));
  EXPECT_EQ(untouched.Body, "keep");
}

TEST(ParamParsor, ChoicesStraightFromAFile) {
  TempDir dir;
  WriteBytes(dir / "m.spr", "// @param=list.cible:_self|_blank=\r\n// @param=list.lien:a|b=a\r\nbegin end.\r\n");
  // Choices are read straight from the file; an absent parameter or an absent file both give an
  // empty string.
  EXPECT_EQ(GetParamChoicesFromFile(dir / "m.spr", "cible"), "_self|_blank");
  EXPECT_EQ(GetParamChoicesFromFile(dir / "m.spr", "autre"), "");
  EXPECT_EQ(GetParamChoicesFromFile(dir / "none.spr", "cible"), "");
}

}  // namespace
