// HTML Tidy over a written page of 1, 2 and 4 MB (a published page: headings,
// paragraphs with links and pictures, tables, lists, with a few faults of the
// usual kinds every block), cleaned and written back in place:
// - "TidyHtmlFile": the program's check (libtidy in the process), its report
//   handler making each message's line;
// - "command": Debian's tidy run on the same page with the same options
//   ("tidy -q -m -config"), which also writes the page back.
// The page is written afresh before each run, outside the timing. The time
// should grow linearly with the size; the aim is within 1.2 times the
// command's.
//
//   ./build-rel/bench/tidy_pages --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "publish/tidy/tidy_html.h"
#include "services/files/file_routines.h"

namespace fs = std::filesystem;

namespace {

std::string Folder() {
  static const std::string dir = [] {
    const fs::path p = fs::temp_directory_path() / "varnel-bench-tidy";
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// The options the check sets in code, after the option file: the command
// reads them from the same file.
const char* const kOptions =
    "wrap: 0\ntidy-mark: no\nshow-warnings: yes\nquiet: yes\ndrop-empty-paras: no\nfix-uri: yes\n"
    "logical-emphasis: no\nmerge-divs: no\nmerge-spans: no\n";
const char* const kCodeOptions =
    "indent: auto\nindent-spaces: 2\nuppercase-tags: no\nnumeric-entities: yes\ndoctype: auto\n"
    "output-xhtml: yes\nforce-output: yes\ntidy-mark: no\nchar-encoding: utf8\n";

std::string Page(std::size_t megabytes) {
  const std::size_t size = megabytes * 1024 * 1024;
  std::string page =
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>Page</title>\r\n"
      "<link rel=\"stylesheet\" href=\"defaut.css\">\r\n</head>\r\n<body>\r\n";
  for (int block = 0; page.size() < size; ++block) {
    const std::string n = std::to_string(block);
    page += "<h2 id=\"s" + n + "\">Section " + n + " \xC3\xA9t\xC3\xA9</h2>\r\n";
    page += "<p class=\"texte\">Une rubrique d'aide avec un <a href=\"rubrique" + n +
            ".htm\">lien vers la rubrique " + n + "</a>, du texte <b>en gras</b> et <i>en italique</i>, "
            "une image <img src=\"image" + n + ".png\" width=\"16\" height=\"16\"> sans texte de "
            "remplacement et un caract\xC3\xA8re \xE2\x82\xAC.</p>\r\n";
    page += "<p>Un paragraphe <b>mal ferm\xC3\xA9</p>\r\n";
    page += "<table border=\"1\"><tr><td>cellule " + n + "</td><td>valeur</td></tr>"
            "<tr><td>suite</td><td><font color=\"red\">rouge</font></td></tr></table>\r\n";
    page += "<ul><li>premier</li><li>second <a href=\"#s" + n + "\">ici</a></li></ul>\r\n";
  }
  page += "</body>\r\n</html>\r\n";
  return page;
}

struct TFiles {
  std::string options, command, page;
};

const TFiles& Files() {
  static const TFiles files = [] {
    TFiles f;
    f.options = Folder() + "tidy-standard-settings.txt";
    f.command = Folder() + "command.cfg";
    f.page = Folder() + "page.htm";
    WriteFileAtomic(f.options, kOptions);
    WriteFileAtomic(f.command, std::string(kOptions) + kCodeOptions);
    return f;
  }();
  return files;
}

void BM_TidyHtmlFile(benchmark::State& state) {
  const TFiles& f = Files();
  const std::string page = Page(static_cast<std::size_t>(state.range(0)));
  std::size_t lines = 0;
  TTidyCounts counts;
  for (auto _ : state) {
    state.PauseTiming();
    WriteFileAtomic(f.page, page);
    state.ResumeTiming();
    TidyHtmlFile(f.page, std::string(), true, f.options,
                 [&lines](int level, int line, int column, const std::string& message) {
                   lines += TidyReportLine(level, line, column, message).empty() ? 0 : 1;
                 },
                 counts);
  }
  state.counters["errors"] = counts.Errors;
  state.counters["warnings"] = counts.Warnings;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_TidyHtmlFile)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TidyCommand(benchmark::State& state) {
  const TFiles& f = Files();
  const std::string page = Page(static_cast<std::size_t>(state.range(0)));
  const std::string command = "tidy -q -m -config '" + f.command + "' '" + f.page + "' 2>/dev/null";
  if (std::system("command -v tidy >/dev/null 2>&1") != 0) {
    state.SkipWithError("the tidy command is not installed");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    WriteFileAtomic(f.page, page);
    state.ResumeTiming();
    benchmark::DoNotOptimize(std::system(command.c_str()));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_TidyCommand)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
