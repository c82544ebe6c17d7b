#pragma once
// Translation of the French user interface by a language file placed beside
// the executable (its name with the extension ".lng"), an INI file read once at
// start-up and never written:
// - the section "::Constantes::" maps each message's French text, exactly as
//   the program holds it, to its translation;
// - one section per form, named after the form's objectName, sets text
//   properties of the form and of its components (child objects found by
//   objectName): "Caption=..." for the form itself, "Label1.Caption=..." for a
//   component; "#13#10" in a value stands for a line break. The first keyed
//   line of a section always addresses the form, whatever stands before its
//   '.' (it names the form).
// Without a language file everything stays French and costs nothing.
//
// Every form calls TranslateForm on itself when it is created; a form object
// is translated once, so repeating the call (on activation, say) is harmless.
#include <string>

class QObject;
class TIniFile32;

// The executable's path with its extension replaced by ".lng".
std::string LanguageFileName();

// Once at program start, before any form exists: opens the language file when
// it exists (EFOpenError when it exists but cannot be read) and starts an empty
// set of translated forms. A later change of the file takes effect at the next
// start. The second form opens another file (tests, a portable setup).
void InitTranslation();
void InitTranslation(const std::string& languageFile);
// At program end: closes the language file and forgets the translated forms.
void DoneTranslation();

// The translation of a French text: the value under that exact key in
// "::Constantes::" when it is not empty, else the text itself. Keys are read
// trimmed, so a text with outer blanks is never translated. A translation
// whose format conversions ("%s", "%d": each one whole with its flags and
// width, their order and count) differ from the French text's is not used:
// the French text is, and a log line says so once per text.
std::string TranslateConstant(const std::string& french);

// Translates the form once when a language file is open; nothing otherwise.
void TranslateForm(QObject* form);
// Translates the form once from the given language file. Missing sections,
// keys, components and properties, and properties that are not texts, are
// skipped without a word. Property names compare without letter case; the
// usual names of language files are understood on these widgets: "Caption"
// (the window title of the form; the text or title of a component), "Hint"
// (the tool tip) and "Text" (also the plain text of a text editor).
void ApplyFormTranslation(TIniFile32& languageFile, QObject* form);
