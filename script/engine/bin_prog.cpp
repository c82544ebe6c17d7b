#include "script/engine/bin_prog.h"

#include <algorithm>
#include <cstring>

#include "script/engine/host_variables.h"
#include "script/engine/script_errors.h"
#include "script/engine/script_objects.h"
#include "services/text/encoding.h"

// The decoded form of an instruction: operands resolved (label indexes to
// code addresses, constant indexes to values, native indexes to entries) and
// checked once at load, so the run loop needs no range check.
//
// The run loop follows `follow` and `to` rather than indexes: the step from
// one operation to the next is then a single load, which matters because
// that chain of loads bounds how fast a loop can go. One operation fills a
// cache line.
struct alignas(64) TBinProg::TOp {
  std::int32_t code = 0;  // an operation of TOpCode, kTrap, or a fused operation
  std::int32_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
  std::int32_t next = 0;  // address of the next instruction (after operand words)
  const void* p = nullptr;
  const void* handler = nullptr;  // the run loop's entry for `code`, set on the first run
  const TOp* follow = nullptr;    // the operation at `next`
  const TOp* to = nullptr;        // the operation a jump, call, step or test goes to
};

namespace {

constexpr std::int32_t kTrap = 60;  // an address that is not an instruction start

// Fused operations: runs of instructions the compiler emits for the most
// common statements, executed as one step. They write every register that the
// run they stand for writes, with the same final values, so the machine's
// state after them is the same; they are only made where no jump lands inside
// the run, and only where the registers involved are distinct enough that the
// order of the writes cannot matter. The registers of the two arithmetic
// forms, the tests and the step are turned into byte offsets on the first run.
enum : std::int32_t {
  fxMoveBinMove = 61,   // Move(t,x) Move(u,y) Bin(t,u) Move(v,t)   a=t b=x c=u d=y e=v f=bin op
  fxConstBinMove = 62,  // Move(t,x) LoadConst(u,k) Bin(t,u) Move(v,t)  a=t b=x c=u d=v e=bin op, p=k
  // Tests: a comparison of x with u into t, then a jump to X when t is False;
  // a=t b=x c=u d=X e=cmp op f=mask of the outcomes that go on (see CmpMask).
  fxTest = 63,          // Move(t,x) Cmp(t,u) JumpFalse(t,X)
  fxIncJump = 64,       // Inc(v) Jump(T)   a=v b=T
  fxConstMove = 65,     // LoadConst(t,k) Move(v,t)   a=t b=v p=k
  fxMoveMove = 66,      // Move(t,x) Move(v,t)   a=t b=x c=v
  fxDecJump = 67,       // Dec(v) Jump(T)   a=v b=T
  // The same test, u loaded first with a constant k (p=k): LoadConst(u,k)
  // Move(t,x) Cmp(t,u) JumpFalse(t,X), or with the first two swapped.
  fxConstTest = 68,
  // The step of a loop: Inc(v) or Dec(v), then Jump(T) where T holds one of
  // the three tests, run in the same step.   a=v b=T c=+1/-1 d=the test's code,
  // p=the operation after the test (set with the links)
  fxStep = 69,
  // The same test, u loaded first from register s (p=s): Move(u,s) Move(t,x)
  // Cmp(t,u) JumpFalse(t,X), or with the two moves swapped.
  fxRegTest = 70,
  fxOpCount = 71,
};

[[noreturn]] void Corrupt() { throw ECompilerError("Corrupted program"); }

std::int32_t ReadI32(std::string_view bytes, std::size_t& pos) {
  if (bytes.size() - pos < 4) Corrupt();
  std::uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + k])) << (8 * k);
  pos += 4;
  return static_cast<std::int32_t>(v);
}

bool IsBinary(std::int32_t op) { return (op >= opAdd && op <= opLt && op != opNot); }

// The number of operand words an instruction consumes.
int OperandWords(std::int32_t op, const TFunListItem* entry) {
  switch (op) {
    case opGetVar:
    case opSetVar:
    case opArrayPut: return 1;
    case opCallNative: return entry ? (entry->ParamCount + 2) / 3 : 0;
    default: return 0;
  }
}

// A machine-wide count of runs in progress, for the nesting limit.
int& RunNesting() {
  static int n = 0;
  return n;
}

bool IsComparison(std::int32_t op) { return op >= opGe && op <= opLt; }

// The outcomes of a comparison that hold, as bits: 1 = less, 2 = equal,
// 4 = greater.
constexpr std::int32_t CmpMask(std::int32_t op) {
  switch (op) {
    case opEq: return 2;
    case opNe: return 5;
    case opGe: return 6;
    case opLe: return 3;
    case opGt: return 4;
    default: return 1;  // opLt
  }
}

// Whether x op y holds for the comparison of `mask`, without a branch.
[[gnu::always_inline]] inline bool IntTest(std::int32_t mask, std::int32_t x, std::int32_t y) {
  const int outcome = static_cast<int>(x > y) - static_cast<int>(x < y) + 1;  // 0 less, 1 equal, 2 greater
  return ((mask >> outcome) & 1) != 0;
}

