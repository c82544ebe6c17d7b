// Restore points of real projects: made, read by an independent reader,
// pruned, protected and restored, also under another project's name, and
// refused whole when they are damaged or hostile.
#include "common/checkers.h"
#include "project/containers/restore_points.h"

#include <sched.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <thread>

#include <QString>

#include "platform/external_check.h"
#include "platform/vcl/sysutils.h"
#include "project/containers/file_replacement.h"
#include "project/containers/kask_storage.h"
#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "project_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"

namespace {

std::string InflatePoint(const std::string& packed) { return InflateZlib(packed); }

// The files a restore point may hold, as they are on disk (outline dumps,
// recovery copies and the points themselves left out).
std::map<std::string, std::string> ProjectBytes(const std::string& folder) {
  std::map<std::string, std::string> all = FolderBytes(folder), kept;
  for (const auto& [path, bytes] : all)
    if (path.find("RESTAURATION.VRN") == std::string::npos && path.find('~') == std::string::npos) kept[path] = bytes;
  return kept;
}

class RestorePoints : public ProjectFixture {
 protected:
  // A project with a configuration naming two style sheets (one by a path),
  // tables in DATABASE.VRN and a sub-folder of it, and the settings files.
  std::string MakeFullProject(const std::string& name) {
    const std::string file = MakeProject(name, {{"Accueil", "Bienvenue"}, {"Suite", "Texte de la suite"}});
    const std::string folder = ExtractFilePath(file);
    const std::string base = ChangeFileExt(file, "");
    WriteBytes(folder + "principal.css", "body { color: red }\r\n");
    WriteBytes(folder + "SCRIPT/menutheme-bleu-clair.css", ".menu { color: blue }\r\n");
    WriteBytes(base + ".cfg", "[CSS]\r\nc0=principal.css\r\nc1=" + folder +
                                  "SCRIPT/menutheme-bleu-clair.css\r\n[CSS.media]\r\n" + folder +
                                  "principal.css=screen\r\n[Autre]\r\nclef=valeur\r\n");
    WriteBytes(folder + "DATABASE.VRN/clients.csv", "nom;ville\r\nDupont;Lyon\r\n");
    WriteBytes(folder + "DATABASE.VRN/2024/ventes.csv", "mois;total\r\njanvier;12\r\n");
    WriteBytes(base + ".INI", "[Creation]\r\nDate=1\r\n");
    WriteBytes(base + ".KEY", "[Accueil]\r\nKEY0=bienvenue\r\n");
    WriteBytes(base + ".BRO", "[DEF]\r\nterme=sens\r\n");
    return file;
  }

  // Every file of a project made by MakeFullProject, restored into `target`,
  // is byte for byte the source's (the configuration, rewritten, apart).
  void ExpectRestoredFiles(const std::string& source, const std::string& target) {
    const std::string from = ExtractFilePath(source);
    const std::string to = ExtractFilePath(target);
    const std::string targetBase = ChangeFileExt(target, "");
    const struct {
      std::string restored, original;
    } cases[] = {
        {targetBase + ".HDT", ChangeFileExt(source, ".HDT")},
        {target, source},
        {targetBase + ".INI", ChangeFileExt(source, ".INI")},
        {targetBase + ".KEY", ChangeFileExt(source, ".KEY")},
        {targetBase + ".BRO", ChangeFileExt(source, ".BRO")},
        {to + "principal.css", from + "principal.css"},
        {to + "SCRIPT/menutheme-bleu-clair.css", from + "SCRIPT/menutheme-bleu-clair.css"},
        {to + "DATABASE.VRN/clients.csv", from + "DATABASE.VRN/clients.csv"},
        {to + "DATABASE.VRN/2024/ventes.csv", from + "DATABASE.VRN/2024/ventes.csv"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.restored);
      ASSERT_TRUE(FileExists(c.restored));
      EXPECT_TRUE(ReadBytes(AnsiPath(FsPath(c.restored))) == ReadBytes(AnsiPath(FsPath(c.original))));
    }
  }
};

}  // namespace

