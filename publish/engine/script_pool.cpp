#include "publish/engine/script_pool.h"

#include <QCryptographicHash>
#include <QByteArray>
#include <unordered_map>

#include "project/object/vr_project.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/source_colouring.h"
#include "publish/engine/script_side_effects.h"
#include "script/engine/compile_log.h"
#include "script/engine/host_variables.h"
#include "script/engine/script_facade.h"
#include "script/library/library_state.h"
#include "script/library/list_objects.h"
#include "services/files/file_routines.h"
#include "services/files/file_stamp.h"
#include "services/files/paths.h"
#include "services/toolbox/form_resources.h"
#include "services/toolbox/script_paths.h"

bool ScriptOutputCacheable = true;
std::uint64_t PooledRunInstructionLimit = TScriptRunLimits().MaxInstructions;

namespace {

std::atomic<bool>& CancelFlag() {
  static std::atomic<bool> flag{false};
  return flag;
}

int depth = 0;

// The lines of the script files run so far, read again only when a file's
// size or date changed: a publication runs the same components topic after
// topic. A file is looked at once per compile-state reset (once per topic),
// and read again whenever a script wrote a file (a date may not change within
// the clock's step).
std::uint64_t stampEpoch = 1;
struct TScriptSource {
  std::int64_t size = -1, modified = -1;
  std::uint64_t epoch = 0;
  TStringList lines;
};
std::unordered_map<std::string, TScriptSource>& ScriptSources() {
  static std::unordered_map<std::string, TScriptSource> sources;
  return sources;
}

// Outputs of included scripts by key (IncludeCacheKey), and the runs made.
std::unordered_map<std::string, std::string>& IncludeCache() {
  static std::unordered_map<std::string, std::string> cache;
  return cache;
}
std::uint64_t includedRuns = 0;

// The lines of a script file; nullptr when it is missing. EFOpenError when it
// cannot be read.
const TStringList* ScriptSourceLines(const std::string& path) {
  auto known = ScriptSources().find(path);
  if (known != ScriptSources().end() && known->second.epoch == stampEpoch) return &known->second.lines;
  std::int64_t size, modified;
  if (!FileStamp(path, size, modified)) return nullptr;
  TScriptSource& source = ScriptSources()[path];
  if (source.size != size || source.modified != modified) {
    source.size = -1;
    source.epoch = 0;
    source.lines.LoadFromFile(path);
    source.size = size;
    source.modified = modified;
  }
  source.epoch = stampEpoch;
  return &source.lines;
}

}  // namespace

void CancelScriptRuns() { CancelFlag().store(true); }
void RecheckScriptFiles() { ++stampEpoch; }
// A script wrote a file: what included scripts gave may have changed too.
void ForgetScriptFiles() {
  ScriptSources().clear();
  IncludeCache().clear();
}
int ScriptRunDepth() { return depth; }

// ---------------------------------------------------------------- the pool
struct TScriptCache::TScriptItem {
  TScriptItem() { script.ReuseProgram = true; }
  TRScript script;
  bool busy = false;
};

TScriptCache::TScriptCache() {
  for (int i = 0; i < 3; ++i) items_.push_back(std::make_unique<TScriptItem>());
}

TScriptCache::~TScriptCache() = default;

TRScript& TScriptCache::Acquire() {
  for (auto& item : items_)
    if (!item->busy) {
      item->busy = true;
      return item->script;
    }
  items_.push_back(std::make_unique<TScriptItem>());
  items_.back()->busy = true;
  return items_.back()->script;
}

void TScriptCache::Release(TRScript& script) {
  for (auto& item : items_)
    if (&item->script == &script) item->busy = false;
}

void TScriptCache::Clear() {
  // An interpreter still running (a project closed from inside a script)
  // stays until its run ends.
  std::erase_if(items_, [](const std::unique_ptr<TScriptItem>& item) { return !item->busy; });
  if (depth == 0) outputs_.clear();
  ScriptSources().clear();
}

void TScriptCache::PushOutput() {
  outputs_.push_back(std::move(ScriptOutput));
  ScriptOutput.clear();
}

void TScriptCache::PopOutput() {
  if (outputs_.empty()) return;
  ScriptOutput = std::move(outputs_.back());
  outputs_.pop_back();
}

int TScriptCache::BusyCount() const {
  int n = 0;
  for (const auto& item : items_) n += item->busy ? 1 : 0;
  return n;
}

TScriptCache& ScriptCache() {
  static TScriptCache cache;
  return cache;
}

