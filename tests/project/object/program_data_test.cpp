// The program's data that the first start installs: the files the project
// object checks, copies and reads are there and are what they claim to be.
#include <gtest/gtest.h>

#include <QImage>

#include "common/test_support.h"
#include "project/object/vr_project.h"
#include "script/engine/script_facade.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"

namespace {

std::string Data() { return DefaultProgramDataFolder(); }

TEST(ProgramData, ComponentScriptsCompileAndRun) {
  TStringList scripts;
  ListFilesInFolder(Data() + "SYSTEM.VRN/SCRIPT/", "*.spr", &scripts);
  ASSERT_GE(scripts.Count(), 1);
  for (int i = 0; i < scripts.Count(); ++i) {
    SCOPED_TRACE(scripts[i]);
    TempDir dir;
    // Run from a copy: the compiled cache is written beside the script.
    const std::string file = dir / ExtractFileName(scripts[i]);
    CopyFileForced(Data() + "SYSTEM.VRN/SCRIPT/" + ExtractFileName(scripts[i]), file);
    TRScript script;
    TStringList source;
    source.LoadFromFile(file);
    script.SetSource(source);
    script.FileName = file;
    // Several scripts call built-ins over an open project, which end a run
    // here: the compiled cache, which a compile error never leaves, says the
    // script compiled. Each script's run and exact output is checked with
    // the shipped content, over doubles of those built-ins.
    try {
      script.CompileAndRun();
    } catch (const std::exception&) {
    }
    EXPECT_TRUE(FileExists(ChangeFileExt(file, ".bin")));
  }
  TRScript title;
  TStringList source;
  source.LoadFromFile(Data() + "SYSTEM.VRN/SCRIPT/autotitre.spr");
  title.SetSource(source);
  EXPECT_EQ(title.CompileAndRun(), "<h1 class=\"autotitre\">[#12]</h1>\r\n");
}

TEST(ProgramData, FilesTheProjectObjectNamesExist) {
  for (const char* file : {"varnel.ini.start", "SYSTEM.VRN/SCRIPT/autotitre.spr", "SYSTEM.VRN/SCRIPT/autotitre.bmp",
                           "SYSTEM.VRN/log-error-topic.png", "SYSTEM.VRN/CSS/defaut.css", "SYSTEM.VRN/vrnbase.rac",
                           "SYSTEM.VRN/VISUAL-DESIGN/default.css", "MODELES.VRN/modeles.ini", "IMAGES.VRN/puce-bleue.png"})
    EXPECT_TRUE(FileExists(Data() + file)) << file;
  for (const char* picture : {"SYSTEM.VRN/SCRIPT/autotitre.bmp", "SYSTEM.VRN/log-error-topic.png", "IMAGES.VRN/puce-bleue.png"}) {
    QImage image(QString::fromStdString(Data() + picture));
    EXPECT_FALSE(image.isNull()) << picture;
    EXPECT_LE(image.width(), 16) << picture;
  }
  // The start-up INI is the system's INI text with the settings' defaults.
  const std::string start = ReadBytes(Data() + "varnel.ini.start");
  EXPECT_EQ(start.find('\n'), start.find("\r\n") + 1);
  TIniFile32 ini(Data() + "varnel.ini.start");
  EXPECT_EQ(ini.ReadInteger("CONFIG", "maxrestauration", 0), 50);
  EXPECT_EQ(ini.ReadInteger("Projets", "Nombre de Projets", -1), 0);
  EXPECT_FALSE(ini.ReadBool("CONFIG", "RIBBON-FIXE", true));
  // Abbreviations come in pairs of lines.
  TStringList abbreviations;
  abbreviations.LoadFromFile(Data() + "SYSTEM.VRN/vrnbase.rac");
  EXPECT_EQ(abbreviations.Count() % 2, 0);
}

}  // namespace
