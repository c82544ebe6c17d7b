/*
 * Measures text with Qt's metrics of the requested font. It builds one QFontMetrics for each
 * distinct font description and keeps it for later calls. TextWidth and Metrics both go through
 * that cache.
 */
#include "topic/markup/qt_text_measurer.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "services/text/encoding.h"

TQtTextMeasurer::TQtTextMeasurer() = default;
TQtTextMeasurer::~TQtTextMeasurer() = default;

// The key holds every font attribute that the QFont below is built from, so fonts that differ only
// in style get separate entries. The metrics sit behind pointers in a std::map, whose entries do
// not move, so the returned reference stays valid for the measurer's life.
const QFontMetrics& TQtTextMeasurer::MetricsOf(const TTopicFont& font) {
  Key key{font.Name, font.Size, font.Bold, font.Italic, font.Underline, font.StrikeOut};
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    QFont f(QString::fromStdString(AnsiToUtf8(font.Name)));
    // A size of 0 or below becomes 1 point, because Qt expects a positive point size.
    f.setPointSize(font.Size > 0 ? font.Size : 1);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    it = cache_.emplace(key, std::make_unique<QFontMetrics>(f)).first;
  }
  return *it->second;
}

int TQtTextMeasurer::TextWidth(const TTopicFont& font, std::string_view text) {
  // The text is ANSI and is converted to UTF-16 for QString. The width is the horizontal advance,
  // not the ink bounds.
  const std::u16string wide = AnsiToUtf16(text);
  return MetricsOf(font).horizontalAdvance(QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size())));
}

TTextMetrics TQtTextMeasurer::Metrics(const TTopicFont& font) {
  const QFontMetrics& fm = MetricsOf(font);
  TTextMetrics m;
  m.Ascent = fm.ascent();
  m.Descent = fm.descent();
  m.Height = fm.height();
  m.ExternalLeading = fm.leading();
  m.AverageCharWidth = fm.averageCharWidth();
  return m;
}
