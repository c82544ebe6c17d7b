/*
 * Decodes LH5 data (an 8192-byte sliding window, with blocks of canonical prefix codes) through a
 * pull interface. TState reads source bytes through a caller's callback into a 16-bit bit window.
 * It rebuilds its three codes at the start of each block and writes decoded bytes into text, which
 * serves as both the output chunk and the match window. Next hands out one chunk at a time and
 * keeps failing once a table check has failed. LH5DecodeBytes and LH5DecodeFile read a four-byte
 * output size, bound it, then pull chunks until that many bytes are out.
 */
#include "project/containers/lh5_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/vcl/classes.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace {

// The method's parameters.
constexpr int kDicBit = 13;
constexpr int kDicSize = 1 << kDicBit;  // 8192
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
// 256 literal bytes, then one symbol per match length from kThreshold to kMaxMatch: 256 + 254 =
// 510.
constexpr int kNC = 255 + kMaxMatch + 2 - kThreshold;  // 510 literals and lengths
constexpr int kCBit = 9;
// Position symbol j stands for distances of j significant bits; 0 through 13 need 14 symbols.
constexpr int kNP = kDicBit + 1;  // 14 position codes
constexpr int kNT = 16 + 3;       // 19 code-length codes
constexpr int kPBit = 4;
constexpr int kTBit = 5;
constexpr int kNPT = kNT;
constexpr int kMaxCodeLength = 16;
// Source bytes are taken from the callback at most this many at a time.
constexpr std::size_t kReadBlock = 8192;

// A table failed its checks: the stream is corrupt.
struct TCorrupt {};

}  // namespace

// Holds everything a decode needs across Next calls: the source position, the bit window, the
// three codes of the current block, the window, and a match cut off between calls.
struct TLh5Decoder::TState {
  TReader read;
  // Caps reads at the announced source size, so the callback is never asked for bytes beyond it.
  std::int64_t remaining = 0;  // source bytes not yet taken
  std::array<std::uint8_t, kReadBlock> in{};
  std::size_t inPos = 0, inLen = 0;

  // The next 16 source bits, most significant first; subbitbuf holds the current source byte, and
  // bitcount is how many of its low bits have not yet entered bitbuf.
  std::uint16_t bitbuf = 0;
  unsigned subbitbuf = 0;
  int bitcount = 0;

  std::array<std::uint8_t, kNC> cLen{};
  std::array<std::uint8_t, kNPT> ptLen{};
  // Direct lookup by the first 12 bits for the literal/length code and the first 8 bits for the
  // code-length and position codes: 1 << tablebits entries each.
  std::array<std::uint16_t, 4096> cTable{};
  std::array<std::uint16_t, 256> ptTable{};
  // Tree nodes beyond the lookup tables, one pair of arrays per table so that
  // building one never touches the other's.
  std::array<std::uint16_t, 2 * kNC> cLeft{}, cRight{};
  // Nodes are numbered from the code's symbol count upward, so an entry below the count is a
  // symbol and one at or above it is a node.
  std::array<std::uint16_t, 2 * kNPT> ptLeft{}, ptRight{};

  std::uint32_t blocksize = 0;
  std::array<std::uint8_t, kDicSize> text{};
  int pending = 0;        // bytes of a match not yet copied
  unsigned matchFrom = 0;  // where they come from in the window
  bool failed = false;

