#include "publish/objects/object_renderers.h"

#include "publish/engine/markup_interpreter.h"
#include "topic/markup/markup_grammar.h"

void RegisterObjectRenderers() {
  RegisterCodeRenderer(mk::ONG, [](TCompileState& s, TRenderRequest& r) { return RenderTabSet(s, r.Arguments); });
  RegisterCodeRenderer(mk::DLL, [](TCompileState& s, TRenderRequest& r) { return RenderDllCall(s, r.Arguments); });
  RegisterCodeRenderer(mk::CHK, [](TCompileState& s, TRenderRequest& r) { return RenderCheckBox(s, r.Arguments); });
  RegisterCodeRenderer(mk::INP, [](TCompileState& s, TRenderRequest& r) { return RenderInputField(s, r.Arguments); });
  RegisterCodeRenderer(mk::TXT, [](TCompileState& s, TRenderRequest& r) { return RenderTextWindow(s, r.Arguments); });
  RegisterCodeRenderer(mk::WDG, [](TCompileState& s, TRenderRequest& r) { return RenderWingdingsSymbol(s, r.Arguments); });
  RegisterCodeRenderer(mk::FIG, [](TCompileState& s, TRenderRequest& r) { return RenderFigure(s, r.Arguments); });
  RegisterCodeRenderer(mk::DS3, [](TCompileState& s, TRenderRequest& r) { return RenderRule3D(s, r.Arguments); });
  RegisterCodeRenderer(mk::CBT, [](TCompileState& s, TRenderRequest& r) { return RenderCustomButton(s, r.Arguments); });
  RegisterCodeRenderer(mk::AVI, [](TCompileState& s, TRenderRequest& r) { return RenderVideo(s, r.Arguments); });
  RegisterCodeRenderer(mk::BTN, [](TCompileState& s, TRenderRequest& r) { return RenderButton(s, r.Arguments); });
  RegisterCodeRenderer(mk::ICB, [](TCompileState& s, TRenderRequest& r) { return RenderBookmark(s, r.Arguments); });
  RegisterCodeRenderer(mk::Division, [](TCompileState& s, TRenderRequest& r) { return RenderBox(s, r.Arguments); });
}
