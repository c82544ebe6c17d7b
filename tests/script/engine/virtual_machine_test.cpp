// The compiled program: its byte layout, the checks made when it is loaded,
// and the bounds of a run (budget, cancel, nesting, call depth, objects).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "script/engine/bin_prog.h"
#include "script/engine/script_objects.h"
#include "script_test_support.h"
#include "services/text/encoding.h"

int TestCountersAlive();

namespace {

// Writes a program in the stream format by hand.
struct Asm {
  std::vector<std::string> constants;  // already tagged
  std::vector<std::int32_t> labels;
  std::vector<TBinInstr> code;

  void Int(std::int32_t v) {
    std::string c(1, '\x01');
    c.append(reinterpret_cast<const char*>(&v), 4);
    constants.push_back(c);
  }
  void Op(std::int32_t op, std::int32_t a = 0, std::int32_t b = 0) { code.push_back({op, a, b}); }
  std::string Bytes() const {
    std::string s;
    auto put = [&](std::int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    put(static_cast<std::int32_t>(constants.size()));
    for (const auto& c : constants) s += c;
    put(static_cast<std::int32_t>(labels.size()));
    for (auto l : labels) put(l);
    put(static_cast<std::int32_t>(code.size()));
    for (const auto& i : code) {
      put(i.a);
      put(i.b);
      put(i.op);
    }
    return s;
  }
};

std::string Compiled(const std::string& source) {
  RegisterTestNatives();
  TMemoryStream out;
  TRScriptiler compiler(source, out);
  compiler.Compile();
  return out.Bytes();
}

std::string LoadError(const std::string& bytes) {
  try {
    TBinProg prog{std::string_view(bytes)};
  } catch (const ECompilerError& e) {
    return e.what();
  }
  return "";
}

std::string RunError(const Asm& a, const TScriptRunLimits& limits = TScriptRunLimits()) {
  TBinProg prog{std::string_view(a.Bytes())};
  try {
    prog.Run(0, limits);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(CompiledProgram, EmptyProgramBytesAreExact) {
  const char expected[] =
      "\x00\x00\x00\x00"                                       // no constant
      "\x01\x00\x00\x00" "\x01\x00\x00\x00"                    // one label, at address 1
      "\x02\x00\x00\x00"                                       // two instructions
      "\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x13\x00\x00\x00"  // opJump L0
      "\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x1A\x00\x00\x00"; // opHalt
  EXPECT_EQ(Compiled("begin end."), std::string(expected, sizeof expected - 1));
  EXPECT_EQ(Compiled("end."), std::string(expected, sizeof expected - 1));
}

TEST(CompiledProgram, ConstantsAreTaggedAndNeverShared) {
  TBinProg prog{std::string_view(Compiled("begin Write('a'); Write('a'); Result := [2.5, True] end."))};
  const auto& k = prog.Constants();
  ASSERT_EQ(k.size(), 5u);
  EXPECT_EQ(Describe(k[0]), "String:a");
  EXPECT_EQ(Describe(k[1]), "String:a");
  EXPECT_EQ(Describe(k[2]), "Double:2,5");
  EXPECT_EQ(Describe(k[3]), "Boolean:True");
  EXPECT_EQ(Describe(k[4]), "Integer:2");  // the element count
}

TEST(CompiledProgram, FourArgumentsTakeTwoWords) {
  TBinProg prog{std::string_view(Compiled("begin Write(TestJoin4('a', 'b', 'c', 'd')) end."))};
  const auto& code = prog.Code();
  // opJump, four opLoadConst (registers 0..3), opCallNative, two words, ...
  ASSERT_GE(code.size(), 8u);
  EXPECT_EQ(code[5].op, opCallNative);
  EXPECT_EQ(code[6].op, 0);  // registers of arguments 0, 1, 2
  EXPECT_EQ(code[6].a, 1);
  EXPECT_EQ(code[6].b, 2);
  EXPECT_EQ(code[7].op, 3);  // the fourth in the operation field
}

TEST(CompiledProgram, ProcedureStatementWritesItsUnassignedResult) {
  TBinProg prog{std::string_view(Compiled("begin Write('x') end."))};
  prog.Reg(0) = TVariant::Int(7);
  ScriptOutput.clear();
  prog.Run();
  EXPECT_TRUE(prog.Reg(0).IsUnassigned());
  EXPECT_EQ(ScriptOutput, "x");
}

TEST(CompiledProgram, EveryTruncationIsRefused) {
  std::string bytes = Compiled(
      "var i: integer; procedure P(var x: integer); begin x := x + 1 end; "
      "begin for i := 1 to 3 do begin P(i); Write(TestJoin4('a', 1, 2.5, True)) end; Result := [1, 2] end.");
  ASSERT_EQ(LoadError(bytes), "");
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_NE(LoadError(bytes.substr(0, n)), "") << n;
}

TEST(CompiledProgram, DamagedProgramsAreRefused) {
  struct Damage {
    const char* name;
    std::function<void(Asm&)> apply;
    const char* message;
  };
  RegisterTestNatives();
  const int write = FunList().IndexOfEntry("Write");
  const Damage cases[] = {
      {"unknown tag", [](Asm& a) { a.constants.push_back(std::string("\x09\x00", 2)); }, "Unknown reader type"},
      {"unused opcode", [](Asm& a) { a.code[0].op = 21; }, "Invalid opcode"},
      {"filler as instruction", [](Asm& a) { a.code[0].op = opOperand; }, "Invalid opcode"},
      {"opcode beyond table", [](Asm& a) { a.code[0].op = 99; }, "Invalid opcode"},
      {"negative opcode", [](Asm& a) { a.code[0].op = -1; }, "Invalid opcode"},
      {"register too high", [](Asm& a) { a.code[0] = {opMove, 1001, 0}; }, "Corrupted program"},
      {"negative register", [](Asm& a) { a.code[0] = {opMove, 0, -1}; }, "Corrupted program"},
      {"constant index", [](Asm& a) { a.code[0] = {opLoadConst, 0, 5}; }, "Corrupted program"},
      {"label index", [](Asm& a) { a.code[0] = {opJump, 3, 0}; }, "Corrupted program"},
      {"label past code", [](Asm& a) { a.labels[0] = 2; }, "Corrupted program"},
      {"label into operand word",
       [](Asm& a) {
         a.code = {{opJump, 0, 0}, {opGetVar, 0, 0}, {opOperand, 1, 0}, {opHalt, 0, 0}};
         a.labels[0] = 2;
       },
       "Corrupted program"},
      {"native index", [](Asm& a) { a.code[0] = {opCallNative, 0, 1 << 20}; }, "Corrupted program"},
      {"native words missing", [write](Asm& a) { a.code = {{opCallNative, 0, write}}; }, "Corrupted program"},
      {"argument register",
       [write](Asm& a) { a.code = {{opCallNative, 0, write}, {2000, 0, 0}, {opHalt, 0, 0}}; },
       "Corrupted program"},
      {"variable set", [](Asm& a) { a.code = {{opGetVar, 0, 999}, {opOperand, 0, 0}, {opHalt, 0, 0}}; },
       "Corrupted program"},
      {"array size", [](Asm& a) { a.code[0] = {opMakeArray, 0, 1 << 30}; }, "Corrupted program"},
      {"array element", [](Asm& a) { a.code = {{opArrayPut, -1, 0}, {opOperand, 0, 0}, {opHalt, 0, 0}}; },
       "Corrupted program"},
      {"string past end", [](Asm& a) { a.constants.push_back(std::string("\x03\xFF" "ab", 4)); }, "Corrupted program"},
      {"no code", [](Asm& a) { a.code.clear(); }, "Corrupted program"},
  };
  for (const Damage& d : cases) {
    Asm a;
    a.Int(1);
    a.labels = {1};
    a.Op(opJump, 0);
    a.Op(opHalt);
    ASSERT_EQ(LoadError(a.Bytes()), "");
    d.apply(a);
    EXPECT_EQ(LoadError(a.Bytes()), d.message) << d.name;
  }
}

TEST(VirtualMachine, RunningOffTheEndTraps) {
  Asm a;
  a.Op(opInc, 1);
  EXPECT_EQ(RunError(a), "Invalid opcode");
}

TEST(VirtualMachine, ReturnAtDepthZeroStops) {
  Asm a;
  a.Op(opReturn);
  a.Op(opMove, 1001 - 1, 0);
  EXPECT_EQ(RunError(a), "");
}

TEST(VirtualMachine, CallDepthIsBounded) {
  Asm a;  // L0: call L0
  a.labels = {0};
  a.Op(opCall, 0);
  std::string err = RunError(a);
  EXPECT_NE(err.find("pile d'appels"), std::string::npos) << err;
}

TEST(VirtualMachine, NoFusedStepSpansAJumpTarget) {
  // A jump into the middle of "r4 := r1; r5 := r2; r4 := r4 + r5; r6 := r4"
  // must see the registers as they are there.
  Asm a;
  a.Int(10);
  a.Int(1);
  a.labels = {5};
  a.Op(opLoadConst, 1, 0);
  a.Op(opLoadConst, 2, 1);
  a.Op(opJumpFalse, 3, 0);  // r3 is 0: jumps
  a.Op(opMove, 4, 1);
  a.Op(opMove, 5, 2);
  a.Op(opAdd, 4, 5);
  a.Op(opMove, 6, 4);
  a.Op(opHalt);
  TBinProg prog{std::string_view(a.Bytes())};
  prog.Run();
  EXPECT_EQ(Describe(prog.Reg(6)), "Integer:0");
  a.code[2] = {opMove, 0, 0};  // straight through: the whole run
  TBinProg straight{std::string_view(a.Bytes())};
  straight.Run();
  EXPECT_EQ(Describe(straight.Reg(6)), "Integer:11");
}

// ---------------------------------------------------------------- bounds of a run
TEST(RunLimits, InstructionBudgetEndsEndlessLoops) {
  RegisterTestNatives();
  TRScript script;
  script.Limits.MaxInstructions = 100000;
  script.SetSourceText("begin while True do Result := 1 end.");
  try {
    script.CompileAndRun();
    FAIL();
  } catch (const EScriptAbort& e) {
    EXPECT_EQ(std::string(e.what()), "Le script dépasse le nombre d'instructions permis"_a);
  }
}

TEST(RunLimits, BudgetCountsInstructionsNotTime) {
  RegisterTestNatives();
  TRScript script;
  script.SetSourceText("var i: integer; begin for i := 1 to 1000 do Result := i end.");
  script.Limits.MaxInstructions = 20000;
  EXPECT_NO_THROW(script.CompileAndRun());
  script.Limits.MaxInstructions = 2000;
  EXPECT_THROW(script.CompileAndRun(), EScriptAbort);
}

TRScript* gCancelTarget = nullptr;

TEST(RunLimits, CallerCanCancel) {
  RegisterTestNatives();
  RegisterProcedure(
      "TestCancelMe",
      [](TNativeCall&) {
        gCancelTarget->Cancel();
        return TVariant();
      },
      {psNone});
  TRScript script;
  gCancelTarget = &script;
  script.SetSourceText("var n: integer; begin TestCancelMe; while True do n := n + 1 end.");
  try {
    script.CompileAndRun();
    FAIL();
  } catch (const EScriptAbort& e) {
    EXPECT_EQ(std::string(e.what()), "Script interrompu");
  }
  // A new run starts uncancelled.
  script.SetSourceText("begin Write('ok') end.");
  EXPECT_EQ(script.CompileAndRun(), "ok");
}

TEST(RunLimits, ScriptsRunningScriptsAreBounded) {
  RegisterTestNatives();
  static int depth = 0;
  RegisterFunction(
      "TestNest",
      [](TNativeCall& c) {
        ++depth;
        TRScript inner;
        inner.SetSourceText("begin Result := TestNest(0) end.");
        inner.CompileAndRun();
        return TVariant();
      },
      {psValue});
  depth = 0;
  ScriptRunResult r = RunSource("begin Result := TestNest(0) end.");
  // The abort passes through every native unchanged.
  EXPECT_EQ(r.error, "Trop de scripts imbriqués"_a);
  EXPECT_EQ(depth, kMaxRunNesting);
}

TEST(RunLimits, NativeFailures) {
  // With parameters the run stops with the native's short name; without, the
  // native's own exception passes.
  EXPECT_EQ(RunSource("begin Result := TestFail(1) end.").error, "TestFail");
  EXPECT_EQ(RunSource("begin Result := TestFailNoArgs end.").error, "boom");
}

// ---------------------------------------------------------------- host objects
TEST(HostObjects, EveryObjectStillHeldIsFreedWhenTheRunEnds) {
  RegisterTestNatives();
  int before = TestCountersAlive();
  ScriptRunResult r = RunSource(
      "var a, b: TTestCounter; begin a := TTestCounter.Create; b := TTestCounter.Create; b.Free; "
      "Result := a end.");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(TestCountersAlive(), before);
  // The handle kept in the host-bound Result is dead now.
  EXPECT_FALSE(TScriptObjects::Instance().IsLive(InternalResult()));
  r = RunSource("var a: TTestCounter; begin a := TTestCounter.Create; Result := a end.");
  EXPECT_EQ(TestCountersAlive(), before);
}

TEST(HostObjects, BadObjectsGiveScriptErrors) {
  RegisterTestNatives();
  struct Case {
    const char* source;
    const char* error;
  } cases[] = {
      // Method with parameters: the run stops with its short name.
      {"var c: TTestCounter; begin c := 5; c.Bump(1) end.", "Bump"},
      // Without parameters the object error itself reaches the caller.
      {"var c: TTestCounter; begin Result := c.Value end.", "Objet non assigné"},
      {"var c: TTestCounter; begin c := 123; Result := c.Value end.", "Objet non assigné"},
      {"var c: TTestCounter; begin c := TTestCounter.Create; c.Free; Result := c.Value end.",
       "Objet libéré ou non assigné"},
      {"var c: TTestCounter; begin c := TTestCounter.Create; c.Free; c.Free end.", "Objet déjà libéré"},
      {"var c: TTestCounter; begin c := 'text'; Result := c.Value end.", "Objet non assigné"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunSource(c.source).error, Utf8ToAnsi(c.error)) << c.source;
  // A handle from an earlier run reaches nothing.
  RunSource("var c: TTestCounter; begin c := TTestCounter.Create; Result := c end.");
  TVariant stale = InternalResult();
  EXPECT_THROW(TScriptObjects::Instance().Get<int>(stale), EScriptError);
}

TEST(HostObjects, FreeingAnObjectInvalidatesWhatWasBorrowedFromIt) {
  auto& objects = TScriptObjects::Instance();
  std::uint64_t run = objects.BeginRun();
  int inner = 5;
  TVariant parent = objects.Adopt(std::make_unique<std::string>("p"));
  TVariant child = objects.Borrow(&inner, parent);
  EXPECT_EQ(*objects.Get<int>(child), 5);
  EXPECT_THROW(objects.Get<std::string>(child), EScriptError);  // wrong type
  objects.Free(parent);
  EXPECT_FALSE(objects.IsLive(child));
  EXPECT_EQ(inner, 5);  // borrowed: not deleted
  objects.EndRun(run);
}

}  // namespace
