/*
 * Implements the script's dynamic value and its arithmetic. Strings and arrays live in
 * reference-counted reps shared between copies: RetainShared and ReleaseShared move the count, and
 * writers (string append, ArrayPut) copy a rep that another value still shares. Add, Sub and Mul
 * have a fast path for two integers and hand every other pair to ArithSlow. ArithSlow reads
 * operands through ToNum, which parses strings with ParseScriptNumber. Integer results are cut to
 * 32 bits by Wrap, so overflow wraps instead of raising; failed conversions raise EVariantError
 * through CastError.
 */
#include "script/engine/script_value.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "script/engine/script_errors.h"
#include "services/text/encoding.h"

// 256 << 20 is 268435456 bytes; a join beyond it raises "Texte trop long", and AppendScriptOutput
// drops such a write.
std::size_t ScriptMaxTextLength = std::size_t{256} << 20;

struct TVariant::StrRep {
  // Count of values sharing this rep; the last ReleaseShared deletes it.
  int refs = 1;
  std::string s;
};

struct TVariant::ArrRep {
  int refs = 1;
  std::vector<TVariant> items;
};

namespace {

enum ArithOp { kAdd = 0, kSub = 1, kMul = 2, kDiv = 3, kMod = 4, kRDiv = 5, kShl = 6, kShr = 7, kOr = 9, kXor = 10, kAnd = 11 };

// The message names both kinds, e.g. a failing string-to-integer conversion names (String) and
// (Integer).
[[noreturn]] void CastError(const TVariant& v, const char* target) {
  throw EVariantError(Format("Impossible de convertir une valeur de type (%s) en type (%s)", v.KindName().c_str(), target));
}

[[noreturn]] void ZeroDivide() { throw EScriptError("Division par zéro"_a); }

// Keeps the low 32 bits as two's complement: 2147483647 + 1 gives -2147483648.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }

// The integer reading of a real: half away from zero, within 32 bits.
bool RealToInt(double d, std::int32_t& out) {
  // The bounds admit exactly the values that round into int32: 2147483647.4 passes, 2147483647.5
  // fails.
  if (!(d > -2147483648.5 && d < 2147483647.5)) return false;  // NaN fails too
  out = static_cast<std::int32_t>(Round(d));
  return true;
}

// A number as the arithmetic sees it.
struct Num {
  bool isInt = true;
  // Marks a Date operand, so addition and subtraction can tell whether the result stays a date.
  bool isDate = false;
  std::int32_t i = 0;
  double d = 0;
  double AsDouble() const { return isInt ? static_cast<double>(i) : d; }
};

Num ToNum(const TVariant& v, const char* target) {
  Num n;
  switch (v.Kind()) {
    case TVarKind::Integer:
      n.i = v.RawInt();
      return n;
    case TVarKind::Real:
      n.isInt = false;
      n.d = v.RawReal();
      return n;
    case TVarKind::Date:
      n.isInt = false;
      n.isDate = true;
      n.d = v.RawReal();
      return n;
    case TVarKind::Boolean:
      // True reads as -1 and False as 0, so True + 1 gives 0.
      n.i = v.RawBool() ? -1 : 0;
      return n;
    case TVarKind::Unassigned:
      // Unassigned reads as the integer 0.
      return n;
    case TVarKind::String: {
      TVariant parsed;
      // The whole text must read as a number (" 3,5 " does), else the conversion fails and names
      // the target.
      if (!ParseScriptNumber(v.StrRef(), parsed)) CastError(v, target);
      if (parsed.IsInt()) {
        n.i = parsed.RawInt();
      } else {
        n.isInt = false;
        n.d = parsed.RawReal();
      }
      return n;
    }
    default:
      CastError(v, target);
  }
}

std::int32_t ToIntOperand(const TVariant& v) {
  Num n = ToNum(v, "Integer");
  if (n.isInt) return n.i;
  std::int32_t r;
  // Reals are rounded to fit: 3.7 gives 4, while 1e10 raises an overflow.
  if (!RealToInt(n.d, r)) throw EVariantError("Débordement d'entier"_a);
  return r;
}

// Control characters and space are blanks; the zero byte is not, so text holding one fails to
// parse.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32 && c != 0; }

}  // namespace

// ---------------------------------------------------------------- storage
TVariant TVariant::Str(std::string_view s) { return Str(std::string(s)); }

TVariant TVariant::Str(std::string&& s) {
  TVariant r;
  r.SetString(std::move(s));
  return r;
}

