// The builders: fonts, lists, paragraph formats, divisions and the sizes of
// object items.
#include <gtest/gtest.h>

#include "services/text/encoding.h"
#include "common/test_support.h"
#include "topic_test_support.h"

namespace {

// Scans the items in order and returns the first one of the given kind, or nullptr when no item
// has it. A code can build other items around its main one, so the tests find the main item by its
// kind rather than by its position.
const TVrnObjet* FirstBuiltOfKind(const TImageTopic& topic, int kind) {
  for (int i = 0; i < topic.GetItemCount(); ++i)
    if (topic.GetItem(i)->Kind == kind) return topic.GetItem(i);
  return nullptr;
}

// The contents of the generated font runs (bullets and numbers) of a topic.
std::vector<std::string> Bullets(const TImageTopic& topic) {
  std::vector<std::string> out;
  for (int i = 0; i < topic.GetItemCount(); ++i) {
    const TVrnObjet* item = topic.GetItem(i);
    // Only kind 4 items flagged Generated are kept, so runs typed in the text are left out and the
    // result holds just the bullets and numbers the list builder made, in item order.
    if (item->Kind == 4 && item->Generated) out.push_back(item->Content);
  }
  return out;
}

}  // namespace

TEST(FontBuilder, InlineTextLeavesTheFontAsItWas) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // The inline text "titre" after the style field G makes one run of five characters, and "suite"
  // follows it as a separate item.
  topic.SetText("<<FNT(Verdana,20,-,G:titre)>>suite");
  const TVrnObjet* run = topic.GetItem(0);
  const TVrnObjet* after = topic.GetItem(1);
  EXPECT_EQ(topic.FontOf(run->FontIndex).Name, "Verdana");
  // Index 0 is the topic's default font, so the inline run did not change the font of what comes
  // after it.
  EXPECT_EQ(after->FontIndex, 0);
  // The run is measured in its own font: 20 pt is 26 px high, 13 px a character, 14 in bold.
  EXPECT_EQ(run->Height, 26);
  // Five characters at 14 px each give 70.
  EXPECT_EQ(run->Width, 5 * 14);
}

TEST(FontBuilder, WithoutInlineTextTheFontChangesUntilItsEnd) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("<<FNT(Verdana,20,-,G)>>dedans<<FNT(END)>>dehors<<FNT(END)>>");
  EXPECT_EQ(Kinds(topic), (std::vector<int>{154, 143, 9994, 143}));  // the second end finds no open font
  EXPECT_EQ(topic.FontOf(topic.GetItem(1)->FontIndex).Name, "Verdana");
  EXPECT_EQ(topic.GetItem(3)->FontIndex, 0);
  // The range covers every item, yet the written form ends at "dehors". The unmatched end built no
  // item, so nothing writes it.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "<<FNT(Verdana,20,-,G)>>dedans<<FNT(END)>>dehors");
}

TEST(FontBuilder, LinesOfTheInlineTextBecomeRunsWithBreaks) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("<<FNT(Arial,-,-,-:un\r\ndeux\r\n)>>");
  // Each CR LF inside the inline text closes a kind 4 run and adds a kind 142 item. The empty text
  // after the last line break goes into the closing kind 154 item, and writing joins them all back
  // into the single code.
  EXPECT_EQ(DumpItems(topic), "4:Arial,-,-,-:un | 142 | 4:Arial,-,-,-:deux | 142 | 154:Arial,-,-,-:");
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "<<FNT(Arial,-,-,-:un\r\ndeux\r\n)>>");
}

