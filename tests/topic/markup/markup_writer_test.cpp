// Writing a parsed topic back: the canonical form of every code, what is
// left out, and the round trip over a corpus of topics and random markup.
#include <gtest/gtest.h>

#include <set>

#include "random_markup.h"
#include "services/files/file_routines.h"
#include "services/text/encoding.h"
#include "common/test_support.h"
#include "topic_test_support.h"

namespace {

// Parses the text into a fresh topic and writes all its items back. An empty topic gives an end of
// -1, which GetMarkup's clamping turns into "".
std::string Written(TTestContext& ctx, const std::string& text) {
  TImageTopic topic(&ctx);
  topic.SetText(text);
  return topic.GetMarkup(0, topic.GetItemCount() - 1);
}

// Builds a context holding the alias, topics, note, tab set, picture and true HTML condition that
// the cases name.
TTestContext ProjectContext() {
  TTestContext ctx;
  ctx.Aliases["logo"] = "<<BMP(C,logo.gif)>>";
  ctx.Topics["Intro"] = "texte inclus";
  ctx.Topics["Accueil"] = "";
  ctx.TrueConditions = {"HTML"};
  ctx.Notes = {"note1"};
  ctx.TabSets["onglets"] = TTabSet{300, 0, {"Un|Intro"}};
  ctx.Pictures["photo.png"] = {40, 30};
  return ctx;
}

}  // namespace

TEST(MarkupWriter, EveryCodeIsWrittenInItsCanonicalForm) {
  TTestContext ctx = ProjectContext();
  // JXY and SXX are written under their canonical names, since the first letter decides their
  // kind. DIV becomes BKG, tables gain their default fields, the @@@ and ### pair leaves only its
  // text, and ROJ is replaced by the included topic's text.
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"<<FNT(Arial,12,0,G:x)>>", "<<FNT(Arial,12,0,G:x)>>"},
      {"<<FNT(Arial,12,0,G)>>y<<FNT(END)>>", "<<FNT(Arial,12,0,G)>>y<<FNT(END)>>"},
      {"<<FNT(END)>>", ""},  // no font was open: no item, nothing written
      {"<<JMP(voir,Intro)>>", "<<JMP(voir,Intro)>>"},
      {"<<JXY(voir,Intro)>>", "<<JMP(voir,Intro)>>"},
      {"<<FIG(1,2,3,4,5,6,7)>>", "<<FIG(1,2,3,4,5,6,7)>>"},
      {"<<SCR(100,texte)>>", "<<SCR(100,texte)>>"},
      {"<<SXX(100,texte)>>", "<<SCR(100,texte)>>"},
      {"<<WDG(14,G,0)>>", "<<WDG(14,G,0)>>"},
      {"<<3DS(1,2)>>", "<<3DS(1,2)>>"},
      {"<<BTN(ok|Intro)>>", "<<BTN(ok|Intro)>>"},
      {"<<CHK(a,b,0,0,0,9)>>", "<<CHK(a,b,0,0,0,9)>>"},
      {"<<CBT(a,9,9)>>", "<<CBT(a,9,9)>>"},
      {"<<INP(Nom,120)>>", "<<INP(Nom,120)>>"},
      {"<<BMP(C,photo.png)>>", "<<BMP(C,photo.png)>>"},
      {"<<BSP(1,2)>>", "<<BSP(1,2)>>"},
      {"<<256(C,photo.png)>>", "<<256(C,photo.png)>>"},
      {"<<TXT(a,b)>>", "<<TXT(a,b)>>"},
      {"<<ONG(onglets)>>", "<<ONG(onglets)>>"},
      {"<<DLL(a.dll)>>", "<<DLL(a.dll)>>"},
      {"<<REF(absent.spr:a=1)>>", "<<REF(absent.spr:a=1)>>"},
      {"<<MCR(Intro:voir)>>", "<<MCR(Intro:voir)>>"},
      {"<<WEB(b)>>", "<<WEB(b)>>"},
      {"<<DBT(a.bmp^x,y|1,0,0)>>", "<<DBT(a.bmp^x,y|1,0,0)>>"},
      {"<<ANI(a.gif,2,100)>>", "<<ANI(a.gif,2,100)>>"},
      {"<<ICB(haut)>>", "<<ICB(haut)>>"},
      {"<<MAP(C,photo.png)>>", "<<MAP(C,photo.png)>>"},
      {"<<BAN(1,2)>>", "<<BAN(1,2)>>"},
      {"<<BKG(x)>>", "<<BKG(x)>>"},
      {"<<DIV(x)>>", "<<BKG(x)>>"},  // a division is written with BKG
      {"<<AVI(1,2,a.avi)>>", "<<AVI(1,2,a.avi)>>"},
      {"<<PDF(break)>>", "<<PDF(break)>>"},
      {"<<TAB(1,2)>>", "<<TAB(1,2)>>"},
      {"<<GBL()>><<GBL(END)>>", "<<GBL()>><<GBL(END)>>"},
      {"<<BPG()>>", "<<BPG()>>"},
      {"<<@@@()>>x<<###()>>", "x"},
      {"<<#IF(HTML)>>a<<#ELSE>>b<<#END>>", "<<#IF(HTML)>>a<<#ELSE>><<#END>>"},  // the hidden branch is gone
      {"<<DEBUT ZONE FIXE>>", "<<DEBUT ZONE FIXE>>"},
      {"<< DEBUT ZONE FIXE ici>>", "<<DEBUT ZONE FIXE>>"},
      {"<<FIN ZONE FIXE:x>>", "<<FIN ZONE FIXE:x>>"},
      {"<<TABLE:10>><</TABLE>>", "<<TABLE:10!BORDER,RIGHT,,@TOP,>><</TABLE>>"},
      {"<<TABLEAU:10>><<DEBUT LIGNE>><<DEBUT CELLULE>>a<<END CELLULE>><<END LIGNE>><<END TABLEAU>>",
       "<<TABLE:10!BORDER,RIGHT,,@TOP,>><<DEBUT LIGNE>><<DEBUT CELLULE>>a<<END CELLULE>><<END LIGNE>><<END TABLEAU>>"},
      {"<<TR.r:>><<TD.c:1,2@9>><</TD>><</TR>>", "<<TR.r:>><<TD.c:1,2@9>><</TD>><</TR>>"},
      {"<<INTACT>>x", "<<ALIGNE :Gauche>>\r\n<<INTACT>>\r\nx"},
      {"<<&233>>", "<<&233>>"},
      {"<<$note1>>", "<<$note1>>"},
      {"<<logo>>", "<<logo>>"},
      {"<<XYZ(a)>>", "<<XYZ(a)>>"},   // a three-letter code of kind 0 is kept as written
      {"<<inconnu>>", ""},           // a code the system does not know is left out
      {"<<ROJ(:Intro)>>", "texte inclus"},
      {"a<!-- b -->c", "ac"},
      {"a\r\nb", "a\r\nb"},
  };
  // Each case parses into its own topic over the shared context.
  for (const auto& c : cases) EXPECT_EQ(Written(ctx, c.text), c.written) << c.text;
}

