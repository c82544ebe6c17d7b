// The compiled program: its byte layout, the checks made when it is loaded,
// and the bounds of a run (budget, cancel, nesting, call depth, objects).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "script/engine/bin_prog.h"
#include "script/engine/script_objects.h"
#include "script_test_support.h"
#include "services/text/encoding.h"

// Number of TTestCounter objects alive now; the tests compare it before and after a run.
int TestCountersAlive();

namespace {

// Writes a program in the stream format by hand.
struct Asm {
  // Each entry starts with its tag byte; Int uses tag 1 followed by four value bytes in host
  // order.
  std::vector<std::string> constants;  // already tagged
  // Each label is an instruction address; jumps name a label by its index here.
  std::vector<std::int32_t> labels;
  std::vector<TBinInstr> code;

  void Int(std::int32_t v) {
    std::string c(1, '\x01');
    c.append(reinterpret_cast<const char*>(&v), 4);
    constants.push_back(c);
  }
  void Op(std::int32_t op, std::int32_t a = 0, std::int32_t b = 0) { code.push_back({op, a, b}); }
  // Lays out the constant count and the constants, then the label count and the labels, then the
  // instruction count. Each instruction is written as a, b and then op, so op is last, as in the
  // expected bytes of EmptyProgramBytesAreExact.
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
  // Registers the test natives first, so sources calling natives such as TestJoin4 compile.
  RegisterTestNatives();
  TMemoryStream out;
  TRScriptiler compiler(source, out);
  compiler.Compile();
  return out.Bytes();
}

// Only ECompilerError is caught. Any other exception escapes and fails the test, and an empty
// result means the bytes loaded.
std::string LoadError(const std::string& bytes) {
  try {
    TBinProg prog{std::string_view(bytes)};
  } catch (const ECompilerError& e) {
    return e.what();
  }
  return "";
}

std::string RunError(const Asm& a, const TScriptRunLimits& limits = TScriptRunLimits()) {
  // Loading happens outside the try, so a load failure fails the test instead of being reported as
  // a run error.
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
  // sizeof minus 1 drops the literal's final NUL. Building the string from the pointer alone would
  // stop at the first zero byte.
  EXPECT_EQ(Compiled("begin end."), std::string(expected, sizeof expected - 1));
  EXPECT_EQ(Compiled("end."), std::string(expected, sizeof expected - 1));
}

TEST(CompiledProgram, ConstantsAreTaggedAndNeverShared) {
  // The two 'a' literals give two separate constants. The array literal stores its elements first
  // and then its count.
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
  // Index 5 because address 0 is the opening jump and addresses 1 to 4 load the four arguments.
  EXPECT_EQ(code[5].op, opCallNative);
  EXPECT_EQ(code[6].op, 0);  // registers of arguments 0, 1, 2
  EXPECT_EQ(code[6].a, 1);
  EXPECT_EQ(code[6].b, 2);
  EXPECT_EQ(code[7].op, 3);  // the fourth in the operation field
}

TEST(CompiledProgram, ProcedureStatementWritesItsUnassignedResult) {
  TBinProg prog{std::string_view(Compiled("begin Write('x') end."))};
  // Register 0 is given a value first so the test can see that the call overwrites it, even when
  // used as a statement.
  prog.Reg(0) = TVariant::Int(7);
  // ScriptOutput accumulates across runs, so it is cleared to see only this run's text.
  ScriptOutput.clear();
  prog.Run();
  EXPECT_TRUE(prog.Reg(0).IsUnassigned());
  EXPECT_EQ(ScriptOutput, "x");
}

TEST(CompiledProgram, EveryTruncationIsRefused) {
  // The source mixes a var parameter, a four-argument native, a loop and an array. This way the
  // prefixes cut through every section and instruction kind.
  std::string bytes = Compiled(
      "var i: integer; procedure P(var x: integer); begin x := x + 1 end; "
      "begin for i := 1 to 3 do begin P(i); Write(TestJoin4('a', 1, 2.5, True)) end; Result := [1, 2] end.");
  ASSERT_EQ(LoadError(bytes), "");
  // Every proper prefix, from zero bytes up to one byte short, must fail to load.
  for (std::size_t n = 0; n < bytes.size(); ++n) EXPECT_NE(LoadError(bytes.substr(0, n)), "") << n;
}

TEST(CompiledProgram, DamagedProgramsAreRefused) {
  struct Damage {
    const char* name;
    std::function<void(Asm&)> apply;
    const char* message;
  };
  RegisterTestNatives();
  // The real index of Write, so damaged calls name an existing native and fail only on their other
  // defects.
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
         // Address 2 is the operand word belonging to the opGetVar at address 1.
         a.code = {{opJump, 0, 0}, {opGetVar, 0, 0}, {opOperand, 1, 0}, {opHalt, 0, 0}};
         // Label 0 now points into that operand word, where a jump would read data as an
         // instruction.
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
    // Each case starts from the same valid program: one Integer constant, label 0 at address 1, a
    // jump to it, then a halt.
    Asm a;
    a.Int(1);
    a.labels = {1};
    a.Op(opJump, 0);
    a.Op(opHalt);
    // The undamaged program is checked first, so each message comes from the damage alone.
    ASSERT_EQ(LoadError(a.Bytes()), "");
    d.apply(a);
    EXPECT_EQ(LoadError(a.Bytes()), d.message) << d.name;
  }
}

