/*
 * Gives the PDF writer one process-wide set of hook functions, each with a fallback answer. Each
 * Pdf… accessor reads its function from PdfHooks(). When the function is set, the accessor calls
 * it; otherwise it answers as when no project is open. Functions stay set until they are
 * reassigned or ResetPdfHooks runs.
 */
#include "publish/pdf/pdf_hooks.h"

#include "services/files/paths.h"

TPdfHooks& PdfHooks() {
  static TPdfHooks hooks;
  return hooks;
}

// Assigning a default-constructed struct empties every function, so each accessor uses its
// fallback again.
void ResetPdfHooks() { PdfHooks() = TPdfHooks{}; }

std::string PdfProjectFolder() {
  const auto& h = PdfHooks().ProjectFolder;
  return h ? h() : std::string();
}

std::string PdfTranslatedTopicTitle(const std::string& topicName) {
  const auto& h = PdfHooks().TranslatedTopicTitle;
  return h ? h(topicName) : topicName;
}

std::string PdfCompileVariable(const std::string& name) {
  const auto& h = PdfHooks().CompileVariable;
  return h ? h(name) : std::string();
}

std::string PdfFindImageFile(const std::string& name) {
  const auto& h = PdfHooks().FindImageFile;
  if (h) return h(name);
  // An existing path is kept as given. Otherwise the name is joined to the project folder; with
  // that hook unset the result is the relative path "IMAGES.VRN/" plus the name.
  if (FileExists(name)) return name;
  return PdfProjectFolder() + "IMAGES.VRN/" + name;
}

std::string PdfProjectImagePath(const std::string& name) {
  const auto& h = PdfHooks().ProjectImagePath;
  if (h) return h(name);
  // Same fallback as PdfFindImageFile: the name itself when such a file exists, else the name
  // under the project's IMAGES.VRN folder.
  if (FileExists(name)) return name;
  return PdfProjectFolder() + "IMAGES.VRN/" + name;
}

std::string PdfCssPropertyValue(const std::string& selector, const std::string& property) {
  const auto& h = PdfHooks().CssPropertyValue;
  return h ? h(selector, property) : std::string();
}

QImage PdfLoadPicture(const std::string& path) {
  const auto& h = PdfHooks().LoadPicture;
  if (h) {
    QImage picture = h(path);
    // A null picture from the hook falls through to reading the file here, so the platform's own
    // formats still load.
    if (!picture.isNull()) return picture;
  }
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const Exception&) {
    // A read that throws Exception gives a null picture instead of passing the exception on.
    return {};
  }
  return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}
