// The striped list box scrolled end to end, a page at a time, each page
// painted into a picture: 10,000, 20,000 and 40,000 numbered lines with an
// image each, beside a plain QListWidget of the same lines with the same
// image as an icon. The time should grow linearly with the lines and stay
// within twice that of the plain list (counter "per_line", seconds per line, for both).
//
//   bash scripts/bench.sh ext_list_box --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <algorithm>

#include "services/windows/ext_list_box.h"

namespace {

QImage Picture() {
  QImage image(16, 16, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int i = 0; i < 16; ++i) image.setPixel(i, i, qRgb(0, 0, 160));
  return image;
}

// Pages through the list from the top to the bottom, painting each page.
void ScrollEndToEnd(QListWidget& list, QImage& page) {
  QScrollBar* bar = list.verticalScrollBar();
  const int step = std::max(1, bar->pageStep());
  for (int value = bar->minimum();; value += step) {
    bar->setValue(std::min(value, bar->maximum()));
    list.viewport()->render(&page);
    if (value >= bar->maximum()) break;
  }
}

void Fill(QListWidget& list, int lines) {
  for (int i = 0; i < lines; ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("Sujet numéro %1|code").arg(i));
    item->setData(Qt::UserRole, i);
    list.addItem(item);
  }
}

void BM_ExtListBox(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  TExtListBox list;
  TExtListLook look;
  look.ShowDigit = true;
  look.LogicSeparation = QLatin1Char('|');
  list.SetLook(look);
  list.SetImageList({Picture()});
  list.OnImageIndex = [](int, int& image) { image = 0; };
  Fill(list, lines);
  list.resize(300, 400);
  list.show();
  QImage page(list.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) ScrollEndToEnd(list, page);
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lines) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PlainListWidget(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  QListWidget list;
  list.setUniformItemSizes(true);
  list.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  const QIcon icon(QPixmap::fromImage(Picture()));
  for (int i = 0; i < lines; ++i)
    list.addItem(new QListWidgetItem(icon, QStringLiteral("%1 Sujet numéro %2").arg(i + 1, 5, 10, QLatin1Char('0')).arg(i)));
  list.resize(300, 400);
  list.show();
  QImage page(list.viewport()->size(), QImage::Format_RGB32);
  for (auto _ : state) ScrollEndToEnd(list, page);
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lines) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ExtListBox)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainListWidget)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
