// The visual editor's insertion commands: one entry, InsertElement, with a
// command number; each command asks the caret context first, opens its
// dialogs with the editor's key handling off, and makes its change in one
// call to the page.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPointer>

#include "editor/visual/design_host.h"
#include "editor/visual/editing_page.h"
#include "editor/visual/element_html.h"
#include "editor/visual/object_html.h"
#include "platform/vcl/sysutils.h"
#include "project/object/vr_project.h"
#include "publish/engine/editor_previews.h"
#include "services/files/work_folder.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/field_codes.h"
#include "topic/markup/image_topic.h"

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  // Compares only the first prefix.size() characters, both lowered; a text shorter than the prefix
  // never matches.
  return text.size() >= prefix.size() && LowerCase(text.substr(0, prefix.size())) == LowerCase(prefix);
}

// The selection without one inline wrapper (a span, strong or em around the
// whole of it), unless its end belongs to a note call.
std::string StripInlineWrapper(const std::string& text) {
  const std::string lower = LowerCase(text);
  std::string closing;
  // Only the first tag is examined: "<span" with any attributes, but only the exact "<strong>" and
  // "<em>". Anything else returns the text unchanged.
  if (lower.rfind("<span", 0) == 0) closing = "</span>";
  else if (lower.rfind("<strong>", 0) == 0) closing = "</strong>";
  else if (lower.rfind("<em>", 0) == 0) closing = "</em>";
  else return text;
  // The body starts after the first '>', the end of the opening tag.
  std::string body = text.substr(text.find('>') + 1);
  const std::string lowerBody = LowerCase(body);
  // A note call ends in two closing spans with N and one digit as the last text, as in
  // "...>N3</span></span>". In that case the body is returned with its closings kept, so the call
  // stays whole.
  if (lowerBody.size() >= 14 && lowerBody.compare(lowerBody.size() - 14, 14, "</span></span>") == 0) {
    const std::size_t pair = body.size() - 14;
    const std::size_t gt = body.rfind('>', pair - 1);
    const std::string call = gt == std::string::npos ? std::string() : body.substr(gt + 1, pair - gt - 1);
    if (call.size() == 2 && call[0] == 'N' && call[1] >= '0' && call[1] <= '9') return body;
  }
  // Otherwise one closing tag is cut, and only when the body ends with it; for example
  // "<em>word</em>" gives "word".
  if (lowerBody.size() >= closing.size() &&
      lowerBody.compare(lowerBody.size() - closing.size(), closing.size(), closing) == 0)
    body.resize(body.size() - closing.size());
  return body;
}

// Whether HTML shows anything: a character outside the tags other than a
// blank, or a picture.
bool HtmlHasContent(const std::string& html) {
  bool inTag = false;
  // Scans one character at a time and skips everything inside tags.
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (inTag) {
      if (c == '>') inTag = false;
      continue;
    }
    if (c == '<') {
      // A picture counts as content even with no text around it.
      if (StartsWithNoCase(html.substr(i, 4), "<img")) return true;
      inTag = true;
      continue;
    }
    if (c == '&') {
      // &nbsp; is a blank and is skipped whole; any other entity shows a character.
      if (html.compare(i, 6, "&nbsp;") == 0) {
        i += 5;
        continue;
      }
      return true;
    }
    // \xA0 is the non-breaking space in the page's single-byte encoding, so it counts as a blank.
    if (c != ' ' && c != '\r' && c != '\n' && c != '\t' && c != '\xA0') return true;
  }
  return false;
}

std::string PreviewOf(const std::string& markup) {
  // BeginPreview and EndPreview are always paired: on an exception the preview is ended before the
  // exception is thrown on.
  BeginPreview();
  std::string html;
  try {
    html = TopicTextToPreviewHtml(markup);
  } catch (...) {
    EndPreview();
    throw;
  }
  EndPreview();
  return html;
}

