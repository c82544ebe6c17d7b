#include "publish/engine/glossary_links.h"

std::string AddDefinitionLinks(const std::string& text) { return text; }
