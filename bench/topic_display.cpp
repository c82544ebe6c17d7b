// Topic layout and painting beside QTextDocument.
//
// A topic of N lines (10,000 by default: paragraphs of 8 to 14 words with a
// bold run, a link now and then and a picture every 50 lines) is laid out at
// 800 pixels and painted on an 800 x 600 QImage; the same text as HTML
// (<p>, <b>, <a href>, <img width height>) goes through QTextDocument with the
// same page width. Both sides measure with Qt's font metrics.
//
//   Parse+layout    markup / HTML to positioned lines, whole text
//   Relayout        a new layout of the parsed text at 800 (the topic's
//                   layout-needed flag set; the document's width changed)
//   FirstScreen     a new layout of the parsed text as far as the first
//                   screen (LayoutTop; QTextDocument too lays out lazily),
//                   then the first 600 pixels painted
//   WholeScroll     every screen of the laid-out text painted, 600 pixels at a time
//   Scroll500       500 repaints of a 600-pixel window scrolled by 40 pixels,
//                   counting the drawn-item cache's hits and misses and its size
//                   against its cap
// The Topic* cases run at 1x, 2x and 4x the lines to show that layout grows
// linearly and that painting the first screen does not grow.
//
// Run pinned to one core, for instance
//   QT_QPA_PLATFORM=offscreen taskset -c 2 ./build/bench/topic_display \
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cstdint>
#include <map>
#include <string>

#include "services/text/encoding.h"
#include "topic/display/topic_layout.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/qt_text_measurer.h"
#include "topic/markup/topic_context.h"

namespace {

constexpr int kWidth = 800;
constexpr int kScreen = 600;

class TBenchContext : public TTopicContext {
 public:
  bool TopicExists(const std::string& name) override { return name == "Accueil"; }
  bool GetPictureSize(const std::string&, int& w, int& h) override {
    w = 120;
    h = 80;
    return true;
  }
  bool FileExists(const std::string& path) override { return path.ends_with(".png"); }
  void ShowError(const std::string&) override {}
};

TBenchContext& Context() {
  static TBenchContext context;
  return context;
}

TQtTextMeasurer& Measurer() {
  static TQtTextMeasurer measurer;
  return measurer;
}

class TSource {
 public:
  explicit TSource(std::uint32_t seed) : state_(seed) {}
  int Below(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
  }
  std::string Sentence(int words) {
    static const char* const list[] = {"le",   "projet", "aide",    "fenetre", "rubrique", "texte", "lien",
                                       "image", "tableau", "liste", "publier", "page",     "option", "menu"};
    std::string s;
    for (int i = 0; i < words; ++i) {
      if (i > 0) s += ' ';
      s += list[Below(14)];
    }
    return s;
  }

