/*
 * Builds the texts a slide show starts from: the script file as the e-mail decoder followed by the
 * slide functions, the one-photo page, and the bare thumbnails page. The one-photo page declares
 * its three arrays and then calls Show with the two folders. Later runs search that page for "var
 * ImgA = new Array(" and "Show(" and replace them in place, so that wording must stay as it is
 * here. The script reads the photo number from the page address after "?", which is the form the
 * thumbnail links use.
 */
#include "sitebuild/SlideTemplates.h"

#include "validate/EmailScramble.h"

namespace quorrel {

namespace {

// The slide show's part of the script. ImgA, Title and Descr are the page's
// arrays; the page calls Show(photo folder, thumbnail folder) once they are set.
constexpr char kSlideFunctions[] = R"(var ImgFolder = "", ThumbFolder = "", Current = 0;
var Playing = null, Opacity = 1;
var FadeStep = 60, FadeTime = 6000;
function SetOpac(E, O) {
  E.style.opacity = O;
}
function SetArrow(Id, Name) {
  var E = document.getElementById(Id);
  if (E) E.src = "images/" + Name + ".gif";
}
function ShowNumber(N) {
  if (typeof ImgA == "undefined" || ImgA.length == 0) return;
  if (N < 0) N = 0;
  if (N > ImgA.length - 1) N = ImgA.length - 1;
  Current = N;
  var P = document.getElementById("Photo");
  P.src = ImgFolder + "/" + ImgA[N];
  P.alt = ImgA[N];
  SetOpac(P, 1);
  document.getElementById("Title").innerHTML = Title[N] || "&nbsp;";
  document.getElementById("Descr").innerHTML = Descr[N] || "&nbsp;";
  document.getElementById("Counter").innerHTML = (N + 1) + " of " + ImgA.length;
  SetArrow("Prev", N > 0 ? "Previous" : "PrevX");
  SetArrow("Next", N < ImgA.length - 1 ? "Next" : "NextX");
}
function Show(P, T) {
  ImgFolder = P;
  ThumbFolder = T;
  var N = parseInt(location.search.substring(1), 10);
  if (isNaN(N) || N < 1) N = 1;
  ShowNumber(N - 1);
}
function StopPlay() {
  if (Playing) clearInterval(Playing);
  Playing = null;
  Opacity = 1;
  SetOpac(document.getElementById("Photo"), 1);
  SetArrow("Play", "Play");
}
function Step(D) {
  StopPlay();
  ShowNumber(Current + D);
}
function Fade() {
  Opacity -= FadeStep / FadeTime;
  if (Opacity <= 0) {
    Opacity = 1;
    ShowNumber(Current < ImgA.length - 1 ? Current + 1 : 0);
  }
  SetOpac(document.getElementById("Photo"), Opacity);
}
function PlayPause() {
  if (Playing) {
    StopPlay();
    return;
  }
  Playing = setInterval(Fade, FadeStep);
  SetArrow("Play", "Pause");
}
)";

// One arrow link: a 24 by 24 image from the site's images folder. The Id attribute is written only
// when an id is given, so the script's SetArrow can find Prev, Play and Next while the Up arrow
// needs none.
std::string Arrow(const std::string& href, const std::string& id, const std::string& image,
                  const std::string& alt) {
  return "<A Href=\"" + href + "\"><Img" + (id.empty() ? "" : " Id=" + id) + " Src=\"images/" +
         image + ".gif\" Alt=\"" + alt + "\" Width=24 Height=24></A>\n";
}

}  // namespace

std::string SlideScriptText() {
  // The decoder comes first and the slide functions after it. The mark word "SetOpac", which the
  // show looks for to judge a script file current, is in the slide part. Each fade tick of 60 ms
  // takes 0.01 off the opacity, so a playing photo lasts 100 ticks, 6 seconds.
  return std::string(EmailDecoderJs) + kSlideFunctions;
}

std::string OnePhotoPageTemplate(const std::string& thumbsPage, const std::string& photoFolder,
                                 const std::string& thumbFolder) {
  std::string page =
      "<!DOCTYPE HTML>\n<HTML>\n<Head>\n<Meta Charset=\"UTF-8\">\n<Title>Photo</Title>\n"
      "<Style>\n"
      ".Arrows {Text-align: Center; Margin: 8px}\n"
      ".Arrows Img {Border: 0; Vertical-align: Middle; Margin: 0 4px}\n"
      ".Photo {Text-align: Center}\n"
      "#Photo {Max-width: 100%}\n"
      "#Title {Text-align: Center}\n"
      "</Style>\n</Head>\n<Body>\n<Div Class=Arrows>\n";
  // With no thumbnails page there is no Up arrow. The link goes in as given, so the caller passes
  // it already in address form.
  if (!thumbsPage.empty()) page += Arrow(thumbsPage, "", "Up", "Thumbnails");
  // Prev starts as the greyed PrevX image because the first photo shown has none before it;
  // ShowNumber swaps the images as the photo changes. The folder names go between quotes
  // unchanged, so the caller escapes them for a script string.
  page += Arrow("javascript:Step(-1)", "Prev", "PrevX", "Previous") +
          Arrow("javascript:PlayPause()", "Play", "Play", "Play or pause") +
          Arrow("javascript:Step(1)", "Next", "Next", "Next") +
          "<Span Id=Counter>&nbsp;</Span>\n</Div>\n"
          "<H1 Id=Title>&nbsp;</H1>\n"
          "<Div Class=Photo><Img Id=Photo Src=\"images/Pad.gif\" Alt=\"\"></Div>\n"
          "<P Id=Descr>&nbsp;</P>\n"
          "<Script Src=\"edecrypt.js\"></Script>\n"
          "<Script>\n"
          "var ImgA = new Array()\n"
          "var Title = new Array()\n"
          "var Descr = new Array()\n"
          "Show(\"" +
          photoFolder + "\", \"" + thumbFolder +
          "\")\n"
          "</Script>\n</Body>\n</HTML>\n";
  return page;
}

std::string ThumbnailsPageTemplate() {
  return "<!DOCTYPE HTML><HTML><Head><Title>Images</Title><Style>\n"
         ".H A {Margin-right: 3px; Padding: 2px}\n"
         "</Style></Head><Body><H1>Images</H1><Div Id=Thumbnails></Div></Body></HTML>";
}

}  // namespace quorrel
