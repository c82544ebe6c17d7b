// Parsing: breaks, comments, conditional blocks, includes, aliases, note
// zones, entities and the swallowed breaks after codes.
#include <gtest/gtest.h>

#include "services/text/encoding.h"
#include "common/test_support.h"
#include "topic_test_support.h"

namespace {

// Each call parses into a fresh topic that shares the test context.
std::string Parsed(TTestContext& ctx, const std::string& text) {
  TImageTopic topic(&ctx);
  topic.SetText(text);
  return DumpItems(topic);
}

std::string ParsedAndWritten(TTestContext& ctx, const std::string& text) {
  TImageTopic topic(&ctx);
  topic.SetText(text);
  // Writes the whole range of items. For an empty topic, the last index is -1.
  return topic.GetMarkup(0, topic.GetItemCount() - 1);
}

}  // namespace

TEST(TopicParser, FontCodeTextAndFontEndMakeTheirKinds) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("<<FNT(Arial,12,-,G)>>mot<<FNT(END)>>");
  EXPECT_EQ(Kinds(topic), (std::vector<int>{154, 143, 9994}));
}

TEST(TopicParser, LineBreaksKeepEveryCharacter) {
  TTestContext ctx;
  struct Case {
    const char* text;
    const char* items;
  } cases[] = {
      {"a\r\nb", "143:a | 142 | 143:b"},
      {"a\rb", "143:a | 142 | 143:b"},  // the letter after a lone CR stays
      {"a\nb", "143:a\nb"},             // an LF alone is text
      {"a\r\n\r\nb", "143:a | 142 | 142 | 143:b"},
      {"a\r", "143:a | 142"},
      {"\tx", "143:\tx"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(ctx, c.text), c.items) << c.text;
  // A lone CR is written back as CR LF.
  EXPECT_EQ(ParsedAndWritten(ctx, "a\rb"), "a\r\nb");
}

TEST(TopicParser, CommentsHideTextAndOnlyCloseWhatTheyOpened) {
  TTestContext ctx;
  struct Case {
    const char* text;
    const char* items;
  } cases[] = {
      {"a<!--b-->c", "143:a | 143:c"},
      {"a-->b", "143:a-->b"},                    // outside a comment "-->" is text
      {"a<!--b<!--c-->d", "143:a | 143:d"},      // comments do not nest
      {"a<!--b", "143:a"},                       // runs to the end
      {"a<!--", "143:a<!--"},                    // nothing follows: text
      {"<!--x-->", ""},                          // "-->" at the very end does not close
      {"a<!--<<FNT(Arial,9,-,-:x)>>-->b", "143:a | 143:b"},
  };
  // The case "<!--x-->" is expected to give no items at all, while "a<!--" stays text because
  // nothing follows the opener.
  for (const Case& c : cases) EXPECT_EQ(Parsed(ctx, c.text), c.items) << c.text;
}

TEST(TopicParser, ConditionalBlocksAreItemsWhateverTheirVisibility) {
  TTestContext ctx;
  ctx.TrueConditions = {"HTML"};
  struct Case {
    const char* text;
    const char* items;
  } cases[] = {
      {"<<#IF(HTML)>>a<<#ELSE>>b<<#END>>c", "137:HTML | 143:a | 138:#ELSE | 139:#END | 143:c"},
      {"<<#IF(PDF)>>a<<#ELSE>>b<<#END>>c", "137:PDF | 138:#ELSE | 143:b | 139:#END | 143:c"},
      // Inside a hidden block an inner block stays hidden, both branches.
      {"<<#IF(PDF)>><<#IF(HTML)>>a<<#ELSE>>b<<#END>><<#END>>c",
       "137:PDF | 137:HTML | 138:#ELSE | 139:#END | 139:#END | 143:c"},
      {"<<#END>>a", "139:#END | 143:a"},  // an end without a start shows what follows
      {"<<#IF(PDF)>>a<<#END()>>b", "137:PDF | 139:#END() | 143:b"},
  };
  // The condition, else and end codes always make items, even inside a hidden branch. Only the
  // text of the shown branch appears.
  for (const Case& c : cases) EXPECT_EQ(Parsed(ctx, c.text), c.items) << c.text;
}

TEST(TopicParser, ConditionsInsideHiddenBlocksAreNotEvaluated) {
  // Overrides EvalCondition only to count the calls, and defers to the test context for the
  // result.
  class Counting : public TTestContext {
   public:
    int calls = 0;
    bool EvalCondition(const std::string& c) override {
      ++calls;
      return TTestContext::EvalCondition(c);
    }
  } ctx;
  TImageTopic topic(&ctx);
  topic.SetText("<<#IF(PDF)>><<#IF(HTML)>><<#END>><<#END>>");
  // The outer PDF condition is false, so the inner HTML condition is never evaluated, and only one
  // call is made.
  EXPECT_EQ(ctx.calls, 1);
}

TEST(TopicParser, IncludesAreParsedInPlaceOnceDeep) {
  TTestContext ctx;
  ctx.Topics["Intro"] = "dans Intro<<ROJ(:Autre)>>.";
  ctx.Topics["Autre"] = "AUTRE";
  ctx.GlobalPages["pied"] = "pied de page";
  struct Case {
    const char* text;
    const char* items;
  } cases[] = {
      {"a<<ROJ(:Intro)>>b", "143:a | 143:dans Intro | 143:. | 143:b"},  // the inner include makes nothing
      {"a<<ROJ(:$pied)>>b", "143:a | 143:pied de page | 143:b"},
      {"a<<ROJ(:Absent)>>b", "143:a | 143:b"},
      {"<<#IF(PDF)>><<ROJ(:Autre)>><<#END>>", "137:PDF | 139:#END"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parsed(ctx, c.text), c.items) << c.text;

  TImageTopic topic(&ctx);
  topic.SetText("x<<ROJ(:Intro)>>");
  // Item 1 comes from the included topic, so it carries the InInclude flag.
  EXPECT_TRUE(topic.GetItem(1)->InInclude);
  EXPECT_FALSE(topic.GetItem(0)->InInclude);
  // The include code is not written back; what it brought is.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "xdans Intro.");
}

TEST(TopicParser, SharedContentFilesAreIncludedAndRecorded) {
  TempDir dir;
  WriteBytes(dir / "ENTETE.MOJ", "ligne 1\r\nligne 2");
  TTestContext ctx;
  ctx.ModelFiles["entete"] = dir / "ENTETE.MOJ";
  TImageTopic topic(&ctx);
  topic.SetText("<<ROJ(entete)>>fin");
  // A name without a colon reads a model file. Its CR LF becomes a break, and a break also follows
  // the file's text, although the file has no final CR LF.
  EXPECT_EQ(DumpItems(topic), "143:ligne 1 | 142 | 143:ligne 2 | 142 | 143:fin");
  EXPECT_EQ(topic.Dependencies.IndexOf(dir / "ENTETE.MOJ"), 0);

  // A missing file makes nothing but an empty dependency.
  topic.SetText("<<ROJ(absent)>>fin");
  EXPECT_EQ(DumpItems(topic), "143:fin");
  EXPECT_EQ(topic.Dependencies.Count(), 1);
  EXPECT_EQ(topic.Dependencies[0], "");
}

TEST(TopicParser, AFragmentNeverIncludes) {
  TTestContext ctx;
  ctx.Topics["Intro"] = "INTRO";
  TImageTopic topic(&ctx);
  topic.SetText("a");
  // The fragment is added after the existing item "a", and its include code makes nothing.
  topic.ParseFragment("<<ROJ(:Intro)>>b");
  EXPECT_EQ(DumpItems(topic), "143:a | 143:b");
  topic.ParseFragment(std::string("\x05\x06\x07"));  // the include engine's no-output mark
  EXPECT_EQ(topic.GetItemCount(), 2);
}

TEST(TopicParser, AliasesExpandAndWriteBackAsTheirName) {
  TTestContext ctx;
  ctx.Aliases["logo"] = "<<BMP(C,logo.gif)>>";
  ctx.Aliases["titre"] = "<<FNT(Arial,14,-,G:Un\r\nDeux)>>";
  ctx.Aliases["boucle"] = "<<boucle>>";
  ctx.Aliases["relais"] = "<<logo>>";
  TImageTopic topic(&ctx);
  // Blanks around an alias name are trimmed. The "relais" alias names another alias, which is
  // expanded in turn, while "boucle" names itself and makes no item.
  topic.SetText("<<logo>><< titre >><<relais>><<boucle>>!");
  // The multi-line FNT alias is split into two items with a break between them.
  EXPECT_EQ(DumpItems(topic), "109:C,logo.gif | 4:Arial,14,-,G:Un | 142 | 4:Arial,14,-,G:Deux | 109:C,logo.gif | 143:!");
  EXPECT_EQ(topic.GetItem(0)->Alias, "logo");
  EXPECT_EQ(topic.GetItem(2)->Alias, "titre");
  // The first item made by an alias records the name written in the topic, so writing back gives
  // that name once.
  EXPECT_EQ(topic.GetItem(4)->Alias, "relais");  // the name written in the topic
  // One name per use, however many items it made; a loop of aliases ends.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "<<logo>><<titre>><<relais>>!");
}

TEST(TopicParser, NoteZonesMarkTheirItems) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // The text between an "@@@" code and the next "###" code is in a note zone.
  topic.SetText("<<@@@()>>en-t\xEAte<<###()>>corps<<@@@()>>pied<<###()>>");
  EXPECT_TRUE(topic.GetItem(1)->InNoteZone);
  EXPECT_FALSE(topic.GetItem(3)->InNoteZone);
  EXPECT_EQ(topic.GetMarkupWithoutNotes(), "corps");
  // The full markup keeps the zone text but not the zone codes.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "en-t\xEAtecorpspied");
}

TEST(TopicParser, EntitiesBecomeCharactersAndAreWrittenBackAsEntities) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("caf<<&233>> <<&8364>> <<&12354>> <<&x>>");
  // Items 1, 3, 5 and 7 are the four entities, separated by blank text items.
  EXPECT_EQ(topic.GetItem(1)->Content, "\xE9");
  EXPECT_EQ(topic.GetItem(3)->Content, "\x80");
  EXPECT_EQ(topic.GetItem(5)->Content, " ");  // beyond the code page: a blank
  // An entity that is not a number also gives a blank.
  EXPECT_EQ(topic.GetItem(7)->Content, " ");
  // No character is lost by writing back, the one beyond the code page neither.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "caf<<&233>> <<&8364>> <<&12354>> <<&x>>");
  // The line break after an entity stays.
  EXPECT_EQ(Parsed(ctx, "<<&233>>\r\nx"), "143:\xE9 | 142 | 143:x");
}

