// Laying topics out: line breaking on screen and in PDF mode, floats,
// tables, alignment, boxes, the fixed zone and the extent, and the layout
// kept per width. Sizes come from the fixed-advance measurer: Arial 12 is 16
// pixels high and every character 8 pixels wide, the page's left margin is
// 10 and the right limit 5 pixels from the width.
#include <gtest/gtest.h>

#include "publish/pdf/pdf_fonts.h"
#include "publish/pdf/pdf_text_measurer.h"
#include "topic/display/backgrounds.h"
#include "topic/display/topic_layout.h"
#include "topic/markup/markup_grammar.h"
#include "../markup/topic_test_support.h"

namespace {

// The visible items that carry text, in order.
std::vector<const TVrnObjet*> TextItems(const TImageTopic& topic) {
  std::vector<const TVrnObjet*> out;
  for (int i = 0; i < topic.GetItemCount(); ++i) {
    const TVrnObjet* item = topic.GetItem(i);
    if ((item->Kind == mk::Text || item->Kind == mk::FNT) && !item_layout::IsHidden(*item)) out.push_back(item);
  }
  return out;
}

const TVrnObjet* FirstOfKind(const TImageTopic& topic, int kind) {
  for (int i = 0; i < topic.GetItemCount(); ++i)
    if (topic.GetItem(i)->Kind == kind) return topic.GetItem(i);
  return nullptr;
}

// The texts of the runs, one string per line, runs joined by "|".
std::vector<std::string> Lines(const TImageTopic& topic) {
  std::vector<std::string> lines;
  int y = -1;
  for (const TVrnObjet* item : TextItems(topic)) {
    if (item->Y != y) lines.emplace_back();
    else lines.back() += "|";
    y = item->Y;
    const std::string& c = item->Content;
    lines.back() += item->Kind == mk::FNT ? c.substr(c.find(':') + 1) : c;
  }
  return lines;
}

// Every case starts on a page without a background: its left margin is 10
// (other tests load backgrounds, which set the program's page margin).
class TopicLayout : public ::testing::Test {
 protected:
  void SetUp() override { SetPageLeftMargin(10); }
};

}  // namespace

TEST_F(TopicLayout, BreaksLinesAtWordsOnScreenAndInPdfMode) {
  // Words of 4 characters with their blank are 32 pixels; at width 100 the
  // room from the margin is 85: the third word reaches it.
  struct Case {
    const char* text;
    int width;
    bool pdf;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc ddd", 100, false, {"aaa bbb ccc ", "ddd"}},   // the crossing word stays on screen
      {"aaa bbb ccc ddd", 100, true, {"aaa bbb ", "ccc ddd"}},    // and moves down in PDF mode
      {"aaa bbb", 800, false, {"aaa bbb"}},                       // fits: not cut
      {"aaa bbb ccc", 100, false, {"aaa bbb ccc"}},  // the last word crosses: kept on screen, so no cut
      {"aaa bbb ccc", 100, true, {"aaa bbb ", "ccc"}},  // and taken back in PDF mode
      {"aaa bbb ccc ddd eee fff ggg hhh", 100, false, {"aaa bbb ccc ", "ddd eee fff ", "ggg hhh"}},
      {"aaa ", 30, false, {"aaa "}},                              // a trailing blank does not cut
      {"abcdefghijklmnopqrstuvwxyz", 100, false, {"abcdefghijklmnopqrstuvwxyz"}},  // too long: placed anyway
  };
  for (const Case& c : cases) {
    TTestContext ctx;
    TImageTopic topic(&ctx);
    topic.PdfOutput = c.pdf;
    topic.SetText(c.text);
    topic.Layout(0, c.width);
    EXPECT_EQ(Lines(topic), c.lines) << c.text << " at " << c.width << (c.pdf ? " (PDF)" : "");
    int right = 0;
    for (const TVrnObjet* item : TextItems(topic)) {
      EXPECT_EQ(item->X, 10) << c.text;
      right = std::max(right, item->X + item->Width);
    }
    // The extent is the widest line: the pen went no further than the runs.
    int fixed = 0, bottom = 0, width = 0;
    topic.GetExtent(fixed, bottom, width);
    EXPECT_EQ(width, right) << c.text;
    EXPECT_EQ(bottom, 16 * static_cast<int>(c.lines.size())) << c.text;
  }
}

