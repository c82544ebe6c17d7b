// Drawing on the page of the PDF being written: the page's geometry, text,
// lines, curves, rectangles, pictures and raw page operators. The writer is
// the one the PDF publication puts in its compile state; with none, queries
// give 0 (or an empty text) and drawing does nothing.
#include "platform/vcl/canvas.h"
#include "publish/engine/compile_state.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_fonts.h"
#include "publish/pdf/pdf_writer.h"
#include "script/library/graphics_objects.h"
#include "script/library/library_functions.h"
#include "script/library/native_helpers.h"
#include "script/library/script_files.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/image_routines.h"
#include "topic/pictures/picture_loader.h"

using namespace scriptlib;

namespace {

TPdf* Writer() { return ActiveCompileState().PdfWriter; }

TVariant Int(int v) { return TVariant::Int(v); }
int I(TNativeCall& c, int i) { return c.Arg(i).ToInt(); }
// Coordinates of the text, line and rectangle calls: read from their text,
// anything but an integer counting 0.
int Z(TNativeCall& c, int i) { return StrToIntZero(c.Arg(i).ToString()); }
TColor Colour(TNativeCall& c, int i) { return ScriptColourArgument(c.Arg(i)); }

using TQuery = int (*)(TPdf&);
void RebindQuery(const char* name, TQuery query) {
  RebindNative(name, [query](TNativeCall&) {
    TPdf* pdf = Writer();
    return Int(pdf != nullptr ? query(*pdf) : 0);
  });
}

// Runs a drawing call on the writer, when there is one.
template <class F>
TVariant Draw(F&& body) {
  if (TPdf* pdf = Writer()) body(*pdf);
  return Nothing();
}

TVariant PdfText(TNativeCall& c) {
  return Draw([&](TPdf& pdf) { pdf.TextAt(SubstituteFields(Text(c, 2)), Z(c, 0), Z(c, 1)); });
}

TVariant PdfWrite(TNativeCall& c, bool line) {
  // Outside a page the writer would put the text into the file's body
  // between objects, which breaks the file: nothing is written then.
  return Draw([&](TPdf& pdf) {
    if (!pdf.InPage()) return;
    if (line) pdf.WriteLn(Text(c, 0));
    else pdf.Write(Text(c, 0));
  });
}

std::string DisplayedTitle(TPdf& pdf) {
  std::string title = PdfTranslatedTopicTitle(pdf.CurrentTopic());
  if (pdf.TitleSeparator != 0) {
    const std::size_t cut = title.find(pdf.TitleSeparator);
    if (cut != std::string::npos) title.resize(cut);
  }
  return title;
}

}  // namespace

