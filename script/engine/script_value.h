#pragma once
// The values of the script language: one variant type for registers,
// constants, arguments and results.
//
// Kinds: unassigned, null, integer (32-bit, arithmetic wraps), real (64-bit),
// Boolean, string (Windows-1252 bytes), date (a day count, as TDateTime),
// array of values and host object. Strings and arrays are shared between
// copies and copied when one copy is changed, so moving a value between
// registers costs a reference count, never a copy of the text.
//
// The arithmetic follows the language's variant rules: integer with integer
// gives an integer, a real operand gives a real, "+" on two strings joins them,
// a string met with a number is read as a number (a failed reading raises
// EVariantError), Not/And/Or/Xor are logical on Booleans and bitwise on
// integers (True counts as -1). Every operation is defined for every input:
// division by zero raises EScriptError, integer overflow wraps, shift counts
// are taken modulo 32.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/sysutils.h"

// Strings and arrays (the kinds from String on) own shared storage; the
// others are plain payloads copied as they are.
// The longest text that joining texts may make (a script doubling a text in
// a loop would otherwise exhaust the memory); beyond it the join fails with
// EScriptError, and Write drops what would pass it.
extern std::size_t ScriptMaxTextLength;

enum class TVarKind : std::uint8_t { Unassigned, Null, Integer, Real, Boolean, Date, Object, String, Array };

class TVariant {
 public:
  TVariant() noexcept : kind_(TVarKind::Unassigned) { u_.h = 0; }
  TVariant(const TVariant& o) noexcept : kind_(o.kind_), u_(o.u_) { Retain(); }
  TVariant(TVariant&& o) noexcept : kind_(o.kind_), u_(o.u_) {
    o.kind_ = TVarKind::Unassigned;
    o.u_.h = 0;
  }
  TVariant& operator=(const TVariant& o) noexcept {
    if (!Shared() && !o.Shared()) {
      kind_ = o.kind_;
      u_ = o.u_;
      return *this;
    }
    if (this != &o) {
      o.Retain();
      Release();
      kind_ = o.kind_;
      u_ = o.u_;
    }
    return *this;
  }
  TVariant& operator=(TVariant&& o) noexcept {
    if (this != &o) {
      Release();
      kind_ = o.kind_;
      u_ = o.u_;
      o.kind_ = TVarKind::Unassigned;
      o.u_.h = 0;
    }
    return *this;
  }
  ~TVariant() { Release(); }

  // Factories: explicit names keep bool, int and char* apart.
  static TVariant Int(std::int32_t v) noexcept {
    TVariant r;
    r.kind_ = TVarKind::Integer;
    r.u_.h = static_cast<std::uint32_t>(v);
    return r;
  }
  static TVariant Real(double v) noexcept {
    TVariant r;
    r.kind_ = TVarKind::Real;
    r.u_.d = v;
    return r;
  }
  static TVariant Bool(bool v) noexcept {
    TVariant r;
    r.kind_ = TVarKind::Boolean;
    r.u_.h = v ? 1 : 0;
    return r;
  }
  static TVariant Date(TDateTime v) noexcept {
    TVariant r;
    r.kind_ = TVarKind::Date;
    r.u_.d = v;
    return r;
  }
  static TVariant Str(std::string_view s);
  static TVariant Str(std::string&& s);
  static TVariant Str(const char* s) { return Str(std::string_view(s)); }
  static TVariant Str(const std::string& s) { return Str(std::string_view(s)); }
  static TVariant Null() noexcept {
    TVariant r;
    r.kind_ = TVarKind::Null;
    return r;
  }
  // An array of `count` unassigned values.
  static TVariant Array(std::size_t count);
  // An array whose element 0 is the count n and elements 1 to n the values,
  // the shape of every array the language builds.
  static TVariant CountedArray(const std::vector<TVariant>& values);
  // A host object by its handle (see script_objects.h); only the object table
  // makes these.
  static TVariant ObjectHandle(std::uint64_t handle) noexcept {
    TVariant r;
    r.kind_ = TVarKind::Object;
    r.u_.h = handle;
    return r;
  }

