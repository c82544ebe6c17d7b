/*
 * Compiles or loads a script and runs it. TRScript::CompileAndRun calls LoadOrCompileScript, which
 * takes one of three paths: it rearms the program the THalRuner already holds, installs a program
 * read from the cache beside the script once CheckScriptCache accepts its header, or hands the
 * source to ResetToSource. Run then drives THalRuner::Run, which compiles on the first run, writes
 * the cache through BuildScriptCache and runs the program. The header is written and read with the
 * little-endian helpers at fixed offsets, so BuildScriptCache, CheckScriptCache and
 * kScriptCacheHeaderSize must change together.
 */
#include "script/engine/script_facade.h"

#include <cstring>

#include "script/engine/host_variables.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_errors.h"
#include "services/files/paths.h"

namespace {

// Appends v as four bytes, lowest first: 0x01020304 gives the bytes 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int k = 0; k < 8; ++k) out += static_cast<char>((v >> (8 * k)) & 0xFF);
}
// Reads `size` bytes starting at `at` as a little-endian number; the caller must already know that
// at + size lies inside bytes.
std::uint64_t GetLE(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t v = 0;
  for (int k = 0; k < size; ++k) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
  return v;
}

}  // namespace

void InitScriptEngine() {
  // Registration happens once per process; later calls return at once.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterInternalVariables();
  RegisterOutputNatives();
}

std::string ScriptTextWithoutHeader(const TStringList& lines) {
  // Only leading header lines are skipped: a "// @" line after any other line stays in the text.
  int first = 0;
  while (first < lines.Count() && lines[first].compare(0, 4, "// @") == 0) ++first;
  std::string text;
  // Every line, the last one too, ends with CR LF, so {"begin", "end."} gives "begin\r\nend.\r\n";
  // the cache's size and hash are taken over this text.
  for (int i = first; i < lines.Count(); ++i) text.append(lines[i]).append("\r\n");
  return text;
}

// ---------------------------------------------------------------- cache file
std::uint64_t ScriptSourceHash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string BuildScriptCache(std::string_view text, std::string_view program) {
  // Layout: magic at 0, version at 8, registry fingerprint at 12, source size at 20, source hash
  // at 24, program from 32, the offsets CheckScriptCache reads back.
  std::string out(kScriptCacheMagic, sizeof kScriptCacheMagic);
  PutU32(out, kScriptCacheVersion);
  PutU64(out, RegistryFingerprint());
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  PutU64(out, ScriptSourceHash(text));
  out.append(program);
  return out;
}

bool CheckScriptCache(std::string_view file, std::string_view text, std::string_view& program) {
  // A file shorter than the header, including the empty buffer left when reading failed, is
  // rejected before any field is read.
  if (file.size() < kScriptCacheHeaderSize) return false;
  if (std::memcmp(file.data(), kScriptCacheMagic, sizeof kScriptCacheMagic) != 0) return false;
  if (GetLE(file, 8, 4) != kScriptCacheVersion) return false;
  if (GetLE(file, 12, 8) != RegistryFingerprint()) return false;
  if (GetLE(file, 20, 4) != static_cast<std::uint32_t>(text.size())) return false;
  if (GetLE(file, 24, 8) != ScriptSourceHash(text)) return false;
  // program views into `file`, so it is valid only while the caller's buffer lives.
  program = file.substr(kScriptCacheHeaderSize);
  return true;
}

// ---------------------------------------------------------------- THalRuner
void THalRuner::ResetToSource(std::string text, std::string cachePath, bool overwriteCache, const void* host) {
  text_ = std::move(text);
  precompiled_ = false;
  done_ = false;
  host_ = host;
  program_.reset();
  error_ = false;
  cachePath_ = std::move(cachePath);
  overwriteCache_ = overwriteCache;
}

void THalRuner::ResetToProgram(std::unique_ptr<TBinProg> program) {
  text_.clear();
  precompiled_ = true;
  done_ = false;
  program_ = std::move(program);
  error_ = false;
  cachePath_.clear();
  overwriteCache_ = false;
}

bool THalRuner::Rearm() {
  // A failed compilation keeps error_ set until the next reset, so a script that did not compile
  // is never rerun from an old program.
  if (!program_ || error_) return false;
  program_->Reset();
  done_ = false;
  return true;
}

