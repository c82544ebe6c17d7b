// varnel-script FICHIER ["nom=valeur,..."]
//
// Runs one component script with its parameters, as a publication runs a
// component, and prints on the standard output the text the script wrote,
// then a line "Result : " and the script's Result when it set one. A failure
// prints "Erreur ligne N : message" (no line for a run-time error) on the
// error output and ends with code 1; a wrong call ends with code 2.
//
// The publication root is the current folder; the work folder is the user's
// (its "SYSTEM.VRN/SCRIPT" holds the scripts of the installation). Scripts
// reach files only inside these two folders. Tables changed by the script
// are saved under the current folder's "DATABASE.VRN", as at the end of a
// publication.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "publish/engine/compile_state_reset.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/script_pool.h"
#include "script/engine/host_variables.h"
#include "script/library/script_library.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/files/work_folder.h"
#include "services/text/encoding.h"

namespace {

void Print(std::FILE* out, const std::string& ansi) {
  const std::string text = AnsiToUtf8(ansi);
  std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage : varnel-script FICHIER [\"nom=valeur,...\"]\n");
    return 2;
  }
  const std::string file = ExpandFileName(Utf8ToAnsi(argv[1]));
  const std::string parameters = argc > 2 ? Utf8ToAnsi(argv[2]) : std::string();
  if (!FileExists(file)) {
    Print(stderr, "varnel-script : fichier introuvable : "_a + file + "\n");
    return 2;
  }
  // Built-ins read the desktop's palette and pictures: a display-less
  // application is enough.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  SetWorkFolder(GetUserDataFolder(false));
  SetPublicationRoot(IncludeTrailingPathDelimiter(GetCurrentDir()));
  InitScriptLibrary();

  ResetCompileState();
  TScriptRunReport report;
  const std::string output = RunScriptFile(file, parameters, &report);
  ResetCompileState();

  Print(stdout, output);
  const TVariant& result = InternalResult();
  if (!result.IsUnassigned()) {
    std::string text;
    try {
      text = result.ToString();
    } catch (const std::exception&) {
      text = "(" + result.KindName() + ")";
    }
    if (!output.empty() && output.back() != '\n') Print(stdout, "\n");
    Print(stdout, "Result : " + text + "\n");
  }
  std::fflush(stdout);
  if (report.Error.empty()) return 0;
  Print(stderr, report.Line > 0 ? "Erreur ligne " + IntToStr(report.Line) + " : " + report.Error + "\n"
                                : "Erreur : " + report.Error + "\n");
  return 1;
}
