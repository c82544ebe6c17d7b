// The record file and the chains of records, at the level of the file itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "project/containers/zstream.h"
#include "project/store/topic_chain.h"
#include "project/store/topic_record.h"
#include "services/files/external_programs.h"
#include "services/text/encoding.h"

namespace {
// Text that compresses like topic markup.
std::string Markup(std::size_t n, unsigned seed = 1) {
  std::mt19937 rng(seed);
  static const char* words[] = {"<<FNT(Arial,10,-,G)>>", "rubrique ", "lien ", "texte ", "\r\n", "é", "<<BMP(C,a.png)>>"};
  std::string s;
  while (s.size() < n) s += words[rng() % 7];
  s.resize(n);
  return s;
}

std::string Noise(std::size_t n, unsigned seed = 2) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

// A store file in a temporary folder, with topic records written at will.
struct StoreFileFixture : ::testing::Test {
  TempDir dir;
  TTopicFile file;
  void SetUp() override { file.Create(dir / "t.HDT"); }

  int NewTopic(const std::string& text, const std::string& name = "topic") {
    TTopicRecord rec;
    ClearTopicRecord(rec);
    rec.Name.Set(name);
    const int n = file.Count();
    EXPECT_TRUE(WriteRecordChain(file, rec, n, text));
    return n;
  }
  std::string Read(int n, bool* damaged = nullptr) {
    TTopicRecord head;
    return ReadRecordChain(file, head, n, damaged);
  }
  void Rewrite(int n, const std::string& text) {
    TTopicRecord rec;
    file.Read(n, rec);
    ASSERT_TRUE(WriteRecordChain(file, rec, n, text));
  }
  TTopicRecord At(int n) {
    TTopicRecord rec;
    file.Read(n, rec);
    return rec;
  }
};
}  // namespace

TEST(TopicRecord, FieldsSitAtTheirOffsets) {
  TTopicRecord rec;
  ClearTopicRecord(rec);
  rec.Name.Set("nom");
  rec.Style = 2;
  rec.WindowIndex = 7;
  rec.EntryMacros.Set("m1;m2");
  rec.Created.Set("C:x");
  rec.Modified.Set("M:y");
  rec.NextChunk.Set("12");
  rec.Version.Set("2.0");
  rec.InContents = 255;
  rec.Compile = 0;
  rec.NextDeleted = 0x01020304;
  rec.Margin = 0x0506;
  rec.Screen = 0x0708;
  rec.Protected = 1;
  rec.StorageFlags = 6;
  rec.ReservedWord = 0xBEEF;
  rec.PackedLength = -2;
  unsigned char b[kTopicRecordSize];
  std::memcpy(b, &rec, sizeof b);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 4), std::string("\x03nom", 4));
  EXPECT_EQ(b[41], 2);
  EXPECT_EQ(b[42], 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b + 43), 6), std::string("\x05m1;m2", 6));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b + 8494), 4), std::string("\x03" "C:x", 4));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b + 8525), 4), std::string("\x03M:y", 4));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b + 8556), 3), std::string("\x02" "12", 3));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b + 8587), 4), std::string("\x03" "2.0", 4));
  EXPECT_EQ(b[8835], 255);
  EXPECT_EQ(b[8836], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b + 8837), 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b + 8841), 12),
            std::string("\x06\x05\x08\x07\x01\x00\x06\x00\xEF\xBE\xFE\xFF", 12));
  // A short string keeps its first characters only.
  rec.Name.Set(std::string(50, 'n'));
  EXPECT_EQ(rec.Name.Get(), std::string(40, 'n'));
  EXPECT_EQ(RecordNumberFromText("12"), 12);
  for (const char* bad : {"", "x", "1 2", "-"}) EXPECT_EQ(RecordNumberFromText(bad), 0) << bad;
}

