// Every picture the built game scene names, in every world, is a drawing in assets/art.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "Harness.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "play/kontrola.hpp"

namespace {

using platform::GameObject;

// The pictures named by the sprites of `object` and everything under it, switched on or off.
void SkupiSlike(const GameObject* object, std::set<std::string>& slike) {
  if (object == nullptr) return;
  for (const auto* sprite : object->GetComponents<platform::SpriteRenderer>()) {
    if (!sprite->Image().empty()) slike.insert(sprite->Image());
  }
  for (const GameObject* child : object->Children()) SkupiSlike(child, slike);
}

bool PostojiCrtez(const std::string& ime) {
  const std::filesystem::path base = std::filesystem::path(ASSETS_DIR) / ime;
  for (const char* ext : {".svg", ".png"}) {
    if (std::filesystem::is_regular_file(base.string() + ext)) return true;
  }
  return false;
}

TEST(SceneArtTest, EveryPictureOfTheGameSceneIsInTheAssetsInEveryWorld) {
  std::set<std::string> sveSlike;
  for (int svet = 1; svet <= 9; ++svet) {
    SCOPED_TRACE("world " + std::to_string(svet));
    harness::Game::Options o;
    o.world = svet;
    harness::Game game(o);
    ASSERT_TRUE(game.StepUntil([&] { return game.Find("GamePlay") != nullptr; }, 10));
    game.Step();
    std::set<std::string> slike;
    for (const GameObject* root : game.Engine().RootObjects()) SkupiSlike(root, slike);
    // The banana templates are never in the scene's tree; the play controller holds them.
    const auto* k = game.Find("GamePlay")->GetComponent<kontrola>();
    ASSERT_NE(k, nullptr);
    for (const GameObject* sablon : {k->metakPrefab, k->metakSmanjivanjePrefab, k->bombaPrefab}) {
      ASSERT_NE(sablon, nullptr);
      SkupiSlike(sablon, slike);
    }
    // What the null screen was last given to draw, too.
    for (const platform::DrawItem& item : game.Video().LastFrame().items) {
      if (item.kind == platform::DrawKind::Image) slike.insert(item.image);
    }
    for (const std::string& ime : slike) {
      EXPECT_TRUE(PostojiCrtez(ime)) << ime << " is named by the scene but is not in " << ASSETS_DIR;
    }
    sveSlike.insert(slike.begin(), slike.end());
  }
  // The walk reached the play field, the monkeys, the bananas and the overlays.
  for (const char* ime :
       {"art/sfera", "art/sferaBomba", "art/sarenaSfera", "art/banana", "art/bomba", "art/majmun9",
        "art/ruka9", "art/dodatak9", "art/bombaZnak", "art/pogodak", "art/dim", "art/pozadina3",
        "art/figura9", "art/tutorijal9", "art/tajmer", "art/indikator"}) {
    EXPECT_EQ(sveSlike.count(ime), 1u) << ime;
  }
}

}  // namespace