  TVarKind Kind() const noexcept { return kind_; }
  bool IsUnassigned() const noexcept { return kind_ == TVarKind::Unassigned; }
  bool IsNull() const noexcept { return kind_ == TVarKind::Null; }
  bool IsInt() const noexcept { return kind_ == TVarKind::Integer; }
  bool IsString() const noexcept { return kind_ == TVarKind::String; }
  bool IsArray() const noexcept { return kind_ == TVarKind::Array; }
  bool IsObject() const noexcept { return kind_ == TVarKind::Object; }
  bool IsNumeric() const noexcept {
    return kind_ == TVarKind::Integer || kind_ == TVarKind::Real || kind_ == TVarKind::Date;
  }

  // Raw payloads: only valid for the matching kind.
  std::int32_t RawInt() const noexcept { return u_.i; }
  double RawReal() const noexcept { return u_.d; }
  bool RawBool() const noexcept { return u_.b; }
  std::uint64_t RawHandle() const noexcept { return u_.h; }
  void SetRawInt(std::int32_t v) noexcept { u_.h = static_cast<std::uint32_t>(v); }
  // Whole-value stores of a plain kind, without building a temporary.
  void SetInt(std::int32_t v) noexcept {
    Release();
    kind_ = TVarKind::Integer;
    u_.h = static_cast<std::uint32_t>(v);
  }
  void SetBool(bool v) noexcept {
    Release();
    kind_ = TVarKind::Boolean;
    u_.h = v ? 1 : 0;
  }
  const std::string& StrRef() const noexcept;  // String kind only

  // Conversions (EVariantError when the value has no such reading).
  std::int32_t ToInt() const;       // reals rounded half away from zero
  double ToDouble() const;
  bool ToBool() const;
  std::string ToString() const;     // reals with a decimal comma, as shown to a French user
  // The text of the value's kind, for error messages ("Integer", "String"...).
  std::string KindName() const;

  // Arrays. Index checks raise EScriptError.
  std::size_t ArrayCount() const;  // 0 for other kinds
  const TVariant& ArrayItem(std::size_t index) const;
  void ArrayPut(std::size_t index, const TVariant& value);  // copies a shared array first

  // In-place operations: *this := *this op other.
  void Add(const TVariant& b);
  void Sub(const TVariant& b);
  void Mul(const TVariant& b);
  void IntDiv(const TVariant& b);
  void Mod(const TVariant& b);
  void RealDiv(const TVariant& b);
  void Shl(const TVariant& b);
  void Shr(const TVariant& b);
  void And(const TVariant& b);
  void Or(const TVariant& b);
  void Xor(const TVariant& b);
  void Not();
  void Neg();

  // Same kind and equal value (1 = 1.0 is false: the kinds differ).
  bool SameKindEquals(const TVariant& b) const;
  // Ordering after conversion: -1, 0, 1; false from `ok` when either side is
  // null (every ordering with null is false).
  int Compare(const TVariant& b, bool& ok) const;
  // What a conditional jump tests: the value compares equal to False
  // (False, 0, 0.0, unassigned, the texts "False" and "0").
  bool IsFalse() const;

 private:
  struct StrRep;
  struct ArrRep;
  bool Shared() const noexcept { return kind_ >= TVarKind::String; }
  void Retain() const noexcept {
    if (Shared()) RetainShared();
  }
  void Release() noexcept {
    if (Shared()) ReleaseShared();
  }
  void RetainShared() const noexcept;
  void ReleaseShared() noexcept;
  void SetString(std::string&& s);
  void ArithSlow(int op, const TVariant& b);

  TVarKind kind_;
  // Payloads are always written whole (8 bytes, the smaller kinds in the low
  // bytes, the byte order being little-endian), so that copying a value just
  // written reads it back from the store at once.
  union Payload {
    std::int32_t i;
    double d;
    bool b;
    std::uint64_t h;
    StrRep* s;
    ArrRep* a;
  } u_;
};

// Reads a text as a number the way the language's arithmetic does: blanks
// around, an optional sign, decimal digits as an integer when they fit 32 bits,
// otherwise a real with ',' or '.' as the decimal separator and an optional
// exponent. False when the text is no number.
bool ParseScriptNumber(std::string_view text, TVariant& out);