// ---------------------------------------------------------------- parameters
namespace {

void AddParameters(TStringList& list, const std::string& text, bool tidy) {
  if (text.empty()) return;
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
    items.push_back(text.substr(start, comma - start));
  items.push_back(text.substr(start));
  for (std::string& item : items)
    if (tidy) item = Trim(item);
  if (items.size() > 1 && items.back().empty()) items.pop_back();  // after a final ","
  for (const std::string& item : items) {
    const std::size_t eq = item.find('=');
    if (eq == std::string::npos) {
      list.Add(IntToStr(list.Count()) + "=" + item);
    } else if (tidy) {
      std::string name = item.substr(0, eq);
      std::erase(name, ' ');
      list.Add(name + item.substr(eq));
    } else {
      list.Add(item);
    }
  }
}

// One pooled run: an interpreter, the caller's output, parameters, error
// state and (for a nested run) Result saved, and all put back at the end.
class TPooledRun {
 public:
  TPooledRun() : script_(ScriptCache().Acquire()) {
    if (depth == 0) CancelFlag().store(false);
    ++depth;
    script_.Limits.Cancel = &CancelFlag();
    script_.Limits.MaxInstructions = PooledRunInstructionLimit;
    ScriptCache().PushOutput();
    parameters_.Assign(ComponentParameters());
    error_ = LastScriptError;
    errorLine_ = LastScriptErrorLine;
    if (depth > 1) result_ = InternalResult();
  }
  ~TPooledRun() {
    ComponentParameters().Assign(parameters_);
    LastScriptError = error_;
    LastScriptErrorLine = errorLine_;
    if (depth > 1) InternalResult() = result_;
    ScriptCache().PopOutput();
    ScriptCache().Release(script_);
    --depth;
  }
  TPooledRun(const TPooledRun&) = delete;
  TPooledRun& operator=(const TPooledRun&) = delete;

  TRScript& Script() { return script_; }
  // An abort inside a nested run stops its callers too.
  static bool PassAbortOn() { return depth > 1; }

 private:
  TRScript& script_;
  TStringList parameters_;
  std::string error_;
  int errorLine_ = 0;
  TVariant result_;
};

// A compile error by its message and line (true), any other failure by its
// message.
bool DescribeFailure(const std::exception& e, TScriptRunReport& outcome) {
  if (LastScriptError.empty()) {
    outcome.Error = e.what();
    return false;
  }
  outcome.Error = LastScriptError;
  outcome.Line = LastScriptErrorLine;
  return true;
}

bool DebugModeOn() {
  const TkaskVrProject* project = VrProject();
  return project != nullptr && project->DebugMode;
}

}  // namespace

void FillIncludeParameters(TStringList& list, const std::string& scriptName, const std::string& text) {
  list.Clear();
  list.Add("_name_=" + scriptName);
  AddParameters(list, text, true);
}

void FillPlainParameters(TStringList& list, const std::string& text) {
  list.Clear();
  AddParameters(list, text, false);
}

// ---------------------------------------------------------------- runs
std::string RunScriptText(const std::string& source, const std::string& parameters, TScriptRunReport* report) {
  // Source runs have no name to report leaks under; their records are
  // dropped with the run (the objects die with it).
  const std::size_t tracking = BeginScriptObjectTracking();
  TPooledRun run;
  TRScript& script = run.Script();
  FillPlainParameters(ComponentParameters(), parameters);
  script.FileName.clear();
  script.SetSourceText(source);
  TScriptRunReport outcome;
  try {
    script.CompileAndRun();
  } catch (const EScriptAbort& e) {
    if (TPooledRun::PassAbortOn()) throw;
    outcome.Error = e.what();
  } catch (const std::exception& e) {
    DescribeFailure(e, outcome);
  }
  EndScriptObjectTracking(tracking, std::string());
  if (report != nullptr) *report = outcome;
  return ScriptOutput;
}

bool RunScriptTextWithErrorLine(const std::string& source, const std::string& parameters, std::string& output,
                                int& errorLine) {
  TScriptRunReport report;
  output = RunScriptText(source, parameters, &report);
  errorLine = 0;
  if (report.Error.empty()) return true;
  errorLine = report.Line;
  IncludeDialogs().ShowScriptError(report.Error);
  return false;
}

namespace {
TIncludeDialogs*& InstalledIncludeDialogs() {
  static TIncludeDialogs* dialogs = nullptr;
  return dialogs;
}
}  // namespace

