/*
 * Exercises the file layer's path helpers, case-insensitive lookups, listings and folder walks,
 * copies and moves, text-file reading and writing, wildcard matching, the growing page file and
 * the whole-file output writes. Every test builds its own tree in a TempDir and works only inside
 * it. Touch and Rel are local shorthands: Touch writes a file through WriteBytes, and Rel strips a
 * root prefix so listings compare as short relative paths. Several tests change one scratch tree
 * step by step, so the order of steps inside a test matters; for example, the self-copy checks
 * expect the source still to read "content" after every earlier copy.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <QCoreApplication>
#include <QObject>

#include "common/test_support.h"
#include "platform/vcl/atomic_file.h"
#include "services/files/external_programs.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {
// The default content "x" gives each file one byte, which is enough for the existence, listing and
// size checks.
void Touch(const std::string& path, const std::string& bytes = "x") { WriteBytes(path, bytes); }
// Only entries that start with root lose it; any other entry passes through whole, so a stray
// absolute path shows in full in a failure message. The roots passed below end in a separator:
// with root "/tmp/d/", the entry "/tmp/d/a/x.txt" gives "a/x.txt".
std::vector<std::string> Rel(const TStringList& l, const std::string& root) {
  std::vector<std::string> r;
  for (int i = 0; i < l.Count(); ++i) r.push_back(l[i].substr(0, root.size()) == root ? l[i].substr(root.size()) : l[i]);
  return r;
}
}  // namespace

// JoinPath puts a single separator between folder and name: "/a" and "/a/" both give "/a/b.txt",
// an empty folder gives "/b", and a folder already ending in a backslash gets no '/' added.
TEST(FileRoutines, PathParts) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  } joins[] = {{"/a", "b.txt", "/a/b.txt"}, {"/a/", "b.txt", "/a/b.txt"}, {"", "b", "/b"}, {"C:\\a\\", "b", "C:\\a\\b"}};
  for (const auto& j : joins) EXPECT_EQ(JoinPath(j.folder, j.name), j.joined);
  // GetPathPart keeps the final separator. With no separator at all, the whole name comes back as
  // both the path part and the name part.
  EXPECT_EQ(GetPathPart("/a/b.txt"), "/a/");
  EXPECT_EQ(GetNamePart("/a/b.txt"), "b.txt");
  EXPECT_EQ(GetPathPart("b.txt"), "b.txt");
  EXPECT_EQ(GetNamePart("b.txt"), "b.txt");
  EXPECT_EQ(GetNamePart("C:\\x\\y.htm"), "y.htm");  // stored Windows paths read the same
  // Whatever its name says, IncludeBackslash appends '/', and it turns "" into "/".
  EXPECT_EQ(IncludeBackslash(""), "/");
  EXPECT_EQ(IncludeBackslash("/a"), "/a/");
  // CopyFromPos counts from 1, so position 3 of "abcd" starts at 'c'. Position 0 is taken as the
  // start, and a position past the end gives "".
  EXPECT_EQ(CopyFromPos("abcd", 0), "abcd");
  EXPECT_EQ(CopyFromPos("abcd", 3), "cd");
  EXPECT_EQ(CopyFromPos("abcd", 9), "");
}

// Paths handed to the layer are Windows-1252 (the _a literals), while WriteBytes takes the UTF-8
// name used on disk; that is why the file is made through AnsiToUtf8 and then found by its ANSI
// name.
TEST(FileRoutines, CaseInsensitiveLookupAndEncoding) {
  TempDir dir;
  Touch(dir / "Projet/Rubriques.HDT");
  Touch(AnsiToUtf8(dir / "Été.txt"_a), "e");
  // Each path component is matched without regard to case, and '\\' works as a separator as well
  // as '/'.
  EXPECT_TRUE(FileExists(dir / "projet/rubriques.hdt"));
  EXPECT_TRUE(FileExists(dir / "PROJET\\RUBRIQUES.hdt"));  // either separator
  EXPECT_TRUE(DirectoryExists(dir / "PROJET/"));
  EXPECT_TRUE(FileExists(dir / "Été.txt"_a));
  EXPECT_TRUE(FileExists(dir / "ÉTÉ.TXT"_a));  // Windows-1252 letters fold too
  EXPECT_EQ(ReadFileBytes(dir / "été.txt"_a), "e");
  EXPECT_FALSE(FileExists(dir / "projet/absent.hdt"));
  // A new file in an existing folder written with another case lands in that folder.
  WriteFileAtomic(dir / "PROJET/new.txt", "n");
  EXPECT_TRUE(std::filesystem::exists(dir / "Projet/new.txt"));
  TStringList names;
  // ListFolderNames gives bare names in ANSI, ordered by byte value, so the accented name follows
  // "Projet".
  ListFolderNames(dir.Path(), "*.*", &names);
  EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"Projet", "Été.txt"_a}));  // 'É' sorts after the ASCII letters
}

// Files and folders, as named or in another case: a file is never a folder,
// a folder never a file, a link answers for what it points to.
TEST(FileRoutines, FileAndFolderExistence) {
  TempDir dir;
  Touch(dir / "HTML/Page.htm");
  // lien.htm points to an existing file and mort.htm to a missing one. The cases below expect the
  // first link to count as a file and the dangling one as neither file nor folder.
  ASSERT_EQ(::symlink((dir / "HTML/Page.htm").c_str(), (dir / "HTML/lien.htm").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "HTML/absent.htm").c_str(), (dir / "HTML/mort.htm").c_str()), 0);
  struct Case {
    const char* path;
    bool file, folder;
  } cases[] = {
      {"HTML/Page.htm", true, false}, {"html/PAGE.HTM", true, false}, {"HTML", false, true},
      {"html/", false, true},         {"HTML/lien.htm", true, false}, {"HTML/mort.htm", false, false},
      {"HTML/absent.htm", false, false}, {"absent/Page.htm", false, false}, {"HTML/Page.htm/x", false, false},
  };
  // Both predicates are checked for every case, so no path may pass as file and folder at once.
  // "HTML/Page.htm/x" treats a file as a folder and must be neither.
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(dir / c.path), c.file) << c.path;
    EXPECT_EQ(DirectoryExists(dir / c.path), c.folder) << c.path;
  }
}

TEST(FileRoutines, ForceFolderAndListing) {
  TempDir dir;
  // ForceFolder makes every missing level in one call, whereas CreateFolder returns false when the
  // folder is already there.
  ForceFolder(dir / "a/b/c/");
  EXPECT_TRUE(FolderExists(dir / "a/b/c"));
  EXPECT_FALSE(CreateFolder(dir / "a"));  // exists already
  Touch(dir / "a/x.txt");
  Touch(dir / "a/y.htm");
  Touch(dir / "a/.hidden");
  TStringList l;
  // The mask "*.txt" keeps only x.txt. "*.*" lists every entry, full paths sorted by name,
  // including the dot-file and the folder "b" whose name has no dot. The trailing separator on
  // "a/" makes no difference.
  ListFolderEntries(dir / "a", "*.txt", &l);
  EXPECT_EQ(Rel(l, dir.Path()), (std::vector<std::string>{"a/x.txt"}));
  l.Clear();
  ListFolderEntries(dir / "a/", "*.*", &l);
  EXPECT_EQ(Rel(l, dir.Path()), (std::vector<std::string>{"a/.hidden", "a/b", "a/x.txt", "a/y.htm"}));
  l.Clear();
  // ListSubFolders keeps folders only, so the three files in "a" are left out.
  ListSubFolders(dir / "a", &l);
  EXPECT_EQ(Rel(l, dir.Path()), (std::vector<std::string>{"a/b"}));
  // A null list is accepted and nothing happens; a missing folder gives an empty list rather than
  // an error.
  ListFolderEntries(dir / "missing", "*.*", nullptr);  // no list: nothing
  l.Clear();
  ListFolderNames(dir / "missing", "*.*", &l);
  EXPECT_EQ(l.Count(), 0);
}

TEST(FileRoutines, WalksAndSearches) {
  TempDir dir;
  Touch(dir / "t/a.txt");
  Touch(dir / "t/s/b.txt");
  Touch(dir / "t/s/deep/c.htm");
  Touch(dir / "t/.hidden");
  Touch(dir / "t/.git/config");
  Touch(dir / "t/sub.txt/inner.dat");  // a folder whose name has a '.'

  TStringList l;
  // ListAllFiles recurses and returns files only, skipping dot-names: .hidden and everything under
  // .git are absent. "sub.txt" is still entered as a folder even though it has a dot.
  ListAllFiles(dir / "t/", l);
  EXPECT_EQ(Rel(l, dir / "t/"), (std::vector<std::string>{"a.txt", "s/b.txt", "s/deep/c.htm", "sub.txt/inner.dat"}));
  l.Clear();
  // With "s*", the result is every file beneath s/ and sub.txt/, while the top-level a.txt is left
  // out.
  ListAllFilesMask(dir / "t/", "s*", l);
  EXPECT_EQ(Rel(l, dir / "t/"), (std::vector<std::string>{"s/b.txt", "s/deep/c.htm", "sub.txt/inner.dat"}));
  l.Clear();
  // "TXT" picks out the two .txt files whatever their case; a folder named sub.txt does not make
  // the inner.dat inside it match.
  SearchFiles(dir / "t/", "TXT", l);
  EXPECT_EQ(Rel(l, dir / "t/"), (std::vector<std::string>{"a.txt", "s/b.txt"}));
  l.Clear();
  SearchFileTitles(dir / "t/", "t", l);
  EXPECT_EQ(Rel(l, dir / "t/"), (std::vector<std::string>{"a", "s/b.txt", "s/deep/c.htm", "sub.txt/inner.dat"}));

  std::vector<std::string> seen;
  // The walk visits every entry, "." and ".." included, and hands the callback the folder (ending
  // in a separator) and the entry. The ctx pointer given last comes back unchanged. The root's "."
  // is the first visit.
  WalkFolderTree(dir / "t", "", [&](void* ctx, const std::string& folder, const TSearchRec& e) {
    EXPECT_EQ(ctx, &seen);
    seen.push_back(folder.substr(dir.Path().size()) + e.Name);
    return true;
  }, &seen);
  EXPECT_EQ(seen.front(), "t/.");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "t/s/deep/c.htm"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "t/s/.."), seen.end());

  seen.clear();
  WalkFolderTreeFiles(dir / "t/", "*.txt", [&](void*, const std::string& folder, const TSearchRec& e) {
    seen.push_back(folder.substr(dir.Path().size()) + e.Name);
    // After the first file the size is 1, so the callback returns true; after the second it is 2,
    // so it returns false and the walk stops. That leaves exactly two files.
    return seen.size() < 2;  // False stops the whole walk
  }, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"t/a.txt", "t/s/b.txt"}));
  seen.clear();
  // WalkFolderFiles stays in one folder. With an empty mask it gives that folder's files, .hidden
  // included, but none of its folders and no "." or "..".
  WalkFolderFiles(dir / "t/", "", [&](void*, const std::string&, const TSearchRec& e) {
    seen.push_back(e.Name);
    return true;
  }, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{".hidden", "a.txt"}));
}

TEST(FileRoutines, CopyKeepsDatesAndRefusesSelfCopies) {
  TempDir dir;
  Touch(dir / "src/f.txt", "content");
  // TDateTime counts in days, so the 1.0/86400 tolerance below is one second.
  TDateTime old = EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0);
  ASSERT_TRUE(SetFileAge(dir / "src/f.txt", old));
  CreateFolder(dir / "dst");

  CopyFileKeepDate(dir / "src/f.txt", dir / "new.txt");
  EXPECT_EQ(ReadBytes(dir / "new.txt"), "content");
  EXPECT_NEAR(GetFileDateTime(dir / "new.txt"), old, 1.0 / 86400);
  // An existing folder as target, with or without a final separator, receives the file under its
  // own name. A separator naming a missing folder throws EFCreateError instead of making the
  // folder.
  CopyFileKeepDate(dir / "src/f.txt", dir / "dst");  // an existing folder receives the file
  EXPECT_EQ(ReadBytes(dir / "dst/f.txt"), "content");
  CreateFolder(dir / "other");
  CopyFileKeepDate(dir / "src/f.txt", dir / "other/");  // a final separator too
  EXPECT_EQ(ReadBytes(dir / "other/f.txt"), "content");
  EXPECT_THROW(CopyFileKeepDate(dir / "src/f.txt", dir / "absent/"), EFCreateError);  // folders are not made
  // A missing source is not an error: nothing is copied and no target appears.
  CopyFileKeepDate(dir / "src/missing.txt", dir / "x.txt");
  EXPECT_FALSE(FileExists(dir / "x.txt"));

  // The same file under another case or through a link is left alone, never truncated.
  CopyFileKeepDate(dir / "src/f.txt", dir / "SRC/F.TXT");
  std::filesystem::create_symlink(dir / "src/f.txt", dir / "link.txt");
  CopyFileKeepDate(dir / "src/f.txt", dir / "link.txt");
  CopyFileKeepDate(dir / "link.txt", dir / "src/f.txt");
  ASSERT_EQ(link((dir / "src/f.txt").c_str(), (dir / "hard.txt").c_str()), 0);
  CopyFileKeepDate(dir / "hard.txt", dir / "src/f.txt");
  EXPECT_EQ(ReadBytes(dir / "src/f.txt"), "content");

  try {
    CopyFileKeepDate(dir / "src/f.txt", dir / "no/such/folder/g.txt");
    ADD_FAILURE() << "no error";
  } catch (const EFCreateError& e) {
    // The message holds the full target path after a fixed prefix, and the prefix is built through
    // _a like the paths.
    EXPECT_EQ(std::string(e.what()), "Impossible de créer "_a + dir / "no/such/folder/g.txt");
  }

  // CopyFileForced makes the folders and replaces a read-only target.
  Touch(dir / "ro.txt", "old");
  chmod((dir / "ro.txt").c_str(), 0444);
  // CopyFileForced returns true when it replaces a 0444 target, and true again when it makes
  // "deep/er/" and copies under the source's name. A missing source makes it return false.
  EXPECT_TRUE(CopyFileForced(dir / "src/f.txt", dir / "ro.txt"));
  EXPECT_EQ(ReadBytes(dir / "ro.txt"), "content");
  EXPECT_TRUE(CopyFileForced(dir / "src/f.txt", dir / "deep/er/"));
  EXPECT_EQ(ReadBytes(dir / "deep/er/f.txt"), "content");
  EXPECT_FALSE(CopyFileForced(dir / "src/absent", dir / "z"));

  // CopyFileDate gives the reference's date.
  Touch(dir / "dated.txt");
  // The first argument takes the second's date. FileDatesDiffer is true when only one of the files
  // exists and false when neither does.
  CopyFileDate(dir / "dated.txt", dir / "src/f.txt");
  EXPECT_FALSE(FileDatesDiffer(dir / "dated.txt", dir / "src/f.txt"));
  EXPECT_TRUE(FileDatesDiffer(dir / "dated.txt", dir / "missing"));
  EXPECT_FALSE(FileDatesDiffer(dir / "missing1", dir / "missing2"));
}

// CopyFileAtomic replaces the target by a new file: whatever holds the old
// one keeps its bytes, never cut or overwritten in place.
TEST(FileRoutines, AnAtomicCopyReplacesTheTargetWhole) {
  TempDir dir;
  // 3 << 20 is 3 MiB. The 'n' content differs from both the old copy's text and its length, so a
  // partial or in-place write would show.
  Touch(dir / "src.bin", std::string(3 << 20, 'n'));
  const TDateTime old = EncodeDate(2001, 2, 3) + EncodeTime(4, 5, 6, 0);
  ASSERT_TRUE(SetFileAge(dir / "src.bin", old));
  Touch(dir / "copie.bin", "ancienne copie");
  // tenue.bin is a hard link to the old copie.bin. It still reading the old text afterwards shows
  // the target was replaced by a new file, not rewritten in place.
  ASSERT_EQ(link((dir / "copie.bin").c_str(), (dir / "tenue.bin").c_str()), 0);
  CopyFileAtomic(dir / "src.bin", dir / "copie.bin");
  EXPECT_TRUE(ReadBytes(dir / "copie.bin") == std::string(3 << 20, 'n'));
  EXPECT_NEAR(GetFileDateTime(dir / "copie.bin"), old, 1.0 / 86400);
  EXPECT_EQ(ReadBytes(dir / "tenue.bin"), "ancienne copie");

  // A missing source raises EFOpenError and a missing target folder raises EFCreateError; in both
  // cases no folder is made.
  EXPECT_THROW(CopyFileAtomic(dir / "absent.bin", dir / "copie.bin"), EFOpenError);
  EXPECT_THROW(CopyFileAtomic(dir / "src.bin", dir / "pas/de/dossier.bin"), EFCreateError);
}

TEST(FileRoutines, CopyFileBlocksCodes) {
  TempDir dir;
  Touch(dir / "s.bin", std::string(100000, 'q'));
  Touch(dir / "empty.bin", "");
  Touch(dir / "exists.bin", "e");
  // The codes checked are: 1 for a missing source, 2 for an existing target, 3 for an empty source
  // (no target is left behind), and 0 for success, here with 100000 bytes copied intact.
  EXPECT_EQ(CopyFileBlocks(dir / "none", dir / "t"), 1);
  EXPECT_EQ(CopyFileBlocks(dir / "s.bin", dir / "exists.bin"), 2);
  EXPECT_EQ(CopyFileBlocks(dir / "empty.bin", dir / "t"), 3);
  EXPECT_FALSE(FileExists(dir / "t"));
  EXPECT_EQ(CopyFileBlocks(dir / "s.bin", dir / "t"), 0);
  EXPECT_EQ(ReadBytes(dir / "t"), std::string(100000, 'q'));
}

TEST(FileRoutines, MovingFilesAndFolders) {
  TempDir dir;
  Touch(dir / "a.txt", "A");
  MoveFileKeepDate(dir / "a.txt", dir / "b.txt");
  EXPECT_FALSE(FileExists(dir / "a.txt"));
  EXPECT_EQ(ReadBytes(dir / "b.txt"), "A");
  CreateFolder(dir / "into");
  // An existing folder as target receives the file under its own name, as with CopyFileKeepDate.
  MoveFileKeepDate(dir / "b.txt", dir / "into");
  EXPECT_EQ(ReadBytes(dir / "into/b.txt"), "A");

  Touch(dir / "tree/one.txt", "1");
  Touch(dir / "tree/sub/two.txt", "2");
  // The folder itself, not just its content, lands under target/x, which is created as needed. The
  // source is gone afterwards, so the file ends up at target/x/tree/sub/two.txt.
  EXPECT_TRUE(MoveFolderContent(dir / "tree/", dir / "target/x"));
  EXPECT_EQ(ReadBytes(dir / "target/x/tree/sub/two.txt"), "2");
  EXPECT_FALSE(DirectoryExists(dir / "tree"));
}

TEST(FileRoutines, CopyFolderTreeTellsFilesByType) {
  TempDir dir;
  Touch(dir / "s/plain", "file without a dot");
  Touch(dir / "s/v1.0/inside.txt", "in a dotted folder");
  Touch(dir / "s/keep.txt", "new");
  Touch(dir / "t/keep.txt", "existing");
  // "plain" has no dot and is copied as a file, while "v1.0" is copied as a folder, so entries are
  // told apart by type and not by a dot in the name. The existing keep.txt is not overwritten. A
  // target that is a file makes the call return false.
  EXPECT_TRUE(CopyFolderTree(dir / "s/", dir / "t/"));
  EXPECT_EQ(ReadBytes(dir / "t/plain"), "file without a dot");
  EXPECT_EQ(ReadBytes(dir / "t/v1.0/inside.txt"), "in a dotted folder");
  EXPECT_EQ(ReadBytes(dir / "t/keep.txt"), "existing");  // existing files are kept
  EXPECT_FALSE(CopyFolderTree(dir / "s/", dir / "t/keep.txt/"));
}

TEST(FileRoutines, FileFacts) {
  TempDir dir;
  Touch(dir / "f.dat", "12345");
  Touch(dir / "g.dat", "1");
  EXPECT_EQ(GetFileSizeOf(dir / "f.dat"), 5);
  // A mask is accepted and gives the size of the first match, here the 5-byte f.dat. No match,
  // like a missing file, gives -1.
  EXPECT_EQ(GetFileSizeOf(dir / "*.dat"), 5);  // the first match
  EXPECT_EQ(GetFileSizeOf(dir / "*.none"), -1);
  EXPECT_EQ(GetFileSizeOf(dir / "missing"), -1);
  EXPECT_TRUE(HasFileAttr(dir.Path(), faDirectory));
  // A path that names nothing has no attributes, so the faDirectory test is false.
  EXPECT_FALSE(HasFileAttr(dir / "new-name.txt", faDirectory));
  EXPECT_FALSE(HasFileAttr(dir / "f.dat", faDirectory));
  chmod((dir / "g.dat").c_str(), 0444);
  EXPECT_TRUE(HasFileAttr(dir / "g.dat", faReadOnly));
  SetFileAge(dir / "f.dat", EncodeDate(2020, 5, 6) + EncodeTime(7, 8, 9, 0));
  // The date text is day/month/year: 6 May 2020 prints as "06/05/2020 07:08:09".
  EXPECT_EQ(GetFileDateText(dir / "f.dat"), "06/05/2020 07:08:09");
  // For a missing file the current time comes back; 1.0/1440 of a day is one minute of slack.
  EXPECT_LT(std::abs(GetFileDateTime(dir / "missing") - Now()), 1.0 / 1440);
}

TEST(FileRoutines, WholeTextFiles) {
  TempDir dir;
  Touch(dir / "mixed.txt", "a\nb\rc\r\nd");
  // Every line end, whether LF, lone CR or CRLF, becomes CRLF, and the last line gains one too:
  // "a\nb\rc\r\nd" turns into four CRLF-ended lines.
  EXPECT_EQ(FileToText(dir / "mixed.txt"), "a\r\nb\r\nc\r\nd\r\n");
  // ReadTextFile gives "" for a missing file, whereas FileToText throws.
  EXPECT_EQ(ReadTextFile(dir / "missing.txt"), "");
  EXPECT_THROW(FileToText(dir / "missing.txt"), EFOpenError);
  // SaveTextFile makes the missing folders and writes CRLF line ends. WriteTextFile writes the
  // bytes unchanged and makes no folder, so it throws for a missing folder.
  SaveTextFile(dir / "made/folders/t.txt", "x\ny");
  EXPECT_EQ(ReadBytes(dir / "made/folders/t.txt"), "x\r\ny\r\n");
  WriteTextFile(dir / "raw.txt", "x\ny");
  EXPECT_EQ(ReadBytes(dir / "raw.txt"), "x\ny");
  EXPECT_THROW(WriteTextFile(dir / "no/folder/raw.txt", "x"), EFCreateError);
}

TEST(FileRoutines, Wildcards) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  } cases[] = {
      {"*.htm", "a.b.htm", true}, {"*b", "abab", true},    {"a?c", "abc", true},      {"[a-c]x", "bx", true},
      {"[!a-c]x", "bx", false},   {"[^a-c]x", "dx", true}, {"[c-a]x", "bx", true},    {"A*", "abc", false},
      {"abc*", "abc", true},      {"abc**", "abc", false}, {"[]a]", "a", false},      {"", "", true},
      {"", "a", false},           {"*", "", true},         {"**", "", false},         {"a**", "ab", true},
      {"a*?", "a", false},        {"[ab", "a", false},     {"[a-]", "a", false},      {"[a-", "a", false},
      {"?", "", false},           {"a[xyz]c", "ayc", true}, {"*a*a*", "aa", true},    {"x*[0-9]", "x12", true},
  };
  // The cases pin down the matching rules. Letters match with their case ('A*' misses "abc"). '[!'
  // and '[^' both negate a class. A reversed range such as [c-a] still matches b. A malformed or
  // unclosed class such as "[ab", "[a-]" or "[]a]" matches nothing.
  for (const auto& c : cases) EXPECT_EQ(MatchesWildcard(c.pattern, c.text), c.match) << c.pattern << " / " << c.text;
  // The classic worst cases of backtracking matchers answer at once (a hang would time out).
  EXPECT_FALSE(MatchesWildcard("*a*a*a*a*a*b", std::string(40, 'a')));
  EXPECT_FALSE(MatchesWildcard(std::string(200, '*') + "b", std::string(5000, 'a')));
}

// The compile log's page file: kept open, grown by writes over its ending,
// cut when a write ends before the old end, and no longer trusted once the
// path names another file.
TEST(GrowingFile, GrowsCutsAndNoticesAReplacedFile) {
  TempDir dir;
  const std::string file = dir / "page.htm";
  TGrowingFile growing;
  // Open needs an existing file. Before an Open succeeds, Size is -1 and WriteAt fails.
  EXPECT_FALSE(growing.Open(file)) << "only an existing file";
  EXPECT_EQ(growing.Size(), -1);
  EXPECT_FALSE(growing.WriteAt(0, "x"));
  WriteBytes(file, "<p>a</p><end>");
  ASSERT_TRUE(growing.Open(file));
  EXPECT_EQ(growing.Size(), 13);
  // "<p>a</p>" is 8 bytes, so writing at 8 replaces the 5-byte "<end>". The file grows from 13 to
  // 8 + 13 = 21 bytes.
  ASSERT_TRUE(growing.WriteAt(8, "<p>b</p><end>"));
  EXPECT_EQ(ReadBytes(file), "<p>a</p><p>b</p><end>");
  EXPECT_EQ(growing.Size(), 21);
  // This write ends at byte 13, before the old end at 21, so the file is cut back to 13 bytes.
  ASSERT_TRUE(growing.WriteAt(8, "<end>"));
  EXPECT_EQ(ReadBytes(file), "<p>a</p><end>") << "a shorter write ends the file";

  // The atomic write puts a new file under the same path. From then on, and after the removal too,
  // Size reports -1 rather than the old file's length.
  WriteFileAtomic(file, "remplacé");
  EXPECT_EQ(growing.Size(), -1) << "the path names a new file";
  std::filesystem::remove(FsPath(file));
  EXPECT_EQ(growing.Size(), -1);
  growing.Close();
  EXPECT_FALSE(growing.IsOpen());
}

// Published pages: whole or not at all, any case of an existing name kept,
// and made durable together afterwards.
TEST(FileRoutines, OutputFilesAreWrittenWhole) {
  TempDir dir;
  Touch(dir / "HTML/Page.htm", "old");
  // A name in another case writes the existing "HTML/Page.htm" instead of making a second file. A
  // missing folder raises EFCreateError.
  WriteOutputFile(dir / "html/PAGE.HTM", "new page");
  EXPECT_EQ(ReadBytes(dir / "HTML/Page.htm"), "new page");
  EXPECT_THROW(WriteOutputFile(dir / "absent/page.htm", "x"), EFCreateError);
  TStringList names;
  ListFolderNames(dir / "HTML/", "*.*", &names);
  EXPECT_EQ(names.ToVector(), std::vector<std::string>({"Page.htm"}));  // no temporary file left
  EXPECT_TRUE(SyncFileSystemOf(dir / "HTML/Page.htm"));
  // Flushed together afterwards, with no flush of each file as it is
  // written; a page removed meanwhile, or its whole folder, is skipped.
  const std::uint64_t syncs = AtomicFileSyncCount();
  for (const char* page : {"HTML/a.htm", "HTML/b.htm", "HTML/a.htm", "autre/c.htm", "parti/d.htm"}) {
    ForceFolder(ExtractFilePath(dir / page));
    WriteOutputFile(dir / page, page);
  }
  EXPECT_EQ(AtomicFileSyncCount(), syncs);
  std::filesystem::remove(dir / "HTML/b.htm");
  std::filesystem::remove_all(dir / "parti");
  EXPECT_TRUE(SyncOutputFiles());
  EXPECT_TRUE(SyncOutputFiles());  // nothing left to flush
  EXPECT_EQ(ReadBytes(dir / "HTML/a.htm"), "HTML/a.htm");
}

namespace {
// Records what listings tell, and whether the event waiting in the queue had
// run by then.
struct TListingObserver : TWorkProgress {
  // Listed dereferences this pointer, so it must be set before any listing runs.
  const bool* eventRan = nullptr;
  std::vector<std::string> listed;
  bool ranDuringListing = false;
  // Called once for each path a listing adds. The flag latches true if the queued event has run at
  // any point during the listings.
  void Listed(const std::string& entry) override {
    listed.push_back(entry);
    ranDuringListing = ranDuringListing || *eventRan;
  }
};
}  // namespace

// A listing tells each path it adds to the work progress and handles no
// event meanwhile: a click waiting in the queue cannot re-enter the program
// in the middle of it. Without a user interface, a step of long work handles
// none either.
TEST(FileRoutines, ListingsReportTheirEntriesAndHandleNoEvent) {
  TempDir dir;
  ForceFolder(dir / "a/b/");
  ForceFolder(dir / "a/c/");
  Touch(dir / "a/x.txt");
  Touch(dir / "a/y.txt");
  Touch(dir / "a/z.htm");
  bool eventRan = false;
  QObject receiver;
  // The lambda is queued on receiver and runs only when the Qt event loop processes events.
  QMetaObject::invokeMethod(&receiver, [&eventRan] { eventRan = true; }, Qt::QueuedConnection);
  TListingObserver observer;
  observer.eventRan = &eventRan;
  {
    TInstalled<TWorkProgress> installed{WorkProgress, SetWorkProgress, &observer};
    TStringList files, folders;
    ListFilesInFolder(dir / "a", "*.txt", &files);
    ListSubFolders(dir / "a", &folders);
    // Outside a user interface, ProcessPendingMessages handles no event either, so the queued
    // lambda stays pending.
    ProcessPendingMessages();
    EXPECT_EQ(Rel(files, dir.Path()), (std::vector<std::string>{"a/x.txt", "a/y.txt"}));
    EXPECT_EQ(Rel(folders, dir.Path()), (std::vector<std::string>{"a/b", "a/c"}));
    std::vector<std::string> both = files.ToVector();
    for (const std::string& f : folders.ToVector()) both.push_back(f);
    // The observer saw the files, then the folders, in the same order as the two lists.
    EXPECT_EQ(observer.listed, both);
  }
  ProcessPendingMessages();
  EXPECT_FALSE(observer.ranDuringListing);
  EXPECT_FALSE(eventRan);
  // Only Qt's own event processing finally runs the lambda, which shows it was pending through the
  // listings.
  QCoreApplication::processEvents();
  EXPECT_TRUE(eventRan);
}
