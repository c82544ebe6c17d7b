#include <gtest/gtest.h>
#include <zlib.h>

#include "common/test_support.h"
#include "platform/external_check.h"
#include "project/containers/file_project.h"
#include "project/containers/kask_storage.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {
std::string Inflate(const std::string& packed) {
  std::string out(1 << 20, '\0');
  uLongf len = out.size();
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &len, reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK)
    return "<not zlib>";
  out.resize(len);
  return out;
}

std::string Read(TkaskStorage& s, const std::string& name) {
  TMemoryStream m;
  return s.ReadStream(name, m) ? m.Bytes() : std::string("<absent>");
}

bool Write(TkaskStorage& s, const std::string& name, const std::string& bytes) {
  TMemoryStream m(bytes);
  return s.WriteStream(name, m);
}
}  // namespace

// Items in the root and in a sub-storage, found again whatever the case of
// their names; the streams hold the zlib form of the bytes, as another reader sees.
TEST(KaskStorage, ItemsAreCompressedStreamsOfRootOrSubStorage) {
  TempDir dir;
  const std::string path = dir / "p.rst";
  {
    TkaskStorage s(path);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_EQ(s.FileName(), path);
    EXPECT_TRUE(Write(s, "a\\b", "dans a"));
    EXPECT_TRUE(Write(s, "racine", "à la racine"_a));
    EXPECT_TRUE(Write(s, "a\\c", "encore a"));
    EXPECT_TRUE(Write(s, "z\\b", "dans z"));
    EXPECT_TRUE(Write(s, "a\\b", "remplacé"_a));  // back to a: the cached sub-storage changed meanwhile
    EXPECT_EQ(Read(s, "A\\B"), "remplacé"_a);
    EXPECT_EQ(Read(s, "RACINE"), "à la racine"_a);
    EXPECT_TRUE(s.StreamExists(nullptr, "Racine"));
    EXPECT_FALSE(s.StreamExists(nullptr, "a"));  // a storage, not a stream
  }
  const TOleListing ole = OleList(path);
  ASSERT_TRUE(ole.ok) << ole.error;
  ASSERT_EQ(ole.streams.size(), 4u);
  EXPECT_EQ(ole.streams.at("a/b").substr(0, 2), "\x78\xDA");
  EXPECT_EQ(Inflate(ole.streams.at("a/b")), "remplacé"_a);
  EXPECT_EQ(Inflate(ole.streams.at("a/c")), "encore a");
  EXPECT_EQ(Inflate(ole.streams.at("z/b")), "dans z");
  EXPECT_EQ(Inflate(ole.streams.at("racine")), "à la racine"_a);

  TkaskStorage again(path);
  EXPECT_EQ(Read(again, "a\\C"), "encore a");
  EXPECT_EQ(Read(again, "absent"), "<absent>");
  EXPECT_EQ(Read(again, "a\\absent"), "<absent>");
}