TEST(TopicRecord, FileCountsWholeRecordsAndRefusesGaps) {
  TempDir dir;
  WriteBytes(dir / "a.HDT", std::string(kTopicRecordSize * 2 + 100, '\0'));
  TTopicFile file;
  file.Open(dir / "a.HDT");
  EXPECT_EQ(file.Count(), 2);
  TTopicRecord rec;
  EXPECT_THROW(file.Read(2, rec), EInOutError);
  EXPECT_THROW(file.Read(-1, rec), EInOutError);
  EXPECT_THROW(file.Write(3, rec), EInOutError);
  ClearTopicRecord(rec);
  file.Write(2, rec);  // appending replaces the cut tail
  EXPECT_EQ(file.Count(), 3);
  file.Close();
  EXPECT_EQ(ReadBytes(dir / "a.HDT").size(), 3u * kTopicRecordSize);

  file.Open(dir / "a.HDT", true);
  EXPECT_THROW(file.Write(0, rec), EInOutError);
  EXPECT_THROW(file.Open(dir / "missing.HDT"), EInOutError);
}

TEST_F(StoreFileFixture, ChunkCountsFollowTheTextLength) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> chunks;
  } cases[] = {
      {0, {0}}, {1, {1}}, {17999, {17999}}, {18000, {18000}}, {18001, {18000, 1}}, {40000, {18000, 18000, 4000}},
  };
  for (const auto& c : cases) {
    const std::string text = Markup(c.length, static_cast<unsigned>(c.length));
    const int before = file.Count();
    const int n = NewTopic(text);
    EXPECT_EQ(file.Count() - before, static_cast<int>(c.chunks.size())) << c.length;
    EXPECT_EQ(Read(n), text);
    // The continuation records follow the topic's record without gaps.
    std::vector<int> expected;
    for (std::size_t k = 1; k < c.chunks.size(); ++k) expected.push_back(n + static_cast<int>(k));
    EXPECT_EQ(ContinuationRecordsOf(file, n), expected);
    for (std::size_t k = 0; k < c.chunks.size(); ++k) {
      TTopicRecord rec = At(n + static_cast<int>(k));
      TTopicRecord alone = rec;
      alone.StorageFlags &= ~kFlagContinued;
      EXPECT_EQ(DecodeTextArea(alone, kChunkLength).size(), c.chunks[k]);
      EXPECT_EQ((int(rec.StorageFlags) & kFlagContinued) != 0, k + 1 < c.chunks.size());
      if (k > 0) {
        EXPECT_EQ(rec.Name.Get(), "VR@FIRST:" + IntToStr(n));
      }
    }
  }
}

TEST_F(StoreFileFixture, ChunksThatWouldOverflowTheAreaAreCutSmaller) {
  // Incompressible text: 18000 characters would need more than 8193 bytes.
  const std::string text = Noise(60000);
  const int n = NewTopic(text);
  EXPECT_GT(file.Count(), 4);
  EXPECT_EQ(Read(n), text);
  for (int r = n; r < file.Count(); ++r) {
    TTopicRecord rec = At(r);
    EXPECT_NE(int(rec.StorageFlags) & kFlagCompressed, 0);
    EXPECT_GE(int(rec.PackedLength), 0);
    EXPECT_LE(int(rec.PackedLength) + 1, kTextAreaSize);
    // Nothing written past the area: the bytes after it are as a fresh record has them.
    EXPECT_EQ(rec.Reserved8492[0], 0);
    EXPECT_EQ(rec.Reserved8492[1], 0);
    EXPECT_EQ(rec.Created.Length, 0);
  }
}

