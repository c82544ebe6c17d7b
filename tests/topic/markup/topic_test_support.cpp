/*
 * Answers a topic parser's questions from the maps a test fills in TTestContext, so the test
 * decides every stylesheet rule, topic, page, picture size, note and tab set the parser can see.
 * Each lookup gives an empty or failing answer when its key is absent. DumpItems and Kinds flatten
 * a parsed TImageTopic so tests can compare it. NormalForm parses text and writes it back as
 * markup, and can parse and write that result once more so a test can check that the writing is
 * stable.
 */
#include "topic_test_support.h"

#include "platform/vcl/sysutils.h"

std::string TTestContext::ClassesToFontParams(std::string_view classes) {
  // The whole classes string is the key, so "a b" matches only a rule stored under exactly "a b".
  auto it = Css.find(std::string(classes));
  // Four dashes, one per field, when the class has no rule at all. Inside a rule each missing
  // property gives one dash in its place: a rule with only font-size 12 gives "-,12,-,-".
  if (it == Css.end()) return "-,-,-,-";
  auto get = [&](const char* p) {
    auto v = it->second.find(p);
    return v == it->second.end() ? std::string("-") : v->second;
  };
  return get("font-family") + "," + get("font-size") + "," + get("color") + "," + get("font-style");
}

std::string TTestContext::GetPropertyValue(std::string_view cls, std::string_view property) {
  std::string name(cls);
  // A leading dot is dropped so ".titre" and "titre" find the same rule. The class name then has
  // to match exactly, while property names are compared with SameText.
  if (!name.empty() && name[0] == '.') name.erase(0, 1);
  auto it = Css.find(name);
  if (it == Css.end()) return {};
  for (const auto& [key, value] : it->second)
    if (SameText(key, property)) return value;
  return {};
}

bool TTestContext::ReadTopicWithProperties(const std::string& title, TLoadedTopic& topic) {
  auto it = Topics.find(title);
  if (it == Topics.end()) return false;
  topic.Text = it->second;
  // Titles starting with "Chapitre" load as kind 3 and every other topic as kind 0.
  topic.Kind = title.starts_with("Chapitre") ? 3 : 0;
  return true;
}

bool TTestContext::ReadTopicText(const std::string& title, std::string& text) {
  auto it = Topics.find(title);
  if (it == Topics.end()) return false;
  text = it->second;
  return true;
}

std::string TTestContext::GetGlobalPageText(const std::string& page) {
  auto it = GlobalPages.find(page);
  return it == GlobalPages.end() ? std::string() : it->second;
}

std::string TTestContext::GetModelFilePath(const std::string& name) {
  auto it = ModelFiles.find(name);
  return it == ModelFiles.end() ? std::string() : it->second;
}

bool TTestContext::GetPictureSize(const std::string& path, int& width, int& height) {
  auto it = Pictures.find(path);
  if (it == Pictures.end()) return false;
  width = it->second.first;
  height = it->second.second;
  return true;
}

int TTestContext::NoteNumber(const std::string& name) {
  for (std::size_t i = 0; i < Notes.size(); ++i)
    if (Notes[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

bool TTestContext::FindTabSet(const std::string& name, TTabSet& set) {
  auto it = TabSets.find(name);
  if (it == TabSets.end()) return false;
  set = it->second;
  return true;
}

std::string TTestContext::GetAliasMarkup(std::string_view name) {
  // A name holding "(" never resolves, whatever Aliases holds.
  if (name.find('(') != std::string_view::npos) return {};
  auto it = Aliases.find(std::string(name));
  return it == Aliases.end() ? std::string() : it->second;
}

std::string DumpItems(const TImageTopic& topic) {
  std::string out;
  // Each item reads "kind:content", prefixed by "+" when generated: a generated kind 5 with
  // content x followed by a kind 2 with no content gives "+5:x | 2".
  for (int i = 0; i < topic.GetItemCount(); ++i) {
    const TVrnObjet* item = topic.GetItem(i);
    if (!out.empty()) out += " | ";
    if (item->Generated) out += "+";
    out += std::to_string(item->Kind);
    if (!item->Content.empty()) out += ":" + item->Content;
  }
  return out;
}

std::vector<int> Kinds(const TImageTopic& topic) {
  std::vector<int> kinds;
  for (int i = 0; i < topic.GetItemCount(); ++i) kinds.push_back(topic.GetItem(i)->Kind);
  return kinds;
}

std::string NormalForm(TTestContext& context, const std::string& text, std::string* second) {
  TImageTopic first(&context);
  first.SetText(text);
  // The range runs from item 0 to the last item; for an empty topic the last index passed is -1.
  const std::string n1 = first.GetMarkup(0, first.GetItemCount() - 1);
  if (second != nullptr) {
    TImageTopic again(&context);
    // A fresh TImageTopic parses the written markup, so the second writing depends only on n1 and
    // the shared context.
    again.SetText(n1);
    *second = again.GetMarkup(0, again.GetItemCount() - 1);
  }
  return n1;
}