// The name inside a REF code "<<REF(name.lst)>>".
std::string ListNameOfRef(const std::string& code) {
  // "<<REF(" is 6 characters and ".lst)>>" is 7, which makes 13. So "<<REF(a.lst)>>" gives "a",
  // and anything shorter gives an empty name.
  if (code.size() < 13) return std::string();
  return code.substr(6, code.size() - 13);
}

// The editor's key handling is off while a command's dialogs run, and back
// when the command ends, also when it fails.
class TKeysOff {
 public:
  // Deactivates only if the form was active, and the destructor reactivates under the same
  // condition, so a form that was already inactive stays inactive.
  explicit TKeysOff(TEditeurSemantique& form) : form_(form), was_(form.Active()) {
    if (was_) form_.FormDeactivate();
  }
  ~TKeysOff() {
    if (was_) form_.FormActivate();
  }
  TKeysOff(const TKeysOff&) = delete;
  TKeysOff& operator=(const TKeysOff&) = delete;

 private:
  TEditeurSemantique& form_;
  bool was_;
};

}  // namespace

TEditorDialogs& TEditeurSemantique::EditorDialogs() {
  // Dialogs set by the caller take precedence; otherwise one default set is made on first use and
  // kept for the form's life.
  if (Dialogs != nullptr) return *Dialogs;
  if (!defaultDialogs_) defaultDialogs_ = std::make_unique<TEditorDialogs>();
  return *defaultDialogs_;
}

TCaretContext TEditeurSemantique::Caret() const {
  // Built from the host's latest snapshot together with EditingElement.
  return TCaretContext{host_->Snapshot().Selected, host_->Snapshot().Current, EditingElement};
}

int TEditeurSemantique::ClassifyElement() {
  // The free function does the classifying; the result is stored so that later commands can read
  // ContextKind.
  ContextKind = ::ClassifyElement(host_->Snapshot().Selected);
  return ContextKind;
}

bool TEditeurSemantique::IsInElement(int number) const { return ::IsInElement(host_->Snapshot().Selected, number); }

std::string TEditeurSemantique::GetCurrentMarker() const { return MarkerOf(host_->Snapshot().Current); }

// The block commands use this, so a selection wrapped whole in one inline element becomes the
// block's content without that wrapper.
std::string TEditeurSemantique::SelectionForCommand() { return StripInlineWrapper(host_->GetSelectionHtml()); }

void TEditeurSemantique::InsertConvertedMarkup(const std::string& markup) {
  // Empty markup, as after a cancelled dialog, inserts nothing.
  if (markup.empty()) return;
  std::string html;
  // A MarkupToHtml set by the caller takes precedence; otherwise the form's own converter is made
  // on first use.
  if (MarkupToHtml) {
    html = MarkupToHtml(markup);
  } else {
    if (!converter_) converter_ = std::make_unique<TImageTopic>();
    html = converter_->ToEditorHtml(markup);
  }
  host_->InsertHtml(html);
}