// A point holds each file as a zlib stream that an independent reader finds
// and inflates to the file's bytes; its list, long names and comment say what
// it holds; the configuration it keeps names its sheets by file name, and the
// live configuration is left exactly as it was.
TEST_F(RestorePoints, PointHoldsEveryFileAsOlefileReadsIt) {
  const std::string file = MakeFullProject("Manuel");
  const std::string folder = ExtractFilePath(file);
  const std::string base = ChangeFileExt(file, "");
  const std::string cfgBefore = ReadBytes(base + ".cfg");
  const auto cfgTime = std::filesystem::last_write_time(FsPath(base + ".cfg"));
  WriteBytes(base + ".dat", "PK-not-read-here");

  std::string error;
  const std::string point = CreateRestorePoint(file, "Version livr\xE9" "e !", true, &error);
  ASSERT_FALSE(point.empty()) << error;
  EXPECT_EQ(ExtractFileName(point).size(), std::string("2025-01-01 10-00-00!.rst").size());
  EXPECT_EQ(point.substr(point.size() - 5), "!.rst");
  EXPECT_TRUE(IsProtectedRestorePoint(point));
  struct stat st {};
  ASSERT_EQ(::stat(point.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u) << "a protected point is read-only";
  EXPECT_EQ(ReadBytes(base + ".cfg"), cfgBefore);
  EXPECT_TRUE(std::filesystem::last_write_time(FsPath(base + ".cfg")) == cfgTime);

  const TOleListing ole = OleList(point);
  if (!ole.ok && ole.error.find("No module named") != std::string::npos)
    VARNEL_CHECKER_MISSING() << "olefile is not installed";
  ASSERT_TRUE(ole.ok) << ole.error;
  const std::string tbx = ExtractFileName(file);
  const std::map<std::string, std::string> expected = {
      {"Manuel.HDT", ReadBytes(AnsiPath(FsPath(base + ".HDT")))},
      {tbx, ReadBytes(file)},
      {"clients.csv", ReadBytes(folder + "DATABASE.VRN/clients.csv")},
      {"principal.css", ReadBytes(folder + "principal.css")},
      {"Manuel.dat", "PK-not-read-here"},
      {"Manuel.INI", ReadBytes(base + ".INI")},
      {"Manuel.KEY", ReadBytes(base + ".KEY")},
      {"Manuel.BRO", ReadBytes(base + ".BRO")},
  };
  for (const auto& [name, bytes] : expected) {
    SCOPED_TRACE(name);
    ASSERT_EQ(ole.streams.count("PRJ/" + name), 1u);
    EXPECT_TRUE(InflatePoint(ole.streams.at("PRJ/" + name)) == bytes);
  }
  // Names that do not fit are stored as "f" + a counter, listed in LongListe.
  const std::string longList = InflatePoint(ole.streams.at("LongListe"));
  EXPECT_NE(longList.find("=2024\\ventes.csv\r\n"), std::string::npos) << longList;
  EXPECT_NE(longList.find("=menutheme-bleu-clair.css\r\n"), std::string::npos) << longList;
  const std::string list = InflatePoint(ole.streams.at("Liste"));
  EXPECT_EQ(list, "Manuel.HDT\r\n" + tbx + "\r\nf1.csv\r\nclients.csv\r\nprincipal.css\r\nf2.css\r\nManuel.cfg\r\n"
                  "Manuel.dat\r\nManuel.rvr\r\nManuel.INI\r\nManuel.KEY\r\nManuel.BRO\r\n");
  EXPECT_TRUE(InflatePoint(ole.streams.at("PRJ/f1.csv")) == ReadBytes(folder + "DATABASE.VRN/2024/ventes.csv"));
  const std::string storedCfg = InflatePoint(ole.streams.at("PRJ/Manuel.cfg"));
  EXPECT_NE(storedCfg.find("[CSS]\r\nc0=principal.css\r\nc1=menutheme-bleu-clair.css\r\n"), std::string::npos) << storedCfg;
  EXPECT_NE(storedCfg.find("clef=valeur"), std::string::npos);
  const std::string comment = InflatePoint(ole.streams.at("commentaires"));
  ASSERT_GE(comment.size(), 22u);
  EXPECT_EQ(comment.substr(2, 1) + comment.substr(5, 1) + comment.substr(13, 1) + comment.substr(19, 3), "//: - ");
  EXPECT_EQ(comment.substr(22), "Version livr\xE9" "e \r\n");
}

// A point made of one project and restored under another project's name
// gives that project the same files, byte for byte, under its own names; the
// tables go back to their sub-folder and the configuration's media name their
// sheets by file name.
TEST_F(RestorePoints, RestoredUnderAnotherNameGivesTheFilesByteForByte) {
  const std::string source = MakeFullProject("Manuel");
  const std::string point = MakeRestorePoint(source, "avant");
  ASSERT_FALSE(point.empty());
  const std::string target = MakeProject("Copie", {{"Autre", "Autre texte"}});
  const std::string targetBase = ChangeFileExt(target, "");

  RestoreProject(target, point);
  ExpectRestoredFiles(source, target);
  const std::string cfg = ReadBytes(targetBase + ".cfg");
  EXPECT_NE(cfg.find("[CSS.media]\r\nprincipal.css=screen\r\n"), std::string::npos) << cfg;
  // The restored project opens with the source's topics.
  Open(target);
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), 3);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(2)->Text(), "Accueil");
}

