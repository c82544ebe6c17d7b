/*
 * Holds the process-wide registries that the compiler resolves names against: native routines in a
 * sorted, upper-cased TFunList, named constants in TResConstList, and host classes with their
 * parents. Together with the host variable sets, they feed one cached fingerprint. Each successful
 * addition clears the cache, and RegistryFingerprint rebuilds it by hashing all four registries in
 * a fixed order. The Register helpers turn a shape list into a TFunListItem, and properties add a
 * second entry for their setter under a suffixed name.
 */
#include "script/engine/native_registry.h"

#include <algorithm>
#include <map>

#include "script/engine/host_variables.h"
#include "script/engine/script_errors.h"

namespace {

std::uint64_t& CachedFingerprint() {
  static std::uint64_t value = 0;
  return value;
}

std::map<std::string, std::string>& HostClasses() {
  static std::map<std::string, std::string> classes;
  return classes;
}

// Each byte is xored in and then multiplied by the prime. A closing 0xFF ends each string, so
// ("AB","C") and ("A","BC") hash differently.
void Mix(std::uint64_t& h, std::string_view bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  h ^= 0xFF;
  h *= 1099511628211ull;
}

// "Form.Caption" gives "Caption", and a name without a dot is kept whole.
std::string ShortNameOf(const std::string& name) {
  std::size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

void Register(const std::string& name, TNativeRoutine routine, std::uint8_t kind, bool prop, bool setter,
              const std::vector<std::uint8_t>& shapes) {
  // An empty list becomes {psNone}, which gives high 0 and, in AddNative, a routine with no
  // parameters.
  std::vector<std::uint8_t> s = shapes.empty() ? std::vector<std::uint8_t>{psNone} : shapes;
  FunList().AddNative(name, ShortNameOf(name), std::move(routine), kind, prop, setter, s.data(),
                      static_cast<int>(s.size()) - 1);
}

}  // namespace

// ---------------------------------------------------------------- TFunList
TFunList::TFunList() {
  SetSorted(true);
  Duplicates = TDuplicates::dupIgnore;
}

int TFunList::IndexOfEntry(const std::string& name) const {
  int at;
  return TFStringList::Find(AnsiUpperCase(name), at) ? at : -1;
}

TFunListItem* TFunList::Find(const std::string& name) const {
  int at = IndexOfEntry(name);
  return at < 0 ? nullptr : Entry(at);
}

void TFunList::AddNative(const std::string& name, const std::string& shortName, TNativeRoutine routine,
                         std::uint8_t kind, bool isProperty, bool isSetter, const std::uint8_t* shapes, int high) {
  std::string key = AnsiUpperCase(name);
  int at;
  // The first registration of a name wins, and a later one is dropped silently; RebindNative is
  // the way to replace a routine.
  if (TFStringList::Find(key, at)) return;
  auto item = std::make_unique<TFunListItem>();
  item->Key = key;
  item->ShortName = shortName;
  item->Routine = std::move(routine);
  item->Kind = kind;
  item->IsProperty = isProperty;
  item->IsSetter = isSetter;
  // A leading psNone means no parameters, whatever follows. Otherwise {psValue, psValue} with high
  // 1 gives ParamCount 2 and both shapes.
  if (high >= 0 && shapes[0] == psNone) {
    item->ParamCount = 0;
  } else {
    item->ParamCount = std::min(kMaxNativeParams, high + 1);
    for (int k = 0; k <= std::min(high, kMaxNativeParams); ++k) item->Shapes.push_back(shapes[k]);
  }
  // The item is moved into owned_ only after AddObject succeeds, so a failed add frees it on the
  // throw.
  try {
    AddObject(key, item.get());
  } catch (const Exception&) {
    throw Exception(Format("Function %s is already defined", name.c_str()));
  }
  owned_.push_back(std::move(item));
  InvalidateRegistryFingerprint();
}

TFunList& FunList() {
  static TFunList list;
  return list;
}

void RegisterProcedure(const std::string& name, TNativeRoutine routine, std::initializer_list<std::uint8_t> shapes) {
  Register(name, std::move(routine), nkProcedure, false, false, shapes);
}

void RegisterFunction(const std::string& name, TNativeRoutine routine, std::initializer_list<std::uint8_t> shapes) {
  Register(name, std::move(routine), nkFunction, false, false, shapes);
}

void RegisterNative(const std::string& name, TNativeRoutine routine, std::uint8_t kind,
                    const std::vector<std::uint8_t>& shapes) {
  Register(name, std::move(routine), kind, false, false, shapes);
}

void RegisterProperty(const std::string& name, TNativeRoutine getter, TNativeRoutine setter) {
  // A getter takes no parameters; a setter goes in as name+"_SET" with one value parameter.
  Register(name, std::move(getter), nkFunction, true, false, {psNone});
  if (setter) Register(name + "_SET", std::move(setter), nkFunction, true, true, {psValue});
}

void RegisterIndexedProperty(const std::string& name, int indexCount, TNativeRoutine getter, TNativeRoutine setter) {
  // The clamp leaves room for the setter's extra psAssigned shape. For example, 2 gives the getter
  // {psValue, psValue} and name+"_VET" {psValue, psValue, psAssigned}.
  indexCount = std::clamp(indexCount, 0, kMaxNativeParams - 1);
  std::vector<std::uint8_t> shapes(static_cast<std::size_t>(indexCount), psValue);
  Register(name, std::move(getter), nkFunction, true, false, shapes);
  if (setter) {
    shapes.push_back(psAssigned);
    Register(name + "_VET", std::move(setter), nkFunction, true, true, shapes);
  }
}

void RebindNative(const std::string& name, TNativeRoutine routine) {
  // Unknown names are ignored, and the fingerprint is kept because the shapes do not change.
  if (TFunListItem* e = FunList().Find(name)) e->Routine = std::move(routine);
}

void RegisterHostClass(const std::string& name, const std::string& parentName) {
  auto& classes = HostClasses();
  std::string key = AnsiUpperCase(name);
  // The first registration keeps its parent.
  if (classes.count(key)) return;
  classes[key] = AnsiUpperCase(parentName);
  InvalidateRegistryFingerprint();
}

bool FindHostClass(const std::string& name, std::string& parent) {
  auto& classes = HostClasses();
  auto it = classes.find(AnsiUpperCase(name));
  if (it == classes.end()) return false;
  parent = it->second;
  return true;
}

// ---------------------------------------------------------------- constants
TResConstList::TResConstList() {
  SetSorted(true);
  Duplicates = TDuplicates::dupIgnore;
}

int TResConstList::IndexOfConstant(const std::string& name) const {
  int at;
  return Find(AnsiUpperCase(name), at) ? at : -1;
}

void TResConstList::AddConstant(const std::string& name, const TVariant& value) {
  std::string key = AnsiUpperCase(name);
  int at;
  // Duplicates are ignored; otherwise the value's index in values_ is stored as the entry's
  // object.
  if (Find(key, at)) return;
  values_.push_back(value);
  AddObject(key, static_cast<std::intptr_t>(values_.size() - 1));
  InvalidateRegistryFingerprint();
}

TResConstList& ResConstList() {
  static TResConstList list;
  return list;
}

void RegisterConstant(const std::string& name, const TVariant& value) { ResConstList().AddConstant(name, value); }

// ---------------------------------------------------------------- fingerprint
void InvalidateRegistryFingerprint() { CachedFingerprint() = 0; }

std::uint64_t RegistryFingerprint() {
  std::uint64_t& cached = CachedFingerprint();
  // 0 marks "not computed", which is why a hash of 0 is turned into 1 further down.
  if (cached != 0) return cached;
  std::uint64_t h = 14695981039346656037ull;
  const TFunList& funs = FunList();
  for (int i = 0; i < funs.Count(); ++i) {
    const TFunListItem* e = funs.Entry(i);
    Mix(h, e->Key);
    std::string shape;
    // Kind and ParamCount each go in as one byte, followed by the shapes.
    shape += static_cast<char>(e->Kind);
    shape += static_cast<char>(e->ParamCount);
    for (std::uint8_t s : e->Shapes) shape += static_cast<char>(s);
    Mix(h, shape);
  }
  // Section markers keep an entry of one registry from hashing like an entry of the next.
  Mix(h, "#constants");
  const TResConstList& consts = ResConstList();
  for (int i = 0; i < consts.Count(); ++i) {
    Mix(h, consts[i]);
    const TVariant& v = consts.Value(i);
    Mix(h, v.KindName());
    // Arrays and objects add only their kind name; other values also add their text.
    Mix(h, v.IsArray() || v.IsObject() ? std::string() : v.ToString());
  }
  Mix(h, "#classes");
  for (const auto& [name, parent] : HostClasses()) {
    Mix(h, name);
    Mix(h, parent);
  }
  Mix(h, "#variables");
  // Only the set names enter the hash, in registration order.
  for (const std::string& set : HostVariableSetNames()) Mix(h, set);
  if (h == 0) h = 1;
  cached = h;
  return h;
}
