#include "platform/vcl/shared_library.h"

#include <dlfcn.h>

#include "services/text/encoding.h"

bool TSharedLibrary::Open(const std::string& file) {
  // Local binding: the library's symbols must not stand in for those of
  // another library the program uses under the same names.
  Handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (Handle != nullptr) {
    Error.clear();
    return true;
  }
  const char* reason = dlerror();
  Error = Utf8ToAnsi(reason != nullptr ? reason : file.c_str());
  return false;
}

void* TSharedLibrary::Symbol(const char* name) const { return Handle != nullptr ? dlsym(Handle, name) : nullptr; }