TEST(FontBuilder, SpecificationsApplyOverTheCurrentFont) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // The first code has no inline text, so it sets the current font that the three runs after it
  // refine field by field. Items 1, 2 and 3 are the runs x, y and z.
  topic.SetText("<<FNT(Arial,12,$123456,U)>><<FNT(-,14,-,GI:x)>><<FNT(-,-,4,-:y)>><<FNT(-,-,-,-:z)>>");
  const TTopicFont f = topic.FontOf(topic.GetItem(1)->FontIndex);
  EXPECT_EQ(f.Name, "Arial");
  EXPECT_EQ(f.Size, 14);
  EXPECT_TRUE(f.Bold);
  EXPECT_TRUE(f.Italic);
  EXPECT_FALSE(f.Underline);        // a style replaces the styles
  EXPECT_EQ(f.Color, 0x123456);     // "$" is the colour itself
  EXPECT_EQ(topic.FontOf(topic.GetItem(2)->FontIndex).Color, 0x040404);  // a number is a palette entry
  EXPECT_TRUE(topic.FontOf(topic.GetItem(3)->FontIndex).Underline);     // "-" keeps the style
}

TEST(FontBuilder, AClassGivesItsFontParameters) {
  TTestContext ctx;
  // The class's rule supplies the font-family that the code's "-" name field leaves open.
  ctx.Css["titre"] = {{"font-family", "Georgia"}, {"font-size", "16"}, {"color", "-"}, {"font-style", "G"}};
  TImageTopic topic(&ctx);
  // The text before "." names the class. "sansregle" has no rule, so the name given in the code is
  // used as it stands.
  topic.SetText("<<FNT(titre.-,-,-,-:Chapitre)>><<FNT(sansregle.Courier,-,-,-:code)>>");
  EXPECT_EQ(topic.FontOf(topic.GetItem(0)->FontIndex).Name, "Georgia");
  EXPECT_EQ(topic.GetItem(0)->Class, "titre");
  EXPECT_EQ(topic.FontOf(topic.GetItem(1)->FontIndex).Name, "Courier");
  // Each class is written back as the prefix it was read with.
  EXPECT_EQ(topic.GetMarkup(0, 1), "<<FNT(titre.-,-,-,-:Chapitre)>><<FNT(sansregle.Courier,-,-,-:code)>>");
}

TEST(FontTable, ANewTopicHasTheDefaultFontOnly) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // The table holds one entry, the default font, whose spec comes from the context.
  EXPECT_EQ(topic.GetFontCount(), 1);
  EXPECT_EQ(topic.GetFontSpec(0), "Arial,12,1,-");
  // On an empty topic, item and table lookups return nullptr.
  EXPECT_EQ(topic.GetItem(0), nullptr);
  EXPECT_EQ(topic.GetTable(0), nullptr);
  TTopicFont font;
  font.Name = "inchang\xE9";
  // Index 7 is past the one-entry table, so the font passed in keeps its name.
  topic.AssignFont(font, 7);
  EXPECT_EQ(font.Name, "inchang\xE9");
  topic.PopFont();  // an empty stack: nothing
  EXPECT_EQ(topic.GetItemCount(), 0);
  // The new default shows only in a topic built after the context is changed.
  ctx.DefaultFont = "Tahoma,9,0,-";
  TImageTopic project(&ctx);
  EXPECT_EQ(project.GetFontSpec(0), "Tahoma,9,0,-");
}

TEST(ListBuilder, NestedBulletListsTakeTheirClassesAndBullets) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // Three levels, each a ul opening a li with one word, closed by three /ul at the end.
  topic.SetText("<<WEB(ul)>><<WEB(li)>>a<<WEB(ul)>><<WEB(li)>>b<<WEB(ul)>><<WEB(li)>>c"
                "<<WEB(/ul)>><<WEB(/ul)>><<WEB(/ul)>>");
  std::vector<std::string> classes;
  for (int i = 0; i < topic.GetItemCount(); ++i)
    if (topic.GetItem(i)->Kind == 119 && topic.GetItem(i)->Content == "ul") classes.push_back(topic.GetItem(i)->Class);
  // Each nested list's class joins the tags of its enclosing lists with spaces, so the third level
  // reads "ul ul ul".
  EXPECT_EQ(classes, (std::vector<std::string>{"ul", "ul ul", "ul ul ul"}));
  // Each level gets its own bullet run, with its own size and character, in style G.
  EXPECT_EQ(Bullets(topic), (std::vector<std::string>{"courrier,10,-,G:\x95", "courrier,7,-,G:o",
                                                      "courrier,12,-,G:\xB7"}));
  // Bullets and boxes are made by the codes: only the codes are written.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1),
            "<<WEB(ul)>><<WEB(li)>>a<<WEB(ul)>><<WEB(li)>>b<<WEB(ul)>><<WEB(li)>>c<<WEB(/ul)>><<WEB(/ul)>><<WEB(/ul)>>");
}

