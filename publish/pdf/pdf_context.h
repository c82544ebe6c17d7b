#pragma once
// What the PDF writer asks of the project and of the run around it. The
// default context answers from the project object of the program, when there
// is one, and otherwise as when no project is open; tests install their own
// (SetPdfContext).
#include <QImage>
#include <string>

class TPdfContext {
 public:
  virtual ~TPdfContext() = default;
  // The project's folder, ending with '/'; empty without a project.
  virtual std::string ProjectFolder();
  // A topic's title in the active language (the project's translated title);
  // without a project, the name itself.
  virtual std::string TranslatedTopicTitle(const std::string& topicName);
  // A compile variable of the run ("PDF_COUVERTURE"); empty without a project.
  virtual std::string CompileVariable(const std::string& name);
  // The full path of a picture named by a style sheet: the name when it names
  // an existing file, else the project's "IMAGES.VRN" folder followed by the
  // name when that file exists, else the toolbox's FindImageFile answer when
  // that file exists, else the project's candidate.
  virtual std::string FindImageFile(const std::string& name);
  // Where a picture made for the project goes: the name when such a file
  // exists, else the project's "IMAGES.VRN" folder followed by the name.
  virtual std::string ProjectImagePath(const std::string& name);
  // The trimmed value of a property of a selector in the run's global style
  // sheet (tried with "." in front, then as given); empty when unset.
  virtual std::string CssPropertyValue(const std::string& selector, const std::string& property);
  // A picture file through the topic model's picture loader (which also
  // reads Windows metafiles); a null picture when it cannot read the file.
  virtual QImage LoadPicture(const std::string& path);
};

// The installed context, else the default one.
TPdfContext& PdfContext();
// Installs a context (nullptr puts the default back); not owned.
void SetPdfContext(TPdfContext* context);

// The writer's shorthands for the context's answers.
std::string PdfProjectFolder();
std::string PdfTranslatedTopicTitle(const std::string& topicName);
std::string PdfCompileVariable(const std::string& name);
std::string PdfFindImageFile(const std::string& name);
std::string PdfProjectImagePath(const std::string& name);
std::string PdfCssPropertyValue(const std::string& selector, const std::string& property);
// The context's picture, else the file through the platform's image reader;
// a null picture when neither reads it.
QImage PdfLoadPicture(const std::string& path);
