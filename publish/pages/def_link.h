#pragma once
// The register of the pages that link to each glossary term during a run or
// a preview, read by the glossary writers and by scripts.
#include <map>
#include <string>
#include <vector>

class TDefLink {
 public:
  // The term is lower-cased; a topic is listed once per term, in order of
  // first addition, compared without regard to case.
  void AddLink(const std::string& term, const std::string& topic);
  int GetCount(const std::string& term) const;
  // The n-th topic (from 0); empty for an unknown term or n out of range.
  std::string GetPage(const std::string& term, int n) const;
  void Clear() { terms_.clear(); }

 private:
  std::map<std::string, std::vector<std::string>> terms_;
};
// The register of the run (or the preview), owned for the program's life.
TDefLink& DefinitionLinks();