TEST(ListBuilder, NumberedListsCountFromTheirStartInTheirStyle) {
  TTestContext ctx;
  // The context's rule for "ol" picks the numbering style. It is read at each SetText, as the
  // second parse shows after the rule changes.
  ctx.Css["ol"] = {{"list-style-type", "upper-roman"}};
  TImageTopic topic(&ctx);
  // start="5" sets the first number, so the items count V and then VI in upper Roman.
  topic.SetText("<<WEB(ol start=\"5\")>><<WEB(li)>>a<<WEB(li)>>b<<WEB(/ol)>>");
  EXPECT_EQ(Bullets(topic), (std::vector<std::string>{"courier,-,-,-:V", "courier,-,-,-:VI"}));
  ctx.Css["ol"] = {{"list-style-type", "lower-alpha"}};
  // SetText on the same topic replaces its items. Starting at 26 in lower-alpha gives z, and 27
  // runs past the alphabet into two letters, aa.
  topic.SetText("<<WEB(ol start=\"26\")>><<WEB(li)>>a<<WEB(li)>>b<<WEB(/ol)>>");
  EXPECT_EQ(Bullets(topic), (std::vector<std::string>{"courier,-,-,-:z", "courier,-,-,-:aa"}));
}

TEST(ListBuilder, TheCounterGoesPast255) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // With no "ol" rule the numbers are decimal. 255, 256 and 257 show that the counter is not held
  // to one byte.
  topic.SetText("<<WEB(ol start=\"255\")>><<WEB(li)>>a<<WEB(li)>>b<<WEB(li)>>c<<WEB(/ol)>>");
  EXPECT_EQ(Bullets(topic), (std::vector<std::string>{"courier,-,-,-:255", "courier,-,-,-:256", "courier,-,-,-:257"}));
}

TEST(ListBuilder, NestingDeeperThanTheStacksIsReported) {
  TTestContext ctx;
  std::string text;
  // Sixty levels of lists, each opened inside the one before, then sixty closings.
  for (int i = 0; i < 60; ++i) text += "<<WEB(ul)>><<WEB(li)>>x";
  for (int i = 0; i < 60; ++i) text += "<<WEB(/ul)>>";
  TImageTopic topic(&ctx);
  topic.SetText(text);
  EXPECT_TRUE(topic.ErrorFlag);
  // Sixty levels give exactly ten reports, and the first one names the tag.
  ASSERT_EQ(ctx.Errors.size(), 10u);
  EXPECT_EQ(ctx.Errors[0], "Erreur: ul");
  // Every list tag is still written back.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), text);
}

