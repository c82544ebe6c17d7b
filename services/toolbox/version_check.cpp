#include "services/toolbox/version_check.h"

#include "mainwindow/main_form_services.h"
#include "platform/net/http_client.h"
#include "platform/vcl/sysutils.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

void ReadVersionNumbers(const std::string& text, int numbers[4]) {
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    numbers[i] = 0;
    if (start == std::string::npos || start > text.size()) continue;
    const std::size_t dot = text.find('.', start);
    const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    numbers[i] = StrToIntDef(Trim(part), 0);
    start = dot == std::string::npos ? std::string::npos : dot + 1;
  }
}

bool IsPublishedVersionNewer(const std::string& published, const std::string& program) {
  int remote[4];
  int local[4];
  ReadVersionNumbers(published, remote);
  ReadVersionNumbers(program, local);
  for (int i = 0; i < 4; ++i) {
    if (remote[i] != local[i]) return remote[i] > local[i];
  }
  return false;
}

bool CheckForNewVersion(const std::string& url, const std::string& programVersion) {
  const std::string address = Trim(url);
  if (address.empty()) return false;
  std::string body;
  if (!HttpGetPrefix(AnsiToUtf8(address), 1024, body)) return false;
  return IsPublishedVersionNewer(LowerCase(body), programVersion);
}

bool CheckForNewVersion() {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return false;
  return CheckForNewVersion(ini->ReadString("CONFIG", "VERSION-URL", ""), ProgramVersionText());
}

std::string ProgramVersionText() { return VARNEL_VERSION; }
