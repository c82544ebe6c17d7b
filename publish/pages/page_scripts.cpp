/*
 * Adds to the project script the JavaScript helpers that pages call (image swaps, frame
 * animations, expanding paragraphs), each one once. It also builds the style blocks of the fixed
 * zone and the main body zone, and the LoadImg script of a page. Each Add...Script function
 * returns true only when it changed the text. The test is whether a name defined by its block is
 * already present, so calling them in any order or more than once adds each block once.
 */
#include "publish/pages/page_scripts.h"

namespace {

const char* const kCrLf = "\r\n";

// Appends the lines, each ended by a line break, unless `marker` is there.
bool AddLines(std::string& script, const char* marker, const std::vector<const char*>& lines) {
  // The marker is text that the block itself contains, so after the first call the block is found
  // and nothing is added.
  if (script.find(marker) != std::string::npos) return false;
  // A script that does not end in a line break gets CR LF first, so the block starts on its own
  // line.
  if (!script.empty() && script.back() != '\n') script += kCrLf;
  for (const char* line : lines) script += std::string(line) + kCrLf;
  return true;
}

}  // namespace

bool AddRolloverScript(std::string& projectScript) {
  // The swap function takes its arguments in threes, the third being the new picture. It records
  // each changed image with its former src, and the restore function walks those pairs to put the
  // old pictures back. The preload function skips names starting with "#".
  return AddLines(
      projectScript, "MM_swapImgRestore()",
      {"function MM_swapImgRestore() {",
       "if (document.MM_swapImgData != null)",
       "for (var i=0; i<(document.MM_swapImgData.length-1); i+=2)",
       "document.MM_swapImgData[i].src = document.MM_swapImgData[i+1];}",
       "function MM_preloadImages() {",
       "if (document.images) {",
       "var imgFiles = MM_preloadImages.arguments;",
       "if (document.preloadArray==null) document.preloadArray = new Array();",
       "var i = document.preloadArray.length;",
       "with (document) for (var j=0; j<imgFiles.length; j++) if (imgFiles[j].charAt(0)!=\"#\"){",
       "preloadArray[i] = new Image;",
       "preloadArray[i++].src = imgFiles[j];}}}",
       "function MM_swapImage() {",
       "var i,j=0,objStr,obj,swapArray=new Array,oldArray=document.MM_swapImgData;",
       "for (i=0; i < (MM_swapImage.arguments.length-2); i+=3) {",
       "objStr = MM_swapImage.arguments[(navigator.appName == 'Netscape')?i:i+1];",
       "if ((objStr.indexOf('document.layers[')==0 && document.layers==null) ||",
       "(objStr.indexOf('document.all[')   ==0 && document.all   ==null))",
       "objStr = 'document'+objStr.substring(objStr.lastIndexOf('.'),objStr.length);",
       "obj = document.getElementById(objStr);",
       "if (obj != null) {",
       "swapArray[j++] = obj;",
       "swapArray[j++] = (oldArray==null || oldArray[j-1]!=obj)?obj.src:oldArray[j];",
       "obj.src = MM_swapImage.arguments[i+2];}}",
       "document.MM_swapImgData = swapArray;}"});
}

// jAA registers an animation: its frames run from fa to la minus one, a step comes every da ticks,
// st steps are allowed (negative for no limit), and de ticks pass before the page goes to ur (-1
// for never). jIA resolves each name to its image and starts the ticking. With fa 1 and la 4, via
// starts at 1 and j runs 2, 3, 1, 2, 3, 1.
bool AddAnimationScript(std::string& projectScript) {
  // The frames are the pictures "ani<n>.jpg", stepped every 50 ms times the
  // object's delay count.
  return AddLines(
      projectScript, "function jIA()",
      {"var vna=0,vrep=new Array,vn=new Array,vfa=new Array;vde=new Array;vst=new Array;",
       "var vla=new Array,vda=new Array,vca=new Array, vua=new Array,via=new Array;",
       "function jIA(){for(var i=0;i<vna;i++){vn[i]=eval(vn[i]);vn[i].onload=\"\";}jA();}",
       "function jAA(na,fa,la,da,ur,de,st)",
       "{vde[vna]=de;vst[vna]=st;vn[vna]=na;vfa[vna]=fa;vla[vna]=la-fa;via[vna]=fa;vda[vna]=da;vca[vna]=0;vua[vna]=ur;"
       "vna++;}",
       "function jA()",
       "{",
       "var i,j;",
       " for(i=0;i<vna;i++)",
       " {if(vst[i]!=0){vca[i]++;if(vca[i]==vda[i]){vca[i]=0;j = ((via[i]++)%vla[i])+vfa[i];",
       "  vn[i].src = 'ani'+j+'.jpg';if(vst[i]>0){vst[i]--};if(vde[i]>-1){vde[i]--;if(vde[i]==0){location.href=vua[i];}"
       "}}}",
       " }",
       "setTimeout('jA()',50);",
       "}"});
}