TEST(ParagraphBuilder, CodesFillOneFormatWrittenBackWhole) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // Utf8ToAnsi turns the accented words of the literal into the single-byte encoding the topic
  // reads. Each code stands on its own line, and the last code closes the format before "suite".
  topic.SetText(Utf8ToAnsi("<<ALIGNE :Centré>>\r\n<<CADRE :Haut,Double>>\r\n<<ESPACE : 6 ,0,12>>\r\n"
                           "<<RETRAIT :0.5,1>>\r\n<<INTACT>>\r\ntexte\r\n<<¶>>suite"));
  // All five codes fill one paragraph format, and none of them starts another.
  ASSERT_EQ(topic.GetParagraphCount(), 1);
  const TParagraphe& p = *topic.GetParagraph(0);
  // Centré reads as 1, Haut as frame 2 and Double as rule 1.
  EXPECT_EQ(p.Alignment, 1);
  EXPECT_EQ(p.Frame, 2);
  EXPECT_EQ(p.Rule, 1);
  // The spaces around 6 are trimmed when the field is stored.
  EXPECT_EQ(p.Spacing[0], "6");
  EXPECT_EQ(p.Indent[1], "1");
  // RETRAIT gave two values, so the third indent is empty.
  EXPECT_EQ(p.Indent[2], "");
  EXPECT_FALSE(p.NotIntact);
  // 0.5 cm is 0.5 / 2.54 inch, and at 96 pixels per inch that gives 18.9, truncated to 18.
  EXPECT_EQ(p.IndentPixels(0, 96), 18);  // 0.5 cm at 96 pixels per inch: 18.9
  // An absurd indent from a damaged file is held to what a page can show.
  TParagraphe huge = p;
  huge.Indent[0] = "1e80";
  huge.Indent[1] = "-1e80";
  huge.Indent[2] = "nan";
  // Values past the limit are clamped to plus or minus 100000 pixels, and a value that is not a
  // number gives 0.
  EXPECT_EQ(huge.IndentPixels(0, 96), 100000);
  EXPECT_EQ(huge.IndentPixels(1, 96), -100000);
  EXPECT_EQ(huge.IndentPixels(2, 96), 0);
  // The third spacing field, "12", is read as a number.
  EXPECT_EQ(p.SpacingValue(2), 12);
  EXPECT_EQ(topic.GetItem(topic.GetItemCount() - 1)->ParagraphIndex, -1);  // the format ended
  // The written form is canonical: the spacing loses its spaces, and the indent gains a trailing
  // comma for its empty third field. The line breaks after the codes come back as they were read.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1),
            Utf8ToAnsi("<<ALIGNE :Centré>>\r\n<<CADRE :Haut,Double>>\r\n<<ESPACE :6,0,12>>\r\n"
                       "<<RETRAIT :0.5,1,>>\r\n<<INTACT>>\r\ntexte\r\n<<¶>>suite"));
}

TEST(ParagraphBuilder, FrameAndRuleWords) {
  // Each case pairs a CADRE code with the frame and rule it should give. An unknown rule word such
  // as x gives rule 4, and so does no rule word at all, while "rien" gives frame 0.
  struct Case {
    const char* code;
    int frame, rule;
  } cases[] = {{"<<CADRE :Haut,Double>>", 2, 1}, {"<<CADRE :Boite,Normale>>", 1, 0}, {"<<CADRE :Bas,Epaisse>>", 3, 2},
               {"<<CADRE :Gauche,Ombrée>>", 4, 3}, {"<<CADRE :Droite,x>>", 5, 4}, {"<<CADRE :rien>>", 0, 4}};
  TTestContext ctx;
  // The context is shared, but each case parses into a fresh topic, so only its own CADRE code
  // sets the format.
  for (const Case& c : cases) {
    TImageTopic topic(&ctx);
    topic.SetText(Utf8ToAnsi(c.code));
    ASSERT_EQ(topic.GetParagraphCount(), 1) << c.code;
    EXPECT_EQ(topic.GetParagraph(0)->Frame, c.frame) << c.code;
    EXPECT_EQ(topic.GetParagraph(0)->Rule, c.rule) << c.code;
  }
}

