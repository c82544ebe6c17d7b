/*
 * Tests the text conversions used when publishing: <<&code>> entity markers written in each
 * output's form, bracket and markup scanning, character substitutions, accent folding into names
 * and identifiers, HTML, RTF and WinHelp escapes, the markup-argument codec and CRC-16. ExpectAll
 * converts each UTF-8 input and expected text to the code page before the call, so the comparison
 * is on code-page bytes. Tests that change the publication state or InRawHtml hold a
 * PublicationFlags object whose destructor puts both back, so later tests see the defaults.
 */
#include "services/text/text_conversions.h"

#include <gtest/gtest.h>

#include <functional>

#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/toolbox/checksums.h"

namespace {
// Sets the publication flags for one test and puts the defaults back after it.
class PublicationFlags {
 public:
  PublicationFlags() = default;
  ~PublicationFlags() {
    // A freshly built TPublishState is assigned, so every flag a test set goes back to its default
    // at once.
    PublishState() = TPublishState();
    InRawHtml = false;
  }
};

struct TextCase {
  const char* input;  // UTF-8, converted to the code page
  const char* expected;
};

// Runs fn on each converted input and compares the result with the converted expected text. The
// label and the input go into the failure message.
void ExpectAll(const char* what, const std::function<std::string(std::string_view)>& fn,
               std::initializer_list<TextCase> cases) {
  for (const auto& c : cases) EXPECT_EQ(fn(Utf8ToAnsi(c.input)), Utf8ToAnsi(c.expected)) << what << ": " << c.input;
}
}  // namespace

TEST(EntityMarkup, ConvertedForEachOutput) {
  PublicationFlags restore;
  const std::string text = "a<<&9983>>b<<&233>>c<<&8364>>";
  struct Case {
    const char* name;
    std::function<void()> setup;
    bool running;
    std::string expected;
  } cases[] = {
      {"HTML", [] { PublishState().OutputHtml = true; }, false, "a&#9983;b&#233;c&#8364;"},
      {"HTML, Tidy outside a run", [] { PublishState().OutputHtml = PublishState().TidyCheck = true; }, false,
       "a&#9983;b&#233;c&#8364;"},
      {"HTML, Tidy during a run", [] { PublishState().OutputHtml = PublishState().TidyCheck = true; }, true,
       "a[\xB0\xB0]9983;b[\xB0\xB0]233;c[\xB0\xB0]8364;"},
      {"HTML Help, Tidy during a run",
       [] { PublishState().OutputHtml = PublishState().OutputHtmlHelp = PublishState().TidyCheck = true; }, true,
       "a&#9983;b&#233;c&#8364;"},
      {"RTF", [] { PublishState().OutputRtf = true; }, false, "a\\u9983  b\\u233 \xE9" "c\\u8364 \x80"},
      {"text", [] {}, false, "a b\xE9" "c\x80"},
  };
  for (const auto& c : cases) {
    TPublishState state;
    // Each row starts from its own TPublishState through the scope, with running saying whether a
    // publication run is under way. The row's setup then sets output flags.
    TPublicationScope scope(state, c.running);
    c.setup();
    EXPECT_EQ(ConvertEntityMarkup(text), c.expected) << c.name;
  }
}

TEST(EntityMarkup, OddCodes) {
  PublicationFlags restore;
  PublishState().OutputHtml = true;
  // In HTML, a code that is not a number gives &#0;, and a marker with no closing >> is left as
  // written.
  EXPECT_EQ(ConvertEntityMarkup("<<&x1>>"), "&#0;");
  EXPECT_EQ(ConvertEntityMarkup("no marker"), "no marker");
  EXPECT_EQ(ConvertEntityMarkup("cut <<&12"), "cut <<&12");
  PublishState().OutputHtml = false;
  PublishState().OutputRtf = true;
  // RTF copies the text after & as it stands, digits or not.
  EXPECT_EQ(ConvertEntityMarkup("<<&abc>>"), "\\uabc  ");
  PublishState().OutputRtf = false;
  // A code the code page lacks gives a blank: never a NUL, which would end the
  // text, and never the character of the code cut to 16 bits (65601 = 0x10041).
  EXPECT_EQ(ConvertEntityMarkup("[<<&0>>|<<&65601>>|<<&-3>>]"), "[ | | ]");
}