void TEditeurSemantique::InsertElement(int command, const std::string& argument) {
  // Numbers outside 0..39, and 10 and 26, are ignored and leave LastCommand unchanged.
  if (command < 0 || command > 39 || command == 10 || command == 26) return;
  LastCommand = command;
  // Keys stay off until the function returns, also when it leaves through an exception.
  TKeysOff keysOff(*this);
  try {
    TEditorDialogs& dialogs = EditorDialogs();
    TkaskVrProject* project = VrProject();
    // Without a project, the script name itself is used as the component label.
    auto label = [project](const char* script) {
      return project != nullptr ? project->GetComponentLabel(script) : std::string(script);
    };
    // Each check classifies the caret first, so ContextKind is current for this command and for
    // later ones.
    const auto block = [this] {
      ClassifyElement();
      return CanInsertBlock(Caret());
    };
    const auto link = [this] {
      ClassifyElement();
      return CanInsertLink(Caret());
    };
    switch (command) {
      case 0:
        if (block()) InsertComponent(argument);
        break;
      case 1:
        // Image placement is checked without a fresh classification of the caret.
        if (CanInsertImage(Caret())) InsertConvertedMarkup(dialogs.EditObject(1, host_->GetSelectedText()));
        break;
      case 2:
      case 3:
        if (block()) InsertConvertedMarkup(dialogs.EditObject(command, host_->GetSelectedText()));
        break;
      case 4:
      case 5:
      case 6:
        // The command number itself chooses the kind of PDF break (4, 5 or 6).
        if (block()) host_->InsertHtml(PdfBreakHtml(command));
        break;
      case 7:
        if (block()) host_->InsertHtml(RawHtmlBlockHtml(SelectionForCommand()));
        break;
      case 8:
        // The style box text applies only while its button is down. Headings, lists, file lists
        // and preformatted text follow the same rule.
        if (block()) host_->InsertHtml(DivisionHtml(SelectionForCommand(), StyleButtonDown ? Trim(StyleText) : ""));
        break;
      case 9:
        if (block()) {
          int form = 0;
          std::string condition;
          // A cancelled choice inserts nothing.
          if (!dialogs.ChooseConditionBlock(form, condition)) break;
          host_->InsertHtml(ConditionBlockHtml(form, condition, SelectionForCommand()));
        }
        break;
      case 11:
        // The condition field belongs to the property bar: the value chosen
        // goes there when the bar holds a condition.
        dialogs.ChooseCondition();
        break;
      case 12:
        // The current element's HTML is passed as the component's content parameter.
        if (block()) InsertComponentLabel(label("expand.spr"), "contenu=" + host_->GetCurrentElementHtml());
        break;
      case 13:
        ClassifyElement();
        // Refused inside a note or a link; block placement is not checked for this command.
        if (ContextKind != ckNote && ContextKind != ckLink)
          InsertConvertedMarkup(dialogs.EditObject(13, host_->GetSelectedText()));
        break;
      case 14:
        if (project != nullptr) {
          std::string term = host_->GetSelectedText();
          project->AddDefinition(term);
        }
        break;
      case 15:
        if (project != nullptr) project->AddTopicKeyword(host_->GetSelectedText());
        break;
      case 16:
        if (dialogs.ChooseUnicodeChar()) {
          const QString text = QApplication::clipboard()->text();
          if (!text.isEmpty()) host_->InsertHtml(EscapeHtmlText(QStringToAnsi(text)));
        }
        break;
      case 17:
        if (block()) InsertHeading(argument);
        break;
      case 18:
        if (block()) InsertQuickTable();
        break;
      case 19:
      case 20:
        if (block()) InsertList(command == 19 ? "ul" : "ol");
        break;
      case 21:
        if (block()) InsertFileList(argument);
        break;
      case 22:
        if (link()) InsertTopicLink(argument);
        break;
      case 23:
        if (block()) InsertBookmark(argument);
        break;
      case 24:
        if (link()) InsertWebLink(argument);
        break;
      case 25:
        // The image link's field is the property bar's.
        dialogs.Unavailable();
        break;
      case 27:
        if (block())
          InsertComponentLabel(label("highlight-info.spr"), "texte=" + host_->GetCurrentElementHtml() + "\x05type=info");
        break;
      case 28:
      case 35:
        if (block()) InsertComponentLabel(label(command == 28 ? "animflash.spr" : "video.spr"), "");
        break;
      case 29:
        // The accent and case commands need the Accent state of the toolbar as last applied.
        if (Toolbar.Accent) ShowAccentMenu();
        break;
      case 31:
      case 32:
        if (Toolbar.Accent) ChangeSelectionCase(command == 31);
        break;
      case 30: {
        const auto& hook = VisualEditorHooks().InsertSharedContent;
        // Shared content and library items depend on hooks set from outside; without a hook the
        // dialogs report the command as unavailable.
        if (hook) hook(); else dialogs.Unavailable();
        break;
      }
      case 33: {
        const auto& hook = VisualEditorHooks().InsertLibraryItem;
        if (hook) hook(); else dialogs.Unavailable();
        break;
      }
      case 34: {
        const std::string code = dialogs.ChooseFieldDialog();
        // The field code is wrapped together with its substituted value and replaces an enclosing
        // vr-champ span when there is one.
        if (!code.empty()) host_->ReplaceAncestorOrInsert("span", "vr-champ", FieldHtml(code, SubstituteFields(code)));
        break;
      }
      case 36:
        if (block()) InsertFileReference(argument);
        break;
      case 37:
        if (project != nullptr) project->EditTopicKeywords();
        break;
      case 38:
        if (link()) ShowLinkedTopics();
        break;
      case 39:
        if (block()) {
          // The selection is recorded before the element is removed and selected again afterwards,
          // so the preformatted block covers the same range.
          const int start = host_->GetSelectionStart();
          const int length = host_->GetSelectionLength();
          // Only a formatting element around the caret gives way: an object
          // there (a component, a note) stays in the text.
          host_->RemoveObject(ContextKind, true);
          host_->SelectRange(start, length);
          host_->InsertHtml(PreformattedHtml(SelectionForCommand(), StyleButtonDown ? Trim(StyleText) : ""));
        }
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
    // A failed insertion leaves the document as it was; nothing is shown.
  }
  ResetTypedWord();
  UpdateToolbar();
}

void TEditeurSemantique::InsertComponent(const std::string& argument) {
  // The argument is "script:parameters". With no colon the whole argument is the script and the
  // parameters are empty; "video.spr:" gives script video.spr and no parameters.
  const std::size_t colon = argument.find(':');
  std::string script = argument.substr(0, colon);
  const std::string parameters = colon == std::string::npos ? std::string() : argument.substr(colon + 1);
  if (script.empty()) return;
  const std::string reference = EditorDialogs().EditComponent(script, parameters, host_->GetSelectedText());
  // An empty reference means the dialog was cancelled.
  if (reference.empty()) return;
  std::string markup = reference;
  // The \x05 separators become commas before the reference is wrapped as <<REF(...)>>.
  for (char& c : markup)
    if (c == '\x05') c = ',';
  markup = "<<REF(" + markup + ")>>";
  std::string html = MarkupToHtml ? MarkupToHtml(markup) : std::string();
  if (!MarkupToHtml) {
    if (!converter_) converter_ = std::make_unique<TImageTopic>();
    html = converter_->ToEditorHtml(markup);
  }
  // When a click handler is editing an existing component, that element is replaced whole;
  // otherwise the HTML is inserted at the caret.
  if (EditingElement && host_->CurrentElement() != 0) host_->SetOuterHtml(host_->CurrentElement(), html);
  else host_->InsertHtml(html);
}

void TEditeurSemantique::InsertComponentLabel(const std::string& script, const std::string& parameters) {
  InsertComponent(script + ":" + parameters);
}

void TEditeurSemantique::InsertHeading(const std::string& level) {
  // The selected text becomes the heading; the current element's whole HTML
  // would copy a paragraph the caret merely stands in.
  std::string title = Trim(host_->GetSelectionHtml());
  // No level means level 1. A level outside 1..6, or one that does not parse (read as 0), inserts
  // nothing.
  std::string chosen = level.empty() ? std::string("1") : level;
  // The user is asked for the text only when nothing is selected, and the level can be changed in
  // that same dialog.
  if (title.empty()) {
    std::string typed;
    if (!EditorDialogs().AskHeading(typed, chosen)) return;
    // Typed text is escaped, while selected HTML is kept as HTML.
    title = EscapeHtmlText(Trim(typed));
  }
  const int n = StrToIntDef(chosen, 0);
  if (n < 1 || n > 6 || title.empty()) return;
  host_->InsertHtml(HeadingHtml(std::to_string(n), title, StyleButtonDown ? Trim(StyleText) : std::string()));
}

void TEditeurSemantique::InsertBookmark(const std::string& argument) {
  const TObjectArgument object = ParseObjectArgument(argument, "icb");
  // The selected text is the bookmark's name. The dialog is asked only when nothing is selected,
  // and an empty answer inserts nothing.
  std::string name = host_->GetSelectedText();
  if (name.empty() && !EditorDialogs().AskText(this, MsgBookmarkTarget(), MsgBookmark(), "html/cible_intra_rubrique.htm", name))
    return;
  if (name.empty()) return;
  // An enclosing vr-signet-link anchor is replaced rather than nested.
  host_->ReplaceAncestorOrInsert("a", "vr-signet-link", BookmarkHtml(name, object, host_->GetSelectionHtml()));
}

void TEditeurSemantique::InsertWebLink(const std::string& argument) {
  TObjectArgument object = ParseObjectArgument(argument, "wmcr");
  std::string caption, address, cls, window;
  // Inside an existing web link, its caption and its old address, class and window are read back
  // from the first current element's marker, so the dialog starts from them.
  if (host_->GetCurrentClass() == "vr-www-link") {
    caption = host_->GetCurrentElementHtml();
    const TObjectArgument old = ParseObjectArgument(DecodeMarkupArgument(host_->Snapshot().Current.front().Marker), "wmcr");
    address = DecodeMarkupArgument(old.Value("link"));
    cls = DecodeMarkupArgument(old.Value("class"));
    window = DecodeMarkupArgument(old.Value("win"));
  } else {
    caption = host_->GetSelectionHtml();
  }
  if (caption.empty()) {
    std::string typed;
    // A caption is asked for only when there is none; cancelling or typing nothing stops the
    // command.
    if (!EditorDialogs().AskText(this, MsgInsertLink(), MsgLinkCaption(), std::string(), typed) || typed.empty()) return;
    caption = EscapeHtmlText(typed);
  }
  // An empty address stops the command; all three values are encoded before they go into the
  // marker.
  if (!EditorDialogs().EditWebLink(this, address, cls, window) || address.empty()) return;
  object.Set("link", EncodeMarkupArgument(address));
  object.Set("class", EncodeMarkupArgument(cls));
  object.Set("win", EncodeMarkupArgument(window));
  host_->ReplaceAncestorOrInsert("a", "vr-www-link", WebLinkHtml(object, caption));
}

void TEditeurSemantique::InsertTopicLink(const std::string& argument) {
  TObjectArgument object = ParseObjectArgument(argument, "mcr");
  TkaskVrProject* project = VrProject();
  std::string target;
  // "link:Title" comes from the linked-topics popup. The title is looked up as "@id", or "@-1"
  // without a project, and the object becomes an mcr one with no lines.
  if (object.Kind == "link") {
    const std::size_t colon = argument.find(':');
    const std::string title = colon == std::string::npos ? std::string() : argument.substr(colon + 1);
    object.Kind = "mcr";
    target = "@" + (project != nullptr ? project->GetTopicId(title) : std::string("-1"));
    object.Lines.clear();
  }
  std::string caption = host_->GetSelectionHtml();
  // Inside an existing topic link, the link's whole HTML is the caption, not just the selection.
  if (host_->GetCurrentClass() == "vr-link") caption = host_->GetCurrentElementHtml();
  // A caption made only of tags and blanks counts as empty, so the user is asked for one.
  if (!HtmlHasContent(caption)) {
    std::string typed;
    if (!EditorDialogs().AskText(this, MsgInsertLink(), MsgLinkCaption(), std::string(), typed) || typed.empty()) return;
    caption = EscapeHtmlText(typed);
  }
  const TLinkCaption parts = SplitLinkCaption(caption);
  std::string result;
  // The macro comes from one of three sources, in this order: the looked-up target, a macro
  // already in the argument, or the dialog.
  if (!target.empty()) {
    result = "<<MCR(" + target + ":" + HtmlToMarkup(parts.Caption, IsTopicTitle) + ")>>";
  } else if (!object.Value("macro").empty()) {
    result = DecodeMarkupArgument(object.Value("macro"));
  } else {
    result = EditorDialogs().BuildTopicLinkMarkup(HtmlToMarkup(parts.Caption, IsTopicTitle));
  }
  if (result.empty()) return;
  std::string macro = result;
  // For an MCR macro only the target is kept: "<<MCR(@12:text)>>" gives inner "@12:text" and macro
  // "@12".
  if (result.rfind("<<MCR", 0) == 0) {
    const std::size_t open = result.find("<<MCR(");
    std::string inner = open == std::string::npos ? std::string() : result.substr(open + 6);
    if (inner.size() >= 3 && inner.compare(inner.size() - 3, 3, ")>>") == 0) inner.resize(inner.size() - 3);
    macro = inner.substr(0, inner.find(':'));
  }
  object.Set("macro", EncodeMarkupArgument(macro));
  host_->ReplaceAncestorOrInsert("a", "vr-link", TopicLinkHtml(object, parts));
}

void TEditeurSemantique::ShowLinkedTopics() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return;
  std::vector<std::string> items;
  const std::string links = project->GetSeeAlsoLinks();
  std::size_t start = 0;
  // The see-also links are split into lines; a trailing \r is dropped and empty lines are skipped.
  while (start < links.size()) {
    std::size_t end = links.find('\n', start);
    if (end == std::string::npos) end = links.size();
    std::string line = links.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) items.push_back(line);
    start = end + 1;
  }
  const QPoint at = QCursor::pos();
  // The popup may answer after the form is gone; the QPointer then turns the callback into a
  // no-op.
  QPointer<TEditeurSemantique> self(this);
  ShowRunTimePopup(at.x(), at.y(), items, [self](const std::string& caption) {
    // The chosen caption goes back through command 22 as "link:caption", so the topic link command
    // inserts it with its own checks.
    if (self) self->InsertElement(22, "link:" + caption);
  }, this);
}

