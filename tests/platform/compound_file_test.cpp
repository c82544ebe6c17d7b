#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>

#include <QChar>
#include <QString>

#include "common/test_support.h"
#include "platform/external_check.h"
#include "platform/storage/compound_file.h"

namespace {
std::string Bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng());
  return s;
}

ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

int FilesIn(const std::string& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) (void)e, ++n;
  return n;
}
}  // namespace

// Streams of every size class (empty, below and above the small-block cut of
// 4096 bytes, several sectors), a sub-storage and non-ASCII names: what we
// write is what olefile reads, and what we read back.
TEST(CompoundFile, WrittenTreeReadsBackHereAndInOlefile) {
  TempDir dir;
  const std::string path = dir / "t.rvr";
  const std::map<std::u16string, std::string> rootStreams = {
      {u"vide", ""}, {u"petit", "abc"}, {u"limite", Bytes(4096, 1)}, {u"grand", Bytes(70000, 2)}, {u"Été", "é"}};
  {
    TCompoundFile f;
    ASSERT_EQ(f.Create(path), StgOk);
    for (const auto& [name, bytes] : rootStreams) ASSERT_EQ(f.Root().WriteStream(name, bytes), StgOk);
    TStgResult r;
    TCompoundStorage* sub = f.Root().CreateStorage(u"sous", r);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->WriteStream(u"1.nosource", "x\r\n"), StgOk);
    ASSERT_EQ(f.Close(), StgOk);
  }
  const TOleListing ole = OleList(path);
  ASSERT_TRUE(ole.ok) << ole.error;
  EXPECT_EQ(ole.streams.size(), rootStreams.size() + 1);
  EXPECT_EQ(ole.streams.at("petit"), "abc");
  EXPECT_EQ(ole.streams.at("grand"), rootStreams.at(u"grand"));
  EXPECT_EQ(ole.streams.at("limite"), rootStreams.at(u"limite"));
  EXPECT_EQ(ole.streams.at("vide"), "");
  EXPECT_EQ(ole.streams.at("\xC3\x89t\xC3\xA9"), "é");
  EXPECT_EQ(ole.streams.at("sous/1.nosource"), "x\r\n");
  EXPECT_TRUE(ole.storages.count("sous"));

  TCompoundFile f;
  ASSERT_EQ(f.Open(path), StgOk);
  for (const auto& [name, bytes] : rootStreams) {
    std::string got;
    ASSERT_EQ(f.Root().ReadStream(name, got), StgOk);
    EXPECT_EQ(got, bytes);
  }
  TStgResult r;
  TCompoundStorage* sub = f.Root().OpenStorage(u"SOUS", r);
  ASSERT_NE(sub, nullptr);
  std::string got;
  EXPECT_EQ(sub->ReadStream(u"1.NOSOURCE", got), StgOk);
  EXPECT_EQ(got, "x\r\n");
}

TEST(CompoundFile, NamesIgnoreCaseAndReplaceWhateverTheirKind) {
  TempDir dir;
  TCompoundFile f;
  ASSERT_EQ(f.Create(dir / "n.rst"), StgOk);
  TCompoundStorage& root = f.Root();
  ASSERT_EQ(root.WriteStream(u"Nom", "1"), StgOk);
  ASSERT_EQ(root.WriteStream(u"NOM", "2"), StgOk);
  ASSERT_EQ(root.Elements().size(), 1u);
  std::string got;
  EXPECT_EQ(root.ReadStream(u"nom", got), StgOk);
  EXPECT_EQ(got, "2");
  EXPECT_TRUE(root.HasStream(u"nOm"));
  EXPECT_FALSE(root.HasStorage(u"nom"));

  // A stream is not opened as a storage; creating the storage replaces it.
  TStgResult r;
  EXPECT_EQ(root.OpenStorage(u"nom", r), nullptr);
  EXPECT_EQ(r, StgFileNotFound);
  EXPECT_NE(root.CreateStorage(u"nom", r), nullptr);
  EXPECT_TRUE(root.HasStorage(u"NOM"));
  EXPECT_EQ(root.ReadStream(u"nom", got), StgFileNotFound);
  EXPECT_EQ(root.DestroyElement(u"Nom"), StgOk);
  EXPECT_TRUE(root.Elements().empty());
}

TEST(CompoundFile, RefusesNamesTheFormatCannotHold) {
  TempDir dir;
  TCompoundFile f;
  ASSERT_EQ(f.Create(dir / "n.rst"), StgOk);
  const std::u16string bad[] = {u"", std::u16string(32, u'a'), u"a/b", u"a\\b", u"a:b", u"a!b", u"a\nb"};
  for (const auto& name : bad) {
    EXPECT_EQ(f.Root().WriteStream(name, "x"), StgInvalidName);
    TStgResult r;
    EXPECT_EQ(f.Root().CreateStorage(name, r), nullptr);
    EXPECT_EQ(r, StgInvalidName);
  }
  EXPECT_EQ(f.Root().WriteStream(std::u16string(31, u'a'), "x"), StgOk);
}

