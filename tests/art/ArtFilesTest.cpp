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
#include <map>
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

// World 3's rule tells the player what to do by the multicoloured ring's colours: the kind of the
// next banana is the ring's quarter the sphere points at (counter-clockwise from the ring's right:
// bomb, ordinary, shrink, ordinary), so the colours the rule names must be the quarters' colours.
TEST(ArtFilesTest, WorldThreesRuleNamesTheColoursOfTheMulticolouredRing) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((kArt / "sarenaSfera.svg").c_str()));
  // The outer colour of each gradient, by id.
  std::map<std::string, std::string> boje;
  for (const pugi::xpath_node& g : doc.select_nodes("//radialGradient")) {
    std::string poslednja;
    for (const pugi::xml_node& stop : g.node().children("stop")) poslednja = stop.attribute("stop-color").value();
    boje[g.node().attribute("id").value()] = poslednja;
  }
  const auto ime = [](const std::string& hex) -> std::string {
    if (hex.size() != 7) return "?";
    const int r = std::stoi(hex.substr(1, 2), nullptr, 16);
    const int g = std::stoi(hex.substr(3, 2), nullptr, 16);
    const int b = std::stoi(hex.substr(5, 2), nullptr, 16);
    if (r > 180 && g > 150 && b < 120) return "yellow";
    if (r > g + 60 && r > b + 60) return "red";
    if (g > r + 40 && g > b + 40) return "green";
    return "?";
  };
  // The quarters in the drawing's order, each starting on its edge counter-clockwise from the
  // ring's right (the drawing's y runs down).
  std::vector<std::string> cetvrtine;
  for (const pugi::xpath_node& p : doc.select_nodes("//path")) {
    const std::string fill = p.node().attribute("fill").value();
    if (fill.rfind("url(#", 0) != 0) continue;
    cetvrtine.push_back(ime(boje[fill.substr(5, fill.size() - 6)]));
  }
  ASSERT_EQ(cetvrtine, (std::vector<std::string>{"red", "yellow", "green", "yellow"}))
      << "bomb, ordinary, shrink, ordinary";

  pugi::xml_document engleski;
  ASSERT_TRUE(engleski.load_file((fs::path(ASSETS_DIR) / "Lokalizacija" / "Engleski.xml").c_str()));
  std::vector<std::string> unosi;
  for (const pugi::xml_node& u : engleski.document_element().children()) unosi.push_back(u.text().get());
  ASSERT_GT(unosi.size(), 33u);
  const std::string pravilo = unosi[33];
  EXPECT_NE(pravilo.find("yellow"), std::string::npos) << "the ordinary quarters: " << pravilo;
  EXPECT_NE(pravilo.find("Green shrinks"), std::string::npos) << pravilo;
  EXPECT_NE(pravilo.find("red is a bomb"), std::string::npos) << pravilo;
}

// A loaded bomb shows which way it points: along the sphere's aim (the drawing's middle row, to
// the right), past the black ball, the barrel is bright, and a light mark on the ball points
// the same way.
TEST(ArtFilesTest, TheBombLooksBarrelStandsOutAlongItsAim) {
  SDL_Surface* ucitana = IMG_Load((kArt / "sferaBomba.svg").c_str());
  ASSERT_NE(ucitana, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(ucitana, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(ucitana);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->w, 170);
  const auto svetlina = [s](int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) * p[3] / 255.0;
  };
  const int sredina = s->h / 2;
  // The ball ends at x 140 (radius 52 round 85, and its outline).
  int svetlih = 0;
  for (int x = 142; x < 164; ++x) svetlih += svetlina(x, sredina) > 150;
  EXPECT_GE(svetlih, 12) << "the barrel beyond the ball is bright";
  int naLoptiDesno = 0;
  for (int x = 100; x < 128; ++x) naLoptiDesno += svetlina(x, sredina) > 200;
  EXPECT_GE(naLoptiDesno, 3) << "a light mark on the ball's aiming side";
  SDL_FreeSurface(s);
}

TEST(ArtFilesTest, TheAssetsFolderStaysUnderFiveMegabytes) {
  std::uintmax_t ukupno = 0;
  for (const auto& e : fs::recursive_directory_iterator(ASSETS_DIR)) {
    if (e.is_regular_file()) ukupno += e.file_size();
  }
  EXPECT_LT(ukupno, 5u * 1024 * 1024);
}

}  // namespace
