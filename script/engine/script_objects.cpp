/*
 * Keeps the table of host objects that scripts reach by handle. Insert gives each object a new
 * handle and ties it to the innermost run in progress. Lookup and IsLive check handles against the
 * table. FreeHandle removes an entry, frees its dependants first and then calls the deleter.
 * BeginRun and EndRun bracket runs, and EndRun frees what was made during its run.
 */
#include "script/engine/script_objects.h"

#include <algorithm>
#include <vector>

#include "services/text/encoding.h"

TScriptObjects& TScriptObjects::Instance() {
  // One table for the process, built on first use.
  static TScriptObjects table;
  return table;
}

TVariant TScriptObjects::Insert(void* ptr, const std::type_info& type, void (*deleter)(void*), std::uint64_t parent) {
  if (ptr == nullptr) return TVariant::Int(0);  // no object: what a script compares with Nil
  // Handles start at 1 and only grow, so 0 never names an object.
  std::uint64_t h = nextHandle_++;
  Entry e;
  e.ptr = ptr;
  e.type = &type;
  e.deleter = deleter;
  e.parent = parent;
  // Outside any run the object lives until freed by its owner's code.
  e.run = runs_.empty() ? 0 : runs_.back();
  entries_.emplace(h, e);
  return TVariant::ObjectHandle(h);
}

std::uint64_t TScriptObjects::ParentHandle(const TVariant& parent) const {
  if (!parent.IsObject()) return 0;
  // A dead parent is refused, so no object can depend on a handle that is already gone.
  if (entries_.find(parent.RawHandle()) == entries_.end()) throw EScriptError("Objet libéré ou non assigné"_a);
  return parent.RawHandle();
}

void* TScriptObjects::Lookup(const TVariant& value, const std::type_info& type) const {
  if (!value.IsObject()) throw EScriptError("Objet non assigné"_a);
  auto it = entries_.find(value.RawHandle());
  if (it == entries_.end()) throw EScriptError("Objet libéré ou non assigné"_a);
  // The type must match exactly: an object stored as a derived class is not found by asking for
  // its base.
  if (*it->second.type != type) throw EScriptError("Type d'objet incorrect"_a);
  return it->second.ptr;
}

bool TScriptObjects::IsLive(const TVariant& value) const {
  return value.IsObject() && entries_.find(value.RawHandle()) != entries_.end();
}

void TScriptObjects::Free(const TVariant& value) {
  if (!value.IsObject()) return;
  if (entries_.find(value.RawHandle()) == entries_.end()) throw EScriptError("Objet déjà libéré"_a);
  FreeHandle(value.RawHandle());
}

void TScriptObjects::FreeHandle(std::uint64_t handle) {
  auto it = entries_.find(handle);
  if (it == entries_.end()) return;
  Entry e = it->second;
  // The entry leaves the table before the recursion, so a second FreeHandle on it returns at once.
  entries_.erase(it);
  // Dependants first: they may point into the object.
  std::vector<std::uint64_t> children;
  // Children are collected first because the recursive frees erase from the map being walked.
  for (const auto& [h, child] : entries_)
    if (child.parent == handle) children.push_back(h);
  for (std::uint64_t c : children) FreeHandle(c);
  // Borrowed entries have no deleter: only the handle is dropped.
  if (e.deleter) e.deleter(e.ptr);
}

std::uint64_t TScriptObjects::BeginRun() {
  std::uint64_t run = nextRun_++;
  runs_.push_back(run);
  return run;
}

void TScriptObjects::EndRun(std::uint64_t run) {
  // The run is removed wherever it sits, not only when it is the innermost.
  auto pos = std::find(runs_.begin(), runs_.end(), run);
  if (pos != runs_.end()) runs_.erase(pos);
  std::vector<std::uint64_t> mine;
  for (const auto& [h, e] : entries_)
    if (e.run == run) mine.push_back(h);
  // Newest first, so an object goes before the objects it was made from.
  std::sort(mine.rbegin(), mine.rend());
  // A handle already freed as another object's dependant is simply skipped by FreeHandle.
  for (std::uint64_t h : mine) FreeHandle(h);
}
