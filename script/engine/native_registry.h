#pragma once
// The native registry: the routines of the system that scripts call, by name,
// with their parameter shapes; the named constants that the scanner
// substitutes; and the host classes through which a script variable of a class
// type finds its methods. Filled once at start-up, before any script is
// compiled; read-only while scripts compile and run (RebindNative apart).
//
// Compiled programs refer to natives by their index in the sorted registry, so
// every change to the registry changes RegistryFingerprint(), which the
// compiled cache records to recognise programs made for another registry.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "script/engine/script_value.h"
#include "services/ini/string_lists.h"

class TBinProg;
struct TFunListItem;

// Parameter shapes.
enum : std::uint8_t {
  psValue = 0,     // any expression
  psVar = 1,       // a declared variable, written back after the call
  psNone = 2,      // only as the first byte: no parameters
  psArray = 3,     // an array constructor (element 0 = count)
  psAssigned = 4,  // last parameter of an indexed-property setter: ":=" value
};

// Kinds of entries.
enum : std::uint8_t { nkFunction = 0, nkProcedure = 1 };

inline constexpr int kMaxNativeParams = 20;
inline constexpr int kArgSlots = 21;

// What a native receives: the current object (the object of V for a call
// V.M, whatever the last current-object instruction set otherwise), its own
// entry, and the argument slots, of which the first ParamCount hold this
// call's arguments. Writing into a slot of a by-reference parameter changes
// the script's variable after the call.
struct TNativeCall {
  TBinProg* Program = nullptr;
  const TFunListItem* Entry = nullptr;
  TVariant Self;
  TVariant* Args = nullptr;  // kArgSlots values

  TVariant& Arg(int i) { return Args[i]; }
};

using TNativeRoutine = std::function<TVariant(TNativeCall&)>;

struct TFunListItem {
  std::string Key;        // the registered name upper-cased
  std::string ShortName;  // the text after the first "." as registered
  TNativeRoutine Routine;
  int ParamCount = 0;
  std::uint8_t Kind = nkFunction;
  std::vector<std::uint8_t> Shapes;
  bool IsProperty = false;
  bool IsSetter = false;
};

// Sorted by key, searched without regard to case; the list owns its items.
class TFunList : public TFastStringList {
 public:
  TFunList();
  TFunList(const TFunList&) = delete;
  TFunList& operator=(const TFunList&) = delete;

  using TFStringList::Find;
  // The entry of a name (any case), or nullptr.
  TFunListItem* Find(const std::string& name) const;
  int IndexOfEntry(const std::string& name) const;
  TFunListItem* Entry(int index) const { return ObjectPtr<TFunListItem>(index); }
  // Adds an entry; a name already present keeps its entry (the call is
  // ignored). `shapes` holds high + 1 bytes.
  void AddNative(const std::string& name, const std::string& shortName, TNativeRoutine routine, std::uint8_t kind,
                 bool isProperty, bool isSetter, const std::uint8_t* shapes, int high);

 private:
  std::vector<std::unique_ptr<TFunListItem>> owned_;
};

// The program-wide registries, made on first use.
TFunList& FunList();

// Registration (names upper-cased into keys; duplicates ignored silently).
void RegisterProcedure(const std::string& name, TNativeRoutine routine, std::initializer_list<std::uint8_t> shapes);
void RegisterFunction(const std::string& name, TNativeRoutine routine, std::initializer_list<std::uint8_t> shapes);
// Either kind (nkFunction, nkProcedure) with shapes held in a vector.
void RegisterNative(const std::string& name, TNativeRoutine routine, std::uint8_t kind,
                    const std::vector<std::uint8_t>& shapes);
void RegisterProperty(const std::string& name, TNativeRoutine getter, TNativeRoutine setter = nullptr);
void RegisterIndexedProperty(const std::string& name, int indexCount, TNativeRoutine getter,
                             TNativeRoutine setter = nullptr);
void RegisterConstant(const std::string& name, const TVariant& value);
void RebindNative(const std::string& name, TNativeRoutine routine);
// A class that script variables may be declared with, and its parent's name
// (known even when the parent itself is not registered).
void RegisterHostClass(const std::string& name, const std::string& parentName);

// Named constants, sorted by upper-cased name.
class TResConstList : public TFastStringList {
 public:
  TResConstList();
  int IndexOfConstant(const std::string& name) const;  // -1 when absent
  const TVariant& Value(int index) const { return values_[static_cast<std::size_t>(Objects(index))]; }
  void AddConstant(const std::string& name, const TVariant& value);

 private:
  std::vector<TVariant> values_;
};
TResConstList& ResConstList();

// The host class of a name, or false; `parent` gets its parent's name.
bool FindHostClass(const std::string& name, std::string& parent);

// Changes with every registration (natives, constants, host classes and
// host-bound variable sets).
std::uint64_t RegistryFingerprint();
void InvalidateRegistryFingerprint();