inline bool CompareResult(std::int32_t op, int c) {
  switch (op) {
    case opGe: return c >= 0;
    case opLe: return c <= 0;
    case opGt: return c > 0;
    default: return c < 0;  // opLt
  }
}

// r[a] := Boolean(r[a] op r[b]) for the four orderings.
inline void DoCompare(std::int32_t op, TVariant& x, const TVariant& y) {
  if (x.IsInt() && y.IsInt()) {
    std::int32_t p = x.RawInt(), q = y.RawInt();
    x = TVariant::Bool(CompareResult(op, p < q ? -1 : (p > q ? 1 : 0)));
    return;
  }
  bool ok;
  int c = x.Compare(y, ok);
  x = TVariant::Bool(ok && CompareResult(op, c));
}

inline std::int32_t WrapAdd(std::int32_t x, std::int32_t y) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y));
}
inline std::int32_t WrapSub(std::int32_t x, std::int32_t y) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(y));
}

// r[a] := r[a] op r[b] for every two-operand operation.
inline void DoBinary(std::int32_t op, TVariant& x, const TVariant& y) {
  switch (op) {
    case opAdd:
      if (x.IsInt() && y.IsInt()) x.SetRawInt(WrapAdd(x.RawInt(), y.RawInt()));
      else x.Add(y);
      return;
    case opSub:
      if (x.IsInt() && y.IsInt()) x.SetRawInt(WrapSub(x.RawInt(), y.RawInt()));
      else x.Sub(y);
      return;
    case opMul: x.Mul(y); return;
    case opDiv: x.IntDiv(y); return;
    case opMod: x.Mod(y); return;
    case opRDiv: x.RealDiv(y); return;
    case opShl: x.Shl(y); return;
    case opShr: x.Shr(y); return;
    case opOr: x.Or(y); return;
    case opXor: x.Xor(y); return;
    case opAnd: x.And(y); return;
    case opEq: x = TVariant::Bool(x.SameKindEquals(y)); return;
    case opNe: x = TVariant::Bool(!x.SameKindEquals(y)); return;
    default: DoCompare(op, x, y); return;
  }
}

// The integer cases of the two-operand operations, computed without a
// temporary; false when the operation has no such case here.
[[gnu::always_inline]] inline bool IntBinary(std::int32_t op, std::int32_t x, std::int32_t y, TVariant& out) {
  switch (op) {
    case opAdd: out.SetInt(WrapAdd(x, y)); return true;
    case opSub: out.SetInt(WrapSub(x, y)); return true;
    case opMul:
      out.SetInt(static_cast<std::int32_t>(static_cast<std::uint32_t>(x) * static_cast<std::uint32_t>(y)));
      return true;
    case opEq: out.SetBool(x == y); return true;
    case opNe: out.SetBool(x != y); return true;
    case opGe: out.SetBool(x >= y); return true;
    case opLe: out.SetBool(x <= y); return true;
    case opGt: out.SetBool(x > y); return true;
    case opLt: out.SetBool(x < y); return true;
    default: return false;
  }
}

inline bool JumpsOnFalse(const TVariant& v) {
  if (v.Kind() == TVarKind::Boolean) return !v.RawBool();
  if (v.IsInt()) return v.RawInt() == 0;
  return v.IsFalse();
}

struct NestingGuard {
  NestingGuard() {
    if (RunNesting() >= kMaxRunNesting) throw EScriptAbort("Trop de scripts imbriqués"_a);
    ++RunNesting();
  }
  ~NestingGuard() { --RunNesting(); }
};

struct ObjectRunGuard {
  std::uint64_t run = TScriptObjects::Instance().BeginRun();
  ~ObjectRunGuard() { TScriptObjects::Instance().EndRun(run); }
};

}  // namespace

// ---------------------------------------------------------------- loading
TBinProg::TBinProg(TStream& stream) {
  std::int64_t start = stream.Position();
  std::string bytes = stream.ReadAll();
  std::size_t used = 0;
  Load(bytes, &used);
  stream.SetPosition(start + static_cast<std::int64_t>(used));
}

TBinProg::TBinProg(std::string_view bytes, std::size_t* consumed) { Load(bytes, consumed); }

TBinProg::~TBinProg() = default;