void RegisterPdfDrawingFunctions() {
  // ---- queries
  RebindQuery("PdfPageWidth", [](TPdf& p) { return p.PageWidth; });
  RebindQuery("PdfPageHeight", [](TPdf& p) { return p.PageHeight; });
  RebindQuery("PdfMargeLeft", [](TPdf& p) { return p.LeftMargin; });
  RebindQuery("PdfMargeRight", [](TPdf& p) { return p.RightMargin; });
  RebindQuery("PdfMargeTop", [](TPdf& p) { return p.TopMargin; });
  RebindQuery("PdfMargeBottom", [](TPdf& p) { return p.BottomMargin; });
  RebindQuery("PdfbottomHeader", [](TPdf& p) { return p.HeaderOffset; });
  RebindQuery("PdfPageNum", [](TPdf& p) { return p.PageNumber(); });
  RebindQuery("PdfPagetotalHeight", [](TPdf& p) { return p.TopicHeight; });
  RebindQuery("PdfTopY", [](TPdf& p) { return p.TopicTop; });
  RebindNative("PdfTitrePage", [](TNativeCall&) {
    TPdf* pdf = Writer();
    return TVariant::Str(pdf != nullptr ? DisplayedTitle(*pdf) : std::string());
  });
  RebindNative("PdfPageNumOf", [](TNativeCall& c) {
    TPdf* pdf = Writer();
    return Int(pdf != nullptr ? pdf->PageIndexOf(Text(c, 0)) + 1 : 0);
  });
  RebindNative("PdfPagecountOf", [](TNativeCall& c) {
    TPdf* pdf = Writer();
    return Int(pdf != nullptr ? pdf->PageCountOf(Text(c, 0)) : 0);
  });
  RebindNative("PdfTextWidth", [](TNativeCall& c) {
    TPdf* pdf = Writer();
    return Int(pdf != nullptr ? GetPdfTextWidth(pdf->GetCanvas(), SubstituteFields(Text(c, 0))) : 0);
  });
  RebindNative("PdfTextHeight", [](TNativeCall& c) {
    TPdf* pdf = Writer();
    if (pdf == nullptr) return Int(0);
    // Measured in the writer's current font on a canvas without surface.
    const TPdfCanvasFont& f = pdf->GetCanvas().Font;
    TCanvas measure;
    measure.Font.Name = f.Name;
    measure.Font.Size = f.Size;
    measure.Font.Bold = f.Bold;
    measure.Font.Italic = f.Italic;
    return Int(measure.TextHeight(SubstituteFields(Text(c, 0))));
  });
  RebindNative("PdfPopupList", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(0));
    if (list == nullptr) return Int(0);
    list->Clear();
    if (TPdf* pdf = Writer())
      for (int i = 0; i < pdf->PopupTopics.Count(); ++i) list->Add(pdf->PopupTopics.Name(i));
    return Int(list->Count());
  });
  RebindNative("PdfPopuplinkList", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(1));
    if (list == nullptr) return Int(0);
    list->Clear();
    TPdf* pdf = Writer();
    if (pdf == nullptr) return Int(0);
    const int at = pdf->PopupTopics.IndexOf(Text(c, 2));
    if (at < 0) return Int(0);
    TStringList& lines = pdf->PopupTopics.Lines(at);
    // The topic's text first, then the titles of the pages linking to it.
    if (lines.Count() > 0) c.Arg(0) = TVariant::Str(lines[0]);
    for (int i = 1; i < lines.Count(); ++i) list->Add(lines[i]);
    return Int(list->Count());
  });

  // ---- drawing
  RebindNative("Pdftext", PdfText);
  RebindNative("Pdftext2", PdfText);
  RebindNative("PdfFont", [](TNativeCall& c) {
    return Draw([&](TPdf& pdf) { pdf.SetFont(Text(c, 0), Text(c, 1), I(c, 2)); });
  });
  RebindNative("PdfFontSize", [](TNativeCall& c) { return Draw([&](TPdf& pdf) { pdf.SetFontSize(I(c, 0)); }); });
  RebindNative("PdfFontColor", [](TNativeCall& c) {
    return Draw([&](TPdf& pdf) { pdf.SetTextColor(Colour(c, 0)); });
  });
  RebindNative("PdfResetFont", [](TNativeCall&) { return Draw([&](TPdf& pdf) { pdf.RestoreTextState(); }); });
  RebindNative("PdfPenColor", [](TNativeCall& c) {
    return Draw([&](TPdf& pdf) { pdf.SetStrokeColor(Colour(c, 0)); });
  });
  RebindNative("PdfFillColor", [](TNativeCall& c) {
    return Draw([&](TPdf& pdf) { pdf.SetFillColor(Colour(c, 0)); });
  });
  RebindNative("PdfPensize", [](TNativeCall& c) { return Draw([&](TPdf& pdf) { pdf.SetLineWidth(Z(c, 0)); }); });
  RebindNative("PdfLine", [](TNativeCall& c) {
    return Draw([&](TPdf& pdf) { pdf.Line(Z(c, 0), Z(c, 1), Z(c, 2), Z(c, 3)); });
  });
  RebindNative("PdfDashLine", [](TNativeCall& c) {
    // The writer takes x1, y1, gap, dash, y2, x2.
    return Draw([&](TPdf& pdf) { pdf.DashLine(I(c, 0), I(c, 1), I(c, 5), I(c, 4), I(c, 3), I(c, 2)); });
  });
  RebindNative("PdfPosXY", [](TNativeCall& c) { return Draw([&](TPdf& pdf) { pdf.MoveTo(I(c, 0), I(c, 1)); }); });
  RebindNative("PdfTrace", [](TNativeCall& c) { return Draw([&](TPdf& pdf) { pdf.LineTo(I(c, 0), I(c, 1)); }); });
  RebindNative("PdfCourbe", [](TNativeCall& c) {
    return Draw([&](TPdf& pdf) {
      pdf.CurveTo(c.Arg(0).ToDouble(), c.Arg(1).ToDouble(), c.Arg(2).ToDouble(), c.Arg(3).ToDouble(),
                  c.Arg(4).ToDouble(), c.Arg(5).ToDouble());
    });
  });
  RebindNative("PdfCercle", [](TNativeCall& c) {
    return Draw([&](TPdf& pdf) { pdf.Circle(I(c, 0), I(c, 1), I(c, 2)); });
  });
  RebindNative("PdfCloseTrace", [](TNativeCall&) { return Draw([&](TPdf& pdf) { pdf.CloseStroke(); }); });
  RebindNative("PdfFillTrace", [](TNativeCall&) { return Draw([&](TPdf& pdf) { pdf.CloseFillStroke(); }); });
  RebindNative("PdfFillRect", [](TNativeCall& c) {
    // Arguments: x, y, width, height, stroke colour, fill colour; the
    // writer takes x, y, fill, stroke, height, width.
    return Draw([&](TPdf& pdf) { pdf.FillRect(Z(c, 0), Z(c, 1), Colour(c, 5), Colour(c, 4), Z(c, 3), Z(c, 2)); });
  });
  RebindNative("PdfImage", [](TNativeCall& c) {
    TPdf* pdf = Writer();
    if (pdf == nullptr) return Nothing();
    const std::string name = Text(c, 0);
    if (name.empty()) return Nothing();
    const std::string path = HasFolderPart(name) ? ScriptFilePath(c, name) : FindImageFile(name);
    if (path.empty() || !FileExists(path)) return Nothing();
    int width = 0, height = 0;
    {
      const TOPicture picture(path);
      if (!picture.Loaded()) return Nothing();
      width = picture.Width();
      height = picture.Height();
    }
    pdf->DrawImage(path, I(c, 1), height, width, I(c, 2));
    return Nothing();
  });
  RebindNative("PdfWrite", [](TNativeCall& c) { return PdfWrite(c, false); });
  RebindNative("PdfWriteLn", [](TNativeCall& c) { return PdfWrite(c, true); });
}
