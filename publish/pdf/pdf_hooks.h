#pragma once
// What the PDF writer asks of the project and of the run around it. The
// project object, the style sheets of the run and the compile variables
// belong to other subsystems; they connect here by setting these functions.
// An unset function answers as when no project is open.
#include <QImage>
#include <functional>
#include <string>

struct TPdfHooks {
  // The project's folder, ending with '/'. Unset: empty.
  std::function<std::string()> ProjectFolder;
  // A topic's title in the active language (the project's translated title).
  // Unset: the name itself.
  std::function<std::string(const std::string& topicName)> TranslatedTopicTitle;
  // A compile variable of the run ("PDF_COUVERTURE"). Unset: empty.
  std::function<std::string(const std::string& name)> CompileVariable;
  // The full path of a picture named by a style sheet, searched in the
  // project's, the work folder's and the linked projects' picture folders.
  // Unset: the name when it names an existing file, else the project's
  // "IMAGES.VRN" folder followed by the name.
  std::function<std::string(const std::string& name)> FindImageFile;
  // Where a picture made for the project goes. Unset: the name when such a
  // file exists, else the project's "IMAGES.VRN" folder followed by the name.
  std::function<std::string(const std::string& name)> ProjectImagePath;
  // The trimmed value of a property of a selector in the run's global style
  // sheet (tried with "." in front, then as given). Unset: empty.
  std::function<std::string(const std::string& selector, const std::string& property)> CssPropertyValue;
  // A picture file of any format the topics use (the topic model's picture
  // loader, which also reads Windows metafiles). Unset, or a null picture:
  // the formats the platform's image reader knows.
  std::function<QImage(const std::string& path)> LoadPicture;
};

// The hooks of the process; the publication sets them before a run.
TPdfHooks& PdfHooks();
void ResetPdfHooks();

// The hooks with their answers for an unset function.
std::string PdfProjectFolder();
std::string PdfTranslatedTopicTitle(const std::string& topicName);
std::string PdfCompileVariable(const std::string& name);
std::string PdfFindImageFile(const std::string& name);
std::string PdfProjectImagePath(const std::string& name);
std::string PdfCssPropertyValue(const std::string& selector, const std::string& property);
// A null picture when the file cannot be read.
QImage PdfLoadPicture(const std::string& path);
