/*
 * Exercises TkaskZIP archives through two helpers that move entry bytes in a TMemoryStream.
 * Entries are added from streams, string lists and disk files, saved, checked with the external
 * unzip tool, then reopened and read back. Further tests cover pattern search with FindFiles,
 * DeleteFiles, and CopyFolder between two open archives. They also cover entries whose data fail
 * their check, calls made while no archive is open, and reopening onto another file, each test
 * working inside its own TempDir.
 */
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "platform/external_check.h"
#include "project/containers/kask_zip.h"
#include "services/files/paths.h"

namespace {
// Reads an entry into a fresh memory stream, so a missing, empty or unreadable entry all give "".
std::string Extract(TkaskZIP& z, const std::string& name) {
  TMemoryStream m;
  z.ExtractToStream(name, m);
  return m.Bytes();
}

void Add(TkaskZIP& z, const std::string& name, const std::string& bytes) {
  TMemoryStream m(bytes);
  m.SetPosition(m.Size());  // added from the start whatever the position
  z.AddStream(name, &m);
}
}  // namespace

TEST(KaskZip, EntriesRoundTripThroughStreamsListsAndFiles) {
  TempDir dir;
  const std::string path = dir / "p.dat";
  {
    TkaskZIP z;
    ASSERT_TRUE(z.Open(path));
    Add(z, "data/a.txt", "un");
    Add(z, "data/a.txt", "deux");
    TStringList lines;
    lines.Add("ligne 1");
    lines.Add("ligne 2");
    // The backslash in the name is stored as a slash, and the lines are joined with CRLF endings,
    // as read back below.
    z.AddStrings("profil\\p.ini", lines);
    WriteBytes(dir / "disque.bin", "octets");
    z.AddFile(dir / "disque.bin", "lang/d.bin");
    // A file that does not exist adds no entry; the listing below has no lang/absent.bin.
    z.AddFile(dir / "absent.bin", "lang/absent.bin");
    // An empty entry is still stored and listed.
    Add(z, "vide", "");
    z.Save();
  }  // closed
  // unzip -t exits with 0 only when it finds every entry's data intact; -Z1 prints bare names, one
  // per line, in archive order.
  EXPECT_EQ(RunCapture("unzip -t " + ShellQuote(path)).exitCode, 0);
  EXPECT_EQ(RunCapture("unzip -Z1 " + ShellQuote(path)).output, "data/a.txt\nprofil/p.ini\nlang/d.bin\nvide\n");

  TkaskZIP z;
  z.Open(path);
  EXPECT_EQ(Extract(z, "data/a.txt"), "deux");
  EXPECT_EQ(Extract(z, "profil/p.ini"), "ligne 1\r\nligne 2\r\n");
  TStringList lines;
  lines.Add("reste");
  // ExtractToStrings replaces the list's contents rather than appending, and accepts the backslash
  // spelling of the name.
  z.ExtractToStrings("profil\\p.ini", lines);
  EXPECT_EQ(lines.Text(), "ligne 1\r\nligne 2\r\n");
  z.ExtractToStrings("absent", lines);
  EXPECT_EQ(lines.Count(), 0);

  TMemoryStream m(std::string("avant"));
  // ExtractToStream writes at the stream's current position: a missing entry leaves the stream
  // untouched, then "octets" lands after "avant".
  m.SetPosition(5);
  z.ExtractToStream("absent", m);
  EXPECT_EQ(m.Bytes(), "avant");
  z.ExtractToStream("lang/d.bin", m);
  EXPECT_EQ(m.Bytes(), "avantoctets");

  z.ExtractToFile("lang/d.bin", dir / "sortie.bin");
  EXPECT_EQ(ReadBytes(dir / "sortie.bin"), "octets");
  // Neither an empty entry nor a missing one creates an output file.
  z.ExtractToFile("vide", dir / "vide.bin");
  z.ExtractToFile("absent", dir / "absent.out");
  EXPECT_FALSE(FileExists(dir / "vide.bin"));
  EXPECT_FALSE(FileExists(dir / "absent.out"));
}

TEST(KaskZip, FindFilesMatchesWithSlashesAndCase) {
  TempDir dir;
  TkaskZIP z;
  z.Open(dir / "p.dat");
  for (const char* n : {"historique/Accueil/1", "historique/Accueil/2", "Historique/Accueil/3", "historique/Autre/1", "data/x"})
    Add(z, n, n);
  TStringList found;
  found.Add("déjà là");
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"historique\\Accueil\\*", {"historique/Accueil/1", "historique/Accueil/2"}},
      {"historique/*", {"historique/Accueil/1", "historique/Accueil/2", "historique/Autre/1"}},
      {"*/1", {"historique/Accueil/1", "historique/Autre/1"}},
      {"data/?", {"data/x"}},
      {"DATA/*", {}},
  };
  for (const auto& c : cases) {
    TStringList list;
    EXPECT_EQ(z.FindFiles(c.pattern, list), static_cast<int>(c.names.size())) << c.pattern;
    EXPECT_EQ(list.ToVector(), c.names) << c.pattern;
  }
  EXPECT_EQ(z.FindFiles("data/*", found), 2);  // added to what the list held
}

