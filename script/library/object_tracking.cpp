// Debug-mode bookkeeping of the objects scripts make (string lists, fonts,
// bitmaps): what a run leaves behind is named in the compile log.
#include <algorithm>

#include "project/object/vr_project.h"
#include "publish/engine/compile_state.h"
#include "script/library/list_objects.h"

namespace {

// Keeps, while tracking is on, a list of the objects scripts make, each by raw handle and class
// name. A run takes a mark from BeginScriptObjectTracking, the list's size then.
// ForgetTrackedObject takes freed objects out, every entry with that handle.
// EndScriptObjectTracking turns each entry still past the mark into a line and cuts the list back
// to the mark.
struct TTracked {
  std::uint64_t handle;
  const char* className;
};
std::vector<TTracked>& Tracked() {
  static std::vector<TTracked> tracked;
  return tracked;
}
// -1 follows the debug mode of the compile state or project; 0 forces tracking off, any other
// value on.
int forced = -1;

}  // namespace

bool ObjectTrackingOn() {
  if (forced >= 0) return forced != 0;
  if (ActiveCompileState().DebugMode) return true;
  const TkaskVrProject* project = VrProject();
  return project != nullptr && project->DebugMode;
}

void SetObjectTrackingForTests(int on) { forced = on; }

void TrackObject(const TVariant& object, const char* className) {
  if (ObjectTrackingOn() && object.IsObject()) Tracked().push_back({object.RawHandle(), className});
}

void ForgetTrackedObject(const TVariant& object) {
  if (!object.IsObject()) return;
  auto& t = Tracked();
  t.erase(std::remove_if(t.begin(), t.end(), [&](const TTracked& e) { return e.handle == object.RawHandle(); }),
          t.end());
}

std::size_t BeginScriptObjectTracking() { return Tracked().size(); }

std::vector<std::string> EndScriptObjectTracking(std::size_t mark, const std::string& script) {
  auto& t = Tracked();
  std::vector<std::string> lines;
  // Forgetting objects tracked before the mark can shrink the list below it; clamping keeps the
  // loop and resize in range.
  if (mark > t.size()) mark = t.size();
  if (t.size() > mark) lines.push_back(script + " leak memory");
  for (std::size_t i = mark; i < t.size(); ++i) lines.push_back(std::string(t[i].className) + " free by " + script);
  t.resize(mark);
  return lines;
}