TEST(ParagraphBuilder, AFormatWrittenAsCodes) {
  // A format built by hand, with no topic, so Markup writes it from its fields alone.
  TParagraphe p;
  p.Frame = 1;
  p.NotIntact = false;
  // The alignment left at its initial value writes Gauche, frame 1 with rule 0 writes
  // Boite,Normale, and NotIntact false adds the INTACT code. Each code is followed by CR LF.
  EXPECT_EQ(p.Markup(), "<<ALIGNE :Gauche>>\r\n<<CADRE :Boite,Normale>>\r\n<<INTACT>>\r\n");
  p.Class = "note";
  p.Alignment = 7;  // any other value reads as justified
  // Frame 0 and NotIntact true write no CADRE and no INTACT code. Only the ALIGNE code is left,
  // with the class before the alignment word.
  p.Frame = 0;
  p.NotIntact = true;
  EXPECT_EQ(p.Markup(), "<<ALIGNE :note,Justifié>>"_a);
}

TEST(ParagraphBuilder, ARuleForParagraphsGivesAlignedTextItsClass) {
  TTestContext ctx;
  // Only the presence of a rule for "p" matters here, not its properties.
  ctx.Css["p"] = {{"margin", "0"}};
  TImageTopic topic(&ctx);
  topic.SetText("<<ALIGNE :Droite>>x");
  EXPECT_EQ(topic.GetParagraph(0)->Class, "p");
  // The class was never typed in the text, yet it is written into the ALIGNE code.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "<<ALIGNE :p,Droite>>x");
}

TEST(DivisionBuilder, DecodesItsFieldsAndWritesAsBkg) {
  TTestContext ctx;
  ctx.Css["encart"] = {{"text-align", "center"}};
  TImageTopic topic(&ctx);
  topic.SetText("<<DIV(encart)>>a<<DIV(END)>><<BKG(|300,50,255,fond.gif,1,0,1)>>b<<BKG(end)>>");
  const TVrnObjet* first = FirstBuiltOfKind(topic, 150);
  // With no size in its code, the division gets 500 by 100.
  EXPECT_EQ(first->Width, 500);
  EXPECT_EQ(first->Height, 100);
  EXPECT_EQ(first->Class, "encart");
  // The class-only division gets marker "K", while the background with explicit fields after "|"
  // gets "C".
  EXPECT_EQ(first->Marker, "K");
  EXPECT_EQ(topic.GetParagraph(0)->Alignment, 1);  // from the class's text-align
  const TVrnObjet* sized = nullptr;
  for (int i = 0; i < topic.GetItemCount(); ++i)
    if (topic.GetItem(i)->Content.starts_with("|300")) sized = topic.GetItem(i);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->Width, 300);
  EXPECT_EQ(sized->Height, 50);
  EXPECT_EQ(sized->Marker, "C");
  // The DIV is written as BKG with its END in capitals, while the BKG's own lowercase end stays as
  // it was typed.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1),
            "<<BKG(encart)>>a<<BKG(END)>><<BKG(|300,50,255,fond.gif,1,0,1)>>b<<BKG(end)>>");
}