void TVariant::SetString(std::string&& s) {
  auto* rep = new StrRep;
  rep->s = std::move(s);
  Release();
  kind_ = TVarKind::String;
  u_.s = rep;
}

TVariant TVariant::Array(std::size_t count) {
  auto* rep = new ArrRep;
  rep->items.resize(count);
  TVariant r;
  r.kind_ = TVarKind::Array;
  r.u_.a = rep;
  return r;
}

TVariant TVariant::CountedArray(const std::vector<TVariant>& values) {
  TVariant r = Array(values.size() + 1);
  // Slot 0 holds the count, so {a, b} becomes [2, a, b].
  r.u_.a->items[0] = Int(static_cast<std::int32_t>(values.size()));
  for (std::size_t k = 0; k < values.size(); ++k) r.u_.a->items[k + 1] = values[k];
  return r;
}

void TVariant::RetainShared() const noexcept {
  if (kind_ == TVarKind::String) ++u_.s->refs;
  else if (kind_ == TVarKind::Array) ++u_.a->refs;
}

void TVariant::ReleaseShared() noexcept {
  if (kind_ == TVarKind::String) {
    if (--u_.s->refs == 0) delete u_.s;
  } else if (kind_ == TVarKind::Array) {
    if (--u_.a->refs == 0) delete u_.a;
  }
  // Every release leaves the value Unassigned with a zero payload, whatever kind it held.
  kind_ = TVarKind::Unassigned;
  u_.h = 0;
}

// Only valid on a String value; no kind check is made.
const std::string& TVariant::StrRef() const noexcept { return u_.s->s; }

std::string TVariant::KindName() const {
  switch (kind_) {
    case TVarKind::Unassigned: return "Empty";
    case TVarKind::Null: return "Null";
    case TVarKind::Integer: return "Integer";
    case TVarKind::Real: return "Double";
    case TVarKind::Boolean: return "Boolean";
    case TVarKind::String: return "String";
    case TVarKind::Date: return "Date";
    case TVarKind::Array: return "Array";
    case TVarKind::Object: return "Object";
  }
  return "?";
}

// ---------------------------------------------------------------- conversions
bool ParseScriptNumber(std::string_view text, TVariant& out) {
  // Blanks at either end are ignored: "  42 " reads as 42.
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  std::string_view t = text.substr(b, e - b);
  if (t.empty()) return false;
  std::size_t i = 0;
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    ++i;
  }
  std::size_t digitsStart = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  std::size_t intDigits = i - digitsStart;
  // Digits up to the end, with no separator: a candidate integer.
  if (i == t.size()) {
    if (intDigits == 0) return false;
    // Integer text: 32 bits, else read as a real below.
    if (intDigits <= 10) {
      std::int64_t v = 0;
      for (std::size_t k = digitsStart; k < i; ++k) v = v * 10 + (t[k] - '0');
      if (neg) v = -v;
      if (v >= INT32_MIN && v <= INT32_MAX) {
        out = TVariant::Int(static_cast<std::int32_t>(v));
        return true;
      }
    }
  }
  std::size_t fracDigits = 0;
  // Comma and point both mark decimals: "3,5" and "3.5" give 3.5, ".5" and "5." are accepted, and
  // "." alone is not.
  if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
    ++i;
    std::size_t f = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    fracDigits = i - f;
  }
  if (intDigits + fracDigits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t x = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    // An exponent needs a digit: "1e" fails, while "1e+3" gives 1000.
    if (i == x) return false;
  }
  // Any other trailing character rejects the text, so "12abc" is not a number.
  if (i != t.size()) return false;
  std::string copy(t);
  for (char& c : copy)
    if (c == ',') c = '.';
  // Commas become points so strtod sees a single separator form.
  out = TVariant::Real(std::strtod(copy.c_str(), nullptr));
  return true;
}

std::int32_t TVariant::ToInt() const {
  if (kind_ == TVarKind::Integer) return u_.i;
  // Null is refused, while Unassigned reads as 0 through ToIntOperand.
  if (kind_ == TVarKind::Null) CastError(*this, "Integer");
  return ToIntOperand(*this);
}

double TVariant::ToDouble() const {
  if (kind_ == TVarKind::Null) CastError(*this, "Double");
  return ToNum(*this, "Double").AsDouble();
}

