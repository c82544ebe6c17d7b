/*
 * Turns an embedded object's kind number and code text into new markup. EditObjectTag hands both
 * to Dispatch, which cuts the arguments out of the code, decides whether the object already exists
 * and calls the matching builder. Each builder fills dialog fields from the old arguments, runs
 * its dialog and writes markup from the confirmed fields, returning '' otherwise. Some kinds write
 * into the current editor's selection themselves and return ''. Builders also record what objects
 * need: image files in the store's ExtraFiles, DLLs in a run-wide list, and the DLL dialog's lists
 * in an ini file.
 */
#include "mainwindow/panels/object_builders.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "editor/dialogs/editing_dialogs.h"
#include "editor/lookups/alias_lookup.h"
#include "mainwindow/commands/file_reference.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/panels/font_runs.h"
#include "objects/dialogs/library_object_dialog.h"
#include "objects/dialogs/object_dialogs.h"
#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/files/work_folder.h"
#include "services/ini/ini_file.h"
#include "services/messages/editor_messages.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/windows/main_window_commands.h"
#include "topic/display/object_markup.h"

namespace {

// The text between the first `open` and the last `close`; the whole text
// when either is missing.
std::string Between(const std::string& text, std::string_view open, std::string_view close) {
  // For example, "<<FNT(a,b)>>" with "(" and ")" gives from 5 and to 9, so the result is "a,b".
  // When the close ends before the open finishes, as in ")x(", the whole text comes back.
  const std::size_t from = text.find(open);
  const std::size_t to = text.rfind(close);
  if (from == std::string::npos || to == std::string::npos || to < from + open.size()) return text;
  return text.substr(from + open.size(), to - from - open.size());
}

QsciScintilla* MarkupEditor() {
  TMainForm* form = MainForm();
  if (form == nullptr) return nullptr;
  // The current markup editor wins; without one, the page editor of the editor views is used, and
  // with no form the result is null.
  return form->CurrentMarkupEditor != nullptr ? form->CurrentMarkupEditor : form->EditorViews().Page;
}

std::string SelectedText() {
  QsciScintilla* editor = MarkupEditor();
  // Gives '' both when there is no editor and when nothing is selected.
  return editor != nullptr && editor->hasSelectedText() ? QStringToAnsi(editor->selectedText()) : std::string();
}

void AddOnce(TStringList& list, const std::string& item) {
  if (!item.empty() && list.IndexOf(item) < 0) list.Add(item);
}

// The kinds whose name the code text holds when the object exists already.
std::string KindName(int kind) {
  // Kinds missing here, such as 113, 118, 122, 130, 150 and 153, map to '', so Dispatch never
  // treats them as existing objects.
  switch (kind) {
    case 4: return "FNT(";
    case 101: return "FIG(";
    case 102: return "SCR(";
    case 103: return "WDG(";
    case 105: return "BTN(";
    case 106: return "CHK(";
    case 107: return "CBT(";
    case 108: return "INP(";
    case 109: return "BMP(";
    case 110: return "BSP(";
    case 111: return "256(";
    case 114: return "ONG(";
    case 115: return "DLL(";
    case 116: return "REF(";
    case 117: return "MCR(";
    case 120: return "ROJ(";
    case 121: return "DBT(";
    case 140: return "ANI(";
    case 147: return "ICB(";
    case 148: return "MAP(";
    case 149: return "BAN(";
    case 151: return "AVI(";
    default: return {};
  }
}

std::string RunTable(const std::string&) {
  QsciScintilla* editor = MarkupEditor();
  // Works only on the editor's selection; without one nothing happens.
  if (editor == nullptr || !editor->hasSelectedText()) return {};
  const std::string replacement = ObjectDialogs().EditMarkup(122, QStringToAnsi(editor->selectedText()));
  if (replacement.empty()) return {};
  // The new table takes the old one's place; the caret ends after it.
  editor->replaceSelectedText(AnsiToQString(replacement));
  editor->setModified(true);
  // The editor already holds the new table, so '' leaves nothing more to change.
  return {};
}

std::string RunObjectTemplate(const std::string& args) {
  // There are four forms of args. '' opens the template chooser, a name without ":" opens the
  // template manager on the upper-cased name, and ":$x" opens shared content "x". ":Title" looks
  // the title up in the outline and selects its line when the result is above 0.
  if (args.empty()) return ChooseObjectTemplate();
  if (!args.starts_with(":")) {
    ObjectDialogs().OpenTemplateManager(AnsiUpperCase(args));
    return {};
  }
  if (args.starts_with(":$")) {
    if (TkaskVrProject* project = VrProject()) project->OpenContenuPartage(args.substr(2));
    return {};
  }
  if (TMainForm* form = MainForm()) {
    const int line = form->Outline().GetTextItem(args.substr(1));
    if (line > 0) form->SelectTreeLine(line);
  }
  return {};
}

std::string Dispatch(int kind, const std::string& code) {
  // An object exists when its kind has a name and the code holds it: "<<FIG(3,4)>>" with kind 101
  // is existing, while a new object's text lacks "FIG(", so its builder gets ''.
  const bool existing = !KindName(kind).empty() && code.find(KindName(kind)) != std::string::npos;
  std::string args;
  // Kinds 4 and 119 take the parentheses inside "<<...>>", so a ")" after ">>" cannot end the
  // arguments. Kind 113 keeps the whole inside of "<<...>>", and the other kinds run from the
  // first "(" to the last ")".
  if (kind == 4 || kind == 119)
    args = Between(Between(code, "<<", ">>"), "(", ")");
  else if (kind == 113)
    args = Between(code, "<<", ">>");
  else
    args = Between(code, "(", ")");
  switch (kind) {
    case 4:
      if (existing) return BuildFontRuns(args);
      // A new font run is LastFontSpec()'s text followed by the selected text.
      return BuildFontRuns(LastFontSpec() + SelectedText());
    case 101: return EditFigureObject(existing ? args : std::string());
    case 102: return ObjectDialogs().EditMarkup(102, existing ? args : std::string());
    case 103: return EditWingdingsObject(existing ? args : std::string());
    // An existing 105 button passes its kind and a new one passes 0; kind 106 always opens fresh,
    // because EditButtonObject drops its arguments.
    case 105: return EditButtonObject(existing ? args : std::string(), existing ? 105 : 0);
    case 106: return EditButtonObject(args, 106);
    case 107: return EditButtonObject(existing ? args : std::string(), 107);
    case 108: return EditInputFieldObject(existing ? args : std::string());
    case 109: case 110: case 111: case 148:
      // An existing picture keeps its kind; a new one keeps 111 and otherwise passes 0.
      return EditPictureObject(existing ? args : std::string(), existing ? kind : (kind == 111 ? 111 : 0));
    case 113: return EditAliasObject(args);
    case 114: return EditTabSetObject(existing ? args : std::string());
    case 115: return EditDllObject(existing ? args : std::string());
    case 116: return EditFileReference(existing ? args : std::string());
    case 117: {
      const std::string selection = SelectedText();
      if (selection.empty() || MainForm() == nullptr) return {};
      return MainForm()->WrapLinesInMacro(selection);
    }
    case 118: return NewTableObject();
    case 120: return RunObjectTemplate(existing ? args : std::string());
    case 121: return ObjectDialogs().EditMarkup(121, existing ? args : std::string());
    case 122: return RunTable(code);
    case 130:
      // The paragraph format is applied only when there is a selection and the dialog accepts;
      // either way '' is returned.
      if (TMainForm* form = MainForm(); form != nullptr && MarkupEditor() != nullptr && MarkupEditor()->hasSelectedText() &&
                                       EditingDialogs().EditParagraphFormat(SelectedText(), form->ParagraphCodes))
        form->ApplyParagraphFormat();
      return {};
    // The dialog's answer is dropped, so kind 137 always returns ''.
    case 137: ObjectDialogs().EditMarkup(137, std::string()); return {};
    case 140: case 149: case 151: return ObjectDialogs().EditMarkup(kind, existing ? args : std::string());
    case 147: {
      // Both the arguments passed in and the answer are cut to 255 characters.
      const std::string answer = ObjectDialogs().EditMarkup(147, args.substr(0, 255));
      return answer.substr(0, 255);
    }
    case 150: {
      // Code already holding "BKG(" or "DIV(" is edited from its arguments. Otherwise a new block
      // opened with fixed starting values wraps the selection, is closed with "<<DIV(END)>>" and
      // is written straight into the editor.
      if (code.find("BKG(") != std::string::npos || code.find("DIV(") != std::string::npos)
        return ObjectDialogs().EditMarkup(150, args);
      const std::string div = ObjectDialogs().EditMarkup(150, "500,100,16777215,,0,16777215,0");
      if (QsciScintilla* editor = MarkupEditor(); editor != nullptr && !div.empty())
        editor->replaceSelectedText(AnsiToQString(div + SelectedText() + "<<DIV(END)>>"));
      return {};
    }
    case 153: {
      std::string title;
      // A chosen title becomes "<<ROJ(:Title)>>", the form RunObjectTemplate resolves through the
      // outline; otherwise the selection comes back as it was.
      if (EditingDialogs().ChoosePopupTopic(title) && !title.empty()) return "<<ROJ(:" + title + ")>>";
      return SelectedText();
    }
    default: return {};
  }
}

}  // namespace