bool AddExpandScript(std::string& projectScript) {
  return AddLines(projectScript, "function doExpand(",
                  {"function doExpand(paraNum, imageNum) {",
                   "if (document.getElementById(paraNum).style.display==\"none\") "
                   "{document.getElementById(paraNum).style.display=\"\"; document.getElementById(imageNum).src=\"minus.gif\"}",
                   "else {document.getElementById(paraNum).style.display=\"none\"; "
                   "document.getElementById(imageNum).src=\"plus.gif\"}}",
                   "function doExpand2(paraNum) {",
                   "if (document.getElementById(paraNum).style.display==\"none\") "
                   "{document.getElementById(paraNum).style.display=\"\"}",
                   "else {document.getElementById(paraNum).style.display=\"none\"}}"});
}

// Each null entry becomes the background colour line, so the colour is set for both #nsr and
// #nsr3, for example "background-color: #FFFFFF;". Empty strings give empty lines, and the block
// ends with the nonscroll.js script element and an empty line.
std::string FixedZoneStyleBlock(const std::string& colour) {
  const char* const lines[] = {"<style type=\"text/css\">", "#nsr", "{", "padding: 6px 6px 0px 6px;",
                               "border-bottom: none;", nullptr, "vertical-align: top;", "z-index: 2;",
                               "visibility: visible;", "left: 0;", "top: 0;", "position: absolute;", "width: 100%;",
                               "}", "#mainbody", "{left: 0;", "top: 0px;", "margin: 0;", "position: absolute;",
                               "padding: 10px;", "", "overflow: auto;", "height: 100%;", "z-index: 1;",
                               "background-repeat: no-repeat;", "background-position: bottom right;",
                               "background-attachment: fixed;", "}", "#nsr3", "{left: 0;", "top: 0px;", "margin: 0;",
                               "position: absolute;", nullptr, "z-index: 1;}", "</style>",
                               "<script type=\"text/javascript\" language=\"JavaScript\" src=\"nonscroll.js\"></script>",
                               ""};
  std::string t;
  for (const char* line : lines) t += (line != nullptr ? std::string(line) : "background-color: #" + colour + ";") + kCrLf;
  return t;
}

std::string ZoneStyleText(const TZoneRules& r) {
  // Without any of the three rules there is no style block at all.
  if (!r.FixedColour && !r.FixedPadding && !r.MainBodyColour) return {};
  std::string t = std::string("<style type=\"text/css\">") + kCrLf;
  if (r.FixedColour || r.FixedPadding) {
    t += std::string("#nsr2 {") + kCrLf;
    if (r.FixedColour) t += "background-color : #" + r.FixedZoneColour + ";" + kCrLf;
    if (r.FixedPadding) t += std::string("padding:5px;") + kCrLf;
    t += std::string("}") + kCrLf;
  }
  // The #mainbody rule appears only when its colour is set; no line break follows "</style>" in
  // either form.
  if (!r.MainBodyColour) return t + "</style>";
  return t + "#mainbody {" + kCrLf + "background-color : #" + r.MainBodyColourValue + ";" + kCrLf + "}</style>";
}

std::string LoadImgScriptText(const std::vector<std::string>& preload, const std::vector<std::string>& statements,
                              const std::vector<std::string>& functions) {
  // The preload statements are joined on one line, the other statements follow on the next, then
  // the function closes and the extra functions are appended as given, with no separators added.
  std::string t = "function LoadImg(){";
  for (const std::string& p : preload) t += p;
  t += kCrLf;
  for (const std::string& s : statements) t += s;
  t += std::string("}") + kCrLf;
  for (const std::string& f : functions) t += f;
  return t;
}
