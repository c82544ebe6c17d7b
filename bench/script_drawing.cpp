// Drawing from a script into a 1000 x 1000 bitmap side by side with cairo
// drawing the same shapes on an image surface, antialiasing off in both:
//
//   ./build/bench/script_drawing --benchmark_counters_tabular=true
//
// Each round is 1,000 mixed drawing calls (lines, rectangles, ellipses,
// arcs, text and rectangle fills, a sixth each); rounds are run at 1x, 2x
// and 4x their size to show that the time grows linearly.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <QGuiApplication>

#include <cmath>
#include <string>

#include "publish/engine/script_pool.h"
#include "script/library/script_library.h"

namespace {

constexpr int kCallsPerRound = 1000;

std::string Program(long rounds) {
  // Integer division drops the remainder: one round gives 1000 / 6 = 166 loop passes and four
  // rounds give 666, while the "calls" counter reports 1000 per round.
  const long loops = rounds * kCallsPerRound / 6;
  // With x and y at most 899 and each shape reaching at most 90 pixels further, every shape stays
  // inside the 1000 x 1000 bitmap.
  return "var B: TBitmap; i, x, y: integer; begin B := TBitmap.Create; B.Width := 1000; B.Height := 1000; "
         "for i := 1 to " + std::to_string(loops) + " do begin x := (i * 37) mod 900; y := (i * 91) mod 900; "
         "B.Canvas.MoveTo(x, y); B.Canvas.LineTo(x + 80, y + 50); "
         "B.Canvas.Rectangle(x, y, x + 60, y + 40); "
         "B.Canvas.Ellipse(x, y, x + 70, y + 50); "
         "B.Canvas.Arc(x, y, x + 90, y + 90, x + 90, y + 45, x + 45, y); "
         "B.Canvas.TextOut(x, y, 'Texte'); "
         "B.Canvas.FillRect(x, y, 30, 20) end; B.Free end.";
}

// The whole script runs in each iteration, so creating and freeing the bitmap is timed, just as
// the cairo side times creating and destroying its surface.
void Varnel_Draw1000(benchmark::State& state) {
  // Called before the loop, so the library is ready before the first run and its setup stays out
  // of the timing.
  InitScriptLibrary();
  const std::string source = Program(state.range(0));
  for (auto _ : state) {
    TScriptRunReport report;
    RunScriptText(source, "", &report);
    // A script error skips this argument and reports the script's own message.
    if (!report.Error.empty()) state.SkipWithError(report.Error.c_str());
  }
  state.counters["calls"] = static_cast<double>(state.range(0) * kCallsPerRound);
  // The number of rounds is the N that Complexity(oN) fits against the times for 1, 2 and 4.
  state.SetComplexityN(state.range(0));
}

void Cairo_Draw1000(benchmark::State& state) {
  const long loops = state.range(0) * kCallsPerRound / 6;
  for (auto _ : state) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1000, 1000);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, fo);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    cairo_set_line_width(cr, 1);
    // The surface is painted white before drawing, which gives the black strokes something to show
    // against.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (long i = 1; i <= loops; ++i) {
      const double x = (i * 37) % 900, y = (i * 91) % 900;
      cairo_set_source_rgb(cr, 0, 0, 0);
      // Half-pixel offsets centre each 1-pixel stroke on a pixel row or column. For the rectangle,
      // x + 0.5 with a width of 59 strokes columns x to x + 59.
      cairo_move_to(cr, x + 0.5, y + 0.5);
      cairo_line_to(cr, x + 80.5, y + 50.5);
      cairo_stroke(cr);
      cairo_rectangle(cr, x + 0.5, y + 0.5, 59, 39);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
      // The ellipse is built as a unit circle under a scale of 35 x 25. Restoring the state before
      // stroking keeps the line width at 1 instead of scaling it.
      cairo_save(cr);
      cairo_translate(cr, x + 35, y + 25);
      cairo_scale(cr, 35, 25);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_stroke(cr);
      cairo_new_path(cr);
      // This is a quarter circle of radius 45 centred at (x + 45, y + 45). It runs from (x + 90, y
      // + 45) to (x + 45, y), the same start and end points given to the script's Arc.
      cairo_arc_negative(cr, x + 45, y + 45, 45, 0, -M_PI / 2);
      cairo_stroke(cr);
      // Cairo places text by its baseline, so y + 11 (the font size) puts the text just below y.
      cairo_move_to(cr, x, y + 11);
      cairo_show_text(cr, "Texte");
      cairo_rectangle(cr, x, y, 30, 20);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill(cr);
    }
    cairo_surface_flush(surface);
    // Passing the pixel data to DoNotOptimize keeps the drawing from being treated as unused work.
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    cairo_font_options_destroy(fo);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  state.counters["calls"] = static_cast<double>(state.range(0) * kCallsPerRound);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(Varnel_Draw1000)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(Cairo_Draw1000)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
// Text needs the font database of a GUI application (offscreen will do).
int main(int argc, char** argv) {
  // An already chosen platform is kept; offscreen is used only when none is set.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
