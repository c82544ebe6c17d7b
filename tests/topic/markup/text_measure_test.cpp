// The measurers behind item sizes, and layout with the PDF writer's.
#include <gtest/gtest.h>

#include "publish/pdf/pdf_text_measurer.h"
#include "topic/markup/qt_text_measurer.h"
#include "topic_test_support.h"

// At size 12, each character is expected to be 8 units wide, so "abcd" is 32. Bold makes it 9
// units, so "abcd" is 36.
TEST(TextMeasure, FixedAdvancesDependOnSizeAndWeightOnly) {
  TFixedTextMeasurer m;
  TTopicFont font;
  font.Size = 12;
  EXPECT_EQ(m.TextWidth(font, "abcd"), 32);
  EXPECT_EQ(m.Metrics(font).Height, 16);
  font.Bold = true;
  EXPECT_EQ(m.TextWidth(font, "abcd"), 36);
  font.Size = 0;  // never nothing high
  EXPECT_EQ(m.Metrics(font).Height, 1);
}

// Only relative sizes are checked, since exact widths depend on the font installed.
TEST(TextMeasure, TheScreenMeasuresWithItsFonts) {
  TQtTextMeasurer m;
  TTopicFont font;
  font.Name = "DejaVu Sans";
  const int narrow = m.TextWidth(font, "iii");
  const int wide = m.TextWidth(font, "WWW");
  EXPECT_GT(narrow, 0);
  EXPECT_GT(wide, narrow);
  font.Size = 24;
  EXPECT_GT(m.Metrics(font).Height, 20);
  EXPECT_GT(m.TextWidth(font, "\xE9t\xE9"), 0);
}

TEST(TextMeasure, PdfOutputMeasuresTabsAsBlanksAndRecordsTheDescent) {
  TTestContext ctx;
  TPdfTextMeasurer pdf;
  TImageTopic topic(&ctx, &pdf);
  topic.PdfOutput = true;
  topic.SetText("a\tb<<TABLE.t:100!BORDER,LEFT,,Titre=R@TOP,>><<TR>><<TD>>x<</TD>><</TR>><</TABLE>>");
  const TVrnObjet* text = topic.GetItem(0);
  // With PDF output, the tab is held as eight blanks between "a" and "b".
  EXPECT_EQ(text->Content, "a        b");
  EXPECT_GT(text->Descent, 0);
  // The table opens a hidden division, with its caption in a division of its own.
  std::vector<std::string> divisions;
  for (int i = 0; i < topic.GetItemCount(); ++i)
    if (topic.GetItem(i)->Kind == 150) divisions.push_back(topic.GetItem(i)->Content);
  // The expected contents of the items of kind 150, in order: the table's division, its caption
  // division with an end, a second division with an end, and a final end.
  EXPECT_EQ(divisions, (std::vector<std::string>{"t|500,100,16777215,,0,16777215,0",
                                                 "t caption|500,100,16777215,,0,16777215,0", "END",
                                                 "t|500,100,16777215,,0,16777215,0", "END", "END"}));
  // Writing back keeps the eight blanks, not the original tab.
  EXPECT_EQ(topic.GetMarkup(0, topic.GetItemCount() - 1),
            "a        b<<TABLE.t:100!BORDER,LEFT,,Titre=R@TOP,>><<TR>><<TD>>x<</TD>><</TR>><</TABLE>>");
}
