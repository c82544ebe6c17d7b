#include "common/checkers.h"
#include "project/containers/lh5_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "common/test_support.h"
#include "lh5_encoder.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace {

std::string Size32(std::uint32_t n) {
  std::string s;
  for (int k = 0; k < 4; ++k) s += static_cast<char>((n >> (8 * k)) & 0xFF);
  return s;
}

// Bits written most significant first, as the method reads them.
class TBits {
 public:
  TBits& Put(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      acc_ = static_cast<unsigned char>((acc_ << 1) | ((value >> i) & 1u));
      if (++n_ == 8) {
        out_ += static_cast<char>(acc_);
        acc_ = 0;
        n_ = 0;
      }
    }
    return *this;
  }
  std::string Bytes() const {
    std::string out = out_;
    if (n_ > 0) out += static_cast<char>(acc_ << (8 - n_));
    return out;
  }

 private:
  std::string out_;
  unsigned char acc_ = 0;
  int n_ = 0;
};

std::string Text(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  static const char* const words[] = {"rubrique ", "projet ", "Varnel ", "aide ", "<<JMP(x,y)>> ", "\r\n", "é"};
  std::string s;
  while (s.size() < n) s += words[rng() % 7];
  s.resize(n);
  return s;
}

std::string Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

}  // namespace

