/*
 * Replaces "[#...]" field codes with values read through FieldContext(), which is the installed
 * TFieldContext or a default that answers as when no project is open. Substitute scans the text
 * and dispatches on the first character of each field to a variable lookup, a file size or date, a
 * database cell, or a numbered field. In the editor form it wraps most values in spans that carry
 * the field code. During an RSS run, a TRssPosition moves the current topic for the length of one
 * Substitute call, so every lookup in that call sees the moved position. Numbered fields 7 to 9
 * substitute the project's own texts, which re-enters Substitute.
 */
#include "services/toolbox/field_codes.h"

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/dates.h"

namespace {
// Answers every call with the defaults of TFieldContext: no variables, no outline, position 0 and
// offset 1.
TFieldContext gNoProject;
// The installed context; only the pointer is stored here.
TFieldContext* gContext = nullptr;

// Turns an outline item's text into its displayed title through the context.
std::string Title(int position) {
  TFieldContext& c = FieldContext();
  return c.TopicTitle(c.ItemText(position));
}

// Example: position 5 with offset 1 gives topic 4; with no project, 0 - 1 gives -1.
int CurrentTopicNumber() {
  TFieldContext& c = FieldContext();
  return c.CurrentPosition() - c.NumberingOffset();
}

// The title of the ancestor `steps` levels up; empty at the project line.
std::string AncestorTitle(int steps) {
  TFieldContext& c = FieldContext();
  int i = c.CurrentPosition();
  // Positions out of range and the project line itself (level below 2) have no ancestor.
  if (i < 1 || i > c.ItemCount()) return {};
  int level = c.ItemLevel(i);
  if (level < 2) return {};
  int found = 0;
  // The walk moves up one line at a time, and each line at a lower level than the last one found
  // is the next ancestor. Example with levels 1, 2, 3, 4 at positions 1 to 4 and the current topic
  // at 4: two steps stop at position 2 and give its title, while three steps reach the project
  // line and give empty.
  while (steps > 0 && i > 1) {
    --i;
    const int l = c.ItemLevel(i);
    if (l < level) {
      level = l;
      --steps;
      ++found;
    }
  }
  return found > 0 && i > 1 ? Title(i) : std::string();
}

// The value of a "$" field: a plain name, or "@" + name looked up from the
// current topic up through its ancestors.
std::string VariableValue(const std::string& name) {
  TFieldContext& c = FieldContext();
  // Plain names go straight to the variable list.
  if (name.empty() || name[0] != '@') return c.Variable(name);
  std::string key = name;
  // The key is the topic name followed by the whole "@name", and the walk climbs through
  // ItemParent until it reaches the project line. When no value is found, the last key is looked
  // up once more. With no current topic in range the loop never runs, so "@name" itself is looked
  // up.
  for (int i = c.CurrentPosition(); i >= 1 && i <= c.ItemCount(); i = c.ItemParent(i)) {
    key = c.TopicName(Title(i)) + name;
    std::string value = c.Variable(key);
    if (!value.empty()) return value;
    if (i == 1) break;
  }
  return c.Variable(key);
}

std::string ProjectPath(const std::string& content) {
  std::string file = Trim(content);
  // A leading "." stands for the project folder; with no project, ProjectFolder is empty and only
  // the dot is dropped.
  if (!file.empty() && file[0] == '.') file = FieldContext().ProjectFolder() + file.substr(1);
  return file;
}

// Restores the current topic that an RSS run moved for the length of a call.
class TRssPosition {
 public:
  // The position moves only when "_RSS_" is exactly "true" and "_RSS_NUM" reads as a positive
  // number; otherwise nothing is saved and the destructor does nothing.
  TRssPosition() {
    TFieldContext& c = FieldContext();
    if (c.CompileVariable("_RSS_") != "true") return;
    const int number = StrToIntDef(Trim(c.CompileVariable("_RSS_NUM")), 0);
    if (number <= 0) return;
    saved_ = c.CurrentPosition();
    moved_ = true;
    c.SetCurrentPosition(number);
  }
  // This also runs when Substitute is left by an exception during stack unwinding, so the moved
  // position is put back.
  ~TRssPosition() {
    if (moved_) FieldContext().SetCurrentPosition(saved_);
  }
  // Copying is forbidden, so the saved position is restored only once.
  TRssPosition(const TRssPosition&) = delete;
  TRssPosition& operator=(const TRssPosition&) = delete;

