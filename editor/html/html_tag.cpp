/*
 * Keeps one tag's text as a name and a list of attribute lines, and writes it back. SetText fills
 * source_, name_ and params_, passing each cut piece through AddAttribute. The lookups use
 * IndexOfValued (lines with "=") and then IndexOfBare (lines without), with names compared by
 * SameText, so a valued line of a name wins over a bare one. GetText rebuilds the text from name_
 * and params_.
 */
#include "editor/html/html_tag.h"

#include "platform/vcl/sysutils.h"

namespace {
// The part of an attribute line before its first "=", the whole line for a bare name.
std::string LineName(const std::string& line) { return line.substr(0, line.find('=')); }
}  // namespace

std::string TTag::GetName() const { return LowerCase(name_); }

void TTag::SetName(const std::string& name) {
  const std::string lower = LowerCase(name);
  // The lower-cased name is assigned only when it differs from the stored one.
  if (lower != name_) name_ = lower;
}

int TTag::IndexOfValued(const std::string& name) const {
  for (int i = 0; i < params_.Count(); ++i) {
    const std::string& line = params_[i];
    if (line.find('=') != std::string::npos && SameText(LineName(line), name)) return i;
  }
  return -1;
}

int TTag::IndexOfBare(const std::string& name) const {
  for (int i = 0; i < params_.Count(); ++i) {
    const std::string& line = params_[i];
    // Bare lines are trimmed before comparing; valued lines compare the part before "=" as stored.
    if (line.find('=') == std::string::npos && SameText(Trim(line), name)) return i;
  }
  return -1;
}

void TTag::AddAttribute(const std::string& piece) {
  const std::string trimmed = Trim(piece);
  if (trimmed.empty()) return;
  const std::size_t eq = trimmed.find('=');
  if (eq == std::string::npos) {
    params_.Add(trimmed);
    return;
  }
  std::string value;
  // Only the name part is lower-cased; the value keeps its quotes and spelling, with CR and LF
  // dropped.
  for (const char c : trimmed.substr(eq + 1))
    if (c != '\r' && c != '\n') value += c;
  params_.Add(LowerCase(trimmed.substr(0, eq)) + "=" + value);
}

void TTag::SetText(const std::string& text) {
  params_.Clear();
  std::string clean;
  clean.reserve(text.size());
  bool inRun = false;
  // A run of control characters becomes one blank: "a\r\n\tb" gives "a b".
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 32) {
      if (!inRun) clean += ' ';
      inRun = true;
    } else {
      clean += c;
      inRun = false;
    }
  }
  source_ = clean;
  // "!--" anywhere, even inside an attribute value, makes the whole text one comment line.
  if (clean.find("!--") != std::string::npos) {
    name_ = "!--";
    params_.Add(clean);
    return;
  }
  const std::size_t blank = clean.find(' ');
  name_ = clean.substr(0, blank);
  if (blank == std::string::npos) return;
  bool inDouble = false, inSingle = false;
  std::size_t start = blank + 1;
  // For `img src="a b.png" alt=x`, the blank inside the quotes does not cut. The closing quote
  // adds `src="a b.png"`. The blank after it yields an empty piece that AddAttribute drops, and
  // "alt=x" is added after the loop.
  for (std::size_t i = start; i < clean.size(); ++i) {
    const char c = clean[i];
    if (c == '"' && !inSingle) {
      inDouble = !inDouble;
      if (!inDouble) {
        AddAttribute(clean.substr(start, i + 1 - start));
        start = i + 1;
      }
    } else if (c == '\'' && !inDouble) {
      inSingle = !inSingle;
      if (!inSingle) {
        AddAttribute(clean.substr(start, i + 1 - start));
        start = i + 1;
      }
    } else if (c == ' ' && !inDouble && !inSingle) {
      AddAttribute(clean.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < clean.size()) AddAttribute(clean.substr(start));
}

std::string TTag::GetText() const {
  std::string result = name_;
  if (name_.empty() || name_[0] == '/') return result;
  if (name_ == "!--") return Trim(params_.Text());
  int first = 0;
  // "br /" stores the line "/" and is written back as "br/", with no blank before the slash.
  const bool selfClosing = params_.Count() > 0 && params_[0] == "/";
  if (selfClosing) first = 1;
  for (int i = first; i < params_.Count(); ++i) {
    const std::string& line = params_[i];
    const std::size_t eq = line.find('=');
    const std::string name = LineName(line);
    const std::string value = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
    // Both `checked=checked` and `checked="checked"` come back as the bare "checked".
    if (value == name || value == "\"" + name + "\"" || value.empty()) {
      result += " " + name;
    } else if (value != "\"\"") {
      result += " " + Trim(line);
    }
  }
  if (selfClosing) result += "/";
  return result;
}

std::string TTag::GetParamValue(const std::string& name) const {
  std::string value;
  const int valued = IndexOfValued(name);
  if (valued >= 0) {
    // The value is everything after the line's first "=", trimmed.
    value = Trim(params_[valued].substr(params_[valued].find('=') + 1));
  } else if (IndexOfBare(name) >= 0) {
    value = name;
  } else {
    return std::string();
  }
  // Only quotation marks are stripped; apostrophes stay, so 'x' keeps its quotes.
  if (!value.empty() && value.front() == '"') value.erase(0, 1);
  if (!value.empty() && value.back() == '"') value.pop_back();
  return value;
}

void TTag::SetParam(const std::string& name, const std::string& value) {
  if (value == "\"\"") {
    RemoveParam(name);
    return;
  }
  if (value == "\"" + name + "\"") {
    // A bare attribute, once.
    int at = IndexOfValued(name);
    if (at < 0) at = IndexOfBare(name);
    if (at >= 0) {
      // The first matching line becomes bare. Every later line of that name, valued or bare, is
      // deleted so it appears once.
      params_.Put(at, name);
      for (int i = params_.Count() - 1; i > at; --i)
        if (SameText(Trim(LineName(params_[i])), name)) params_.Delete(i);
    } else {
      params_.Add(name);
    }
    return;
  }
  const int at = IndexOfValued(name);
  if (at >= 0) {
    // The existing line keeps its own spelling of the name; only the value is replaced.
    params_.Put(at, LineName(params_[at]) + "=" + value);
  } else if (const int bare = IndexOfBare(name); bare >= 0) {
    params_.Put(bare, name + "=" + value);
  } else {
    params_.Add(name + "=" + value);
  }
}

void TTag::RemoveParam(const std::string& name) {
  int at = IndexOfValued(name);
  if (at < 0) at = IndexOfBare(name);
  // Only one line goes, so duplicates of the name remain.
  if (at >= 0) params_.Delete(at);
}