TEST(EntityMarkup, ToEditorHtmlAndBack) {
  EXPECT_EQ(EntityMarkupToEditorHtml("x<<&9983>>y"), "x<SPAN id=vr-entity vr=\"9983\">&#9983;</SPAN>y");
  EXPECT_EQ(EntityMarkupToEditorHtml("plain"), "plain");

  // What the editor hands back: lower-case span, quoted attributes, the character itself.
  ExpectAll("EditorHtmlToEntityMarkup", EditorHtmlToEntityMarkup,
            {
                {"a<span id=\"vr-entity\" vr=\"9983\">?</span>b", "a<<&9983>>b"},
                {"<span id=\"vr-entity\" vr=\"1\">?</SPAN>", "<<&1>>"},
                {"<span id=\"vr-entity\" vr=\"9983\">?typed</span>", "<<&9983>>typed"},
                {"<span id=\"vr-entity\" vr=\"9983\">&#9983;</span>", "<<&9983>>"},
                {"<span id=\"vr-entity\" vr=\"9829\">&hearts;x</span>", "<<&9829>>x"},
                {"<span id=\"vr-entity\" vr=\"1\">?</span><span id=\"vr-entity\" vr=\"2\">?</span>", "<<&1>><<&2>>"},
                {"<span id=\"vr-entity\" vr=\"1\"></span>z", "<<&1>>z"},
                // Other spans keep their closing tags, before, around and inside.
                {"<span class=\"k\">A<span id=\"vr-entity\" vr=\"9983\">?</span>B</span>",
                 "<span class=\"k\">A<<&9983>>B</span>"},
                {"<SPAN>x</SPAN><span id=\"vr-entity\" vr=\"3\">?</span>", "<SPAN>x</SPAN><<&3>>"},
                {"<span id=\"vr-entity\" vr=\"1\">?<span>x</span></span>", "<<&1>><span>x</span>"},
                {"a</SPAN>b", "a</SPAN>b"},
                {"<spanner>x</span>", "<spanner>x</span>"},
                // A marker cut short stays as it is.
                {"<span id=\"vr-entity\" vr=\"12", "<span id=\"vr-entity\" vr=\"12"},
            });
}

TEST(Brackets, ContentBetweenFirstOpeningAndLastClosing) {
  // Content runs from the first ( to the last ). When either bracket is missing, or they come in
  // the wrong order, the whole text is returned.
  ExpectAll("GetParenContent", GetParenContent,
            {{"f(a(b)c)", "a(b)c"}, {"f()", ""}, {"abc", "abc"}, {")x(", ")x("}, {"f(a", "f(a"}, {"a)", "a)"}});
  ExpectAll("GetParenArguments", GetParenArguments, {{"LNK(a,b)", "a,b"}});
  // The same rule applies to << and >>, so <<A(<<B>>)>> keeps the nested markup, and an empty pair
  // gives empty text.
  ExpectAll("GetMarkupContent", GetMarkupContent,
            {{"<<A(<<B>>)>>", "A(<<B>>)"}, {"text", "text"}, {">>a<<", ">>a<<"}, {"x<<>>y", ""}, {"<<A>", "<<A>"}});
  ExpectAll("GetMarkupBody", GetMarkupBody, {{"<<LNK(a)>>", "LNK(a)"}});
}

TEST(Brackets, StripMarkup) {
  // Nested markup is removed whole, single or double closing brackets outside markup stay, and
  // markup that is never closed is dropped to the end, as a<<B shows.
  ExpectAll("StripMarkup", StripMarkup,
            {
                {"a<<B>>c", "ac"},
                {"a>b", "a>b"},
                {"a>>b", "a>>b"},
                {"a<b", "ab"},
                {"a<<B>c>>d", "ad"},
                {"a<<B<c", "ac"},
                {"a<<B", "a"},
                {"<<A(<<B>>)>>x", "x"},
                {"<<&233>>été", "été"},
            });
}

