#pragma once
// What several benchmarks make alike: a scratch folder of their own, emptied
// once per process, and text shaped as topics hold it.
#include <filesystem>
#include <random>
#include <string>

// "<temp>/<name>/", emptied the first time it is asked for in this process.
inline std::string BenchScratchFolder(const std::string& name) {
  auto p = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string() + "/";
}

// `n` bytes of Windows-1252 text as topics hold it (words, codes, numbers and
// line breaks; it compresses about 3:1), the same for the same seed.
inline std::string TopicLikeText(std::size_t n, unsigned seed) {
  static const char* words[] = {"rubrique", "projet", "aide", "<<FNT(Arial,10)>>", "lien", "image", "page",
                                "texte", "sommaire", "index", "\r\n", "fen\xEAtre", "titre", "chapitre"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    s += words[rng() % 14];
    s += rng() % 3 == 0 ? std::to_string(rng() % 1000) + " " : " ";
  }
  s.resize(n);
  return s;
}