 private:
  int saved_ = 0;
  bool moved_ = false;
};

std::string Substitute(std::string_view text, bool forEditor) {
  // Without "[#" there are no fields and no RSS move; only the markup-argument decoding is
  // applied.
  if (text.find("[#") == std::string_view::npos) return DecodeMarkupArgument(text);
  // Declared after the fast path, so the move happens only when fields may be present and lasts
  // until the return.
  TRssPosition rss;
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch != '[' || i + 1 >= text.size() - 1 || text[i + 1] != '#') {
      // Also a "[#" that ends the text: the "#" is its last character.
      out += ch;
      ++i;
      continue;
    }
    // A field runs to the first "]" after "[#", so nested fields are not recognised.
    const std::size_t close = text.find(']', i + 2);
    if (close == std::string_view::npos) break;  // unterminated: dropped with its content
    const std::string content = Trim(text.substr(i + 2, close - i - 2));
    i = close + 1;
    // "[#]" and "[#  ]" produce nothing.
    if (content.empty()) continue;
    std::string value;
    switch (content[0]) {
      case '$': value = VariableValue(Trim(content.substr(1))); break;
      // The table-of-contents cut discards everything built so far and adds nothing, not even an
      // editor span.
      case '+': out.clear(); continue;
      // File size and file date go straight into the output, without the editor spans; a size is
      // added only for an existing file.
      case '!':
      case '%': {
        const std::string file = ProjectPath(content.substr(1));
        if (file.empty()) continue;
        if (content[0] == '!') {
          if (FileExists(file)) out += FormatFileSize(GetFileSizeOf(file));
        } else {
          out += Trim(GetFileDateText(file));
        }
        continue;
      }
      case ':': value = SubstituteDatabaseField(content.substr(1)); break;
      default: {
        // Content that is not a number reads as code 0, which has no value: "[#x]" gives empty
        // text, though the editor still wraps it in spans.
        const int code = StrToIntDef(content, 0);
        value = forEditor ? GetFieldValueForEditor(code) : GetFieldValue(code);
      }
    }
    if (forEditor) {
      // The original code, escaped, goes into both spans so the editor can turn the value back
      // into its field.
      const std::string code = EscapeHtmlAttribute("[#" + content + "]");
      out += "<span class=\"vr-champ\" vr=\"" + code + "\"><SPAN vr=\"" + code + "\">" + EscapeHtmlAttribute(value) +
             "</span></span>";
    } else {
      out += value;
    }
  }
  // The editor shows HTML: its entities stay as they are.
  if (!forEditor && !FieldContext().OutputIsHtml()) {
    // "&amp;" in any letter case becomes "&".
    std::string plain;
    plain.reserve(out.size());
    for (std::size_t k = 0; k < out.size(); ++k) {
      plain += out[k];
      // The "&" is copied and the next four characters are skipped when they complete "&amp;":
      // "a&amp;b" becomes "a&b", and "&amp;amp;" becomes "&amp;" because the skipped text is not
      // scanned again.
      if (out[k] == '&' && k + 4 < out.size() && SameText(std::string_view(out).substr(k, 5), "&amp;")) k += 4;
    }
    out.swap(plain);
  }
  return out;
}

std::string UserText(int code, bool forEditor) {
  // Any "[#7]", "[#8]" or "[#9]" in the project text is removed first, so substituting it cannot
  // call back into the same user text without end.
  const std::string text = RemoveUserFields(FieldContext().ProjectText(code));
  return forEditor ? SubstituteFieldsForEditor(text) : SubstituteFields(text);
}