  int NextSourceByte() {
    if (remaining <= 0) return -1;
    if (inPos == inLen) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(remaining, kReadBlock));
      inLen = read ? read(in.data(), want) : 0;
      inPos = 0;
      if (inLen == 0) {
        remaining = 0;  // the source ended before its announced size: zero bits follow
        return -1;
      }
    }
    --remaining;
    return in[inPos++];
  }

  // Shifts n bits out of the window and n new bits in.
  void FillBuf(int n) {
    bitbuf = static_cast<std::uint16_t>(bitbuf << n);
    // When the current byte has fewer unused bits than asked for, its remaining bits are placed
    // and the next byte is taken, zero once the source has ended.
    while (n > bitcount) {
      n -= bitcount;
      bitbuf = static_cast<std::uint16_t>(bitbuf | (subbitbuf << n));
      const int byte = NextSourceByte();
      subbitbuf = byte < 0 ? 0u : static_cast<unsigned>(byte);
      bitcount = 8;
    }
    // The byte's bits already in bitbuf line up again after the shift, so or-ing the byte shifted
    // by the new bitcount adds only the newly taken bits.
    bitcount -= n;
    bitbuf = static_cast<std::uint16_t>(bitbuf | (subbitbuf >> bitcount));
  }

  unsigned GetBits(int n) {
    // DecodeP asks for 0 bits when j is 1; the answer is then 0.
    const unsigned x = n == 0 ? 0u : static_cast<unsigned>(bitbuf >> (16 - n));
    FillBuf(n);
    return x;
  }

  // Builds the lookup table and the tree extension of a canonical code from
  // its code lengths; the lengths must fill the code space exactly.
  template <std::size_t N, std::size_t T, std::size_t M>
  static void MakeTable(int nchar, const std::array<std::uint8_t, N>& bitlen, int tablebits,
                        std::array<std::uint16_t, T>& table, std::array<std::uint16_t, M>& left,
                        std::array<std::uint16_t, M>& right) {
    std::uint32_t count[17] = {};
    std::uint32_t weight[17] = {};
    std::uint32_t start[18] = {};
    for (int i = 0; i < nchar; ++i) {
      if (bitlen[static_cast<std::size_t>(i)] > kMaxCodeLength) throw TCorrupt{};
      ++count[bitlen[static_cast<std::size_t>(i)]];
    }
    start[1] = 0;
    // start[i] is the first code of length i, scaled to 16 bits, and each code of length i takes
    // 2^(16 - i) of the 65536 slots. Example: two symbols of length 1 give start[2] = 65536, and
    // with no longer codes start[17] = 65536, which passes.
    for (int i = 1; i <= 16; ++i) start[i + 1] = start[i] + (count[i] << (16 - i));
    // A sum below 65536 leaves codes unassigned and one above it overlaps codes; either way the
    // table is corrupt. Symbols of length 0 fall in count[0] and take no space.
    if (start[17] != (1u << 16)) throw TCorrupt{};

    const int jutbits = 16 - tablebits;
    int i = 1;
    for (; i <= tablebits; ++i) {
      // Codes no longer than the table width are rescaled to table slots: a code of length i fills
      // 2^(tablebits - i) consecutive entries.
      start[i] >>= jutbits;
      weight[i] = 1u << (tablebits - i);
    }
    for (; i <= 16; ++i) weight[i] = 1u << (16 - i);

    const std::uint32_t tableSize = 1u << tablebits;
    // k0 is the first slot past all short codes; the long codes share the slots from there, which
    // start at 0, meaning no tree node yet.
    std::uint32_t k0 = start[tablebits + 1] >> jutbits;
    if (k0 != (1u << 16)) {
      while (k0 < tableSize) table[k0++] = 0;
    }

    std::uint32_t avail = static_cast<std::uint32_t>(nchar);
    // The code bit just below the table's bits, in 16-bit form; k shifts left under it at each
    // tree level.
    const std::uint32_t mask = 1u << (15 - tablebits);
    for (int ch = 0; ch < nchar; ++ch) {
      const int len = bitlen[static_cast<std::size_t>(ch)];
      if (len == 0) continue;
      const std::uint32_t nextcode = start[len] + weight[len];
      if (len <= tablebits) {
        if (nextcode > tableSize) throw TCorrupt{};
        // Every slot whose prefix is this code gets the symbol, so a lookup by the first tablebits
        // bits finds it whatever bits follow.
        for (std::uint32_t j = start[len]; j < nextcode; ++j) table[j] = static_cast<std::uint16_t>(ch);
      } else {
        std::uint32_t k = start[len];
        if ((k >> jutbits) >= tableSize) throw TCorrupt{};
        std::uint16_t* p = &table[k >> jutbits];
        for (int n = len - tablebits; n != 0; --n) {
          if (*p == 0) {
            // avail starts at nchar, so node numbers never collide with symbols, and it must stay
            // below the array size.
            if (avail >= M) throw TCorrupt{};
            right[avail] = left[avail] = 0;
            *p = static_cast<std::uint16_t>(avail++);
          }
          if (*p >= M) throw TCorrupt{};
          p = (k & mask) != 0 ? &right[*p] : &left[*p];
          k <<= 1;
        }
        *p = static_cast<std::uint16_t>(ch);
      }
      // The next symbol of the same length takes the following code, which makes the code
      // canonical.
      start[len] = nextcode;
    }
  }

  // Follows the tree below a table entry, from the bit under `mask`.
  template <std::size_t M>
  unsigned Walk(unsigned j, unsigned limit, unsigned mask, const std::array<std::uint16_t, M>& left,
                const std::array<std::uint16_t, M>& right) const {
    // Entries below limit are symbols; at or above it they are nodes, whose branch is picked by
    // the next bit of bitbuf. A mask that runs to 0 means a code longer than 16 bits.
    while (j >= limit) {
      if (mask == 0 || j >= M) throw TCorrupt{};
      j = (bitbuf & mask) != 0 ? right[j] : left[j];
      mask >>= 1;
    }
    return j;
  }

  void ReadPtLen(int nn, int nbit, int special) {
    const int n = static_cast<int>(GetBits(nbit));
    if (n > nn) throw TCorrupt{};
    // A count of 0 means a single symbol, read next: every table entry names it, and its length of
    // 0 makes each decode consume no bits.
    if (n == 0) {
      const unsigned c = GetBits(nbit);
      if (c >= static_cast<unsigned>(nn)) throw TCorrupt{};
      ptLen.fill(0);
      ptTable.fill(static_cast<std::uint16_t>(c));
      return;
    }
    int i = 0;
    while (i < n) {
      // Lengths 0 to 6 are read as three bits; 7 means 7 plus one for each following 1 bit, ended
      // by a 0. Example: 111 then 1, 1, 0 gives 9 and takes 3 + 2 + 1 = 6 bits, which is c - 3.
      int c = bitbuf >> 13;
      if (c == 7) {
        unsigned mask = 1u << 12;
        while ((mask & bitbuf) != 0) {
          mask >>= 1;
          ++c;
        }
        if (c > kMaxCodeLength) throw TCorrupt{};
      }
      FillBuf(c < 7 ? 3 : c - 3);
      ptLen[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(c);
      // For the code-length code (special 3), a two-bit count of zero lengths follows the third
      // length; the position code passes -1, which no index reaches.
      if (i == special) {
        int zeros = static_cast<int>(GetBits(2));
        if (i + zeros > nn) throw TCorrupt{};
        while (--zeros >= 0) ptLen[static_cast<std::size_t>(i++)] = 0;
      }
    }
    while (i < kNPT) ptLen[static_cast<std::size_t>(i++)] = 0;
    MakeTable(nn, ptLen, 8, ptTable, ptLeft, ptRight);
  }

  void ReadCLen() {
    const int n = static_cast<int>(GetBits(kCBit));
    if (n > kNC) throw TCorrupt{};
    if (n == 0) {
      const unsigned c = GetBits(kCBit);
      if (c >= static_cast<unsigned>(kNC)) throw TCorrupt{};
      cLen.fill(0);
      cTable.fill(static_cast<std::uint16_t>(c));
      return;
    }
    int i = 0;
    while (i < n) {
      // Each code-length symbol is decoded with the code built by the block's first ReadPtLen.
      unsigned c = Walk(ptTable[bitbuf >> 8], kNT, 1u << 7, ptLeft, ptRight);
      FillBuf(ptLen[c]);
      if (c <= 2) {
        // Symbols 0 to 2 encode runs of zero lengths: one zero, 3 to 18 zeros from four bits, or
        // 20 to 531 from nine bits; a symbol c above 2 is a length of c - 2, so 5 gives 3.
        int zeros = c == 0 ? 1 : (c == 1 ? static_cast<int>(GetBits(4)) + 3 : static_cast<int>(GetBits(kCBit)) + 20);
        if (i + zeros > kNC) throw TCorrupt{};
        while (--zeros >= 0) cLen[static_cast<std::size_t>(i++)] = 0;
      } else {
        cLen[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(c - 2);
      }
    }
    while (i < kNC) cLen[static_cast<std::size_t>(i++)] = 0;
    MakeTable(kNC, cLen, 12, cTable, cLeft, cRight);
  }

  unsigned DecodeC() {
    // A new block gives its symbol count, then the code-length code, then the literal/length
    // lengths decoded with it, then the position code. The position code reuses ptLen and ptTable,
    // so this order is required.
    if (blocksize == 0) {
      blocksize = GetBits(16);
      ReadPtLen(kNT, kTBit, 3);
      ReadCLen();
      ReadPtLen(kNP, kPBit, -1);
    }
    --blocksize;  // a block count of 0 wraps, as the method's reader does
    // cTable is indexed by the top 12 bits; the bit under 1 << 3 is the 13th, where the tree walk
    // resumes.
    const unsigned j = Walk(cTable[bitbuf >> 4], kNC, 1u << 3, cLeft, cRight);
    FillBuf(cLen[j]);
    return j;
  }

  unsigned DecodeP() {
    unsigned j = Walk(ptTable[bitbuf >> 8], kNP, 1u << 7, ptLeft, ptRight);
    FillBuf(ptLen[j]);
    // Symbol j above 0 is a distance of j bits with its top bit implied: j = 3 reads two more bits
    // and gives 4 to 7.
    if (j != 0) j = (1u << (j - 1)) + GetBits(static_cast<int>(j - 1));
    return j;
  }

  // Fills text[0, count) from the stream; the window is the output buffer.
  void Decode(int count) {
    int r = 0;
    // A match cut off at the end of the previous chunk is finished first.
    while (pending > 0) {
      --pending;
      text[static_cast<std::size_t>(r)] = text[matchFrom];
      matchFrom = (matchFrom + 1) & (kDicSize - 1);
      if (++r == count) return;
    }
    for (;;) {
      const unsigned c = DecodeC();
      if (c <= 255) {
        text[static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(c);
        if (++r == count) return;
      } else {
        // Symbols 256 to 509 give lengths kThreshold to kMaxMatch: 256 gives 3 and 509 gives 256.
        pending = static_cast<int>(c) - (256 - kThreshold);
        // The distance counts back from the byte before r, wrapping in the window. This holds
        // across chunks because the callers below ask for kDicSize bytes each time but the last,
        // so r equals the output position modulo kDicSize and the previous chunk's bytes stay in
        // place until overwritten.
        matchFrom = (static_cast<unsigned>(r) - DecodeP() - 1) & (kDicSize - 1);
        while (pending > 0) {
          --pending;
          text[static_cast<std::size_t>(r)] = text[matchFrom];
          matchFrom = (matchFrom + 1) & (kDicSize - 1);
          if (++r == count) return;
        }
      }
    }
  }
};

TLh5Decoder::TLh5Decoder(TReader read, std::int64_t sourceBytes) : s_(std::make_unique<TState>()) {
  s_->read = std::move(read);
  // A negative size is read as an empty source.
  s_->remaining = sourceBytes < 0 ? 0 : sourceBytes;
  // Primes the bit window with the first 16 source bits before any symbol is read.
  s_->FillBuf(16);
}

TLh5Decoder::~TLh5Decoder() = default;

const std::uint8_t* TLh5Decoder::Next(int count) {
  // Once a table has failed, the state is part-way through a block, so every later call fails too;
  // count may not exceed the window, which is also the output buffer.
  if (s_->failed || count < 1 || count > kDicSize) return nullptr;
  try {
    s_->Decode(count);
  } catch (const TCorrupt&) {
    s_->failed = true;
    return nullptr;
  }
  // The bytes are valid until the next call, which overwrites the window.
  return s_->text.data();
}

namespace {

std::uint32_t ReadSize(const std::uint8_t* p) {
  // The four bytes are little-endian.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// What a stream of that many bytes may announce.
std::int64_t Allowance(std::int64_t streamBytes) {
  // Bounds the announced size by what the stream could yield, so a short file cannot make the
  // callers reserve or write a huge output.
  return std::max(kLh5MinAllowance, streamBytes * kLh5MaxExpansion);
}

}  // namespace

bool LH5DecodeBytes(std::string_view file, std::string& out, std::int64_t limit) {
  out.clear();
  if (file.size() < 4) return false;
  const std::int64_t size = ReadSize(reinterpret_cast<const std::uint8_t*>(file.data()));
  const std::string_view stream = file.substr(4);
  // Both bounds are checked before out.reserve, so an announced size never sizes memory beyond
  // limit.
  if (size > limit || size > Allowance(static_cast<std::int64_t>(stream.size()))) return false;
  std::size_t at = 0;
  TLh5Decoder decoder(
      [&](std::uint8_t* buffer, std::size_t want) {
        // at never passes stream.size(), so the difference cannot wrap.
        const std::size_t n = std::min(want, stream.size() - at);
        std::memcpy(buffer, stream.data() + at, n);
        at += n;
        return n;
      },
      static_cast<std::int64_t>(stream.size()));
  out.reserve(static_cast<std::size_t>(size));
  for (std::int64_t done = 0; done < size;) {
    const int n = static_cast<int>(std::min<std::int64_t>(size - done, kDicSize));
    const std::uint8_t* chunk = decoder.Next(n);
    if (chunk == nullptr) {
      // A partial result is not left in out.
      out.clear();
      return false;
    }
    out.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
    done += n;
  }
  return true;
}

bool LH5DecodeFile(const std::string& sourceName, const std::string& targetName, const TLh5Progress* progress) {
  if (!FileExists(sourceName)) return false;
  try {
    TFileStream source(sourceName, fmOpenRead);
    const std::int64_t total = source.Size();
    std::uint8_t header[4];
    if (total < 4 || source.Read(header, 4) != 4) return false;
    const std::int64_t size = ReadSize(header);
    if (size > Allowance(total - 4)) return false;
    const std::int64_t free = FreeDiskSpace(ExtractFilePath(ExpandFileName(targetName)));
    // A negative answer from FreeDiskSpace skips the test.
    if (free >= 0 && size > free) return false;

    TFileStream target(targetName, fmCreate);
    // Progress receives the total first, then the count of bytes written after each chunk.
    if (progress != nullptr && progress->Start) progress->Start(size);
    TLh5Decoder decoder(
        [&source](std::uint8_t* buffer, std::size_t want) {
          const std::int64_t n = source.Read(buffer, static_cast<std::int64_t>(want));
          return n > 0 ? static_cast<std::size_t>(n) : std::size_t{0};
        },
        total - 4);
    for (std::int64_t done = 0; done < size;) {
      const int n = static_cast<int>(std::min<std::int64_t>(size - done, kDicSize));
      const std::uint8_t* chunk = decoder.Next(n);
      if (chunk == nullptr) return false;
      target.WriteBuffer(chunk, n);
      done += n;
      if (progress != nullptr && progress->Step) progress->Step(done);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