TEST(KaskZip, DeleteFilesAndCopyFolder) {
  TempDir dir;
  TkaskZIP source, target;
  source.Open(dir / "source.dat");
  target.Open(dir / "cible.dat");
  for (const char* n : {"profil/a", "profil/sous/b", "profilx/c", "data/d"}) Add(source, n, n);
  Add(target, "profil/a", "ancien");
  // Only entries under profil/ are copied, not profilx/c, and the copied profil/a overwrites the
  // target's own "ancien".
  target.CopyFolder(source, "profil");
  TStringList names;
  target.FindFiles("*", names);
  EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"profil/a", "profil/sous/b"}));
  EXPECT_EQ(Extract(target, "profil/a"), "profil/a");

  // The backslash pattern deletes both profil entries, the nested one included, and keeps
  // profilx/c.
  source.DeleteFiles("profil\\*");
  names.Clear();
  source.FindFiles("*", names);
  EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"profilx/c", "data/d"}));
  source.Save();
  target.Save();
  EXPECT_EQ(RunCapture("unzip -Z1 " + ShellQuote(dir / "source.dat")).output, "profilx/c\ndata/d\n");
}

// An entry whose data is damaged reads as a missing one and is named as
// damaged; the others read, and a copy leaves the damaged one out. The kept
// fixture is a project's data file whose table "lang/EN-toc" fails its check
// (found by fuzzing: the read raised out of the project object).
TEST(KaskZip, ADamagedEntryReadsAsMissing) {
  TempDir dir;
  const std::string file = dir / "Projet.dat";
  WriteBytes(file, ReadBytes(TestDataDir() + "project/containers/damaged_entry.dat"));
  TkaskZIP zip;
  zip.Open(file);
  // Opening marks nothing; the first read that fails the check sets the mark.
  EXPECT_EQ(zip.DamagedEntry(), "");
  TStringList lines;
  lines.Add("reste");
  zip.ExtractToStrings("lang/EN-toc", lines);
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_EQ(zip.DamagedEntry(), "lang/EN-toc");
  EXPECT_EQ(Extract(zip, "lang/EN-toc"), "");
  zip.ExtractToFile("lang/EN-toc", dir / "toc.txt");
  EXPECT_FALSE(FileExists(dir / "toc.txt"));
  EXPECT_NE(Extract(zip, "lang/EN-txt"), "");

  TkaskZIP copy;
  copy.Open(dir / "copie.dat");
  copy.CopyFolder(zip, "lang");
  TStringList names;
  copy.FindFiles("*", names);
  EXPECT_EQ(names.IndexOf("lang/EN-toc"), -1);
  EXPECT_NE(names.IndexOf("lang/EN-txt"), -1);
  EXPECT_EQ(copy.DamagedEntry(), "");

  // Opening again starts with no damaged entry; one spoiled here is found too.
  zip.Close();
  ASSERT_TRUE(DamageZipEntry(file, "lang/EN-txt"));
  zip.Open(file);
  EXPECT_EQ(zip.DamagedEntry(), "");
  EXPECT_EQ(Extract(zip, "lang/EN-txt"), "");
  EXPECT_EQ(zip.DamagedEntry(), "lang/EN-txt");
}

TEST(KaskZip, DoesNothingWhileClosed) {
  TempDir dir;
  TkaskZIP z;
  // With no Open call the add stores nothing, extraction leaves the list alone, and FindFiles
  // returns the list's existing count of 1.
  Add(z, "a", "1");
  TStringList list;
  list.Add("x");
  z.ExtractToStrings("a", list);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(z.FindFiles("*", list), 1);
  z.DeleteFiles("*");
  z.Save();
  z.Close();
  z.ExtractToFile("a", dir / "a");
  EXPECT_FALSE(FileExists(dir / "a"));
  EXPECT_EQ(Extract(z, "a"), "");
}

TEST(KaskZip, ReopeningClosesTheFirstArchiveWithItsChanges) {
  TempDir dir;
  TkaskZIP z;
  z.Open(dir / "un.dat");
  Add(z, "a", "1");
  // Opening another file first closes un.dat with its pending entry saved, so reopening it reads
  // "1".
  z.Open(dir / "deux.dat");
  EXPECT_EQ(Extract(z, "a"), "");
  z.Open(dir / "un.dat");
  EXPECT_EQ(Extract(z, "a"), "1");
  WriteBytes(dir / "texte.dat", "pas une archive");
  // A file that is not an archive raises EZipError and leaves the object closed rather than still
  // holding un.dat.
  EXPECT_THROW(z.Open(dir / "texte.dat"), EZipError);
  EXPECT_FALSE(z.IsOpen());
}
