#pragma once
// Random topic markup for the round-trip tests and the benchmark: a mix of
// every kind of code, text, breaks, comments and stray brackets, from a seed.
#include <cstdint>
#include <string>

class TRandomMarkup {
 public:
  explicit TRandomMarkup(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  // About `pieces` pieces of markup.
  std::string Topic(int pieces);
  // A small piece: a word, a break or a code.
  std::string Piece(int depth);

 private:
  std::uint32_t Next();
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  std::string Word();
  std::string Argument(int depth);
  std::uint64_t state_;
};
