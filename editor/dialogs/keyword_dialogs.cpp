#include "editor/dialogs/keyword_dialogs.h"

std::string EditKeywords(QWidget*, const std::string&) { return {}; }
