/*
 * Decides whether a fetched version text is later than the running program, taking the address
 * from the application INI and comparing through IsNewProgramVersion.
 */
#include "services/toolbox/version_check.h"

#include "platform/net/http_client.h"
#include "platform/vcl/sysutils.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/toolbox/program_version.h"

bool IsPublishedVersionNewer(const std::string& published, const std::string& program) {
  // The same order as the first-use check, with the roles turned round.
  std::string local = program;
  return IsNewProgramVersion(local, published);
}

bool CheckForNewVersion(const std::string& url, const std::string& programVersion) {
  const std::string address = Trim(url);
  if (address.empty()) return false;
  std::string body;
  // The address is converted to UTF-8 for the request; a failed fetch counts as no newer version.
  if (!HttpGetPrefix(AnsiToUtf8(address), 1024, body)) return false;
  return IsPublishedVersionNewer(LowerCase(body), programVersion);
}

bool CheckForNewVersion() {
  TIniFile32* ini = GetAppIni();
  // Without an application INI no request is made and the answer is false.
  if (ini == nullptr) return false;
  return CheckForNewVersion(ini->ReadString("CONFIG", "VERSION-URL", ""), ProgramFileVersion());
}

