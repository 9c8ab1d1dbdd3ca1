// The interface drawings of assets/art/ui are SVG that the window's reader (SDL2_image with
// nanosvg) draws as they are meant: well-formed XML of its subset of elements, a viewBox with
// the same width and height, gradients in percent, and a picture that comes out when loaded.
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

const fs::path kUi = fs::path(ASSETS_DIR) / "art" / "ui";

std::vector<fs::path> Crtezi() {
  std::vector<fs::path> crtezi;
  for (const auto& e : fs::directory_iterator(kUi)) {
    if (e.path().extension() == ".svg") crtezi.push_back(e.path());
  }
  std::sort(crtezi.begin(), crtezi.end());
  return crtezi;
}

// What nanosvg draws; it skips anything else without a word (text, filters, masks, patterns,
// stylesheets, <use>, clip paths, embedded images).
const std::set<std::string> kElementi = {"svg",    "g",       "defs",           "path",           "rect",
                                         "circle", "ellipse", "line",           "polyline",       "polygon",
                                         "stop",   "linearGradient",            "radialGradient"};
const std::vector<std::string> kGeometrijaGradijenta = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};

void ProveriCvor(const pugi::xml_node& n, const std::string& fajl, std::set<std::string>& ids,
                 std::vector<std::string>& reference) {
  const std::string ime = n.name();
  EXPECT_EQ(kElementi.count(ime), 1u) << fajl << ": <" << ime << "> is not drawn by the window's SVG reader";
  if ((ime == "linearGradient" || ime == "radialGradient") &&
      std::string(n.attribute("gradientUnits").value()) != "userSpaceOnUse") {
    // nanosvg reads a bare fraction in bounding-box units as user space.
    for (const std::string& a : kGeometrijaGradijenta) {
      const std::string v = n.attribute(a.c_str()).value();
      EXPECT_TRUE(v.empty() || v.back() == '%') << fajl << ": gradient " << a << "=\"" << v << "\" needs percent";
    }
  }
  for (const pugi::xml_attribute& a : n.attributes()) {
    const std::string v = a.value();
    if (std::string(a.name()) == "id") ids.insert(v);
    if (std::string(a.name()) == "style") ADD_FAILURE() << fajl << ": style attributes are CSS";
    for (std::size_t at = v.find("url(#"); at != std::string::npos; at = v.find("url(#", at + 1)) {
      reference.push_back(v.substr(at + 5, v.find(')', at) - at - 5));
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

TEST(UiCrteziTest, EveryDrawingIsWellFormedInTheReadersSubsetWithItsViewBoxAsItsSize) {
  const auto crtezi = Crtezi();
  ASSERT_GE(crtezi.size(), 60u) << "the interface drawings are in " << kUi;
  std::uintmax_t ukupno = 0;
  for (const fs::path& p : crtezi) {
    const std::string fajl = p.filename().string();
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file(p.c_str());
    ASSERT_TRUE(r) << fajl << ": " << r.description() << " at " << r.offset;
    const pugi::xml_node svg = doc.document_element();
    ASSERT_STREQ(svg.name(), "svg") << fajl;
    EXPECT_STREQ(svg.attribute("xmlns").value(), "http://www.w3.org/2000/svg") << fajl;
    std::istringstream viewBox(svg.attribute("viewBox").value());
    double x = -1, y = -1, w = 0, h = 0;
    viewBox >> x >> y >> w >> h;
    ASSERT_TRUE(viewBox && w > 0 && h > 0) << fajl << ": viewBox \"" << svg.attribute("viewBox").value() << "\"";
    EXPECT_EQ(x, 0) << fajl;
    EXPECT_EQ(y, 0) << fajl;
    EXPECT_DOUBLE_EQ(svg.attribute("width").as_double(), w) << fajl;
    EXPECT_DOUBLE_EQ(svg.attribute("height").as_double(), h) << fajl;

    std::set<std::string> ids;
    std::vector<std::string> reference;
    ProveriCvor(svg, fajl, ids, reference);
    for (const std::string& id : reference) EXPECT_EQ(ids.count(id), 1u) << fajl << ": url(#" << id << ") is undefined";
    EXPECT_LE(fs::file_size(p), 16u * 1024) << fajl << ": keep drawings small";
    ukupno += fs::file_size(p);
  }
  EXPECT_LE(ukupno, 512u * 1024) << "the interface drawings together";
}

TEST(UiCrteziTest, EveryDrawingLoadsWithSdlImageAtItsOwnSizeAndAtAScreenSize) {
  for (const fs::path& p : Crtezi()) {
    const std::string fajl = p.filename().string();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(p.c_str())) << fajl;
    const int w = doc.document_element().attribute("width").as_int();
    const int h = doc.document_element().attribute("height").as_int();

    SDL_Surface* s = IMG_Load(p.c_str());
    ASSERT_NE(s, nullptr) << fajl << ": " << IMG_GetError();
    EXPECT_EQ(s->w, w) << fajl;
    EXPECT_EQ(s->h, h) << fajl;
    SDL_FreeSurface(s);

    // As a button or panel comes out on a phone's screen: 256 pixels along the longer side.
    SDL_RWops* izvor = SDL_RWFromFile(p.c_str(), "rb");
    ASSERT_NE(izvor, nullptr) << fajl;
    SDL_Surface* velika = w >= h ? IMG_LoadSizedSVG_RW(izvor, 256, 0) : IMG_LoadSizedSVG_RW(izvor, 0, 256);
    SDL_RWclose(izvor);
    ASSERT_NE(velika, nullptr) << fajl << ": " << IMG_GetError();
    EXPECT_EQ(std::max(velika->w, velika->h), 256) << fajl;
    // Something is drawn: a hundredth of it at least (the sea's boat and fish fill little of
    // their screen-sized frame).
    EXPECT_GE(NeprovidnihPiksela(velika), static_cast<std::size_t>(velika->w * velika->h / 100)) << fajl;
    SDL_FreeSurface(velika);
  }
}

}  // namespace
