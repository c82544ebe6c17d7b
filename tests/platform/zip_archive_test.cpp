#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "common/test_support.h"
#include "platform/external_check.h"
#include "platform/zip/zip_archive.h"
#include "services/text/encoding.h"

namespace {
ino_t ZipInode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<std::string> Names(const TZipArchive& z) {
  std::vector<std::string> r;
  for (int i = 0; i < z.Count(); ++i) r.push_back(z.Name(i));
  return r;
}
}  // namespace

// Names with folders, accents and a backslash; an empty entry and a large
// compressible one: unzip accepts the archive and lists the names in UTF-8
// with "/", and a reopened archive reads the same bytes.
TEST(ZipArchive, WrittenArchivePassesUnzipAndReadsBack) {
  TempDir dir;
  const std::string path = dir / "p.dat";
  const std::string big(300000, 'v');
  {
    TZipArchive z;
    z.Open(path);
    EXPECT_EQ(z.Count(), 0);
    z.Add("data/img.key", "[IMG.PNG]\r\nKEY0=clé\r\n"_a);
    z.Add("historique\\Accueil\\v1.txt", big);
    z.Add("lang/été.txt"_a, "");
    // Read before the save, from what is pending.
    EXPECT_EQ(z.Read(z.IndexOf("historique/Accueil/v1.txt")), big);
    z.Close();
  }
  const TCommandResult test = RunCapture("unzip -t " + ShellQuote(path));
  EXPECT_EQ(test.exitCode, 0) << test.output;
  const TCommandResult list = RunCapture("unzip -Z1 " + ShellQuote(path));
  EXPECT_EQ(list.output, "data/img.key\nhistorique/Accueil/v1.txt\nlang/\xC3\xA9t\xC3\xA9.txt\n");

  TZipArchive z;
  z.Open(path);
  EXPECT_EQ(Names(z), (std::vector<std::string>{"data/img.key", "historique/Accueil/v1.txt", "lang/été.txt"_a}));
  EXPECT_EQ(z.Read(z.IndexOf("historique\\Accueil\\v1.txt")), big);
  EXPECT_EQ(z.Read(z.IndexOf("lang/été.txt"_a)), "");
  EXPECT_EQ(z.Read(0), "[IMG.PNG]\r\nKEY0=clé\r\n"_a);
  EXPECT_EQ(z.IndexOf("DATA/img.key"), -1);  // case counts
}

TEST(ZipArchive, ReplacingKeepsOneEntryInItsPlaceAndDeletingRemoves) {
  TempDir dir;
  const std::string path = dir / "p.dat";
  TZipArchive z;
  z.Open(path);
  for (const char* n : {"a", "b", "c", "d"}) z.Add(n, n);
  z.Save();
  z.Add("b", "deux");
  z.Add("b", "trois");
  z.Delete(z.IndexOf("c"));
  EXPECT_EQ(z.DeleteMatching([](const std::string& name, int) { return name == "d" || name == "x"; }), 1);
  z.Add("e", "cinq");
  EXPECT_EQ(Names(z), (std::vector<std::string>{"a", "b", "e"}));
  z.Save();
  EXPECT_EQ(Names(z), (std::vector<std::string>{"a", "b", "e"}));
  EXPECT_EQ(z.Read(z.IndexOf("b")), "trois");
  z.Close();
  EXPECT_EQ(RunCapture("unzip -Z1 " + ShellQuote(path)).output, "a\nb\ne\n");
}