TEST(KaskStorage, TextsGainAFinalLineEnd) {
  TempDir dir;
  TkaskStorage s(dir / "t.rvr");
  struct Case {
    std::string written, read;
  } cases[] = {{"x", "x\r\n"}, {"a\nb", "a\r\nb\r\n"}, {"a\r\nb\r\n", "a\r\nb\r\n"}, {"", ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(s.WriteText("t", c.written));
    EXPECT_EQ(s.ReadText("t"), c.read) << c.written;
  }
  EXPECT_EQ(s.ReadText("absent"), "");
}

TEST(KaskStorage, FilesInAndOut) {
  TempDir dir;
  TkaskStorage s(dir / "t.avr");
  WriteBytes(dir / "in.bin", std::string("\0\x01\x02", 3));
  EXPECT_TRUE(s.WriteFromFile("f\\in.bin", dir / "in.bin"));
  EXPECT_FALSE(s.WriteFromFile("f\\x", dir / "absent.bin"));
  EXPECT_TRUE(s.ReadToFile("F\\IN.BIN", dir / "copie.bin"));
  EXPECT_EQ(ReadBytes(dir / "copie.bin"), std::string("\0\x01\x02", 3));
  EXPECT_FALSE(s.ReadToFile("f\\x", dir / "none.bin"));
  EXPECT_FALSE(FileExists(dir / "none.bin"));
}

TEST(KaskStorage, CreatesTheMissingFoldersOfItsPath) {
  TempDir dir;
  const std::string path = dir / "un/deux/trois.rvr";
  TkaskStorage s(path);
  EXPECT_TRUE(s.IsOpen());
  EXPECT_TRUE(FileExists(path));
  EXPECT_TRUE(OleList(path).ok);
}

// A name the format cannot hold, or whose sub-storage cannot be had, raises:
// the item never lands under another name or in the root.
TEST(KaskStorage, StreamsThatCannotBeCreatedRaise) {
  TempDir dir;
  TkaskStorage s(dir / "t.rvr");
  const std::string bad[] = {"\\b", "a\\", "a\\b\\c", std::string(32, 'n'), "a:b", "x\\" + std::string(32, 'n')};
  for (const auto& name : bad) EXPECT_THROW(Write(s, name, "x"), EOleSysError) << name;
  EXPECT_TRUE(s.Commit());
  const TOleListing ole = OleList(dir / "t.rvr");
  ASSERT_TRUE(ole.ok);
  EXPECT_TRUE(ole.streams.empty());
}

TEST(KaskStorage, ADamagedStreamRaisesOnReading) {
  TempDir dir;
  const std::string path = dir / "t.rvr";
  {
    TCompoundFile f;
    ASSERT_EQ(f.Create(path), StgOk);
    ASSERT_EQ(f.Root().WriteStream(u"ini", "pas du zlib"), StgOk);
  }
  TkaskStorage s(path);
  ASSERT_TRUE(s.IsOpen());
  TMemoryStream m;
  EXPECT_THROW(s.ReadStream("ini", m), EDecompressionError);
  EXPECT_THROW(s.ReadText("ini"), EDecompressionError);
}

// A settings store whose "ini" stream inflates past what a text item may hold
// (the kept fixture: 19 KB whose stream claims 17 MiB of blanks) is a read
// error, like a damaged stream: never inflated whole, and the file is left
// as it was. Read as a stream of bytes, the same item is within its limit.
TEST(KaskStorage, ATextItemPastItsLimitIsARefusedRead) {
  TempDir dir;
  const std::string path = dir / "bombe.rvr";
  const std::string original = ReadBytes(TestDataDir() + "project/containers/settings_bomb.rvr");
  ASSERT_LT(original.size(), 20000u);
  WriteBytes(path, original);
  {
    TkaskStorage s(path);
    ASSERT_TRUE(s.IsOpen());
    try {
      s.ReadText("ini");
      ADD_FAILURE() << "the text item was read";
    } catch (const EDecompressionError& e) {
      EXPECT_EQ(e.Message(), "Données décompressées trop longues"_a);
    }
    TMemoryStream bytes;
    EXPECT_TRUE(s.ReadStream("ini", bytes));
    EXPECT_GT(bytes.Size(), kTextItemLimit);
    // The text limit held for that one read only.
    EXPECT_THROW(s.ReadText("ini"), EDecompressionError);
  }
  EXPECT_THROW(TFileProject project(path), EDecompressionError);
  EXPECT_EQ(ReadBytes(path), original);
}

// A file of another kind, or one held by another opener, leaves the storage
// closed: reads give nothing, writes give false, and the file is not touched.
TEST(KaskStorage, FilesThatCannotBeOpenedStayUntouched) {
  TempDir dir;
  const std::string text = dir / "texte.rvr";
  WriteBytes(text, "[langues]\r\n");
  {
    TkaskStorage s(text);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.LastResult, StgFalse);
    EXPECT_EQ(s.FileName(), "");
    EXPECT_EQ(s.ReadText("ini"), "");
    EXPECT_FALSE(Write(s, "ini", "x"));
    EXPECT_FALSE(s.WriteText("ini", "x"));
  }
  EXPECT_EQ(ReadBytes(text), "[langues]\r\n");

  const std::string held = dir / "held.rvr";
  TkaskStorage first(held);
  ASSERT_TRUE(Write(first, "a", "1"));
  TkaskStorage second(held);
  EXPECT_FALSE(second.IsOpen());
  EXPECT_EQ(second.LastResult, StgShareViolation);
  EXPECT_EQ(second.FileName(), "");
}