std::string EditObjectTag(int kind, const std::string& code) {
  std::string result;
  try {
    result = Dispatch(kind, code);
  } catch (const std::exception&) {
    // A failure shows the faulty code with the message and leaves result '', so nothing changes.
    AskAuthor(MsgFaultyInstruction() + "\r\n\r\n" + code, mtError, mbOK);
  }
  if (TMainForm* form = MainForm()) form->SetLinkMode(false);
  return result;
}

// ---------------------------------------------------------------- pictures
std::string EditPictureObject(const std::string& arguments, int kind) {
  TPictureFields fields;
  std::string result;
  // Only kinds 109, 111 and 148 parse old arguments; 110 and new objects with kind 0 open with
  // empty fields.
  if (!arguments.empty() && (kind == 109 || kind == 111 || kind == 148)) fields = PictureFieldsFromArgs(kind, arguments);
  // A BSP object cancelled (or confirmed without a file) gives nothing: its
  // bare arguments in place of the code would break the text.
  if (kind == 111) fields.Bmp256 = true;
  const int answer = ObjectDialogs().RunPicture(fields);
  // Doubled backslashes in the chosen path are collapsed, and the name is taken after the
  // backslashes become slashes.
  std::string file = ReplaceAll(fields.File, "\\\\", "\\");
  const std::string imageName = ExtractFileName(ReplaceAll(file, "\\", "/"));
  // Answer 4 builds a thumbnail reference at zoom 50 with the project's alt text for the image and
  // passes it on to EditFileReference.
  if (answer == 4) {
    std::string alt;
    if (TkaskVrProject* project = VrProject()) alt = project->GetImageAlt(AnsiUpperCase(imageName));
    return EditFileReference("thumbnailimage.spr:Img=" + imageName + ",popup=,Legende=" + EncodeMarkupArgument(alt) +
                             ",Zoom=50,cmd");
  }
  if (answer == 8) {
    std::string caption = fields.Alt;
    int zoom = 100;
    if (!ObjectDialogs().AskImageCaption(caption, zoom)) return {};
    // At zoom 100 a fig.spr reference carries the caption, map and macro. Any other zoom gives a
    // numbered thumbnail; zoom 60, for example, ends with ",Zoom=60)>>".
    if (zoom == 100) {
      std::string ref = "<<REF(fig.spr:img=" + imageName + ",titre=" + EncodeMarkupArgument(caption);
      if (fields.Map) ref += ",Map=true";
      if (!fields.Macro.empty()) ref += ",Macro=" + fields.Macro;
      return ref + ")>>";
    }
    return "<<REF(thumbnailimage.spr:Img=" + imageName + ",numerotation=true,popup=,Legende=" +
           EncodeMarkupArgument(caption) + ",Zoom=" + IntToStr(zoom) + ")>>";
  }
  // Any other answer, or a blank file, gives ''.
  if (answer != 1 || Trim(fields.File).empty()) return result;
  result = PictureMarkup(fields, imageName);
  // Outside library-object mode the files are recorded in lower case. A map adds the image and its
  // ".imp" file, while a Bmp256 image or a name holding ".JP", such as "Photo.JPG", adds only the
  // image.
  if (!LibraryObjectMode) {
    const std::string lower = AnsiLowerCase(imageName);
    TStringList& extra = StoreLists().ExtraFiles;
    if (fields.Map) {
      AddOnce(extra, lower);
      AddOnce(extra, ChangeFileExt(lower, ".imp"));
    } else if (fields.Bmp256 || AnsiUpperCase(imageName).find(".JP") != std::string::npos) {
      AddOnce(extra, lower);
    }
  }
  return result;
}

