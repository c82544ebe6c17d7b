#include "publish/engine/compile_state.h"

#include "platform/vcl/sysutils.h"

bool FixedZoneFlag = false;
bool GlobalBlockFlag = false;
int ShownTopicKind = 0;

bool EvalCondition(const std::string& condition) {
  const std::string c = Trim(condition);
  return c.starts_with('!');
}
