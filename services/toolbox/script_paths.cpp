#include "services/toolbox/script_paths.h"

#include "services/files/paths.h"

void FindScriptFile(const std::string& name, std::string& path, std::string& parameters) {
  path = name;
  parameters.clear();
  if (FileExists(name)) return;
  const std::size_t colon = name.find(':');
  const std::string file = name.substr(0, colon);
  parameters = colon == std::string::npos ? std::string() : name.substr(colon + 1);
  path = FileExists(file) ? file : std::string();
}
