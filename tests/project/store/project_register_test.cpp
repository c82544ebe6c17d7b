// The register of known projects and the deletion of a project's files.
#include "project/store/project_register.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/test_support.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"

namespace {

// Returns the stored count, a colon, then each name ReadRegisteredProjects yields, so one
// comparison checks both the count key and the list, e.g. "4: UN TROIS QUATRE".
std::string Register(TIniFile32& ini) {
  TStringList names;
  ReadRegisteredProjects(ini, names);
  std::string out = ini.ReadString("Projets", "Nombre de Projets", "") + ":";
  for (int i = 0; i < names.Count(); ++i) out += " " + names[i];
  return out;
}

}  // namespace

TEST(ProjectRegister, RegistersRemovesAndCompacts) {
  TempDir dir;
  TIniFile32 ini(dir / "varnel.ini");
  ini.WriteString("Projets", "Nombre de Projets", "3");
  ini.WriteString("Projets", "P0", "UN");
  // A blank entry between two real ones: the register read after the next registration lists
  // neither it nor a gap.
  ini.WriteString("Projets", "P1", "  ");
  ini.WriteString("Projets", "P2", "TROIS");
  ini.WriteString("UN", "Date de creation", "01/02/2024 10:00");
  ini.WriteString("TROIS", "Date de creation", "01/02/2024 11:00");

  EXPECT_TRUE(RegisterProjectEntry(ini, dir / "quatre", "QUATRE"));
  EXPECT_EQ(Register(ini), "4: UN TROIS QUATRE");
  // The project folder is stored with a trailing slash added.
  EXPECT_EQ(ini.ReadString("QUATRE", "R\xE9pertoire du projet", ""), dir / "quatre/");
  // Only the length is compared, so the date's format is checked without depending on when the
  // test runs.
  EXPECT_EQ(ini.ReadString("QUATRE", "Date de creation", "").size(), std::string("01/02/2024 10:00").size());
  // A name already registered is refused, and nothing is written.
  const std::string before = ReadBytes(dir / "varnel.ini");
  EXPECT_FALSE(RegisterProjectEntry(ini, dir / "ailleurs", "UN"));
  EXPECT_EQ(ReadBytes(dir / "varnel.ini"), before);

  // Removing rebuilds "Projets" from the names the INI holds.
  UnregisterProject(ini, "TROIS");
  EXPECT_EQ(Register(ini), "2: UN QUATRE");
  EXPECT_FALSE(ini.SectionExists("TROIS"));
  EXPECT_TRUE(ini.SectionExists("UN"));

  // Compacting keeps the projects whose file exists.
  TIniFile32 disk(dir / "varnel.ini");
  // A second reader on the same path sees the same register, so the removal reached the file
  // itself.
  EXPECT_EQ(Register(disk), "2: UN QUATRE");
  ini.WriteString("Projets", "Nombre de Projets", "3");
  ini.WriteString("Projets", "P2", "PERDU");
  ini.WriteString("PERDU", "Date de creation", "x");
  TStringList names;
  ReadRegisteredProjects(ini, names);
  // The predicate decides which names survive; PERDU is rejected, so 2 remain and its section is
  // erased.
  EXPECT_EQ(CompactProjectRegister(ini, names, [](const std::string& n) { return n != "PERDU"; }), 2);
  EXPECT_EQ(Register(ini), "2: UN QUATRE");
  EXPECT_FALSE(ini.SectionExists("PERDU"));
}

// Only the project's own files go to the trash, and only from a folder that
// holds its project file.
TEST(ProjectRegister, DeletionTakesOnlyTheProjectsFiles) {
  TempDir dir;
  // The trash is placed under XDG_DATA_HOME, so it is pointed into the temporary folder and
  // restored at the end.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const std::string savedXdg = xdg != nullptr ? xdg : "";
  setenv("XDG_DATA_HOME", (dir / "donnees").c_str(), 1);
  ForceFolder(dir / "donnees");
  const std::string folder = dir / "Guide/";
  const std::vector<std::string> project = {
      "Guide.tbx", "Guide.HDT", "Guide.cfg", "Guide.dat", "style.css", "lisez.txt", "obj12.bmp",
      "html/index.html", "html/images/a.png", "RESTAURATION.VRN/2025-01-01 10-00-00.rst", "pdf/zoom1.png",
      "DATABASE.VRN/2024/ventes.csv"};
  // These sit beside the project's files but are not its own, so they must survive with their
  // content intact.
  const std::vector<std::string> kept = {"notes.doc", "photos/vacances.jpg", "zoom2.png", "html/zoomA.gif"};
  for (const std::string& f : project) WriteBytes(folder + f, "x");
  for (const std::string& f : kept) WriteBytes(folder + f, "garde");

  // A folder without this project's file, and a root folder, are refused.
  WriteBytes(dir / "Autre/Guide.HDT", "x");
  // Autre holds a Guide.HDT yet is still refused, and that file is left where it was.
  EXPECT_EQ(DeleteProjectFiles(dir / "Autre/", "Guide"), -1);
  EXPECT_TRUE(FileExists(dir / "Autre/Guide.HDT"));
  EXPECT_EQ(DeleteProjectFiles("/", "Guide"), -1);
  EXPECT_EQ(DeleteProjectFiles(folder, "Manuel"), -1);

  // The result counts the files moved, here all 12.
  EXPECT_EQ(DeleteProjectFiles(folder, "Guide"), static_cast<int>(project.size()));
  for (const std::string& f : project) EXPECT_FALSE(FileExists(folder + f)) << f;
  for (const std::string& f : kept) EXPECT_EQ(ReadBytes(folder + f), "garde") << f;
  EXPECT_FALSE(DirectoryExists(folder + "RESTAURATION.VRN"));
  EXPECT_FALSE(DirectoryExists(folder + "DATABASE.VRN"));
  // Emptied folders are removed, but html still holds html/zoomA.gif.
  EXPECT_TRUE(DirectoryExists(folder + "html")) << "it still holds a picture";
  // In the trash, not lost.
  TStringList trashed;
  ListAllFiles(dir / "donnees/Trash/files/", trashed);
  EXPECT_EQ(trashed.Count(), static_cast<int>(project.size()));
  // XDG_DATA_HOME is restored if it was set before the test, and unset otherwise.
  if (xdg != nullptr) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}
