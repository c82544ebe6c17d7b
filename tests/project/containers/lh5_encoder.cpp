/*
 * Builds compressed streams for the decoder tests. Lh5EncodeStream finds repeats with hash chains
 * over three-byte prefixes and turns the input into literal and match symbols, flushing them to
 * PutBlock in batches of at most BlockSymbols. PutBlock derives Huffman code lengths with
 * CodeLengths and canonical codes with Codes, then writes three tables and the symbols through one
 * TBitWriter, which packs bits most significant first. Lh5EncodeFile prefixes the stream with a
 * 4-byte little-endian size, and Lh5Archive wraps a stream in a one-entry level-0 LHA archive for
 * an external reader.
 */
#include "lh5_encoder.h"

#include <algorithm>
#include <array>
#include <functional>
#include <queue>
#include <vector>

namespace {

// Literal/length alphabet: bytes 0..255, then match lengths 3..256 stored as length + 253, so
// 256..509.
constexpr int kNC = 510;
// Position symbols are bit lengths of distance - 1; with distances up to 8191 the value is at most
// 8190, 13 bits, giving symbols 0..13.
constexpr int kNP = 14;
// Code-length symbols: 0, 1 and 2 for runs of zeros, then length + 2 for lengths 1..16, so 0..18.
constexpr int kNT = 19;
constexpr int kMaxLen = 16;

class TBitWriter {
 public:
  void Put(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((value >> i) & 1u));
      if (++n_ == 8) {
        out_ += static_cast<char>(acc_);
        acc_ = 0;
        n_ = 0;
      }
    }
  }
  // Zero bits fill out the last byte; with no partial byte nothing is added, and an empty writer
  // returns "".
  std::string Finish() {
    // The decoder reads a 16-bit window ahead: pad so every bit is reachable.
    if (n_ > 0) Put(0, 8 - n_);
    return out_;
  }

 private:
  std::string out_;
  std::uint8_t acc_ = 0;
  int n_ = 0;
};

// Code lengths for the frequencies, at most 16 bits; 0 for unused symbols.
// One used symbol gets no length (the single-code form is written instead).
std::vector<int> CodeLengths(const std::vector<std::uint32_t>& freq) {
  const int n = static_cast<int>(freq.size());
  std::vector<int> len(static_cast<std::size_t>(n), 0);
  std::vector<int> used;
  for (int i = 0; i < n; ++i)
    if (freq[static_cast<std::size_t>(i)] > 0) used.push_back(i);
  // With zero or one used symbol every length stays 0; the caller writes the single-code form
  // instead.
  if (used.size() < 2) return len;
  // Huffman: nodes 0..n-1 leaves, then inner nodes.
  struct TNode {
    std::uint64_t weight;
    int id;
  };
  // Ties in weight go to the lower id first, so equal frequencies always build the same tree and
  // the output is repeatable.
  auto cmp = [](const TNode& a, const TNode& b) { return a.weight > b.weight || (a.weight == b.weight && a.id > b.id); };
  std::priority_queue<TNode, std::vector<TNode>, decltype(cmp)> heap(cmp);
  // Ids run up to 2n - 2, leaves first and inner nodes from n, so 2n slots suffice; the root keeps
  // parent -1.
  std::vector<int> parent(static_cast<std::size_t>(2 * n), -1);
  for (int s : used) heap.push({freq[static_cast<std::size_t>(s)], s});
  int next = n;
  while (heap.size() > 1) {
    const TNode a = heap.top();
    heap.pop();
    const TNode b = heap.top();
    heap.pop();
    parent[static_cast<std::size_t>(a.id)] = next;
    parent[static_cast<std::size_t>(b.id)] = next;
    heap.push({a.weight + b.weight, next++});
  }
  bool tooLong = false;
  for (int s : used) {
    int depth = 0;
    // A leaf's code length is the number of parent steps to the root.
    for (int p = s; parent[static_cast<std::size_t>(p)] >= 0; p = parent[static_cast<std::size_t>(p)]) ++depth;
    len[static_cast<std::size_t>(s)] = depth;
    tooLong = tooLong || depth > kMaxLen;
  }
  // Each used symbol gets the depth-based bound ceil(log2 m) or one less. With m = 5: L = 3 and
  // shorter = 3, giving lengths 2,2,2,3,3, whose space sums to 3/4 + 2/8 = 1. Even 510 symbols
  // need only 9 bits.
  if (tooLong) {
    // A flat code instead: lengths L-1 and L that fill the code space.
    const int m = static_cast<int>(used.size());
    int L = 0;
    while ((1 << L) < m) ++L;
    const int shorter = (1 << L) - m;
    for (int k = 0; k < m; ++k) len[static_cast<std::size_t>(used[static_cast<std::size_t>(k)])] = k < shorter ? L - 1 : L;
  }
  return len;
}

