#include "publish/tidy/tidy_html.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/vcl/shared_library.h"
#include "project/object/vr_project.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {

// Every occurrence replaced in place (the shared routines, without a copy
// when there is nothing to replace).
void ReplaceIn(std::string& text, const std::string& from, const std::string& to) {
  if (!from.empty() && text.find(from) != std::string::npos) text = ::ReplaceAll(text, from, to);
}

// libtidy is loaded with the first page checked, not with the program: its
// thousands of relocations would otherwise be processed at every start. Only
// these entry points are used; the types come from its headers.
struct TTidyLibrary {
  decltype(&tidyCreate) create = nullptr;
  decltype(&tidyRelease) release = nullptr;
  decltype(&tidySetAppData) setAppData = nullptr;
  decltype(&tidyGetAppData) getAppData = nullptr;
  decltype(&tidySetMessageCallback) setMessageCallback = nullptr;
  decltype(&tidyGetMessageDoc) getMessageDoc = nullptr;
  decltype(&tidyGetMessageLevel) getMessageLevel = nullptr;
  decltype(&tidyGetMessage) getMessage = nullptr;
  decltype(&tidyGetMessageLine) getMessageLine = nullptr;
  decltype(&tidyGetMessageColumn) getMessageColumn = nullptr;
  decltype(&tidyLoadConfig) loadConfig = nullptr;
  decltype(&tidyOptSetValue) optSetValue = nullptr;
  decltype(&tidyOptSetInt) optSetInt = nullptr;
  decltype(&tidyOptSetBool) optSetBool = nullptr;
  decltype(&tidyOptCopyConfig) optCopyConfig = nullptr;
  decltype(&tidySetCharEncoding) setCharEncoding = nullptr;
  decltype(&tidyBufInit) bufInit = nullptr;
  decltype(&tidyBufAppend) bufAppend = nullptr;
  decltype(&tidyBufFree) bufFree = nullptr;
  decltype(&tidyParseBuffer) parseBuffer = nullptr;
  decltype(&tidyCleanAndRepair) cleanAndRepair = nullptr;
  decltype(&tidyErrorCount) errorCount = nullptr;
  decltype(&tidyWarningCount) warningCount = nullptr;
  decltype(&tidyAccessWarningCount) accessWarningCount = nullptr;
  decltype(&tidySaveBuffer) saveBuffer = nullptr;
  bool loaded = false;
};

TTidyLibrary LoadTidy() {
  TTidyLibrary t;
  TSharedLibrary library;
  if (!library.Open(VARNEL_TIDY_LIBRARY)) return t;
  t.loaded = library.Find("tidyCreate", t.create) && library.Find("tidyRelease", t.release) &&
             library.Find("tidySetAppData", t.setAppData) && library.Find("tidyGetAppData", t.getAppData) &&
             library.Find("tidySetMessageCallback", t.setMessageCallback) &&
             library.Find("tidyGetMessageDoc", t.getMessageDoc) &&
             library.Find("tidyGetMessageLevel", t.getMessageLevel) && library.Find("tidyGetMessage", t.getMessage) &&
             library.Find("tidyGetMessageLine", t.getMessageLine) &&
             library.Find("tidyGetMessageColumn", t.getMessageColumn) &&
             library.Find("tidyLoadConfig", t.loadConfig) && library.Find("tidyOptSetValue", t.optSetValue) &&
             library.Find("tidyOptSetInt", t.optSetInt) && library.Find("tidyOptSetBool", t.optSetBool) &&
             library.Find("tidyOptCopyConfig", t.optCopyConfig) &&
             library.Find("tidySetCharEncoding", t.setCharEncoding) && library.Find("tidyBufInit", t.bufInit) &&
             library.Find("tidyBufAppend", t.bufAppend) && library.Find("tidyBufFree", t.bufFree) &&
             library.Find("tidyParseBuffer", t.parseBuffer) &&
             library.Find("tidyCleanAndRepair", t.cleanAndRepair) && library.Find("tidyErrorCount", t.errorCount) &&
             library.Find("tidyWarningCount", t.warningCount) &&
             library.Find("tidyAccessWarningCount", t.accessWarningCount) &&
             library.Find("tidySaveBuffer", t.saveBuffer);
  return t;
}

// The library, loaded once; nullptr when it cannot be loaded (the check does
// not run then).
const TTidyLibrary* Tidy() {
  static const TTidyLibrary tidy = LoadTidy();
  return tidy.loaded ? &tidy : nullptr;
}

struct TReportedMessage {
  int Level = 0, Line = 0, Column = 0;
  std::string Text;
};