TEST(TopicParser, ATextDifferingOnlyInLetterCaseIsParsedAndKept) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("Bonjour");
  // A change of letter case counts as a new text and is parsed again.
  topic.SetText("BONJOUR");
  EXPECT_EQ(topic.Text(), "BONJOUR");
  EXPECT_EQ(topic.GetItem(0)->Content, "BONJOUR");
  topic.SetText("BONJOUR");  // the same text is not parsed again
  EXPECT_EQ(topic.GetItem(0)->Content, "BONJOUR");
  topic.SetText("BONJOUR\xE9");
  EXPECT_EQ(topic.GetItem(0)->Content, "BONJOUR\xE9");
}

TEST(TopicParser, AnUnterminatedCodeTakesTheRestOfTheText) {
  TTestContext ctx;
  // The ICB code makes no item. The unknown "abc" code makes one item of kind 126, which holds the
  // rest of the text.
  EXPECT_EQ(Parsed(ctx, "a<<ICB(nom) suite"), "143:a");  // content "<<ICB(nom) suite": no known form
  EXPECT_EQ(Parsed(ctx, "a<<abc(x) TR"), "143:a | 126:<<abc(x) TR");
}

TEST(TopicParser, CodesThatSwallowTheNextBreakKeepItForWritingBack) {
  TTestContext ctx;
  ctx.TrueConditions = {"HTML"};
  // No empty paragraph after these codes, and the break comes back on writing.
  const char* codes[] = {"<<TABLE:100>>", "<<TR>>", "<</TR>>", "<<#IF(HTML)>>", "<<#ELSE>>", "<<#END>>",
                         "<<DIV(encart)>>", "<<$note>>", "<<WEB(h1)>>"};
  for (const char* code : codes) {
    const std::string text = std::string(code) + "\r\nx";
    TImageTopic topic(&ctx);
    topic.SetText(text);
    int breaks = 0;
    for (int i = 0; i < topic.GetItemCount(); ++i)
      if (topic.GetItem(i)->Kind == 142 && !topic.GetItem(i)->Generated) ++breaks;
    EXPECT_EQ(breaks, 0) << code;
    const std::string written = topic.GetMarkup(0, topic.GetItemCount() - 1);
    // The swallowed CR LF must come back between the code and "x".
    EXPECT_TRUE(written.ends_with(">>\r\nx")) << code << " " << written;
  }
}

