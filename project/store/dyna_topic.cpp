/*
 * Keeps named texts in the order they were first set. names_ holds each name with its line list
 * attached as its object, lines_ owns those lists, and positions_ maps the upper-cased name to the
 * position AddObject returned. Look-ups therefore go through positions_ and never scan names_.
 * DynaTopics() hands out one function-local static set.
 */
#include "project/store/dyna_topic.h"

TDynaTopic::TDynaTopic() { names_.SetCaseSensitive(false); }

TDynaTopic::~TDynaTopic() = default;

void TDynaTopic::SetText(const std::string& name, const std::string& text) {
  int index = IndexOf(name);
  if (index < 0) {
    lines_.push_back(std::make_unique<TStringList>());
    index = names_.AddObject(name, lines_.back().get());
    // The position from AddObject is what later look-ups return, and it also indexes lines_.
    positions_.emplace(AnsiUpperCase(name), index);
  }
  lines_[static_cast<std::size_t>(index)]->SetText(text);
}

std::string TDynaTopic::GetText(const std::string& name) const { return GetTextAt(IndexOf(name)); }

std::string TDynaTopic::GetTextAt(int index) const {
  // The -1 from IndexOf for an unknown name lands here and yields an empty text.
  if (index < 0 || index >= Count()) return {};
  return lines_[static_cast<std::size_t>(index)]->Text();
}

std::string TDynaTopic::GetNameAt(int index) const {
  if (index < 0 || index >= Count()) return {};
  return names_[index];
}

int TDynaTopic::IndexOf(const std::string& name) const {
  const auto it = positions_.find(AnsiUpperCase(name));
  return it == positions_.end() ? -1 : it->second;
}

int TDynaTopic::Count() const { return names_.Count(); }

void TDynaTopic::Clear() {
  names_.Clear();
  lines_.clear();
  positions_.clear();
}

TDynaTopic& DynaTopics() {
  static TDynaTopic topics;
  return topics;
}
