#include "services/toolbox/page_names.h"

std::string GetTopicHtmlFileNameByIndex(int) { return std::string(); }
