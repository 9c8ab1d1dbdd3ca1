// The drawings of assets/art (the play field's, and the screens' in assets/art/ui) are SVG that
// the window's reader (SDL2_image's nanosvg) draws: well-formed, its subset of elements, a size
// it can scale from, gradients it reads as meant, and a picture that comes out. Loading a
// drawing needs no window.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path kArt = fs::path(ASSETS_DIR) / "art";

std::vector<fs::path> Crtezi() {
  std::vector<fs::path> crtezi;
  for (const auto& e : fs::recursive_directory_iterator(kArt)) {
    if (e.path().extension() == ".svg") crtezi.push_back(e.path());
  }
  std::sort(crtezi.begin(), crtezi.end());
  return crtezi;
}

// What nanosvg draws; anything else it skips without a word (text, filters, masks, patterns,
// stylesheets, <use>, clip paths, embedded images).
const std::set<std::string> kElementi = {
    "svg",  "g",        "defs",    "path", "rect",           "circle",        "ellipse",
    "line", "polyline", "polygon", "stop", "linearGradient", "radialGradient"};

// nanosvg reads a bare number in bounding-box units as user space, so a gradient meant to span
// its shape has to give its geometry in percent.
const std::vector<std::string> kGeometrijaGradijenta = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};

void ProveriCvor(const pugi::xml_node& n, const std::string& fajl, std::set<std::string>& ids,
                 std::vector<std::string>& reference) {
  const std::string ime = n.name();
  EXPECT_EQ(kElementi.count(ime), 1u) << fajl << ": <" << ime << "> is not drawn by the window's SVG reader";
  if (ime == "linearGradient" || ime == "radialGradient") {
    if (std::string(n.attribute("gradientUnits").value()) != "userSpaceOnUse") {
      for (const std::string& a : kGeometrijaGradijenta) {
        const std::string v = n.attribute(a.c_str()).value();
        EXPECT_TRUE(v.empty() || v.back() == '%') << fajl << ": gradient " << n.attribute("id").value() << " "
                                                  << a << "=\"" << v << "\" needs percent";
      }
    }
  }
  for (const pugi::xml_attribute& a : n.attributes()) {
    const std::string v = a.value();
    if (std::string(a.name()) == "id") ids.insert(v);
    for (std::size_t at = v.find("url(#"); at != std::string::npos; at = v.find("url(#", at + 1)) {
      const std::size_t kraj = v.find(')', at);
      reference.push_back(v.substr(at + 5, kraj - at - 5));
    }
  }
  for (const pugi::xml_node& dete : n.children()) {
    if (dete.type() == pugi::node_element) ProveriCvor(dete, fajl, ids, reference);
  }
}

std::size_t NeprovidnihPiksela(SDL_Surface* s) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  std::size_t n = 0;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* red = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) n += red[x * 4 + 3] > 128 ? 1 : 0;
  }
  SDL_FreeSurface(rgba);
  return n;
}

TEST(ArtFilesTest, EveryDrawingIsInTheSubsetTheWindowDrawsAndHasItsSize) {
  const auto crtezi = Crtezi();
  ASSERT_GE(
      std::count_if(crtezi.begin(), crtezi.end(), [](const fs::path& p) { return p.parent_path() == kArt; }),
      60)
      << "the play field's drawings are in " << kArt;
  ASSERT_GE(std::count_if(crtezi.begin(), crtezi.end(),
                          [](const fs::path& p) { return p.parent_path() == kArt / "ui"; }),
            60)
      << "the screens' drawings are in " << kArt / "ui";
  for (const fs::path& p : crtezi) {
    const std::string fajl = fs::relative(p, kArt).string();
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file(p.c_str());
    ASSERT_TRUE(r) << fajl << ": " << r.description() << " at " << r.offset;
    const pugi::xml_node svg = doc.document_element();
    ASSERT_STREQ(svg.name(), "svg") << fajl;
    EXPECT_STREQ(svg.attribute("xmlns").value(), "http://www.w3.org/2000/svg") << fajl;
    std::istringstream viewBox(svg.attribute("viewBox").value());
    double x = -1, y = -1, w = 0, h = 0;
    viewBox >> x >> y >> w >> h;
    ASSERT_TRUE(viewBox && w > 0 && h > 0)
        << fajl << ": viewBox \"" << svg.attribute("viewBox").value() << "\"";
    // The size the reader scales from is the drawing's own proportions.
    EXPECT_DOUBLE_EQ(svg.attribute("width").as_double(), w) << fajl;
    EXPECT_DOUBLE_EQ(svg.attribute("height").as_double(), h) << fajl;

    std::set<std::string> ids;
    std::vector<std::string> reference;
    ProveriCvor(svg, fajl, ids, reference);
    for (const std::string& id : reference)
      EXPECT_EQ(ids.count(id), 1u) << fajl << ": url(#" << id << ") is not defined";
    EXPECT_LE(fs::file_size(p), 16u * 1024) << fajl << ": keep drawings small";
  }
}

