/*
 * Registers the font-run, paragraph, picture and raw-HTML renderers with the code interpreter.
 * Each lambda only forwards the request's arguments, or its body (and for Align its class), to the
 * matching renderer. The engine lists shared by the raw-HTML renderer are created before any
 * registration. The image-name sanitizer is installed here too, so picture names are cleaned the
 * same way in files and links.
 */
#include "publish/renderers/text_renderers.h"

#include "publish/engine/markup_interpreter.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/font_runs.h"
#include "publish/renderers/paragraph_formats.h"
#include "publish/renderers/pictures.h"
#include "publish/renderers/raw_html.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"
#include "topic/markup/markup_grammar.h"

void RegisterTextAndPictureRenderers() {
  CreateEngineLists();
  // Output picture names are made safe the same way for files and links.
  SetImageNameSanitizer(&SafeImageNames());
  RegisterCodeRenderer(mk::FNT, [](TCompileState& s, TRenderRequest& r) { return RenderFontRun(s, r.Arguments); });
  // Align is the only code here that also receives the request's class.
  RegisterCodeRenderer(mk::Align,
                       [](TCompileState& s, TRenderRequest& r) { return RenderParagraphAlign(s, r.Body, r.Class); });
  RegisterCodeRenderer(mk::Spacing,
                       [](TCompileState& s, TRenderRequest& r) { return RenderParagraphSpacing(s, r.Body); });
  RegisterCodeRenderer(mk::Indent,
                       [](TCompileState& s, TRenderRequest& r) { return RenderParagraphIndents(s, r.Body); });
  RegisterCodeRenderer(mk::Frame, [](TCompileState& s, TRenderRequest& r) { return RenderFrameBorder(s, r.Body); });
  RegisterCodeRenderer(mk::BMP, [](TCompileState& s, TRenderRequest& r) { return RenderPicture(s, r.Arguments); });
  RegisterCodeRenderer(mk::P256,
                       [](TCompileState& s, TRenderRequest& r) { return RenderPicture256(s, r.Arguments); });
  RegisterCodeRenderer(mk::WEB, [](TCompileState& s, TRenderRequest& r) { return RenderRawHtml(s, r.Arguments); });
  RegisterCodeRenderer(mk::BSP,
                       [](TCompileState& s, TRenderRequest& r) { return RenderGlyphPicture(s, r.Arguments); });
}
