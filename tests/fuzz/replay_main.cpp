// Replays a fuzz target over its seed corpus: fuzz_replay <corpus root> <target>.
// The empty input and every file of <corpus root>/<target>/ (in name order, so
// that a failure repeats) go through the target's entry function; a crash or a
// sanitizer report fails the test as it would fail the fuzzer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "replay_table.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_replay <corpus root> <target>\n");
    return 2;
  }
  const TFuzzTarget* target = nullptr;
  for (const TFuzzTarget& t : kFuzzTargets)
    if (std::strcmp(t.name, argv[2]) == 0) target = &t;
  if (target == nullptr) {
    std::fprintf(stderr, "unknown target %s\n", argv[2]);
    return 2;
  }
  if (target->init != nullptr) target->init(&argc, &argv);

  std::vector<fs::path> inputs;
  const fs::path folder = fs::path(argv[1]) / target->name;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());

  static const std::uint8_t kNone = 0;
  target->run(&kNone, 0);
  for (const fs::path& input : inputs) {
    std::ifstream in(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s\n", input.filename().c_str());
    target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%s: %zu inputs replayed\n", target->name, inputs.size() + 1);
  return 0;
}
