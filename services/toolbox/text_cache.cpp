#include "services/toolbox/text_cache.h"

std::string GetCachedText(const std::string&) { return ""; }

void PutCachedText(const std::string&, const std::string&) {}

void ClearTextCache() {}