bool TVariant::ToBool() const {
  switch (kind_) {
    case TVarKind::Boolean: return u_.b;
    case TVarKind::Integer: return u_.i != 0;
    case TVarKind::Real:
    case TVarKind::Date: return u_.d != 0;
    case TVarKind::Unassigned: return false;
    case TVarKind::String: {
      // TRUE and FALSE match in any case after trimming; other text must parse as a number, where
      // nonzero means true, so "0,0" is false.
      if (SameText(Trim(u_.s->s), "TRUE")) return true;
      if (SameText(Trim(u_.s->s), "FALSE")) return false;
      TVariant n;
      if (ParseScriptNumber(u_.s->s, n)) return n.IsInt() ? n.RawInt() != 0 : n.RawReal() != 0;
      CastError(*this, "Boolean");
    }
    default:
      CastError(*this, "Boolean");
  }
}

std::string TVariant::ToString() const {
  switch (kind_) {
    case TVarKind::Unassigned:
    // Unassigned and Null both print as empty text.
    case TVarKind::Null: return std::string();
    case TVarKind::Integer: return IntToStr(u_.i);
    case TVarKind::Real: return FloatToStr(u_.d, ',');
    case TVarKind::Boolean: return u_.b ? "True" : "False";
    case TVarKind::String: return u_.s->s;
    case TVarKind::Date: {
      double whole;
      // The fractional part picks the form: 45000.0 prints as a date, 0.5 as a time, 45000.5 as
      // both.
      double frac = std::modf(u_.d, &whole);
      if (frac == 0) return DateToStr(u_.d);
      if (whole == 0) return TimeToStr(u_.d);
      return DateTimeToStr(u_.d);
    }
    default:
      CastError(*this, "String");
  }
}

// ---------------------------------------------------------------- arrays
std::size_t TVariant::ArrayCount() const { return kind_ == TVarKind::Array ? u_.a->items.size() : 0; }

const TVariant& TVariant::ArrayItem(std::size_t index) const {
  if (kind_ != TVarKind::Array) CastError(*this, "Array");
  if (index >= u_.a->items.size()) throw EScriptError(Format("Index de tableau hors limites (%zu)", index));
  return u_.a->items[index];
}

void TVariant::ArrayPut(std::size_t index, const TVariant& value) {
  if (kind_ != TVarKind::Array) CastError(*this, "Array");
  if (index >= u_.a->items.size()) throw EScriptError(Format("Index de tableau hors limites (%zu)", index));
  // Copy on write: a shared array is copied before the store, so other holders keep the old item.
  if (u_.a->refs > 1) {
    auto* copy = new ArrRep;
    copy->items = u_.a->items;
    --u_.a->refs;
    u_.a = copy;
  }
  u_.a->items[index] = value;
}