TEST(MarkupWriter, TextThatWouldReadAsMarkupIsWrittenAsEntities) {
  TTestContext ctx;
  // The entities "<" and CR make characters that, written as they are, would
  // open a code, a comment or a paragraph.
  EXPECT_EQ(Written(ctx, "<<&60>><<&60>>ICB(x)>>"), "<<&60>><<&60>>ICB(x)>>");
  TImageTopic topic(&ctx);
  topic.SetText("x");
  // InsertMarkupAt puts the entity after the "x" item.
  topic.InsertMarkupAt(1, "<<&60>>");
  // DispatchCode takes the string raw, not as markup, so the comment opener, the CR and "<" all
  // become text that the writer must escape.
  topic.DispatchCode("!--y\rz<");
  topic.ParseFragment("<<ICB(b)>>");
  // The CR is written as <<&13>> and each "<" as <<&60>>. "!--" stays as it is once the "<" before
  // it is an entity.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "x<<&60>>!--y<<&13>>z<<&60>><<ICB(b)>>");
}

TEST(MarkupWriter, RangesAreClamped) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // An empty topic gives "" for any range.
  EXPECT_EQ(topic.GetMarkup(0, 10), "");
  topic.SetText("a<<ICB(x)>>b");
  // A negative start and an end past the last item are pulled in to the topic's bounds.
  EXPECT_EQ(topic.GetMarkup(-5, 99), "a<<ICB(x)>>b");
  EXPECT_EQ(topic.GetMarkup(1, 1), "<<ICB(x)>>");
  // A start after the end writes nothing.
  EXPECT_EQ(topic.GetMarkup(2, 1), "");
}

TEST(MarkupWriter, NeighbouringRunsAreJoinedBeforeWriting) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // The unknown codes split the text into four items but write nothing themselves.
  topic.SetText("a<<inconnu>>b<<FNT(Arial,-,-,-:c)>><<inconnu>><<FNT(Arial,-,-,-:d)>>");
  EXPECT_EQ(topic.GetItemCount(), 4);
  // Writing joins the two text pieces, and the two runs in the same font, before it produces the
  // text.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "ab<<FNT(Arial,-,-,-:cd)>>");
  // The joining changes the topic itself, so two items remain after the call.
  EXPECT_EQ(topic.GetItemCount(), 2);
  // The joined text item carries a single width for the whole of its text.
  EXPECT_EQ(topic.GetItem(0)->Width, 16);
}

