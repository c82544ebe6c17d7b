// Writes the sample project.
//
//   varnel-sample FOLDER                     the project in FOLDER (kept when it is there)
//   varnel-sample FOLDER INI [START]         the same, and registered in the application INI
//                                            (made from the program's start-up INI START when
//                                            it does not exist yet, as the first start would)
//   varnel-sample --model ARCHIVE            the project model made from the sample: its
//                                            archive, written as the project-model command
//                                            writes one
//
// Prints the project file. Exit status 1 when the project cannot be written.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

#include <QTemporaryDir>

#include "project/containers/project_archive.h"
#include "project/containers/restore_points.h"
#include "project/object/project_links.h"
#include "samples/sample_project.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: varnel-sample FOLDER [INI [START]]\n");
    return 2;
  }
  // The picture is drawn with fonts, which need the graphics layer, not a display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  // The archive is written from the project file that the store reads.
  TProjectRestorePointLinks links;
  SetRestorePointLinks(&links);
  try {
    if (std::string(argv[1]) == "--model") {
      if (argc < 3) {
        std::fprintf(stderr, "usage: varnel-sample --model ARCHIVE\n");
        return 2;
      }
      QTemporaryDir work;
      if (!work.isValid()) throw std::runtime_error("no temporary folder");
      const std::string file = MakeSampleProject(Utf8ToAnsi(work.path().toStdString()) + "/" + kSampleProjectName);
      const std::string archive = Utf8ToAnsi(argv[2]);
      std::string error;
      if (!WriteModelArchive(file, archive, &error)) throw std::runtime_error(error);
      std::printf("%s\n", AnsiToUtf8(archive).c_str());
      return 0;
    }
    const std::string folder = Utf8ToAnsi(argv[1]);
    const std::string file = MakeSampleProject(folder);
    if (argc >= 3) {
      const std::string ini = Utf8ToAnsi(argv[2]);
      if (argc >= 4 && !FileExists(ini) && FileExists(Utf8ToAnsi(argv[3]))) {
        ForceFolder(ExtractFilePath(ini));
        CopyFileForced(Utf8ToAnsi(argv[3]), ini);
      }
      RegisterSampleProject(ini, folder);
    }
    std::printf("%s\n", AnsiToUtf8(file).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", AnsiToUtf8(e.what()).c_str());
    return 1;
  }
  return 0;
}