// ---------------------------------------------------------------- arithmetic
void TVariant::ArithSlow(int op, const TVariant& b) {
  // Null in either operand makes the result Null for every operator.
  if (kind_ == TVarKind::Null || b.kind_ == TVarKind::Null) {
    *this = Null();
    return;
  }
  if (op == kAdd) {
    if (kind_ == TVarKind::String && (b.kind_ == TVarKind::String || b.kind_ == TVarKind::Unassigned)) {
      // Adding Unassigned or an empty string leaves the left text unchanged.
      if (b.kind_ == TVarKind::Unassigned || b.u_.s->s.empty()) return;
      if (u_.s->s.size() + b.u_.s->s.size() > ScriptMaxTextLength) throw EScriptError("Texte trop long"_a);
      // A sole owner appends in place; shared text is copied so other holders keep their value.
      if (u_.s->refs == 1) {
        u_.s->s.append(b.u_.s->s);
      } else {
        std::string joined;
        joined.reserve(u_.s->s.size() + b.u_.s->s.size());
        joined.append(u_.s->s).append(b.u_.s->s);
        SetString(std::move(joined));
      }
      return;
    }
    // Unassigned + text gives the text itself, sharing its rep.
    if (kind_ == TVarKind::Unassigned && b.kind_ == TVarKind::String) {
      *this = b;
      return;
    }
  }
  // Two Booleans give a Boolean; mixed kinds fall to the integer forms below, with True read as
  // -1.
  if ((op == kAnd || op == kOr || op == kXor) && kind_ == TVarKind::Boolean && b.kind_ == TVarKind::Boolean) {
    bool x = u_.b, y = b.u_.b;
    *this = Bool(op == kAnd ? (x && y) : op == kOr ? (x || y) : (x != y));
    return;
  }
  // These operators work on 32-bit integers, with reals rounded first: 7.6 div 2 gives 4.
  if (op == kDiv || op == kMod || op == kShl || op == kShr || op == kAnd || op == kOr || op == kXor) {
    std::int32_t x = ToIntOperand(*this), y = ToIntOperand(b);
    std::int32_t r = 0;
    switch (op) {
      case kDiv:
        if (y == 0) ZeroDivide();
        // Division by -1 is a wrapped negation, so -2147483648 div -1 gives -2147483648, and mod
        // -1 gives 0.
        r = (y == -1) ? Wrap(-static_cast<std::int64_t>(x)) : x / y;
        break;
      case kMod:
        if (y == 0) ZeroDivide();
        r = (y == -1) ? 0 : x % y;
        break;
      // Only the low five bits of the count are used, so shl 33 shifts by 1.
      case kShl: r = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) << (static_cast<std::uint32_t>(y) & 31u)); break;
      // The shift is unsigned and fills with zeros: -1 shr 28 gives 15.
      case kShr: r = static_cast<std::int32_t>(static_cast<std::uint32_t>(x) >> (static_cast<std::uint32_t>(y) & 31u)); break;
      case kAnd: r = x & y; break;
      case kOr: r = x | y; break;
      case kXor: r = x ^ y; break;
    }
    *this = Int(r);
    return;
  }
  Num x = ToNum(*this, "Double"), y = ToNum(b, "Double");
  if (op == kRDiv) {
    // Floating-point faults are masked: x/0 gives an infinity or NaN, as the
    // platform's real arithmetic does.
    *this = Real(x.AsDouble() / y.AsDouble());
    return;
  }
  // Two integer readings stay integer and wrap; "2" + 3 gives 5, since numeric text parses to an
  // integer.
  if (x.isInt && y.isInt) {
    std::int64_t a = x.i, c = y.i;
    *this = Int(Wrap(op == kAdd ? a + c : op == kSub ? a - c : a * c));
    return;
  }
  double a = x.AsDouble(), c = y.AsDouble();
  double r = op == kAdd ? a + c : op == kSub ? a - c : a * c;
  // A date plus or minus a number stays a date; date minus date, or two plain numbers, give a
  // real.
  bool date = (op == kAdd || op == kSub) && (x.isDate != y.isDate);
  *this = date ? Date(r) : Real(r);
}

void TVariant::Add(const TVariant& b) {
  if (kind_ == TVarKind::Integer && b.kind_ == TVarKind::Integer) {
    SetRawInt(Wrap(static_cast<std::int64_t>(u_.i) + b.u_.i));
    return;
  }
  ArithSlow(kAdd, b);
}
void TVariant::Sub(const TVariant& b) {
  if (kind_ == TVarKind::Integer && b.kind_ == TVarKind::Integer) {
    SetRawInt(Wrap(static_cast<std::int64_t>(u_.i) - b.u_.i));
    return;
  }
  ArithSlow(kSub, b);
}
void TVariant::Mul(const TVariant& b) {
  if (kind_ == TVarKind::Integer && b.kind_ == TVarKind::Integer) {
    SetRawInt(Wrap(static_cast<std::int64_t>(u_.i) * b.u_.i));
    return;
  }
  ArithSlow(kMul, b);
}
void TVariant::IntDiv(const TVariant& b) { ArithSlow(kDiv, b); }
void TVariant::Mod(const TVariant& b) { ArithSlow(kMod, b); }
void TVariant::RealDiv(const TVariant& b) { ArithSlow(kRDiv, b); }
void TVariant::Shl(const TVariant& b) { ArithSlow(kShl, b); }
void TVariant::Shr(const TVariant& b) { ArithSlow(kShr, b); }
void TVariant::And(const TVariant& b) { ArithSlow(kAnd, b); }
void TVariant::Or(const TVariant& b) { ArithSlow(kOr, b); }
void TVariant::Xor(const TVariant& b) { ArithSlow(kXor, b); }

void TVariant::Not() {
  switch (kind_) {
    case TVarKind::Boolean: u_.h = u_.b ? 0 : 1; return;
    case TVarKind::Integer: SetRawInt(~u_.i); return;
    case TVarKind::Null: return;
    // Unassigned reads as 0, so its not gives -1.
    case TVarKind::Unassigned: *this = Int(-1); return;
    case TVarKind::String: {
      TVariant n;
      // Numeric text is inverted bitwise ("5" gives -6); other text goes through ToBool, so "true"
      // gives False and any other text raises.
      if (ParseScriptNumber(u_.s->s, n)) {
        *this = Int(~ToIntOperand(n));
        return;
      }
      *this = Bool(!ToBool());
      return;
    }
    default:
      *this = Int(~ToIntOperand(*this));
  }
}