void TBinProg::Load(std::string_view bytes, std::size_t* consumed) {
  std::size_t pos = 0;
  std::int32_t count = ReadI32(bytes, pos);
  if (count < 0 || static_cast<std::size_t>(count) > (bytes.size() - pos) / 2) Corrupt();
  constants_.reserve(static_cast<std::size_t>(count));
  for (std::int32_t k = 0; k < count; ++k) {
    if (pos >= bytes.size()) Corrupt();
    auto tag = static_cast<std::uint8_t>(bytes[pos++]);
    switch (tag) {
      case ctInteger: constants_.push_back(TVariant::Int(ReadI32(bytes, pos))); break;
      case ctReal: {
        if (bytes.size() - pos < 8) Corrupt();
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
        pos += 8;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        constants_.push_back(TVariant::Real(d));
        break;
      }
      case ctString: {
        if (pos >= bytes.size()) Corrupt();
        std::size_t len = static_cast<unsigned char>(bytes[pos++]);
        if (bytes.size() - pos < len) Corrupt();
        constants_.push_back(TVariant::Str(bytes.substr(pos, len)));
        pos += len;
        break;
      }
      case ctBoolean:
        if (pos >= bytes.size()) Corrupt();
        constants_.push_back(TVariant::Bool(bytes[pos++] != 0));
        break;
      case ctLongString: {
        std::int32_t len = ReadI32(bytes, pos);
        if (len < 0 || bytes.size() - pos < static_cast<std::size_t>(len)) Corrupt();
        constants_.push_back(TVariant::Str(bytes.substr(pos, static_cast<std::size_t>(len))));
        pos += static_cast<std::size_t>(len);
        break;
      }
      default: throw ECompilerError("Unknown reader type");
    }
  }
  std::int32_t labelCount = ReadI32(bytes, pos);
  if (labelCount < 0 || static_cast<std::size_t>(labelCount) > (bytes.size() - pos) / 4) Corrupt();
  labels_.resize(static_cast<std::size_t>(labelCount));
  for (auto& l : labels_) l = ReadI32(bytes, pos);
  std::int32_t codeCount = ReadI32(bytes, pos);
  if (codeCount <= 0 || static_cast<std::size_t>(codeCount) > (bytes.size() - pos) / 12) Corrupt();
  code_.resize(static_cast<std::size_t>(codeCount));
  for (auto& ins : code_) {
    ins.a = ReadI32(bytes, pos);
    ins.b = ReadI32(bytes, pos);
    ins.op = ReadI32(bytes, pos);
  }
  if (consumed) *consumed = pos;
  Decode();
  Fuse();
  regs_.assign(kRegisterCount, TVariant::Int(0));
  stack_.assign(kCallStackSize, 0);
}

void TBinProg::Decode() {
  const int n = static_cast<int>(code_.size());
  const int constCount = static_cast<int>(constants_.size());
  const int labelCount = static_cast<int>(labels_.size());
  const TFunList& funs = FunList();
  usedRegisters_ = 0;
  auto reg = [this](std::int32_t r) {
    if (r < 0 || r >= kRegisterCount) Corrupt();
    usedRegisters_ = std::max(usedRegisters_, r + 1);
    return r;
  };
  // The operations are made again: their handlers and links too.
  threaded_ = false;
  // One extra slot after the code: running off the end traps.
  ops_.assign(static_cast<std::size_t>(n) + 1, TOp{kTrap});
  std::vector<bool> isStart(static_cast<std::size_t>(n), false);
  std::vector<std::pair<int, std::int32_t>> labelUses;  // (op index, label)
  int p = 0;
  while (p < n) {
    const TBinInstr& in = code_[static_cast<std::size_t>(p)];
    TOp op;
    op.code = in.op;
    const TFunListItem* entry = nullptr;
    if (in.op == opCallNative) {
      if (in.b < 0 || in.b >= funs.Count()) Corrupt();
      entry = funs.Entry(in.b);
    }
    int words = OperandWords(in.op, entry);
    if (words > 0 && p + words >= n) Corrupt();
    const TBinInstr& next = code_[static_cast<std::size_t>(words > 0 ? p + 1 : p)];
    if (IsBinary(in.op) || in.op == opMove) {
      op.a = reg(in.a);
      op.b = reg(in.b);
    } else {
      switch (in.op) {
        case opNot:
        case opNeg:
        case opInc:
        case opDec:
        case opObjectFromReg: op.a = reg(in.a); break;
        case opJump:
        case opCall:
          if (in.a < 0 || in.a >= labelCount) Corrupt();
          labelUses.emplace_back(p, in.a);
          break;
        case opJumpFalse:
          op.a = reg(in.a);
          if (in.b < 0 || in.b >= labelCount) Corrupt();
          labelUses.emplace_back(p, in.b);
          break;
        case opLoadConst:
          op.a = reg(in.a);
          if (in.b < 0 || in.b >= constCount) Corrupt();
          op.p = &constants_[static_cast<std::size_t>(in.b)];
          break;
        case opHalt:
        case opReturn: break;
        case opCallNative: {
          op.a = reg(in.a);
          op.p = entry;
          op.c = static_cast<std::int32_t>(argRegs_.size());
          op.d = entry->ParamCount;
          for (int i = 0; i < entry->ParamCount; ++i) {
            const TBinInstr& w = code_[static_cast<std::size_t>(p + 1 + i / 3)];
            std::int32_t r = i % 3 == 0 ? w.op : (i % 3 == 1 ? w.a : w.b);
            argRegs_.push_back(static_cast<std::int16_t>(reg(r)));
          }
          break;
        }
        case opSetObject: op.a = in.a; break;
        case opGetVar:
        case opSetVar:
          op.a = in.a;
          if (in.b < 0 || in.b >= HostVariableSetCount()) Corrupt();
          op.b = in.b;
          op.c = reg(next.a);
          break;
        case opMakeArray:
          op.a = reg(in.a);
          if (in.b < 0 || in.b > kMaxArrayElements) Corrupt();
          op.b = in.b;
          break;
        case opArrayPut:
          if (in.a < 0 || in.a > kMaxArrayElements) Corrupt();
          op.a = in.a;
          op.b = reg(in.b);
          op.c = reg(next.a);
          break;
        default: throw ECompilerError("Invalid opcode");
      }
    }
    op.next = p + 1 + words;
    isStart[static_cast<std::size_t>(p)] = true;
    ops_[static_cast<std::size_t>(p)] = op;
    p += 1 + words;
  }
  // Every label that is the target of a jump or call must lead to an
  // instruction, never into operand words or past the code.
  for (const auto& [at, label] : labelUses) {
    std::int32_t addr = labels_[static_cast<std::size_t>(label)];
    if (addr < 0 || addr >= n || !isStart[static_cast<std::size_t>(addr)]) Corrupt();
    TOp& op = ops_[static_cast<std::size_t>(at)];
    if (op.code == opJumpFalse) op.b = addr;
    else op.a = addr;
  }
}

