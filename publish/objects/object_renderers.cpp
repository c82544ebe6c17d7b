/*
 * Registers the renderers for the object markup codes in the code interpreter. Each entry pairs a
 * code from mk with a lambda that passes the renderer only the request's Arguments and returns the
 * renderer's string unchanged, in the form the interpreter expects. The three-letter codes map one
 * to one onto the render functions, and the division code goes to RenderBox.
 */
#include "publish/objects/object_renderers.h"

#include "publish/engine/markup_interpreter.h"
#include "publish/objects/picture_objects.h"
#include "topic/markup/markup_grammar.h"

void RegisterObjectRenderers() {
  // ONG's argument is passed as the tab set's name, though it is the same Arguments string that
  // every other entry receives.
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
  // The block code is registered by name rather than by a three-letter code, and RenderBox handles
  // both opening and closing a block.
  RegisterCodeRenderer(mk::Division, [](TCompileState& s, TRenderRequest& r) { return RenderBox(s, r.Arguments); });
  RegisterCodeRenderer(mk::SCR, [](TCompileState& s, TRenderRequest& r) { return RenderScrollText(s, r.Arguments); });
  // Banner, animation, image button and image map are not declared in object_renderers.h; they
  // come in through the picture_objects.h include.
  RegisterCodeRenderer(mk::BAN, [](TCompileState& s, TRenderRequest& r) { return RenderBanner(s, r.Arguments); });
  RegisterCodeRenderer(mk::ANI, [](TCompileState& s, TRenderRequest& r) { return RenderAnimation(s, r.Arguments); });
  RegisterCodeRenderer(mk::DBT, [](TCompileState& s, TRenderRequest& r) { return RenderImageButton(s, r.Arguments); });
  RegisterCodeRenderer(mk::MAP, [](TCompileState& s, TRenderRequest& r) { return RenderImageMap(s, r.Arguments); });
}