TEST(VirtualMachine, RunningOffTheEndTraps) {
  Asm a;
  // There is no halt, so after opInc the run steps past the last instruction; this must trap
  // instead of reading beyond the code.
  a.Op(opInc, 1);
  EXPECT_EQ(RunError(a), "Invalid opcode");
}

TEST(VirtualMachine, ReturnAtDepthZeroStops) {
  Asm a;
  a.Op(opReturn);
  // Register 1000 is accepted by the load (1001 is refused above); the opReturn must end the run
  // before this move matters.
  a.Op(opMove, 1001 - 1, 0);
  EXPECT_EQ(RunError(a), "");
}

TEST(VirtualMachine, CallDepthIsBounded) {
  Asm a;  // L0: call L0
  // Label 0 is address 0, so the call calls itself without end until the depth bound stops it.
  a.labels = {0};
  a.Op(opCall, 0);
  std::string err = RunError(a);
  // Searched with find, since the message may carry more text around these words.
  EXPECT_NE(err.find("pile d'appels"), std::string::npos) << err;
}

TEST(VirtualMachine, NoFusedStepSpansAJumpTarget) {
  // A jump into the middle of "r4 := r1; r5 := r2; r4 := r4 + r5; r6 := r4"
  // must see the registers as they are there.
  Asm a;
  // Label 0 is address 5, the opAdd. Jumping there skips the two moves, so r4 and r5 are never
  // set, and their sum copied to r6 is Integer:0. Run straight through, r6 is 10 + 1 = 11.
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
  // r0 := r0 does nothing, which removes the jump while keeping every address and the label
  // unchanged.
  a.code[2] = {opMove, 0, 0};  // straight through: the whole run
  TBinProg straight{std::string_view(a.Bytes())};
  straight.Run();
  EXPECT_EQ(Describe(straight.Reg(6)), "Integer:11");
}

// ---------------------------------------------------------------- fused steps
// The loader runs common instruction sequences as single steps. A label on an
// address keeps any step from spanning it, so the same program with a label
// on every instruction runs unfused: both must end in the same state.

// The program's bytes with one more label per instruction (appended, so the
// program's own label numbers stay as they were).
std::string WithLabelEverywhere(const std::string& bytes) {
  std::size_t used = 0;
  // used gives the byte count the load consumed. The label section is found by counting back from
  // there.
  TBinProg prog{std::string_view(bytes), &used};
  const std::size_t labelCount = prog.Labels().size();
  const std::size_t codeCount = prog.Code().size();
  // Code takes 12 bytes per instruction plus its 4-byte count, and labels take 4 each plus their
  // count. For the empty program: 40 - 24 - 4 - 4 - 4 = 4, just after the zero constant count.
  const std::size_t labelsAt = used - 12 * codeCount - 4 - 4 * labelCount - 4;
  std::string out = bytes.substr(0, labelsAt);
  auto put = [&](std::size_t v) {
    auto w = static_cast<std::int32_t>(v);
    out.append(reinterpret_cast<const char*>(&w), 4);
  };
  // The new label count: the old labels plus one per instruction.
  put(labelCount + codeCount);
  // The old labels are copied first and unchanged, so their indices, which the code uses, still
  // mean the same.
  out += bytes.substr(labelsAt + 4, 4 * labelCount);
  // Label codeCount + k points at address k, so every instruction is a jump target.
  for (std::size_t k = 0; k < codeCount; ++k) put(k);
  // The code count and the code are copied unchanged.
  out += bytes.substr(labelsAt + 4 + 4 * labelCount);
  return out;
}

