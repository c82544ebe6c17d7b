#pragma once
// The editor HTML of the visual editor's objects (headings, buttons,
// expandable sections, captioned pictures, rollovers, note calls), the case
// and accent changes of a selection, the alignment classes, and the column
// widths a table keeps in its marker. Widget-free, so the tables of cases in
// the tests cover them without a page.
#include <functional>
#include <string>
#include <vector>

// The kind of a component from its marker ("name:parameters"): title.spr 1,
// fig.spr 2, thumbnailimage.spr 3, rollover.spr 4, xpbutton.spr 5,
// highlight-info.spr 6, expand.spr 7, any other name 0 (case ignored).
int ComponentKind(const std::string& marker);

// One parameter of a marker ("kind:name=value\x05..."; names compared without
// regard to case); empty when absent.
std::string GetMarkerParam(const std::string& marker, const std::string& name);
// The marker with the parameter set; an empty value removes it. The
// parameters are written back escaped as a markup argument.
std::string SetMarkerParam(const std::string& marker, const std::string& name, const std::string& value);

// Upper or lower case of a selection's HTML after the Windows-1252 table,
// whatever the machine's locale: tags and character entities ("&nbsp;",
// "&#233;") are left as they are, since their names are case-sensitive.
std::string ChangeCaseHtml(const std::string& html, bool upper);
// The accent menu for the first letter of a selected text: 'a', 'e', 'i',
// 'n', 'o', 'u', 'y', or 0 when the letter takes no accent (or no text).
char AccentMenuFor(const std::string& selectedText);
// The selection HTML with its first letter replaced: after a leading tag
// when the HTML starts with one.
std::string ReplaceFirstLetterHtml(const std::string& html, char letter);

// The class of an aligned paragraph: "p-left", "p-center" or "p-right" (n 3,
// 4, 5) followed by the active style, trimmed; empty for another n.
std::string AlignedParagraphClass(int n, const std::string& style);
// The marker of an aligned paragraph ("p:" and the style as its class).
std::string AlignedParagraphMarker(const std::string& style);

// The heading component's marker (escaped) and its HTML; `style` empty when
// no style applies.
std::string HeadingMarker(const std::string& level, const std::string& titleHtml, const std::string& style);
std::string HeadingHtml(const std::string& level, const std::string& titleHtml, const std::string& style);

// The editor HTML of a rectangular button component from its marker.
std::string ButtonHtml(const std::string& marker);
// The marker of a new button on a caption ("Texte" when empty).
std::string NewButtonMarker(const std::string& caption);
// The editor HTML of an expandable section from its marker.
std::string ExpandHtml(const std::string& marker);
// A picture's copy in the web output and its size; empty when it has none.
using TWebPicture = std::function<std::string(const std::string& name, int& width, int& height)>;
// The editor HTML of a captioned picture from its marker.
std::string CaptionedPictureHtml(const std::string& marker, const TWebPicture& webPicture);
// A rollover button on the full path of its first picture.
std::string RolloverHtml(const std::string& picturePath, const std::string& marker);

// The identifier of a new note call from column 0 of the notes grid (row 0
// the header): " N" + the number of rows after a new one, repeated once more
// while the grid already holds it. `column0` gets the new row when its last
// cell is not empty.
std::string NewNoteIdentifier(std::vector<std::string>& column0);
// A note call on an identifier ("N4"), followed by a no-break space.
std::string NoteCallHtml(const std::string& identifier);

// Table widths ("w0", "w1", ... in the table's marker) when a column is added
// after column c of a row of n cells: the later widths move right and the
// new column is 10 wide.
std::string WidthsAfterAddedColumn(const std::string& marker, int n, int c);
// When column c of a row of n cells is deleted: the later widths move left,
// the last one goes.
std::string WidthsAfterDeletedColumn(const std::string& marker, int n, int c);
// The width field's Up (+10) and Down (-10 from 11 on) keys.
int StepColumnWidth(int width, bool up);