void THalRuner::Run(const TScriptRunLimits& limits) {
  if (done_) return;
  // Compiles only when there is no program yet; a rearmed or cache-loaded program skips this
  // block.
  if (!precompiled_ && !program_) {
    code_.Clear();
    TRScriptiler compiler(text_, code_);
    compiler.SetHost(host_);
    try {
      compiler.Compile();
    } catch (const ECompilerError&) {
      // The cleared stream and error_ make Rearm refuse this script; the compiler's error reaches
      // the caller unchanged.
      error_ = true;
      code_.Clear();
      throw;
    }
    parentClass_ = compiler.ParentClassName();
    // Written only for a script with a cache path and no long string constants, when no cache
    // exists yet or LoadOrCompileScript found a stale one.
    if (!cachePath_.empty() && !compiler.HasLongStrings() && (overwriteCache_ || !FileExists(cachePath_))) {
      try {
        WriteFileAtomic(cachePath_, BuildScriptCache(text_, code_.Bytes()));
      } catch (const EStreamError&) {
        // A read-only script folder only costs a compilation per run.
      }
    }
  }
  if (!program_) program_ = std::make_unique<TBinProg>(std::string_view(code_.Bytes()));
  program_->Run(0, limits);
  // done_ is set only when the program returns; a run that throws leaves it false.
  done_ = true;
}

// ---------------------------------------------------------------- TRScript
TRScript::TRScript() {
  InitScriptEngine();
  // A new object holds this minimal script until SetSource replaces it.
  source_.Add("begin");
  source_.Add("end.");
  LastScriptError.clear();
  Limits.Cancel = &cancel_;
}

TRScript::~TRScript() = default;

void TRScript::SetSource(const TStringList& lines) {
  LastScriptError.clear();
  source_.Assign(lines);
  changed_ = true;
}

void TRScript::SetSourceText(std::string_view text) {
  TStringList lines;
  lines.SetText(text);
  SetSource(lines);
}

void TRScript::LoadOrCompileScript(const std::string& fileName) {
  if (!runner_) runner_ = std::make_unique<THalRuner>();
  std::string text = ScriptTextWithoutHeader(source_);
  // The same script again (a component placed on many topics): its program
  // is already in memory.
  const std::uint64_t fingerprint = RegistryFingerprint();
  // Reuse needs the same registry, file name and header-stripped text, plus a program that Rearm
  // accepts; otherwise loading goes on.
  if (ReuseProgram && fingerprint == loadedFingerprint_ && fileName == loadedFile_ && text == loadedText_ &&
      runner_->Rearm())
    return;
  // Recorded before the cache is tried, so the next identical load can rearm whatever this load
  // installs.
  loadedFingerprint_ = fingerprint;
  loadedFile_ = fileName;
  loadedText_ = text;
  std::string cachePath;
  bool stale = false;
  if (!fileName.empty()) {
    // dir/menu.spr gives dir/menu.bin.
    cachePath = ChangeFileExt(fileName, ".bin");
    if (FileExists(cachePath)) {
      std::string file;
      try {
        file = ReadFileBytes(cachePath);
      } catch (const EStreamError&) {
        // An unreadable cache is no cache: the script is compiled again.
      }
      std::string_view program;
      if (CheckScriptCache(file, text, program)) {
        try {
          std::size_t used = 0;
          auto prog = std::make_unique<TBinProg>(program, &used);
          // The cache is used only when decoding consumes every program byte; leftover bytes mean
          // a damaged file.
          if (used == program.size()) {
            runner_->ResetToProgram(std::move(prog));
            return;
          }
        } catch (const ECompilerError&) {
          // A damaged cache: compiled again below.
        }
      }
      // Reached for a rejected cache: stale makes the next compilation overwrite it.
      stale = true;
    }
    if (!FileExists(fileName)) cachePath.clear();
  }
  runner_->ResetToSource(std::move(text), std::move(cachePath), stale, this);
}

void TRScript::Run() {
  if (!runner_) throw EScriptError("Compile before run");
  // The destructor copies the parent class name even when the run throws.
  struct CopyParent {
    TRScript& s;
    ~CopyParent() { s.parentClass_ = s.runner_->ParentClassName(); }
  } copy{*this};
  runner_->Run(Limits);
}

std::string TRScript::CompileAndRun() {
  LastScriptError.clear();
  ScriptOutput.clear();
  // A Cancel left over from an earlier run is cleared before this one starts.
  cancel_.store(false);
  LoadOrCompileScript(FileName);
  Run();
  if (!LastScriptError.empty()) {
    errorFlag_ = true;
    errorLine_ = LastScriptErrorLine;
  } else {
    errorFlag_ = false;
  }
  return ScriptOutput;
}
