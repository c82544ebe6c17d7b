/*
 * Finds a program module's entry point by trying candidate paths in turn and gathers each loader
 * or lookup failure into one French message; TProgramModule runs that search once per object and
 * keeps its outcome.
 */
#include "platform/vcl/program_module.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "platform/vcl/shared_library.h"
#include "services/text/encoding.h"

void* LoadProgramModule(const char* name, const char* builtPath, const char* symbol, const std::string& what,
                        std::string& error) {
  std::string reasons;
  QStringList candidates;
  // The program's folder is tried only when a Qt application object exists to report it.
  if (QCoreApplication::instance() != nullptr)
    candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
  if (builtPath != nullptr && *builtPath != '\0') candidates << QString::fromUtf8(builtPath);
  for (const QString& path : candidates) {
    if (!QFileInfo(path).isFile()) continue;
    TSharedLibrary library;
    if (!library.Open(path.toUtf8().constData())) {
      reasons += " " + library.LoaderError();
      continue;
    }
    if (void* entry = library.Symbol(symbol)) return entry;
    reasons += " " + Utf8ToAnsi(path.toStdString()) + " : point d'entrée absent"_a;
  }
  // No reason gathered means no candidate was an existing file.
  error = what + " (" + name + ")" + (reasons.empty() ? std::string(" : module introuvable") : " :" + reasons);
  return nullptr;
}

void TProgramModule::Load() {
  // Concurrent first calls wait for one search, and a failure is kept, never retried.
  std::call_once(Once, [this] { Found = LoadProgramModule(Name, BuiltPath, SymbolName, What, Why); });
}

void* TProgramModule::Entry() {
  Load();
  return Found.load();
}

const std::string& TProgramModule::Error() {
  Load();
  return Why;
}
