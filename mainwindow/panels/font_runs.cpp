/*
 * Runs the font dialog over comma-separated font specifications and over font runs written
 * "spec:text", and keeps the last confirmed specification in the application settings. FieldsFor
 * turns a specification, or a style reference with an optional "class." in front, into dialog
 * fields. SpecOf turns the confirmed fields back into a specification that carries the chosen
 * class. EditFontRun and EditFontSpecStyled return an empty string unless the dialog returns 1,
 * and BuildFontRuns hands EditFontRun's answer to CutFontRuns.
 */
#include "mainwindow/panels/font_runs.h"

#include "objects/dialogs/object_dialogs.h"
#include "platform/vcl/sysutils.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/display/object_markup.h"

namespace {

constexpr const char* kLastFontKey = "Fonte Util.";

void StoreLastFontSpec(const std::string& spec) {
  // The ':' is appended so that the stored value has the same shape as LastFontSpec's default
  // "Arial,10,1,-:".
  if (TIniFile32* ini = GetAppIni()) ini->WriteString("CONFIG", kLastFontKey, spec + ":");
}

// The dialog's fields for a specification or a style reference.
TFontDialogFields FieldsFor(const std::string& head) {
  TFontDialogFields fields;
  std::string spec = head;
  // Text with no comma is a style reference, not a specification. With "cls.style", cls becomes
  // the class; text with no dot is all style.
  if (head.find(',') == std::string::npos) {
    std::string cls, style;
    if (SplitOnChar(head, '.', cls, style)) fields.css = cls;
    else style = head;
    // Only the resolved text before the first ':' is kept. A reference that resolves to nothing
    // falls back to "-,-,-,-", the same text used for an empty input.
    spec = ResolveStyleReference(style + ":");
    spec = spec.substr(0, spec.find(':'));
    if (spec.empty()) spec = "-,-,-,-";
  }
  fields.Font = FontFieldsFromSpec(spec);
  // A class named inside the specification overrides one taken from the reference.
  if (!fields.Font.Css.empty()) fields.css = fields.Font.Css;
  if (fields.css.empty()) {
    // The direct font of an older run is offered as the class that styles it.
    TStringList declarations;
    declarations.SetText(FontCssDeclarations(fields.Font));
    // A class is made only when the font gives at least one CSS declaration; otherwise css stays
    // empty.
    if (declarations.Count() > 0) fields.css = CssToolboxLinks().AddCssClass(declarations);
  }
  return fields;
}

// The specification the confirmed dialog gives.
std::string SpecOf(const TFontDialogFields& fields) {
  TFontSpecFields font = fields.Font;
  // The class chosen in the dialog replaces any class the font fields held.
  font.Css = fields.css;
  return FontSpecFromFields(font);
}

}  // namespace

std::string LastFontSpec() {
  TIniFile32* ini = GetAppIni();
  const std::string value = ini != nullptr ? ini->ReadString("CONFIG", kLastFontKey, "") : std::string();
  return value.empty() ? std::string("Arial,10,1,-:") : value;
}

std::string EditFontRun(const std::optional<std::string>& input) {
  std::string head, text;
  if (input) {
    // When the split fails, the whole input is the head and the text stays empty.
    if (!SplitOnChar(*input, ':', head, text)) head = *input;
  }
  TFontDialogFields fields = FieldsFor(head.empty() ? std::string("-,-,-,-") : head);
  fields.texte = text;
  // With no input, the dialog is flagged as having no text, and the bare specification is returned
  // without being stored.
  fields.NoInput = !input.has_value();
  if (ObjectDialogs().RunFont(fields) != 1) return {};
  const std::string spec = SpecOf(fields);
  if (!input) return spec;
  // Only a run with input is remembered. For example, a confirmed spec "Arial,12,1,-" with text
  // "Hi" is stored as "Arial,12,1,-:" and returned as "Arial,12,1,-:Hi".
  StoreLastFontSpec(spec);
  return spec + ":" + fields.texte;
}

// Every confirmed specification is stored, unlike the result of EditFontRun called without input.
std::string EditFontSpecStyled(const std::string& spec, const std::string&, const std::string&) {
  TFontDialogFields fields = FieldsFor(spec.empty() ? std::string("-,-,-,-") : spec);
  fields.NoInput = true;
  if (ObjectDialogs().RunFont(fields) != 1) return {};
  const std::string result = SpecOf(fields);
  StoreLastFontSpec(result);
  return result;
}

std::string EditFontSpec(const std::string& spec, const std::string& caption) {
  return EditFontSpecStyled(spec, caption, std::string());
}

std::string BuildFontRuns(const std::optional<std::string>& input) {
  // CutFontRuns gets the answer, which is empty on Cancel, and whether an input was passed.
  return CutFontRuns(EditFontRun(input), input.has_value());
}
