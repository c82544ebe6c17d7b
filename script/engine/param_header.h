#pragma once
// The parameter header of a component script (".spr") or script template
// (".tvr"): the lines at the top of the file holding "// @param=" (one
// declared parameter each) or "// @hint=" (one line of the hint text); the
// rest of the file is the body. Values are stored with the parameter-value
// codec (services/text/param_codec.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/text/param_codec.h"

// Type codes of parameters; 22 is "no type".
inline constexpr std::uint8_t kParamNoType = 22;
// The type name of a code (the high bit ignored); empty for 22 and above.
std::string ParamTypeName(std::uint8_t code);
// The code of a type name (compared without regard to case); 22 when unknown.
std::uint8_t ParamTypeCode(std::string_view name);

class TParamItem {
 public:
  std::string Name;
  std::string Choices;  // decoded; for "list" and "multilist" options separated by "|"
  std::string Default;  // decoded
  std::uint8_t TypeCode = kParamNoType;

  // Reads the text after "// @param=": type "." name ":" choices "=" default;
  // the choices end at the first "=", the default may hold more.
  void ParseHeaderLine(std::string_view text);
  std::string GetHeaderText() const;
  std::string GetEncodedChoices() const { return EncodeParamValue(Choices); }
  std::string GetEncodedDefault() const { return EncodeParamValue(Default); }
  void SetChoices(std::string_view encoded) { Choices = DecodeParamValue(encoded); }
  void SetDefault(std::string_view encoded) { Default = DecodeParamValue(encoded); }
};

class TParamParsor {
 public:
  // False when the file does not exist (nothing changes).
  bool LoadFromFile(const std::string& fileName);
  void ParseText(std::string_view text);
  // Header text and body, each trimmed, joined by CR LF, each ended by CR LF.
  void SaveToFile(const std::string& fileName) const;
  std::string GetHeaderText() const;

  int Count() const { return static_cast<int>(items_.size()); }
  TParamItem* GetParam(int index) const;
  // The last item named exactly `name` (case-sensitive), or nullptr.
  TParamItem* FindParam(const std::string& name) const;
  // The type code of the first item named `name` (any case), or 22.
  std::uint8_t GetParamType(const std::string& name) const;
  int AddParam(const std::string& name, std::string_view encodedDefault, std::uint8_t typeCode,
               std::string_view encodedChoices);
  void DeleteParam(const std::string& name);
  // The hint without lines holding "#" and without markup tags.
  std::string GetHintText() const;

  std::string Body;
  std::string HintText;
  std::string Tag;
  std::string ScriptName;

 private:
  std::vector<std::unique_ptr<TParamItem>> items_;
};

// The choices of a parameter read straight from a script file: the first line
// holding "." + name + ":" and "@param=", after its first ":", without its
// last character. Empty when the file or the line is missing.
std::string GetParamChoicesFromFile(const std::string& fileName, const std::string& paramName);