TEST(CompoundFile, OpeningTellsWhatIsWrongWithTheFile) {
  TempDir dir;
  WriteBytes(dir / "texte.rvr", "[langues]\r\nlang=FR\r\n");
  WriteBytes(dir / "vide.rvr", "");
  std::string damaged("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  damaged += Bytes(3000, 7);
  WriteBytes(dir / "abime.rvr", damaged);
  struct Case {
    const char* file;
    TStgResult expected;
  } cases[] = {{"absent.rvr", StgFileNotFound}, {"texte.rvr", StgFalse}, {"vide.rvr", StgFalse}, {"abime.rvr", StgDocFileCorrupt}};
  for (const auto& c : cases) {
    TCompoundFile f;
    EXPECT_EQ(f.Open(dir / c.file), c.expected) << c.file;
    EXPECT_FALSE(f.IsOpen()) << c.file;
  }
  // A file that cannot be opened is never touched.
  EXPECT_EQ(ReadBytes(dir / "texte.rvr"), "[langues]\r\nlang=FR\r\n");
  EXPECT_EQ(ReadBytes(dir / "abime.rvr"), damaged);
}

TEST(CompoundFile, ASecondOpenerIsRefusedUntilTheFirstCloses) {
  TempDir dir;
  const std::string path = dir / "p.rvr";
  TCompoundFile first;
  ASSERT_EQ(first.Create(path), StgOk);
  ASSERT_EQ(first.Root().WriteStream(u"a", "1"), StgOk);
  ASSERT_EQ(first.Commit(), StgOk);
  {
    TCompoundFile second;
    EXPECT_EQ(second.Open(path), StgShareViolation);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.Create(path), StgShareViolation);
  }
  // Still locked after the commit replaced the file.
  ASSERT_EQ(first.Root().WriteStream(u"b", "2"), StgOk);
  ASSERT_EQ(first.Commit(), StgOk);
  TCompoundFile third;
  EXPECT_EQ(third.Open(path), StgShareViolation);
  ASSERT_EQ(first.Close(), StgOk);
  ASSERT_EQ(third.Open(path), StgOk);
  EXPECT_TRUE(third.Root().HasStream(u"b"));
}

// The file on disk is replaced whole, never rewritten in place, and only when
// something changed.
TEST(CompoundFile, WritesANewFileRenamedOverTheOldOneOnlyWhenChanged) {
  TempDir dir;
  const std::string path = dir / "p.rvr";
  TCompoundFile f;
  ASSERT_EQ(f.Create(path), StgOk);
  const TOleListing empty = OleList(path);  // created at once, empty but valid
  ASSERT_TRUE(empty.ok) << empty.error;
  EXPECT_TRUE(empty.streams.empty());

  ino_t before = Inode(path);
  ASSERT_EQ(f.Commit(), StgOk);
  EXPECT_EQ(Inode(path), before);  // nothing changed, nothing written

  ASSERT_EQ(f.Root().WriteStream(u"a", "1"), StgOk);
  EXPECT_TRUE(f.Modified());
  ASSERT_EQ(f.Commit(), StgOk);
  EXPECT_NE(Inode(path), before);
  EXPECT_EQ(FilesIn(dir.Path()), 1);  // no temporary file left

  before = Inode(path);
  ASSERT_EQ(f.Root().WriteStream(u"a", "1"), StgOk);  // the same bytes again
  EXPECT_FALSE(f.Modified());
  ASSERT_EQ(f.Close(), StgOk);
  EXPECT_EQ(Inode(path), before);
}

TEST(CompoundFile, AFailedWriteKeepsTheOldFileAndReportsIt) {
  TempDir dir;
  const std::string path = dir / "p.rvr";
  TCompoundFile f;
  ASSERT_EQ(f.Create(path), StgOk);
  ASSERT_EQ(f.Root().WriteStream(u"a", "1"), StgOk);
  ASSERT_EQ(f.Commit(), StgOk);
  const std::string good = ReadBytes(path);
  // A folder in the way of the temporary file's rename target cannot be
  // replaced by a file: the rename fails as a full disk would.
  ASSERT_EQ(f.Root().WriteStream(u"b", "2"), StgOk);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(f.Commit(), StgWriteFault);
  std::filesystem::remove(path);
  WriteBytes(path, good);
  EXPECT_EQ(f.Close(), StgOk);  // the pending change is written when the way is clear
  TCompoundFile g;
  ASSERT_EQ(g.Open(path), StgOk);
  EXPECT_TRUE(g.Root().HasStream(u"b"));
}

