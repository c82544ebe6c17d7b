#include "platform/vcl/program_module.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include "services/text/encoding.h"

void* LoadProgramModule(const char* name, const char* builtPath, const char* symbol, const std::string& what,
                        std::string& error) {
  std::string reasons;
  QStringList candidates;
  if (QCoreApplication::instance() != nullptr)
    candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
  if (builtPath != nullptr && *builtPath != '\0') candidates << QString::fromUtf8(builtPath);
  for (const QString& path : candidates) {
    if (!QFileInfo(path).isFile()) continue;
    void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      reasons += " " + Utf8ToAnsi(dlerror());
      continue;
    }
    if (void* entry = dlsym(handle, symbol)) return entry;
    reasons += " " + Utf8ToAnsi(path.toStdString()) + " : point d'entrée absent"_a;
  }
  error = what + " (" + name + ")" + (reasons.empty() ? std::string(" : module introuvable") : " :" + reasons);
  return nullptr;
}