TEST(ObjectBuilders, ItemSizesFollowTheArguments) {
  TTestContext ctx;
  // The context reports these picture sizes, 40 by 30, to the image builders.
  ctx.Pictures["photo.png"] = {40, 30};
  ctx.Pictures["PHOTO.PNG"] = {40, 30};  // animations and image buttons name their picture in capitals
  ctx.TabSets["onglets"] = TTabSet{2148, 0, {"Un|Intro", "Deux|", "Trois|Suite"}};
  // The SCR case with three lines separated by "~" expects 3 + (16 + 3) * 3, which is 60. ANI
  // spreads the 40 px picture over its 4 frames to give 10. "@300x200" in a BMP marker sets the
  // size outright, and a missing picture takes the 32 by 32 error size.
  struct Case {
    const char* code;
    int kind, width, height;
  } cases[] = {
      {"<<INP(Nom,120)>>", 108, 120, 24},
      {"<<CBT(OK,10050,24,1,2,3,0,0,cible|1.TEBRIX)>>", 107, 50, 24},
      {"<<FIG(1,0,0,0,0,1100,40)>>", 101, 76, 40},
      {"<<BTN(Suite|Intro)>>", 105, 7 * 7 + 14, (13 * 8 + 0) / 5},
      {"<<3DS(200,4,1,2,3,0)>>", 104, 200, 4},
      {"<<CHK(Case,nom,0,0,0,90)>>", 106, 90, 14},
      {"<<CHK(Case,nom,0,0,0,90,20)>>", 106, 90, 20},
      {"<<AVI(320,240,film.avi)>>", 151, 320, 240},
      {"<<BAN(468,60)>>", 149, 468, 60},
      {"<<TAB(10,20)>>", 200, 10, 0},
      {"<<SCR(0x40,texte)>>", 102, 1024, 40},
      {"<<SCR(300,un~deux~trois)>>", 102, 300, 3 + (16 + 3) * 3},
      {"<<BSP(40,20,0,,1,2,3,2,3)>>", 110, 120, 40},
      {"<<BMP(C,photo.png,,,,2,3)>>", 109, 120, 60},
      {"<<BMP(D@300x200.cadre,photo.png)>>", 109, 300, 200},
      {"<<BMP(C,absente.gif)>>", 109, 32, 32},  // the error picture's size
      {"<<256(G,photo.png)>>", 111, 40, 30},
      {"<<ANI(photo.png,4,100)>>", 140, 10, 30},
      {"<<ANI(photo.png,0,100)>>", 140, 40, 30},  // no frames: one
      {"<<DBT(photo.png^JI(x),Intro|2,0,0)>>", 121, 20, 30},
      {"<<ONG(onglets)>>", 114, 100, 25},
      {"<<TXT(Infos,Version,0,0,0,0)>>", 112, 5 * 6, 12},  // "Texte" in System 9
  };
  for (const Case& c : cases) {
    // Each case gets a fresh topic over the shared context, so items and fonts from earlier cases
    // do not carry over.
    TImageTopic topic(&ctx);
    topic.SetText(c.code);
    const TVrnObjet* item = FirstBuiltOfKind(topic, c.kind);
    ASSERT_NE(item, nullptr) << c.code;
    EXPECT_EQ(item->Width, c.width) << c.code;
    EXPECT_EQ(item->Height, c.height) << c.code;
    // Whatever size the builder worked out, the whole topic must write back exactly as it was
    // typed.
    EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), c.code) << c.code;
  }
}

TEST(ObjectBuilders, PicturesGiveTheirMarkerClassAndDependencies) {
  TTestContext ctx;
  ctx.Pictures["photo.png"] = {40, 30};
  TImageTopic topic(&ctx);
  topic.SetText("<<BMP(c@300x200.cadre,photo.png)>><<BMP(G,absente.gif)>>");
  // The whole marker is upper-cased, size included, and the text after "." becomes the class.
  EXPECT_EQ(topic.GetItem(0)->Marker, "C@300X200");
  EXPECT_EQ(topic.GetItem(0)->Class, "cadre");
  EXPECT_EQ(topic.GetItem(1)->Marker, "G");
  // A picture with no class takes "img".
  EXPECT_EQ(topic.GetItem(1)->Class, "img");
  // A picture found nowhere still joins the dependencies.
  EXPECT_EQ(topic.Dependencies.Count(), 2);
  EXPECT_GE(topic.Dependencies.IndexOf("absente.gif"), 0);
}

TEST(ObjectBuilders, AnUnknownTabSetMakesNoItemAKnownOneItsTargets) {
  TTestContext ctx;
  ctx.TabSets["onglets"] = TTabSet{300, 0, {"Un|Intro", "Deux|", "Trois|Suite"}};
  TImageTopic topic(&ctx);
  // The unknown set builds nothing, so the known set's 114 is the only item.
  topic.SetText("<<ONG(absent)>><<ONG(onglets)>>");
  EXPECT_EQ(Kinds(topic), (std::vector<int>{114}));
  // The first field of this set is 300, while in the size test it was 2148 and the height was 25.
  EXPECT_EQ(topic.GetItem(0)->Height, 40);
  EXPECT_EQ(topic.TargetsFound.Count(), 2);
}