TEST(MarkupWriter, CorpusTopicsWriteTheirNormalFormAgain) {
  TTestContext ctx = ProjectContext();
  // All .vrt files in the corpus directory. At least four must be found, so an empty directory
  // cannot pass.
  const auto files = FindEntries(TestDataDir() + "topic/corpus/", "*.vrt");
  ASSERT_GE(files.size(), 4u);
  std::set<int> kinds;
  for (const auto& file : files) {
    const std::string text = ReadBytes(TestDataDir() + "topic/corpus/" + file.Name);
    TImageTopic topic(&ctx);
    topic.SetText(text);
    for (int i = 0; i < topic.GetItemCount(); ++i) kinds.insert(topic.GetItem(i)->Kind);
    // The first written form is the normal form, which may differ from the file.
    const std::string normal = topic.GetMarkup(0, topic.GetItemCount() - 1);
    TImageTopic again(&ctx);
    again.SetText(normal);
    // Parsing the normal form and writing it again must give it back unchanged.
    EXPECT_EQ(again.GetMarkup(0, again.GetItemCount() - 1), normal) << file.Name;
  }
  // The corpus makes every kind of item a topic can hold.
  for (int kind : {4, 5, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 114, 115, 116, 117, 119, 121,
                   122, 123, 124, 125, 126, 127, 128, 129, 134, 137, 138, 139, 140, 142, 143, 144, 146, 147, 148, 149,
                   150, 151, 154, 155, 156, 157, 200, 9982, 9994, 9996, 9998, 9999})
    EXPECT_TRUE(kinds.count(kind)) << kind;
}

TEST(MarkupWriter, RandomMarkupWritesItsNormalFormAgain) {
  TTestContext ctx = ProjectContext();
  // Seeds 1 to 2000 make the same markup on every run, so any mismatch can be reproduced from the
  // seed in its message.
  for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
    TRandomMarkup random(seed);
    const std::string text = random.Topic(40);
    std::string second;
    // NormalForm returns the first written form and stores the second in "second".
    const std::string first = NormalForm(ctx, text, &second);
    // ASSERT stops at the first seed that differs rather than reporting them all.
    ASSERT_EQ(first, second) << "seed " << seed << "\nT: " << text;
  }
}

TEST(MarkupWriter, ConditionsMetInsideACommentAreWrittenInsideOne) {
  TTestContext ctx;
  ctx.TrueConditions = {"X"};
  // The comment's "-->" takes back the visibility the inner start pushed, so
  // "b" stays hidden: written without the comment, the start would show it.
  const std::string text = "a<!--<<#IF(X)>>-->b<<#END>>c";
  TImageTopic topic(&ctx);
  topic.SetText(text);
  // "b" has no item, because it was hidden while parsing.
  EXPECT_EQ(DumpItems(topic), "143:a | 137:X | 139:#END | 143:c");
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "a<!--<<#IF(X)>>--><<#END>>c");
  std::string second;
  NormalForm(ctx, text, &second);
  // Parsing and writing the text a second time gives the same form.
  EXPECT_EQ(second, "a<!--<<#IF(X)>>--><<#END>>c");
}

TEST(MarkupWriter, MarkupInsertedInsideATopicKeepsItsOrder) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("<<ICB(debut)>>\r\n<<ICB(fin)>>");
  // Index 1 is the line break, so the insertion goes between the first code and the break.
  topic.InsertMarkupAt(1, "un <<FNT(Arial,9,-,G:deux)>> trois");
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1),
            "<<ICB(debut)>>un <<FNT(Arial,9,-,G:deux)>> trois\r\n<<ICB(fin)>>");
  topic.InsertMarkupAt(0, "\r");
  // A lone CR inserted at the front becomes a kind 142 item.
  EXPECT_EQ(topic.GetItem(0)->Kind, 142);
}

// A topic of thousands of items keeps them in several kinds of blocks: the
// items read back in order across them, take insertions anywhere, and a second
// parse of the same model starts clean.
TEST(MarkupWriter, ALargeTopicReadsBackWholeAcrossItsBlocks) {
  TTestContext ctx;
  std::string text;
  // Each of the 7000 words is followed by one ICB code, which makes 14000 items in all.
  for (int i = 0; i < 7000; ++i) text += "mot" + std::to_string(i) + "<<ICB(m" + std::to_string(i) + ")>>";
  TImageTopic topic(&ctx);
  topic.SetText(text);
  ASSERT_EQ(topic.GetItemCount(), 14000);
  EXPECT_EQ(topic.GetItem(13999)->Content, "m6999");
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), text);
  // Inserting at 9001 and then at 0 moves the first insertion to 9002.
  topic.InsertMarkupAt(9001, "<<ICB(ici)>>");
  topic.InsertMarkupAt(0, "<<ICB(avant)>>");
  EXPECT_EQ(topic.GetItem(9002)->Content, "ici");
  EXPECT_EQ(topic.GetItemCount(), 14002);
  const std::string other = "<<ICB(seul)>>" + text;
  // A second SetText on the same topic discards the old items, so the count is the 14000 of the
  // text plus the one new code.
  topic.SetText(other);
  EXPECT_EQ(topic.GetItemCount(), 14001);
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), other);
}
