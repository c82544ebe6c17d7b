#pragma once
// Item sizes on the screen: Qt's metrics of the real fonts. Needs a
// QGuiApplication; the program entry installs one as the default measurer.
#include <map>
#include <memory>
#include <tuple>

#include "topic/markup/text_measure.h"

class QFontMetrics;

class TQtTextMeasurer : public TTextMeasurer {
 public:
  TQtTextMeasurer();
  ~TQtTextMeasurer() override;
  int TextWidth(const TTopicFont& font, std::string_view text) override;
  TTextMetrics Metrics(const TTopicFont& font) override;

 private:
  const QFontMetrics& MetricsOf(const TTopicFont& font);
  using Key = std::tuple<std::string, int, bool, bool, bool, bool>;
  std::map<Key, std::unique_ptr<QFontMetrics>> cache_;
};
