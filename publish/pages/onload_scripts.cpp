/*
 * Builds a page's onload script from its list of handlers and stores it as a file named after a
 * hash of its text. It also makes sure the project script defines the loader that this file calls.
 * OnLoadScriptText produces the text, and WriteOnLoadScript hashes it, writes it when needed and
 * returns the script element. EnsureDomLoadEvent patches the project script. The written file
 * starts by calling addDOMLoadEvent, so a page runs its handlers only if the project script
 * carries that definition.
 */
#include "publish/pages/onload_scripts.h"

#include <QCryptographicHash>
#include <QByteArray>

#include "publish/engine/page_injection.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/text_conversions.h"

namespace {
const char* const kCrLf = "\r\n";
}

std::string OnLoadScriptText(const TjsOnLoadList& list) {
  if (list.Count() == 0) return {};
  std::string body, functions;
  int n = 0;
  for (const TjsOnLoadItem& item : list.Items()) {
    if (!item.Element.empty()) {
      // Letters, digits and "_" only: the variable name holds whatever the
      // element's identifier holds.
      const std::string v = MakeIdentifier(item.Key);
      // Function names follow the item's position in the whole list, items without an element
      // included: the third item gets f2 even if the first had no element.
      const std::string f = "f" + std::to_string(n);
      // The identifier is written inside a quoted string: quotes and
      // backslashes of the author's text cannot end it.
      std::string id;
      for (char c : item.Element) {
        if (c == '\\' || c == '\'') id += '\\';
        if (c == '\r' || c == '\n') continue;
        id += c;
      }
      body += "var v" + v + "=document.getElementById('" + id + "'); if (v" + v + ") v" + v + ".on" +
              MakeIdentifier(item.Event) + "=" + f + ";" + kCrLf;
      functions += "function " + f + "(){" + item.Code + ";}" + kCrLf;
    } else if (body.find(item.Code + ";") == std::string::npos) {
      body += item.Code + ";" + kCrLf;
    }
    ++n;
  }
  return std::string("addDOMLoadEvent(vrTopicOnLoad);") + kCrLf + "function vrTopicOnLoad(){" + body + "}" + kCrLf +
         functions;
}

std::string WriteOnLoadScript(const TjsOnLoadList& list, const std::string& folder, std::string* written) {
  const std::string script = OnLoadScriptText(list);
  if (script.empty() || folder.empty()) return {};
  std::string flat;
  // Line breaks are left out of the hashed text, so the name depends on the code alone; the file
  // itself keeps the CR LF text.
  for (char c : script)
    if (c != '\r' && c != '\n') flat += c;
  const QByteArray hash = QCryptographicHash::hash(QByteArray(flat.data(), static_cast<int>(flat.size())),
                                                   QCryptographicHash::Md5).toHex().left(12);
  const std::string name = "vr" + hash.toStdString() + ".js";
  const std::string path = IncludeTrailingPathDelimiter(folder) + name;
  bool same = false;
  if (FileExists(path)) {
    try {
      // A file whose bytes already equal the script is left alone; a failed read counts as
      // different and the file is written again.
      same = ReadFileBytes(path) == script;
    } catch (const std::exception&) {
      same = false;
    }
  }
  if (!same) WriteOutputFile(path, script);
  if (written) *written = path;
  return "<script type=\"text/javascript\" src=\"" + name + "\"></script>";
}

bool EnsureDomLoadEvent(std::string& projectScript) {
  const std::string marker = "/* domloadevent */";
  if (projectScript.find(marker) != std::string::npos) return false;
  std::string loader = ReadTextFile(WorkFolder() + "SYSTEM.VRN/adddomloadevent.js");
  if (loader.empty()) {
    loader = std::string("function addDOMLoadEvent(f){if(document.readyState!='loading'){f();}") +
             "else{document.addEventListener('DOMContentLoaded',f);}}" + kCrLf;
  }
  // The marker goes in before the loader so that the test above finds it and a second call changes
  // nothing.
  projectScript += marker + std::string(kCrLf) + loader;
  // The text is made to end with CR LF so that anything appended later starts on its own line.
  if (projectScript.size() < 2 || projectScript.compare(projectScript.size() - 2, 2, kCrLf) != 0) projectScript += kCrLf;
  return true;
}