void TBinProg::Fuse() {
  const int n = static_cast<int>(code_.size());
  // Addresses that a jump or call may reach: no fused run may contain one
  // past its first instruction.
  std::vector<unsigned char> target(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t addr : labels_)
    if (addr >= 0 && addr <= n) target[static_cast<std::size_t>(addr)] = 1;
  // Fused in place: a fused operation is written over the first of its run
  // only after the run is read, and the runs that start later (at addresses
  // inside this one, which a run may start from) read only later slots.
  TOp* const ops = ops_.data();
  auto at = [&](int q) -> const TOp& { return ops[q]; };
  // The instruction after `o` within a run; nullptr when the run
  // leaves the code or meets a target.
  auto after = [&](const TOp* o) -> const TOp* {
    if (!o) return nullptr;
    const std::int32_t q = o->next;
    return q >= n || target[static_cast<std::size_t>(q)] ? nullptr : &at(q);
  };
  auto test = [](std::int32_t code, const TOp& move, const TOp& cmp, const TOp& jump, const void* source) {
    TOp f;
    f.code = code;
    f.a = move.a;
    f.b = move.b;
    f.c = cmp.b;
    f.d = jump.b;
    f.e = cmp.code;
    f.f = CmpMask(cmp.code);
    f.next = jump.next;
    f.p = source;
    return f;
  };
  auto regAsPointer = [](std::int32_t r) { return reinterpret_cast<const void*>(static_cast<std::intptr_t>(r)); };
  for (int p = 0; p < n; ++p) {
    const TOp& o0 = at(p);
    if (o0.code == kTrap) continue;  // an operand word
    const TOp* o1 = after(&o0);
    const TOp* o2 = after(o1);
    const TOp* o3 = after(o2);
    TOp f;
    if (o0.code == opMove && o1 && o2 && o3 && IsBinary(o2->code) && o3->code == opMove &&
        o2->a == o0.a && o3->b == o0.a && o2->b == o1->a && o1->a != o0.a) {
      if (o1->code == opMove && o1->b != o0.a) {
        f.code = fxMoveBinMove;
        f.a = o0.a;
        f.b = o0.b;
        f.c = o1->a;
        f.d = o1->b;
        f.e = o3->a;
        f.f = o2->code;
        f.next = o3->next;
      } else if (o1->code == opLoadConst) {
        f.code = fxConstBinMove;
        f.a = o0.a;
        f.b = o0.b;
        f.c = o1->a;
        f.d = o3->a;
        f.e = o2->code;
        f.next = o3->next;
        f.p = o1->p;
      }
    }
    // Tests with a loaded operand: two loads (t := x, u := k or r[s], in
    // either order), a comparison of t with u, a jump when t is False. The
    // registers t, u, x (and s) are such that either order gives the same.
    if (f.code == 0 && o1 && o2 && o3 && o3->code == opJumpFalse && IsComparison(o2->code) &&
        (o0.code == opMove || o0.code == opLoadConst) && (o1->code == opMove || o1->code == opLoadConst)) {
      const TOp& move = o0.code == opMove && o0.a == o2->a ? o0 : *o1;  // the load of t
      const TOp& load = &move == &o0 ? *o1 : o0;                         // the load of u
      if (move.code == opMove && move.a == o2->a && o3->a == move.a && load.a == o2->b && load.a != move.a &&
          move.b != load.a) {
        if (load.code == opLoadConst) f = test(fxConstTest, move, *o2, *o3, load.p);
        else if (load.b != move.a) f = test(fxRegTest, move, *o2, *o3, regAsPointer(load.b));
      }
    }
    if (f.code == 0 && o0.code == opMove && o1 && o2 && o2->code == opJumpFalse && IsComparison(o1->code) &&
        o1->a == o0.a && o2->a == o0.a && o1->b != o0.a) {
      f = test(fxTest, o0, *o1, *o2, nullptr);
    }
    if (f.code == 0 && (o0.code == opInc || o0.code == opDec) && o1 && o1->code == opJump) {
      f.code = o0.code == opInc ? fxIncJump : fxDecJump;
      f.a = o0.a;
      f.b = o1->a;
      f.next = o1->next;
    }
    if (f.code == 0 && o0.code == opLoadConst && o1 && o1->code == opMove && o1->b == o0.a) {
      f.code = fxConstMove;
      f.a = o0.a;
      f.b = o1->a;
      f.next = o1->next;
      f.p = o0.p;
    }
    if (f.code == 0 && o0.code == opMove && o1 && o1->code == opMove && o1->b == o0.a && o0.b != o0.a) {
      f.code = fxMoveMove;
      f.a = o0.a;
      f.b = o0.b;
      f.c = o1->a;
      f.next = o1->next;
    }
    if (f.code != 0) ops[p] = f;
  }
  for (int p = 0; p < n; ++p) {
    TOp& f = ops[p];
    if (f.code != fxIncJump && f.code != fxDecJump) continue;
    std::int32_t code = ops[f.b].code;
    if (code != fxTest && code != fxConstTest && code != fxRegTest) continue;
    f.c = f.code == fxIncJump ? 1 : -1;
    f.d = code;
    f.code = fxStep;
  }
}

