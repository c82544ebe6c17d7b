/*
 * Supplies the fixed-advance measurer's numbers and picks the process-wide default measurer: the
 * installed one when set, else one static fixed measurer.
 */
#include "topic/markup/text_measure.h"

namespace {

int PixelHeight(const TTopicFont& font) {
  const int size = font.Size < 1 ? 1 : font.Size;
  // Example: 12 points give 16 pixels, an advance of 8 (9 bold), ascent 12 and descent 4; sizes
  // below 1 count as 1, and heights are clamped to 1..100000.
  const long long px = static_cast<long long>(size) * 4 / 3;
  return px < 1 ? 1 : (px > 100000 ? 100000 : static_cast<int>(px));
}

TTextMeasurer* installed = nullptr;

}  // namespace

int TFixedTextMeasurer::TextWidth(const TTopicFont& font, std::string_view text) {
  const long long advance = PixelHeight(font) / 2 + (font.Bold ? 1 : 0);
  const long long width = advance * static_cast<long long>(text.size());
  return width > 0x3FFFFFFF ? 0x3FFFFFFF : static_cast<int>(width);
}

TTextMetrics TFixedTextMeasurer::Metrics(const TTopicFont& font) {
  TTextMetrics m;
  m.Height = PixelHeight(font);
  m.Ascent = m.Height * 4 / 5;
  m.Descent = m.Height - m.Ascent;
  m.ExternalLeading = 0;
  m.AverageCharWidth = m.Height / 2 + (font.Bold ? 1 : 0);
  return m;
}

TTextMeasurer& DefaultTextMeasurer() {
  static TFixedTextMeasurer fixed;
  return installed ? *installed : fixed;
}

void SetDefaultTextMeasurer(TTextMeasurer* measurer) { installed = measurer; }