void TVariant::Neg() {
  switch (kind_) {
    // Negating -2147483648 wraps back to itself.
    case TVarKind::Integer: SetRawInt(Wrap(-static_cast<std::int64_t>(u_.i))); return;
    case TVarKind::Real:
    case TVarKind::Date: u_.d = -u_.d; return;
    case TVarKind::Null: return;
    default: {
      // Strings, Booleans and Unassigned are read as numbers first: -True gives 1.
      Num n = ToNum(*this, "Double");
      *this = n.isInt ? Int(Wrap(-static_cast<std::int64_t>(n.i))) : Real(-n.d);
    }
  }
}

// ---------------------------------------------------------------- comparisons
bool TVariant::SameKindEquals(const TVariant& b) const {
  // No conversion between kinds: Integer 1 and Real 1.0 are not equal here.
  if (kind_ != b.kind_) return false;
  switch (kind_) {
    case TVarKind::Unassigned:
    case TVarKind::Null: return true;
    case TVarKind::Integer: return u_.i == b.u_.i;
    case TVarKind::Real:
    case TVarKind::Date: return u_.d == b.u_.d;
    case TVarKind::Boolean: return u_.b == b.u_.b;
    // Strings match when they share a rep or hold the same bytes.
    case TVarKind::String: return u_.s == b.u_.s || u_.s->s == b.u_.s->s;
    case TVarKind::Object: return u_.h == b.u_.h;
    case TVarKind::Array: {
      if (u_.a == b.u_.a) return true;
      const auto& x = u_.a->items;
      const auto& y = b.u_.a->items;
      if (x.size() != y.size()) return false;
      // Items compare the same way, recursively.
      for (std::size_t k = 0; k < x.size(); ++k)
        if (!x[k].SameKindEquals(y[k])) return false;
      return true;
    }
  }
  return false;
}

int TVariant::Compare(const TVariant& b, bool& ok) const {
  ok = true;
  if (kind_ == TVarKind::Integer && b.kind_ == TVarKind::Integer) return u_.i < b.u_.i ? -1 : (u_.i > b.u_.i ? 1 : 0);
  // Null is unordered against anything: ok becomes false and the result is 0.
  if (kind_ == TVarKind::Null || b.kind_ == TVarKind::Null) {
    ok = false;
    return 0;
  }
  bool as = kind_ == TVarKind::String || kind_ == TVarKind::Unassigned;
  bool bs = b.kind_ == TVarKind::String || b.kind_ == TVarKind::Unassigned;
  // Text against text, or against Unassigned read as empty, compares bytes: "" < "a" and "10" <
  // "9".
  if (as && bs && (kind_ == TVarKind::String || b.kind_ == TVarKind::String)) {
    std::string_view x = kind_ == TVarKind::String ? std::string_view(u_.s->s) : std::string_view();
    std::string_view y = b.kind_ == TVarKind::String ? std::string_view(b.u_.s->s) : std::string_view();
    int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // Otherwise both sides are read as numbers, so "10" against integer 9 gives 1.
  Num x = ToNum(*this, "Double"), y = ToNum(b, "Double");
  if (x.isInt && y.isInt) return x.i < y.i ? -1 : (x.i > y.i ? 1 : 0);
  double p = x.AsDouble(), q = y.AsDouble();
  // NaN is unordered, like Null.
  if (std::isnan(p) || std::isnan(q)) {
    ok = false;
    return 0;
  }
  return p < q ? -1 : (p > q ? 1 : 0);
}

bool TVariant::IsFalse() const {
  switch (kind_) {
    case TVarKind::Boolean: return !u_.b;
    case TVarKind::Integer: return u_.i == 0;
    case TVarKind::Real:
    case TVarKind::Date: return u_.d == 0;
    case TVarKind::Unassigned: return true;
    // Null does not count as false for this test.
    case TVarKind::Null: return false;
    // Text is false when ToBool reads it as false; text that is neither a boolean word nor a
    // number raises.
    case TVarKind::String: return !ToBool();
    default: CastError(*this, "Boolean");
  }
}