TEST(TopicParser, ABookmarkIsListedOnce) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // The trailing blank in "haut " is trimmed, so the repeated bookmark is counted once, and the
  // list is expected in sorted order.
  topic.SetText("<<ICB(haut)>>x<<ICB(haut )>><<ICB(bas)>>");
  EXPECT_EQ(topic.Bookmarks.Count(), 2);
  EXPECT_EQ(topic.Bookmarks[0], "bas");
  EXPECT_EQ(topic.Bookmarks[1], "haut");
  // The first bookmark item is expected to have an 18 by 15 box.
  EXPECT_EQ(topic.GetItem(0)->Width, 18);
  EXPECT_EQ(topic.GetItem(0)->Height, 15);
}

TEST(TopicParser, PlainTextOutputKeepsOnlyTheStructuralCodes) {
  TTestContext ctx;
  ctx.PlainText = true;
  // With plain text on, the FNT and ICB codes make no item, and the other codes each keep their
  // item.
  EXPECT_EQ(Parsed(ctx, "<<FNT(Arial,9,-,-:a)>><<ICB(x)>><<#IF(X)>><<#END>><<@@@()>><<###()>><<GBL()>><<BPG()>>t"),
            "137:X | 139:#END | 156:@@@ | 157:### | 9982:GBL() | 9996:BPG() | 143:t");
}