struct TReportData {
  const TTidyReportHandler* Handler;
  // Tidy met an error it cannot repair: its output is not the page.
  bool Fatal = false;
  // Where the messages are kept instead of handled (those of the option file).
  std::vector<TReportedMessage>* Kept = nullptr;
};

Bool TIDY_CALL ReportFilter(TidyMessage message) {
  // Called from inside the library, which is therefore loaded.
  const TTidyLibrary& tidy = *Tidy();
  auto* data = static_cast<TReportData*>(tidy.getAppData(tidy.getMessageDoc(message)));
  if (data && tidy.getMessageLevel(message) == TidyFatal) data->Fatal = true;
  if (data && (data->Kept || (data->Handler && *data->Handler))) {
    int level = 0;
    switch (tidy.getMessageLevel(message)) {
      case TidyInfo: level = 0; break;
      case TidyWarning: level = 1; break;
      case TidyConfig: level = 2; break;
      case TidyAccess: level = 3; break;
      case TidyError: level = 4; break;
      case TidyBadDocument: level = 5; break;
      case TidyFatal: level = 6; break;
      default: level = 0; break;
    }
    // The message alone: the line and column are given apart.
    const char* text = tidy.getMessage(message);
    if (data->Kept)
      data->Kept->push_back({level, tidy.getMessageLine(message), tidy.getMessageColumn(message), text ? text : ""});
    else
      (*data->Handler)(level, tidy.getMessageLine(message), tidy.getMessageColumn(message), text ? text : "");
  }
  return no;  // Tidy's own error output stays quiet
}

// The option file read once with the options set in code, kept as a
// document whose settings each page's document copies: reading and parsing
// the file for every page cost a publication more than a tenth of its time.
// The file is read again when its size or date changes (the author edits it
// between two runs). Its messages are kept and handed to each page's report,
// as when the file was read for the page.
class TTidySettings {
 public:
  ~TTidySettings() { Drop(); }
  // The document with the settings of `file`; nullptr when it cannot be made.
  TidyDoc For(const TTidyLibrary& tidy, const std::string& file) {
    std::error_code ec;
    const std::filesystem::path path = FsPath(file);
    const auto size = std::filesystem::file_size(path, ec);
    const auto date = ec ? std::filesystem::file_time_type() : std::filesystem::last_write_time(path, ec);
    if (ec) return nullptr;
    if (doc_ != nullptr && file == file_ && size == size_ && date == date_) return doc_;
    Drop();
    doc_ = tidy.create();
    TReportData data{nullptr};
    data.Kept = &messages_;
    tidy.setAppData(doc_, &data);
    tidy.setMessageCallback(doc_, ReportFilter);
    tidy.loadConfig(doc_, file.c_str());
    tidy.optSetValue(doc_, TidyIndentContent, "auto");
    tidy.optSetInt(doc_, TidyIndentSpaces, 2);
    tidy.optSetBool(doc_, TidyUpperCaseTags, no);
    tidy.optSetBool(doc_, TidyNumEntities, yes);
    tidy.optSetValue(doc_, TidyDoctype, "auto");
    tidy.optSetBool(doc_, TidyXhtmlOut, yes);
    tidy.optSetBool(doc_, TidyForceOutput, yes);
    tidy.optSetBool(doc_, TidyMark, no);
    tidy.setAppData(doc_, nullptr);
    tidy_ = &tidy;
    file_ = file;
    size_ = size;
    date_ = date;
    return doc_;
  }
  const std::vector<TReportedMessage>& Messages() const { return messages_; }

 private:
  void Drop() {
    if (doc_ != nullptr) tidy_->release(doc_);
    doc_ = nullptr;
    messages_.clear();
  }
  const TTidyLibrary* tidy_ = nullptr;
  TidyDoc doc_ = nullptr;
  std::string file_;
  std::uintmax_t size_ = 0;
  std::filesystem::file_time_type date_;
  std::vector<TReportedMessage> messages_;
};

TTidySettings& Settings() {
  static TTidySettings settings;
  return settings;
}

}  // namespace

std::string TidyOptionFile() {
  const std::string name = "tidy-standard-settings.txt";
  const std::string own = WorkFolder() + name;
  if (FileExists(own)) return own;
  // An installation keeps its data beside the program; only a portable one
  // has it in the work folder.
  if (const TkaskVrProject* project = VrProject(); project != nullptr && !project->ProgramFolder().empty()) {
    const std::string shipped = project->ProgramFolder() + name;
    if (FileExists(shipped)) return shipped;
  }
  return own;
}