TEST(ArtFilesTest, EveryDrawingLoadsWithSdlImageAtItsOwnAndAtAScreenSize) {
  for (const fs::path& p : Crtezi()) {
    const std::string fajl = fs::relative(p, kArt).string();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p.c_str())) << fajl;
    const int w = doc.document_element().attribute("width").as_int();
    const int h = doc.document_element().attribute("height").as_int();

    SDL_Surface* s = IMG_Load(p.c_str());
    ASSERT_NE(s, nullptr) << fajl << ": " << IMG_GetError();
    EXPECT_EQ(s->w, w) << fajl;
    EXPECT_EQ(s->h, h) << fajl;
    SDL_FreeSurface(s);

    // As the window loads it for a sprite 256 pixels across its longer side.
    SDL_RWops* izvor = SDL_RWFromFile(p.c_str(), "rb");
    ASSERT_NE(izvor, nullptr) << fajl;
    SDL_Surface* velika = w >= h ? IMG_LoadSizedSVG_RW(izvor, 256, 0) : IMG_LoadSizedSVG_RW(izvor, 0, 256);
    SDL_RWclose(izvor);
    ASSERT_NE(velika, nullptr) << fajl << ": " << IMG_GetError();
    EXPECT_EQ(std::max(velika->w, velika->h), 256) << fajl;
    // Something is drawn: at least a hundredth of the picture is opaque (an accessory fills
    // little of the monkey-sized frame it is drawn in).
    EXPECT_GE(NeprovidnihPiksela(velika), static_cast<std::size_t>(velika->w * velika->h / 100)) << fajl;
    SDL_FreeSurface(velika);
  }
}

// The framed panels' corner leaves stay inside the drawing: what reaches its edge is cut there by
// a straight line on the screen. (The screens' full backgrounds fill their drawings to the edge.)
TEST(ArtFilesTest, ThePanelsDecorationsStayInsideTheirDrawings) {
  for (const char* fajl : {"ui/ocenaPanel.svg", "ui/pauzaPanel.svg"}) {
    SDL_Surface* ucitana = IMG_Load((kArt / fajl).c_str());
    ASSERT_NE(ucitana, nullptr) << fajl << ": " << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(ucitana, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(ucitana);
    ASSERT_NE(s, nullptr);
    int naIvici = 0;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        if (x != 0 && y != 0 && x != s->w - 1 && y != s->h - 1) continue;
        const auto* piksel = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        naIvici += piksel[3] > 32;
      }
    }
    EXPECT_EQ(naIvici, 0) << fajl << ": the drawing reaches its edge, where it is cut";

    SDL_FreeSurface(s);
  }
}

TEST(ArtFilesTest, TheAssetsFolderStaysUnderFiveMegabytes) {
  std::uintmax_t ukupno = 0;
  for (const auto& e : fs::recursive_directory_iterator(ASSETS_DIR)) {
    if (e.is_regular_file()) ukupno += e.file_size();
  }
  EXPECT_LT(ukupno, 5u * 1024 * 1024);
}

}  // namespace