TEST_F(StoreFileFixture, RewritingReusesTheOldChain) {
  const int n = NewTopic(Markup(40000, 3));
  const int other = NewTopic("another topic");
  ASSERT_EQ(file.Count(), 4);
  const std::string shorter = Markup(20000, 4);
  Rewrite(n, shorter);
  EXPECT_EQ(file.Count(), 4);
  EXPECT_EQ(Read(n), shorter);
  EXPECT_EQ(ContinuationRecordsOf(file, n), std::vector<int>{1});
  // The third record stays in the file, unreferenced, still naming its topic.
  EXPECT_EQ(At(2).Name.Get(), "VR@FIRST:0");
  EXPECT_EQ(Read(other), "another topic");
  // Growing again reuses what the chain holds and appends the rest.
  const std::string longer = Markup(70000, 5);
  Rewrite(n, longer);
  EXPECT_EQ(Read(n), longer);
  EXPECT_EQ(ContinuationRecordsOf(file, n), (std::vector<int>{1, 4, 5}));
}

TEST_F(StoreFileFixture, EmptyAndLookAlikeTexts) {
  const int n = NewTopic(Markup(3000));
  Rewrite(n, "");
  TTopicRecord rec = At(n);
  EXPECT_EQ(int(rec.PackedLength), 0);
  EXPECT_EQ(int(rec.StorageFlags) & (kFlagCompressed | kFlagContinued), 0);
  EXPECT_EQ(std::count(rec.TextArea, rec.TextArea + kTextAreaSize, 0), kTextAreaSize);
  EXPECT_EQ(Read(n), "");
  // A text that begins with the two bytes of a stream header is a text like any other.
  const std::string lookAlike = "x\xDA" "bord\r\n";
  Rewrite(n, lookAlike);
  EXPECT_EQ(Read(n), lookAlike);
  // Every byte value survives.
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  Rewrite(n, all + all);
  EXPECT_EQ(Read(n), all + all);
}

TEST_F(StoreFileFixture, AreasReadAsPlainText) {
  TTopicRecord rec;
  ClearTopicRecord(rec);
  struct Case {
    const char* what;
    std::uint16_t flags;
    std::int16_t length;
    std::string area;
    std::string text;
  } cases[] = {
      {"plain", 0, 0, std::string("plain\0rest", 10), "plain"},
      {"plain with a header look-alike", 0, 0, "x\xDA" "abc", "x\xDA" "abc"},
      {"stream flag, no length", kFlagCompressed, 0, "old words", "old words"},
      {"remains of an old stream", kFlagCompressed, 0, "x\xDA" "garbage", ""},
      {"stream that cannot inflate", kFlagCompressed, 20, "x\xDA" "garbage", ""},
      {"not a stream at all", kFlagCompressed, 20, "words", "words"},
  };
  for (const auto& c : cases) {
    std::memset(rec.TextArea, 0, kTextAreaSize);
    std::memcpy(rec.TextArea, c.area.data(), c.area.size());
    rec.StorageFlags = c.flags;
    rec.PackedLength = c.length;
    EXPECT_EQ(DecodeTextArea(rec, kChunkLength), c.text) << c.what;
  }
  // An area without a terminating zero is read to its end, never beyond.
  std::memset(rec.TextArea, 'a', kTextAreaSize);
  rec.StorageFlags = 0;
  EXPECT_EQ(DecodeTextArea(rec, kChunkLength), std::string(kTextAreaSize, 'a'));
}