void TEditeurSemantique::InsertFileReference(const std::string& file) {
  std::string chosen = file;
  if (!EditorDialogs().ChooseFileReference(chosen) || chosen.empty()) return;
  // The preview is made from the REF code, and an enclosing vr-composant span is replaced.
  const std::string preview = PreviewOf("<<REF(" + chosen + ")>>");
  host_->ReplaceAncestorOrInsert("span", "vr-composant",
                                 FileReferenceHtml(chosen, preview, WorkFolder() + "SYSTEM.VRN/VISUAL-DESIGN/"));
}

void TEditeurSemantique::InsertFileList(const std::string& argument) {
  const std::string style = StyleButtonDown ? Trim(StyleText) : std::string();
  const std::string text = StripInlineWrapper(host_->GetSelectionHtmlClean());
  std::string name = argument;
  // A selection with text but no list items is first saved as a list file. The name comes back out
  // of the returned REF code, and is empty if that code is too short.
  if (!text.empty() && LowerCase(text).find("</li>") == std::string::npos) {
    std::string lines;
    for (const std::string& line : host_->SelectionLines()) lines += (lines.empty() ? "" : "\r\n") + line;
    name = ListNameOfRef(EditorDialogs().SaveLinesAsList(argument, style, lines));
  }
  const std::string markup = EditorDialogs().EditList(name);
  if (markup.empty()) return;
  const std::string preview = PreviewOf(markup);
  // Without a preview nothing is inserted.
  if (preview.empty()) return;
  // The list name for the block is read from the markup that EditList returned.
  std::string list = ListNameOfRef(markup);
  host_->ReplaceAncestorOrInsert("div", "vr-liste", FileListHtml(list, preview));
}