// With one processor to use, the files are packed and inflated two at a time,
// so a project of more files than that goes round the windows again and
// again: the point still holds every file and restores it byte for byte.
TEST_F(RestorePoints, OneUsableProcessorStillGivesEveryFileBack) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  struct TAffinityBack {
    cpu_set_t mask;
    ~TAffinityBack() { sched_setaffinity(0, sizeof mask, &mask); }
  } back{all};
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  ASSERT_EQ(UsableProcessorCount(), 1u);

  const std::string source = MakeFullProject("Manuel");
  const std::string point = MakeRestorePoint(source, "un seul");
  ASSERT_FALSE(point.empty());
  const std::string target = MakeProject("Copie", {{"Autre", "Autre texte"}});
  RestoreProject(target, point);
  ExpectRestoredFiles(source, target);
}

// A project file named with more than 20 characters goes into the point under
// "f" + a counter and comes back under the target project's own name.
TEST_F(RestorePoints, LongProjectNamesComeBackUnderTheTargetsName) {
  const std::string source = MakeProject("ProjetAuNomTresLong21", {{"Accueil", "Texte long"}});
  ASSERT_EQ(ExtractFileName(source).size(), 25u);
  const std::string point = MakeRestorePoint(source, "long");
  const std::string ext = ExtractFileExt(source);
  {
    TkaskStorage storage;
    storage.OpenFile(point);
    ASSERT_TRUE(storage.IsOpen());
    EXPECT_EQ(storage.ReadText("Liste").substr(0, 14), "f1.HDT\r\nf2" + ext);
    EXPECT_NE(storage.ReadText("LongListe").find("f2" + ext + "=ProjetAuNomTresLong21" + ext), std::string::npos);
  }
  const std::string target = MakeProject("Court", {{"Vide", ""}});
  RestoreProject(target, point);
  EXPECT_TRUE(ReadBytes(target) == ReadBytes(source));
  EXPECT_TRUE(ReadBytes(AnsiPath(FsPath(ChangeFileExt(target, ".HDT")))) ==
              ReadBytes(AnsiPath(FsPath(ChangeFileExt(source, ".HDT")))));
}