// What a run leaves: the error, the output, the count of instructions, the
// host-bound Result and the registers.
std::string RunState(const std::string& bytes, int start, const TScriptRunLimits& limits, int registers) {
  TBinProg prog{std::string_view(bytes)};
  // The global Result and output are cleared, so nothing from an earlier run enters the
  // comparison.
  InternalResult() = TVariant();
  ScriptOutput.clear();
  std::string s;
  // An error is captured as text, so runs that stop on an error are compared too.
  try {
    prog.Run(start, limits);
  } catch (const std::exception& e) {
    s = std::string("error ") + e.what();
  }
  // The instruction count and the call depth are included, so a fused step must count and nest
  // exactly as its separate instructions would.
  s += "\noutput " + ScriptOutput + "\nexecuted " + std::to_string(prog.Executed()) + "\nresult " +
       Describe(InternalResult()) + "\ndepth " + std::to_string(prog.CallDepth());
  for (int k = 0; k < registers; ++k) s += "\nr" + std::to_string(k) + " " + Describe(prog.Reg(k));
  return s;
}

void ExpectSameFusedOrNot(const std::string& bytes, const TScriptRunLimits& limits, const std::string& what,
                          int registers = kRegisterCount, int start = 0) {
  const std::string plain = WithLabelEverywhere(bytes);
  // The original, which may fuse, against the copy with a label everywhere, which cannot.
  EXPECT_EQ(RunState(bytes, start, limits, registers), RunState(plain, start, limits, registers)) << what;
}

