/*
 * Turns a snapshot of the caret, selection and hover chains, plus the style button's state, into a
 * TToolbarState: enabled and pressed flags, the property page to show and the bottom bar's height.
 * Entity spans are stripped from both chains first. The element kind is classified from the hover
 * chain, else the selection, else the caret chain. Flags that need no element are set first, and
 * with no current element the function returns there. Only after that does it choose the style box
 * text, the page and, inside a table cell, the table values parsed from the table's marker.
 */
#include "editor/visual/toolbar_state.h"

#include "editor/visual/caret_context.h"
#include "editor/visual/element_html.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {

// True when some element's upper-cased tag matches the wildcard and, for a non-empty cls, its
// class contains cls as a substring, so "p-right big" matches "p-right".
bool ChainHas(const TElementChain& chain, const char* tagPattern, const char* cls) {
  for (const TElementInfo& e : chain)
    if (MatchesWildcard(tagPattern, UpperCase(e.Tag)) && (cls[0] == 0 || e.Class.find(cls) != std::string::npos))
      return true;
  return false;
}

// Only "&amp;" is turned back into '&'; other entities stay as they are.
std::string Unamp(const std::string& text) { return ReplaceAll(text, "&amp;", "&"); }

}  // namespace

TToolbarState ComputeToolbarState(const TEditorSnapshot& snapshot, const TToolbarInputs& inputs) {
  TToolbarState s;
  const TElementChain current = WithoutEntitySpans(snapshot.Current);
  const TElementChain selected = WithoutEntitySpans(snapshot.Selected);
  const bool hasCurrent = !current.empty();
  const std::string currentClass = hasCurrent ? current.front().Class : std::string();
  s.CurrentMarker = MarkerOf(current);
  const bool hasMarker = !s.CurrentMarker.empty();

  s.Barre = currentClass != "vr-titre-expand" && currentClass != "vr-button" && !IsInElement(selected, ckComponent);
  s.HasSelection = !snapshot.SelectionEmpty;
  s.Translate = s.HasSelection;
  s.FontDown = IsTextFormatElement(current);
  s.SetCssDown = s.FontDown;

  const TElementChain& classified =
      !snapshot.HoverChain.empty() ? snapshot.HoverChain : !selected.empty() ? selected : current;
  s.ContextKind = ClassifyElement(classified);

  s.InHeading = IsInElement(selected, ckHeading);
  s.BoldDown = snapshot.Bold && !hasMarker;
  s.ItalicDown = snapshot.Italic && !hasMarker;
  s.TextGroup = (s.ContextKind == ckRawHtml || s.ContextKind == ckLink) ? !snapshot.SelectionHasAngle : true;

  // The class filter is empty here, so LeftDown is pressed for any paragraph, aligned or not.
  s.LeftDown = ChainHas(current, "P", "");
  s.RightDown = ChainHas(current, "P", "p-right");
  s.CenterDown = ChainHas(current, "P", "p-center");

  s.FontEnabled = s.FontDown || s.HasSelection;
  s.SetCssEnabled = (s.SetCssDown || s.HasSelection) && inputs.StyleButtonDown;
  s.Accent = s.HasSelection;

  TCaretContext caret{selected, current, inputs.EditingElement};
  const bool paragraphAllowed = CanFormatParagraph(caret);
  s.ParagraphGroup = paragraphAllowed && (s.LeftDown || s.RightDown || s.CenterDown || s.HasSelection);
  const int k = s.ContextKind;
  // Without a marker every image tool applies; with one, only the listed kinds keep them.
  s.ImageGroup = !hasMarker || k == 2 || k == 3 || k == 6 || k == 7 || k == 11 || k == 13;
  s.DataGroup = paragraphAllowed;
  s.BulletList = s.NumberedList = s.DataGroup && (s.HasSelection || IsInElement(selected, ckListItem));
  s.FormatGroup = s.ImageGroup;
  s.LinkGroup = s.FormatGroup;
  s.Definition = s.Keyword = s.HasSelection;
  s.AddNote = !s.HasSelection && k != ckCaptioned && k != ckLink && !s.InHeading;
  s.Heading = CanSetHeading(caret) && !s.InHeading;
  s.PropertyBars = hasCurrent;
  s.BottomBar = s.PropertyBars;
  s.StyleButtonDown = inputs.StyleButtonDown;
  s.StyleText = inputs.StyleText;
  // With no current element, the style box keeps the input text and Page keeps its default.
  if (!hasCurrent) return s;

  // The style box follows the element's class while the text style is on.
  if (s.FontDown) {
    // While text format is on, the style box shows the element's class, and Edit is enabled only
    // when that class is not blank.
    s.StyleText = currentClass;
    s.EditEnabled = !Trim(s.StyleText).empty();
  } else if (!inputs.StyleButtonDown) {
    s.StyleText.clear();
  }
  if (s.StyleText == "vr-composant-edit") s.StyleText.clear();
  s.StyleButtonDown = !Trim(s.StyleText).empty();

  // The link or block class comes from the nearest DIV or A in the chain, falling back on the
  // current element's class.
  std::string reference = currentClass;
  for (const TElementInfo& e : current) {
    const std::string tag = UpperCase(e.Tag);
    if (tag == "DIV" || tag == "A") {
      reference = e.Class;
      break;
    }
  }
  bool image = false;
  if (!snapshot.HoverChain.empty()) {
    const TElementInfo& hover = snapshot.HoverChain.front();
    image = UpperCase(hover.Tag) == "IMG" && hover.Class != "vr-img-legende";
  }
  int page = 0;
  // The tests run in order and the first match wins. A selection or a tag marker shows page 0 even
  // over a picture; hovering a picture other than a caption picture gives page 7.
  if (s.HasSelection || k == ckTagMarker) page = 0;
  else if (image) page = 7;
  else if (reference == "vr-link") page = 4;
  else if (reference == "vr-www-link") page = 5;
  else if (reference == "vr-signet-link") page = 6;
  else if (k == ckCell) page = 3;
  else if (k == ckParagraph) page = 8;
  else if (k == ckPre || reference == "vr-div") page = 1;
  else if (reference == "vr-if" || reference == "vr-else" || reference == "vr-if-condition") page = 2;
  else if (s.InHeading) page = 9;
  else if (k == ckInfoBox) page = 10;
  s.Page = page;

  // If any element in the chain has contenteditable "false", case ignored, only the page-10 and
  // page-4 cases can still show the bottom bar.
  const bool editable = [&] {
    for (const TElementInfo& e : current)
      if (LowerCase(e.ContentEditable) == "false") return false;
    return true;
  }();
  s.BottomBar = (page >= 1 && editable) || (k == ckInfoBox && page == 10) ||
                (page == 4 && IsInElement(selected, ckExpand));
  // Pages 1, 2, 6, 8, 9 and 10 use a bar 33 high; every other page uses 66.
  s.BottomHeight = (page == 1 || page == 2 || page == 6 || page == 8 || page == 9 || page == 10) ? 33 : 66;
  s.ElementImages = k != ckPre;

  if (k == ckCell && snapshot.Cell.In) {
    s.InCell = true;
    s.CellClass = snapshot.Cell.CellClass;
    s.CellWidth = snapshot.Cell.Width;
    s.RowClass = snapshot.Cell.RowClass;
    s.TableClass = snapshot.Cell.TableClass;
    // The table's marker: "table:" and its parameters.
    std::string marker = DecodeMarkupArgument(snapshot.Cell.TableMarker);
    const std::size_t colon = marker.find(':');
    // The kind before the colon is replaced by "t", so a decoded "table:head=1" parses as kind "t"
    // with the line "head=1". A marker without a colon gives kind "t" and no parameters. Names are
    // then looked up case-sensitively.
    TObjectArgument table = ParseObjectArgument(colon == std::string::npos ? std::string() : "t" + marker.substr(colon), "t");
    s.TableHead = table.Value("head") == "1";
    s.Summary = Unamp(table.Value("resume"));
    s.Title = Unamp(snapshot.Cell.Caption);
  }
  return s;
}
