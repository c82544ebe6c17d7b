#pragma once
// The one object through which the system runs a script: TRScript holds the
// source lines and the script's file name, compiles the source or loads the
// compiled cache, runs the program and hands back the text the script wrote.
//
// The compiled cache of a script file X.spr is X.bin beside it. It begins
// with a header (a magic, a format version, the native registry's
// fingerprint, the size and hash of the compiled text) followed by the
// program. A cache whose header does not match the registry or the current
// source, or whose program is damaged, is ignored: the script is compiled
// again and the cache rewritten. Programs holding a string constant longer
// than 255 bytes are run but never cached.
//
// Program-wide values: ScriptOutput (script_output.h), LastScriptError and
// LastScriptErrorLine (script_compiler.h): the text and line of the last
// compile error, empty when the last compilation succeeded.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/classes.h"
#include "script/engine/bin_prog.h"
#include "script/engine/script_compiler.h"
#include "script/engine/script_errors.h"
#include "script/engine/script_output.h"

// Registers what the language itself needs (the host-bound Result and the
// output natives); TRScript calls it, so does the script library's start-up.
void InitScriptEngine();

// The text that the compiler receives from source lines: the leading lines
// beginning with "// @" (the component header) removed, the rest joined with
// CR LF after each line.
std::string ScriptTextWithoutHeader(const TStringList& lines);

inline constexpr char kScriptCacheMagic[8] = {'V', 'R', 'N', 'S', 'C', 'B', 'I', 'N'};
inline constexpr std::uint32_t kScriptCacheVersion = 1;
// Header: magic, version, registry fingerprint, source size, source hash.
inline constexpr std::size_t kScriptCacheHeaderSize = 8 + 4 + 8 + 4 + 8;
std::uint64_t ScriptSourceHash(std::string_view text);
// The cache file's bytes for a compiled program of `text`.
std::string BuildScriptCache(std::string_view text, std::string_view program);
// The program bytes of a cache file when its header matches `text` and the
// current registry; false otherwise.
bool CheckScriptCache(std::string_view file, std::string_view text, std::string_view& program);

class TRScript;

// Owns the compiled stream and the loaded program of one TRScript, and
// writes the cache file.
class THalRuner {
 public:
  // Compiles `text` on the first run; `cachePath` empty for no cache.
  void ResetToSource(std::string text, std::string cachePath, bool overwriteCache, const void* host);
  // Runs a program already loaded from a cache file.
  void ResetToProgram(std::unique_ptr<TBinProg> program);
  void Run(const TScriptRunLimits& limits);
  // Makes the program of the last load runnable again from a clean machine;
  // false when there is no program to run again (none loaded yet, or its
  // compilation failed).
  bool Rearm();

  bool Precompiled() const { return precompiled_; }
  bool ErrorFlag() const { return error_; }
  const std::string& ParentClassName() const { return parentClass_; }
  const std::string& CodeBytes() const { return code_.Bytes(); }
  TBinProg* Program() const { return program_.get(); }

 private:
  std::string text_;
  bool precompiled_ = false;
  TMemoryStream code_;
  bool done_ = false;
  const void* host_ = nullptr;
  std::unique_ptr<TBinProg> program_;
  bool error_ = false;
  std::string parentClass_;
  std::string cachePath_;
  bool overwriteCache_ = false;
};

class TRScript {
 public:
  TRScript();
  ~TRScript();
  TRScript(const TRScript&) = delete;
  TRScript& operator=(const TRScript&) = delete;

  // Replaces the source by a copy of the lines; empties LastScriptError.
  void SetSource(const TStringList& lines);
  void SetSourceText(std::string_view text);
  const TStringList& Source() const { return source_; }

  // The script file's path, or empty for source that has no file; it names
  // the cache file.
  std::string FileName;
  // The bounds of every run of this script; Cancel points at this object's
  // own flag unless the caller sets another.
  TScriptRunLimits Limits;
  // When set, loading the script again with the same file name and text, the
  // registry unchanged, runs the program already in memory (from a clean
  // machine) instead of reading the cache or compiling: the interpreters of
  // the publication's pool run the same components topic after topic.
  bool ReuseProgram = false;

  // Empties LastScriptError and ScriptOutput, loads or compiles, runs, and
  // returns ScriptOutput. Compile and run-time errors propagate.
  std::string CompileAndRun();
  // The two steps of CompileAndRun.
  void LoadOrCompileScript(const std::string& fileName);
  void Run();
  // Ends the run in progress (from a native or another thread).
  void Cancel() { cancel_.store(true); }

  bool ErrorFlag() const { return errorFlag_; }
  int ErrorLine() const { return errorLine_; }
  bool Changed() const { return changed_; }
  const std::string& ParentClassName() const { return parentClass_; }
  // True when the last load ran the cache file without compiling.
  bool LoadedFromCache() const { return runner_ && runner_->Precompiled(); }
  THalRuner* Runner() const { return runner_.get(); }

 private:
  TStringList source_;
  std::unique_ptr<THalRuner> runner_;
  bool errorFlag_ = false;
  int errorLine_ = 0;
  bool changed_ = false;
  std::string parentClass_;
  std::atomic<bool> cancel_{false};
  // What the runner holds now: a script loaded again with the same file,
  // text and registry runs the program already in memory.
  std::string loadedFile_, loadedText_;
  std::uint64_t loadedFingerprint_ = 0;
};