void TEditeurSemantique::InsertList(const std::string& tag) {
  // Whether the caret is in a list is read before the page changes.
  const bool inList = host_->CurrentHasAncestor("[UO]L", "");
  // With nothing selected, or only blanks, the host's own list command runs instead.
  if (host_->Snapshot().SelectionEmpty || Trim(host_->GetSelectedText()).empty()) {
    if (tag == "ol") host_->InsertOrderedList();
    else host_->InsertUnorderedList();
    return;
  }
  const std::vector<std::string> items = host_->SelectionLines();
  const std::string html = ListHtml(tag, items, StyleButtonDown ? Trim(StyleText) : "", inList);
  if (html.empty()) return;
  host_->InsertHtml(html);
  if (!inList) return;
  // The nested list is written into the item: the page is read back and
  // loaded again without the empty items the nesting left.
  std::string markup;
  if (!GetMarkup(markup)) return;
  // Empty items are dropped, and items left on a line of their own are joined back;
  // "\r\n<<WEB(li)>>~" becomes "<<WEB(li)>>".
  markup = ReplaceAllNoCase(markup, "\r\n<<WEB(li)>>~<<WEB(</li>)>>", "");
  markup = ReplaceAllNoCase(markup, "\r\n<<WEB(li)>>~", "<<WEB(li)>>");
  // An open project editor takes the text; otherwise the page is loaded again from it with the
  // form's converter.
  if (TkaskVrProject* project = VrProject(); project != nullptr && project->Editor) {
    project->PushTextToEditor(markup);
  } else {
    if (!converter_) converter_ = std::make_unique<TImageTopic>();
    LoadDocument(converter_->ToEditorHtml(markup));
  }
}

