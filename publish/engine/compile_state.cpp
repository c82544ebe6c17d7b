#include "publish/engine/compile_state.h"

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

bool FixedZoneFlag = false;
bool GlobalBlockFlag = false;
int ShownTopicKind = 0;

bool EvalCondition(const std::string& condition) {
  const std::string c = Trim(condition);
  return c.starts_with('!');
}

std::string IncludeScriptOrSource(const std::string& file, const std::string& parameters) {
  if (!FileExists(file)) return {};
  return FileToText(file);
}
