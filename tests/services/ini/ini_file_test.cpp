/*
 * Tests TIniFile32 both with memory instances, made by Mem from an empty name and SetText, and
 * with file-backed ones in a TempDir. It covers the reading rules, integer and boolean parsing,
 * where writes put their lines, deletion, saving and loading, and failures. A file-backed object
 * loads when it is built and writes through at each change while AutoSave is on. When a save fails
 * it raises, keeps the old file and holds the change in memory.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

#include "common/test_support.h"
#include "services/files/file_routines.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

namespace {
// A memory INI holding `text`.
std::unique_ptr<TIniFile32> Mem(const std::string& text) {
  auto ini = std::make_unique<TIniFile32>("");
  ini->SetText(text);
  return ini;
}
}  // namespace

TEST(IniFile, ReadingFollowsTheDialect) {
  const std::string text =
      "top=ignored\r\n"
      "[Config]\r\n"
      " Width = 3 \r\n"
      "Title=a=b\r\n"
      "Empty=\r\n"
      "Empty=5\r\n"
      ";x=1\r\n"
      "\t \r\n"
      "Last=yes\r\n"
      "[x=y]\r\n"
      "k=in xy\r\n"
      "[A]\r\n"
      "k=first\r\n"
      "[A]\r\n"
      "k=second\r\n"
      "[ Spaced ]\r\n"
      "k=never\r\n"
      "[Côté]\r\n"
      "k=accent\r\n";
  auto ini = Mem(Utf8ToAnsi(text));
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"Config", "Width", "3"},      {"CONFIG", "Width", "3"},    {"config", "width", "def"},
      {"Config", " Width", "def"},   {"Config", "Title", "a=b"},  {"Config", "Empty", "def"},
      {"Config", ";x", "1"},         {"Config", "Last", "yes"},   {"Config", "top", "def"},
      {"x=y", "k", "in xy"},         {"A", "k", "first"},         {"Spaced", "k", "def"},
      {" Spaced ", "k", "never"},      {"Missing", "k", "def"},     {"Config", "", "def"},
      {"Config", "Title=a", "def"},
  };
  // Section names fold ASCII case but keys do not. Key and value are trimmed, so " Width " finds
  // Width but asking " Width" misses. The value keeps everything after the first '=', and an empty
  // value gives the default. The first duplicate key or section wins, lines before any section are
  // ignored, ";x" is an ordinary key, and "[ Spaced ]" keeps its spaces.
  for (const auto& c : cases) EXPECT_EQ(ini->ReadString(c.section, c.key, "def"), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(ini->ReadString("Côté"_a, "k", "def"), "accent");
  EXPECT_EQ(ini->ReadString("CÔTÉ"_a, "k", "def"), "def");  // only ASCII letters fold

  TStringList l;
  ini->ReadSections(l);
  // Sections and keys are listed in file order, duplicates included. ReadValues gives the raw
  // values, so Empty appears as "" and then "5".
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"Config", "x=y", "A", "A", "Spaced", "Côté"_a}));
  ini->ReadSection("Config", l);
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"Width", "Title", "Empty", "Empty", ";x", "Last"}));
  ini->ReadSectionValues("Config", l);
  EXPECT_EQ(l[0], "Width=3");
  EXPECT_EQ(l[2], "Empty=");
  ini->ReadValues("Config", l);
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"3", "a=b", "", "5", "1", "yes"}));
  ini->ReadSection("Missing", l);
  EXPECT_EQ(l.Count(), 0);
}

TEST(IniFile, IntegersAndBooleans) {
  struct Case {
    const char* value;
    int expected;
  } ints[] = {{"0xFF", 255}, {"0XFF", 255}, {"$FF", 255}, {"0xFFFFFFFF", -1}, {"12", 12}, {"-12", -12},
              {"0x", 99},    {"-0x10", 99}, {"12a", 99},  {"2147483648", 99}, {"", 99}, {"0x123456789", 99}};
  // Decimal and hex with 0x, 0X or $ are read. 0xFFFFFFFF wraps to -1 as 32 bits. Trailing
  // letters, an empty value, negative hex, more than eight hex digits or a decimal past 2147483647
  // give the default 99.
  for (const auto& c : ints) {
    auto ini = Mem("[S]\r\nk=" + std::string(c.value) + "\r\n");
    EXPECT_EQ(ini->ReadInteger("S", "k", 99), c.expected) << c.value;
  }
  struct BoolCase {
    const char* value;
    bool def;
    bool expected;
  } bools[] = {{"1", false, true}, {"2", false, true}, {"-1", false, true}, {"0", true, false},
               {"yes", true, true}, {"yes", false, false}};
  // Any nonzero integer is true and 0 is false; a non-numeric value gives the default.
  for (const auto& c : bools) {
    auto ini = Mem("[S]\r\nk=" + std::string(c.value) + "\r\n");
    EXPECT_EQ(ini->ReadBool("S", "k", c.def), c.expected) << c.value;
  }
}

TEST(IniFile, WritingPlacesLinesAsTheDialectSays) {
  auto ini = Mem("[S]\r\na=1\r\n\r\n[Next]\r\nb=2\r\n");
  ini->WriteString("S", "new", "v");
  // A new key goes at the end of its section, after the blank line and just before the next
  // header.
  EXPECT_EQ(ini->GetText(), "[S]\r\na=1\r\n\r\nnew=v\r\n[Next]\r\nb=2\r\n");
  ini->WriteString("S", "a", "");
  EXPECT_EQ(ini->GetText(), "[S]\r\na=\r\n\r\nnew=v\r\n[Next]\r\nb=2\r\n");
  ini->WriteString("Other", "key", "value");
  EXPECT_EQ(ini->GetText(), "[S]\r\na=\r\n\r\nnew=v\r\n[Next]\r\nb=2\r\n[Other]\r\nkey=value\r\n");
  // With an empty key only the missing section's header is written.
  ini->WriteString("Fresh", "", "ignored");
  EXPECT_TRUE(ini->GetText().ends_with("[Other]\r\nkey=value\r\n[Fresh]\r\n"));
  ini->WriteInteger("Next", "n", -5);
  ini->WriteBool("Next", "t", true);
  EXPECT_EQ(ini->ReadInteger("Next", "n", 0), -5);
  EXPECT_EQ(ini->ReadString("Next", "t", ""), "1");

  // PutString twice into a missing section makes one header.
  auto p = Mem("k=v\r\n");
  // The second call finds the header the first one made, so the section appears once.
  p->PutString("New", "a", "1");
  p->PutString("New", "b", "2");
  EXPECT_EQ(p->GetText(), "k=v\r\n[New]\r\na=1\r\nb=2\r\n");

  // The first of two sections of one name is the one written.
  auto d = Mem("[A]\r\nk=1\r\n[A]\r\nk=2\r\n");
  // Section lookup ignores case, and only the first "[A]" is changed.
  d->WriteString("a", "k", "9");
  EXPECT_EQ(d->GetText(), "[A]\r\nk=9\r\n[A]\r\nk=2\r\n");
}

TEST(IniFile, DeletingKeysAndSections) {
  auto ini = Mem("[A]\r\nk=1\r\nk=2\r\n\r\nnoequals\r\n[B]\r\nx=1\r\n");
  // Only the first of the two "k" lines goes. Deleting from a missing key or section changes
  // nothing.
  ini->DeleteKey("A", "k");
  EXPECT_EQ(ini->ReadString("A", "k", ""), "2");
  ini->DeleteKey("A", "missing");
  ini->DeleteKey("Missing", "k");
  // The whole section goes, from its header up to the next one, blank line and "noequals"
  // included.
  ini->EraseSection("a");
  EXPECT_EQ(ini->GetText(), "[B]\r\nx=1\r\n");
  ini->EraseSection("nothing");
  EXPECT_EQ(ini->GetText(), "[B]\r\nx=1\r\n");
}

TEST(IniFile, SavingAndLoading) {
  TempDir dir;
  const std::string path = dir / "app.ini";
  {
    TIniFile32 ini(path);  // missing file: empty, no error
    EXPECT_EQ(ini.Lines.Count(), 0);
    EXPECT_FALSE(FileExists(path));
    // The value is stored in Windows-1252, one byte per accented letter, as the expected bytes
    // show.
    ini.WriteString("Config", "Langue", "Français"_a);  // AutoSave writes at once
    EXPECT_EQ(ReadBytes(path), "[Config]\r\nLangue=Fran\xE7" "ais\r\n");
    ini.AutoSave = false;
    ini.WriteString("Config", "b", "2");
    EXPECT_EQ(ReadBytes(path), "[Config]\r\nLangue=Fran\xE7" "ais\r\n");
    EXPECT_TRUE(ini.Modified);
    // DeleteKey saves even with AutoSave off, which writes the pending b=2 and clears Modified.
    ini.DeleteKey("Config", "Langue");  // saves whatever AutoSave says
    EXPECT_EQ(ReadBytes(path), "[Config]\r\nb=2\r\n");
    EXPECT_FALSE(ini.Modified);
  }
  // Lone CR and LF end lines too; a NUL ends the text; the final line end adds no line.
  WriteBytes(path, std::string("[S]\ra=1\nb=2\r\n\0c=3", 18));
  TIniFile32 ini(path);
  EXPECT_EQ(ini.Lines.Count(), 3);
  EXPECT_EQ(ini.ReadString("S", "b", ""), "2");
  EXPECT_EQ(ini.ReadString("S", "c", "none"), "none");

  // SetText writes the previous lines first, then holds the new ones unsaved.
  ini.SetText("[T]\r\nz=1\r\n");
  EXPECT_EQ(ReadBytes(path), "[S]\r\na=1\r\nb=2\r\n");
  EXPECT_EQ(ini.ReadString("T", "z", ""), "1");

  // Reload when the file has gone keeps the lines in memory.
  DeleteFile(path);
  ini.Reload();
  EXPECT_EQ(ini.ReadString("T", "z", ""), "1");

  // An empty object saves to an empty file.
  TIniFile32 empty(dir / "empty.ini");
  // UpdateFile writes even with no lines, making an empty file.
  empty.UpdateFile();
  EXPECT_TRUE(FileExists(dir / "empty.ini"));
  EXPECT_EQ(ReadBytes(dir / "empty.ini"), "");
}

TEST(IniFile, MemoryInisNeverTouchTheDisk) {
  TempDir dir;
  const std::string previous = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir.Path()));
  // An empty name, "MEMORY", and names starting with '.' all stay in memory; none of them makes a
  // file in the current folder.
  for (const char* name : {"", "MEMORY", ".hidden.ini", "./x.ini"}) {
    TIniFile32 ini(name);
    ini.WriteString("S", "k", "v");
    ini.DeleteKey("S", "k");
    ini.WriteString("S", "k", "v");
    ini.UpdateFile();
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v") << name;
  }
  EXPECT_FALSE(FileExists(dir / "MEMORY"));
  EXPECT_FALSE(FileExists(dir / ".hidden.ini"));
  EXPECT_FALSE(FileExists(dir / "x.ini"));
  SetCurrentDir(previous);
}

TEST(IniFile, FailedSaveRaisesAndKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir / "a.ini";
  {
    TIniFile32 ini(path);
    ini.WriteString("S", "k", "old");
  }
  TIniFile32 ini(path);
  ini.AutoSave = false;
  ini.WriteString("S", "k", std::string(100000, 'n'));
  // A file-size limit makes the write fail part-way, as a full disk does.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool raised = false;
  try {
    ini.UpdateFile();
  } catch (const EFCreateError& e) {
    raised = true;
    EXPECT_EQ(std::string(e.what()), "Ne peut créer le fichier "_a + path);
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(raised);
  // The old file is intact, the change is still in memory and no temporary file remains.
  EXPECT_EQ(ReadBytes(path), "[S]\r\nk=old\r\n");
  EXPECT_EQ(ini.ReadString("S", "k", "").size(), 100000u);  // the change stays in memory
  TStringList left;
  ListFolderNames(dir.Path(), "*.*", &left);
  EXPECT_EQ(left.ToVector(), std::vector<std::string>{"a.ini"});  // no temporary file left behind
}

TEST(IniFile, UnreadableFileRaisesOnCreate) {
  TempDir dir;
  // A folder named d.ini does not pass as a file.
  ASSERT_TRUE(CreateFolder(dir / "d.ini"));  // a folder cannot be opened as a file
  EXPECT_FALSE(FileExists(dir / "d.ini"));
  WriteBytes(dir / "f.ini", "[S]\r\n");
  chmod((dir / "f.ini").c_str(), 0);
  // Root can read a mode-0 file, so the open error is expected only for other users.
  if (geteuid() != 0) {
    try {
      TIniFile32 ini(dir / "f.ini");
      ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Ne peut ouvrir le fichier " + (dir / "f.ini"));
    }
  }
}
