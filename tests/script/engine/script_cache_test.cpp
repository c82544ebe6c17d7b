// The script facade: runs of script files through their compiled cache.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "script_test_support.h"
#include "services/files/paths.h"

namespace {

// Compiles text with no header lines into program bytes, the form the cache stores after its
// header.
std::string CompiledBody(const std::string& text) {
  TMemoryStream out;
  TRScriptiler compiler(text, out);
  compiler.Compile();
  return out.Bytes();
}

// Each test gets its own temporary directory; the cache sits beside the script under the same name
// with .bin in place of .spr.
class ScriptCache : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestNatives();
    script_ = dir_ / "comp.spr";
    cache_ = dir_ / "comp.bin";
  }
  // Writes the script file and runs it from `source` lines.
  std::string RunFile(TRScript& s, const std::string& source) {
    WriteBytes(script_, source);
    s.SetSourceText(source);
    s.FileName = script_;
    return s.CompileAndRun();
  }
  TempDir dir_;
  std::string script_, cache_;
};

TEST_F(ScriptCache, WrittenOnceThenRunWithoutCompiling) {
  const std::string source = "// @param=string.titre:=Bonjour\r\nbegin Write('a'); Write('b') end.\r\n";
  TRScript s;
  EXPECT_EQ(RunFile(s, source), "ab");
  // The first run compiles and writes the cache without loading one.
  EXPECT_FALSE(s.LoadedFromCache());
  ASSERT_TRUE(FileExists(cache_));

  // Header, then the compiled program of the text without the header lines.
  std::string file = ReadBytes(cache_);
  // The header lines are stripped before compiling, so the cached body matches the program of the
  // bare text.
  std::string text = "begin Write('a'); Write('b') end.\r\n";
  std::string body = CompiledBody(text);
  // The cache is a fixed-size header starting with the magic bytes, then exactly the compiled
  // body; BuildScriptCache from the same text and body reproduces the whole file.
  ASSERT_EQ(file.size(), kScriptCacheHeaderSize + body.size());
  EXPECT_EQ(file.substr(0, 8), "VRNSCBIN");
  EXPECT_EQ(file.substr(kScriptCacheHeaderSize), body);
  EXPECT_EQ(file, BuildScriptCache(text, body));

  TRScript again;
  EXPECT_EQ(RunFile(again, source), "ab");
  EXPECT_TRUE(again.LoadedFromCache());
}

TEST_F(ScriptCache, StaleCacheIsIgnoredAndRewritten) {
  TRScript s;
  RunFile(s, "begin Write('old') end.");
  std::string oldCache = ReadBytes(cache_);
  // The script changed since its cache was written.
  EXPECT_EQ(RunFile(s, "begin Write('new') end."), "new");
  EXPECT_FALSE(s.LoadedFromCache());
  EXPECT_NE(ReadBytes(cache_), oldCache);
  EXPECT_EQ(RunFile(s, "begin Write('new') end."), "new");
  EXPECT_TRUE(s.LoadedFromCache());
}

TEST_F(ScriptCache, CacheOfAnotherRegistryIsIgnored) {
  TRScript s;
  RunFile(s, "begin Write('x') end.");
  // Natives added since: the indexes stored in the program may have moved.
  RegisterFunction("AaaTestShiftsIndexes", [](TNativeCall&) { return TVariant(); }, {psNone});
  EXPECT_EQ(RunFile(s, "begin Write('x') end."), "x");
  EXPECT_FALSE(s.LoadedFromCache());
  EXPECT_EQ(RunFile(s, "begin Write('x') end."), "x");
  EXPECT_TRUE(s.LoadedFromCache());
}

TEST_F(ScriptCache, DamagedCacheIsRecompiled) {
  const std::string source = "begin Write('ok') end.";
  TRScript s;
  RunFile(s, source);
  std::string good = ReadBytes(cache_);
  // Cut short, an opcode changed, a foreign file: each is compiled again.
  std::string damaged[] = {good.substr(0, good.size() - 5), good, "not a cache", good + "trailing"};
  damaged[1][good.size() - 4] = 99;  // the last instruction's opcode
  for (const std::string& bytes : damaged) {
    WriteBytes(cache_, bytes);
    TRScript t;
    EXPECT_EQ(RunFile(t, source), "ok");
    EXPECT_FALSE(t.LoadedFromCache());
    EXPECT_EQ(ReadBytes(cache_), good);
  }
}