TEST(Brackets, ReadMarkupElement) {
  struct Case {
    const char* text;
    int start;
    const char* expected;
    int end;
  } cases[] = {
      {"xx<<A(<<B>>)>>yy", 3, "<<A(<<B>>)>>", 14},
      {"<<A>>", 1, "<<A>>", 5},
      {"<<A>b>>c", 1, "<<A>b>>", 7},
      {"<<A(<<B>>", 1, "<<A(<<B>>", 9},
      {"ab>>c", 1, "ab>>", 4},
      {"abc", 2, "bc", 3},
      {"abc", 0, "", 0},
      {"abc", 4, "", 4},
  };
  // pos is 1-based and on return points at the element's last character: from 3 in
  // xx<<A(<<B>>)>>yy, the 12-character element ends at 3 + 12 - 1 = 14. A single > does not close,
  // a >> met before any << ends the read, and 0 or a start past the end gives empty text with pos
  // unchanged.
  for (const auto& c : cases) {
    int pos = c.start;
    EXPECT_EQ(ReadMarkupElementOfText(c.text, pos), c.expected) << c.text << " @" << c.start;
    EXPECT_EQ(pos, c.end) << c.text << " @" << c.start;
  }

  int pos = 1;
  EXPECT_EQ(ReadMarkupElement(pos), "");  // no topic open
  struct OpenTopic : TCurrentTopicTextSource {
    std::string_view CurrentTopicText() const override { return "T<<FNT(x)>>U"; }
  } topic;
  // ReadMarkupElement reads from the topic text this source gives. Without a source it returns
  // empty text.
  SetCurrentTopicTextSource(&topic);
  pos = 2;
  EXPECT_EQ(ReadMarkupElement(pos), "<<FNT(x)>>");
  EXPECT_EQ(pos, 11);
  // topic is local, so the source is reset before topic goes out of scope.
  SetCurrentTopicTextSource(nullptr);
}

TEST(Brackets, ParseTagAttributes) {
  // Empty text gives no list at all. Otherwise the first line is tag= with the lower-cased tag
  // name, followed by one name=value line per quoted attribute, name lower-cased and value
  // unquoted.
  EXPECT_EQ(ParseTagAttributes(""), nullptr);
  struct Case {
    const char* tag;
    const char* expected;  // the list's lines joined with '|'
  } cases[] = {
      {"<p class=\"note\" id=\"x\">", "tag=p|class=note|id=x"},
      {"<IMG SRC=\"a.png\" ALT=\"b c\">", "tag=img|src=a.png|alt=b c"},
      {"<br>", "tag=br"},
      {"pre class=\"code\"", "tag=pre|class=code"},
      // Attributes without a quoted value are not taken for part of the next name.
      {"<input checked width=10 class=\"k\">", "tag=input|class=k"},
      // After a value the scan goes on at the next blank.
      {"<a href=\"x\"title=\"y\" name=\"n\">", "tag=a|href=x|name=n"},
      {"<a title=\"cut", "tag=a|title=cut"},
  };
  for (const auto& c : cases) {
    auto list = ParseTagAttributes(c.tag);
    ASSERT_NE(list, nullptr) << c.tag;
    std::string joined;
    for (int i = 0; i < list->Count(); ++i) joined += (i ? "|" : "") + (*list)[i];
    EXPECT_EQ(joined, c.expected) << c.tag;
  }
}

TEST(Brackets, IsHeadingTag) {
  struct Case {
    const char* tag;
    bool heading;
  } cases[] = {{"<h1>", true},  {"</H3>", true},          {" <h6 class=\"x\"> ", true}, {"/h2", true},
               {"<h7>", false}, {"<hr>", false},          {"<p>", false},               {"", false},
               {"<h>", false},  {"<<h4>>", true}};
  // The h and a digit from 1 to 6 count after optional <, / or doubled brackets, with blanks
  // around. hr, h7 and a bare h do not.
  for (const auto& c : cases) EXPECT_EQ(IsHeadingTag(c.tag), c.heading) << c.tag;
}

TEST(CharacterSubstitutions, Table) {
  EXPECT_EQ(CountChar("a~b~c", '~'), 2);
  EXPECT_EQ(CountTildeParts("a~b~c"), 3);
  // The part count is the tilde count plus one, so empty text is one part.
  EXPECT_EQ(CountTildeParts(""), 1);
  ExpectAll("SpacesToAt", SpacesToAt, {{"a b  c", "a@b@@c"}});
  ExpectAll("CommasToSpaces", CommasToSpaces, {{"a,b,,c", "a b  c"}});
  EXPECT_EQ(ReplaceChar("a-b-c", '-', '+'), "a+b+c");
  EXPECT_EQ(SubstituteCharWithText("a,b", ',', ", "), "a, b");
  // Each run of the character shrinks to one, and other characters are not touched.
  EXPECT_EQ(CollapseRepeatedChar("C:\\\\dir\\\\\\f", '\\'), "C:\\dir\\f");
  EXPECT_EQ(CollapseRepeatedChar("aab", 'b'), "aab");
  ExpectAll("RemoveFileNameChars", RemoveFileNameChars, {{"a/b\\c*d?e:f.g", "abcdef.g"}});
  ExpectAll("MaskMarkupDelimiters", MaskMarkupDelimiters, {{"f(a,b):<c>", "f\u00A0a\u00A0b\u00A0\u00A0\u00A0c\u00A0"}, {"", ""}});
  // The mask writes non-breaking spaces for brackets, parentheses, commas and colons. The blank
  // variant writes plain spaces and keeps commas.
  ExpectAll("BlankMarkupDelimiters", BlankMarkupDelimiters, {{"f(a,b):<c>", "f a,b   c "}});
  EXPECT_EQ(JoinLines("a\r\nb\r\n", '|'), "a|b|");
  // Only CR LF pairs become the separator, and a lone LF is dropped.
  EXPECT_EQ(JoinLines("a\nb", '|'), "ab");
  EXPECT_EQ(JoinLines(" \r\n\t", '|'), "");
  ExpectAll("TrimText", TrimText, {{"\t a b \r\n", "a b"}, {"", ""}});
}

