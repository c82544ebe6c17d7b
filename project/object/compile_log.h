#pragma once
// The compile log (an HTML page per project, written topic by topic during a
// publication in debug mode) and the error log of the validation.
//
// Stand-in: the log keeps its extra style rules and drops entries, as no
// section is ever open; no page of "LOG.VRN" is written or shown.
#include <string>
#include <vector>

class TLog {
 public:
  // Empties the sections and the page.
  void Clear() { ExtraCss.clear(); }
  // The rules added after the base style of the page (script icons, error icon).
  void SetExtraCss(const std::string& text) { ExtraCss = text; }
  std::string ExtraCss;
  // Entries of the open section; nothing outside a section.
  void AddTopicError(const std::string&, int) {}
  void AddComponentEntry(const std::string&, int) {}
  void AddScriptInfo(const std::string&, int) {}
  void AddScriptError(const std::string&, int) {}
  // Hides or shows the log's viewer in the main window.
  void SetViewerVisible(bool visible) { ViewerVisible = visible; }
  bool ViewerVisible = false;
};

struct TVrError {
  int Kind = 0;
  int Column = 0;
  int Line = 0;
  std::string Message;
  std::string Topic;
};

class TVrErrorLog {
 public:
  void AddError(int kind, const std::string& topic, int line, int column, const std::string& message) {
    errors_.push_back({kind, column, line, message, topic});
  }
  int Count() const { return static_cast<int>(errors_.size()); }
  // Nothing out of range.
  const TVrError* Get(int index) const {
    return index >= 0 && index < Count() ? &errors_[static_cast<std::size_t>(index)] : nullptr;
  }
  void Clear() { errors_.clear(); }

 private:
  std::vector<TVrError> errors_;
};
