// Project archives read back as projects: a project OLD extracted as NEW,
// registered with the settings the archive carried; hostile names and links
// that never lead a write out of the project folder; routing by the exact
// final extension; the folder and name rules.
#include "common/checkers.h"
#include "project/containers/project_archive.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include <QString>

#include "platform/external_check.h"
#include "platform/zip/zip_archive.h"
#include "project/containers/kask_storage.h"
#include "project/containers/restore_points.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/project_register.h"
#include "project_fixture.h"
#include "samples/sample_project.h"
#include "services/files/file_routines.h"
#include "services/files/path_safety.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"

namespace {

class ProjectArchives : public ProjectFixture {
 protected:
  // A project OLD with every kind of file an archive carries, archived with
  // its section of the application INI; the archive's path.
  std::string MakeArchive() {
    const std::string file = MakeProject("OLD", {{"Accueil", "Bienvenue"}, {"Suite", "Texte de la suite"}});
    const std::string folder = ExtractFilePath(file);
    const std::string base = ChangeFileExt(file, "");
    WriteBytes(folder + "principal.css", "body { color: red }\r\n");
    WriteBytes(base + ".cfg", "[CSS]\r\nc0=" + folder + "principal.css\r\n[CSS.media]\r\n" + folder +
                                  "principal.css=screen\r\n");
    WriteBytes(base + ".INI", "[Creation]\r\nDate=1\r\n");
    WriteBytes(base + ".KEY", "[Accueil]\r\nKEY0=bienvenue\r\n");
    WriteBytes(base + ".BRO", "[DEF]\r\nterme=sens\r\n");
    {
      TkaskStorage settings(base + ".rvr");
      settings.WriteText("ini", "[x]\r\ny=1\r\n");
    }
    // Opening makes the data archive.
    Open(file);
    project->CloseProject();
    EXPECT_TRUE(FileExists(base + ".dat"));
    std::string error;
    const std::string point = CreateRestorePoint(file, "Archive de test", true, &error);
    EXPECT_FALSE(point.empty()) << error;
    const std::string archive = projects / "OLD.avr";
    CopyFileForced(point, archive);
    TkaskStorage storage(archive);
    storage.WriteText("PRJ\\ini.txt", "Infos Projet=Un manuel\r\nFTPPassword=secret\r\nftp host=exemple\r\n"
                                      "Date de creation=01/01/2001 10:00\r\nstyle=3\r\n");
    storage.Commit();
    return archive;
  }
};

std::vector<std::string> LowerNames(const std::string& folder) {
  std::vector<std::string> names;
  TStringList files;
  ListFilesInFolder(folder, "*", &files);
  for (int i = 0; i < files.Count(); ++i) names.push_back(AnsiLowerCase(ExtractFileName(files[i])));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// OLD extracted as NEW: the project's own files take the new name, the
// configuration lists its sheet by file name in "CSS" and "CSS.media", the
// project is registered with the archived settings but a new date and folder
// and without any transfer key; the extracted project opens with its topics.
TEST_F(ProjectArchives, OldExtractedAsNewIsRegisteredAndOpens) {
  const std::string archive = MakeArchive();
  TIniFile32 ini(work / "varnel.ini");
  const std::string target = ArchiveProjectFolder("", "NEW", work.Path());
  EXPECT_EQ(target, work / "NEW/");
  const TArchiveExtraction done = ExtractProjectArchive(archive, target, "NEW", &ini);
  EXPECT_TRUE(done.Registered);
  EXPECT_EQ(done.ProjectFile, target + "NEW.tbx");
  const std::vector<std::string> names = LowerNames(target);
  for (const char* own : {"new.tbx", "new.hdt", "new.cfg", "new.key", "new.bro", "new.rvr", "new.ini", "new.dat"})
    EXPECT_NE(std::find(names.begin(), names.end(), own), names.end()) << own;
  EXPECT_NE(std::find(names.begin(), names.end(), "principal.css"), names.end());
  const std::string cfg = ReadBytes(target + "NEW.cfg");
  EXPECT_NE(cfg.find("c0=principal.css"), std::string::npos) << cfg;
  EXPECT_NE(cfg.find("principal.css=screen"), std::string::npos) << cfg;
  EXPECT_EQ(cfg.find(projects.Path()), std::string::npos) << "no path of the old project is left";

  EXPECT_EQ(ini.ReadString("NEW", "Infos Projet", ""), "Un manuel");
  EXPECT_EQ(ini.ReadString("NEW", "style", ""), "3");
  EXPECT_EQ(ini.ReadString("NEW", "FTPPassword", "absent"), "absent");
  EXPECT_EQ(ini.ReadString("NEW", "ftp host", "absent"), "absent");
  EXPECT_NE(ini.ReadString("NEW", "Date de creation", ""), "01/01/2001 10:00");
  EXPECT_EQ(ini.ReadString("NEW", "R\xE9pertoire du projet", ""), target);
  TStringList registered;
  ReadRegisteredProjects(ini, registered);
  EXPECT_EQ(registered.IndexOf("NEW"), 0);

  Open(done.ProjectFile);
  EXPECT_EQ(project->GetProjectName(), "NEW");

  // Extracting again over the registered project keeps its registration.
  project->CloseProject();
  ini.WriteString("NEW", "Infos Projet", "mis \xE0 jour");
  const TArchiveExtraction again = ExtractProjectArchive(archive, target, "NEW", &ini);
  EXPECT_FALSE(again.Registered);
  EXPECT_EQ(ini.ReadString("NEW", "Infos Projet", ""), "mis \xE0 jour");
  ReadRegisteredProjects(ini, registered);
  EXPECT_EQ(registered.Count(), 1);
}

// Names that lead out of the project folder ("..", a root, a drive, a
// separator) and links inside it are never written through; routing takes
// the final extension exactly; the scripts that came are listed.
TEST_F(ProjectArchives, HostileArchiveChangesNothingOutsideItsFolder) {
  const std::string archive = MakeArchive();
  {
    TkaskStorage storage(archive);
    const std::string liste = storage.ReadText("Liste");
    storage.WriteText("Liste", liste + "f1.txt\r\nf2.txt\r\nf3.txt\r\nf4.png\r\nf5.txt\r\nnotes.key.txt\r\n"
                                       "outil.js\r\ndonnees.json\r\nPhoto.PNG\r\n");
    storage.WriteText("LongListe", "f1.txt=..\\..\\x.txt\r\nf2.txt=/x.txt\r\nf3.txt=C:\\x.txt\r\n"
                                   "f4.png=lien.png\r\nf5.txt=lien.txt\r\n");
    for (const char* n : {"PRJ\\f1.txt", "PRJ\\f2.txt", "PRJ\\f3.txt", "PRJ\\f4.png", "PRJ\\f5.txt",
                          "PRJ\\notes.key.txt", "PRJ\\outil.js", "PRJ\\donnees.json", "PRJ\\Photo.PNG"}) {
      TMemoryStream bytes;
      bytes.WriteString(std::string("contenu de ") + n);
      storage.WriteStream(n, bytes);
    }
    storage.Commit();
  }

  // The project folder holds a link to a folder outside and a link to a file outside.
  TempDir outside;
  const std::string target = projects / "cible/HOSTILE/";
  ForceFolder(target);
  WriteBytes(outside / "victime.txt", "intact");
  std::filesystem::create_directory_symlink(FsPath(outside.Path()), FsPath(target + "IMAGES.VRN"));
  std::filesystem::create_symlink(FsPath(outside / "victime.txt"), FsPath(target + "lien.txt"));
  const auto before = FolderBytes(outside.Path());
  const auto root = FolderBytes(projects / "cible/");

  TIniFile32 ini(work / "varnel.ini");
  const TArchiveExtraction done = ExtractProjectArchive(archive, target, "HOSTILE", &ini);
  EXPECT_EQ(ChangedFiles(before, FolderBytes(outside.Path())), std::vector<std::string>());
  EXPECT_FALSE(FileExists(projects / "x.txt"));
  EXPECT_FALSE(FileExists("/x.txt"));
  for (const auto& [path, bytes] : FolderBytes(projects / "cible/"))
    EXPECT_EQ(path.rfind(target, 0), 0u) << path << " lies outside the project folder";

  // Routing by the final extension: a text file stays a text file, ".json" is not a script.
  EXPECT_EQ(ReadBytes(target + "notes.key.txt"), "contenu de PRJ\\notes.key.txt");
  EXPECT_EQ(ReadBytes(target + "donnees.json"), "contenu de PRJ\\donnees.json");
  EXPECT_EQ(ReadBytes(target + "SCRIPT/outil.js"), "contenu de PRJ\\outil.js");
  EXPECT_EQ(ReadBytes(target + "HOSTILE.KEY"), "[Accueil]\r\nKEY0=bienvenue\r\n");
  EXPECT_EQ(done.Scripts, std::vector<std::string>{"outil.js"});
}

// An archive of many pictures, so that several are being inflated side by
// side when one fails. The sound archive gives every picture back; a damaged
// stream, a stream cut short or an archive file cut short is refused whole:
// no file of the project (nor any temporary file) appears or changes, and no
// project is registered.
TEST_F(ProjectArchives, AFailedExtractionLeavesNoHalfProject) {
  const std::string archive = MakeArchive();
  std::map<std::string, std::string> pictures;
  {
    TkaskStorage storage(archive);
    std::string list = storage.ReadText("Liste");
    unsigned seed = 3;
    for (int i = 0; i < 60; ++i) {
      const std::string name = "image" + std::to_string(i) + ".png";
      std::string bytes(static_cast<std::size_t>(5000 + 97 * i), '\0');
      for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
      TMemoryStream m(bytes);
      ASSERT_TRUE(storage.WriteStream("PRJ\\" + name, m));
      list += name + "\r\n";
      pictures[name] = bytes;
    }
    storage.WriteText("Liste", list);
    ASSERT_TRUE(storage.Commit());
  }
  TIniFile32 ini(work / "varnel.ini");
  const std::string copy = projects / "COPIE/";
  ExtractProjectArchive(archive, copy, "COPIE", &ini);
  for (const auto& [name, bytes] : pictures) EXPECT_TRUE(ReadBytes(copy + "IMAGES.VRN/" + name) == bytes) << name;

  TempDir spoilt;
  auto withStream = [&](const std::string& name, const std::function<std::string(const std::string&)>& change) {
    const std::string path = spoilt / (name + ".avr");
    CopyFileForced(archive, path);
    TCompoundFile raw;
    EXPECT_EQ(raw.Open(path), StgOk);
    TStgResult r;
    TCompoundStorage* prj = raw.Root().OpenStorage(u"PRJ", r);
    std::string packed;
    const QString wide = QString::fromStdString(name);
    EXPECT_EQ(prj->ReadStream(wide.toStdU16String(), packed), StgOk);
    EXPECT_EQ(prj->WriteStream(wide.toStdU16String(), change(packed)), StgOk);
    EXPECT_EQ(raw.Close(), StgOk);
    return path;
  };
  const std::string whole = ReadBytes(archive);
  WriteBytes(spoilt / "coupe.avr", whole.substr(0, whole.size() * 6 / 10));
  const struct {
    const char* what;
    std::string archive;
  } cases[] = {
      {"a damaged picture among the others",
       withStream("image30.png", [](const std::string&) { return std::string("\x78\xDA des octets quelconques"); })},
      {"the last picture cut short",
       withStream("image59.png", [](const std::string& p) { return p.substr(0, p.size() / 2); })},
      {"the archive file cut short", spoilt / "coupe.avr"},
      // Some 80 KB that inflate to 80 MB of zeros: far more than its stored
      // size allows.
      {"a picture that inflates far past its stored size", withStream("image10.png", [](const std::string&) {
         const std::string zeros(80 << 20, '\0');
         uLongf size = compressBound(zeros.size());
         std::string packed(size, '\0');
         compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()),
                   zeros.size(), 9);
         packed.resize(size);
         return packed;
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = FolderBytes(projects.Path());
    EXPECT_THROW(ExtractProjectArchive(c.archive, projects / "NOUVEAU/", "NOUVEAU", &ini), EArchiveExtractError);
    EXPECT_THROW(ExtractProjectArchive(c.archive, copy, "COPIE", &ini), EArchiveExtractError);
    EXPECT_EQ(ChangedFiles(before, FolderBytes(projects.Path())), std::vector<std::string>());
    EXPECT_EQ(ini.ReadString("NOUVEAU", "Date de creation", ""), "");
    // Nor the folders it made for the new project.
    EXPECT_FALSE(DirectoryExists(projects / "NOUVEAU/"));
  }
}

// The folder, name and path rules, as tables.
TEST(ProjectArchiveRules, FolderNameAndContainment) {
  const std::string work = "/travail/Varnel/";
  struct FolderCase {
    const char* chosen;
    const char* expected;
  } folders[] = {
      {"", "/travail/Varnel/NEW/"},
      {"/travail/Varnel", "/travail/Varnel/NEW/"},
      {"/travail/Varnel/", "/travail/Varnel/NEW/"},
      {"  /autre  ", "/autre/NEW/"},
      {"C:\\projets", "C:/projets/NEW/"},
  };
  for (const auto& c : folders) EXPECT_EQ(ArchiveProjectFolder(c.chosen, "NEW", work), c.expected) << c.chosen;

  struct NameCase {
    const char* typed;
    bool plain;
  } names[] = {{"manuel", true}, {"", false}, {"backup", false}, {"..", false}, {"a/b", false},
               {"a\\b", false}, {"C:", false}, {"  guide ", true}};
  for (const auto& c : names) EXPECT_EQ(IsPlainProjectName(ArchiveProjectName(c.typed)), c.plain) << c.typed;
  EXPECT_EQ(ArchiveProjectName("  guide "), "GUIDE");

  TempDir dir;
  ForceFolder(dir / "D/sub");
  std::filesystem::create_directory_symlink(FsPath(dir / "D/sub"), FsPath(dir / "D/lien"));
  struct PathCase {
    const char* target;
    bool inside;
  } paths[] = {{"D/a.txt", true},        {"D/sub/a.txt", true},  {"D/../a.txt", false}, {"D/lien/a.txt", false},
               {"D/lien", false},        {"D", false},           {"Dx/a.txt", false},   {"D/sub/../../a", false}};
  for (const auto& c : paths) EXPECT_EQ(PathStaysInside(dir / "D/", dir / c.target), c.inside) << c.target;
}

// An archive written for a project: an independent reader finds its lists,
// comment and settings, and every stream of "PRJ" inflates to its file; a
// file with a long name is stored under a counter name listed in "LongListe";
// a missing list file is listed without a stream; the live configuration is
// not touched; no transfer key travels.
TEST_F(ProjectArchives, ArchiveReadsWithOlefile) {
  const std::string file = MakeProject("GUIDE", {{"Accueil", "Bienvenue"}});
  const std::string folder = ExtractFilePath(file);
  const std::string base = ChangeFileExt(file, "");
  WriteBytes(folder + "IMAGES.VRN/logo.png", "PNG-octets");
  WriteBytes(folder + "IMAGES.VRN/une-image-au-nom-tres-long.gif", "GIF-octets");
  WriteBytes(folder + "SCRIPT/projet-menu.lst", "a\r\nb\r\n");
  WriteBytes(folder + "style.css", "p{}");
  WriteBytes(base + ".cfg", "[CSS]\r\nc0=" + folder + "style.css\r\n");
  const std::string cfgBefore = ReadBytes(base + ".cfg");
  TIniFile32 ini(work / "varnel.ini");
  ini.WriteString("GUIDE", "Infos Projet", "Le guide");
  ini.WriteString("GUIDE", "FTPPassword", "secret");

  const std::string archive = work / "ARCHIVES.VRN/GUIDE.avr";
  WriteBytes(archive, "ancienne archive");
  std::string error;
  ASSERT_EQ(WriteProjectArchive(file, archive, "Mon commentaire", &ini, &error), archive) << error;
  EXPECT_EQ(ReadBytes(base + ".cfg"), cfgBefore);

  const TOleListing ole = OleList(archive);
  if (!ole.ok && ole.error.find("No module named") != std::string::npos)
    VARNEL_CHECKER_MISSING() << "olefile is not installed";
  ASSERT_TRUE(ole.ok) << ole.error;
  for (const char* stream : {"Liste", "LongListe", "commentaires", "PRJ/ini.txt"})
    EXPECT_EQ(ole.streams.count(stream), 1u) << stream;
  EXPECT_EQ(InflateZlib(ole.streams.at("commentaires")), "Mon commentaire\r\n");
  const std::string iniText = InflateZlib(ole.streams.at("PRJ/ini.txt"));
  EXPECT_NE(iniText.find("Infos Projet=Le guide"), std::string::npos) << iniText;
  EXPECT_EQ(iniText.find("FTP"), std::string::npos) << iniText;
  const std::string longList = InflateZlib(ole.streams.at("LongListe"));
  EXPECT_NE(longList.find("=une-image-au-nom-tres-long.gif"), std::string::npos) << longList;
  EXPECT_EQ(longList.substr(0, 1), "f");

  int pictures = 0;
  for (const auto& [stream, bytes] : ole.streams) {
    if (stream.rfind("PRJ/", 0) != 0 || stream == "PRJ/ini.txt") continue;
    const std::string plain = InflateZlib(bytes);
    if (plain == "PNG-octets" || plain == "GIF-octets") ++pictures;
    EXPECT_NE(plain, "<damaged>") << stream;
  }
  EXPECT_EQ(pictures, 2);
  const std::string cfgStored = InflateZlib(ole.streams.at("PRJ/GUIDE.cfg"));
  EXPECT_NE(cfgStored.find("c0=style.css"), std::string::npos) << cfgStored;

  // Read back as another project, the pictures and the long name come back.
  const TArchiveExtraction done = ExtractProjectArchive(archive, projects / "COPIE/", "COPIE", &ini);
  EXPECT_EQ(ReadBytes(projects / "COPIE/IMAGES.VRN/une-image-au-nom-tres-long.gif"), "GIF-octets");
  EXPECT_EQ(ReadBytes(projects / "COPIE/IMAGES.VRN/logo.png"), "PNG-octets");
  EXPECT_EQ(ReadBytes(projects / "COPIE/SCRIPT/projet-menu.lst"), "a\r\nb\r\n");
  EXPECT_EQ(done.Scripts, std::vector<std::string>{"projet-menu.lst"});
}

namespace {

// The names an archive lists, in order, and its long names.
struct TListed {
  std::vector<std::string> names;
  std::map<std::string, std::string> longNames;
};
TListed ReadListed(const std::string& archive) {
  TkaskStorage storage;
  storage.OpenFile(archive);
  TListed listed;
  TStringList lines;
  lines.SetText(storage.ReadText("Liste"));
  for (int i = 0; i < lines.Count(); ++i) listed.names.push_back(lines[i]);
  lines.SetText(storage.ReadText("LongListe"));
  for (int i = 0; i < lines.Count(); ++i) {
    const std::size_t eq = lines[i].find('=');
    listed.longNames[lines[i].substr(0, eq)] = lines[i].substr(eq + 1);
  }
  return listed;
}

// The entry names of a zip archive as unzip lists them.
std::vector<std::string> UnzipNames(const std::string& zip) {
  const TCommandResult r = RunCapture("unzip -Z1 " + ShellQuote(zip));
  std::vector<std::string> names;
  std::size_t pos = 0;
  while (pos < r.output.size()) {
    std::size_t end = r.output.find('\n', pos);
    if (end == std::string::npos) end = r.output.size();
    if (end > pos) names.push_back(r.output.substr(pos, end - pos));
    pos = end + 1;
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The project's own "data/" entries, the test's data and language entries,
// and nothing of the histories or profiles.
void ExpectDataAndLanguagesOnly(const std::vector<std::string>& names) {
  for (const char* kept : {"data/variables.txt", "lang/en.txt"})
    EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept;
  for (const std::string& name : names)
    EXPECT_TRUE(name.rfind("data/", 0) == 0 || name.rfind("lang/", 0) == 0) << name;
}

}  // namespace

// Without the histories, the data archive travels reduced to its "data/" and
// "lang/" entries under "<name>.dat.lite" (a short name ending with ".dat"
// when that is longer than 20 characters), made in memory: nothing is left
// beside the project; extracted, it becomes the project's data archive. The
// progress names the phases and each step; a picture the topic shows and
// "IMAGES.VRN" holds is stored once.
TEST_F(ProjectArchives, ReducedHistoryTravelsAsDatLite) {
  if (RunCapture("command -v unzip").exitCode != 0) VARNEL_CHECKER_MISSING() << "unzip is not installed";
  const std::string file = MakeProject("DOUZECARACTR", {{"Accueil", "Le logo <<BMP(C,logo.png)>>"}});
  const std::string folder = ExtractFilePath(file);
  const std::string base = ChangeFileExt(file, "");
  WriteBytes(folder + "IMAGES.VRN/logo.png", ReadBytes(VARNEL_SOURCE_DATA_DIR "IMAGES.VRN/page.png"));
  Open(file);
  project->CloseProject();
  {
    TZipArchive data;
    data.Open(base + ".dat");
    for (const char* name : {"data/variables.txt", "lang/en.txt", "historique/1/rubrique.txt", "profil/profils.txt"})
      data.Add(name, std::string("contenu de ") + name);
    data.Close();
  }
  Open(file);

  std::vector<std::string> phases, steps;
  TArchiveOptions options;
  options.WithHistory = false;
  options.Progress.Phase = [&](const std::string& p) { phases.push_back(p); };
  options.Progress.Step = [&](const std::string& s, int position, int count) {
    EXPECT_LE(position, count) << s;
    steps.push_back(s);
  };
  const std::string archive = projects / "douze.avr";
  std::string error;
  ASSERT_EQ(WriteProjectArchive(file, archive, options, nullptr, &error), archive) << error;

  EXPECT_EQ(phases, (std::vector<std::string>{"1. Recenser les fichiers externes", "2. cr\xE9" "ation de l'archive douze.avr"}));
  for (const char* step : {"Analyser Accueil", "Archiver *.hdt", "Archiver *.tbx", "Supression historique",
                           "Archiver logo.png"})
    EXPECT_EQ(std::count(steps.begin(), steps.end(), step), 1) << step;

  const TListed listed = ReadListed(archive);
  // The store's name has 16 characters and stays; "DOUZECARACTR.dat.lite" has 21.
  EXPECT_EQ(listed.names.front(), "DOUZECARACTR.HDT");
  std::string lite;
  for (const auto& [shortName, longName] : listed.longNames)
    if (longName == "DOUZECARACTR.dat.lite") lite = shortName;
  ASSERT_FALSE(lite.empty());
  EXPECT_EQ(lite.front(), 'f');
  EXPECT_EQ(ExtractFileExt(lite), ".dat");
  EXPECT_EQ(std::count(listed.names.begin(), listed.names.end(), "logo.png"), 1);
  // Its own files come before the data archive, the pictures after it.
  const auto at = [&](const std::string& n) { return std::find(listed.names.begin(), listed.names.end(), n); };
  EXPECT_LT(at("DOUZECARACTR.BRO"), at(lite));
  EXPECT_LT(at(lite), at("logo.png"));

  TStringList besides;
  ListFilesInFolder(folder, "*", &besides);
  for (int i = 0; i < besides.Count(); ++i) EXPECT_EQ(besides[i].find(".lite"), std::string::npos) << besides[i];

  // The reduced archive, read by unzip: the data and language entries only.
  const TOleListing ole = OleList(archive);
  if (ole.ok) {
    WriteBytes(projects / "reduit.zip", InflateZlib(ole.streams.at("PRJ/" + lite)));
    ExpectDataAndLanguagesOnly(UnzipNames(projects / "reduit.zip"));
  }
  project->CloseProject();
  TIniFile32 ini(work / "varnel.ini");
  ExtractProjectArchive(archive, projects / "COPIE/", "COPIE", &ini);
  ExpectDataAndLanguagesOnly(UnzipNames(projects / "COPIE/COPIE.dat"));
}

// Names of more than 20 characters get a counter name listed in "LongListe";
// a name of exactly 20 is stored as it is.
TEST_F(ProjectArchives, LongProjectNamesGetShortEntries) {
  struct Case {
    const char* name;
    bool shortStore;  // the ".HDT" stored under a counter name
  } cases[] = {{"DIXSEPTCARACTERES", true}, {"SEIZECARACTERES1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = MakeProject(c.name, {{"Accueil", "Bienvenue"}});
    const std::string archive = projects / (std::string(c.name) + ".avr");
    std::string error;
    ASSERT_EQ(WriteProjectArchive(file, archive, "", nullptr, &error), archive) << error;
    const TListed listed = ReadListed(archive);
    const std::string store = std::string(c.name) + ".HDT";
    if (c.shortStore) {
      EXPECT_EQ(listed.names.front().substr(0, 1), "f");
      EXPECT_EQ(listed.longNames.at(listed.names.front()), store);
      for (const char* ext : {".tbx", ".rvr", ".INI", ".KEY", ".BRO", ".dat"}) {
        bool found = false;
        for (const auto& [shortName, longName] : listed.longNames) found = found || SameText(longName, c.name + std::string(ext));
        EXPECT_TRUE(found) << ext;
      }
    } else {
      EXPECT_EQ(listed.names.front(), store);
      EXPECT_EQ(listed.longNames.count(store), 0u);
    }
    // Entry names are unique.
    std::vector<std::string> names = listed.names;
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  }
}

// A model archive: no comment, the data archive reduced, the lists of the
// "SCRIPT" folder but not those of the project folder itself. An outline
// that cannot be read writes nothing and says so in French.
TEST_F(ProjectArchives, ModelArchiveAndUnreadableOutline) {
  const std::string file = MakeProject("MODELE", {{"Accueil", "Bienvenue"}});
  const std::string folder = ExtractFilePath(file);
  WriteBytes(folder + "projet.lst", "a\r\n");
  WriteBytes(folder + "SCRIPT/menu.lst", "b\r\n");
  Open(file);
  const std::string archive = projects / "DESIGN/Aides/Modele/Modele.avr";
  std::string error;
  ASSERT_TRUE(WriteModelArchive(file, archive, &error)) << error;
  {
    TkaskStorage storage;
    storage.OpenFile(archive);
    EXPECT_EQ(storage.ReadText("commentaires"), "");
  }
  const TListed listed = ReadListed(archive);
  const auto has = [&](const std::string& n) {
    return std::find(listed.names.begin(), listed.names.end(), n) != listed.names.end();
  };
  EXPECT_TRUE(has("menu.lst"));
  EXPECT_FALSE(has("projet.lst"));
  EXPECT_TRUE(has("MODELE.dat.lite"));
  EXPECT_FALSE(has("MODELE.dat"));
  project->CloseProject();

  // A project file that is not one: nothing is written over the old archive.
  const std::string broken = projects / "CASSE/CASSE.tbx";
  ForceFolder(projects / "CASSE");
  WriteBytes(broken, std::string("\x00\x01 pas un projet", 16));
  WriteBytes(projects / "casse.avr", "ancienne");
  error.clear();
  EXPECT_EQ(WriteProjectArchive(broken, projects / "casse.avr", "", nullptr, &error), "");
  EXPECT_EQ(error.rfind("Impossible de lire le plan du projet : ", 0), 0u) << error;
  EXPECT_EQ(ReadBytes(projects / "casse.avr"), "ancienne");
  EXPECT_EQ(WriteProjectArchive(projects / "ABSENT/ABSENT.tbx", projects / "absent.avr", "", nullptr, &error), "");
  EXPECT_FALSE(FileExists(projects / "absent.avr"));
}

// The model shipped with the program, made from the sample at build time:
// an independent reader finds its lists, it has no comment, and extracted
// under a new name it opens with the sample's topics.
TEST_F(ProjectArchives, ShippedModelOpensWithTheSampleTopics) {
  const std::string archive = DefaultProgramDataFolder() + "SYSTEM.VRN/DESIGN/Aide en ligne/Exemple/Exemple.avr";
  ASSERT_TRUE(FileExists(archive)) << archive;
  EXPECT_TRUE(FileExists(ExtractFilePath(archive) + "info/index.htm"));
  const TOleListing ole = OleList(archive);
  if (ole.ok) {
    for (const char* stream : {"Liste", "LongListe", "commentaires", "PRJ/ini.txt", "PRJ/Exemple.TBX"})
      EXPECT_EQ(ole.streams.count(stream), 1u) << stream;
    EXPECT_EQ(InflateZlib(ole.streams.at("commentaires")), "");
  }
  TIniFile32 ini(work / "varnel.ini");
  const TArchiveExtraction done = ExtractProjectArchive(archive, projects / "GUIDE/", "GUIDE", &ini);
  EXPECT_TRUE(done.Registered);
  Open(done.ProjectFile);
  EXPECT_EQ(project->GetProjectName(), "GUIDE");
  TStringList outline;
  ASSERT_TRUE(ReadProjectTopicList(outline, done.ProjectFile));
  std::vector<std::string> titles, expected;
  for (int i = 1; i < outline.Count(); ++i) {
    std::string line = outline[i];
    std::erase(line, '\t');
    titles.push_back(Trim(line));
  }
  for (const auto& [title, text] : SampleTopicTexts()) expected.push_back(title);
  EXPECT_EQ(titles, expected);
  EXPECT_TRUE(FileExists(projects / "GUIDE/IMAGES.VRN/schema.png"));
}