TEST(AccentFolding, TheSharedTable) {
  std::string latin;
  for (int c = 192; c <= 255; ++c) latin += static_cast<char>(c);
  // Each byte from 192 to 255 folds to exactly one character, so length is kept. × becomes x and ÷
  // a blank.
  EXPECT_EQ(FoldAccents(latin), "AAAAAAAECEEEEIIIIDNOOOOOxOUUUUYPBaaaaaaaeceeeeiiiionooooo ouuuuyby");
  // Bytes below 192, like Œ and €, are left as they are.
  ExpectAll("FoldAccents", FoldAccents, {{"Ïle", "Ile"}, {"a b,c÷", "a b,c "}, {"Œ€", "Œ€"}});
  ExpectAll("FoldAccentsSpacesToAt", FoldAccentsSpacesToAt, {{"à la, ÷", "a@la,@ "}});
  ExpectAll("FoldAccentsCommasToSpaces", FoldAccentsCommasToSpaces, {{"é,a b÷", "e a b "}});
  // Accents fold, commas become * and blanks @.
  ExpectAll("MakeKeywordToken", MakeKeywordToken, {{"Été, hiver÷", "Ete*@hiver "}});
}

TEST(AccentFolding, NamesMadeFromTitles) {
  EXPECT_EQ(MakeFileNameFromTitle(Utf8ToAnsi("L'été à Noël"), "-"), "l-ete-a-noel");
  // Letters are folded and lower-cased, digits and _ are kept, and any other character, Œ and ÷
  // included, becomes one copy of the separator text.
  EXPECT_EQ(MakeFileNameFromTitle(Utf8ToAnsi("Ça÷Ÿ_9 Œuvre"), "--"), "ca--y_9----uvre");
  EXPECT_EQ(MakeFileNameFromTitle("", "-"), "");
  ExpectAll("MakeIdentifier", MakeIdentifier, {{"Été 2024!", "Ete_2024_"}, {"a÷b×c", "a_bxc"}});
  ExpectAll("MakeAnchorName", MakeAnchorName, {{"Été 2024!", "ete_2024_"}, {"ÆON", "aeon"}});
  // Letters are upper-cased and blanks become _. A leading digit gets an _ in front, and empty
  // text stays empty.
  ExpectAll("MakeContextId", MakeContextId, {{"2e partie", "_2E_PARTIE"}, {"", ""}, {"Été", "ETE"}, {"_x", "_X"}});
}

TEST(Escapes, Html) {
  struct Case {
    char c;
    const char* expected;
  } chars[] = {{'&', "&amp;"}, {'<', "&lt;"},  {'>', "&gt;"},  {'\x85', "..."},
               {'\x92', "'"},  {'\xB4', "'"},  {'a', "a"},     {'\xE9', "\xE9"}};
  // Besides the three markup characters, the code-page ellipsis becomes three dots and both
  // code-page apostrophes a plain quote.
  for (const auto& c : chars) EXPECT_EQ(CharToHtml(c.c), c.expected) << int(static_cast<unsigned char>(c.c));

  ExpectAll("TextToHtmlEntities", TextToHtmlEntities,
            {
                {"ß", "&#223;"},
                {"<a href='x'>&", "&lt;a href=&#039;x&#039;&gt;&amp;"},
                {"àøÅÆæçÿÑ", "&agrave;&oslash;&Aring;&AElig;&aelig;&ccedil;&yuml;&Ntilde;"},
                {"ÐÞð÷þ×", "&#208;&#222;&#240;&#247;&#254;&#215;"},
                {"€ ©", "&#128; &#169;"},
            });

  PublicationFlags restore;
  ExpectAll("EscapeHtmlSpecials", EscapeHtmlSpecials,
            {{"a &amp; b & c", "a &amp; b &amp; c"}, {"<b>", "&lt;b&gt;"}, {"&amp", "&amp;amp"}});
  InRawHtml = true;
  // In raw HTML nothing is escaped.
  EXPECT_EQ(EscapeHtmlSpecials("<b>&"), "<b>&");
  // Texts the system makes keep their character references, whatever the zone.
  ExpectAll("EscapeHtmlText", EscapeHtmlText,
            {{"a & b &amp; &eacute; &#233; &#xE9; &#; &x; &1a;", "a &amp; b &amp; &eacute; &#233; &#xE9; &amp;#; &x; &amp;1a;"},
             {"<i onclick=\"x\">", "&lt;i onclick=&quot;x&quot;&gt;"},
             {"[°°]65; [x]", "&#91;°°]65; [x]"}});
  // Every Tidy marker becomes &# again, including one at the very end of the text.
  EXPECT_EQ(RestoreTidyEntityMarkers(std::string(TidyEntityMarker()) + "65;[" + TidyEntityMarker()), "&#65;[&#");
}

