/*
 * Keeps the root in one function-local static string, empty until first set.
 */
#include "publish/engine/publication_root.h"

namespace {
std::string& Root() {
  static std::string root;
  return root;
}
}  // namespace

std::string PublicationRoot() { return Root(); }

void SetPublicationRoot(std::string_view folder) { Root() = std::string(folder); }
