#pragma once
// A small project for the object tests: pictures by name, values of the
// project's ".INI" file, window colours, class fonts, and a palette whose
// entry n is the grey n, n, n so that a colour shows which index it came from.
#include <map>
#include <set>
#include <string>

#include "platform/vcl/font.h"
#include "topic/markup/topic_context.h"

class TObjectTestContext : public TTopicContext {
 public:
  std::map<std::string, std::string> Pictures;  // name -> path where it is found
  std::set<std::string> Files;                  // paths that exist
  std::map<std::string, std::string> Ini;       // "section|key" -> value
  std::map<std::string, TFont> ClassFonts;
  TColor FixedZone = 0x00C0C0;
  TColor ScrollZone = 0x00FFFF;

  std::string ResolvePicture(const std::string& name) override {
    auto it = Pictures.find(name);
    return it == Pictures.end() ? name : it->second;
  }
  bool FileExists(const std::string& path) override {
    return Files.count(path) > 0 || TTopicContext::FileExists(path);
  }
  std::string ReadProjectIni(const std::string& section, const std::string& key) override {
    auto it = Ini.find(section + "|" + key);
    return it == Ini.end() ? std::string() : it->second;
  }
  TColor WindowColor(bool secondTable, const std::string&) override { return secondTable ? FixedZone : ScrollZone; }
  TColor PaletteIndexToColor(int index) override {
    return index >= 0 && index < 256 ? 0x010101 * index : 0xFFFFFF;
  }
  bool ApplyClassToFont(const std::string& className, TFont& font) override {
    auto it = ClassFonts.find(className);
    if (it == ClassFonts.end()) return false;
    font = it->second;
    return true;
  }
  std::string ResolveStyleReference(std::string_view spec) override {
    return spec == "titre" ? "Verdana,14,$FF,G" : std::string(spec);
  }
};