TEST_F(TopicLayout, ARunThatCannotBeCutStartsTheNextLineAndLinesStackByTheirHeight) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("ab <<FNT(Arial,24,-,-:motsanscoupure)>>");
  topic.Layout(0, 150);
  const std::vector<const TVrnObjet*> runs = TextItems(topic);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]->Y, 0);
  EXPECT_EQ(runs[1]->X, 10);
  EXPECT_EQ(runs[1]->Y, 16);  // below the first line, which is 16 high
  int fixed = 0, bottom = 0, width = 0;
  topic.GetExtent(fixed, bottom, width);
  EXPECT_EQ(bottom, 16 + 32);
  EXPECT_EQ(width, 10 + 14 * 16);  // the overflowing run is the widest line
}

TEST_F(TopicLayout, AnIntactParagraphIsNeverBrokenOnScreen) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("<<INTACT>>aaa bbb ccc ddd<<\xB6>>");
  topic.Layout(0, 100);
  EXPECT_EQ(Lines(topic), std::vector<std::string>{"aaa bbb ccc ddd"});
}

TEST_F(TopicLayout, TextRunsBesideALeftFloatAndStopsBeforeARightFloat) {
  TTestContext ctx;
  ctx.Pictures["g.png"] = {100, 50};
  {
    TImageTopic topic(&ctx);
    topic.SetText("<<BMP(G,g.png)>>aaa bbb ccc ddd eee fff ggg\r\nsuite");
    topic.Layout(0, 250);
    const TVrnObjet* picture = FirstOfKind(topic, mk::BMP);
    EXPECT_EQ(picture->X, 10);
    const std::vector<const TVrnObjet*> runs = TextItems(topic);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0]->X, 110);  // right after the picture
    EXPECT_EQ(runs[1]->X, 115);  // later lines 5 pixels from its right edge
    EXPECT_EQ(runs.back()->Content, "suite");
    EXPECT_EQ(runs.back()->X, 10);  // the float ended at the paragraph break
    EXPECT_GE(runs.back()->Y, 50);  // below the picture
  }
  {
    TImageTopic topic(&ctx);
    topic.SetText("<<BMP(D,g.png)>>aaa bbb ccc ddd eee fff ggg hhh");
    topic.Layout(0, 300);
    const TVrnObjet* picture = FirstOfKind(topic, mk::BMP);
    EXPECT_EQ(picture->X, 295 - 100);
    for (const TVrnObjet* run : TextItems(topic)) {
      EXPECT_EQ(run->X, 10);
      EXPECT_LE(run->X + run->Width, picture->X - 20 + 32) << run->Content;  // the crossing word may pass
    }
    EXPECT_GT(TextItems(topic).size(), 1u);
  }
}

TEST_F(TopicLayout, TextBesideALeftFloatTallerThanThePictureIsNotOverwritten) {
  TTestContext ctx;
  ctx.Pictures["g.png"] = {40, 20};
  TImageTopic topic(&ctx);
  topic.SetText("<<BMP(G,g.png)>>aaa bbb ccc ddd eee fff ggg\r\nsuite");
  topic.Layout(0, 150);
  const std::vector<const TVrnObjet*> runs = TextItems(topic);
  ASSERT_GE(runs.size(), 3u);
  const TVrnObjet* before = runs[runs.size() - 2];
  EXPECT_EQ(runs.back()->Content, "suite");
  EXPECT_GE(runs.back()->Y, before->Y + before->Height);
}

TEST_F(TopicLayout, TablesPlaceEachCellInItsColumnAndRowsBelowTheTallestCell) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText(
      "<<TABLE:100,250>><<TR>><<TD>>a<</TD>><<TD>>b b b b b b b b b b b b b b b b b b b b<</TD>><</TR>>"
      "<<TR>><<TD>>c<</TD>><<TD>>d<</TD>><</TR>><</TABLE>>apr\xE8s");
  topic.Layout(0, 600);
  const TTableau* table = topic.GetTable(0);
  ASSERT_NE(table, nullptr);
  std::map<std::string, const TVrnObjet*> cell;
  for (const TVrnObjet* run : TextItems(topic)) cell.emplace(run->Content.substr(0, 1), run);
  ASSERT_EQ(cell.size(), 4u);
  EXPECT_EQ(cell["a"]->X, table->X + table->ColumnLeft(0) + 4);
  EXPECT_EQ(cell["b"]->X, table->X + table->ColumnLeft(1) + 4);
  EXPECT_EQ(cell["a"]->Y, cell["b"]->Y);
  // The second column's text breaks into several lines; the next row starts below them.
  int bLines = 0;
  for (const TVrnObjet* run : TextItems(topic)) bLines += run->Content.starts_with("b") ? 1 : 0;
  EXPECT_GT(bLines, 1);
  EXPECT_EQ(cell["c"]->Y, cell["d"]->Y);
  EXPECT_GE(cell["c"]->Y, cell["a"]->Y + 16 * bLines - 5);
  ASSERT_EQ(table->RowPositions.Count(), 3);  // two rows and the closing edge
  EXPECT_EQ(table->Height, StrToIntDef(table->RowPositions[2], 0) - table->Y);
  const TVrnObjet* after = TextItems(topic).back();
  EXPECT_EQ(after->Content, "apr\xE8s");
  EXPECT_GE(after->Y, table->Y + table->Height);
}

