// The varnel-script tool: a component script run from the command line with
// its parameters, its output, Result and error as script authors see them.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "common/test_support.h"
#include "services/text/encoding.h"

namespace {

// Exit code and both output streams of one tool run. The code stays -1 when the process does not
// finish in time.
struct TToolRun {
  int code = -1;
  std::string out, err;
};

// Starts the tool in the work folder with XDG_DATA_HOME and XDG_RUNTIME_DIR set to the test
// folders, so scripts outside the project are looked up under dataHome.
TToolRun RunTool(const std::string& folder, const std::string& dataHome, const QStringList& arguments,
                 const std::string& runtime) {
  QProcess process;
  process.setWorkingDirectory(QString::fromStdString(folder));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_DATA_HOME", QString::fromStdString(dataHome));
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime));
  process.setProcessEnvironment(environment);
  process.start(VARNEL_SCRIPT_TOOL, arguments);
  TToolRun run;
  // After 60 seconds without an exit, the run comes back with code -1 and empty streams, which
  // fails every check made on it.
  if (!process.waitForFinished(60000)) return run;
  run.code = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

TEST(ScriptTool, PrintsOutputResultAndErrors) {
  TempDir dir;
  const std::string project = dir / "projet/";
  const std::string data = dir / "donnees";
  WriteBytes(project + "SCRIPT/titre.spr",
             Utf8ToAnsi("// @param=string.titre:=Sans titre\r\nbegin Write('<h1>' + GetParam('titre', 'vide') + "
                        "'</h1>'); Write(GetParam(2, '-') + Script('pied', '')); Result := 'é' + IntToStr(PAramCount) "
                        "end.\r\n"));
  // Only the data folder holds pied.spr, so '|pied' in the output shows that Script found it
  // through XDG_DATA_HOME.
  WriteBytes(data + "/Varnel/SYSTEM.VRN/SCRIPT/pied.spr", "begin Write('|pied') end.");
  WriteBytes(project + "faux.spr", "// @param=string.a:=\r\nbegin\r\n  Write('a';\r\nend.");
  WriteBytes(project + "dehors.spr", "begin Write(StringFromFile('/etc/hostname')) end.");

  // Output, parameters, Result, and a script of the work folder run by name.
  TToolRun run = RunTool(project, data, {"SCRIPT/titre.spr", "titre=Accueil, deux"}, dir.Path());
  EXPECT_EQ(run.code, 0) << run.err;
  // GetParam reads 'titre' by name and 'deux' by position 2 from the argument, and Result is
  // printed on a line of its own after the output.
  EXPECT_EQ(run.out, "<h1>Accueil</h1>deux|pied\nResult : é3\n");
  run = RunTool(project, data, {"faux.spr"}, dir.Path());
  // Exit code 1 marks a script that fails to compile or stops on an error. Code 2 marks a file the
  // tool cannot find.
  EXPECT_EQ(run.code, 1);
  // The line in the file, its parameter header counted.
  EXPECT_EQ(run.err.substr(0, 15), "Erreur ligne 3 ");
  // StringFromFile refuses a path outside the project folder and ends the run with that message.
  run = RunTool(project, data, {"dehors.spr"}, dir.Path());
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "Erreur : StringFromFile : accès refusé hors du projet : /etc/hostname\n");
  run = RunTool(project, data, {"absent.spr"}, dir.Path());
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err.substr(0, 38), "varnel-script : fichier introuvable : ");
}

}  // namespace
