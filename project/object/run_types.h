#pragma once
// The small types that the project object keeps for publication runs and
// pictures: a line of the run's outline, the web-help style values and the
// picture-size cache.
#include <string>
#include <unordered_map>

#include "services/ini/string_lists.h"

// One line of the topic tree for the current run.
struct TRecordTopic {
  std::string Title;
  int Level = 0;
  int RecordNumber = -1;
};

// The web-help style values, kept in the project object's in-memory values
// (not owned), encoded as the project variables are.
class TVrCompilation {
 public:
  explicit TVrCompilation(TFastStringList* values) : values_(values) {}
  std::string GetStyle(const std::string& name) const;
  void SetStyle(const std::string& name, const std::string& value);
  // The web help style block: the expandable-list script and a style element
  // with one rule per style set; "" when none is set.
  std::string GetWebHelpStyles() const;

 private:
  TFastStringList* values_;
};

// The sizes of the pictures looked up so far, by file name, so that a
// picture used by many topics is measured once per run.
class TImageInfo {
 public:
  struct TImageData {
    int Width = 0;
    int Height = 0;
  };
  // The size of a picture file, measured on first use (GetImageFileSize);
  // false when it cannot be read (and nothing is kept, so a file that appears
  // later is measured then).
  bool GetSize(const std::string& fileName, int& width, int& height);
  void Clear() { sizes_.clear(); }
  int Count() const { return static_cast<int>(sizes_.size()); }

 private:
  std::unordered_map<std::string, TImageData> sizes_;
};