TEST(FusedSteps, ProgramsEndAsTheyWouldUnfused) {
  RegisterTestNatives();
  const char* kSources[] = {
      // Counted loops: constant and variable limits, both directions.
      "var i, s: integer; begin s := 0; for i := 1 to 100 do s := s + i; Result := s end.",
      "var i, n, s: integer; begin n := 50; s := 1; for i := 1 to n do s := s * 3 - i; Result := s end.",
      "var i, n, s: integer; begin n := 7; s := 0; for i := n downto 1 do s := s - i * 2; Result := s end.",
      "var i, n, s: integer; begin n := 0; for i := 5 to n do s := 1; Result := i end.",
      "var i, s: integer; begin s := 2147483000; for i := 1 to 1000 do s := s + i; Result := s end.",
      "var i, s: integer; begin s := -2147483000; for i := 1 to 1000 do s := s - i; Result := s end.",
      "var i: integer; begin for i := 2147483645 to 2147483647 do Write(i); Result := i end.",
      // Loop variables and limits of other kinds.
      "var i, s: integer; begin s := 0; for i := 0.5 to 5 do s := s + i; Result := s end.",
      "var i, s: integer; begin s := 0; for i := 3.5 downto 1 do s := s + i; Result := s end.",
      "var i, s: integer; begin s := 0; for i := 1 to '7' do s := s + i; Result := s end.",
      "var i, s: integer; begin s := 0; for i := '1' to 4 do s := s + i; Result := s end.",
      "var i, s: integer; begin s := ''; for i := 1 to 4 do s := s + 'ab'; Result := s end.",
      "var i, s: integer; begin s := 0; for i := 1 to 9 do begin s := s + i; if i = 3 then i := 'x' end; Result := s end.",
      "var i, s: integer; begin s := 0; for i := 1 to 9 do begin s := s + i; if i = 3 then i := 7.25 end; Result := s end.",
      "var i, s: integer; begin s := 0; for i := 1 to 9 do begin s := s + i; if i = 3 then i := True end; Result := s end.",
      "var i, s: integer; begin s := 'a'; for i := 1 to 3 do s := s + i; Result := s end.",
      "var i, s: integer; begin s := 'a'; for i := 1 to 3 do s := s * i; Result := s end.",
      "var i, x: integer; begin x := 1.5; for i := 1 to 4 do x := x * i; Result := x end.",
      "var i, s: integer; begin s := 0; for i := -2 to 2 do s := s + 10 div i; Result := s end.",
      "var i, s: integer; begin s := 0; for i := 1 to 20 do s := s + i mod 3; Result := s end.",
      // Tests of while and repeat, on every kind.
      "var x: integer; begin x := 0.0; while x < 2.5 do x := x + 0.5; Result := x end.",
      "var s: integer; begin s := ''; while s <> 'aaaa' do s := s + 'a'; Result := s end.",
      "var a, b: integer; begin a := 0; b := 10; while a < b do begin a := a + 1; b := b - 1 end; Result := a * 100 + b end.",
      "var a, b: integer; begin a := 'abc'; b := 'abf'; while a <= b do a := a + 'z'; Result := a end.",
      "var a, b: integer; begin a := 1; b := '3'; while a < b do a := a + 1; Result := a end.",
      "var a, b: integer; begin a := 1; b := 'z'; while a < b do a := a + 1; Result := a end.",
      "var b, n: integer; begin b := True; n := 0; while b do begin n := n + 1; b := n < 5 end; Result := n end.",
      "var i: integer; begin i := 0; repeat i := i + 1 until i = 10; Result := i end.",
      "var i: integer; begin i := 0; repeat i := i + 1 until i >= 10.5; Result := i end.",
      "var i, j: integer; begin i := 0; j := 1; repeat i := i + 2 until i > j * 7; Result := i end.",
      "var a, b, c: integer; begin a := 3; b := 4; c := 0; if a <> b then c := 1; if a = a then c := c + 2; "
      "if a > b then c := c + 4; if a >= 3 then c := c + 8; Result := c end.",
      "var a, b: integer; begin a := 1; b := 1.0; if a = b then Result := 1 else Result := 2 end.",
      // Calls in loops: the step back to the test crosses returns.
      "function Add(a, b: integer): integer; begin Result := a + b end; var i, s: integer; "
      "begin s := 0; for i := 1 to 30 do s := Add(s, i); Result := s end.",
      "procedure Bump(var x: integer); begin x := x + 1 end; var i, s: integer; "
      "begin s := 0; for i := 1 to 10 do begin Bump(s); Bump(i) end; Result := s end.",
      // Arithmetic of one kind with another, and its errors.
      "var a, b, c: integer; begin a := 5; b := 2.5; c := a - b; Result := c * a end.",
      "var a, b, c: integer; begin a := 'x'; b := 2; c := a - b; Result := c end.",
      "var a, b: integer; begin a := 7; b := 0; Result := a mod b end.",
      "var a, c: integer; begin a := 7; c := a + 'q'; Result := c end.",
  };
  for (const char* source : kSources) {
    std::string bytes = Compiled(source);
    // A large budget, so these short programs can finish.
    ExpectSameFusedOrNot(bytes, TScriptRunLimits{100000, nullptr}, source);
    // The budget ends a run at the same instruction count either way.
    for (std::uint64_t budget : {1u, 37u, 300u}) ExpectSameFusedOrNot(bytes, TScriptRunLimits{budget, nullptr}, source);
  }
}

TEST(FusedSteps, StartingInsideAFusedStepRunsFromThere) {
  RegisterTestNatives();
  std::string bytes = Compiled(
      "var i, n, s: integer; begin n := 12; s := 1; for i := 1 to n do s := s * 3 - i; "
      "while s > 100 do s := s div 2; Result := s end.");
  // A temporary load, only to learn how many instructions there are.
  const int n = static_cast<int>(TBinProg(std::string_view(bytes)).Code().size());
  // Every address is used as a start, including ones inside fused sequences, and both versions
  // must agree from each.
  for (int start = 0; start < n; ++start)
    ExpectSameFusedOrNot(bytes, TScriptRunLimits{5000, nullptr}, "start " + std::to_string(start), kRegisterCount, start);
}