std::string FieldValue(int code, bool forEditor) {
  TFieldContext& c = FieldContext();
  const int position = c.CurrentPosition();
  // With no current topic the title is empty, so the fields that depend on the title get an empty
  // name.
  const std::string title = position >= 1 && position <= c.ItemCount() ? Title(position) : std::string();
  switch (code) {
    case 1: return std::to_string(CurrentTopicNumber());
    case 2: return std::to_string(c.ItemCount() - c.NumberingOffset());
    case 3: return c.TopicName(title);
    case 4: return FormatDateTime("dd/mm/yyyy", Now());
    case 5: return FormatDateTime("dddd, d mmmm yyyy", Now());
    case 6: return FormatDateTime("hh:nn:ss", Now());
    case 7:
    case 8:
    case 9: return UserText(code, forEditor);
    case 10: return c.ProjectSetting("Date de creation", "");
    // Milliseconds become a fraction of a day for FormatDateTime: 5400000 ms is 0.0625 of a day,
    // shown as 01:30:00.
    case 11: return FormatDateTime("hh:nn:ss", static_cast<double>(c.WorkingTimeMs()) / 86400000.0);
    case 12: {
      std::string alternate = c.AlternateTitle(title);
      return alternate.empty() ? title : alternate;
    }
    case 13:
    case 14: return c.TopicDate(title, code == 13);
    // Version parts are normalised through StrToIntDef, so a missing or non-numeric setting gives
    // the default: vMaj falls back to 1.
    case 15: return std::to_string(StrToIntDef(c.ProjectSetting("vMaj", "1"), 1));
    case 16: return std::to_string(StrToIntDef(c.ProjectSetting("vMin", "0"), 0));
    case 17: return std::to_string(StrToIntDef(c.ProjectSetting("vbuild", "0"), 0));
    case 18: return c.ProjectSetting("datepub", "");
    case 19: return c.RunFilterName();
    case 20: return c.ActiveProfile();
    case 21: return c.ActiveTheme();
    case 22: return std::to_string(c.ChapterNumber(title));
    case 23: return FormatDateTime("yyyy", Now());
    case -1:
    case -2:
    case -3:
    // Codes -1 to -4 ask for the ancestor 1 to 4 levels above the current topic.
    case -4: return AncestorTitle(-code);
    default: return {};
  }
}

// A database name stays inside DATABASE.VRN: a bare file name only.
bool IsBareFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find(':') == std::string::npos;
}
}  // namespace

TFieldContext& FieldContext() { return gContext != nullptr ? *gContext : gNoProject; }
// The context must stay alive while it is installed; this file never deletes it.
void SetFieldContext(TFieldContext* context) { gContext = context; }

std::string SubstituteFields(std::string_view text) { return Substitute(text, false); }
std::string SubstituteFieldsForEditor(std::string_view text) { return Substitute(text, true); }
std::string GetFieldValue(int code) { return FieldValue(code, false); }
std::string GetFieldValueForEditor(int code) { return FieldValue(code, true); }

std::string RemoveUserFields(std::string_view text) {
  std::string out(text);
  for (const char* code : {"[#7]", "[#8]", "[#9]"})
    for (std::size_t at = out.find(code); at != std::string::npos; at = out.find(code, at)) out.erase(at, 4);
  return out;
}

std::string SubstituteDatabaseField(const std::string& text) {
  const std::size_t first = text.find('$');
  // A "$" with text after it is required. The file part is taken as written, untrimmed, while the
  // field and line parts are trimmed.
  if (first == std::string::npos || first + 1 >= text.size()) return {};
  const std::string file = text.substr(0, first);
  const std::string rest = text.substr(first + 1);
  const std::size_t second = rest.find('$');
  const std::string fieldText = Trim(rest.substr(0, second));
  const std::string lineText = second == std::string::npos ? std::string() : Trim(rest.substr(second + 1));
  // Without a line part the result is empty rather than the error message.
  if (lineText.empty()) return {};
  auto number = [](const std::string& t) { return t == "#1" ? CurrentTopicNumber() : StrToIntDef(t, 0); };
  return ReadDatabaseCell(file, number(fieldText), number(lineText));
}

std::string ReadDatabaseCell(const std::string& file, int field, int line) {
  // The message is built first because the same text answers a bad name, a missing file, a line
  // out of range and an empty line.
  const std::string message = Format(MsgDatabaseErrorFmt(), file);
  if (!IsBareFileName(file)) return message;
  TFieldContext& c = FieldContext();
  std::string path;
  // The project's folder is tried before the work folder, and an empty folder is skipped.
  for (const std::string& folder : {c.ProjectFolder(), c.WorkFolder()}) {
    if (folder.empty()) continue;
    const std::string candidate = folder + "DATABASE.VRN/" + file;
    if (FileExists(candidate)) {
      path = candidate;
      break;
    }
  }
  if (path.empty() || line < 0) return message;
  TStringList lines;
  lines.SetText(ReadTextFile(path));
  if (line >= lines.Count()) return message;
  const std::string& record = lines[line];
  if (record.empty()) return message;
  std::string cell = record;
  // Field n is the text after the n-th ";" up to the next one: in "a;b;c", field 1 is "b" and
  // field 0 is "a".
  if (field > 0) {
    std::size_t at = std::string::npos;
    std::size_t from = 0;
    int seen = 0;
    while (seen < field) {
      at = record.find(';', from);
      if (at == std::string::npos) break;
      ++seen;
      from = at + 1;
    }
    if (seen == field) cell = at + 1 < record.size() ? record.substr(at + 1) : record.substr(0, at);
  }
  return cell.substr(0, cell.find(';'));
}
