#pragma once
// Item sizes for PDF output: the widths of the PDF writer's standard fonts,
// whatever fonts the machine has, so that a topic lays out the same on every
// machine. The height of a line is the font's ascender and descender.
#include "topic/markup/text_measure.h"

class TPdfTextMeasurer : public TTextMeasurer {
 public:
  int TextWidth(const TTopicFont& font, std::string_view text) override;
  TTextMetrics Metrics(const TTopicFont& font) override;
};