// ---------------------------------------------------------------- running
void TBinProg::Run(int startAddress, const TScriptRunLimits& limits) {
  NestingGuard nesting;
  ObjectRunGuard objects;
  if (startAddress < 0 || startAddress >= static_cast<int>(code_.size())) throw ECompilerError("Invalid opcode");
  executed_ = 0;
  nextPoll_ = 0;
  Poll(limits);
  Exec(startAddress, limits);
}

void TBinProg::Reset() {
  // Only the registers the code names can hold anything else than 0.
  for (int i = 0; i < usedRegisters_; ++i) regs_[static_cast<std::size_t>(i)].SetInt(0);
  for (TVariant& a : args_) a = TVariant();
  current_ = TVariant();
  depth_ = 0;
}

void TBinProg::Poll(const TScriptRunLimits& limits) {
  if (limits.MaxInstructions != 0 && executed_ >= limits.MaxInstructions)
    throw EScriptAbort("Le script dépasse le nombre d'instructions permis"_a);
  if (limits.Cancel && limits.Cancel->load(std::memory_order_relaxed)) throw EScriptAbort("Script interrompu"_a);
  std::uint64_t step = 65536;
  nextPoll_ = executed_ + step;
  if (limits.MaxInstructions != 0 && nextPoll_ > limits.MaxInstructions) nextPoll_ = limits.MaxInstructions;
}

void TBinProg::CallNative(const TOp& op, std::int32_t resultReg) {
  const auto* entry = static_cast<const TFunListItem*>(op.p);
  const int n = op.d;
  const std::int16_t* regsOf = argRegs_.data() + op.c;
  for (int i = 0; i < n; ++i) args_[i] = regs_[static_cast<std::size_t>(regsOf[i])];
  TNativeCall call;
  call.Program = this;
  call.Entry = entry;
  call.Self = current_;
  call.Args = args_;
  TVariant result;
  if (!entry->Routine) throw ECompilerError(entry->ShortName);
  if (n > 0) {
    try {
      result = entry->Routine(call);
    } catch (const EScriptAbort&) {
      throw;
    } catch (const ENativeError& e) {
      throw ECompilerError(e.what());
    } catch (...) {
      throw ECompilerError(entry->ShortName);
    }
  } else {
    result = entry->Routine(call);
  }
  regs_[static_cast<std::size_t>(resultReg)] = std::move(result);
  for (int i = 0; i < n && i < static_cast<int>(entry->Shapes.size()); ++i)
    if (entry->Shapes[static_cast<std::size_t>(i)] == psVar) regs_[static_cast<std::size_t>(regsOf[i])] = args_[i];
}

