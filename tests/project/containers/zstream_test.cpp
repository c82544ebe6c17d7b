/*
 * Tests the zlib wrapper, the bounded inflater, the typed variable arrays and the element name
 * conversions against one another and against zlib itself. Most zstream checks round-trip data
 * through the two helpers below, so one Tzstream compresses and another inflates. The
 * damaged-stream test pits InflateZlibBounded against ZlibReference, a raw zlib inflate over the
 * same bytes and limit, on hundreds of randomly damaged streams. The VarArray tests drive
 * TVarArray through SetCount and check capacity, the data pointer, element hooks, sorting and
 * stream transfer.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "project/containers/element_names.h"
#include "project/containers/var_array.h"
#include "project/containers/zstream.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {
// Compresses the whole string through a Tzstream into a memory stream and returns the packed
// bytes.
std::string Deflate(const std::string& plain) {
  Tzstream z;
  TMemoryStream src(plain), dst;
  z.CompressStream(src, dst);
  return dst.Bytes();
}

// Any error raised by DecompressStream reaches the caller; tests that expect a failure call the
// Tzstream directly.
std::string InflateStream(const std::string& packed) {
  Tzstream z;
  TMemoryStream src(packed), dst;
  z.DecompressStream(src, dst);
  return dst.Bytes();
}

// Builds exactly n bytes from seven words picked by the seeded generator, so each seed always
// gives the same text, with line ends, bytes above 0x7F and zero bytes mixed in.
std::string MixedText(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  const char* words[] = {"rubrique ", "<<FNT(Arial,10)>>", "texte\r\n", "é", "lien ", "\x80", "\0"};
  while (s.size() < n) {
    const char* w = words[rng() % 7];
    // The last word is a lone zero byte; strlen would give 0 for it, so its length is forced to 1.
    s.append(w, w[0] == 0 ? 1 : std::strlen(w));
  }
  // The last word appended can run past n, so the text is cut back to exactly n bytes.
  s.resize(n);
  return s;
}

// Each byte is the low byte of one generator draw, which gives input that barely compresses.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}
}  // namespace

TEST(Zstream, EmptyStreamIsEightFixedBytes) {
  const std::string packed = Deflate("");
  // The exact bytes fix the header, the empty final block and the trailer the wrapper writes for
  // no input.
  EXPECT_EQ(packed, std::string("\x78\xDA\x03\x00\x00\x00\x00\x01", 8));
  EXPECT_EQ(InflateStream(packed), "");
}

TEST(Zstream, RoundTripsAndAlwaysStartsWith78DA) {
  const std::vector<std::string> inputs = {
      "a", "abc\r\n", std::string(100000, 'x'), MixedText(300000, 1), RandomBytes(70000, 2), std::string("\0\0\xFF", 3)};
  for (const auto& in : inputs) {
    const std::string packed = Deflate(in);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0xDA);
    EXPECT_EQ(InflateStream(packed), in);
  }
}

TEST(Zstream, CompressStreamTakesTheWholeSourceFromItsStart) {
  Tzstream z;
  TMemoryStream src(std::string("hello")), dst;
  // The source is left at position 3, yet all five bytes come back below, so compression reads the
  // source from its start.
  src.SetPosition(3);
  // The target now stands at position 4, so the packed stream follows "HEAD" rather than
  // overwriting it.
  dst.WriteString("HEAD");  // written after what the target holds
  z.CompressStream(src, dst);
  EXPECT_EQ(dst.Bytes().substr(0, 4), "HEAD");
  EXPECT_EQ(InflateStream(dst.Bytes().substr(4)), "hello");
}

TEST(Zstream, DecompressStreamRaisesOnCorruptOrCutData) {
  const std::string good = Deflate(MixedText(20000, 3));
  std::string corrupt = good;
  // Two neighbouring bytes in the middle are changed, which zlib catches either as bad data or
  // through the checksum.
  corrupt[good.size() / 2] ^= 0x55;
  corrupt[good.size() / 2 + 1] ^= 0x33;
  const std::vector<std::string> bad = {
      "not a zlib stream", good.substr(0, good.size() / 2), good.substr(0, 2), corrupt, std::string()};
  for (const auto& b : bad) {
    Tzstream z;
    TMemoryStream src(b), dst;
    EXPECT_THROW(z.DecompressStream(src, dst), EDecompressionError) << b.size();
  }
}

// CompressText turns a bare LF or a bare CR into CRLF and ends the last line with CRLF, but does
// not double a CRLF already there.
TEST(Zstream, CompressTextEndsEveryLineWithCrLf) {
  struct Case {
    std::string text, plain;
  } cases[] = {
      {"abc", "abc\r\n"},
      {"a\nb", "a\r\nb\r\n"},
      {"a\rb\r\n", "a\r\nb\r\n"},
      {"\r\n", "\r\n"},
  };
  for (const auto& c : cases) {
    Tzstream z;
    TMemoryStream target;
    z.CompressText(c.text, target);
    EXPECT_FALSE(z.Failed);
    EXPECT_EQ(InflateStream(target.Bytes()), c.plain) << c.text;
  }
  Tzstream z;
  TMemoryStream target(std::string("keep"));
  target.SetPosition(4);
  // Empty text writes nothing at all, not even an empty stream, so "keep" stays the whole target,
  // and it is no failure.
  z.CompressText("", target);
  EXPECT_FALSE(z.Failed);
  EXPECT_EQ(target.Bytes(), "keep");
}

TEST(Zstream, ByteArraysCompressAndFallBackOnFailure) {
  const std::string plain = MixedText(50000, 4);
  TByteVArray bytes;
  bytes.FromString(plain);
  Tzstream z;
  // The array's bytes are replaced in place by the packed stream, which is shorter here because
  // the mixed text repeats its words.
  z.CompressBytes(bytes);
  ASSERT_FALSE(z.Failed);
  EXPECT_LT(bytes.Count(), static_cast<int>(plain.size()));
  EXPECT_EQ(bytes.GetByte(0), 0x78);
  EXPECT_EQ(bytes.GetByte(1), 0xDA);
  z.DecompressBytes(bytes);
  ASSERT_FALSE(z.Failed);
  EXPECT_EQ(bytes.AsString(), plain);

  // Bytes that are no zlib stream: Failed, and the array keeps the caller's copy.
  bytes.FromString("plain words");
  // The array holds bytes that are not a stream, so the call fails through the Failed flag instead
  // of raising, and the array keeps those bytes.
  z.DecompressBytes(bytes);
  EXPECT_TRUE(z.Failed);
  EXPECT_EQ(bytes.AsString(), "plain words");
  // The flag is cleared by the next operation.
  z.CompressBytes(bytes);
  EXPECT_FALSE(z.Failed);
}

// In both directions the callback values never decrease and the last one equals the plain size, so
// decompression reports bytes produced, not bytes read.
TEST(Zstream, ProgressFollowsUncompressedBytes) {
  const std::string plain = MixedText(200000, 5);
  for (bool compress : {true, false}) {
    std::vector<std::int64_t> seen;
    Tzstream z;
    z.SetProgressBar([&](std::int64_t p) { seen.push_back(p); });
    // The source holds the plain text when compressing and its packed form when inflating.
    TMemoryStream src(compress ? plain : Deflate(plain)), dst;
    if (compress)
      z.CompressStream(src, dst);
    else
      z.DecompressStream(src, dst);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), static_cast<std::int64_t>(plain.size()));
  }
}

TEST(Zstream, DecompressFile) {
  TempDir dir;
  const std::string plain = MixedText(100000, 6);
  const std::string packed = Deflate(plain);
  WriteBytes(dir / "a.z", packed);
  Tzstream z;
  z.DecompressFile(dir / "a.z", dir / "a.txt");
  EXPECT_FALSE(z.Failed);
  EXPECT_EQ(ReadBytes(dir / "a.txt"), plain);

  // A missing source fails without creating the target.
  z.DecompressFile(dir / "none.z", dir / "b.txt");
  // The source cannot be opened, so the target is never created.
  EXPECT_TRUE(z.Failed);
  EXPECT_FALSE(FileExists(dir / "b.txt"));

  // A cut source fails and leaves what was inflated.
  WriteBytes(dir / "c.z", packed.substr(0, packed.size() / 2));
  z.DecompressFile(dir / "c.z", dir / "c.txt");
  EXPECT_TRUE(z.Failed);
  ASSERT_TRUE(FileExists(dir / "c.txt"));
  const std::string partial = ReadBytes(dir / "c.txt");
  EXPECT_LT(partial.size(), plain.size());
  // What was written before the cut is a true prefix of the plain text.
  EXPECT_EQ(partial, plain.substr(0, partial.size()));
}

// InflateZlibBounded takes the bytes, their count, the most output allowed and a string to append
// to, and answers true only for a stream that ends within both the input and the limit.
TEST(Zstream, BoundedInflateKeepsToBothLimits) {
  const std::string plain = MixedText(18000, 7);
  const std::string packed = Deflate(plain);
  // The 64 bytes after the stream must be ignored and must not make the call fail.
  std::string area = packed + std::string(64, '\xEE');  // bytes after the stream mean nothing
  const auto* p = reinterpret_cast<const std::uint8_t*>(area.data());
  // The output is appended; a failure leaves what was there.
  std::string out = "avant:";
  // A limit equal to the plain size passes, so output may reach the limit exactly.
  EXPECT_TRUE(InflateZlibBounded(p, area.size(), 18000, out));
  EXPECT_EQ(out, "avant:" + plain);
  out = "avant:";
  // Output one byte beyond the limit, input cut before the end.
  EXPECT_FALSE(InflateZlibBounded(p, area.size(), 17999, out));
  // Cutting 5 bytes removes the 4-byte trailer and at least one byte of deflate data, so the end
  // of the stream is never reached.
  EXPECT_FALSE(InflateZlibBounded(p, packed.size() - 5, 18000, out));
  // Neither failed call added anything to the string.
  EXPECT_EQ(out, "avant:");
  // The trailer is not checked: a stream without it still reads.
  std::string noTrailer = packed;
  // Changing the last byte damages only the trailer checksum.
  noTrailer[noTrailer.size() - 1] ^= 0xFF;
  out.clear();
  EXPECT_TRUE(InflateZlibBounded(reinterpret_cast<const std::uint8_t*>(noTrailer.data()), noTrailer.size(), 18000, out));
  EXPECT_EQ(out, plain);
  // A stream that inflates far beyond its input (a run of one byte) stops at the limit.
  const std::string run = Deflate(std::string(1 << 20, 'z'));
  out.clear();
  // A failure appends nothing, so the string is still empty when the full-size call appends the
  // whole 1 MiB run.
  EXPECT_FALSE(InflateZlibBounded(reinterpret_cast<const std::uint8_t*>(run.data()), run.size(), 100000, out));
  EXPECT_TRUE(InflateZlibBounded(reinterpret_cast<const std::uint8_t*>(run.data()), run.size(), 1 << 20, out));
  EXPECT_EQ(out.size(), 1u << 20);
  // Bad headers: another method, a preset dictionary, a check that fails.
  for (std::string head : {std::string("\x79\xDA", 2), std::string("\x78\xFB", 2), std::string("\x78\xDB", 2)}) {
    // Only the two header bytes are replaced; the deflate data and trailer stay those of the good
    // stream.
    std::string bad = head + packed.substr(2);
    out.clear();
    EXPECT_FALSE(InflateZlibBounded(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size(), 18000, out));
    EXPECT_EQ(out, "");
  }
}

// zlib's raw inflate over the same bytes, with the same limits: the answer the
// bounded inflater must give, whichever decoder it runs first.
bool ZlibReference(const std::string& area, std::size_t limit, std::string& out) {
  z_stream z{};
  // A negative window size makes zlib inflate raw deflate data, neither reading the header nor
  // checking the trailer, so the two header bytes are skipped by hand and fewer than two bytes is
  // a failure.
  if (area.size() < 2 || inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  // One byte of room past the limit lets an overrun show as more than limit bytes produced instead
  // of a full buffer.
  std::string room(limit + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(area.data() + 2));
  z.avail_in = static_cast<uInt>(area.size() - 2);
  z.next_out = reinterpret_cast<Bytef*>(room.data());
  z.avail_out = static_cast<uInt>(room.size());
  // One call with Z_FINISH; any answer but Z_STREAM_END (bad data, input running out or room
  // filled) counts as a failure.
  const int rc = inflate(&z, Z_FINISH);
  const std::size_t produced = room.size() - z.avail_out;
  inflateEnd(&z);
  if (rc != Z_STREAM_END || produced > limit) return false;
  out = room.substr(0, produced);
  return true;
}

TEST(Zstream, BoundedInflateAnswersAsZlibOnDamagedStreams) {
  // Store chunks (18,000 characters at level 9) and a short one, each damaged
  // in many ways: a byte changed, bits flipped, the stream cut or lengthened.
  std::mt19937 rng(19);
  int rejected = 0, accepted = 0;
  for (const std::string& plain : {MixedText(18000, 3), MixedText(18000, 11), std::string("court")}) {
    const std::string packed = Deflate(plain);
    for (int trial = 0; trial < 300; ++trial) {
      std::string area = packed;
      // The damage never falls on the two header bytes, which the reference skips, so both sides
      // see the same changes.
      const std::size_t at = 2 + rng() % (area.size() - 2);
      switch (trial % 4) {
        case 0:
          area[at] = static_cast<char>(rng());
          break;
        case 1:
          area[at] = static_cast<char>(area[at] ^ (1 << (rng() % 8)));
          break;
        case 2:
          // Cutting at `at` keeps at least the two header bytes, as the reference needs.
          area.resize(at);
          break;
        default:
          area.insert(at, 1, static_cast<char>(rng()));
          break;
      }
      // For the long texts the limits are 18000 and 17999, one byte short of the output; for
      // "court" they are 18000 and 4.
      for (std::size_t limit : {std::size_t{18000}, plain.size() - 1}) {
        SCOPED_TRACE(std::to_string(trial) + " at " + std::to_string(at) + " limit " + std::to_string(limit));
        std::string expected, out = "avant:";
        const bool sound = ZlibReference(area, limit, expected);
        ASSERT_EQ(InflateZlibBounded(reinterpret_cast<const std::uint8_t*>(area.data()), area.size(), limit, out), sound);
        // On a failure the string must still read "avant:", with no partial output.
        EXPECT_EQ(out, sound ? "avant:" + expected : "avant:");
        (sound ? accepted : rejected) += 1;
      }
    }
  }
  // Both answers came up often.
  EXPECT_GT(rejected, 200);
  // Both counts must be large, so the damage really produced both answers.
  EXPECT_GT(accepted, 200);
}

// ---------------------------------------------------------------- typed arrays

TEST(VarArray, CapacityFollowsTheGrowthSteps) {
  TVarArray a(4, false);
  EXPECT_EQ(a.Count(), 0);
  // A new array has no storage: capacity -1 and a null data pointer.
  EXPECT_EQ(a.Capacity(), -1);
  EXPECT_EQ(a.Data(), nullptr);
  struct Step {
    int count, capacity;
  } steps[] = {{17, 18}, {100, 104}, {3, 4}, {0, 4}, {1, 4}, {16, 16}, {5000, 5008}, {40000, 40960}};
  for (const auto& s : steps) {
    a.SetCount(s.count);
    EXPECT_EQ(a.Count(), s.count);
    EXPECT_EQ(a.Capacity(), s.capacity) << s.count;
  }
  // A negative count empties the array and frees its storage, back to capacity -1 and null data.
  a.SetCount(-1);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Capacity(), -1);
  EXPECT_EQ(a.Data(), nullptr);

  TByteVArray b(20480);
  EXPECT_EQ(b.Count(), 20480);
  // The byte array rounds 20480 up to 20488, and its Bytes field points at the same storage as
  // Data.
  EXPECT_EQ(b.Capacity(), 20488);
  EXPECT_EQ(b.Bytes, b.Data());
}

TEST(VarArray, DataVariableFollowsReallocation) {
  void* seen = reinterpret_cast<void*>(1);
  TVarArray a(8, false);
  // Registering the variable writes the current pointer into it at once, null for the empty array,
  // and each resize below writes it again.
  a.SetDataVariable(&seen);
  EXPECT_EQ(seen, nullptr);
  for (int n : {1, 50, 3000, 2, 0}) {
    a.SetCount(n);
    EXPECT_EQ(seen, a.Data());
  }
  a.SetCount(-1);
  EXPECT_EQ(seen, nullptr);
}

TEST(VarArray, ManagedElementsAreInitialisedAndFinalised) {
  struct Counting : TVarArray {
    Counting() : TVarArray(2, true) {}
    // Emptying the array here runs the overridden FinalizeElement while the derived part still
    // exists, which a base destructor could not reach.
    ~Counting() override { SetCount(-1); }
    int inits = 0, finals = 0;
    void InitializeElement(void* e) override {
      ++inits;
      std::memset(e, 0xAB, 2);
    }
    void FinalizeElement(void*) override { ++finals; }
  } a;
  a.SetCount(10);
  EXPECT_EQ(a.inits, 10);
  EXPECT_EQ(static_cast<std::uint8_t*>(a.ItemPtr(9))[1], 0xAB);
  a.SetCount(4);
  // Shrinking from 10 to 4 finalizes exactly the 6 elements dropped.
  EXPECT_EQ(a.finals, 6);
  a.SetCount(-1);
  EXPECT_EQ(a.finals, 10);
}

TEST(VarArray, CompareExchangeAndSorts) {
  // Elements of three bytes compared as unsigned bytes, first byte first.
  std::mt19937 rng(9);
  for (int n : {0, 1, 2, 7, 100, 3000}) {
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<std::string> items;
      for (int i = 0; i < n; ++i) {
        std::string e(3, '\0');
        // Random bytes, a rising pattern that wraps past 0xFF, or every byte 0x80, which sorts
        // wrongly if bytes are compared as signed.
        for (auto& c : e) c = static_cast<char>(kind == 0 ? rng() : kind == 1 ? i * 7 : 0x80);
        items.push_back(e);
      }
      for (bool quick : {true, false}) {
        // SimpleSort is run only up to 100 elements.
        if (!quick && n > 100) continue;
        TVarArray a(3, false);
        a.SetCount(n);
        for (int i = 0; i < n; ++i) std::memcpy(a.ItemPtr(i), items[i].data(), 3);
        quick ? a.QuickSort() : a.SimpleSort();
        std::vector<std::string> expect = items;
        std::sort(expect.begin(), expect.end(), [](const std::string& x, const std::string& y) {
          return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                              [](char p, char q) { return static_cast<unsigned char>(p) < static_cast<unsigned char>(q); });
        });
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(std::string(static_cast<char*>(a.ItemPtr(i)), 3), expect[i]) << n << " " << kind << " " << quick;
      }
    }
  }
  TVarArray a(2, false);
  a.SetCount(2);
  std::memcpy(a.ItemPtr(0), "\x01\xFF", 2);
  std::memcpy(a.ItemPtr(1), "\x01\x02", 2);
  // CompareAt gives the difference of the first bytes that differ, read as unsigned: 0xFF minus
  // 0x02 is 253.
  EXPECT_EQ(a.CompareAt(0, 1), 0xFF - 0x02);
  EXPECT_EQ(a.CompareAt(1, 1), 0);
  a.ExchangeAt(0, 1);
  EXPECT_EQ(std::memcmp(a.ItemPtr(0), "\x01\x02", 2), 0);
  EXPECT_EQ(std::memcmp(a.ItemPtr(1), "\x01\xFF", 2), 0);
}

TEST(VarArray, StreamsAndStrings) {
  TVarArray a(4, false);
  TMemoryStream s(std::string("abcdefghij"));  // 10 bytes: two whole elements
  s.SetPosition(7);
  // Though the stream stands at 7, all ten bytes are read from its start, and the two left over
  // after two whole 4-byte elements are dropped.
  a.LoadFromStream(s);
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(std::string(static_cast<char*>(a.Data()), 8), "abcdefgh");
  TMemoryStream out(std::string("XY"));
  out.SetPosition(2);
  // Saving writes at the target's position, after "XY".
  a.SaveToStream(out);
  EXPECT_EQ(out.Bytes(), "XYabcdefgh");

  TByteVArray b;
  // The embedded zero byte is kept as an element.
  b.FromString(std::string("a\0b", 3));
  EXPECT_EQ(b.Count(), 3);
  EXPECT_EQ(b.GetByte(1), 0);
  b.SetByte(1, 'z');
  EXPECT_EQ(b.AsString(), "azb");
  b.FromString("");
  EXPECT_EQ(b.AsString(), "");
}

TEST(ElementNames, AnsiAndWide) {
  const std::string name = "Éléments €"_a;
  int bytes = -1;
  auto wide = AnsiToWideName(name, bytes);
  // The count is two bytes per character, with the terminator at index name.size() not counted.
  EXPECT_EQ(bytes, static_cast<int>(name.size() * 2));
  EXPECT_EQ(wide[0], u'É');
  EXPECT_EQ(wide[9], u'€');
  EXPECT_EQ(wide[name.size()], u'\0');
  EXPECT_EQ(WideToAnsiName(std::u16string(wide.get())), name);
  // The conversion stops at an embedded zero, and a character with no single-byte form comes out
  // as "?".
  EXPECT_EQ(WideToAnsiName(std::u16string(u"ab\0cd", 5)), "ab");
  EXPECT_EQ(WideToAnsiName(u"\u4E2D"), "?");
  auto empty = AnsiToWideName("", bytes);
  EXPECT_EQ(bytes, 0);
  EXPECT_EQ(empty[0], u'\0');
}

// A small stream that inflates to far more than its reader allows (the kept
// fixture: 1 KB of deflate data for 1 MB of zeros) is a read error, never an
// allocation of what it claims; the stream, the byte and the file forms alike.
TEST(Zstream, InflateStopsAtTheOutputLimit) {
  const std::string bomb = ReadBytes(TestDataDir() + "project/containers/zlib_bomb.bin");
  ASSERT_LT(bomb.size(), 2000u);
  constexpr std::int64_t kLimit = 64 * 1024;

  Tzstream z;
  // With a 64 KiB limit the stream, byte array and file forms must each fail without writing more
  // than the limit.
  z.OutputLimit = kLimit;
  TMemoryStream src(bomb), dst;
  EXPECT_THROW(z.DecompressStream(src, dst), EDecompressionError);
  EXPECT_LE(dst.Size(), kLimit);

  TByteVArray bytes;
  TMemoryStream packed(bomb);
  bytes.LoadFromStream(packed);
  z.DecompressBytes(bytes);
  EXPECT_TRUE(z.Failed);

  TempDir dir;
  z.DecompressFile(TestDataDir() + "project/containers/zlib_bomb.bin", dir.Path() + "out.bin");
  EXPECT_TRUE(z.Failed);
  // The file form leaves partial output on disk, but never more than the limit.
  EXPECT_LE(static_cast<std::int64_t>(ReadBytes(dir.Path() + "out.bin").size()), kLimit);

  // At the default limit the same stream is an ordinary one.
  Tzstream plain;
  TMemoryStream again(bomb), whole;
  plain.DecompressStream(again, whole);
  // The default limit lets the full 1 MiB through.
  EXPECT_EQ(whole.Size(), 1 << 20);
}
