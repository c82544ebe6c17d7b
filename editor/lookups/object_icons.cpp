#include "editor/lookups/object_icons.h"

int ObjectKindToIconIndex(const std::string& kind) { return 26; }
