// The image button, animation, division and banner values: codes read and
// written back, the texts refused because they would shift the fields, and
// the arithmetic of the previews and of the palette picker.
#include <gtest/gtest.h>

#include <functional>

#include "objects/values/object_values.h"

namespace {

TEST(ImageButtonValues, CodesReadChangedAndWritten) {
  const struct {
    const char* params;  // nullptr: a new button
    std::function<void(TImageButtonValues&)> change;
    const char* code;
  } cases[] = {
      {"LOGO.BMP^Accueil,M1|102,1,2", nullptr, "<<DBT(LOGO.BMP^Accueil,M1|102,1,2)>>"},
      // Only the last bar separates the macro from the numbers.
      {"b.bmp,JumpId(`a|b`)|1,3,4", nullptr, "<<DBT(b.bmp,JumpId(`a|b`)|1,3,4)>>"},
      {"b.bmp,;|0,1,0", [](auto& v) { v.Macro = "M2"; }, "<<DBT(b.bmp,M2|0,1,0)>>"},
      {"b.bmp,M|3,1,0,10,20,30,40", nullptr, "<<DBT(b.bmp,M|3,1,0,10,20,30,40)>>"},
      // A chosen zone of nothing reads back as the whole button.
      {"b.bmp,M|3,1,0,0,0,0,0", nullptr, "<<DBT(b.bmp,M|3,1,0)>>"},
      {"C:\\img\\b.bmp^x,M|4,1,0", [](auto& v) { v.OnMouseOver = true; }, "<<DBT(b.bmp^x,M|104,1,0)>>"},
      {"b.bmp,M|2,1,0", [](auto& v) { v.Tooltip = "a,b"; }, "<<DBT(b.bmp^a b,M|2,1,0)>>"},
      {"b.bmp,M|2,1,0,1,2,3,4", [](auto& v) { v.Zone = false; }, "<<DBT(b.bmp,M|2,1,0)>>"},
      {nullptr, [](auto& v) { v.Bitmap = "new.bmp"; }, "<<DBT(new.bmp,;|0,1,0)>>"},
      // No bitmap named: no code.
      {nullptr, nullptr, ""},
      {"  ,M|0,1,0", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params != nullptr ? c.params : "(new)");
    const std::string params = c.params != nullptr ? c.params : "";
    TImageButtonValues v = ImageButtonValuesFromParams(c.params != nullptr ? &params : nullptr);
    if (c.change) c.change(v);
    EXPECT_EQ(BuildImageButtonCode(v), c.code);
  }
  const std::string logo = "LOGO.BMP^Accueil,M1|102,1,2";
  const TImageButtonValues v = ImageButtonValuesFromParams(&logo);
  EXPECT_EQ(v.Bitmap, "LOGO.BMP");
  EXPECT_EQ(v.Tooltip, "Accueil");
  EXPECT_EQ(v.Macro, "M1");
  EXPECT_EQ(v.Type, 2);
  EXPECT_TRUE(v.OnMouseOver);
  EXPECT_FALSE(v.Zone);
  const std::string zero = "b.bmp,M|3,1,0,0,0,0,0";
  EXPECT_FALSE(ImageButtonValuesFromParams(&zero).Zone);
}

TEST(AnimationValues, CodesReadChangedAndWritten) {
  const struct {
    const char* params;
    std::function<void(TAnimationValues&)> change;
    const char* code;
  } cases[] = {
      {"ANIM.BMP,4,200,0,@0", nullptr, "<<ANI(ANIM.BMP,4,200,0,@0)>>"},
      // A macro with commas reads whole up to the "@".
      {"a.bmp,2,100,3,JumpId(`f.hlp`,`t`)@5", nullptr, "<<ANI(a.bmp,2,100,3,JumpId(`f.hlp`,`t`)@5)>>"},
      // Three fields only: every field is written.
      {"a.bmp,3,150", nullptr, "<<ANI(a.bmp,3,150,0,@0)>>"},
      {"a.bmp,3,150", [](auto& v) { v.Macro = "M"; v.Delay = 2; }, "<<ANI(a.bmp,3,150,2,M@0)>>"},
      {"x/y/a.bmp,0,0,0,@0", nullptr, "<<ANI(a.bmp,1,0,0,@0)>>"},
      {nullptr, [](auto& v) { v.Bitmap = "/p/IMAGES.VRN/s.bmp"; }, "<<ANI(s.bmp,1,0,0,@0)>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params != nullptr ? c.params : "(new)");
    const std::string params = c.params != nullptr ? c.params : "";
    TAnimationValues v = AnimationValuesFromParams(c.params != nullptr ? &params : nullptr);
    if (c.change) c.change(v);
    EXPECT_EQ(BuildAnimationCode(v), c.code);
    EXPECT_EQ(AnimationValuesProblem(v), "");
  }
  const std::string anim = "ANIM.BMP,4,200,0,@0";
  const TAnimationValues v = AnimationValuesFromParams(&anim);
  EXPECT_EQ(v.Phases, 4);
  EXPECT_EQ(v.Frequency, 200);
  EXPECT_EQ(v.Macro, "");
  EXPECT_EQ(v.StopAfter, 0);

  // An "@" in the macro would end it early on reading.
  TAnimationValues at;
  at.Macro = "Mail(`a@b`)";
  EXPECT_NE(AnimationValuesProblem(at).find("@"), std::string::npos);
}

TEST(AnimationValues, PreviewArithmetic) {
  EXPECT_EQ(AnimationFrameWidth(4096, 64), 64);
  EXPECT_EQ(AnimationFrameWidth(100, 3), 33);
  // No phase counts as one, not a division by zero.
  EXPECT_EQ(AnimationFrameWidth(100, 0), 100);
  EXPECT_EQ(AnimationTimerInterval(200), 200);
  // A frequency of 0 would run the timer without pause.
  EXPECT_EQ(AnimationTimerInterval(0), 50);
  EXPECT_EQ(NextAnimationFrame(0, 3), 1);
  EXPECT_EQ(NextAnimationFrame(2, 3), 0);
  EXPECT_EQ(NextAnimationFrame(0, 1), 0);
  EXPECT_EQ(NextAnimationFrame(0, 0), 0);
}

TEST(DivValues, CodesReadChangedAndWritten) {
  const struct {
    const char* params;
    std::function<void(TDivValues&)> change;
    const char* code;
  } cases[] = {
      // The short form stays short.
      {"encadre", nullptr, "<<DIV(encadre)>>"},
      {"encadre|500,100,16777215,,0,16777215,0", nullptr, "<<DIV(encadre)>>"},
      // A new division with the defaults and no class.
      {kDefaultDivBox, nullptr, "<<DIV()>>"},
      {kDefaultDivBox, [](auto& v) { v.Width = 300; }, "<<DIV(300,100,16777215,,0,16777215,0)>>"},
      {"c|400,50,255,fond.bmp,1,0,103", nullptr, "<<DIV(c|400,50,255,fond.bmp,1,0,103)>>"},
      // A header without a class: a prefix ending in ";|".
      {"Titre,,1;|400,100,16777215,,0,16777215,0", nullptr, "<<DIV(Titre,,1;|400,100,16777215,,0,16777215,0)>>"},
      {"Titre,h,10;c|400,100,16777215,,0,16777215,0", nullptr,
       "<<DIV(Titre,h,10;c|400,100,16777215,,0,16777215,0)>>"},
      // A header with the box at its defaults: the short form, the header dropped.
      {"Titre,h,1;c|500,100,16777215,,0,16777215,0", nullptr, "<<DIV(c)>>"},
      {"c|400,100,16777215,,0,16777215,0",
       [](auto& v) {
         v.HeaderText = "Plus";
         v.ShowSign = false;
         v.OpenAtStart = true;
       },
       "<<DIV(Plus,,11;c|400,100,16777215,,0,16777215,0)>>"},
      {"c|400,100,16777215,C:\\images\\fond.gif,0,16777215,0", nullptr,
       "<<DIV(c|400,100,16777215,fond.gif,0,16777215,0)>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    TDivValues v;
    ASSERT_TRUE(DivValuesFromParams(c.params, v));
    if (c.change) c.change(v);
    EXPECT_EQ(BuildDivCode(v), c.code);
  }
  TDivValues v;
  EXPECT_FALSE(DivValuesFromParams("END", v));
  EXPECT_FALSE(DivValuesFromParams(" end ", v));
  EXPECT_FALSE(DivValuesFromParams("", v));
  ASSERT_TRUE(DivValuesFromParams("Titre,h,10;c|400,50,255,,0,0,105", v));
  EXPECT_EQ(v.HeaderText, "Titre");
  EXPECT_EQ(v.HeaderClass, "h");
  EXPECT_FALSE(v.OpenAtStart);
  EXPECT_FALSE(v.ShowSign);
  EXPECT_EQ(v.Class, "c");
  EXPECT_TRUE(v.Border3D);
  EXPECT_EQ(v.Border, 5);
  ASSERT_TRUE(DivValuesFromParams("Titre,,1;|400,50,255,,0,0,0", v));
  EXPECT_TRUE(v.OpenAtStart);
  EXPECT_TRUE(v.ShowSign);
  EXPECT_EQ(v.Class, "");
  ASSERT_TRUE(DivValuesFromParams("encadre", v));
  EXPECT_EQ(v, (TDivValues{.Class = "encadre"}));
}

TEST(DivValues, TextsThatWouldShiftTheFieldsAreRefused) {
  const struct {
    std::function<void(TDivValues&)> change;
    const char* word;  // in the reason
  } cases[] = {
      {[](auto& v) { v.HeaderText = "a,b"; }, "en-tête"},
      {[](auto& v) { v.HeaderText = "a;b"; }, "en-tête"},
      {[](auto& v) { v.HeaderText = "a|b"; }, "en-tête"},
      {[](auto& v) { v.HeaderClass = "h,1"; }, "classe de l'en-tête"},
      {[](auto& v) { v.Class = "c|d"; }, "classe de la division"},
      {[](auto& v) { v.Class = "c;d"; }, "classe de la division"},
  };
  for (const auto& c : cases) {
    TDivValues v;
    c.change(v);
    EXPECT_NE(DivValuesProblem(v).find(c.word), std::string::npos) << DivValuesProblem(v);
  }
  EXPECT_EQ(DivValuesProblem(TDivValues{.HeaderText = "Voir plus", .Class = "c"}), "");
}

TEST(BannerValues, CodesReadChangedAndWritten) {
  const char* fresh = "<<BAN(50,50,0,Texte,Arial,8,0,0,0,-1,-2147483633,,5,5,2,10,0)>>";
  EXPECT_EQ(BuildBannerCode(BannerValuesFromParams(nullptr)), fresh);
  const struct {
    const char* params;
    std::function<void(TBannerValues&)> change;
    const char* code;
  } cases[] = {
      {"50,50,0,Texte,Arial,8,0,0,0,-1,-2147483633,,5,5,2,10,0", nullptr, fresh},
      {"200,40,1,Bonjour,Verdana,12,1,1,4,7,255,fond.bmp,0,-10,3,8,2", nullptr,
       "<<BAN(200,40,1,Bonjour,Verdana,12,1,1,4,7,255,fond.bmp,0,-10,3,8,2)>>"},
      // "Ombre" unchecked writes no shadow, whatever the list shows.
      {"200,40,1,Bonjour,Verdana,12,1,1,4,7,255,,0,0,3,8,1", [](auto& v) { v.ShadowColour = -1; },
       "<<BAN(200,40,1,Bonjour,Verdana,12,1,1,4,-1,255,,0,0,3,8,1)>>"},
      // Sixteen values: the gradient stays "Normal".
      {"50,50,0,T,Arial,8,0,0,0,-1,0,,5,5,2,10", nullptr, "<<BAN(50,50,0,T,Arial,8,0,0,0,-1,0,,5,5,2,10,0)>>"},
      {"50,50,0,T,Arial,8,0,0,0,-1,0,,5,5,2,10,0", [](auto& v) { v.Picture = "/a/IMAGES.VRN/b.bmp"; },
       "<<BAN(50,50,0,T,Arial,8,0,0,0,-1,0,b.bmp,5,5,2,10,0)>>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params);
    const std::string params = c.params;
    TBannerValues v = BannerValuesFromParams(&params);
    if (c.change) c.change(v);
    EXPECT_EQ(BuildBannerCode(v), c.code);
  }
  TBannerValues comma;
  comma.Text = "Bonjour, monde";
  EXPECT_NE(BannerValuesProblem(comma).find("virgule"), std::string::npos);
  EXPECT_EQ(BannerValuesProblem(TBannerValues{}), "");
}

TEST(PalettePicker, CellsAndTheRowPastThePalette) {
  const struct {
    int x, y, index;
  } cases[] = {
      {2, 2, 0},         {19, 2, 0},      {20, 2, 1},       {2 + 18 * 15, 2, 15}, {2, 20, 16},
      {2 + 18 * 15 + 5, 2 + 18 * 10 + 5, 175},
      // The area's last row holds indexes 176 to 191: nothing.
      {2, 2 + 18 * 11, -1}, {2 + 18 * 15, 203, -1},
      // Its seventeenth column is no swatch either.
      {292, 2, -1},
      {1, 2, -1},        {295, 2, -1},    {2, 204, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(PalettePickerIndex(c.x, c.y), c.index) << c.x << "," << c.y;
}

}  // namespace