 private:
  std::uint32_t state_;
};

struct TTexts {
  std::string markup, html;
};

// The same lines as topic markup and as HTML.
TTexts MakeTexts(int lines) {
  TSource src(7);
  TTexts t;
  t.html = "<html><body style=\"font-family: Arial; font-size: 12pt\">";
  for (int i = 0; i < lines; ++i) {
    const std::string a = src.Sentence(4 + src.Below(4)), b = src.Sentence(2), c = src.Sentence(2 + src.Below(6));
    if (i % 50 == 49) {
      const std::string file = "photo" + std::to_string(i % 7) + ".png";
      t.markup += "<<BMP(C," + file + ")>> " + a + "\r\n";
      t.html += "<p><img src=\"" + file + "\" width=\"120\" height=\"80\"> " + a + "</p>";
    } else if (i % 5 == 0) {
      t.markup += a + " <<FNT(-,-,-,G:" + b + ")>> " + c + " <<JMP(" + b + ",Accueil)>>\r\n";
      t.html += "<p>" + a + " <b>" + b + "</b> " + c + " <a href=\"accueil.html\">" + b + "</a></p>";
    } else {
      t.markup += a + " <<FNT(-,-,-,G:" + b + ")>> " + c + "\r\n";
      t.html += "<p>" + a + " <b>" + b + "</b> " + c + "</p>";
    }
  }
  t.html += "</body></html>";
  return t;
}

const TTexts& Texts(int lines) {
  static std::map<int, TTexts> made;
  auto it = made.find(lines);
  if (it == made.end()) it = made.emplace(lines, MakeTexts(lines)).first;
  return it->second;
}

QString Html(int lines) { return QString::fromUtf8(Texts(lines).html.c_str()); }

void Quiet(TImageTopic& topic) {
  topic.NoDesignMarks = true;
  topic.PaintState().Grid = false;
}

void TopicParseLayout(benchmark::State& state) {
  const std::string& markup = Texts(static_cast<int>(state.range(0))).markup;
  for (auto _ : state) {
    TImageTopic topic(&Context(), &Measurer());
    Quiet(topic);
    topic.SetText(markup);
    topic.Layout(0, kWidth);
    benchmark::DoNotOptimize(topic.GetItemCount());
  }
}

void DocumentParseLayout(benchmark::State& state) {
  const QString html = Html(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QTextDocument doc;
    doc.setTextWidth(kWidth);
    doc.setHtml(html);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  }
}

void TopicRelayout(benchmark::State& state) {
  TImageTopic topic(&Context(), &Measurer());
  Quiet(topic);
  topic.SetText(Texts(static_cast<int>(state.range(0))).markup);
  topic.Layout(0, kWidth);
  for (auto _ : state) {
    topic.LayoutNeeded = true;
    topic.Layout(0, kWidth);
    int fixed = 0, bottom = 0, width = 0;
    topic.GetExtent(fixed, bottom, width);
    benchmark::DoNotOptimize(bottom);
  }
}

void DocumentRelayout(benchmark::State& state) {
  QTextDocument doc;
  doc.setHtml(Html(static_cast<int>(state.range(0))));
  int w = kWidth;
  for (auto _ : state) {
    w = w == kWidth ? kWidth + 1 : kWidth;  // a new width lays the document out again
    doc.setTextWidth(w);
    benchmark::DoNotOptimize(doc.documentLayout()->documentSize());
  }
}

// Layout of the parsed text at 800, then the first screen painted.
void TopicFirstScreen(benchmark::State& state) {
  TImageTopic topic(&Context(), &Measurer());
  Quiet(topic);
  topic.SetText(Texts(static_cast<int>(state.range(0))).markup);
  topic.Layout(0, kWidth);
  QImage image(kWidth, kScreen, QImage::Format_RGB32);
  QPainter canvas(&image);
  for (auto _ : state) {
    topic.LayoutNeeded = true;
    topic.LayoutTop(kWidth, kScreen);
    topic.Paint(canvas, 0, kScreen, 0, 0);
  }
}

void DocumentFirstScreen(benchmark::State& state) {
  QTextDocument doc;
  doc.setHtml(Html(static_cast<int>(state.range(0))));
  QImage image(kWidth, kScreen, QImage::Format_RGB32);
  QPainter canvas(&image);
  int w = kWidth;
  for (auto _ : state) {
    w = w == kWidth ? kWidth + 1 : kWidth;  // a new width lays the document out again
    doc.setTextWidth(w);
    canvas.fillRect(image.rect(), Qt::white);
    doc.drawContents(&canvas, QRectF(0, 0, kWidth, kScreen));
  }
}

// Only the painting of the first screen of a laid-out text: flat in the size.
void TopicFirstScreenPaint(benchmark::State& state) {
  TImageTopic topic(&Context(), &Measurer());
  Quiet(topic);
  topic.SetText(Texts(static_cast<int>(state.range(0))).markup);
  topic.Layout(0, kWidth);
  QImage image(kWidth, kScreen, QImage::Format_RGB32);
  QPainter canvas(&image);
  for (auto _ : state) topic.Paint(canvas, 0, kScreen, 0, 0);
}

void DocumentFirstScreenPaint(benchmark::State& state) {
  QTextDocument doc;
  doc.setTextWidth(kWidth);
  doc.setHtml(Html(static_cast<int>(state.range(0))));
  doc.documentLayout()->documentSize();
  QImage image(kWidth, kScreen, QImage::Format_RGB32);
  QPainter canvas(&image);
  for (auto _ : state) {
    canvas.fillRect(image.rect(), Qt::white);
    doc.drawContents(&canvas, QRectF(0, 0, kWidth, kScreen));
  }
}

void TopicWholeScroll(benchmark::State& state) {
  TImageTopic topic(&Context(), &Measurer());
  Quiet(topic);
  topic.SetText(Texts(static_cast<int>(state.range(0))).markup);
  topic.Layout(0, kWidth);
  int fixed = 0, bottom = 0, width = 0;
  topic.GetExtent(fixed, bottom, width);
  QImage image(kWidth, kScreen, QImage::Format_RGB32);
  QPainter canvas(&image);
  for (auto _ : state)
    for (int top = 0; top < bottom; top += kScreen) topic.Paint(canvas, 0, kScreen, top, -top);
  state.counters["height_px"] = bottom;
}

void DocumentWholeScroll(benchmark::State& state) {
  QTextDocument doc;
  doc.setTextWidth(kWidth);
  doc.setHtml(Html(static_cast<int>(state.range(0))));
  const int bottom = static_cast<int>(doc.documentLayout()->documentSize().height());
  QImage image(kWidth, kScreen, QImage::Format_RGB32);
  QPainter canvas(&image);
  for (auto _ : state) {
    for (int top = 0; top < bottom; top += kScreen) {
      canvas.save();
      canvas.fillRect(image.rect(), Qt::white);
      canvas.translate(0, -top);
      doc.drawContents(&canvas, QRectF(0, top, kWidth, kScreen));
      canvas.restore();
    }
  }
  state.counters["height_px"] = bottom;
}

void TopicScroll500(benchmark::State& state) {
  TImageTopic topic(&Context(), &Measurer());
  Quiet(topic);
  topic.SetText(Texts(static_cast<int>(state.range(0))).markup);
  topic.Layout(0, kWidth);
  QImage image(kWidth, kScreen, QImage::Format_RGB32);
  QPainter canvas(&image);
  const TDrawnItemCache& cache = topic.PaintState().Cache;
  for (auto _ : state)
    for (int i = 0; i < 500; ++i) topic.Paint(canvas, 0, kScreen, i * 40, -i * 40);
  state.counters["cache_hits"] = static_cast<double>(cache.Hits);
  state.counters["cache_misses"] = static_cast<double>(cache.Misses);
  state.counters["cache_entries"] = static_cast<double>(cache.Count());
  state.counters["cache_cap"] = static_cast<double>(TDrawnItemCache::MaxEntries);
}

void DocumentScroll500(benchmark::State& state) {
  QTextDocument doc;
  doc.setTextWidth(kWidth);
  doc.setHtml(Html(static_cast<int>(state.range(0))));
  doc.documentLayout()->documentSize();
  QImage image(kWidth, kScreen, QImage::Format_RGB32);
  QPainter canvas(&image);
  for (auto _ : state) {
    for (int i = 0; i < 500; ++i) {
      canvas.save();
      canvas.fillRect(image.rect(), Qt::white);
      canvas.translate(0, -i * 40);
      doc.drawContents(&canvas, QRectF(0, i * 40, kWidth, kScreen));
      canvas.restore();
    }
  }
}

}  // namespace

BENCHMARK(TopicParseLayout)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentParseLayout)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(TopicRelayout)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentRelayout)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(TopicFirstScreen)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentFirstScreen)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(TopicFirstScreenPaint)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DocumentFirstScreenPaint)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TopicWholeScroll)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentWholeScroll)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(TopicScroll500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentScroll500)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