// Canonical codes as the decoder's table builder assigns them.
std::vector<unsigned> Codes(const std::vector<int>& len) {
  std::array<unsigned, 18> start{};
  std::array<unsigned, 17> count{};
  for (int l : len) ++count[static_cast<std::size_t>(l)];
  // start[l] is the first code of length l, left-aligned in 16 bits; each shorter length pushes it
  // on by count << (16 - length). count[0] is tallied but never read.
  for (int i = 1; i <= 16; ++i) start[static_cast<std::size_t>(i + 1)] = start[static_cast<std::size_t>(i)] + (count[static_cast<std::size_t>(i)] << (16 - i));
  std::vector<unsigned> code(len.size(), 0);
  for (std::size_t ch = 0; ch < len.size(); ++ch) {
    const int l = len[ch];
    if (l == 0) continue;
    // Within one length, codes rise in symbol order. Lengths {1,2,2} give start[1] = 0 and
    // start[2] = 0x8000, so the codes are 0, 10 and 11 in binary.
    code[ch] = start[static_cast<std::size_t>(l)] >> (16 - l);
    start[static_cast<std::size_t>(l)] += 1u << (16 - l);
  }
  return code;
}

// Returns how many symbols occur and puts the last used index in only, which is the symbol the
// single-code form names.
int Used(const std::vector<std::uint32_t>& freq, int& only) {
  int count = 0;
  only = 0;
  for (std::size_t i = 0; i < freq.size(); ++i)
    if (freq[i] > 0) {
      ++count;
      only = static_cast<int>(i);
    }
  return count;
}

void PutPtLength(TBitWriter& w, int c) {
  // Lengths below 7 take 3 bits; from 7 on, 7 is followed by (c - 7) one bits and a closing zero,
  // so 9 is written as 111 1 1 0.
  if (c < 7) {
    w.Put(static_cast<unsigned>(c), 3);
  } else {
    w.Put(7, 3);
    for (int i = 7; i < c; ++i) w.Put(1, 1);
    w.Put(0, 1);
  }
}

// A position or code-length table: count, lengths (with the run of zeros
// after the third for the code-length table), or the single-code form.
void PutPtTable(TBitWriter& w, const std::vector<int>& len, int nbit, int special, bool single, int only) {
  // Single-code form: a count of 0, then the one symbol in the same width.
  if (single) {
    w.Put(0, nbit);
    w.Put(static_cast<unsigned>(only), nbit);
    return;
  }
  int n = static_cast<int>(len.size());
  while (n > 0 && len[static_cast<std::size_t>(n - 1)] == 0) --n;
  w.Put(static_cast<unsigned>(n), nbit);
  int i = 0;
  while (i < n) {
    PutPtLength(w, len[static_cast<std::size_t>(i++)]);
    // Only the code-length table passes special = 3: after its third length, a 2-bit count (at
    // most 3) of the zeros that follow replaces them. The position table passes -1, which never
    // matches.
    if (i == special) {
      int zeros = 0;
      while (zeros < 3 && i + zeros < n && len[static_cast<std::size_t>(i + zeros)] == 0) ++zeros;
      w.Put(static_cast<unsigned>(zeros), 2);
      i += zeros;
    }
  }
}

struct TSymbol {
  int c;     // literal or length code
  int dist;  // distance back (matches)
};

int PositionSymbol(int value) {
  int s = 0;
  while (value >> s) ++s;
  return s;  // 0 for value 0, else its bit length
}