TEST_F(StoreFileFixture, ChainEndsAndDamagedChains) {
  const int a = NewTopic(Markup(40000, 7), "a");  // records 0, 1, 2
  const int b = NewTopic(Markup(20000, 8), "b");  // records 3, 4
  ASSERT_EQ(file.Count(), 5);
  const std::string first = Markup(40000, 7).substr(0, 18000);
  auto relink = [&](int n, const std::string& next) {
    TTopicRecord rec = At(n);
    rec.NextChunk.Set(next);
    rec.StorageFlags |= kFlagContinued;
    file.Write(n, rec);
  };
  struct Case {
    const char* what;
    std::string next;
    bool damaged;
  } cases[] = {
      {"zero ends the chain", "0", false},
      {"empty ends the chain", "", false},
      {"not a number ends the chain", "abc", false},
      {"negative ends the chain", "-4", false},
      {"past the file", "99", true},
      {"into another topic's record", IntToStr(b), true},
      {"into another topic's continuation", "4", true},
  };
  for (const auto& c : cases) {
    relink(a, c.next);
    bool damaged = !c.damaged;
    EXPECT_EQ(Read(a, &damaged), first) << c.what;
    EXPECT_EQ(damaged, c.damaged) << c.what;
  }
  relink(a, "0");
  // A topic whose chain names its own record.
  relink(b, IntToStr(b));
  bool self = false;
  EXPECT_EQ(Read(b, &self), Markup(20000, 8).substr(0, 18000));
  EXPECT_TRUE(self);
  relink(b, "4");
  // A loop between the topic's own continuations is cut, never followed forever.
  relink(a, "1");
  relink(1, "2");
  relink(2, "1");
  bool damaged = false;
  EXPECT_EQ(Read(a, &damaged).size(), 40000u);
  EXPECT_TRUE(damaged);
  // A writer meeting such a chain reuses each record once and damages no other topic.
  Rewrite(a, Markup(60000, 9));
  EXPECT_EQ(Read(a), Markup(60000, 9));
  EXPECT_EQ(Read(b), Markup(20000, 8));
}

TEST_F(StoreFileFixture, InflateLimitsOfTopicAndContinuationRecords) {
  // Older writers put a whole text of any length into a topic's own record
  // when it compressed well: such a record reads whole.
  const std::string repetitive = std::string(60000, 'a') + Markup(2000);
  TTopicRecord rec;
  ClearTopicRecord(rec);
  rec.Name.Set("ancien");
  TByteVArray bytes;
  bytes.FromString(repetitive);
  Tzstream z;
  z.CompressBytes(bytes);
  ASSERT_LE(bytes.Count(), kTextAreaSize);
  std::memcpy(rec.TextArea, bytes.Bytes, static_cast<std::size_t>(bytes.Count()));
  rec.PackedLength = static_cast<std::int16_t>(bytes.Count() - 1);
  rec.StorageFlags = kFlagCompressed;
  file.Write(0, rec);
  bool damaged = true;
  EXPECT_EQ(Read(0, &damaged), repetitive);
  EXPECT_FALSE(damaged);
  // The same stream in a continuation record is more than one chunk: the
  // chain is reported damaged and that chunk is not taken.
  const int n = NewTopic("tête"_a);
  rec.Name.Set("VR@FIRST:" + IntToStr(n));
  file.Write(2, rec);
  TTopicRecord head = At(n);
  head.StorageFlags |= kFlagContinued;
  head.NextChunk.Set("2");
  file.Write(n, head);
  EXPECT_EQ(Read(n, &damaged), "tête"_a);
  EXPECT_TRUE(damaged);
}

TEST_F(StoreFileFixture, VeryLongTextsReadBackInOrder) {
  // Enough records for their chunks to be inflated side by side (two runs of
  // 64 chunks at least).
  const std::string text = Markup(2400000, 31);
  const int n = NewTopic(text);
  const std::vector<int> chain = ContinuationRecordsOf(file, n);
  ASSERT_GT(chain.size(), 128u);
  bool damaged = true;
  EXPECT_EQ(Read(n, &damaged), text);
  EXPECT_FALSE(damaged);
  // A broken stream late in the chain: that chunk is missing, the others stay in order.
  const int broken = chain[chain.size() - 3];
  TTopicRecord rec = At(broken);
  const std::string lost = DecodeTextArea(rec, kChunkLength);
  rec.TextArea[40] ^= 0xFF;
  rec.TextArea[41] ^= 0xFF;
  file.Write(broken, rec);
  const std::string got = Read(n, &damaged);
  EXPECT_TRUE(damaged);
  const std::size_t at = text.size() - lost.size() - DecodeTextArea(At(chain[chain.size() - 2]), kChunkLength).size() -
                         DecodeTextArea(At(chain.back()), kChunkLength).size();
  EXPECT_EQ(got, text.substr(0, at) + text.substr(at + lost.size()));
}