TEST(LinkBuilders, JumpsTakeTheirTargetAfterTheLastComma) {
  TTestContext ctx;
  ctx.Topics["Intro"] = "";
  TImageTopic topic(&ctx);
  // Three jumps: a caption with commas, a target alone, and a target starting with ":".
  topic.SetText("<<JMP(un, deux, trois,Intro)>><<JMP(Absente)>><<JMP(voir,:Autre)>>");
  const TVrnObjet* jump = topic.GetItem(0);
  // Only the last comma splits, so the caption keeps its inner commas and spaces.
  EXPECT_EQ(jump->Content, "un, deux, trois");
  EXPECT_EQ(jump->LinkTarget, "Intro");
  EXPECT_EQ(jump->LinkColor, 0x008000);
  EXPECT_EQ(jump->ResolvedTarget, "Intro");
  // With no comma the whole argument is the target, and the caption is empty.
  EXPECT_EQ(topic.GetItem(1)->Content, "");
  EXPECT_EQ(topic.GetItem(1)->LinkColor, 0x0000FF);  // a topic that does not exist: red
  EXPECT_EQ(topic.GetItem(2)->LinkColor, 0x008000);  // unless the target starts with ":"
  EXPECT_EQ(topic.TargetsFound.Count(), 1);
  // The jump with no caption is written with a leading comma.
  EXPECT_EQ(topic.GetMarkup(0, 2), "<<JMP(un, deux, trois,Intro)>><<JMP(,Absente)>><<JMP(voir,:Autre)>>");
}

TEST(LinkBuilders, ALinkedFontRunIsWrittenInsideItsLink) {
  TTestContext ctx;
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"<<JMP(<<FNT(-,-,-,U:ici)>>,Intro)>>", "<<JMP(<<FNT(-,-,-,U:ici)>>,Intro)>>"},
      {"<<JMP(<<FNT(-,-,-,U:ici)>>,a^b,c)>>", "<<JMP(<<FNT(-,-,-,U:ici)>>^a^b,c)>>"},
      {"<<MCR(Intro:<<FNT(-,-,-,U:ici)>>)>>", "<<MCR(Intro:<<FNT(-,-,-,U:ici)>>)>>"},
      {"<<MCR(Intro:%<<FNT(-,-,-,U:ici)>>)>>", "<<MCR(Intro:%<<FNT(-,-,-,U:ici)>>)>>"},
      {"<<JMP(<<BMP(C,a.gif)>>,Intro)>>", "<<JMP(<<BMP(C,a.gif)>>,Intro)>>"},
      // A macro target whose code would read back otherwise inside a macro.
      {"<<JMP(<<FNT(-,-,-,U:caf<<&233>>)>>,!Intro)>>", "<<JMP(<<FNT(-,-,-,U:caf<<&233>>)>>,!Intro)>>"},
      {"<<JMP(<<FNT(-,-,-,U:50%<<&37>>)>>,!Intro)>>", "<<JMP(<<FNT(-,-,-,U:50%<<&37>>)>>,!Intro)>>"},
  };
  // Font runs and pictures inside a link stay inside its code, and entity codes in the caption are
  // written back as entities.
  for (const Case& c : cases) {
    TImageTopic topic(&ctx);
    topic.SetText(c.text);
    EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), c.written) << c.text;
  }
  TImageTopic plain(&ctx);
  plain.SetText("<<MCR(Intro:%<<FNT(-,-,-,U:ici)>>)>>");
  // Here "%" sets PlainLink, and the stored target becomes "%!Intro".
  EXPECT_TRUE(plain.GetItem(0)->PlainLink);
  EXPECT_EQ(plain.GetItem(0)->LinkTarget, "%!Intro");
}