// ---------------------------------------------------------------- figure, wingdings
std::string EditFigureObject(const std::string& arguments) {
  TFigureFields fields;
  if (!arguments.empty()) fields = FigureFieldsFromArgs(arguments);
  // Only answer 1 produces markup; any other answer leaves the text alone.
  if (ObjectDialogs().RunFigure(fields) != 1) return {};
  return FigureMarkup(fields);
}

std::string EditWingdingsObject(const std::string& arguments) {
  TWingdingsFields fields;
  if (!arguments.empty()) fields = WingdingsFieldsFromArgs(arguments);
  if (ObjectDialogs().RunWingdings(fields) != 1) return {};
  return WingdingsMarkup(fields);
}

// ---------------------------------------------------------------- buttons
std::string EditButtonObject(const std::string& arguments, int kind) {
  TButtonFields fields = ButtonFieldsFromArgs(kind == 106 ? 0 : kind, kind == 106 ? std::string() : arguments);
  if (ObjectDialogs().RunButton(fields) != 1) return {};
  const std::string markup = ButtonMarkup(fields);
  // When a Cbt button's markup comes out empty, the author gets the button-text warning and
  // nothing changes.
  if (fields.Cbt && markup.empty()) {
    AskAuthor(MsgButtonTextTooLong(), mtWarning, mbOK);
    return {};
  }
  if (fields.Cbt) {
    // Without a DLL name the default under ExtensionDllPath is recorded; a named one records the
    // name plus ".DLL", so "EXT" gives "EXT.DLL".
    AddOnce(ExtensionDlls(), fields.Dll.empty() ? ExtensionDllPath + "TEBRIX.DLL" : fields.Dll + ".DLL");
  }
  return markup;
}