// Read in place, a slice at a time: every size class (empty, small blocks,
// the 4096-byte cut, several sectors and several slices) gives the bytes
// written, in the root and in a storage, whatever the case of the names.
TEST(CompoundReader, StreamsReadInSlicesGiveTheirBytes) {
  TempDir dir;
  const std::string path = dir / "a.avr";
  const std::map<std::u16string, std::string> streams = {
      {u"vide", ""}, {u"petit", "abc"}, {u"limite", Bytes(4096, 1)}, {u"grand", Bytes(70000, 2)},
      {u"Été", "é"}, {u"tres grand", Bytes(600000, 3)}};
  {
    TCompoundFile f;
    ASSERT_EQ(f.Create(path), StgOk);
    TStgResult r;
    TCompoundStorage* prj = f.Root().CreateStorage(u"PRJ", r);
    ASSERT_NE(prj, nullptr);
    for (const auto& [name, bytes] : streams) {
      ASSERT_EQ(f.Root().WriteStream(name, bytes), StgOk);
      ASSERT_EQ(prj->WriteStream(name, bytes + "!"), StgOk);
    }
    ASSERT_EQ(f.Close(), StgOk);
  }
  TCompoundReader reader;
  ASSERT_EQ(reader.Open(path), StgOk);
  for (const auto& [name, bytes] : streams) {
    for (const char16_t* storage : {u"", u"prj"}) {
      const std::string expected = std::u16string_view(storage).empty() ? bytes : bytes + "!";
      std::u16string upper = name;
      for (char16_t& c : upper) c = QChar(c).toUpper().unicode();
      std::string read;
      std::size_t slices = 0;
      ASSERT_EQ(reader.ReadStream(storage, upper,
                                  [&](const char* data, std::size_t n) {
                                    EXPECT_LE(n, 65536u);
                                    read.append(data, n);
                                    ++slices;
                                    return true;
                                  },
                                  65536),
                StgOk);
      EXPECT_TRUE(read == expected) << QString::fromStdU16String(name).toStdString();
      EXPECT_EQ(slices, (expected.size() + 65535) / 65536);
    }
  }
}

// What the reader answers for what is not there or cannot be read; a sink
// that refuses ends the read.
TEST(CompoundReader, MissingStreamsLockedAndDamagedFiles) {
  TempDir dir;
  const std::string path = dir / "a.avr";
  const std::string big = Bytes(300000, 4);
  {
    TCompoundFile f;
    ASSERT_EQ(f.Create(path), StgOk);
    TStgResult r;
    ASSERT_NE(f.Root().CreateStorage(u"PRJ", r), nullptr);
    ASSERT_EQ(f.Root().WriteStream(u"grand", big), StgOk);
    ASSERT_EQ(f.Close(), StgOk);
  }
  auto all = [](const char*, std::size_t) { return true; };
  {
    TCompoundReader reader, beside;
    ASSERT_EQ(reader.Open(path), StgOk);
    EXPECT_EQ(beside.Open(path), StgOk) << "readers read side by side";
    EXPECT_EQ(reader.ReadStream(u"", u"absent", all), StgFileNotFound);
    EXPECT_EQ(reader.ReadStream(u"", u"PRJ", all), StgFileNotFound) << "a storage is no stream";
    EXPECT_EQ(reader.ReadStream(u"absent", u"grand", all), StgFileNotFound);
    EXPECT_TRUE(reader.HasStream(u"", u"GRAND"));
    EXPECT_FALSE(reader.HasStream(u"", u"prj"));
    std::size_t calls = 0;
    EXPECT_EQ(reader.ReadStream(u"", u"grand", [&](const char*, std::size_t) { return ++calls < 2; }, 1000), StgFalse);
    EXPECT_EQ(calls, 2u);
    // A writer is refused while readers hold the file.
    TCompoundFile writer;
    EXPECT_EQ(writer.Open(path), StgShareViolation);
  }
  {
    TCompoundFile holder;
    ASSERT_EQ(holder.Open(path), StgOk);
    TCompoundReader reader;
    EXPECT_EQ(reader.Open(path), StgShareViolation);
    EXPECT_FALSE(reader.IsOpen());
  }

  // A file cut short: either refused at opening, or its stream reads as a
  // read fault; never more bytes than were kept.
  const std::string whole = ReadBytes(path);
  WriteBytes(dir / "coupe.avr", whole.substr(0, whole.size() / 2));
  WriteBytes(dir / "texte.avr", "pas un fichier compos\xC3\xA9");
  TCompoundReader reader;
  EXPECT_EQ(reader.Open(dir / "texte.avr"), StgFalse);
  EXPECT_EQ(reader.Open(dir / "absent.avr"), StgFileNotFound);
  const TStgResult cut = reader.Open(dir / "coupe.avr");
  if (cut == StgOk) {
    std::size_t read = 0;
    EXPECT_EQ(reader.ReadStream(u"", u"grand", [&](const char*, std::size_t n) { return (read += n), true; }),
              StgReadFault);
    EXPECT_LT(read, big.size());
  } else {
    EXPECT_EQ(cut, StgDocFileCorrupt);
  }
}
