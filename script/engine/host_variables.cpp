/*
 * Keeps one process-wide list of host variable sets, each a name with lookup, read and write
 * callbacks. Registering a set under an existing upper-cased name replaces it in place, so its
 * index stays the same. Removing a set erases it, and every later set moves down one index.
 * Compile-time lookup gives a set index and an identifier, and run-time reads and writes check
 * that index against the list as it is then.
 */
#include "script/engine/host_variables.h"

#include "script/engine/native_registry.h"
#include "script/engine/script_errors.h"
#include "services/text/encoding.h"

namespace {

struct TDynaVarItem {
  std::string name;
  bool ownHost = false;
  const void* host = nullptr;
  TVarRead read;
  TVarWrite write;
  TVarLookup lookup;
};

std::vector<TDynaVarItem>& Sets() {
  static std::vector<TDynaVarItem> sets;
  return sets;
}

const TDynaVarItem& SetAt(int index) {
  auto& sets = Sets();
  // An index taken before a removal may now be past the end, or may name a different set.
  if (index < 0 || index >= static_cast<int>(sets.size()))
    throw EScriptError(Format("Variable hôte inconnue (jeu %d)"_a.c_str(), index));
  return sets[static_cast<std::size_t>(index)];
}

}  // namespace

void RegisterVariableSet(const std::string& name, bool ownHost, const void* host, TVarRead read, TVarWrite write,
                         TVarLookup lookup) {
  TDynaVarItem item{AnsiUpperCase(name), ownHost, host, std::move(read), std::move(write), std::move(lookup)};
  for (auto& s : Sets()) {
    if (s.name == item.name) {
      s = std::move(item);
      return;
    }
  }
  Sets().push_back(std::move(item));
  InvalidateRegistryFingerprint();
}

void UnregisterVariableSet(const std::string& name) {
  auto& sets = Sets();
  std::string key = AnsiUpperCase(name);
  for (auto it = sets.begin(); it != sets.end(); ++it) {
    if (it->name == key) {
      sets.erase(it);
      InvalidateRegistryFingerprint();
      return;
    }
  }
}

bool FindHostVariable(const std::string& name, const void* host, int& setIndex, int& id) {
  auto& sets = Sets();
  // Searching backwards lets a later set shadow an earlier set that answers the same name.
  for (int i = static_cast<int>(sets.size()) - 1; i >= 0; --i) {
    const TDynaVarItem& s = sets[static_cast<std::size_t>(i)];
    // Sets without ownHost answer for every host, including a null one.
    if (s.ownHost && s.host != host) continue;
    if (!s.lookup) continue;
    int found = s.lookup(name);
    if (found != -1) {
      setIndex = i;
      id = found;
      return true;
    }
  }
  return false;
}

int HostVariableSetCount() { return static_cast<int>(Sets().size()); }

std::vector<std::string> HostVariableSetNames() {
  std::vector<std::string> names;
  for (const auto& s : Sets()) names.push_back(s.name);
  return names;
}

TVariant ReadHostVariable(int setIndex, int id) {
  const TDynaVarItem& s = SetAt(setIndex);
  // A set without a read callback reads as an empty TVariant.
  return s.read ? s.read(id) : TVariant();
}

void WriteHostVariable(int setIndex, int id, const TVariant& value) {
  const TDynaVarItem& s = SetAt(setIndex);
  if (s.write) s.write(id, value);
}

TVariant& InternalResult() {
  static TVariant result;
  return result;
}

void RegisterInternalVariables() {
  // Later calls do nothing, so the set is registered once per process.
  static bool done = false;
  if (done) return;
  done = true;
  RegisterVariableSet(
      "__InternalVar", false, nullptr, [](int id) { return id == 0 ? InternalResult() : TVariant(); },
      [](int id, const TVariant& v) {
        // Only identifier 0 ("Result", matched case-insensitively by the lookup) is stored; writes
        // to other identifiers are dropped.
        if (id == 0) InternalResult() = v;
      },
      [](const std::string& name) { return SameText(name, "Result") ? 0 : -1; });
}
