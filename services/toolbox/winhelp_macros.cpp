#include "services/toolbox/winhelp_macros.h"

#include <algorithm>

std::string ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle) {
  std::size_t start = std::string::npos;
  for (const char* scheme : {"http:", "https:", "mailto:"}) start = std::min(start, macro.find(scheme));
  if (start == std::string::npos) return {};
  const std::size_t end = macro.find_first_of("\"'),", start);
  return macro.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
