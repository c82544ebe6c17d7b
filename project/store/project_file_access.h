#pragma once
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "project/store/store_result.h"

class TTopicStore;

// The project file as the topic store checks, reads and writes it, and the
// window definitions the store takes from the project data. Each member calls
// the store's routine of that name; tests install stand-ins (SetProjectFileAccess).
class TProjectFileAccess {
 public:
  // An access to the active project's store.
  TProjectFileAccess() = default;
  // An access to that store's own routines.
  explicit TProjectFileAccess(TTopicStore* store) : store_(store) {}
  virtual ~TProjectFileAccess() = default;
  virtual TStoreResult ReadProjectFile(const std::string& fileName);
  virtual void WriteProjectFile(const std::string& fileName);
  virtual bool CheckProjectFile(const std::string& fileName, std::vector<int>& records);
  // The names of the project's windows, in slot order.
  virtual std::vector<std::string> WindowNames();
  // The colours of the fixed and scrolling zones of window slot `index` (0 to
  // 10; any other index is slot 0).
  virtual void WindowColours(int index, TColor& fixedZone, TColor& scrollingZone);

 protected:
  TTopicStore& Store();

 private:
  TTopicStore* store_ = nullptr;
};