TEST_F(TopicLayout, AlignmentMovesEachLineOfTheParagraph) {
  // "abcd" is 32 wide; the room from the margin to the limit at width 200 is 185.
  struct Case {
    const char* code;
    int x;
  } cases[] = {
      {"<<ALIGNE :Gauche>>", 10},
      {"<<ALIGNE :Centr\xE9>>", 10 + (185 - 32) / 2},
      {"<<ALIGNE :Droite>>", 10 + 185 - 32},
      {"<<ALIGNE :Justifi\xE9>>", 10},
      {"<<ALIGNE :Gauche>><<RETRAIT :1>>", 10 + 37},  // the first indent: 1 cm is 37 pixels
  };
  for (const Case& c : cases) {
    TTestContext ctx;
    TImageTopic topic(&ctx);
    topic.SetText(std::string(c.code) + "abcd<<\xB6>>");
    topic.Layout(0, 200);
    ASSERT_EQ(TextItems(topic).size(), 1u) << c.code;
    EXPECT_EQ(TextItems(topic)[0]->X, c.x) << c.code;
  }
}

TEST_F(TopicLayout, ABoxNarrowsTheLinesByItsMarginBorderAndPadding) {
  TTestContext ctx;
  ctx.Css["encart"] = {{"Margin", "4px"}, {"Padding", "6px"}, {"Border-Top-Width", "2px"},
                       {"Border-Left-Width", "2px"}, {"Border-Bottom-Width", "2px"}, {"Border-Right-Width", "2px"}};
  TImageTopic topic(&ctx);
  topic.SetText("avant<<DIV(encart)>>aaa bbb ccc ddd eee fff<<DIV(END)>>apr\xE8s");
  topic.Layout(0, 200);
  const TVrnObjet* box = FirstOfKind(topic, mk::Division);
  ASSERT_NE(box, nullptr);
  const std::vector<const TVrnObjet*> runs = TextItems(topic);
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(box->Y, 16);  // the box starts below the line before it
  EXPECT_EQ(runs[1]->X, 10 + 4 + 2 + 6);
  EXPECT_EQ(runs[1]->Y, 16 + 4 + 2 + 6);
  const int inner = 195 - 4 - 2 - 6;
  for (std::size_t i = 1; i + 1 < runs.size(); ++i)
    EXPECT_LE(runs[i]->X + runs[i]->Width, inner + 32) << runs[i]->Content;
  const TVrnObjet* after = runs.back();
  EXPECT_EQ(after->Content, "apr\xE8s");
  EXPECT_EQ(after->X, 10);
  EXPECT_EQ(after->Y, box->Y + box->Height + 4 + 4);  // past the box's bottom and its bottom margin
}

TEST_F(TopicLayout, TheFixedZoneGivesItsHeightToTheExtent) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("<<DEBUT ZONE FIXE>>titre\r\nsous-titre<<FIN ZONE FIXE>>corps");
  topic.Layout(0, 400);
  int fixed = 0, bottom = 0, width = 0;
  topic.GetExtent(fixed, bottom, width);
  EXPECT_EQ(fixed, 32);  // two lines of 16
  EXPECT_EQ(TextItems(topic).back()->Content, "corps");
  EXPECT_EQ(TextItems(topic).back()->Y, 32);
  EXPECT_EQ(bottom, 48);
  EXPECT_EQ(width, 10 + 10 * 8);  // the fixed zone's widest line: "sous-titre"
}

TEST_F(TopicLayout, ExtentOfNothing) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  int fixed = -1, bottom = -1, width = -1;
  topic.Layout(0, 500);
  topic.GetExtent(fixed, bottom, width);
  EXPECT_EQ(fixed, 0);
  EXPECT_EQ(bottom, 0);
  EXPECT_EQ(width, 800);
}

TEST_F(TopicLayout, AWidthOfZeroOrLessLaysOutNothing) {
  for (int w : {0, -1, -800}) {
    TTestContext ctx;
    TImageTopic topic(&ctx);
    topic.SetText("aaa bbb ccc<<BMP(G,x.png)>>\r\n<<TABLE:100>><<TR>><<TD>>a<</TD>><</TR>><</TABLE>>");
    topic.Layout(0, w);
    int fixed = -1, bottom = -1, width = -1;
    topic.GetExtent(fixed, bottom, width);
    EXPECT_EQ(fixed, 0) << w;
    EXPECT_EQ(bottom, 0) << w;
    EXPECT_EQ(width, 800) << w;
  }
}