TEST(LinkBuilders, MacrosSplitAtTheLastColon) {
  TTestContext ctx;
  // Only the last colon splits, so the colons of a URL or a macro call stay in the target. "#58#"
  // in a caption reads as ":", and "%" before the caption sets MacroLink. A null written form
  // means the code must come back as it was typed.
  struct Case {
    const char* text;
    const char* content;
    const char* target;
    bool macroLink;
    const char* written;
  } cases[] = {
      {"<<MCR(JI(`a.hlp',`b'):Voir)>>", "Voir", "JI(`a.hlp',`b')", false, nullptr},
      {"<<MCR(http://site.fr:%Site)>>", "Site", "http://site.fr", true, nullptr},
      {"<<MCR(Intro:heure#58#minute)>>", "heure:minute", "Intro", false, nullptr},
      {"<<MCR(Seul)>>", "Seul", "", false, "<<MCR(:Seul)>>"},
      // A macro inside the caption of another keeps its own target.
      {"<<MCR(Haut:<<MCR(Bas:voir)>>)>>", "voir", "Bas", false, "<<MCR(Bas:voir)>>"},
  };
  for (const Case& c : cases) {
    TImageTopic topic(&ctx);
    topic.SetText(c.text);
    const TVrnObjet* macro = topic.GetItem(0);
    ASSERT_NE(macro, nullptr) << c.text;
    // Every case makes a kind 117 item first, nested or not.
    EXPECT_EQ(macro->Kind, 117) << c.text;
    EXPECT_EQ(macro->Content, c.content) << c.text;
    EXPECT_EQ(macro->LinkTarget, c.target) << c.text;
    EXPECT_EQ(macro->MacroLink, c.macroLink) << c.text;
    // GetMarkup(0, 0) writes only the first item, which in the nested case is the inner macro.
    EXPECT_EQ(topic.GetMarkup(0, 0), c.written ? c.written : c.text) << c.text;
  }
}

TEST(ComponentBuilder, TheOutputOfAComponentIsMadeAgainNotWritten) {
  TempDir dir;
  // The component file holds one font run, which the REF code's output is built from.
  WriteBytes(dir / "menu.txt", "<<FNT(Arial,9,-,-:sortie)>>");
  TTestContext ctx;
  TImageTopic topic(&ctx);
  // Set before SetText so that the parse sees it.
  topic.NoDesignMarks = true;
  topic.SetText("<<REF(" + (dir / "menu.txt") + ":titre=Haut,signet=true)>>fin");
  // The REF item is followed by the run built from the file and a 144 item, then by the text
  // "fin".
  EXPECT_EQ(Kinds(topic), (std::vector<int>{116, 4, 144, 143}));
  // Output built by a component is marked not editable.
  EXPECT_FALSE(topic.GetItem(1)->Editable);
  // signet=true turns the titre value into a bookmark, the first in the list.
  EXPECT_EQ(topic.Bookmarks.IndexOf("Haut"), 0);
  // Only the REF code is written, because its output is made again on each parse.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "<<REF(" + (dir / "menu.txt") + ":titre=Haut,signet=true)>>fin");
}

TEST(NoteReference, NumbersANoteOfTheList) {
  TTestContext ctx;
  ctx.Notes = {"a", "b"};
  TImageTopic topic(&ctx);
  topic.SetText("texte<<$b>>\r\nsuite");
  // The note code is item 1, after "texte".
  EXPECT_EQ(topic.GetItem(1)->Kind, 9998);
  const TVrnObjet* component = FirstBuiltOfKind(topic, 116);
  ASSERT_NE(component, nullptr);
  // The reference becomes a setnote.spr component whose id is the note name and whose num is its
  // 1-based place in the context's list, 2 for "b".
  EXPECT_EQ(component->Content, "setnote.spr:id=b,before=,after=,num=2");
  // Only the note code is written, not the component it built.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1), "texte<<$b>>\r\nsuite");
}
