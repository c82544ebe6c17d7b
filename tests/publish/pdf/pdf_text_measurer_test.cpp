// The PDF writer's measurer of topic items.
#include <gtest/gtest.h>

#include "publish/pdf/pdf_text_measurer.h"

TEST(TextMeasure, PdfWidthsComeFromTheStandardFonts) {
  TPdfTextMeasurer m;
  TTopicFont font;
  font.Name = "Courier New";
  font.Size = 10;
  EXPECT_EQ(m.TextWidth(font, "abcd"), 24);  // 600/1000 em a character
  EXPECT_EQ(m.Metrics(font).Ascent, 6);
  font.Name = "Arial";
  EXPECT_LT(m.TextWidth(font, "iiii"), m.TextWidth(font, "MMMM"));
}
