#include "services/messages/translation.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QObject>
#include <QtGlobal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"

namespace {
const std::string kConstantsSection = "::Constantes::";

struct TTranslationState {
  std::unique_ptr<TIniFile32> languageFile;
  // Form objects already translated. A form leaves the set when it is
  // destroyed, so that a new form that happens to get its address is
  // translated too.
  std::unordered_set<QObject*> translatedForms;
  // French texts whose translation was refused, each logged once.
  std::unordered_set<std::string> refusedTranslations;
};

// The printf conversions a text asks for, in order, each written whole
// ("%-10ld", "%*d"), so that a translation can change neither their kinds nor
// their widths; "%%" asks for nothing. A '%' that ends the text counts as a
// conversion of its own.
std::string FormatConversions(const std::string& text) {
  std::string conversions;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    const std::size_t start = i++;
    if (i < text.size() && text[i] == '%') continue;
    while (i < text.size() && text[i] != '\0' && std::strchr("-+ #0123456789.$*hlLqjzt", text[i]) != nullptr) ++i;
    conversions += text.substr(start, i - start);
    conversions += i < text.size() ? text[i] : '?';
    conversions += ',';
  }
  return conversions;
}

// Never destroyed: a form destroyed late in the program's exit still finds it.
TTranslationState& State() {
  static auto* state = new TTranslationState;
  return *state;
}

int FindPropertyNoCase(const QMetaObject* meta, const char* name) {
  for (int i = 0; i < meta->propertyCount(); ++i)
    if (qstricmp(meta->property(i).name(), name) == 0) return i;
  return -1;
}

// Sets the text property `name` of `target`. The names that language files use
// for the form's title, a control's caption, its hint and an editor's text are
// looked up under the widgets' own names when the target has no property of
// that very name; the first property found decides.
void SetTextProperty(QObject* target, bool isForm, const std::string& name, const std::string& value) {
  const QMetaObject* meta = target->metaObject();
  std::vector<const char*> candidates = {name.c_str()};
  const std::string lower = LowerCase(name);
  if (lower == "caption") {
    if (isForm) candidates.push_back("windowTitle");
    else candidates.insert(candidates.end(), {"text", "title", "windowTitle"});
  } else if (lower == "hint") {
    candidates.push_back("toolTip");
  } else if (lower == "text") {
    candidates.push_back("plainText");
  }
  for (const char* candidate : candidates) {
    const int index = FindPropertyNoCase(meta, candidate);
    if (index < 0) continue;
    const QMetaProperty property = meta->property(index);
    if (property.metaType().id() != QMetaType::QString || !property.isWritable()) return;
    property.write(target, AnsiToDisplayQString(value));
    return;
  }
}
}  // namespace

std::string LanguageFileName() {
  const std::u16string exe = QCoreApplication::applicationFilePath().toStdU16String();
  return ChangeFileExt(AnsiPath(std::filesystem::path(exe)), ".lng");
}

void InitTranslation() { InitTranslation(LanguageFileName()); }

void InitTranslation(const std::string& languageFile) {
  DoneTranslation();
  TTranslationState& state = State();
  if (!languageFile.empty() && FileExists(languageFile)) {
    state.languageFile = std::make_unique<TIniFile32>(languageFile);
  }
}

void DoneTranslation() {
  TTranslationState& state = State();
  state.languageFile.reset();
  state.translatedForms.clear();
}

std::string TranslateConstant(const std::string& french) {
  TTranslationState& state = State();
  if (!state.languageFile) return french;
  std::string translated = state.languageFile->ReadString(kConstantsSection, french, french);
  // The program may use the text as a format pattern: a translation that asks
  // for other arguments than the French text would read arguments that were
  // never given.
  if (FormatConversions(translated) == FormatConversions(french)) return translated;
  if (state.refusedTranslations.insert(french).second)
    qWarning("Traduction ignorée (formats différents de l'original) : %s", AnsiToUtf8(french).c_str());
  return french;
}

void TranslateForm(QObject* form) {
  TTranslationState& state = State();
  if (state.languageFile) ApplyFormTranslation(*state.languageFile, form);
}

void ApplyFormTranslation(TIniFile32& languageFile, QObject* form) {
  if (form == nullptr) return;
  TTranslationState& state = State();
  if (!state.translatedForms.insert(form).second) return;
  QObject::connect(form, &QObject::destroyed, [](QObject* gone) { State().translatedForms.erase(gone); });

  const std::string section = QStringToAnsi(form->objectName());
  TStringList keys;
  languageFile.ReadSection(section, keys);
  for (int k = 0; k < keys.Count(); ++k) {
    const std::string& key = keys[k];
    const std::string value = ReplaceAll(languageFile.ReadString(section, key, ""), "#13#10", "\r\n");
    if (Trim(value).empty()) continue;
    std::string component;
    std::string property = key;
    const std::size_t dot = key.find('.');
    if (dot != std::string::npos) {
      // On the first line the part before the '.' names the form itself.
      if (k > 0) component = key.substr(0, dot);
      property = key.substr(dot + 1);
    }
    QObject* target = form;
    if (!component.empty()) {
      target = form->findChild<QObject*>(AnsiToQString(component));
      if (target == nullptr) continue;
    }
    if (property.find('.') != std::string::npos) continue;
    SetTextProperty(target, target == form, property, value);
  }
}