void PutBlock(TBitWriter& w, const std::vector<TSymbol>& symbols) {
  // Only matches (c >= 256) count toward positions, and they count under the bit length of
  // distance - 1.
  std::vector<std::uint32_t> cFreq(kNC, 0), pFreq(kNP, 0);
  for (const TSymbol& s : symbols) {
    ++cFreq[static_cast<std::size_t>(s.c)];
    if (s.c >= 256) ++pFreq[static_cast<std::size_t>(PositionSymbol(s.dist - 1))];
  }
  int cOnly = 0, pOnly = 0;
  const bool cSingle = Used(cFreq, cOnly) < 2;
  const bool pSingle = Used(pFreq, pOnly) < 2;
  const std::vector<int> cLen = cSingle ? std::vector<int>(kNC, 0) : CodeLengths(cFreq);
  const std::vector<int> pLen = pSingle ? std::vector<int>(kNP, 0) : CodeLengths(pFreq);

  // The literal/length lengths as code-length symbols: runs of zeros as 0, 1 or 2.
  struct TLenSym {
    int t;
    int extra;
    int bits;
  };
  std::vector<TLenSym> cLenSyms;
  std::vector<std::uint32_t> tFreq(kNT, 0);
  if (!cSingle) {
    int n = kNC;
    while (n > 0 && cLen[static_cast<std::size_t>(n - 1)] == 0) --n;
    for (int i = 0; i < n;) {
      if (cLen[static_cast<std::size_t>(i)] != 0) {
        cLenSyms.push_back({cLen[static_cast<std::size_t>(i)] + 2, 0, 0});
        ++i;
        continue;
      }
      int run = 0;
      while (i + run < n && cLen[static_cast<std::size_t>(i + run)] == 0) ++run;
      i += run;
      while (run > 0) {
        // Zero runs: 20..531 become symbol 2 with 9 bits of run - 20; 3..18 become symbol 1 with 4
        // bits of run - 3; 1 or 2 zeros become one symbol 0 each. A run of 600 is written as 531
        // and then 69.
        if (run >= 20) {
          const int take = std::min(run, 20 + 511);
          cLenSyms.push_back({2, take - 20, 9});
          run -= take;
        } else if (run >= 3) {
          const int take = std::min(run, 18);
          cLenSyms.push_back({1, take - 3, 4});
          run -= take;
        } else {
          cLenSyms.push_back({0, 0, 0});
          run -= 1;
        }
      }
    }
    for (const TLenSym& s : cLenSyms) ++tFreq[static_cast<std::size_t>(s.t)];
  }
  int tOnly = 0;
  // When the literal table uses the single form there are no lengths to code, so the code-length
  // table also takes the single form, naming symbol 0.
  const bool tSingle = cSingle || Used(tFreq, tOnly) < 2;
  const std::vector<int> tLen = tSingle ? std::vector<int>(kNT, 0) : CodeLengths(tFreq);
  const std::vector<unsigned> tCode = Codes(tLen), cCode = Codes(cLen), pCode = Codes(pLen);

  // The block's symbol count comes first in 16 bits; the clamp in Lh5EncodeStream keeps it at or
  // below 65535.
  w.Put(static_cast<unsigned>(symbols.size()), 16);
  PutPtTable(w, tLen, 5, 3, tSingle, tOnly);
  if (cSingle) {
    w.Put(0, 9);
    w.Put(static_cast<unsigned>(cOnly), 9);
  } else {
    int n = kNC;
    while (n > 0 && cLen[static_cast<std::size_t>(n - 1)] == 0) --n;
    w.Put(static_cast<unsigned>(n), 9);
    for (const TLenSym& s : cLenSyms) {
      // A code-length symbol whose length is 0 (single-code case) costs no bits here; only its
      // extra bits go out.
      w.Put(tCode[static_cast<std::size_t>(s.t)], tLen[static_cast<std::size_t>(s.t)]);
      if (s.bits > 0) w.Put(static_cast<unsigned>(s.extra), s.bits);
    }
  }
  PutPtTable(w, pLen, 4, -1, pSingle, pOnly);

  for (const TSymbol& s : symbols) {
    // With the single-code literal form, cLen is 0 and each literal or length is written with no
    // bits.
    w.Put(cCode[static_cast<std::size_t>(s.c)], cLen[static_cast<std::size_t>(s.c)]);
    if (s.c >= 256) {
      const int value = s.dist - 1;
      const int ps = PositionSymbol(value);
      w.Put(pCode[static_cast<std::size_t>(ps)], pLen[static_cast<std::size_t>(ps)]);
      // Position symbols 0 and 1 stand for values 0 and 1 exactly; for larger ones the top bit is
      // implied and the ps - 1 lower bits follow. Distance 6 gives value 5 = 101, symbol 3, extra
      // bits 01.
      if (ps > 1) w.Put(static_cast<unsigned>(value - (1 << (ps - 1))), ps - 1);
    }
  }
}

}  // namespace

