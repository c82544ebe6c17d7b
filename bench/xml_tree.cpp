// The XML tree on a menu file of about 5 MB and 50,000 elements (25,000 menu
// items, each with a title element), beside pugixml on the same file; the
// sizes 1x, 2x and 4x show whether the time grows linearly.
//
// Each row, both sides in process on the same file: load parses the whole
// file into a tree; query finds the item whose "id" attribute is that of the
// last item and takes its title (a walk over every item, as a path step
// "item[id=N]/titre" does); save writes the whole tree to a file.
//
//   ./build/bench/xml_tree --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <string>

#include "project/containers/xml_data.h"
#include "services/files/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr int kItemsAt1x = 25000;

std::string Folder() {
  static const std::string dir = [] {
    auto p = fs::temp_directory_path() / "varnel-bench-xml";
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// The menu file of `scale` times 25,000 items, made once per scale.
const std::string& MenuFile(int scale) {
  static std::map<int, std::string> files;
  auto& file = files[scale];
  if (!file.empty()) return file;
  std::string xml = "<?xml version=\"1.0\" ?>\r\n<menu version=\"2\">\r\n";
  const int items = kItemsAt1x * scale;
  for (int i = 1; i <= items; ++i) {
    const std::string n = std::to_string(i);
    xml += "<item id=\"" + n + "\" lien=\"rubriques/rubrique_" + n +
           ".htm\" classe=\"niveau" + std::to_string(i % 4) + "\" icone=\"livre_ferme.gif\">"
           "<titre>Rubrique " + n + " : installation, configuration et premiers pas avec le module de l'aide</titre>"
           "</item>\r\n";
  }
  xml += "</menu>\r\n";
  file = Folder() + "menu_" + std::to_string(scale) + "x.xml";
  WriteFileAtomic(file, xml);
  return file;
}

void Counters(benchmark::State& state, int scale) {
  const auto bytes = static_cast<double>(fs::file_size(MenuFile(scale)));
  state.counters["MB"] = bytes / 1e6;
  state.counters["nodes"] = 2.0 * kItemsAt1x * scale + 1;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void Engine_Load(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::string& file = MenuFile(scale);
  for (auto _ : state) {
    TxdataDocument doc;
    doc.LoadFromFile(file);
    benchmark::DoNotOptimize(doc.ChildCount());
  }
  Counters(state, scale);
}

void Pugi_Load(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const std::string& file = MenuFile(scale);
  for (auto _ : state) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) state.SkipWithError("pugixml could not load the file");
    benchmark::DoNotOptimize(doc.first_child());
  }
  Counters(state, scale);
}

void Engine_Query(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  TxdataDocument doc;
  doc.LoadFromFile(MenuFile(scale));
  const std::string path = "item[id=" + std::to_string(kItemsAt1x * scale) + "]/titre";
  for (auto _ : state) {
    TxdataNode* title = doc.SelectPath(path);
    if (title == nullptr) state.SkipWithError("item not found");
    benchmark::DoNotOptimize(title);
  }
  Counters(state, scale);
}

void Pugi_Query(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  pugi::xml_document doc;
  doc.load_file(MenuFile(scale).c_str());
  const std::string id = std::to_string(kItemsAt1x * scale);
  const pugi::xml_node menu = doc.child("menu");
  for (auto _ : state) {
    const pugi::xml_node title = menu.find_child_by_attribute("item", "id", id.c_str()).child("titre");
    if (!title) state.SkipWithError("item not found");
    benchmark::DoNotOptimize(title);
  }
  Counters(state, scale);
}

void Engine_Save(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  TxdataDocument doc;
  doc.LoadFromFile(MenuFile(scale));
  const std::string out = Folder() + "engine_out.xml";
  for (auto _ : state) doc.SaveToFile(out);
  Counters(state, scale);
}

void Pugi_Save(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  pugi::xml_document doc;
  doc.load_file(MenuFile(scale).c_str());
  const std::string out = Folder() + "pugi_out.xml";
  for (auto _ : state)
    if (!doc.save_file(out.c_str(), "", pugi::format_raw)) state.SkipWithError("pugixml could not save");
  Counters(state, scale);
}

}  // namespace

BENCHMARK(Engine_Load)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(Pugi_Load)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_Query)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pugi_Query)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);
BENCHMARK(Engine_Save)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(Pugi_Save)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
