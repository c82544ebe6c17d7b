#pragma once
// A compiled script program and the virtual machine that runs it.
//
// The program is read from the compiler's byte stream (or a cache file's
// body): a constant pool, a label table and three-field instructions. Loading
// checks every index against its table (registers, constants, labels,
// natives, variable sets, operand words, label targets), so a damaged stream
// is refused with ECompilerError instead of being run. The machine runs on
// 1001 registers of variant values; calls of script routines nest at most
// 1001 deep.
//
// A run is bounded: an instruction budget, a cancel flag polled while it
// runs, and a limit on scripts that run scripts (a native that starts
// another run). Objects a run made are freed when it ends.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/classes.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_value.h"

enum TOpCode : std::int32_t {
  opAdd = 0,
  opSub = 1,
  opMul = 2,
  opDiv = 3,
  opMod = 4,
  opRDiv = 5,
  opShl = 6,
  opShr = 7,
  opNot = 8,
  opOr = 9,
  opXor = 10,
  opAnd = 11,
  opGe = 12,
  opEq = 13,
  opLe = 14,
  opNe = 15,
  opGt = 16,
  opLt = 17,
  opNeg = 18,
  opJump = 19,
  opJumpFalse = 20,
  opLoadConst = 23,
  opHalt = 26,
  opInc = 29,
  opDec = 30,
  opOperand = 34,
  opCallNative = 42,
  opSetObject = 44,
  opGetVar = 45,
  opSetVar = 46,
  opObjectFromReg = 47,
  opMove = 48,
  opCall = 49,
  opReturn = 50,
  opMakeArray = 51,
  opArrayPut = 52,
};

inline constexpr int kRegisterCount = 1001;     // registers 0 .. 1000
inline constexpr int kCallStackSize = 1001;     // nested calls of script routines
inline constexpr int kMaxArrayElements = 201;   // elements of an array constructor
inline constexpr int kMaxRunNesting = 32;       // scripts running scripts

// Constant tags of the stream. Tag 5 (a string longer than 255 bytes, with a
// 32-bit length) only appears in streams kept in memory: a program holding one
// is never written to a cache file.
enum : std::uint8_t { ctInteger = 1, ctReal = 2, ctString = 3, ctBoolean = 4, ctLongString = 5 };

struct TBinInstr {
  std::int32_t op = 0, a = 0, b = 0;
};

// Limits of one run.
struct TScriptRunLimits {
  // Instructions a run may execute; 0 = no limit.
  std::uint64_t MaxInstructions = 2'000'000'000ull;
  // Polled while the run goes on; setting it ends the run with EScriptAbort.
  const std::atomic<bool>* Cancel = nullptr;
};

class TBinProg {
 public:
  // Reads the program from the stream's current position; ECompilerError
  // ("Unknown reader type", "Invalid opcode", "Corrupted program") when the
  // stream is damaged.
  explicit TBinProg(TStream& stream);
  // The same from bytes; `consumed` gets the number of bytes read.
  TBinProg(std::string_view bytes, std::size_t* consumed = nullptr);
  ~TBinProg();
  TBinProg(const TBinProg&) = delete;
  TBinProg& operator=(const TBinProg&) = delete;

  // Runs from a code address until opHalt or opReturn at call depth 0.
  // Exceptions of the run propagate.
  void Run(int startAddress = 0, const TScriptRunLimits& limits = TScriptRunLimits());
  // Puts the machine back as loading left it (every register the integer 0,
  // no current object, no call in progress), so that the program runs again
  // as if loaded afresh.
  void Reset();

  TVariant& Reg(int index) { return regs_[static_cast<std::size_t>(index)]; }
  const TVariant& CurrentObject() const { return current_; }
  int CallDepth() const { return depth_; }
  std::uint64_t Executed() const { return executed_; }

  const std::vector<TVariant>& Constants() const { return constants_; }
  const std::vector<std::int32_t>& Labels() const { return labels_; }
  const std::vector<TBinInstr>& Code() const { return code_; }

 private:
  struct TOp;
  void Load(std::string_view bytes, std::size_t* consumed);
  void Decode();
  void Fuse();
  void Exec(int start, const TScriptRunLimits& limits);
  void Poll(const TScriptRunLimits& limits);
  void CallNative(const TOp& op, std::int32_t resultReg);

  std::vector<TVariant> constants_;
  std::vector<std::int32_t> labels_;
  std::vector<TBinInstr> code_;
  std::vector<TOp> ops_;
  std::vector<std::int16_t> argRegs_;  // argument registers of native calls
  std::vector<TVariant> regs_;
  int usedRegisters_ = kRegisterCount;  // one past the highest register the code names
  std::vector<std::int32_t> stack_;
  int depth_ = 0;
  TVariant current_;
  TVariant args_[kArgSlots];
  std::uint64_t executed_ = 0;
  std::uint64_t nextPoll_ = 0;
  bool threaded_ = false;
};
