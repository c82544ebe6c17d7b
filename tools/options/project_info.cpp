#include "tools/options/project_info.h"

void ShowProjectInfo(QWidget*, const std::string&) {}
