#pragma once
// The pool of script interpreters that runs component scripts while topics
// are published or previewed, and the routines that run a script with its
// parameters: RunScriptText for script source, IncludeScriptOrSource
// (compile_state.h) for a component file.
//
// A run takes a free interpreter (the pool grows when all are busy: a script
// may run another one), saves the caller's output text and parameters,
// runs, and puts both back, so that a nested run never mixes its output or
// parameters with its caller's. Every pooled run polls one cancel flag, so a
// cancel ends the nested runs and the run that started them; nested runs
// count towards the engine's limit of scripts running scripts.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

class TRScript;

class TScriptCache {
 public:
  // Three interpreters made ahead.
  TScriptCache();
  ~TScriptCache();
  TScriptCache(const TScriptCache&) = delete;
  TScriptCache& operator=(const TScriptCache&) = delete;

  // The first free interpreter, marked busy; a new one when all are busy.
  TRScript& Acquire();
  // Marks the interpreter free again.
  void Release(TRScript& script);
  // Frees the interpreters not running and every saved output (a project
  // closes); the pool refills on demand.
  void Clear();
  // Saves the script output text and empties it; PopOutput restores the
  // newest saved text exactly (nothing when none is saved).
  void PushOutput();
  void PopOutput();

  int Count() const { return static_cast<int>(items_.size()); }
  int BusyCount() const;

 private:
  struct TScriptItem;
  std::vector<std::unique_ptr<TScriptItem>> items_;
  std::vector<std::string> outputs_;
};
TScriptCache& ScriptCache();

// Set by the include routine before a component runs; the built-ins whose
// result depends on the topic being published clear it. A run's output may be
// reused for the same file and parameters only while it is still set at the end.
extern bool ScriptOutputCacheable;

// What the include routine returns for a component whose run failed.
inline constexpr const char kScriptErrorMarker[] = "\x05\x06\x07";

// The instructions each pooled run may execute (the engine's budget by
// default; fuzzing sets a small one).
extern std::uint64_t PooledRunInstructionLimit;

// Ends every pooled run in progress (the nested ones and those that started
// them) at its next poll; the next outermost run starts uncancelled.
void CancelScriptRuns();
// Script files are kept in memory once read and looked at again (size and
// date) at their first run after this call, which the compile-state reset
// makes; ForgetScriptFiles has them read again, as every built-in that writes
// a file does.
void RecheckScriptFiles();
void ForgetScriptFiles();
// Pooled runs in progress (0 outside any script run).
int ScriptRunDepth();

// The parameters of a component file: "_name_=" + its lower-cased name
// without folder and extension, then the items of the text cut at each ",",
// each trimmed, the blanks before the first "=" removed; an item without "="
// is named by its position in the list ("_name_" being 0). An empty item
// after a final "," is not added.
void FillIncludeParameters(TStringList& list, const std::string& scriptName, const std::string& text);
// The parameters of script source: the items as written, an item without "="
// named by its position from 0.
void FillPlainParameters(TStringList& list, const std::string& text);

// How a run went: its failure (empty when it succeeded) and, for a compile
// error, its line (in the file, parameter header included, for a file).
struct TScriptRunReport {
  std::string Error;
  int Line = 0;
};

// Runs script source on a pooled interpreter with the plain parameters and
// returns its output. A failure gives the output written so far and is
// described in `report`; an abort (cancel, nesting limit) of a nested run
// passes on to the run that called it.
std::string RunScriptText(const std::string& source, const std::string& parameters, TScriptRunReport* report = nullptr);

// RunScriptText for the places that show the author a script they wrote:
// gives the output and, when the script reported an error, its line (0 when
// none is known) after showing the error message (TIncludeDialogs); else
// `errorLine` is 0. True when the run succeeded.
bool RunScriptTextWithErrorLine(const std::string& source, const std::string& parameters, std::string& output,
                                int& errorLine);

// Runs a script file on a pooled interpreter with the parameters of a
// component file (FillIncludeParameters) and returns its output: counts the
// run while side effects are on, sets ScriptOutputCacheable first, logs
// run-time failures when the project logs compilations. A failure gives
// the output written so far and is described in `report`.
std::string RunScriptFile(const std::string& path, const std::string& parameters, TScriptRunReport* report = nullptr);

// ---- the include cache: a script's output reused for repeated inclusions of
// the same file with the same parameter text within one topic (inclusions
// made by scripts themselves always run). The key is
// the MD5 digest (32 capital hexadecimal digits) of the file name as written
// followed by the parameter text. A script whose source holds "#NO-CACHE",
// or whose run cleared ScriptOutputCacheable, is run each time. Emptied at
// the end of each topic's scan and by the compile-state reset.
std::string IncludeCacheKey(const std::string& file, const std::string& parameters);
void ClearIncludeCache();
int IncludeCacheSize();
// The scripts the include routine actually ran (cache hits not counted).
std::uint64_t IncludedScriptRuns();


// ---- what the includes ask the author. The default answers as when no
// one is there to ask: no colouring, errors shown nowhere.
class TIncludeDialogs {
 public:
  virtual ~TIncludeDialogs() = default;
  // "Souhaitez-vous une coloration syntaxique ?" (Yes/No): true for Yes.
  virtual bool AskSourceColouring() { return false; }
  // The error of a script the author runs, in an error box with an OK button.
  virtual void ShowScriptError(const std::string& message) { (void)message; }
};
TIncludeDialogs& IncludeDialogs();
void SetIncludeDialogs(TIncludeDialogs* dialogs);

// A program source included: the file read (a compiled form turned into
// text), coloured when it is a source of a known language and `colour` is
// set, then "<<<" and ">>>" broken apart. A failure while colouring leaves
// the text read. Empty when the file cannot be read.
std::string IncludeSourceFile(const std::string& path, bool colour = true);
// The file's text; for a program source the author is asked whether to colour
// it (TIncludeDialogs). Empty when it cannot be read.
std::string ColourSourceFile(const std::string& fileName);
// A file included by its name alone (no search path, no parameters): a
// script is run (its output cached by the name alone), a program source
// coloured, anything else returned as read; empty when missing.
std::string IncludeByFile(const std::string& fileName);
