#include "publish/pdf/pdf_context.h"

#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "styles/model/html_css.h"
#include "services/publication_state/compile_variables.h"
#include "services/files/paths.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/picture_budget.h"
#include "topic/pictures/picture_loader.h"

namespace {
TPdfContext*& Installed() {
  static TPdfContext* context = nullptr;
  return context;
}

// The name when it names an existing file, else the project's picture folder
// followed by the name.
std::string ProjectPicture(TPdfContext& context, const std::string& name) {
  if (FileExists(name)) return name;
  return context.ProjectFolder() + "IMAGES.VRN/" + name;
}
}  // namespace

std::string TPdfContext::ProjectFolder() {
  const TkaskVrProject* project = VrProject();
  return project != nullptr ? project->ProjectFolder : std::string();
}

std::string TPdfContext::TranslatedTopicTitle(const std::string& topicName) {
  TkaskVrProject* project = VrProject();
  return project != nullptr ? project->GetTranslatedTopicTitle(topicName) : topicName;
}

// The run's global style sheet: the project's sheets and the topic's, as the
// topic renderer loads them.
std::string TPdfContext::CssPropertyValue(const std::string& selector, const std::string& property) {
  return Trim(GlobalStyleSheet().GetPropertyValue(selector, property));
}

std::string TPdfContext::CompileVariable(const std::string& name) {
  return VrProject() != nullptr ? CompileVariables().GetValue(name) : std::string();
}

std::string TPdfContext::FindImageFile(const std::string& name) {
  // The context's own project folder first (a run or a test may give its
  // own), then the picture finder of the toolbox: the work folder's and the
  // linked projects' pictures.
  const std::string own = ProjectPicture(*this, name);
  if (FileExists(own)) return own;
  const std::string found = ::FindImageFile(name);
  return FileExists(found) ? found : own;
}

std::string TPdfContext::ProjectImagePath(const std::string& name) { return ProjectPicture(*this, name); }

QImage TPdfContext::LoadPicture(const std::string& path) { return TOPicture(path).Picture(); }

TPdfContext& PdfContext() {
  static TPdfContext fallback;
  TPdfContext* context = Installed();
  return context != nullptr ? *context : fallback;
}

void SetPdfContext(TPdfContext* context) { Installed() = context; }

std::string PdfProjectFolder() { return PdfContext().ProjectFolder(); }

std::string PdfTranslatedTopicTitle(const std::string& topicName) { return PdfContext().TranslatedTopicTitle(topicName); }

std::string PdfCompileVariable(const std::string& name) { return PdfContext().CompileVariable(name); }

std::string PdfFindImageFile(const std::string& name) { return PdfContext().FindImageFile(name); }

std::string PdfProjectImagePath(const std::string& name) { return PdfContext().ProjectImagePath(name); }

std::string PdfCssPropertyValue(const std::string& selector, const std::string& property) {
  return PdfContext().CssPropertyValue(selector, property);
}

QImage PdfLoadPicture(const std::string& path) {
  QImage picture = PdfContext().LoadPicture(path);
  if (!picture.isNull()) return picture;
  std::string bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const Exception&) {
    return {};
  }
  // The picture loader refused it or could not read it: this reader must not
  // decode what the loader's budget refused.
  std::string refusal;
  const QImage decoded =
      DecodePictureWithinBudget(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), path, &refusal);
  if (!refusal.empty()) qWarning("%s", refusal.c_str());
  return decoded;
}
