/*
 * Swaps the text being compiled for included text and puts it back afterwards. BeginSharedContent
 * pushes the outer source on the state's text stack and records the scan position.
 * EndSharedContent pops the stack and returns that position, so each successful Begin must be
 * followed by one End. ProjectText resolves topic and global-page parameters; a plain name is read
 * from the project's shared-content file only by BeginSharedContent.
 */
#include "publish/engine/shared_content.h"

#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/glossary_links.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "topic/markup/topic_context.h"

namespace {
// A topic of this or another project, or a global page; `plain` is set when
// the parameter is none of these (a shared-content file's name).
std::string ProjectText(const std::string& parameter, bool& plain) {
  TTopicContext& context = DefaultTopicContext();
  plain = false;
  // A colon after the first character splits the parameter into project and title. Any colon at
  // all keeps the parameter from being taken as a file name.
  const std::size_t colon = parameter.find(':');
  if (colon != std::string::npos && colon > 0)
    return context.ReadProjectTopicTextByName(parameter.substr(0, colon), parameter.substr(colon + 1));
  // ":$Home" reads the global page "Home"; ":Intro" reads the topic "Intro", which gives empty
  // text when it cannot be read.
  if (colon == 0) {
    const std::string rest = parameter.substr(1);
    if (rest.starts_with('$')) return context.GetGlobalPageText(rest.substr(1));
    std::string text;
    return context.ReadTopicText(rest, text) ? text : std::string();
  }
  plain = true;
  return {};
}

// Splits at LF and drops one trailing CR from each line. "a\r\nb\n" gives {"a", "b"}: nothing is
// added after a final newline, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}
}  // namespace

bool BeginSharedContent(TCompileState& s, const std::string& parameter, std::size_t position) {
  s.Including = false;
  s.SavedPosition = position;
  s.SavedLength = s.Source.size();
  // The push comes first so that the failure path below can pop it and leave the stack as it was.
  s.TextStack.Push(s.Source);
  bool plain = false;
  std::string text = ProjectText(parameter, plain);
  // A shared-content file is named, never reached by a path from the text.
  const std::string name = Trim(parameter);
  // A name with a slash, backslash, colon or ".." is not looked up as a shared-content file.
  const bool bareName = name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
  if (plain && bareName) {
    const std::string path = DefaultTopicContext().GetModelFilePath(name);
    if (!path.empty() && FileExists(path)) {
      text = FileToText(path);
      s.RawText = Lines(text);
      s.ModelFile = true;
      s.ModelPath = path;
    }
  }
  // Empty text means failure even when the file exists, so an empty file is treated like a missing
  // one.
  if (text.empty()) {
    s.Source = s.TextStack.Pop();
    s.ModelFile = false;
    s.ModelPath.clear();
    return false;
  }
  s.Including = true;
  // The condition count at the start of the included text lets the caller tell which conditions
  // were opened inside it.
  s.SavedConditions = s.Conditions.size();
  s.Source = AddDefinitionLinks(text, s.Topic.Title);
  return true;
}

// Valid only after a BeginSharedContent that returned true; otherwise the pop takes a text this
// inclusion never pushed.
std::size_t EndSharedContent(TCompileState& s) {
  s.Including = false;
  s.ModelFile = false;
  s.ModelPath.clear();
  s.Source = s.TextStack.Pop();
  return s.SavedPosition;
}

// A plain name is ignored here, so a shared-content file name gives empty text; no topic title is
// passed to the glossary links.
std::string GetSharedContentText(const std::string& parameter) {
  bool plain = false;
  const std::string text = ProjectText(parameter, plain);
  return text.empty() ? text : AddDefinitionLinks(text);
}
