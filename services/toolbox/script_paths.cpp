#include "services/toolbox/script_paths.h"

#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"

void FindScriptFile(const std::string& name, std::string& path, std::string& parameters) {
  path = name;
  parameters.clear();
  if (FileExists(name)) return;
  const std::size_t colon = name.find(':');
  const std::string file = name.substr(0, colon);
  parameters = colon == std::string::npos ? std::string() : name.substr(colon + 1);
  path = FileExists(file) ? file : std::string();
}

bool ReadProtectionFlag(const std::string& projectName) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr && ini->ReadBool(projectName, "Protection", false);
}
