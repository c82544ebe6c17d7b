/*
 * Prepares and tears down the shared state of the script library tests, and runs script text for
 * them. SetUp fills the registry, points the work folder and publication root at fresh projet/ and
 * travail/ folders, and empties the engine's global state. TearDown empties that state again,
 * clears the root and restores the saved work folder. Run wraps a statement body in begin/end for
 * RunSource, which returns the script's output or '!' plus the error.
 */
#include "library_test_support.h"

#include "publish/engine/compile_state_reset.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/script_side_effects.h"
#include "script/library/library_state.h"
#include "script/library/script_library.h"
#include "services/files/file_routines.h"
#include "services/files/work_folder.h"
#include "services/publication_state/compile_variables.h"
#include "services/publication_state/publish_state.h"

void TLibraryTest::SetUp() {
  // The registry must be filled before any script runs.
  InitScriptLibrary();
  root = dir / "projet/";
  work = dir / "travail/";
  ForceFolder(root);
  ForceFolder(work);
  // Saved first so TearDown can put back the folder in use before the test.
  savedWork_ = WorkFolder();
  SetWorkFolder(work);
  SetPublicationRoot(root);
  // Compile state, injected page parts, the script array and compile variables outlive a run, so
  // each test starts them empty.
  ResetCompileState();
  BeginPageInjection();
  DefaultDocType.clear();
  ScriptArray().Clear();
  CompileVariables().Clear();
  ScriptSideEffects = true;
  SetRunning(false);
  PublishState() = TPublishState();
}

void TLibraryTest::TearDown() {
  ResetCompileState();
  BeginPageInjection();
  ScriptArray().Clear();
  CompileVariables().Clear();
  ScriptSideEffects = true;
  SetRunning(false);
  PublishState() = TPublishState();
  SetPublicationRoot("");
  SetWorkFolder(savedWork_);
}

std::string TLibraryTest::Run(const std::string& body, const std::string& parameters) {
  return RunSource("begin " + body + " end.", parameters);
}

std::string TLibraryTest::RunSource(const std::string& source, const std::string& parameters) {
  TScriptRunReport report;
  std::string output = RunScriptText(source, parameters, &report);
  // A leading '!' marks failure, so tests compare output and errors as one string.
  return report.Error.empty() ? output : "!" + report.Error;
}

std::string TLibraryTest::WriteScript(const std::string& path, const std::string& source) {
  WriteBytes(path, source);
  return path;
}
