#pragma once
// Host objects as scripts see them: a value of the object kind holds a handle,
// never an address. Every use goes through this table, which checks that the
// handle names a live object of the asked type, so a number, a freed object or
// a stale handle from an earlier run gives a script error instead of a crash.
//
// An object made by a script run ("adopted") belongs to that run and is freed
// when the run ends, unless the script freed it first. An object that belongs
// to the host or to another object ("borrowed", for instance the canvas of a
// bitmap) is never freed here; its handle dies with the run, or with the
// object it was borrowed from.
//
// Handles are never reused, so a handle kept in a value that outlives its run
// (the host-bound Result) cannot reach a later object. Main thread only.
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "script/engine/script_errors.h"
#include "script/engine/script_value.h"

class TScriptObjects {
 public:
  static TScriptObjects& Instance();

  // Takes ownership; the object is freed when the current run ends (or at
  // once by Free). Stored under the static type T: Get<T> must ask for T.
  // `parent`: an object whose freeing also frees this one (0 for none).
  template <class T>
  TVariant Adopt(std::unique_ptr<T> object, const TVariant& parent = TVariant()) {
    T* raw = object.release();
    return Insert(raw, typeid(T), [](void* p) { delete static_cast<T*>(p); }, ParentHandle(parent));
  }
  // A reference to an object owned elsewhere; valid until the current run
  // ends or `parent` is freed.
  template <class T>
  TVariant Borrow(T* object, const TVariant& parent = TVariant()) {
    return Insert(object, typeid(T), nullptr, ParentHandle(parent));
  }
  // The object of a value; EScriptError when the value holds no live object
  // of type T.
  template <class T>
  T* Get(const TVariant& value) const {
    return static_cast<T*>(Lookup(value, typeid(T)));
  }
  // True when the value holds a live object (of any type).
  bool IsLive(const TVariant& value) const;
  // Frees an adopted object (a borrowed one is only forgotten) and every
  // object depending on it. A value that holds no object is ignored, as
  // freeing nothing is; a dead handle raises EScriptError.
  void Free(const TVariant& value);

  // Run bookkeeping, called by the virtual machine.
  std::uint64_t BeginRun();
  void EndRun(std::uint64_t run);
  std::size_t LiveCount() const { return entries_.size(); }

 private:
  struct Entry {
    void* ptr = nullptr;
    const std::type_info* type = nullptr;
    void (*deleter)(void*) = nullptr;
    std::uint64_t parent = 0;
    std::uint64_t run = 0;
  };
  TVariant Insert(void* ptr, const std::type_info& type, void (*deleter)(void*), std::uint64_t parent);
  std::uint64_t ParentHandle(const TVariant& parent) const;
  void* Lookup(const TVariant& value, const std::type_info& type) const;
  void FreeHandle(std::uint64_t handle);

  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t nextHandle_ = 1;
  std::uint64_t nextRun_ = 1;
  std::vector<std::uint64_t> runs_;  // runs in progress, innermost last
};

// The two conversions natives use: an object made for the running script
// into a value (freed when the run ends), and a value back to its object
// (EScriptError when it holds no live object of type T).
template <class T>
TVariant ObjectToValue(std::unique_ptr<T> object) {
  return TScriptObjects::Instance().Adopt(std::move(object));
}
template <class T>
T* ValueToObject(const TVariant& value) {
  return TScriptObjects::Instance().Get<T>(value);
}