// The reader keeps its room for a chain's records and the file its read-ahead
// between reads: topics read in turn, long and short, their records
// interleaved in the file, each read while another one's chain is being
// followed, all give their own text.
TEST_F(StoreFileFixture, TopicsReadInTurnKeepTheirOwnTexts) {
  std::vector<std::string> texts = {Markup(700000, 41), Markup(40000, 42), "court", Markup(90000, 43)};
  std::vector<int> topics;
  for (const std::string& t : texts) topics.push_back(NewTopic(t));
  // Interleaved chains: the second topic grows into records after the others.
  texts[1] = Markup(130000, 44);
  Rewrite(topics[1], texts[1]);
  // The last topic's chain ends at the file's last record, within a read-ahead.
  texts.push_back(Markup(30000, 45));
  topics.push_back(NewTopic(texts.back()));
  for (const std::size_t i : {0, 1, 2, 3, 4, 0, 4, 2, 1, 3, 0}) {
    SCOPED_TRACE(i);
    bool damaged = true;
    EXPECT_EQ(Read(topics[i], &damaged), texts[i]);
    EXPECT_FALSE(damaged);
  }
  // Messages are serviced while a chain is followed; a read they make (the
  // editor showing another topic) neither sees nor spoils the outer one's records.
  // Each message posts the next one, so that the reads come while the outer
  // chain is well under way (one message a record). The chain reports its
  // steps; the window's progress handles the messages there.
  struct TMessagePump : TWorkProgress {
    void Step() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
  } pump;
  TInstalled<TWorkProgress> pumping{WorkProgress, SetWorkProgress, &pump};
  std::vector<std::string> inner;
  int turns = 0;
  std::function<void()> step = [&] {
    ++turns;
    if (turns == 5 || turns == 9 || turns == 12) inner.push_back(Read(topics[turns == 5 ? 3 : turns == 9 ? 1 : 2]));
    if (turns < 12) QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
  };
  QMetaObject::invokeMethod(QCoreApplication::instance(), step, Qt::QueuedConnection);
  EXPECT_EQ(Read(topics[0]), texts[0]);
  EXPECT_EQ(turns, 12);
  ASSERT_EQ(inner.size(), 3u);
  EXPECT_EQ(inner[0], texts[3]);
  EXPECT_EQ(inner[1], texts[1]);
  EXPECT_EQ(inner[2], texts[2]);
  EXPECT_EQ(Read(topics[4]), texts[4]);
}

TEST_F(StoreFileFixture, AContinuationRecordIsNoTopic) {
  NewTopic(Markup(20000));
  TTopicRecord rec = At(1);
  rec.Name.Set("VR@FIRST:12");
  file.Write(1, rec);
  EXPECT_EQ(Read(1), "");
  int head = 0;
  EXPECT_TRUE(IsContinuationRecord(rec, &head));
  EXPECT_EQ(head, 12);
}

TEST_F(StoreFileFixture, AFailedWriteLeavesTheOldTextReadable) {
  const std::string old = Markup(20000, 11);
  const int n = NewTopic(old);
  const int other = NewTopic("other");
  const int count = file.Count();
  // Each case fails at another write of a text that needs appended records.
  for (int okWrites : {0, 1, 2}) {
    file.FailWritesAfter(okWrites);
    TTopicRecord rec = At(n);
    std::string error;
    EXPECT_FALSE(WriteRecordChain(file, rec, n, Markup(80000, 12), &error)) << okWrites;
    EXPECT_FALSE(error.empty());
    file.FailWritesAfter(-1);
    EXPECT_EQ(file.Count(), count) << okWrites;
    EXPECT_EQ(Read(n), old) << okWrites;
    EXPECT_EQ(Read(other), "other");
  }
  // A new topic that cannot be written leaves nothing behind.
  file.FailWritesAfter(1);
  TTopicRecord rec;
  ClearTopicRecord(rec);
  EXPECT_FALSE(WriteRecordChain(file, rec, count, Markup(40000, 13)));
  file.FailWritesAfter(-1);
  EXPECT_EQ(file.Count(), count);
}