TIncludeDialogs& IncludeDialogs() {
  static TIncludeDialogs fallback;
  TIncludeDialogs* installed = InstalledIncludeDialogs();
  return installed != nullptr ? *installed : fallback;
}
void SetIncludeDialogs(TIncludeDialogs* dialogs) { InstalledIncludeDialogs() = dialogs; }

namespace {

bool HoldsNoCacheMark(const TStringList& lines) {
  for (int i = 0; i < lines.Count(); ++i)
    if (lines[i].find("#NO-CACHE") != std::string::npos) return true;
  return false;
}

std::string RunScriptLines(const std::string& path, const TStringList* lines, const std::string& parameters,
                           TScriptRunReport* report);

}  // namespace

namespace {

// A script included by a topic (or by IncludeByFile): its output from the
// include cache when the same file and parameter text ran before in this
// topic, else a run whose output is kept when it may be reused.
std::string IncludeScriptLines(const std::string& file, const std::string& path, const TStringList& lines,
                               const std::string& parameters) {
  // Only what a topic includes is reused: a script that runs scripts may
  // count on their side effects and run counts each time.
  const bool topicLevel = depth == 0;
  const std::string key = topicLevel ? IncludeCacheKey(file, parameters) : std::string();
  if (const auto hit = IncludeCache().find(key); topicLevel && hit != IncludeCache().end()) {
    if (ScriptSideEffects) {
      TStringList& counters = ScriptRunCounters();
      const std::string name = AnsiLowerCase(ChangeFileExt(ExtractFileName(path), ""));
      counters.SetValues(name, IntToStr(StrToIntDef(counters.Values(name), 0) + 1));
    }
    return hit->second;
  }
  const bool cacheable = !HoldsNoCacheMark(lines);
  TScriptRunReport report;
  ++includedRuns;
  const std::string output = RunScriptLines(path, &lines, parameters, &report);
  if (!report.Error.empty()) return kScriptErrorMarker;
  if (topicLevel && cacheable && ScriptOutputCacheable) IncludeCache()[key] = output;
  return output;
}

bool IsSourceKind(TIncludeKind kind) { return kind != TIncludeKind::Script && kind != TIncludeKind::Text; }

// A compiled form's text; a form file in text form (or one that is not a
// form at all) as read. The compiled stream may sit behind the resource
// header it is stored with (type 10 as a number, the name, flags and size).
std::string FormFileText(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  std::size_t start = 0;
  if (bytes.size() > 3 && bytes.compare(0, 3, std::string("\xFF\x0A\x00", 3)) == 0) {
    const std::size_t nameEnd = bytes.find('\0', 3);
    if (nameEnd != std::string::npos && bytes.compare(nameEnd + 7, 4, "TPF0") == 0) start = nameEnd + 7;
  }
  if (bytes.compare(start, 4, "TPF0") == 0) {
    try {
      return FormBinaryToText(std::string_view(bytes).substr(start), path);
    } catch (const EFormResourceError&) {
      // Not a form after all: shown as it is.
    }
  }
  TStringList lines;
  lines.SetText(bytes);
  return lines.Text();
}

// The file's text, a compiled form turned into text; EStreamError when it
// cannot be read.
std::string ReadIncludedText(const std::string& path, TIncludeKind kind) {
  return kind == TIncludeKind::Form ? FormFileText(path) : FileToText(path);
}

}  // namespace

std::string IncludeScriptOrSource(const std::string& file, const std::string& parameters) {
  std::string path = file, rest;
  if (IncludeKindOf(file, true) == TIncludeKind::Script) {
    const TStringList* lines = nullptr;
    try {
      lines = ScriptSourceLines(path);
      if (lines == nullptr) {
        FindScriptFile(file, path, rest);
        if (!path.empty()) lines = ScriptSourceLines(path);
      }
    } catch (const EStreamError&) {
      return kScriptErrorMarker;  // there, but unreadable
    }
    if (lines == nullptr) return {};
    return IncludeScriptLines(file, path, *lines, parameters);
  }
  if (!FileExists(path)) FindScriptFile(file, path, rest);
  if (path.empty() || !FileExists(path)) return {};
  // Parameters mean nothing to a source or a text file.
  return IncludeSourceFile(path);
}

std::string IncludeSourceFile(const std::string& path, bool colour) {
  const TIncludeKind kind = IncludeKindOf(path, false);
  std::string text;
  try {
    text = ReadIncludedText(path, kind);
  } catch (const EStreamError&) {
    return {};
  }
  if (!IsSourceKind(kind)) return text;
  if (colour) {
    try {
      text = ColourSourceText(*MakeSourceParser(kind), text);
    } catch (const std::exception&) {
      // The text as read: a source shown plain is better than none.
    }
  }
  return BreakCodeDelimiters(text);
}

