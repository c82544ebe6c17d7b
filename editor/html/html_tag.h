#pragma once
// The source text of one HTML tag (the text between "<" and ">") cut into a
// name and attribute lines, changed attribute by attribute and written back.
// The HTML tag inspector edits tags through it.
#include <string>

#include "platform/vcl/classes.h"

class TTag;

// The attribute lines of a tag: "name=value" (the value as written, quotes
// included) or a bare name. Names of valued lines are lower-cased.
class TParams : public TStringList {
 public:
  explicit TParams(TTag& tag) : tag_(tag) {}
  TTag& Tag() const { return tag_; }

 private:
  TTag& tag_;
};

class TTag {
 public:
  TTag() : params_(*this) {}
  TTag(const TTag&) = delete;
  TTag& operator=(const TTag&) = delete;

  // The name in lower case; a new name is stored in lower case.
  std::string GetName() const;
  void SetName(const std::string& name);
  // Cuts a tag text: control characters become one blank per run; the name
  // runs to the first blank; the attributes are cut at blanks outside quotes
  // and after each closing quote. A comment ("!--" anywhere) keeps its text
  // as its one line.
  void SetText(const std::string& text);
  // The tag without angle brackets: the name, then each attribute (a value
  // equal to the name, to the name in quotes, or empty writes the bare name;
  // the value `""` leaves the attribute out), and a self-closing "/" last.
  std::string GetText() const;
  // The text last given to SetText, control characters replaced.
  const std::string& Source() const { return source_; }
  TParams& Params() { return params_; }
  const TParams& Params() const { return params_; }

  // The trimmed value of the attribute (any case), the name itself for a bare
  // attribute, without a leading and then a trailing quotation mark; empty
  // when there is none.
  std::string GetParamValue(const std::string& name) const;
  // `""` removes the attribute; the name in quotation marks makes it bare
  // (present once); any other value replaces or adds "name=value" as given.
  void SetParam(const std::string& name, const std::string& value);
  // Removes the first "name=value" line of that name, else the first bare one.
  void RemoveParam(const std::string& name);

 private:
  void AddAttribute(const std::string& piece);
  int IndexOfValued(const std::string& name) const;
  int IndexOfBare(const std::string& name) const;

  std::string source_;
  std::string name_;
  TParams params_;
};