void TEditeurSemantique::InsertQuickTable() {
  const TQuickTableAnswer answer = EditorDialogs().FastTable(this);
  int column = 0, row = 0;
  // The dialog's answer is turned into a size. A refused answer stops here, and one too large is
  // reported to the user.
  if (!QuickTableSize(answer.Result, answer.Column, answer.Row, answer.Columns, answer.Rows, column, row)) return;
  if (!QuickTableFits(column, row)) {
    EditorDialogs().Tell(MsgTableTooLarge());
    return;
  }
  host_->InsertHtml(QuickTableHtml(column, row));
}

namespace {
// The table's marker with its column widths changed by `change`, written
// back unless the table went.
template <typename F>
void ChangeTableWidths(TkaskMshtml& host, const TkaskMshtml::TTableAnswer& found, F change) {
  // Nothing is written when the command removed the table or found none; a table without a marker
  // starts from "table:".
  if (found.Removed || found.Table == 0) return;
  std::string marker = host.GetElementAttribute(found.Table, "vr");
  if (marker.empty()) marker = "table:";
  host.SetElementAttribute(found.Table, "vr", change(marker));
}
}  // namespace

void TEditeurSemantique::RunTableCommand(const std::string& op, const std::string& value) {
  // The current element is taken from the selection before the command and again after it, since
  // the command can change the table under the caret.
  host_->CurrentFromSelection();
  ClassifyElement();
  TkaskMshtml::TTableAnswer found;
  if (host_->TableCommand(op, value, found)) {
    if (op == "addColumn")
      ChangeTableWidths(*host_, found, [&](const std::string& m) { return WidthsAfterAddedColumn(m, found.Cells, found.Column); });
    else if (op == "deleteColumn")
      ChangeTableWidths(*host_, found, [&](const std::string& m) { return WidthsAfterDeletedColumn(m, found.Cells, found.Column); });
    else if (op == "setWidth")
      ChangeTableWidths(*host_, found, [&](const std::string& m) {
        // The width is stored as w<column>; for example column 2 gives w2.
        return SetMarkerParam(m, "w" + std::to_string(found.Column), value);
      });
  }
  host_->CurrentFromSelection();
  UpdateToolbar();
}

void TEditeurSemantique::AddTableRow() { RunTableCommand("addRow", std::string()); }
void TEditeurSemantique::DeleteTableRow() { RunTableCommand("deleteRow", std::string()); }
void TEditeurSemantique::AddTableColumn() { RunTableCommand("addColumn", std::string()); }
void TEditeurSemantique::DeleteTableColumn() { RunTableCommand("deleteColumn", std::string()); }
void TEditeurSemantique::SetColumnWidth(const std::string& width) { RunTableCommand("setWidth", width); }
// setClass changes no widths.
void TEditeurSemantique::SetColumnClass(const std::string& cls) { RunTableCommand("setClass", cls); }

void TEditeurSemantique::RemoveElement() {
  std::string note;
  // The text of a removed note, if there is one, goes to the NoteRemoved hook when that hook is
  // set.
  host_->RemoveObject(ContextKind, false, &note);
  if (!note.empty() && VisualEditorHooks().NoteRemoved) VisualEditorHooks().NoteRemoved(note);
  host_->ClearCurrentElement();
  BookmarkListStale = false;
  UpdateToolbar();
}