std::string ColourSourceFile(const std::string& fileName) {
  const TIncludeKind kind = IncludeKindOf(fileName, false);
  if (!IsSourceKind(kind)) {
    try {
      return FileToText(fileName);
    } catch (const EStreamError&) {
      return {};
    }
  }
  if (!FileExists(fileName)) return {};
  return IncludeSourceFile(fileName, IncludeDialogs().AskSourceColouring());
}

std::string IncludeByFile(const std::string& fileName) {
  const TIncludeKind kind = IncludeKindOf(fileName, false);
  if (kind == TIncludeKind::Script) {
    const TStringList* lines = nullptr;
    try {
      lines = ScriptSourceLines(fileName);
    } catch (const EStreamError&) {
      return kScriptErrorMarker;
    }
    return lines == nullptr ? std::string() : IncludeScriptLines(fileName, fileName, *lines, std::string());
  }
  if (!FileExists(fileName)) return {};
  return IncludeSourceFile(fileName);
}

std::string RunScriptFile(const std::string& path, const std::string& parameters, TScriptRunReport* report) {
  const TStringList* lines = nullptr;
  try {
    lines = ScriptSourceLines(path);
  } catch (const EStreamError& e) {
    if (report != nullptr) *report = TScriptRunReport{e.what(), 0};
    return {};
  }
  if (lines == nullptr) {
    if (report != nullptr) *report = TScriptRunReport{FileOpenErrorText(path), 0};
    return {};
  }
  return RunScriptLines(path, lines, parameters, report);
}

namespace {

std::string RunScriptLines(const std::string& path, const TStringList* lines, const std::string& parameters,
                           TScriptRunReport* report) {
  const std::uint64_t started = GetTickCount();
  // The compiler counts the lines after the parameter header; the author
  // reads the file's. (Counted now: a script that writes a file has the
  // lines read again, and these go.)
  int header = 0;
  while (header < lines->Count() && (*lines)[header].compare(0, 4, "// @") == 0) ++header;
  const std::string name = AnsiLowerCase(ChangeFileExt(ExtractFileName(path), ""));
  if (ScriptSideEffects) {
    TStringList& counters = ScriptRunCounters();
    counters.SetValues(name, IntToStr(StrToIntDef(counters.Values(name), 0) + 1));
  }
  ScriptOutputCacheable = true;
  std::string output;
  TScriptRunReport outcome;
  const std::size_t tracking = BeginScriptObjectTracking();
  {
    TPooledRun run;
    TRScript& script = run.Script();
    try {
      FillIncludeParameters(ComponentParameters(), name, parameters);
      script.FileName = path;
      script.SetSource(*lines);
      output = script.CompileAndRun();
      if (script.ErrorFlag()) {
        outcome.Error = LastScriptError;
        outcome.Line = script.ErrorLine();
      }
    } catch (const EScriptAbort& e) {
      if (TPooledRun::PassAbortOn()) throw;
      outcome.Error = e.what();
      if (ScriptCompileLog().LoggingEnabled()) ScriptCompileLog().AddScriptError(name + " : " + outcome.Error, 0);
    } catch (const std::exception& e) {
      // Compile errors are logged by the compiler; run-time ones here.
      if (!DescribeFailure(e, outcome) && ScriptCompileLog().LoggingEnabled())
        ScriptCompileLog().AddScriptError(name + " : " + outcome.Error, 0);
      if (DebugModeOn()) ScriptCompileLog().AddScriptError(path + " plantage!!!", 0);
    }
  }
  // What the run made and did not free (recorded in debug mode only).
  for (const std::string& leak : EndScriptObjectTracking(tracking, name)) ScriptCompileLog().AddScriptError(leak, 0);
  if (DebugModeOn()) ScriptCompileLog().AddComponentEntry(path, static_cast<int>(GetTickCount() - started));
  if (outcome.Line > 0) outcome.Line += header;
  if (report != nullptr) *report = outcome;
  return output;
}

}  // namespace

std::string IncludeCacheKey(const std::string& file, const std::string& parameters) {
  const std::string text = file + parameters;
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray(text.data(), static_cast<qsizetype>(text.size())), QCryptographicHash::Md5);
  return digest.toHex().toUpper().toStdString();
}

void ClearIncludeCache() { IncludeCache().clear(); }
int IncludeCacheSize() { return static_cast<int>(IncludeCache().size()); }
std::uint64_t IncludedScriptRuns() { return includedRuns; }
