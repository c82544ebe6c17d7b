/*
 * Registers a placeholder for each built-in in the table below, turning each row's kind letter and
 * shape digits into a registry call. Every handler it installs is NotYetAvailable, so calling a
 * placeholder raises a script error. The units that give the real behaviour bind their routines to
 * the same names with RebindNative, as the PDF drawing unit does for every "Pdf…" row. The
 * registration must therefore run before those units rebind, and the table's row order is the
 * order in which the names enter the registry.
 */
#include "script/library/library_functions.h"

#include <vector>

#include "script/library/native_helpers.h"
#include "services/text/encoding.h"

namespace {

// The built-ins whose behaviour their own units give (RebindNative). They are
// registered here first, in the registry's order, with their kind and
// parameter shapes, so that the registry (and with it every compiled cache)
// does not depend on which units bind them. One left unbound would end the
// script that calls it.
TVariant NotYetAvailable(TNativeCall& c) { scriptlib::Fail(c, "fonction pas encore disponible"); }

// One row of the table: the name to register, which registry call to use and the digits that the
// loop turns into parameter shapes or an index shape.
struct TPendingNative {
  // Passed to the registry unchanged, dotted names included, so the spelling and letter case here
  // are what the rebinding units must use.
  const char* name;
  // 'F' function, 'P' procedure, 'W' property with setter, 'I' indexed
  // property with setter, 'i' without.
  char kind;
  // Shapes one digit per parameter ("2": none); indices for 'I' and 'i'.
  const char* shapes;
};

// Rows are registered in this order. For 'F' and 'P' rows the digit count is the parameter count,
// e.g. "PdfPopuplinkList" with "110" takes three parameters and its rebound routine reads
// arguments 0, 1 and 2, and "PdfDashLine" with "000000" matches the six arguments its routine
// reads. A lone "2" gives a one-element shape list standing for no parameters. 'W' rows carry an
// empty text that is never read, and 'I'/'i' rows have only their first digit read.
constexpr TPendingNative kPending[] = {
    // Outline and topic properties.
    {"GetAccessKey", 'F', "0"}, {"GetDatesOf", 'F', "011"}, {"GUIDTopic", 'F', "0"}, {"GetMapId", 'F', "0"},
    {"GetVersion", 'F', "1111"}, {"VersionOfficielle", 'F', "2"}, {"GetAllTopicModified", 'F', "0"},
    {"GetAllTopicOrderByCreationDate", 'F', "0"}, {"GetAllTopicOrderByModificationDate", 'F', "0"},
    {"OrderTopicByDate", 'F', "00"}, {"GetTitre", 'F', "2"}, {"GetTitreReel", 'F', "2"}, {"GetShortTitre", 'F', "0"},
    {"GetNom", 'F', "2"}, {"GetNum", 'F', "2"}, {"GetTitreOf", 'F', "0"}, {"GetTitreReelOf", 'F', "0"},
    {"GetNumOf", 'F', "0"}, {"GetNomOf", 'F', "0"}, {"LinkTo", 'F', "00"}, {"IDTopic", 'F', "0"},
    {"IsPopup", 'F', "0"}, {"IsCompil", 'F', "0"}, {"SetCompil", 'F', "00"}, {"GetTableMatiere", 'F', "0"},
    {"SetTableMatiere", 'F', "00"}, {"GetStyleOf", 'F', "0"}, {"GetParent", 'F', "2"}, {"GetParentOf", 'F', "0"},
    {"GetParentLevelOf", 'F', "00"}, {"IsChildOf", 'F', "00"}, {"GetChildCount", 'F', "2"},
    {"GetChildCountOf", 'F', "0"}, {"GetTopicChapterNumOf", 'F', "0"}, {"GetLevelOf", 'F', "0"},
    {"GetTopicCount", 'F', "2"}, {"TitreToHtmlFile", 'F', "0"}, {"UrlTopic", 'F', "0"}, {"UrlTopicLang", 'F', "00"},
    {"BaseUrl", 'F', "2"}, {"SignetToHtml", 'F', "0"}, {"VersionTopic", 'F', "0"},
    // Topic texts, other projects, generated topics and shared contents.
    {"GetPartageCount", 'F', "2"}, {"GetPartage", 'F', "0"}, {"GetContenuPartage", 'F', "0"},
    {"GetDynaTopic", 'F', "0"}, {"GetDynaTopicCount", 'F', "2"}, {"GetDynaTopicName", 'F', "0"},
    {"SetDynaTopic", 'F', "00"}, {"SetDynaTopicSearch", 'F', "000"}, {"FilterTopic", 'F', "000"},
    {"GetListProjet", 'F', "0"}, {"GetListTopic", 'F', "00"}, {"GetListChildTopic", 'F', "000"},
    {"GetTextOf", 'F', "00"}, {"VrtoHtml", 'F', "0"}, {"VrtoTxt", 'F', "0"}, {"FirstLineTopic", 'F', "0"},
    {"GetSignetOf", 'F', "00"}, {"GetSignetCount", 'F', "0"},
    // Keywords and related topics.
    {"GetKeysOf", 'F', "0"}, {"GetKeysNoteOf", 'F', "00"}, {"GetKey", 'F', "0"}, {"GetKeySignet", 'F', "0"},
    {"GetTopicsForKey", 'F', "00"}, {"GetImagesForKey", 'F', "00"}, {"GetTopicLink", 'F', "00"},
    // Style sheets.
    {"UrlAssociee", 'F', "011"}, {"SetCss", 'P', "0000"}, {"SetCssDuplicate", 'P', "0000"},
    {"SetCssConditional", 'P', "00"}, {"SetInlineCss", 'P', "0000"}, {"GetListCssFilename", 'F', "00"},
    {"FonteToCss", 'F', "000"}, {"CopyCss", 'P', "000"}, {"DeleteCss", 'P', "00"}, {"SetMediaCss", 'P', "00"},
    {"LinkCss", 'P', "00"}, {"MergeCss", 'P', "000"}, {"ImportLibCss", 'P', "00"}, {"GetCssPropriete", 'F', "001"},
    {"GetCssElement", 'F', "01"}, {"ScreenCSS", 'F', "2"}, {"PrintCSS", 'F', "2"},
    // Lists and string lists.
    {"TLIST.DESTROY", 'P', "2"}, {"TLIST.FREE", 'P', "2"}, {"TLIST.ADD", 'F', "0"}, {"TLIST.CLEAR", 'P', "2"},
    {"TLIST.DELETE", 'P', "0"}, {"TLIST.ERROR", 'P', "00"}, {"TLIST.EXCHANGE", 'P', "00"},
    {"TLIST.EXPAND", 'F', "2"}, {"TLIST.FIRST", 'F', "2"}, {"TLIST.INDEXOF", 'F', "0"}, {"TLIST.INSERT", 'P', "00"},
    {"TLIST.LAST", 'F', "2"}, {"TLIST.MOVE", 'P', "00"}, {"TLIST.REMOVE", 'F', "0"}, {"TLIST.PACK", 'P', "2"},
    {"TLIST.SORT", 'P', "0"}, {"TLIST.CAPACITY", 'W', ""}, {"TLIST.COUNT", 'W', ""}, {"TLIST.LIST", 'W', ""},
    {"TSTRINGS.STRINGS", 'I', "1"}, {"TSTRINGS.Names", 'i', "1"}, {"TSTRINGS.Objects", 'I', "1"},
    {"TSTRINGS.Values", 'I', "1"}, {"TSTRINGS.DESTROY", 'P', "2"}, {"TSTRINGS.FREE", 'P', "2"},
    {"TSTRINGS.ADD", 'F', "0"}, {"TSTRINGS.ADDOBJECT", 'F', "00"}, {"TSTRINGS.APPEND", 'P', "0"},
    {"TSTRINGS.ADDSTRINGS", 'P', "0"}, {"TSTRINGS.ASSIGN", 'P', "0"}, {"TSTRINGS.BEGINUPDATE", 'P', "2"},
    {"TSTRINGS.CLEAR", 'P', "2"}, {"TSTRINGS.DELETE", 'P', "0"}, {"TSTRINGS.ENDUPDATE", 'P', "2"},
    {"TSTRINGS.EQUALS", 'F', "0"}, {"TSTRINGS.EXCHANGE", 'P', "00"}, {"TSTRINGS.GETTEXT", 'F', "2"},
    {"TSTRINGS.INDEXOF", 'F', "0"}, {"TSTRINGS.INDEXOFNAME", 'F', "0"}, {"TSTRINGS.INDEXOFOBJECT", 'F', "0"},
    {"TSTRINGS.INSERT", 'P', "00"}, {"TSTRINGS.INSERTOBJECT", 'P', "000"}, {"TSTRINGS.LOADFROMFILE", 'P', "0"},
    {"TSTRINGS.LOADFROMSTREAM", 'P', "0"}, {"TSTRINGS.MOVE", 'P', "00"}, {"TSTRINGS.SAVETOFILE", 'P', "0"},
    {"TSTRINGS.SAVETOSTREAM", 'P', "0"}, {"TSTRINGS.SETTEXT", 'P', "0"}, {"TSTRINGS.CAPACITY", 'W', ""},
    {"TSTRINGS.COMMATEXT", 'W', ""}, {"TSTRINGS.COUNT", 'W', ""}, {"TSTRINGS.TEXT", 'W', ""},
    {"TSTRINGS.STRINGSADAPTER", 'W', ""}, {"TSTRINGLIST.TEXT", 'W', ""}, {"TSTRINGLIST.Create", 'F', "2"},
    {"TSTRINGLIST.DESTROY", 'P', "2"}, {"TSTRINGLIST.Free", 'P', "2"}, {"TSTRINGLIST.ADD", 'F', "0"},
    {"TSTRINGLIST.GetValues", 'F', "0"}, {"TSTRINGLIST.SetValues", 'F', "00"}, {"TSTRINGLIST.CLEAR", 'P', "2"},
    {"TSTRINGLIST.DELETE", 'P', "0"}, {"TSTRINGLIST.EXCHANGE", 'P', "00"}, {"TSTRINGLIST.FIND", 'F', "01"},
    {"TSTRINGLIST.INDEXOF", 'F', "0"}, {"TSTRINGLIST.INSERT", 'P', "00"}, {"TSTRINGLIST.SORT", 'P', "2"},
    {"TSTRINGLIST.DUPLICATES", 'W', ""}, {"TSTRINGLIST.SORTED", 'W', ""}, {"TSTRINGLIST.LOADFROMFILE", 'P', "0"},
    {"TSTRINGLIST.SAVETOFILE", 'P', "0"}, {"TSTRINGLIST.Names", 'i', "1"}, {"TSTRINGLIST.Values", 'I', "1"},
    {"SPLITCSVSTRING", 'F', "000"},
    // Object properties, glossary, links, footnotes and languages.
    {"GetDefCount", 'F', "2"}, {"GetDefTerme", 'F', "0"}, {"GetDef", 'F', "0"}, {"GetObjets", 'F', "000"},
    {"SetObjet", 'F', "00"}, {"SetGlobalObjet", 'F', "00"}, {"GetObjet", 'F', "00"}, {"SetObjetTopic", 'F', "000"},
    {"LangToTxt", 'F', "0"}, {"GetTopicLang", 'F', "0"}, {"GetDefLinkCount", 'F', "0"}, {"GetDefLink", 'F', "00"},
    {"GetNotes", 'F', "00111"}, {"GetTitreNotes", 'F', "2"}, {"GetUrlCount", 'F', "2"}, {"GetUrl", 'F', "011"},
    {"GetBibliObj", 'F', "000"},
    // PDF drawing.
    {"PdfPageNumOf", 'F', "0"}, {"PdfPagecountOf", 'F', "0"}, {"PdfPageNum", 'F', "2"}, {"PdfTitrePage", 'F', "2"},
    {"PdfPageWidth", 'F', "2"}, {"PdfPageHeight", 'F', "2"}, {"PdfPagetotalHeight", 'F', "2"}, {"PdfTopY", 'F', "2"},
    {"PdfMargeLeft", 'F', "2"}, {"PdfbottomHeader", 'F', "2"}, {"PdfMargeRight", 'F', "2"},
    {"PdfMargeTop", 'F', "2"}, {"PdfMargeBottom", 'F', "2"}, {"PdfPopupList", 'F', "1"},
    {"PdfPopuplinkList", 'F', "110"}, {"PdfDashLine", 'F', "000000"}, {"PdfCourbe", 'F', "000000"},
    {"PdfCercle", 'F', "000"}, {"Pdftext", 'F', "000"}, {"Pdftext2", 'F', "000"}, {"PdfResetFont", 'F', "2"},
    {"PdfFontColor", 'F', "0"}, {"PdfFontSize", 'F', "0"}, {"PdfFont", 'F', "000"}, {"PdfLine", 'F', "0000"},
    {"PdfPenColor", 'F', "0"}, {"PdfPensize", 'F', "0"}, {"PdfFillRect", 'F', "000000"}, {"PdfImage", 'F', "000"},
    {"PdfWrite", 'F', "0"}, {"PdfWriteLn", 'F', "0"}, {"PdfTextWidth", 'F', "0"}, {"PdfTextHeight", 'F', "0"},
    {"PdfCloseTrace", 'F', "2"}, {"PdfTrace", 'F', "00"}, {"PdfFillTrace", 'F', "2"}, {"PdfFillColor", 'F', "0"},
    {"PdfPosXY", 'F', "00"},
    // Graphics objects.
    {"TFONT.CREATE", 'F', "2"}, {"TFONT.DESTROY", 'P', "2"}, {"TFONT.FREE", 'P', "2"}, {"TFONT.ASSIGN", 'P', "0"},
    {"TFONT.CSS", 'P', "0"}, {"TFONT.FONTADAPTER", 'W', ""}, {"TFONT.HANDLE", 'W', ""},
    {"TFONT.PIXELSPERINCH", 'W', ""}, {"TFONT.CHARSET", 'W', ""}, {"TFONT.COLOR", 'W', ""},
    {"TFONT.HEIGHT", 'W', ""}, {"TFONT.NAME", 'W', ""}, {"TFONT.PITCH", 'W', ""}, {"TFONT.SIZE", 'W', ""},
    {"TFONT.STYLE", 'W', ""}, {"TPEN.CREATE", 'F', "2"}, {"TPEN.DESTROY", 'P', "2"}, {"TPEN.FREE", 'P', "2"},
    {"TPEN.ASSIGN", 'P', "0"}, {"TPEN.HANDLE", 'W', ""}, {"TPEN.COLOR", 'W', ""}, {"TPEN.MODE", 'W', ""},
    {"TPEN.STYLE", 'W', ""}, {"TPEN.WIDTH", 'W', ""}, {"TBRUSH.CREATE", 'F', "2"}, {"TBRUSH.DESTROY", 'P', "2"},
    {"TBRUSH.FREE", 'P', "2"}, {"TBRUSH.ASSIGN", 'P', "0"}, {"TBRUSH.BITMAP", 'W', ""}, {"TBRUSH.HANDLE", 'W', ""},
    {"TBRUSH.COLOR", 'W', ""}, {"TBRUSH.STYLE", 'W', ""}, {"TCANVAS.CREATE", 'F', "2"}, {"TCANVAS.FREE", 'P', "2"},
    {"TCANVAS.DESTROY", 'P', "2"}, {"TCANVAS.BACKGROUNDCOLOR", 'W', ""}, {"TCANVAS.PIXELS", 'I', "2"},
    {"TCANVAS.ARC", 'P', "00000000"}, {"TCANVAS.BRUSHCOPY", 'P', "0000000000"}, {"TCANVAS.CHORD", 'P', "00000000"},
    {"TCANVAS.COPYRECT", 'P', "000000000"}, {"TCANVAS.DRAW", 'P', "000"}, {"TCANVAS.DRAWFOCUSRECT", 'P', "0000"},
    {"TCANVAS.ELLIPSE", 'P', "0000"}, {"TCANVAS.FILLRECT", 'P', "0000"}, {"TCANVAS.FLOODFILL", 'P', "0000"},
    {"TCANVAS.FRAMERECT", 'P', "0000"}, {"TCANVAS.LINETO", 'P', "00"}, {"TCANVAS.LOCK", 'P', "2"},
    {"TCANVAS.MOVETO", 'P', "00"}, {"TCANVAS.PIE", 'P', "00000000"}, {"TCANVAS.RECTANGLE", 'P', "0000"},
    {"TCANVAS.REFRESH", 'P', "2"}, {"TCANVAS.ROUNDRECT", 'P', "000000"}, {"TCANVAS.STRETCHDRAW", 'P', "00000"},
    {"TCANVAS.TEXTEXTENT", 'F', "0"}, {"TCANVAS.TEXTHEIGHT", 'F', "0"}, {"TCANVAS.TEXTOUT", 'P', "000"},
    {"TCANVAS.TEXTRECT", 'P', "0000000"}, {"TCANVAS.TEXTWIDTH", 'F', "0"}, {"TCANVAS.TRYLOCK", 'F', "2"},
    {"TCANVAS.UNLOCK", 'P', "2"}, {"TCANVAS.CLIPRECT", 'W', ""}, {"TCANVAS.HANDLE", 'W', ""},
    {"TCANVAS.LOCKCOUNT", 'W', ""}, {"TCANVAS.PENPOS", 'W', ""}, {"TCANVAS.BRUSH", 'W', ""},
    {"TCANVAS.COPYMODE", 'W', ""}, {"TCANVAS.FONT", 'W', ""}, {"TCANVAS.PEN", 'W', ""},
    {"TCANVAS.TRANSPARENT", 'W', ""}, {"TGRAPHIC.LOADFROMFILE", 'P', "0"}, {"TGRAPHIC.SAVETOFILE", 'P', "0"},
    {"TGRAPHIC.LOADFROMSTREAM", 'P', "0"}, {"TGRAPHIC.SAVETOSTREAM", 'P', "0"},
    {"TGRAPHIC.LOADFROMCLIPBOARDFORMAT", 'P', "000"}, {"TGRAPHIC.SAVETOCLIPBOARDFORMAT", 'P', "111"},
    {"TGRAPHIC.EMPTY", 'W', ""}, {"TGRAPHIC.HEIGHT", 'W', ""}, {"TGRAPHIC.MODIFIED", 'W', ""},
    {"TGRAPHIC.PALETTE", 'W', ""}, {"TGRAPHIC.PALETTEMODIFIED", 'W', ""}, {"TGRAPHIC.TRANSPARENT", 'W', ""},
    {"TGRAPHIC.WIDTH", 'W', ""}, {"TBITMAP.CREATE", 'F', "2"}, {"TBITMAP.DESTROY", 'P', "2"},
    {"TBITMAP.FREE", 'P', "2"}, {"TBITMAP.ASSIGN", 'P', "0"}, {"TBITMAP.DORMANT", 'P', "2"},
    {"TBITMAP.FREEIMAGE", 'P', "2"}, {"TBITMAP.LOADFROMCLIPBOARDFORMAT", 'P', "000"},
    {"TBITMAP.LOADFROMSTREAM", 'P', "0"}, {"TBITMAP.LOADFROMFILE", 'P', "0"}, {"TBITMAP.LOADFROMSTRING", 'P', "0"},
    {"TBITMAP.LOADFROMRESOURCENAME", 'P', "00"}, {"TBITMAP.LOADFROMRESOURCEID", 'P', "00"},
    {"TBITMAP.MASK", 'P', "0"}, {"TBITMAP.SET256COLORS", 'F', "2"}, {"TBITMAP.RELEASEHANDLE", 'F', "2"},
    {"TBITMAP.RELEASEMASKHANDLE", 'F', "2"}, {"TBITMAP.RELEASEPALETTE", 'F', "2"},
    {"TBITMAP.SAVETOCLIPBOARDFORMAT", 'P', "111"}, {"TBITMAP.SAVETOSTREAM", 'P', "0"},
    {"TBITMAP.SAVETOFILE", 'P', "0"}, {"TBITMAP.STRETCH", 'P', "0"}, {"TBITMAP.CANVAS", 'W', ""},
    {"TBITMAP.HANDLE", 'W', ""}, {"TBITMAP.HANDLETYPE", 'W', ""}, {"TBITMAP.IGNOREPALETTE", 'W', ""},
    {"TBITMAP.MASKHANDLE", 'W', ""}, {"TBITMAP.MONOCHROME", 'W', ""}, {"TBITMAP.PIXELFORMAT", 'W', ""},
    {"TBITMAP.TRANSPARENTCOLOR", 'W', ""}, {"TBITMAP.TRANSPARENTMODE", 'W', ""}, {"TBITMAP.FONT.CSS", 'P', "0"},
    {"TBITMAP.FONT.COLOR", 'W', ""}, {"TBITMAP.FONT.HEIGHT", 'W', ""}, {"TBITMAP.FONT.NAME", 'W', ""},
    {"TBITMAP.FONT.SIZE", 'W', ""}, {"TBITMAP.FONT.STYLE", 'W', ""}, {"TBITMAP.PEN.COLOR", 'W', ""},
    {"TBITMAP.PEN.MODE", 'W', ""}, {"TBITMAP.PEN.STYLE", 'W', ""}, {"TBITMAP.PEN.WIDTH", 'W', ""},
    {"TBITMAP.BRUSH.COLOR", 'W', ""}, {"TBITMAP.BRUSH.STYLE", 'W', ""}, {"TBITMAP.CANVAS.BACKGROUNDCOLOR", 'W', ""},
    {"TBITMAP.CANVAS.PIXELS", 'I', "2"}, {"TBITMAP.CANVAS.ARC", 'P', "00000000"},
    {"TBITMAP.CANVAS.BRUSHCOPY", 'P', "0000000000"}, {"TBITMAP.CANVAS.COPYRECT", 'P', "000000000"},
    {"TBITMAP.CANVAS.DRAW", 'P', "000"}, {"TBITMAP.CANVAS.DRAWFOCUSRECT", 'P', "0000"},
    {"TBITMAP.CANVAS.ELLIPSE", 'P', "0000"}, {"TBITMAP.CANVAS.FILLRECT", 'P', "0000"},
    {"TBITMAP.CANVAS.FLOODFILL", 'P', "0000"}, {"TBITMAP.CANVAS.FRAMERECT", 'P', "0000"},
    {"TBITMAP.CANVAS.LINETO", 'P', "00"}, {"TBITMAP.CANVAS.MOVETO", 'P', "00"},
    {"TBITMAP.CANVAS.PIE", 'P', "00000000"}, {"TBITMAP.CANVAS.RECTANGLE", 'P', "0000"},
    {"TBITMAP.CANVAS.ROUNDRECT", 'P', "000000"}, {"TBITMAP.CANVAS.TEXTHEIGHT", 'F', "0"},
    {"TBITMAP.CANVAS.TEXTOUT", 'P', "000"}, {"TBITMAP.CANVAS.TEXTRECT", 'P', "0000000"},
    {"TBITMAP.CANVAS.TEXTWIDTH", 'F', "0"}, {"TBITMAP.CANVAS.PENPOS", 'W', ""}, {"TBITMAP.CANVAS.COPYMODE", 'W', ""},
    {"TBITMAP.CANVAS.TRANSPARENT", 'W', ""},
    // Project, image and style functions.
    {"RESAMPLE", 'P', "00"}, {"GETCOLORVALUES", 'P', "0"}, {"COLORTOIDENT", 'F', "01"}, {"CSSVALUE", 'F', "00"},
    {"CSSSTYLE", 'F', "0"}, {"getImageLegende", 'F', "0"}, {"DrawPuceImage", 'F', "0"}, {"GetPathProjet", 'F', "2"},
    {"ThumbnailImage", 'F', "000001111"}, {"getRubriqueActive", 'F', "2"}, {"setRubriqueActive", 'F', "0"},
    {"SetKeyOf", 'F', "00"}, {"StartRSS", 'F', "2"}, {"StopRSS", 'F', "2"}, {"GetWinOf", 'F', "0"},
    {"GetProjet", 'F', "2"}, {"GetTitreFromMacro", 'F', "0"}, {"IsScroll", 'F', "2"}, {"SelText", 'F', "2"},
    {"AddBitmapFile", 'F', "0"}, {"AddFile", 'F', "0"}, {"Lang", 'F', "2"}, {"Debug", 'P', "0"},
    {"SourceToText", 'F', "0"}, {"IsDateFileSame", 'F', "00"}, {"SetDateFileToFile", 'F', "00"},
    {"GetChamp", 'F', "0"},
};

}  // namespace