TEST_F(ScriptCache, NoCacheWithoutAScriptFile) {
  TRScript s;
  RunFile(s, "begin Write('f') end.");
  ASSERT_TRUE(FileExists(cache_));
  DeleteFile(cache_);
  // Source text without a file name, on the object that ran the file.
  s.FileName.clear();
  s.SetSourceText("begin Write('t') end.");
  EXPECT_EQ(s.CompileAndRun(), "t");
  EXPECT_EQ(s.CompileAndRun(), "t");
  EXPECT_FALSE(FileExists(cache_));
  // A file name whose file does not exist.
  s.FileName = dir_ / "missing.spr";
  // A file name pointing at no file still runs from the text but writes no cache.
  EXPECT_EQ(s.CompileAndRun(), "t");
  EXPECT_FALSE(FileExists(dir_ / "missing.bin"));
}

TEST_F(ScriptCache, CompileErrorLeavesNoCache) {
  TRScript s;
  // A compile error throws, flags the runner, leaves its code empty and writes no cache, so the
  // retry compiles and fails again. Once the source is corrected, it runs and is cached.
  EXPECT_THROW(RunFile(s, "begin Nothing end."), ECompilerError);
  EXPECT_TRUE(s.Runner()->ErrorFlag());
  EXPECT_EQ(s.Runner()->CodeBytes(), "");
  EXPECT_FALSE(FileExists(cache_));
  EXPECT_THROW(RunFile(s, "begin Nothing end."), ECompilerError);
  EXPECT_EQ(RunFile(s, "begin Write('fixed') end."), "fixed");
  EXPECT_TRUE(FileExists(cache_));
}

TEST_F(ScriptCache, LongStringsRunButAreNotCached) {
  TRScript s;
  // A 300-character literal runs but is not cached, while a 255-character one is.
  std::string longText(300, 'x');
  EXPECT_EQ(RunFile(s, "begin Write('" + longText + "') end."), longText);
  EXPECT_FALSE(FileExists(cache_));
  EXPECT_EQ(RunFile(s, "begin Write('" + std::string(255, 'y') + "') end."), std::string(255, 'y'));
  EXPECT_TRUE(FileExists(cache_));
}

TEST_F(ScriptCache, HeaderLinesShiftErrorLines) {
  TRScript s;
  s.SetSourceText("// @param=string.a:=1\n// @param=string.b:=2\n// @hint=Aide\nbegin foo end.");
  try {
    s.CompileAndRun();
    FAIL();
  } catch (const ECompilerError& e) {
    EXPECT_EQ(std::string(e.what()), "Line:1 Syntax error : Unknown identifier: FOO.");
  }
  EXPECT_EQ(LastScriptErrorLine, 1);
}

TEST_F(ScriptCache, SourcesWithoutProgramFailToCompile) {
  TRScript s;
  TStringList none;
  // An empty source list and a text with only header lines both fail to compile.
  s.SetSource(none);
  EXPECT_THROW(s.CompileAndRun(), ECompilerError);
  s.SetSourceText("// @param=string.a:=1\n// @hint=x");
  EXPECT_THROW(s.CompileAndRun(), ECompilerError);
}

TEST_F(ScriptCache, RunBeforeLoad) {
  TRScript s;
  try {
    // Running before any compile throws instead of running an empty program.
    s.Run();
    FAIL();
  } catch (const EScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "Compile before run");
  }
  // A new object holds the two-line program that does nothing.
  EXPECT_EQ(s.Source().Text(), "begin\r\nend.\r\n");
  EXPECT_EQ(s.CompileAndRun(), "");
}

TEST_F(ScriptCache, EachRunStartsFromANewProgram) {
  TRScript s;
  const std::string source = "var n: integer; begin n := n + 1; Write(TestStr(n)) end.";
  EXPECT_EQ(RunFile(s, source), "1");
  EXPECT_EQ(RunFile(s, source), "1");  // from the cache, registers at 0 again
  EXPECT_TRUE(s.LoadedFromCache());
}

TEST_F(ScriptCache, RunTimeErrorKeepsWhatWasWritten) {
  TRScript s;
  // Division by zero throws a run-time error, ScriptOutput keeps the text written before it, and
  // LastScriptError stays empty for this error.
  s.SetSourceText("begin Write('before'); Result := 1 div 0; Write('after') end.");
  EXPECT_THROW(s.CompileAndRun(), EScriptError);
  EXPECT_EQ(ScriptOutput, "before");
  EXPECT_EQ(LastScriptError, "");
}

TEST_F(ScriptCache, ParentClassNameOfTheLastClass) {
  TRScript s;
  // ParentClassName gives the upper-cased parent of the last class declared; if that class has no
  // parent it is empty, even though an earlier class had one.
  s.SetSourceText("type TA = class(TBase); TB = class(TOther) end; begin end.");
  s.CompileAndRun();
  EXPECT_EQ(s.ParentClassName(), "TOTHER");
  s.SetSourceText("type TA = class(TBase); TB = class end; begin end.");
  s.CompileAndRun();
  EXPECT_EQ(s.ParentClassName(), "");
}

}  // namespace