// An archive from a Windows tool may store "\" between folders and names in
// the ANSI code page: they read as "/" and Windows-1252, and replacing such an
// entry leaves one entry under the stored form of the name.
TEST(ZipArchive, ReadsNamesStoredByOtherTools) {
  TempDir dir;
  const std::string path = dir / "w.zip";
  const char* script =
      "import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
      "    z.writestr('data\\\\caf?.txt', 'ancien')\n"
      "b = open(sys.argv[1], 'rb').read().replace(b'caf?', b'caf\\xe9')\n"
      "open(sys.argv[1], 'wb').write(b)\n";
  ASSERT_EQ(RunCapture("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(path)).exitCode, 0);
  TZipArchive z;
  z.Open(path);
  ASSERT_EQ(Names(z), (std::vector<std::string>{"data/café.txt"_a}));
  EXPECT_EQ(z.Read(0), "ancien");
  z.Add("data/café.txt"_a, "nouveau");
  z.Close();
  EXPECT_EQ(RunCapture("unzip -Z1 " + ShellQuote(path)).output, "data/caf\xC3\xA9.txt\n");
  z.Open(path);
  EXPECT_EQ(z.Read(z.IndexOf("data/café.txt"_a)), "nouveau");
}

TEST(ZipArchive, DamagedArchivesRaise) {
  TempDir dir;
  WriteBytes(dir / "texte.dat", "ceci n'est pas une archive");
  TZipArchive z;
  EXPECT_THROW(z.Open(dir / "texte.dat"), EZipError);
  EXPECT_FALSE(z.IsOpen());

  // A bit flipped inside the deflate data of a stored entry.
  {
    TZipArchive w;
    w.Open(dir / "bon.dat");
    std::string text;
    for (int i = 0; i < 2000; ++i) text += "ligne " + std::to_string(i * 7919 % 1000) + "\r\n";
    w.Add("t.txt", text);
    w.Close();
  }
  std::string bytes = ReadBytes(dir / "bon.dat");
  bytes[30 + 5 + 40] ^= 0x55;  // past the local header and the name
  WriteBytes(dir / "abime.dat", bytes);
  z.Open(dir / "abime.dat");
  EXPECT_THROW(z.Read(0), EZipError);

  // An entry that inflates past the limit (a zip bomb in small) is refused
  // without reading more than the limit.
  {
    TZipArchive w;
    w.Open(dir / "bombe.dat");
    w.Add("zeros.bin", std::string(1 << 20, '\0'));
    w.Close();
  }
  ASSERT_LT(ReadBytes(dir / "bombe.dat").size(), 4000u);
  TZipArchive bomb;
  bomb.Open(dir / "bombe.dat");
  bomb.EntryLimit = 64 * 1024;
  EXPECT_THROW(bomb.Read(0), EZipError);
  bomb.EntryLimit = 1 << 20;
  EXPECT_EQ(bomb.Read(0).size(), 1u << 20);

  // Cut short: the central directory is gone.
  WriteBytes(dir / "court.dat", ReadBytes(dir / "bon.dat").substr(0, 100));
  EXPECT_THROW(z.Open(dir / "court.dat"), EZipError);
}

// The file is written beside the old one and renamed over it; nothing is
// written while nothing changed, and an archive that was never given an entry
// makes no file.
TEST(ZipArchive, SavesByRenamingAWholeNewFile) {
  TempDir dir;
  const std::string path = dir / "p.dat";
  TZipArchive z;
  z.Open(path);
  z.Save();
  EXPECT_FALSE(std::filesystem::exists(path));
  z.Add("a", "1");
  z.Save();
  const ino_t first = ZipInode(path);
  ASSERT_NE(first, 0u);
  z.Save();
  EXPECT_EQ(ZipInode(path), first);
  z.Add("a", "2");
  z.Save();
  EXPECT_NE(ZipInode(path), first);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++files;
  EXPECT_EQ(files, 1);
}

TEST(ZipArchive, AFailedSaveRaisesAndKeepsTheOldFile) {
  TempDir dir;
  const std::string folder = dir / "sous/";
  const std::string path = folder + "p.dat";
  TZipArchive z;
  std::filesystem::create_directory(folder);
  z.Open(path);
  z.Add("a", "1");
  z.Save();
  const std::string good = ReadBytes(path);
  z.Add("b", "2");
  // The folder made read-only for everyone, root included, by turning it
  // into a file: no temporary file can be made beside the archive.
  std::filesystem::rename(folder, dir / "ailleurs");
  WriteBytes(dir / "sous", "");
  EXPECT_THROW(z.Save(), EZipError);
  std::filesystem::remove(dir / "sous");
  std::filesystem::rename(dir / "ailleurs", folder);
  EXPECT_EQ(ReadBytes(path), good);
}