std::string TidyReportLine(int level, int line, int column, const std::string& message) {
  // Tidy's own levels stop at 6; anything above is not a message of ours.
  if (level < 0 || level > 6) return std::string();
  static const char* const kinds[] = {"(Info) ",          "(avertissement) ", "(Configuration) ",
                                      "(accessibilit\xE9) ", "(erreur) ",        "(Bad Document) ",
                                      "(Fatal) "};
  char position[32];
  std::snprintf(position, sizeof position, "%05d:%05d ", line, column);
  return position + std::string(kinds[level]) + message;
}

bool TidyHtmlText(std::string& page, const std::string& docType, bool utf8, const std::string& optionFile,
                  const TTidyReportHandler& report, TTidyCounts& counts) {
  counts = TTidyCounts{};
  if (optionFile.empty() || !FileExists(optionFile)) return false;
  const TTidyLibrary* library = Tidy();
  if (library == nullptr) return false;
  const TTidyLibrary& tidy = *library;
  // An empty page is left empty: Tidy would write a whole skeleton document over it.
  const bool emptyPage = page.find_first_not_of(" \t\r\n") == std::string::npos;
  const bool pageHadDocType =
      page.find("<!DOCTYPE") != std::string::npos || page.find("<!doctype") != std::string::npos;
  const TidyDoc settings = Settings().For(tidy, optionFile);
  if (settings == nullptr) return false;
  if (report)
    for (const TReportedMessage& m : Settings().Messages()) report(m.Level, m.Line, m.Column, m.Text);
  TidyDoc doc = tidy.create();
  TReportData data{&report};
  tidy.setAppData(doc, &data);
  tidy.setMessageCallback(doc, ReportFilter);
  TidyBuffer output;
  tidy.bufInit(&output);
  tidy.optCopyConfig(doc, settings);
  // The page is read and written in the encoding it was written in: web
  // pages in UTF-8, HTML Help pages in Windows-1252.
  tidy.setCharEncoding(doc, utf8 ? "utf8" : "win1252");
  TidyBuffer input;
  tidy.bufInit(&input);
  tidy.bufAppend(&input, page.data(), static_cast<uint>(page.size()));
  const int status = tidy.parseBuffer(doc, &input);
  if (status >= 0) tidy.cleanAndRepair(doc);
  counts.Errors = tidy.errorCount(doc);
  counts.Warnings = tidy.warningCount(doc);
  counts.Accessibility = tidy.accessWarningCount(doc);
  // A page Tidy could not read through, or gave nothing back for, keeps its
  // content: writing Tidy's partial output over it would lose the page.
  if (status >= 0 && !data.Fatal && !emptyPage && tidy.saveBuffer(doc, &output) >= 0 && output.bp != nullptr &&
      output.size > 0) {
    std::string text(reinterpret_cast<const char*>(output.bp), output.size);
    ReplaceIn(text, "</blockquote><br />", "</blockquote>");
    // "[°°]" protects numeric references while Tidy runs.
    ReplaceIn(text, utf8 ? std::string("[\xC2\xB0\xC2\xB0]") : std::string("[\xB0\xB0]"), "&#");
    if (!docType.empty()) {
      const std::size_t open = text.find("<!DOCTYPE");
      if (open == std::string::npos || !pageHadDocType) {
        // Tidy puts a doctype of its own in front of a page that had none:
        // the page's intended one takes its place.
        if (open != std::string::npos) {
          const std::size_t close = text.find('>', open);
          std::size_t next = close == std::string::npos ? text.size() : close + 1;
          while (next < text.size() && (text[next] == '\r' || text[next] == '\n')) ++next;
          text.erase(open, next - open);
        }
        text = docType + "\r\n" + text;
      } else {
        // Only a declaration that ends with the DTD's address is replaced: an
        // HTML 5 doctype stays, and a "dtd\">" further in the page is text.
        const std::size_t close = text.find('>', open);
        if (close != std::string::npos && close >= 4 && text.compare(close - 4, 5, "dtd\">") == 0) {
          text.replace(open, close + 1 - open, docType);
        }
      }
    }
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) page = std::move(text);
  }
  tidy.bufFree(&input);
  tidy.bufFree(&output);
  tidy.release(doc);
  return true;
}

bool TidyHtmlFile(const std::string& file, const std::string& docType, bool utf8, const std::string& optionFile,
                  const TTidyReportHandler& report, TTidyCounts& counts) {
  counts = TTidyCounts{};
  if (optionFile.empty() || !FileExists(optionFile) || !FileExists(file)) return false;
  std::string page;
  try {
    page = ReadFileBytes(file);
  } catch (const std::exception&) {
    return false;
  }
  const std::string before = page;
  if (!TidyHtmlText(page, docType, utf8, optionFile, report, counts)) return false;
  if (page != before) {
    try {
      WriteFileAtomic(file, page);
    } catch (const std::exception&) {
      // The page keeps its content.
    }
  }
  return true;
}