TEST(KaskStorage, SwitchingFilesWritesTheOldOne) {
  TempDir dir;
  TkaskStorage s;
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(Write(s, "a", "1"));
  s.SetFileName(dir / "un.rvr");
  ASSERT_TRUE(Write(s, "a", "1"));
  s.SetFileName(dir / "un.rvr");  // the same name: nothing happens
  EXPECT_EQ(Read(s, "a"), "1");
  s.SetFileName(dir / "deux.rvr");
  EXPECT_EQ(Read(s, "a"), "<absent>");
  s.SetFileName("");
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(Inflate(OleList(dir / "un.rvr").streams["a"]), "1");
}

// ---------------------------------------------------------------- settings store
TEST(FileProject, ReadStringKeepsTheOldRules) {
  TempDir dir;
  const std::string path = dir / "p.rvr";
  {
    TkaskStorage s(path);
    s.WriteText("ini",
                "[autre]\r\nlang=autre\r\n"
                "[Langues]\r\n"
                "vide=\r\n"
                "Maj=oui\r\n"
                "  blancs  =  valeur  \r\n"
                "double=premier\r\n"
                "double=second\r\n"
                "vide2=\r\nvide2=plus tard\r\n"
                "[suite]\r\nfin=1\r\n");
  }
  TFileProject p(path);
  struct Case {
    const char *section, *key, *expected;
  } cases[] = {
      {"langues", "vide", "def"},        {"langues", "maj", "def"},     {"langues", "Maj", "oui"},
      {"LANGUES", "blancs", "valeur"},   {"langues", "double", "premier"}, {"langues", "vide2", "def"},
      {"langues", "fin", "def"},         {"suite", "fin", "1"},         {"absente", "fin", "def"},
      {"autre", "lang", "autre"},
  };
  for (const auto& c : cases) EXPECT_EQ(p.ReadString(c.section, c.key, "def"), c.expected) << c.section << "/" << c.key;
}

TEST(FileProject, WithoutIniEveryReadGivesItsDefault) {
  TempDir dir;
  TFileProject p(dir / "neuf.rvr");
  EXPECT_EQ(p.ReadString("langues", "lang", "FR \"French\""), "FR \"French\"");
}

TEST(FileProject, KeepsItsTextsAndSavesTheIniAsLoaded) {
  TempDir dir;
  const std::string path = dir / "p.rvr";
  {
    TkaskStorage s(path);
    s.WriteText("ini", "[langues]\nlang=EN \"English\"");
  }
  {
    TFileProject p(path);
    EXPECT_TRUE(p.WriteStreamText("dir.html", "état"_a));
    EXPECT_TRUE(p.WriteStreamText("12.nosource", "a.vrs\r\nb.vrs"));
    std::string text;
    EXPECT_FALSE(p.ReadStreamText("Projet.nosource", text));
    EXPECT_TRUE(p.ReadStreamText("12.NOSOURCE", text));
    EXPECT_EQ(text, "a.vrs\r\nb.vrs\r\n");
  }  // the destructor saves
  const TOleListing ole = OleList(path);
  ASSERT_TRUE(ole.ok);
  EXPECT_EQ(Inflate(ole.streams.at("ini")), "[langues]\r\nlang=EN \"English\"\r\n");
  EXPECT_EQ(Inflate(ole.streams.at("dir.html")), "état\r\n"_a);
  TFileProject again(path);
  EXPECT_EQ(again.ReadString("langues", "lang", ""), "EN \"English\"");
}