TEST_F(TopicLayout, IsKeptForTheSameWidthUntilTheItemsChange) {
  TTestContext ctx;
  TImageTopic topic(&ctx);
  topic.SetText("aaa bbb ccc ddd");
  topic.Layout(0, 800);
  TVrnObjet* run = topic.GetItem(0);
  run->X = 999;  // a layout would put it back
  topic.Layout(0, 800);
  EXPECT_EQ(run->X, 999);
  topic.Layout(0, 100);  // another width: laid out again
  EXPECT_EQ(topic.GetItem(0)->X, 10);
  EXPECT_EQ(Lines(topic).size(), 2u);
  topic.GetItem(0)->X = 999;
  topic.InsertMarkupAt(0, "x ");  // changed items: laid out again at the same width
  topic.Layout(0, 100);
  EXPECT_EQ(topic.GetItem(0)->X, 10);
  // Going back to the wide page puts the pieces of the cut run side by side.
  topic.Layout(0, 800);
  EXPECT_EQ(Lines(topic).size(), 1u);
}

TEST_F(TopicLayout, DisplayNoneHidesAFontRunUpToItsEnd) {
  TTestContext ctx;
  ctx.Css["cache"] = {{"display", "none"}};
  TImageTopic topic(&ctx);
  topic.SetText("a<<FNT(cache.-,-,-,-)>>b c<<FNT(END)>>d");
  topic.Layout(0, 400);
  EXPECT_EQ(Lines(topic), std::vector<std::string>{"a|d"}) << DumpItems(topic);
}

TEST_F(TopicLayout, PdfModeMeasuresWithThePdfWidthTables) {
  TTestContext ctx;
  TPdfTextMeasurer pdf;
  TImageTopic topic(&ctx, &pdf);
  topic.PdfOutput = true;
  topic.SetText("<<FNT(Arial,10,-,-:Largeur )>><<FNT(Courier New,10,-,-:fixe)>>");
  topic.Layout(0, 800);
  const std::vector<const TVrnObjet*> runs = TextItems(topic);
  ASSERT_EQ(runs.size(), 2u);
  TPdfCanvas arial;
  arial.Font.Name = MapPdfFontName("Arial");
  arial.Font.Size = 10;
  TPdfCanvas courier;
  courier.Font.Name = MapPdfFontName("Courier New");
  courier.Font.Size = 10;
  EXPECT_EQ(runs[0]->Width, GetPdfTextWidth(arial, "Largeur "));
  EXPECT_EQ(runs[1]->Width, GetPdfTextWidth(courier, "fixe"));
  EXPECT_EQ(runs[1]->X, runs[0]->X + runs[0]->Width);
  // The text sits on the line's baseline: its descent below the line's top height.
  EXPECT_EQ(runs[0]->Y, runs[0]->LineValue + runs[0]->Descent - runs[0]->Height);
}

TEST_F(TopicLayout, TheTopOfAPageLaidOutFirstMatchesAWholeLayout) {
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "ligne " + std::to_string(i) + " aaa bbb ccc ddd eee <<FNT(-,-,-,G:fff ggg)>> hhh iii jjj\r\n";
  text += "<<TABLE:100,200>><<TR>><<TD>>a<</TD>><<TD>>b<</TD>><</TR>><</TABLE>>fin";
  TTestContext ctx;
  TImageTopic whole(&ctx), top(&ctx);
  whole.SetText(text);
  top.SetText(text);
  whole.Layout(0, 300);
  top.LayoutTop(300, 100);
  int fixed = 0, bottom = 0, width = 0;
  top.GetExtent(fixed, bottom, width);
  EXPECT_GT(bottom, 100);
  EXPECT_LT(bottom, 400);  // only the top was laid out
  top.Layout(0, 300);      // goes on to the end
  ASSERT_EQ(top.GetItemCount(), whole.GetItemCount());
  for (int i = 0; i < whole.GetItemCount(); ++i) {
    const TVrnObjet& a = *whole.GetItem(i);
    const TVrnObjet& b = *top.GetItem(i);
    ASSERT_EQ(std::tie(a.Kind, a.X, a.Y, a.Width, a.Height, a.Content),
              std::tie(b.Kind, b.X, b.Y, b.Width, b.Height, b.Content))
        << i;
  }
  int wf = 0, wb = 0, ww = 0;
  whole.GetExtent(wf, wb, ww);
  top.GetExtent(fixed, bottom, width);
  EXPECT_EQ(std::tie(fixed, bottom, width), std::tie(wf, wb, ww));
}