TEST(TopicParser, SwitchesLeaveOutObjectsAndPictures) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.ObjectsShown = false;
  topic.PicturesShown = false;
  topic.SetText("<<INP(a,1)>><<BMP(C,a.gif)>><<BTN(b|c)>>");
  // With objects and pictures switched off, the three codes leave one item, of kind 105.
  EXPECT_EQ(Kinds(topic), (std::vector<int>{105}));
  TImageTopic none(&ctx);
  // With item creation off, no items are made, but bookmarks are still collected.
  none.NoItemCreation = true;
  none.SetText("a<<ICB(x)>>\r\nb");
  EXPECT_EQ(none.GetItemCount(), 0);
  EXPECT_EQ(none.Bookmarks.Count(), 1);
}

TEST(TopicParser, LoadTopicSurroundsTheTextWithItsPageMaterial) {
  class Project : public TTestContext {
   public:
    std::string GlobalHeader() override { return "HAUT"; }
    std::string GlobalFooter() override { return "BAS"; }
    std::string ComponentPrefix(const std::string&) override { return "PREFIXE"; }
  } ctx;
  ctx.Topics["Page"] = "corps";
  ctx.Topics["Chapitre 1"] = "ignor\xE9";
  TImageTopic topic(&ctx);
  // A missing topic returns false and leaves no items.
  EXPECT_FALSE(topic.LoadTopic("Absente"));
  EXPECT_EQ(topic.GetItemCount(), 0);
  ASSERT_TRUE(topic.LoadTopic("Page"));
  EXPECT_EQ(topic.TopicName, "Page");
  EXPECT_EQ(topic.GetMarkupWithoutNotes(), "corps");
  // The global header and footer, then the component prefix, are added around the topic text.
  // GetMarkupWithoutNotes gives only the topic's own text.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "HAUTcorpsBASPREFIXE");
  // This load succeeds but makes no items.
  ASSERT_TRUE(topic.LoadTopic("Chapitre 1"));  // a heading has no content
  EXPECT_EQ(topic.GetItemCount(), 0);
}

TEST(TopicParser, DeeplyNestedCodesEndWithoutExhaustingTheStack) {
  TTestContext ctx;
  std::string text;
  // Opens 20000 JMP codes, each inside the argument of the one before, around a single ICB code.
  for (int i = 0; i < 20000; ++i) text += "<<JMP(";
  text += "<<ICB(fond)>>";
  for (int i = 0; i < 20000; ++i) text += ",Intro)>>";
  TImageTopic topic(&ctx);
  topic.SetText("a" + text + "b");
  // All of the nested codes together make no item; only "a" and "b" remain.
  EXPECT_EQ(DumpItems(topic), "143:a | 143:b");
  std::string tables;
  // 20000 table codes with no row or end codes; each one still counts as a table.
  for (int i = 0; i < 20000; ++i) tables += "<<TABLE:10>>";
  topic.SetText(tables);
  EXPECT_EQ(topic.GetTableCount(), 20000);
  // The last table's first column is expected to start at 0.
  EXPECT_EQ(topic.GetTable(19999)->ColumnLeft(0), 0);
}

TEST(TopicParser, LoadTopicTellsCollapsibleSectionsFromPlainBoxes) {
  TTestContext ctx;
  // The first division code has the "Titre,,0;encadre|" form. The second topic has a division
  // named by class and a division given by numbers.
  ctx.Topics["Section"] = "<<DIV(Titre,,0;encadre|)>>x<<DIV(END)>>";
  ctx.Topics["Boite"] = "<<DIV(note)>>x<<DIV(END)>><<DIV(300,50,255,,0,0,102)>>y<<DIV(END)>>";
  TImageTopic topic(&ctx);
  ASSERT_TRUE(topic.LoadTopic("Section"));
  EXPECT_TRUE(topic.HasExtraLinkPart);
  ASSERT_TRUE(topic.LoadTopic("Boite"));  // the flag of the previous topic does not stay
  // Loading the second topic clears the flag set by the first.
  EXPECT_FALSE(topic.HasExtraLinkPart);
}
