#pragma once
// Shared libraries opened on first use rather than bound at start: libraries
// with many dependencies of their own (libvips, libcurl, libtidy, the
// metafile converter, the program's own browser and PDF modules) would
// otherwise cost every start for work that a run seldom does.
#include <string>

// One library, opened by name and searched for entry points by name. Once
// opened it stays loaded for the rest of the run: the entry points handed out
// and the library's global state live in it.
class TSharedLibrary {
 public:
  // Opens `file` (a name the loader searches for, or a path); false when it
  // cannot, LoaderError() then saying why.
  bool Open(const std::string& file);
  bool IsOpen() const { return Handle != nullptr; }
  // What the loader said about the last failure, in Windows-1252.
  const std::string& LoaderError() const { return Error; }
  // The entry point `name`; nullptr when the library is not open or lacks it.
  void* Symbol(const char* name) const;
  // Sets `entry` to the entry point `name` as its own type; false when absent.
  template <typename F>
  bool Find(const char* name, F& entry) const {
    entry = reinterpret_cast<F>(Symbol(name));
    return entry != nullptr;
  }

 private:
  void* Handle = nullptr;
  std::string Error;
};