void TBinProg::Exec(int start, const TScriptRunLimits& limits) {
  // Filled on the first run: label addresses exist only inside the function.
  static const void* kDispatch[fxOpCount];
  static bool ready = false;
  if (!ready) {
    for (auto& slot : kDispatch) slot = &&L_trap;
    for (int k : {opAdd, opSub, opDiv, opMod, opRDiv, opShl, opShr, opOr, opXor, opAnd}) kDispatch[k] = &&L_bin;
    kDispatch[opMul] = &&L_mul;
    for (int k : {opGe, opLe, opGt, opLt}) kDispatch[k] = &&L_cmp;
    kDispatch[opEq] = &&L_eq;
    kDispatch[opNe] = &&L_ne;
    kDispatch[opNot] = &&L_not;
    kDispatch[opNeg] = &&L_neg;
    kDispatch[opJump] = &&L_jump;
    kDispatch[opJumpFalse] = &&L_jfalse;
    kDispatch[opLoadConst] = &&L_const;
    kDispatch[opHalt] = &&L_halt;
    kDispatch[opInc] = &&L_inc;
    kDispatch[opDec] = &&L_dec;
    kDispatch[opCallNative] = &&L_native;
    kDispatch[opSetObject] = &&L_setobj;
    kDispatch[opGetVar] = &&L_getvar;
    kDispatch[opSetVar] = &&L_setvar;
    kDispatch[opObjectFromReg] = &&L_objreg;
    kDispatch[opMove] = &&L_move;
    kDispatch[opCall] = &&L_call;
    kDispatch[opReturn] = &&L_return;
    kDispatch[opMakeArray] = &&L_makearr;
    kDispatch[opArrayPut] = &&L_arrput;
    kDispatch[fxMoveBinMove] = &&L_f_movebin;
    kDispatch[fxConstBinMove] = &&L_f_constbin;
    kDispatch[fxTest] = &&L_t_plain;
    kDispatch[fxIncJump] = &&L_f_incjump;
    kDispatch[fxDecJump] = &&L_f_decjump;
    kDispatch[fxConstMove] = &&L_f_constmove;
    kDispatch[fxMoveMove] = &&L_f_movemove;
    kDispatch[fxConstTest] = &&L_t_const;
    kDispatch[fxStep] = &&L_f_step;
    kDispatch[fxRegTest] = &&L_t_reg;
    ready = true;
  }
  if (!threaded_) {
    // Handlers and links are set on the first run. The commonest arithmetic
    // gets a handler of its own, so that its integer case needs no second
    // dispatch on the operation.
    TOp* const base = ops_.data();
    // The registers of the hottest operations become byte offsets, which the
    // machine adds to the register base without scaling.
    auto scaled = [](std::int32_t& reg) { reg *= static_cast<std::int32_t>(sizeof(TVariant)); };
    for (TOp& o : ops_) {
      const void* h = kDispatch[o.code];
      if (o.code != kTrap) o.follow = base + o.next;
      switch (o.code) {
        case opJump:
        case opCall: o.to = base + o.a; break;
        case opJumpFalse:
        case fxIncJump:
        case fxDecJump: o.to = base + o.b; break;
        case fxStep:
          o.to = base + o.b;
          o.p = base + o.to->next;  // the loop's body, after the test
          break;
        case fxTest:
        case fxConstTest:
        case fxRegTest: o.to = base + o.d; break;
        default: break;
      }
      switch (o.code) {
        case fxMoveBinMove: scaled(o.e); [[fallthrough]];
        case fxConstBinMove: scaled(o.d); [[fallthrough]];
        case fxTest:
        case fxConstTest:
          scaled(o.c);
          scaled(o.b);
          [[fallthrough]];
        case fxStep: scaled(o.a); break;
        case fxRegTest:
          scaled(o.a);
          scaled(o.b);
          scaled(o.c);
          o.p = reinterpret_cast<const void*>(reinterpret_cast<std::intptr_t>(o.p) * static_cast<std::intptr_t>(sizeof(TVariant)));
          break;
        default: break;
      }
      if (o.code == fxMoveBinMove) {
        if (o.f == opAdd) h = &&L_f_movebin_add;
        else if (o.f == opSub) h = &&L_f_movebin_sub;
        else if (o.f == opMul) h = &&L_f_movebin_mul;
      } else if (o.code == fxConstBinMove) {
        if (o.e == opAdd) h = &&L_f_constbin_add;
        else if (o.e == opSub) h = &&L_f_constbin_sub;
        else if (o.e == opMul) h = &&L_f_constbin_mul;
      }
      o.handler = h;
    }
    threaded_ = true;
  }
  TVariant* const r = regs_.data();
#define R(offset) (*reinterpret_cast<TVariant*>(reinterpret_cast<char*>(r) + (offset)))
  const TOp* const ops = ops_.data();
  const TOp* op = ops + start;
  const TOp* blockStart = op;
  // The counters live in locals while the loop runs (register stores could
  // otherwise alias them); they are written back when the loop stops or
  // polls, so after an exception Executed() tells the count at the last poll.
  std::uint64_t executed = executed_;
  std::uint64_t nextPoll = nextPoll_;

  // Straight-line code runs whole once entered, so the instructions of a
  // block are counted when control leaves it (operations sit at their
  // instruction's address, so pointer distances are instruction counts).
#define DISPATCH() goto* op->handler
#define BLOCK_DONE() (executed + static_cast<std::uint64_t>(op->follow - blockStart))
#define LEAVE_BLOCK(target)       \
  do {                            \
    executed = BLOCK_DONE();      \
    op = blockStart = (target);   \
    if (executed >= nextPoll) {   \
      executed_ = executed;       \
      Poll(limits);               \
      nextPoll = nextPoll_;       \
    }                             \
  } while (0)
#define TRANSFER(target)   \
  do {                     \
    LEAVE_BLOCK(target);   \
    DISPATCH();            \
  } while (0)
#define NEXT()           \
  do {                   \
    op = op->follow;     \
    DISPATCH();          \
  } while (0)

  DISPATCH();

L_bin:
  DoBinary(op->code, r[op->a], r[op->b]);
  NEXT();
L_mul:
  r[op->a].Mul(r[op->b]);
  NEXT();
L_cmp:
  DoCompare(op->code, r[op->a], r[op->b]);
  NEXT();
L_eq:
  r[op->a] = TVariant::Bool(r[op->a].SameKindEquals(r[op->b]));
  NEXT();
L_ne:
  r[op->a] = TVariant::Bool(!r[op->a].SameKindEquals(r[op->b]));
  NEXT();
L_not:
  r[op->a].Not();
  NEXT();
L_neg:
  r[op->a].Neg();
  NEXT();
L_jump:
  TRANSFER(op->to);
L_jfalse:
  if (JumpsOnFalse(r[op->a])) TRANSFER(op->to);
  NEXT();
L_const:
  r[op->a] = *static_cast<const TVariant*>(op->p);
  NEXT();
L_halt:
  executed_ = BLOCK_DONE();
  return;
L_inc:
  if (r[op->a].IsInt()) r[op->a].SetRawInt(WrapAdd(r[op->a].RawInt(), 1));
  else r[op->a].Add(TVariant::Int(1));
  NEXT();
L_dec:
  if (r[op->a].IsInt()) r[op->a].SetRawInt(WrapSub(r[op->a].RawInt(), 1));
  else r[op->a].Sub(TVariant::Int(1));
  NEXT();
L_native:
  CallNative(*op, op->a);
  NEXT();
L_setobj:
  current_ = TVariant::ObjectHandle(static_cast<std::uint32_t>(op->a));
  NEXT();
L_getvar:
  r[op->c] = ReadHostVariable(op->b, op->a);
  NEXT();
L_setvar:
  WriteHostVariable(op->b, op->a, r[op->c]);
  NEXT();
L_objreg:
  current_ = r[op->a];
  NEXT();
L_move:
  r[op->a] = r[op->b];
  NEXT();
L_call:
  if (depth_ >= kCallStackSize) throw EScriptError("Dépassement de la pile d'appels"_a);
  stack_[static_cast<std::size_t>(depth_++)] = op->next;
  TRANSFER(op->to);
L_return:
  if (depth_ == 0) {
    executed_ = BLOCK_DONE();
    return;
  }
  TRANSFER(ops + stack_[static_cast<std::size_t>(--depth_)]);
L_makearr:
  r[op->a] = TVariant::Array(static_cast<std::size_t>(op->b) + 1);
  NEXT();
L_arrput:
  r[op->c].ArrayPut(static_cast<std::size_t>(op->a), r[op->b]);
  NEXT();
L_trap:
  throw ECompilerError("Invalid opcode");

  // t := x op y; u := y; v := t, with the integer case of one operation
  // written out; any other kind goes the general way.
#define MOVE_BIN(EXPR)                                     \
  {                                                        \
    const TVariant& x = R(op->b);                          \
    const TVariant& y = R(op->d);                          \
    if (x.IsInt() && y.IsInt()) {                          \
      const std::int32_t xv = x.RawInt(), yv = y.RawInt(); \
      const std::int32_t v = (EXPR);                       \
      R(op->a).SetInt(v);                                  \
      R(op->c).SetInt(yv);                                 \
      R(op->e).SetInt(v);                                  \
      NEXT();                                              \
    }                                                      \
    goto L_f_movebin_general;                              \
  }
L_f_movebin_add:
  MOVE_BIN(WrapAdd(xv, yv))
L_f_movebin_sub:
  MOVE_BIN(WrapSub(xv, yv))
L_f_movebin_mul:
  MOVE_BIN(static_cast<std::int32_t>(static_cast<std::uint32_t>(xv) * static_cast<std::uint32_t>(yv)))
#undef MOVE_BIN
L_f_movebin: {
  const TVariant& x = R(op->b);
  const TVariant& y = R(op->d);
  if (x.IsInt() && y.IsInt()) {
    std::int32_t xv = x.RawInt(), yv = y.RawInt();
    TVariant& t = R(op->a);
    if (IntBinary(op->f, xv, yv, t)) {
      R(op->c).SetInt(yv);
      if (op->e != op->a) R(op->e) = t;
      NEXT();
    }
  }
}
L_f_movebin_general: {
  TVariant& t = R(op->a);
  t = R(op->b);
  R(op->c) = R(op->d);
  DoBinary(op->f, t, R(op->c));
  R(op->e) = t;
  NEXT();
}

  // t := x op k; u := k; v := t, the same with a constant.
#define CONST_BIN(EXPR)                                    \
  {                                                        \
    const TVariant& x = R(op->b);                          \
    const TVariant& k = *static_cast<const TVariant*>(op->p); \
    if (x.IsInt() && k.IsInt()) {                          \
      const std::int32_t xv = x.RawInt(), kv = k.RawInt(); \
      const std::int32_t v = (EXPR);                       \
      R(op->a).SetInt(v);                                  \
      R(op->c).SetInt(kv);                                 \
      R(op->d).SetInt(v);                                  \
      NEXT();                                              \
    }                                                      \
    goto L_f_constbin_general;                             \
  }
L_f_constbin_add:
  CONST_BIN(WrapAdd(xv, kv))
L_f_constbin_sub:
  CONST_BIN(WrapSub(xv, kv))
L_f_constbin_mul:
  CONST_BIN(static_cast<std::int32_t>(static_cast<std::uint32_t>(xv) * static_cast<std::uint32_t>(kv)))
#undef CONST_BIN
L_f_constbin: {
  const TVariant& x = R(op->b);
  const TVariant& k = *static_cast<const TVariant*>(op->p);
  if (x.IsInt() && k.IsInt()) {
    std::int32_t xv = x.RawInt(), kv = k.RawInt();
    TVariant& t = R(op->a);
    if (IntBinary(op->e, xv, kv, t)) {
      R(op->c).SetInt(kv);
      if (op->d != op->a) R(op->d) = t;
      NEXT();
    }
  }
}
L_f_constbin_general: {
  TVariant& t = R(op->a);
  t = R(op->b);
  R(op->c) = *static_cast<const TVariant*>(op->p);
  DoBinary(op->e, t, R(op->c));
  R(op->d) = t;
  NEXT();
}

L_f_step: {
  // Inc or Dec, then the loop's test run in the same step; when it passes,
  // the body is entered through the pointer kept here, which spares the
  // machine a load of the test's own link on every turn.
  TVariant& v = R(op->a);
  if (v.IsInt()) v.SetRawInt(WrapAdd(v.RawInt(), op->c));
  else if (op->c > 0) v.Add(TVariant::Int(1));
  else v.Sub(TVariant::Int(1));
  const std::int32_t test = op->d;
  const TOp* const body = static_cast<const TOp*>(op->p);
  LEAVE_BLOCK(op->to);
  // From here `op` is the test. Direct branches on its kind, which the
  // predictor learns per loop; anything but integers goes to the test itself.
  const TVariant& x = R(op->b);
  std::int32_t xv, yv;
  if (test == fxConstTest) {
    const TVariant& k = *static_cast<const TVariant*>(op->p);
    if (!x.IsInt() || !k.IsInt()) goto L_t_const;
    xv = x.RawInt();
    yv = k.RawInt();
    R(op->c).SetInt(yv);
  } else if (test == fxRegTest) {
    const TVariant& y = R(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(op->p)));
    if (!x.IsInt() || !y.IsInt()) goto L_t_reg;
    xv = x.RawInt();
    yv = y.RawInt();
    R(op->c).SetInt(yv);
  } else {
    const TVariant& y = R(op->c);
    if (!x.IsInt() || !y.IsInt()) goto L_t_plain;
    xv = x.RawInt();
    yv = y.RawInt();
  }
  const bool go = IntTest(op->f, xv, yv);
  R(op->a).SetBool(go);
  if (!go) TRANSFER(op->to);
  op = body;
  DISPATCH();
}
  // The tests: u loaded (for the loaded forms), t := x cmp u, then a jump
  // when t is False. Integers are compared here; every other kind goes the
  // general way.