TEST(TopicStoreFile, ReadsAFileBuiltFromTheLayoutAlone) {
  // sample.HDT is written by make_sample_hdt.py beside it, from the byte layout only.
  TempDir dir;
  WriteBytes(dir / "s.HDT", ReadBytes(TestDataDir() + "project/store/sample.HDT"));
  TTopicFile file;
  file.Open(dir / "s.HDT");
  ASSERT_EQ(file.Count(), 8);
  TTopicRecord head;
  EXPECT_EQ(ReadRecordChain(file, head, 0), "Bonjour\r\n<<FNT(Arial,10)>>texte accentué € fin\r\n"_a);
  EXPECT_EQ(head.Name.Get(), "intro");
  EXPECT_EQ(head.EntryMacros.Get(), "macro1;macro2");
  EXPECT_EQ(head.Created.Get(), "C:01/02/2020 10:11:12");
  EXPECT_EQ(head.Modified.Get(), "M:03/04/2021 13:14:15");
  EXPECT_EQ(head.Version.Get(), "1.2");
  EXPECT_EQ(head.Margin & 0xFF, 5);
  EXPECT_EQ(head.Screen & 0xFF, 3);
  EXPECT_EQ(int(head.ReservedWord), 0xBEEF);
  EXPECT_EQ(int(head.NextDeleted), -1);
  std::string expected;
  for (int i = 0; i < 40000; ++i) expected += static_cast<char>(i % 61 ? 'a' + (i * 7) % 26 : 10);
  bool damaged = true;
  EXPECT_EQ(ReadRecordChain(file, head, 1, &damaged), expected);
  EXPECT_FALSE(damaged);
  EXPECT_EQ(ReadRecordChain(file, head, 2), "");  // a continuation is no topic
  EXPECT_EQ(ReadRecordChain(file, head, 4), "xÚ plain text"_a);
  EXPECT_EQ(ReadRecordChain(file, head, 5), "");
  EXPECT_EQ(ReadRecordChain(file, head, 6), "Chapter");
  EXPECT_EQ(head.Style, 3);
  EXPECT_EQ(head.WindowIndex, 12);
}

TEST(TopicStoreFile, WrittenRecordsReadBackWithAnIndependentInflater) {
  TempDir dir;
  TTopicFile file;
  file.Create(dir / "w.HDT");
  TTopicRecord rec;
  ClearTopicRecord(rec);
  rec.Name.Set("py");
  const std::string text = Markup(30000, 21);
  ASSERT_TRUE(WriteRecordChain(file, rec, 0, text));
  file.Close();
  // Python's reader follows the layout: every area inflated from PackedLength + 1
  // bytes at offset 299, chained through the decimal text at 8556.
  const std::string script = dir / "read.py";
  WriteBytes(script,
             "import struct,sys,zlib\n"
             "d=open(sys.argv[1],'rb').read()\n"
             "n=0;out=b''\n"
             "while True:\n"
             "  r=d[n*8853:(n+1)*8853]\n"
             "  flags,res,plen=struct.unpack('<HHh',r[8847:8853])\n"
             "  out+=zlib.decompress(r[299:299+plen+1])\n"
             "  if not flags&4: break\n"
             "  n=int(r[8557:8557+r[8556]])\n"
             "open(sys.argv[2],'wb').write(out)\n");
  const std::string cmd = "/usr/bin/python3 '" + script + "' '" + (dir / "w.HDT") + "' '" + (dir / "out.txt") + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(ReadBytes(dir / "out.txt"), text);
}