// Random programs made of the sequences that get fused, on few registers (so
// that they overlap in every way) holding values of every kind.
TEST(FusedSteps, RandomProgramsEndAsTheyWouldUnfused) {
  // A fixed seed, so the same 400 programs are generated on every run.
  std::mt19937 rng(20240611);
  // Returns a value from 0 to n - 1.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Twelve entries for pick(12), including comparisons and opOr; kCompare has six entries for
  // pick(6).
  const int kBinary[] = {opAdd, opSub, opMul, opDiv, opMod, opEq, opNe, opGe, opLe, opGt, opLt, opOr};
  const int kCompare[] = {opEq, opNe, opGe, opLe, opGt, opLt};
  for (int program = 0; program < 400; ++program) {
    Asm a;
    a.Int(0);
    a.Int(3);
    // The largest Integer, so additions and increments overflow.
    a.Int(2147483647);
    a.Int(-5);
    a.constants.push_back(std::string("\x02", 1) + std::string("\x00\x00\x00\x00\x00\x00\x04\x40", 8));  // 2.5
    a.constants.push_back(std::string("\x03\x01" "7", 3));
    a.constants.push_back(std::string("\x03\x01" "x", 3));
    a.constants.push_back(std::string("\x04\x01", 2));
    // Counted after every push, so pick(constants) can choose any constant.
    const int constants = static_cast<int>(a.constants.size());
    // Only registers 0 to 3 are used, so the targets and sources of one sequence often coincide.
    auto reg = [&] { return pick(4); };
    // Registers start with a mix of kinds.
    for (int r = 0; r < 4; ++r) a.Op(opLoadConst, r, pick(constants));
    // Indices of labels pushed with a placeholder address. Each gets the address where the next
    // piece, or the final halt, begins.
    std::vector<int> pendingForward;  // labels of forward jumps, placed later
    const int pieces = 3 + pick(6);
    for (int piece = 0; piece < pieces; ++piece) {
      // A label at the start of this piece, for later backward jumps.
      if (pick(3) == 0) {  // a label here, reached by a later backward jump
        a.labels.push_back(static_cast<std::int32_t>(a.code.size()));
      }
      for (int label : pendingForward) a.labels[static_cast<std::size_t>(label)] = static_cast<std::int32_t>(a.code.size());
      pendingForward.clear();
      const int t = reg(), u = reg(), x = reg(), y = reg(), v = reg();
      // The index the next pushed label will have, for forward jumps made in this piece.
      const int label = static_cast<int>(a.labels.size());
      // Cases 0 to 5, plus the default for 6.
      switch (pick(7)) {
        case 0:  // Move Move Bin Move
          a.Op(opMove, t, x);
          a.Op(opMove, u, y);
          a.Op(kBinary[pick(12)], t, u);
          a.Op(opMove, v, t);
          break;
        case 1:  // Move LoadConst Bin Move
          a.Op(opMove, t, x);
          a.Op(opLoadConst, u, pick(constants));
          a.Op(kBinary[pick(12)], t, u);
          a.Op(opMove, v, t);
          break;
        case 2:  // a test with a loaded operand, forward or backward
        case 3: {
          // These choose whether the operand comes from a constant or a register, and whether it
          // is loaded before or after the move.
          const bool constant = pick(2) == 0;
          const bool loadFirst = pick(2) == 0;
          if (loadFirst) {
            if (constant) a.Op(opLoadConst, u, pick(constants));
            else a.Op(opMove, u, y);
          }
          a.Op(opMove, t, x);
          if (!loadFirst) {
            if (constant) a.Op(opLoadConst, u, pick(constants));
            else a.Op(opMove, u, y);
          }
          a.Op(kCompare[pick(6)], t, u);
          // The jump goes forward when the coin says so or when no label exists yet. Otherwise it
          // goes back to any existing label, which can loop until the budget ends the run.
          if (pick(2) == 0 || a.labels.empty()) {
            a.labels.push_back(0);
            pendingForward.push_back(label);
            a.Op(opJumpFalse, t, label);
          } else {
            a.Op(opJumpFalse, t, pick(static_cast<int>(a.labels.size())));
          }
          break;
        }
        // u is not loaded in this piece, so the comparison uses whatever u holds.
        case 4:  // Move Cmp JumpFalse
          a.Op(opMove, t, x);
          a.Op(kCompare[pick(6)], t, u);
          a.labels.push_back(0);
          pendingForward.push_back(label);
          a.Op(opJumpFalse, t, label);
          break;
        case 5:  // Inc or Dec, then a jump back
          a.Op(pick(2) ? opInc : opDec, v);
          // The jump needs an existing label; it may be backward, making a loop.
          if (!a.labels.empty()) a.Op(opJump, pick(static_cast<int>(a.labels.size())));
          break;
        default:  // LoadConst Move, Move Move
          if (pick(2)) a.Op(opLoadConst, t, pick(constants));
          else a.Op(opMove, t, x);
          a.Op(opMove, v, t);
          break;
      }
    }
    // Forward jumps from the last piece land on the halt.
    for (int label : pendingForward) a.labels[static_cast<std::size_t>(label)] = static_cast<std::int32_t>(a.code.size());
    a.Op(opHalt);
    // Only the four registers the program uses are compared.
    ExpectSameFusedOrNot(a.Bytes(), TScriptRunLimits{3000, nullptr}, "program " + std::to_string(program), 4);
  }
}