std::string Lh5EncodeStream(std::string_view data, const TLh5EncodeOptions& options) {
  // The window stops at 8191, so distances stay within the 14 position symbols. The block size
  // stops at 65535 to fit the 16-bit block count.
  const int window = std::clamp(options.Window, 1, 8191);
  const int blockSymbols = std::clamp(options.BlockSymbols, 1, 65535);
  TBitWriter w;
  std::vector<TSymbol> block;
  const auto* p = reinterpret_cast<const std::uint8_t*>(data.data());
  const std::size_t n = data.size();
  constexpr int kHashSize = 1 << 15;
  std::vector<int> head(kHashSize, -1), prev(n, -1);
  auto hash = [&](std::size_t i) { return ((p[i] << 10) ^ (p[i + 1] << 5) ^ p[i + 2]) & (kHashSize - 1); };
  auto insert = [&](std::size_t i) {
    // A position needs three bytes to hash, so the last two bytes are never entered into the
    // chains.
    if (i + 2 >= n) return;
    const int h = hash(i);
    prev[i] = head[static_cast<std::size_t>(h)];
    head[static_cast<std::size_t>(h)] = static_cast<int>(i);
  };
  std::size_t i = 0;
  while (i < n) {
    int bestLen = 0, bestDist = 0;
    if (!options.LiteralsOnly && i + 2 < n) {
      int cand = head[static_cast<std::size_t>(hash(i))];
      // Chains run from the newest position backward, so once one candidate is beyond the window
      // the rest are too; at most 32 are tried.
      for (int tries = 0; cand >= 0 && tries < 32; ++tries, cand = prev[static_cast<std::size_t>(cand)]) {
        const int dist = static_cast<int>(i) - cand;
        if (dist > window) break;
        int len = 0;
        const int most = static_cast<int>(std::min<std::size_t>(256, n - i));
        while (len < most && p[static_cast<std::size_t>(cand) + static_cast<std::size_t>(len)] == p[i + static_cast<std::size_t>(len)]) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestDist = dist;
          if (len == 256) break;
        }
      }
    }
    if (bestLen >= 3) {
      block.push_back({bestLen + 253, bestDist});
      // Every byte a match covers enters the hash chains, so later matches can start inside it.
      for (int k = 0; k < bestLen; ++k) insert(i + static_cast<std::size_t>(k));
      i += static_cast<std::size_t>(bestLen);
    } else {
      block.push_back({p[i], 0});
      insert(i);
      ++i;
    }
    if (static_cast<int>(block.size()) == blockSymbols) {
      PutBlock(w, block);
      block.clear();
    }
  }
  if (!block.empty()) PutBlock(w, block);
  return w.Finish();
}

std::string Lh5EncodeFile(std::string_view data, const TLh5EncodeOptions& options) {
  const std::uint32_t size = static_cast<std::uint32_t>(data.size());
  std::string out;
  // The size goes in little-endian order and is cut to 32 bits, the same form as Size32 in the
  // decoder tests.
  for (int k = 0; k < 4; ++k) out += static_cast<char>((size >> (8 * k)) & 0xFF);
  return out + Lh5EncodeStream(data, options);
}

std::string Lh5Archive(std::string_view name, std::string_view original, std::string_view stream) {
  // CRC-16 with the reflected 0xA001 polynomial, taken over the original bytes, as LHA headers
  // carry.
  std::uint16_t crc = 0;
  for (unsigned char c : original) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
  }
  auto le32 = [](std::uint32_t v) {
    std::string s;
    for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
    return s;
  };
  std::string body = "-lh5-";
  body += le32(static_cast<std::uint32_t>(stream.size()));
  body += le32(static_cast<std::uint32_t>(original.size()));
  body += le32(0x5A210000u);  // an MS-DOS date and time in 2025
  body += static_cast<char>(0x20);
  body += static_cast<char>(0);  // header level 0
  body += static_cast<char>(name.size());
  body += name;
  body += static_cast<char>(crc & 0xFF);
  body += static_cast<char>(crc >> 8);
  // The header checksum is the byte sum of the body modulo 256, and the size byte before it counts
  // the body alone, so the body must stay under 256 bytes.
  unsigned sum = 0;
  for (unsigned char c : body) sum += c;
  std::string out;
  out += static_cast<char>(body.size());
  out += static_cast<char>(sum & 0xFF);
  out += body;
  out += stream;
  out += '\0';  // end of the archive
  return out;
}
