/*
 * Keeps, for each lower-cased glossary term, the topics that link to it, in order of first
 * addition. AddLink fills the lists, while GetCount and GetPage read them. DefinitionLinks returns
 * one static register that lives for the whole program.
 */
#include "publish/pages/def_link.h"

#include "platform/vcl/sysutils.h"

void TDefLink::AddLink(const std::string& term, const std::string& topic) {
  // The lookup with [] creates the term's list on its first link, so a term is only ever stored
  // with at least one topic.
  std::vector<std::string>& topics = terms_[LowerCase(term)];
  for (const std::string& t : topics)
    if (SameText(t, topic)) return;
  topics.push_back(topic);
}

int TDefLink::GetCount(const std::string& term) const {
  const auto it = terms_.find(LowerCase(term));
  return it == terms_.end() ? 0 : static_cast<int>(it->second.size());
}

std::string TDefLink::GetPage(const std::string& term, int n) const {
  const auto it = terms_.find(LowerCase(term));
  if (it == terms_.end() || n < 0 || n >= static_cast<int>(it->second.size())) return {};
  return it->second[static_cast<std::size_t>(n)];
}

TDefLink& DefinitionLinks() {
  static TDefLink links;
  return links;
}