// Walks kPending once and dispatches each row on its kind letter.
void RegisterPendingFunctions() {
  for (const TPendingNative& n : kPending) {
    // 'F' and 'P' share one branch; 'W' and 'I' each have their own; every other letter, 'i'
    // included, reaches the default.
    switch (n.kind) {
      case 'F':
      case 'P': {
        // A fresh vector per row, so shapes never carry over from one row to the next.
        std::vector<std::uint8_t> shapes;
        // Each character minus '0' becomes one shape value: "011" gives {0, 1, 1} and "2" gives
        // {2}. The loop stops at the text's terminating zero, so an empty text would give an empty
        // list.
        for (const char* p = n.shapes; *p; ++p) shapes.push_back(static_cast<std::uint8_t>(*p - '0'));
        // The kind letter picks nkFunction for 'F' and nkProcedure for 'P'; the same
        // NotYetAvailable routine serves both.
        RegisterNative(n.name, NotYetAvailable, n.kind == 'F' ? nkFunction : nkProcedure, shapes);
        break;
      }
      // A property row gets NotYetAvailable as both of its handlers and no shapes; its empty shape
      // text is not read.
      case 'W': RegisterProperty(n.name, NotYetAvailable, NotYetAvailable); break;
      // Only the first digit is used, as the index shape: "1" gives 1 and "2" gives 2 (as for
      // "TCANVAS.PIXELS"). Two handlers are passed, both NotYetAvailable.
      case 'I': RegisterIndexedProperty(n.name, n.shapes[0] - '0', NotYetAvailable, NotYetAvailable); break;
      // Reached by 'i' and by any other letter: the row is registered with a single handler, and
      // again only the first shape digit is read.
      default: RegisterIndexedProperty(n.name, n.shapes[0] - '0', NotYetAvailable); break;
    }
  }
  // Registered a second time with the same routine, as the start-up always
  // did: the registry keeps the first.
  for (const char* name : {"StartRSS", "StopRSS"}) RegisterNative(name, NotYetAvailable, nkFunction, {psNone});
}