TEST(Escapes, RtfAndWinHelp) {
  // Braces too: RTF text never opens or closes a group.
  ExpectAll("EscapeRtfText", EscapeRtfText, {{"50% \\ é{}", "50\\'25 \\'5C \\'E9\\'7B\\'7D"}});
  // Only bytes from 128 up are hex-escaped, and percent signs, backslashes and braces stay.
  ExpectAll("EscapeRtfHighChars", EscapeRtfHighChars, {{"50% \\ é€", "50% \\ \\'E9\\'80"}});
  ExpectAll("EncodeWinHelpName", EncodeWinHelpName,
            {{"50% off", "50%%@off"}, {"a\\b é", "a%5Cb@%E9"}, {"a~b§c", "a~b%A7c"}});
  // Besides the name rules, % doubled, blanks as @ and hex escapes, the argument form also codes ~
  // and §.
  ExpectAll("EncodeWinHelpArgument", EncodeWinHelpArgument, {{"a~b§c d%", "a%0Db%2Cc@d%%"}});
}

TEST(Escapes, MarkupArgumentsAreTheParameterCodec) {
  // Markup arguments use the same rules as the parameter codec, inline variant included.
  EXPECT_EQ(EncodeMarkupArgument("class=\"x\",\r\n"), "_lass%61%34x%34%44%13%10");
  EXPECT_EQ(DecodeMarkupArgument("_lass%61%34x%34%44%13%10"), "class=\"x\",\r\n");
  EXPECT_EQ(DecodeMarkupArgumentInline("a%13%10%61"), "a%13%10=");
}

TEST(Checksum, Crc16) {
  EXPECT_EQ(TextCrc16("123456789"), 0xBB3D);
  EXPECT_EQ(TextCrc16(""), 0);
  EXPECT_EQ(TextCrc16(std::string("\0\xFF", 2)), Crc16Update(0, "\0\xFF", 2));
  // The running value carries over from one block to the next.
  EXPECT_EQ(Crc16Update(Crc16Update(0, "1234", 4), "56789", 5), 0xBB3D);
  EXPECT_EQ(Crc16Update(0x1234, "x", 0), 0);
}

// Every Windows-1252 byte to UTF-8: ASCII as it is, the others in two or
// three bytes, and back to the same byte where the code page defines one.
TEST(Encoding, AnsiToUtf8EveryByte) {
  struct Case {
    std::string ansi, utf8;
  } cases[] = {
      {"", ""},
      {"page.htm", "page.htm"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
      {"\x80 \x9F", "\xE2\x82\xAC \xC5\xB8"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.ansi;
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = AnsiToUtf8(all);
  std::string one;
  for (int b = 0; b < 256; ++b) one += AnsiToUtf8(std::string(1, static_cast<char>(b)));
  EXPECT_EQ(utf8, one);
  const std::string back = Utf8ToAnsi(utf8, '?');
  ASSERT_EQ(back.size(), all.size());
  for (std::size_t b = 0; b < 256; ++b) {
    if (back[b] != '?') {
      EXPECT_EQ(back[b], all[b]) << b;
    }
  }
  // Code-page bytes with no Unicode character come back as '?', so only the others are compared
  // above. These two ranges must round-trip in full.
  EXPECT_EQ(back.substr(0, 128), all.substr(0, 128));
  EXPECT_EQ(back.substr(0xA0), all.substr(0xA0));
}
