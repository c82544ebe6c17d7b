#pragma once
// Running outside programs from the tests: the independent readers (olefile
// for compound files, unzip for zip archives, qpdf and poppler for PDF files).
// Header-only so that every test executable can use it.
#include "common/checkers.h"
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct TCommandResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

inline TCommandResult RunCapture(const std::string& command) {
  TCommandResult r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = ::pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Every stream of a compound file as read by olefile: "storage/stream" (names
// in UTF-8) -> the stream's bytes. `ok` is false when olefile refused the file.
struct TOleListing {
  bool ok = false;
  std::string error;
  std::map<std::string, std::string> streams;
  std::map<std::string, bool> storages;
};

inline TOleListing OleList(const std::string& path) {
  static const char* script =
      "import sys, olefile\n"
      "if not olefile.isOleFile(sys.argv[1]):\n"
      "    print('NOT-OLE'); sys.exit(3)\n"
      "o = olefile.OleFileIO(sys.argv[1])\n"
      "for e in o.listdir(streams=True, storages=True):\n"
      "    p = '/'.join(e)\n"
      "    t = o.get_type(e)\n"
      "    if t == olefile.STGTY_STORAGE:\n"
      "        print('D ' + p.encode('utf-8').hex())\n"
      "    else:\n"
      "        print('S ' + p.encode('utf-8').hex() + ' ' + o.openstream(e).read().hex())\n";
  TOleListing r;
  TCommandResult c = RunCapture("/usr/bin/python3 -c " + ShellQuote(script) + " " + ShellQuote(path));
  if (c.exitCode != 0) {
    r.error = c.output;
    return r;
  }
  auto unhex = [](const std::string& h) {
    std::string b;
    for (std::size_t i = 0; i + 1 < h.size(); i += 2) b += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return b;
  };
  std::size_t pos = 0;
  while (pos < c.output.size()) {
    std::size_t end = c.output.find('\n', pos);
    if (end == std::string::npos) end = c.output.size();
    const std::string line = c.output.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() < 2) continue;
    const std::size_t sp = line.find(' ', 2);
    if (line[0] == 'D') r.storages[unhex(line.substr(2))] = true;
    else r.streams[unhex(line.substr(2, sp - 2))] = sp == std::string::npos ? std::string() : unhex(line.substr(sp + 1));
  }
  r.ok = true;
  return r;
}

// The vnu HTML checker (VARNEL_VNU_JAR, run by java) over the pages, errors
// only: exit code 0 when every page passes. Nothing, and a skip line, when the
// checker or java is not installed.
inline std::optional<TCommandResult> RunVnu(const std::vector<std::string>& pages) {
  const char* jar = std::getenv("VARNEL_VNU_JAR");
  FILE* f = jar == nullptr ? nullptr : std::fopen(jar, "rb");
  if (f != nullptr) std::fclose(f);
  if (f == nullptr || RunCapture("command -v java").exitCode != 0) {
    NoteCheckerMissing("the vnu validator (npm vnu-jar, Java 17) is not installed");
    return std::nullopt;
  }
  std::string command = "java -jar " + ShellQuote(jar) + " --errors-only";
  for (const std::string& page : pages) command += " " + ShellQuote(page);
  return RunCapture(command);
}
