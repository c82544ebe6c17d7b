#include "services/toolbox/page_names.h"

int GetTopicNumber(const std::string&) { return -1; }
std::string GetTopicHtmlFileNameByIndex(int) { return {}; }
std::string GetTopicSinglePageName(int) { return {}; }
std::string GetTopicHtmlFileName(const std::string&) { return {}; }
std::string GetOtherProjectTopicFileName(const std::string&, const std::string&) { return {}; }
std::string GetTopicTitlePageName(const std::string&) { return {}; }
void ClearTopicPageNames() {}
std::string GetLanguageOutputPrefix() { return {}; }
void PrepareOutputFolder() {}
const std::string& OutputFolder() { static const std::string none; return none; }
long long GifMaxBytes() { return 15 * 1024; }