// Whatever the data and however it is cut into blocks, decoding gives it back.
TEST(Lh5Decoder, DecodesWhatTheEncoderWrote) {
  TLh5EncodeOptions manyBlocks;
  manyBlocks.BlockSymbols = 97;
  TLh5EncodeOptions literals;
  literals.LiteralsOnly = true;
  TLh5EncodeOptions nearWindow;
  nearWindow.Window = 8191;
  std::string topicStore;  // records of 8853 bytes: a text, then zeros
  for (int r = 0; r < 6; ++r) topicStore += Text(300 + 97 * r, r) + std::string(8853 - 300 - 97 * r, '\0');
  const struct {
    const char* what;
    std::string data;
    TLh5EncodeOptions options;
  } cases[] = {
      {"nothing", "", {}},
      {"one byte", "x", {}},
      {"exactly one chunk", Text(8192, 1), {}},
      {"one chunk and a byte", Text(8193, 2), {}},
      {"text", Text(100000, 3), {}},
      {"random bytes", Random(30000, 4), {}},
      {"one byte repeated: a single position code", std::string(70000, 'a'), {}},
      {"one literal only: a single literal code", std::string(500, 'z'), literals},
      {"many small blocks", Text(40000, 5), manyBlocks},
      {"matches reaching back the whole window", Random(8191, 6) + Random(8191, 6), nearWindow},
      {"topic-store records", topicStore, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out;
    ASSERT_TRUE(LH5DecodeBytes(Lh5EncodeFile(c.data, c.options), out, 1 << 30));
    EXPECT_TRUE(out == c.data);
  }
}

// The file decoder writes chunks of 8192 bytes, reporting each.
TEST(Lh5Decoder, DecodesFilesChunkByChunk) {
  TempDir dir;
  const struct {
    std::size_t size;
    std::vector<std::int64_t> steps;
  } cases[] = {{0, {}}, {8192, {8192}}, {8193, {8192, 8193}}, {20000, {8192, 16384, 20000}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string data = Text(c.size, 7);
    WriteBytes(dir / "backup.z01", Lh5EncodeFile(data));
    std::int64_t total = -1;
    std::vector<std::int64_t> steps;
    TLh5Progress progress;
    progress.Start = [&](std::int64_t t) { total = t; };
    progress.Step = [&](std::int64_t p) { steps.push_back(p); };
    ASSERT_TRUE(LH5DecodeFile(dir / "backup.z01", dir / "out.HDT", &progress));
    EXPECT_TRUE(ReadBytes(dir / "out.HDT") == data);
    EXPECT_EQ(total, static_cast<std::int64_t>(c.size));
    EXPECT_EQ(steps, c.steps);
  }
  EXPECT_FALSE(LH5DecodeFile(dir / "absent.z01", dir / "out2.HDT"));
  EXPECT_FALSE(FileExists(dir / "out2.HDT"));
  WriteBytes(dir / "short.z01", "\x05\x00");
  EXPECT_FALSE(LH5DecodeFile(dir / "short.z01", dir / "out3.HDT"));
}

// A source shorter than it announces goes on with zero bits: with no stream
// at all, those read as a block of zero bytes.
TEST(Lh5Decoder, ShortSourceDecodesZeroBits) {
  std::string out;
  ASSERT_TRUE(LH5DecodeBytes(Size32(1000), out, 1 << 20));
  EXPECT_EQ(out, std::string(1000, '\0'));
  // A stream cut in its middle still gives its first part whole.
  const std::string data = Text(30000, 8);
  const std::string file = Lh5EncodeFile(data);
  ASSERT_TRUE(LH5DecodeBytes(file.substr(0, file.size() / 2), out, 1 << 20));
  ASSERT_EQ(out.size(), data.size());
  EXPECT_EQ(out.substr(0, 4000), data.substr(0, 4000));
}

// Crafted streams: counts beyond their alphabets, code lengths past 16 bits,
// runs of zeros past the table, codes that do not fill their code space, and
// sizes no stream of that length can hold, are refused.
TEST(Lh5Decoder, RefusesCraftedTables) {
  // A complete code-length code: symbols 3 and 4 (lengths 1 and 2 of the
  // literal code) with one bit each.
  auto codeLengths = [](TBits& b) {
    b.Put(5, 5);  // 5 code-length codes
    b.Put(0, 3).Put(0, 3).Put(0, 3).Put(0, 2).Put(1, 3).Put(1, 3);
  };
  const struct {
    const char* what;
    std::string stream;
  } cases[] = {
      {"code-length count over 19", TBits().Put(1, 16).Put(20, 5).Bytes()},
      {"single code-length code outside its alphabet", TBits().Put(1, 16).Put(0, 5).Put(19, 5).Bytes()},
      {"code length of 17 bits", TBits().Put(1, 16).Put(1, 5).Put(7, 3).Put(0x3FF, 10).Put(0, 1).Bytes()},
      {"literal count over 510",
       [&] {
         TBits b;
         b.Put(1, 16);
         codeLengths(b);
         b.Put(511, 9);
         return b.Bytes();
       }()},
      {"single literal code outside its alphabet",
       [&] {
         TBits b;
         b.Put(1, 16);
         codeLengths(b);
         b.Put(0, 9).Put(510, 9);
         return b.Bytes();
       }()},
      {"literal code not filling its code space",
       [&] {
         TBits b;
         b.Put(1, 16);
         codeLengths(b);
         b.Put(1, 9).Put(0, 1);  // one literal of length 1: half the code space
         return b.Bytes();
       }()},
      {"position count over 14",
       [&] {
         TBits b;
         b.Put(1, 16);
         codeLengths(b);
         b.Put(0, 9).Put(65, 9);  // every symbol the literal 'A'
         b.Put(15, 4);
         return b.Bytes();
       }()},
      {"run of zero lengths past the literals",
       [] {
         TBits b;
         b.Put(1, 16);
         // Code-length code: symbols 2 (a run of 20 + 9 bits) and 3, one bit each.
         b.Put(4, 5).Put(0, 3).Put(0, 3).Put(1, 3).Put(0, 2).Put(1, 3);
         b.Put(510, 9);
         for (int i = 0; i < 2; ++i) b.Put(0, 1).Put(511, 9);  // 2 x 531 zeros
         return b.Bytes();
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "old";
    EXPECT_FALSE(LH5DecodeBytes(Size32(100) + c.stream, out, 1 << 20));
    EXPECT_TRUE(out.empty());
  }
  // A size beyond what the stream could hold, or beyond the caller's limit.
  std::string out;
  EXPECT_FALSE(LH5DecodeBytes(Size32(0xFFFFFFFFu) + std::string(10, '\0'), out, std::int64_t{1} << 40));
  EXPECT_FALSE(LH5DecodeBytes(Lh5EncodeFile(Text(5000, 9)), out, 4999));
  TempDir dir;
  WriteBytes(dir / "big.z01", Size32(0xFFFFFFFFu) + std::string(10, '\0'));
  EXPECT_FALSE(LH5DecodeFile(dir / "big.z01", dir / "big.HDT"));
  EXPECT_FALSE(FileExists(dir / "big.HDT"));
}

// An independent reader decodes the same streams: each wrapped in a one-file
// ".lzh" archive, lhasa extracts the original bytes.
TEST(Lh5Decoder, LhasaReadsTheSameStreams) {
  if (std::system("command -v lha >/dev/null 2>&1") != 0) VARNEL_CHECKER_MISSING() << "lhasa (lha) is not installed";
  TempDir dir;
  TLh5EncodeOptions blocks;
  blocks.BlockSymbols = 500;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"texte.bin", Text(50000, 10)}, {"hasard.bin", Random(20000, 11)}, {"uns.bin", std::string(30000, 'a')}};
  for (const auto& [name, data] : files) {
    const std::string stream = Lh5EncodeStream(data, name == "texte.bin" ? blocks : TLh5EncodeOptions{});
    WriteBytes(dir / (name + ".lzh"), Lh5Archive(name, data, stream));
    std::string ours;
    ASSERT_TRUE(LH5DecodeBytes(Size32(static_cast<std::uint32_t>(data.size())) + stream, ours, 1 << 20));
    EXPECT_TRUE(ours == data);
    ForceFolder(dir / ("x-" + name));
    const std::string command = "cd '" + dir / ("x-" + name) + "' && lha -xq '../" + name + ".lzh' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << name;
    EXPECT_TRUE(ReadBytes(dir / ("x-" + name + "/" + name)) == data) << name;
  }
}