// Points made in the same second keep distinct names in time order; pruning
// deletes unprotected points oldest first; protecting renames and locks.
TEST_F(RestorePoints, NamesPruningAndProtection) {
  const std::string folder = projects / "P/";
  const std::string points = folder + "RESTAURATION.VRN/";
  ForceFolder(points);
  const std::string stamp = "2025-02-03 10-20-30";
  std::vector<std::string> made;
  for (bool isProtected : {false, true, false}) {
    made.push_back(NewRestorePointPath(folder, stamp, isProtected));
    WriteBytes(made.back(), "x");
  }
  EXPECT_EQ(ExtractFileName(made[0]), stamp + ".rst");
  EXPECT_EQ(ExtractFileName(made[1]), stamp + "_001!.rst");
  EXPECT_EQ(ExtractFileName(made[2]), stamp + "_002.rst");
  TStringList listed;
  ListRestorePointFiles(points, listed);
  ASSERT_EQ(listed.Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(listed[i], made[static_cast<std::size_t>(i)]);

  const struct {
    std::vector<std::string> names;
    int maximum;
    std::vector<std::string> kept;
  } cases[] = {
      {{"2025-01-01 a", "2025-01-02 b!", "2025-01-03 c", "2025-01-04 d"}, 2, {"2025-01-02 b!", "2025-01-03 c", "2025-01-04 d"}},
      {{"2025-01-01 a!", "2025-01-02 b!"}, 0, {"2025-01-01 a!", "2025-01-02 b!"}},
      {{"2025-01-01 a", "2025-01-02 b", "2025-01-03 c"}, 5, {"2025-01-01 a", "2025-01-02 b", "2025-01-03 c"}},
      {{"2025-01-01 a", "2025-01-02 b", "2025-01-03 c"}, 1, {"2025-01-03 c"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // A folder whose own path holds "!" protects nothing.
    const std::string project = dir / "Projet!/";
    for (const std::string& n : c.names) WriteBytes(project + "RESTAURATION.VRN/" + n + ".rst", "x");
    WriteBytes(project + "RESTAURATION.VRN/.2025-01-01 z.rst.tmp-1", "left by a crash");
    PruneRestorePoints(project, c.maximum);
    TStringList left;
    ListRestorePointFiles(project + "RESTAURATION.VRN/", left);
    std::vector<std::string> names;
    for (int i = 0; i < left.Count(); ++i) names.push_back(ChangeFileExt(ExtractFileName(left[i]), ""));
    EXPECT_EQ(names, c.kept);
  }

  const std::string name = ChangeFileExt(ExtractFileName(made[0]), "");
  const std::string locked = SetRestorePointProtected(points, name, true);
  EXPECT_EQ(locked, name + "!");
  EXPECT_TRUE(FileExists(points + locked + ".rst"));
  EXPECT_FALSE(FileExists(points + name + ".rst"));
  EXPECT_EQ(SetRestorePointProtected(points, locked, false), name);
  EXPECT_TRUE(FileExists(points + name + ".rst"));
  struct stat st {};
  ASSERT_EQ(::stat((points + name + ".rst").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0200, 0u);
}

// Damaged, unreadable and hostile points change nothing: every project file
// stays as it was, and no file is written outside the project's folders.
TEST_F(RestorePoints, DamagedOrHostilePointsChangeNothing) {
  const std::string file = MakeFullProject("Manuel");
  const std::string folder = ExtractFilePath(file);
  const std::string good = MakeRestorePoint(file, "bon");
  ASSERT_FALSE(good.empty());
  // The project changes after the point, so that a restore would show.
  WriteBytes(ChangeFileExt(file, ".KEY"), "[Accueil]\r\nKEY0=change\r\n");

  auto craft = [&](const std::string& name, const std::function<void(TkaskStorage&)>& fill) {
    const std::string path = projects / ("points/" + name + ".rst");
    TkaskStorage s;
    s.CreateFile(path);
    fill(s);
    EXPECT_TRUE(s.Commit());
    return path;
  };
  auto put = [](TkaskStorage& s, const std::string& name, const std::string& bytes) {
    TMemoryStream m(bytes);
    ASSERT_TRUE(s.WriteStream(name, m));
  };
  TkaskStorage source;
  source.OpenFile(good);
  ASSERT_TRUE(source.IsOpen());
  TMemoryStream store, project;
  ASSERT_TRUE(source.ReadStream("PRJ\\Manuel.HDT", store));
  ASSERT_TRUE(source.ReadStream("PRJ\\Manuel.tbx", project));
  source.OpenFile("");

  WriteBytes(projects / "points/pas-un-point.rst", "ce n'est pas un fichier compos\xE9");
  const struct {
    const char* what;
    std::string point;
  } cases[] = {
      {"not a compound file", projects / "points/pas-un-point.rst"},
      {"missing file", projects / "points/absent.rst"},
      {"a stream that does not inflate", craft("casse", [&](TkaskStorage& s) {
         s.WriteText("Liste", "Manuel.KEY\r\n");
         put(s, "PRJ\\Manuel.KEY", "x");
       })},
      {"a topic store cut short", craft("coupe", [&](TkaskStorage& s) {
         s.WriteText("Liste", "Manuel.HDT\r\nManuel.tbx\r\nManuel.KEY\r\n");
         put(s, "PRJ\\Manuel.HDT", store.Bytes().substr(0, store.Bytes().size() - 100));
         put(s, "PRJ\\Manuel.tbx", project.Bytes());
         put(s, "PRJ\\Manuel.KEY", "[Accueil]\r\nKEY0=du point\r\n");
       })},
      {"a project file naming records past the store", craft("hors", [&](TkaskStorage& s) {
         s.WriteText("Liste", "Manuel.HDT\r\nManuel.KEY\r\n");
         put(s, "PRJ\\Manuel.HDT", store.Bytes().substr(0, 8853));
         put(s, "PRJ\\Manuel.KEY", "[Accueil]\r\nKEY0=du point\r\n");
       })},
  };
  // The stream of the third case is raw bytes, not zlib: write it past the
  // storage's compression.
  {
    TCompoundFile raw;
    ASSERT_EQ(raw.Open(projects / "points/casse.rst"), StgOk);
    TStgResult r;
    TCompoundStorage* prj = raw.Root().OpenStorage(u"PRJ", r);
    ASSERT_NE(prj, nullptr);
    ASSERT_EQ(prj->WriteStream(u"Manuel.KEY", std::string("\x78\xDA garbage")), StgOk);
    ASSERT_EQ(raw.Close(), StgOk);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = ProjectBytes(folder);
    try {
      RestoreProject(file, c.point);
      ADD_FAILURE() << "restored";
    } catch (const ERestorePointError& e) {
      EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_EQ(ChangedFiles(before, ProjectBytes(folder)), std::vector<std::string>());
  }

  // Hostile names: paths out of the project, a drive, "..", separators. They
  // are skipped; the plain file beside them is restored.
  const std::string hostile = craft("hostile", [&](TkaskStorage& s) {
    s.WriteText("Liste", "f1.txt\r\nf2.txt\r\nf3.csv\r\nf4.css\r\nf5.txt\r\nf6.txt\r\nManuel.KEY\r\n");
    s.WriteText("LongListe", "f1.txt=../../evade.txt\r\nf2.txt=/tmp/evade.txt\r\nf3.csv=..\\..\\evade.csv\r\n"
                             "f4.css=C:\\evade.css\r\nf5.txt=sous/evade.txt\r\nf6.txt=ancien.hdt.txt\r\n");
    for (const char* n : {"PRJ\\f1.txt", "PRJ\\f2.txt", "PRJ\\f3.csv", "PRJ\\f4.css", "PRJ\\f5.txt"}) put(s, n, "evade");
    // Routed by its final extension: a text file, never the topic store.
    put(s, "PRJ\\f6.txt", "notes");
    put(s, "PRJ\\Manuel.KEY", "[Accueil]\r\nKEY0=du point\r\n");
  });
  const auto outside = FolderBytes(projects.Path());
  RestoreProject(file, hostile);
  std::vector<std::string> changed = ChangedFiles(outside, FolderBytes(projects.Path()));
  EXPECT_EQ(changed, (std::vector<std::string>{ChangeFileExt(file, ".KEY"), folder + "ancien.hdt.txt"}));
  EXPECT_EQ(ReadBytes(folder + "ancien.hdt.txt"), "notes");
  EXPECT_FALSE(FileExists("/tmp/evade.txt"));
  EXPECT_EQ(ReadBytes(ChangeFileExt(file, ".KEY")), "[Accueil]\r\nKEY0=du point\r\n");
}

// A point of a few bytes cannot fill the disk: a stream that inflates far
// past what its stored bytes allow, past the most one file may take, or
// streams that together write far more than the point's size, are refused,
// and nothing of what was inflated stays on the disk. Small bounds stand for
// the real ones, which the same rules scale up.
TEST_F(RestorePoints, PointsThatWouldWriteFarMoreThanTheirSizeAreRefused) {
  const std::string file = MakeFullProject("Manuel");
  const std::string folder = ExtractFilePath(file);
  TRestoreOptions options;
  options.Bounds.StreamLimit = 8 << 20;
  options.Bounds.Allowance = 1 << 20;
  options.Bounds.Ratio = 16;
  const auto craft = [&](const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string path = projects / ("points/" + name + ".rst");
    TkaskStorage s;
    s.CreateFile(path);
    std::string list;
    for (const auto& [stored, bytes] : files) {
      list += stored + "\r\n";
      TMemoryStream m(bytes);
      EXPECT_TRUE(s.WriteStream("PRJ\\" + stored, m));
    }
    s.WriteText("Liste", list);
    EXPECT_TRUE(s.Commit());
    return path;
  };
  std::string letters(9 << 20, 'a');
  unsigned seed = 7;
  for (char& c : letters) c = static_cast<char>('a' + (seed = seed * 1103515245u + 12345u) % 26);
  std::vector<std::pair<std::string, std::string>> many;
  for (int i = 0; i < 12; ++i) many.push_back({"table" + std::to_string(i) + ".csv", std::string(900 << 10, ';')});
  const struct {
    const char* what;
    std::string point;
  } cases[] = {
      {"a stream far larger than its stored bytes", craft("bombe", {{"Manuel.KEY", std::string(4 << 20, '\0')}})},
      {"a stream past the most one file may take", craft("long", {{"Manuel.KEY", letters}})},
      {"streams that together write too much", craft("nombreux", many)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = FolderBytes(folder);
    try {
      RestoreProject(file, c.point, options);
      ADD_FAILURE() << "restored";
    } catch (const ERestorePointError& e) {
      EXPECT_NE(std::string(e.what()).find("refus\xE9"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ChangedFiles(before, FolderBytes(folder)), std::vector<std::string>());
  }
  // Within the bounds, the same kind of point restores.
  const std::string fits = craft("raisonnable", {{"Manuel.KEY", std::string(900 << 10, '\0')}});
  RestoreProject(file, fits, options);
  EXPECT_EQ(ReadBytes(ChangeFileExt(file, ".KEY")).size(), std::size_t{900} << 10);
}

// When one file of a restore cannot be put in place, those already replaced
// get their old bytes back.
TEST_F(RestorePoints, AFailedReplacementPutsEveryFileBack) {
  class TFailing : public TFileReplacement {
   public:
    int failAt = 0;
    int calls = 0;

   protected:
    bool Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
      if (++calls == failAt) return false;
      return TFileReplacement::Rename(from, to);
    }
  };
  TempDir dir;
  const std::vector<std::string> targets = {dir / "a.HDT", dir / "b.TBX", dir / "c.INI"};
  WriteBytes(targets[0], "old a");
  WriteBytes(targets[1], "old b");  // c.INI is new
  for (int failAt = 1; failAt <= 6; ++failAt) {
    SCOPED_TRACE(failAt);
    TFailing replacement;
    replacement.failAt = failAt;
    for (const std::string& t : targets) WriteBytes(replacement.Stage(t), "new " + ExtractFileName(t));
    std::string error;
    const bool done = replacement.Commit(error);
    const auto after = FolderBytes(dir.Path());
    if (done) {
      EXPECT_GT(failAt, 5);
      for (const std::string& t : targets) EXPECT_EQ(ReadBytes(t), "new " + ExtractFileName(t));
      WriteBytes(targets[0], "old a");
      WriteBytes(targets[1], "old b");
      DeleteFile(targets[2]);
    } else {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(after, (std::map<std::string, std::string>{{targets[0], "old a"}, {targets[1], "old b"}}));
    }
  }
}

// A large file is compressed in slices side by side, yet stored as one zlib
// stream (78 DA, its checksum at the end) that any inflater reads whole.
TEST_F(RestorePoints, LargeFilesAreStoredAsOneZlibStream) {
  const std::string file = MakeProject("Grand", {{"Accueil", "Bienvenue"}});
  const std::string store = AnsiPath(FsPath(ChangeFileExt(file, ".HDT")));
  std::string bytes = ReadBytes(store);
  unsigned seed = 1;
  while (bytes.size() < (std::size_t{11} << 20)) {
    std::string record(8853, '\0');
    for (std::size_t i = 0; i < 3000; ++i) record[i] = static_cast<char>('a' + (seed = seed * 1103515245u + 12345u) % 26);
    bytes += record;
  }
  WriteFileAtomic(store, bytes);
  const std::string point = MakeRestorePoint(file, "grand");
  ASSERT_FALSE(point.empty());
  {
    TkaskStorage storage;
    storage.OpenFile(point);
    std::string packed;
    ASSERT_TRUE(storage.ReadPackedStream("PRJ\\Grand.HDT", packed));
    ASSERT_GE(packed.size(), 6u);
    EXPECT_EQ(packed.substr(0, 2), "\x78\xDA");
    EXPECT_TRUE(InflatePoint(packed) == bytes);
  }
  const std::string target = MakeProject("Autre", {{"Vide", ""}});
  RestoreProject(target, point);
  EXPECT_TRUE(ReadBytes(AnsiPath(FsPath(ChangeFileExt(target, ".HDT")))) == bytes);
}

// The files of a point are read and compressed by as many threads as the
// process may use, a few files ahead of the one stored: a point made on one
// processor holds the very same streams in the same order as one made on all,
// and each stream inflates to its own file.
TEST_F(RestorePoints, ThePointIsTheSameWhateverTheThreads) {
  const std::string file = MakeFullProject("Manuel");
  const std::string folder = ExtractFilePath(file);
  std::map<std::string, std::string> pictures;
  std::vector<std::string> external;
  unsigned seed = 7;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "image" + std::to_string(i) + ".png";
    // Sizes from a few bytes to a few sectors, some compressible, some not.
    std::string bytes(static_cast<std::size_t>(1 + (i * 7919) % 30000), 'a');
    if (i % 2 == 0)
      for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    WriteBytes(folder + "IMAGES.VRN/" + name, bytes);
    pictures[name] = bytes;
    external.push_back(folder + "IMAGES.VRN/" + name);
  }
  external.push_back(folder + "IMAGES.VRN/absente.png");  // listed, no stream

  auto write = [&](const std::string& target) {
    TPointExtras extras;
    extras.Target = target;
    extras.ExternalFiles = external;
    std::string error;
    EXPECT_EQ(WriteProjectPoint(file, "", true, &error, &extras), target) << error;
  };
  const std::string all = projects / "tous.avr", one = projects / "un.avr";
  write(all);
  std::thread([&] {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    int first = 0;
    while (!CPU_ISSET(first, &set)) ++first;
    CPU_ZERO(&set);
    CPU_SET(first, &set);
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    write(one);
  }).join();

  auto streams = [](const std::string& path) {
    std::map<std::string, std::string> found;
    TCompoundFile f;
    EXPECT_EQ(f.Open(path), StgOk);
    if (!f.IsOpen()) return found;
    TStgResult r;
    TCompoundStorage* prj = f.Root().OpenStorage(u"PRJ", r);
    for (const auto& e : prj->Elements()) {
      std::string bytes;
      prj->ReadStream(e.Name, bytes);
      found[QString::fromStdU16String(e.Name).toStdString()] = bytes;
    }
    std::string list;
    f.Root().ReadStream(u"Liste", list);
    found["(Liste)"] = list;
    return found;
  };
  const auto fromAll = streams(all), fromOne = streams(one);
  EXPECT_TRUE(fromAll == fromOne);
  const std::string list = InflatePoint(fromAll.at("(Liste)"));
  EXPECT_NE(list.find("absente.png\r\n"), std::string::npos);
  EXPECT_EQ(fromAll.count("absente.png"), 0u);
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    ASSERT_EQ(fromAll.count(name), 1u);
    EXPECT_TRUE(InflatePoint(fromAll.at(name)) == bytes);
  }
}