// ---------------------------------------------------------------- DLL display
TStringList& ExtensionDlls() {
  // One list serves the whole run; it is made on first use and shared by every builder that
  // records a DLL.
  static TStringList list;
  return list;
}

std::string DllListFile() { return AnsiLowerCase(IncludeTrailingPathDelimiter(WorkFolder()) + ProgramName() + ".idl"); }

std::string EditDllObject(const std::string& arguments) {
  TIniFile32 ini(DllListFile());
  static const char* const kSections[] = {"Dll", "Win", "Cmd"};
  TDllDialogFields fields;
  std::vector<std::string>* lists[] = {&fields.DllItems, &fields.WinItems, &fields.CmdItems};
  // Each section's values become its list without empty or repeated entries; the keys are not
  // kept.
  for (int s = 0; s < 3; ++s) {
    TStringList values;
    ini.ReadSectionValues(kSections[s], values);
    for (int i = 0; i < values.Count(); ++i) {
      const std::string value = values.ValueFromIndex(i);
      if (!value.empty() && std::find(lists[s]->begin(), lists[s]->end(), value) == lists[s]->end())
        lists[s]->push_back(value);
    }
  }
  if (!arguments.empty()) DllFieldsFromArgs(arguments, fields.DllName, fields.DllWin, fields.Dllcmd);
  if (ObjectDialogs().RunDll(fields) != 1) return {};
  // The Dll list gets the name reduced by DllBaseName, while ExtensionDlls gets the name as
  // confirmed.
  const std::string name = DllBaseName(fields.DllName);
  const std::string entries[] = {name, fields.DllWin, fields.Dllcmd};
  for (int s = 0; s < 3; ++s) {
    if (!entries[s].empty() && std::find(lists[s]->begin(), lists[s]->end(), entries[s]) == lists[s]->end())
      lists[s]->push_back(entries[s]);
    // Each section is erased and rewritten in list order under numbered keys such as Dll0 and
    // Dll1, and UpdateFile then writes the file.
    ini.EraseSection(kSections[s]);
    for (std::size_t i = 0; i < lists[s]->size(); ++i)
      ini.WriteString(kSections[s], std::string(kSections[s]) + IntToStr(static_cast<long long>(i)), (*lists[s])[i]);
  }
  ini.UpdateFile();
  AddOnce(ExtensionDlls(), fields.DllName);
  return DllMarkup(fields.DllName, fields.DllWin, fields.Dllcmd);
}

