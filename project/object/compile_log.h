#pragma once
// The compile log and the error log of the validation.
//
// In debug mode a publication writes an HTML page, "LOG.VRN/<project>.htm"
// beside the project file, recording topic by topic what was generated, how
// long it took and what went wrong, and ending with a summary and links to
// the topics in error. The page on disk is complete after every topic (it
// ends with the "endlog" anchor), yet each topic costs only its own bytes:
// the new section is written over the old closing, which follows it again.
// The main window shows the page in its log panel through a TLogViewer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"

// What shows the log page. The default shows nothing (no window, or the
// browser could not be made); the main window installs one over its log panel.
class TLogViewer {
 public:
  virtual ~TLogViewer() = default;
  // Shows or hides the viewer; a viewer that cannot be made stays disabled.
  virtual void SetVisible(bool visible) {}
  virtual bool IsVisible() const { return false; }
  // Opens (or reloads) the page file.
  virtual void Navigate(const std::string& file) {}
  virtual bool IsBusy() const { return false; }
  // The page printed through the print dialog.
  virtual void Print() {}
  // The save dialog ("htm", in `folder`); empty when cancelled.
  virtual std::string AskSaveFile(const std::string& folder) { return {}; }
};

struct TLogEntry {
  std::uint8_t Kind = 0;  // 0 text, 1 topic error, 2 component, 3 script information, 4 script error
  std::string Text;
  int Number = 0;         // kind 2: milliseconds; kind 4: line in the script
};

struct TLogTopic {
  std::string Name;
  std::vector<TLogEntry> Entries;
  long long ElapsedMs = 0;
};

class TLog {
 public:
  TLog();
  ~TLog();
  TLog(const TLog&) = delete;
  TLog& operator=(const TLog&) = delete;

  // The viewer the page is shown in (owned); nullptr puts the default back.
  void SetViewer(std::unique_ptr<TLogViewer> viewer);
  TLogViewer& Viewer() { return *viewer_; }

  // Empties the sections and the page.
  void Clear();
  // The style element: the base CSS, then `text` (the project's script icons).
  void SetExtraCss(const std::string& text);
  static std::string GetBaseCss();
  // Starts the page of the project file `projectFile` and writes it.
  void StartLog(const std::string& projectFile);
  // Opens a section; the entries below go to it.
  void BeginTopic(const std::string& title);
  // Entries of the open section; nothing outside a section; an entry equal to
  // the section's last one is not added again.
  void AddTopicError(const std::string& text, int number = 0);
  void AddComponentEntry(const std::string& text, int ms);
  void AddScriptInfo(const std::string& text, int number = 0);
  void AddScriptError(const std::string& text, int line);
  // Closes the section, adds it to the page and writes the page.
  void EndTopic();
  // The summary: output kind, count, times, slowest topic, error list.
  void FinishLog();
  // The page with its closing to the page file; write errors are ignored.
  void WriteLogFile();
  // The viewer, when visible, shows the page file (at most every 500 ms
  // unless `now`).
  void ShowLogFile(bool now = false);
  // The page with its closing to a file the author chooses.
  void SaveLogAs();
  void PrintLog();
  // Hides or shows the log's viewer in the main window.
  void SetViewerVisible(bool visible);

  // The page file: LogFolder + LogName + ".htm".
  std::string PageFile() const { return LogFolder + LogName + ".htm"; }
  // The page text as written: the page and its closing.
  std::string PageText() const;
  // Bytes written to the page file since StartLog (for the benchmark).
  std::uint64_t BytesWritten() const { return bytesWritten_; }

  std::vector<TLogTopic> Sections;
  TLogTopic* CurrentSection = nullptr;
  std::uint64_t RunStartTick = 0, TopicStartTick = 0;
  long long TotalMs = 0;
  TDateTime StartTime = 0;
  std::string Page;
  std::string LogFolder;
  std::string LogName;
  std::string StyleBlock;
  std::string ExtraCss;  // the rules given after the base CSS
  std::string OutputKind;

 private:
  void AddEntry(std::uint8_t kind, const std::string& text, int number);
  std::string SectionEntries(const TLogTopic& section) const;

  std::unique_ptr<TLogViewer> viewer_;
  // The part of Page already on disk, followed there by the closing; -1 when
  // the file must be written whole.
  std::int64_t pageOnDisk_ = -1;
  TGrowingFile pageFile_;  // the page file while its writes grow it
  std::uint64_t lastShowTick_ = 0;
  std::uint64_t bytesWritten_ = 0;
};

struct TVrError {
  int Kind = 0;  // 0 for an error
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