#define INT_TEST(YV)                                      \
  do {                                                    \
    const bool go = IntTest(op->f, x.RawInt(), (YV));     \
    R(op->a).SetBool(go);                                 \
    if (!go) TRANSFER(op->to);                             \
    NEXT();                                               \
  } while (0)
L_t_const: {
  const TVariant& k = *static_cast<const TVariant*>(op->p);
  const TVariant& x = R(op->b);
  if (x.IsInt() && k.IsInt()) {
    const std::int32_t kv = k.RawInt();
    R(op->c).SetInt(kv);
    INT_TEST(kv);
  }
  R(op->c) = k;
  goto L_t_general;
}
L_t_reg: {
  const TVariant& y = R(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(op->p)));
  const TVariant& x = R(op->b);
  if (x.IsInt() && y.IsInt()) {
    const std::int32_t yv = y.RawInt();
    R(op->c).SetInt(yv);
    INT_TEST(yv);
  }
  R(op->c) = y;
  goto L_t_general;
}
L_t_plain: {
  const TVariant& x = R(op->b);
  const TVariant& y = R(op->c);
  if (x.IsInt() && y.IsInt()) INT_TEST(y.RawInt());
}
L_t_general: {
  TVariant& t = R(op->a);
  t = R(op->b);
  DoBinary(op->e, t, R(op->c));
  if (!t.RawBool()) TRANSFER(op->to);
  NEXT();
}
#undef INT_TEST
L_f_incjump: {
  TVariant& v = r[op->a];
  if (v.IsInt()) v.SetRawInt(WrapAdd(v.RawInt(), 1));
  else v.Add(TVariant::Int(1));
  TRANSFER(op->to);
}
L_f_decjump: {
  TVariant& v = r[op->a];
  if (v.IsInt()) v.SetRawInt(WrapSub(v.RawInt(), 1));
  else v.Sub(TVariant::Int(1));
  TRANSFER(op->to);
}
L_f_constmove:
  r[op->a] = *static_cast<const TVariant*>(op->p);
  r[op->b] = r[op->a];
  NEXT();
L_f_movemove:
  r[op->a] = r[op->b];
  r[op->c] = r[op->a];
  NEXT();

#undef R
#undef DISPATCH
#undef LEAVE_BLOCK
#undef BLOCK_DONE
#undef TRANSFER
#undef NEXT
}