// ---------------------------------------------------------------- input field, tab set, alias
std::string EditInputFieldObject(const std::string& arguments) {
  TInputDialogFields fields;
  if (!arguments.empty()) {
    std::string width;
    // "Nom, 20" gives Entre "Nom" and Lar 20; without a comma the whole text is the name and the
    // width is parsed from an empty string.
    if (!SplitOnChar(arguments, ',', fields.Entre, width)) fields.Entre = arguments;
    fields.Lar = StrToIntZero(Trim(width));
    fields.Entre = Trim(fields.Entre);
    // The field's text comes from the project ini's "Zones Editions" section under the field's
    // name, when there is a project ini.
    if (TIniFile32* ini = ProjectIni(); ini != nullptr && !fields.Entre.empty())
      fields.Texte = ini->ReadString("Zones Editions", fields.Entre, "");
  }
  if (ObjectDialogs().RunInput(fields) != 1) return {};
  return InputFieldMarkup(fields.Entre, fields.Lar);
}

std::string EditTabSetObject(const std::string& arguments) {
  std::string name = arguments;
  if (ObjectDialogs().RunTabSet(name) != 1) return {};
  return "<<ONG(" + name + ")>>";
}

std::string EditAliasObject(const std::string& name) {
  // A call arriving while the alias dialog is open returns '' at once; the flag is reset after the
  // dialog whatever its answer.
  static bool open = false;
  if (open) return {};
  open = true;
  // A name IndexOfAlias does not find opens the dialog with nothing chosen.
  std::string chosen = IndexOfAlias(name) >= 0 ? Trim(name) : std::string();
  const int answer = ObjectDialogs().RunAlias(chosen);
  open = false;
  if (answer != 1) return {};
  return "<<" + chosen + ">>";
}

// ---------------------------------------------------------------- tables, templates, library
std::string NewTableObject() { return ObjectDialogs().EditMarkup(118, std::string()); }

std::string ChooseObjectTemplate() {
  const std::string name = ObjectDialogs().ChooseObjectTemplate();
  if (name.empty()) return {};
  const std::string markup = "<<ROJ(" + name + ")>>";
  // A chosen name holding ".tvr" goes to EditFileReference as the bare name instead of a ROJ tag,
  // so "x.tvr" gives EditFileReference("x.tvr").
  if (markup.find(".tvr") != std::string::npos) return EditFileReference(Between(markup, "(", ")"));
  return markup;
}

std::string ChooseObjectMarkup() { return ChooseLibraryObject(MainWindowCommands().DialogParent()); }

namespace {
class TDispatcherTagEditor : public TObjectTagEditor {
 public:
  // The "::" reaches the free function; unqualified, the call would name this override and
  // recurse.
  std::string EditObjectTag(int kind, const std::string& tag) override { return ::EditObjectTag(kind, tag); }
};
}  // namespace

TObjectTagEditor& DispatcherTagEditor() {
  // One editor serves the whole run and is returned by reference.
  static TDispatcherTagEditor editor;
  return editor;
}
