#include "publish/engine/publish_run.h"

#include "platform/vcl/sysutils.h"

int TPublishRun::FontIndex(const std::string& name) {
  for (size_t i = 0; i < Fonts.size(); ++i)
    if (SameText(Fonts[i], name)) return static_cast<int>(i);
  Fonts.push_back(name);
  return static_cast<int>(Fonts.size() - 1);
}