// ---------------------------------------------------------------- bounds of a run
TEST(RunLimits, InstructionBudgetEndsEndlessLoops) {
  RegisterTestNatives();
  TRScript script;
  // Set before the run; the endless loop must stop with the budget message, not hang.
  script.Limits.MaxInstructions = 100000;
  script.SetSourceText("begin while True do Result := 1 end.");
  try {
    script.CompileAndRun();
    FAIL();
  } catch (const EScriptAbort& e) {
    // FAIL above is reached only if no abort was thrown.
    EXPECT_EQ(std::string(e.what()), "Le script dépasse le nombre d'instructions permis"_a);
  }
}

TEST(RunLimits, BudgetCountsInstructionsNotTime) {
  RegisterTestNatives();
  TRScript script;
  script.SetSourceText("var i: integer; begin for i := 1 to 1000 do Result := i end.");
  // 1000 iterations fit in 20000 instructions but not in 2000. Each iteration takes more than two
  // instructions, whatever the time taken.
  script.Limits.MaxInstructions = 20000;
  EXPECT_NO_THROW(script.CompileAndRun());
  script.Limits.MaxInstructions = 2000;
  EXPECT_THROW(script.CompileAndRun(), EScriptAbort);
}

// The native's lambda captures nothing, so it reaches the running script through this global.
TRScript* gCancelTarget = nullptr;

TEST(RunLimits, CallerCanCancel) {
  RegisterTestNatives();
  RegisterProcedure(
      "TestCancelMe",
      [](TNativeCall&) {
        // Cancels from inside the run; the loop that follows must stop with "Script interrompu".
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
  // The same object runs again, and its output "ok" shows the cancel did not carry over.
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
  // The abort comes when nesting reaches kMaxRunNesting, so exactly that many entries happen.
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
  // The script frees b itself; a stays referenced only by Result when the run ends.
  ScriptRunResult r = RunSource(
      "var a, b: TTestCounter; begin a := TTestCounter.Create; b := TTestCounter.Create; b.Free; "
      "Result := a end.");
  EXPECT_EQ(r.error, "");
  // The count is back to its starting value, so the run's end freed a.
  EXPECT_EQ(TestCountersAlive(), before);
  // The handle kept in the host-bound Result is dead now.
  EXPECT_FALSE(TScriptObjects::Instance().IsLive(InternalResult()));
  // Also the object held only through Result is freed when its run ends.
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
  // The expected messages are UTF-8 literals, converted to match the engine's text.
  for (const Case& c : cases) EXPECT_EQ(RunSource(c.source).error, Utf8ToAnsi(c.error)) << c.source;
  // A handle from an earlier run reaches nothing.
  RunSource("var c: TTestCounter; begin c := TTestCounter.Create; Result := c end.");
  TVariant stale = InternalResult();
  // The handle belongs to a run that has ended, so looking it up fails as a script error.
  EXPECT_THROW(TScriptObjects::Instance().Get<int>(stale), EScriptError);
}

TEST(HostObjects, FreeingAnObjectInvalidatesWhatWasBorrowedFromIt) {
  auto& objects = TScriptObjects::Instance();
  // BeginRun returns the id that EndRun takes at the end.
  std::uint64_t run = objects.BeginRun();
  int inner = 5;
  // Adopt takes ownership of the string, which the objects table deletes on Free.
  TVariant parent = objects.Adopt(std::make_unique<std::string>("p"));
  // A borrowed handle to inner, tied to parent, so freeing parent also kills the child.
  TVariant child = objects.Borrow(&inner, parent);
  EXPECT_EQ(*objects.Get<int>(child), 5);
  // Get checks the stored type, so asking for a string from an int handle throws.
  EXPECT_THROW(objects.Get<std::string>(child), EScriptError);  // wrong type
  objects.Free(parent);
  // Freeing parent has made the child handle dead.
  EXPECT_FALSE(objects.IsLive(child));
  EXPECT_EQ(inner, 5);  // borrowed: not deleted
  objects.EndRun(run);
}

}  // namespace
