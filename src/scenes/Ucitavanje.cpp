#include "scenes/Ucitavanje.hpp"

#include "ads/AdsServices.hpp"
#include "consent/MiscellaneousHelper.hpp"
#include "localization/xmlParserPrvaScena.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Animation.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/resources/Resources.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/Zvuci.hpp"
#include "screens/Loader.hpp"
#include "screens/ScreenShot.hpp"
#include "screens/SrediKolone.hpp"
#include "screens/TextLayer.hpp"
#include "screens/zalepiDesno.hpp"
#include "screens/zalepiLevo.hpp"
#include "services/GPlaySkripta.hpp"
#include "services/Komunikacija.hpp"
#include "services/MobileNotificationManager.hpp"

namespace scenes {

using platform::AnimatedProperty;
using platform::Color;
using platform::GameObject;

namespace {

constexpr const char* kTekstNastavi = "Continue";
const Color kPozadina = Color::Rgb(24, 32, 64);

// The indicator: a turning ring of bananas, fading towards the tail, and four banana-yellow dots
// spread across the width that pulse one after the other.
GameObject* NapraviIndikator(platform::Engine& engine, platform::Camera* kamera) {
  GameObject* ceo = Objekat(engine, "LoaderCeo", nullptr, {0, 0, 0}, kSlojHud);

  GameObject* krug = Objekat(engine, "LoaderKrug", ceo, {0, 0.6f, 0}, kSlojHud);
  for (int i = 0; i < 8; ++i) {
    // Eight bananas round a circle, each lying along the ring, fading towards the tail, so that
    // the turn shows.
    GameObject* nosac = Objekat(engine, "Nosac" + std::to_string(i), krug, {}, kSlojHud);
    nosac->GetTransform().SetLocalEulerAngles({0, 0, -45.0f * static_cast<float>(i)});
    GameObject* banana = DeoUi(engine, "Segment" + std::to_string(i), nosac, {0, 0.9f, 0}, "bananaMala",
                               {0.74f, 0.74f}, kSortHud, 2);
    auto* slika = banana->GetComponent<platform::SpriteRenderer>();
    slika->SetColor(Color{1, 1, 1, 1.0f - 0.11f * static_cast<float>(i)});
  }
  auto* okret = krug->AddComponent<platform::Animation>();
  okret->AddClip(platform::AnimationClip("Okret", 1.2f, true)
                     .Track("", AnimatedProperty::RotationZ, {{0, 0}, {1.2f, -360}})
                     .UseRealTime());
  okret->SetDefaultClip("Okret");

  GameObject* tacke = Objekat(engine, "LoaderTacke", ceo, {0, -1.6f, 0}, kSlojHud);
  auto* kolone = tacke->AddComponent<SrediKolone>();
  kolone->HUDCamera = kamera;
  for (int i = 0; i < 4; ++i) {
    const std::string ime = "Tacka" + std::to_string(i);
    GameObject* tacka =
        DeoUi(engine, ime, tacke, {-1.5f + static_cast<float>(i), 0, 0}, "tacka", {0.3f, 0.3f}, kSortHud, 2);
    kolone->kolone[static_cast<std::size_t>(i)] = &tacka->GetTransform();
  }
  // One pulse runs along the dots and starts again.
  platform::AnimationClip talas("Talas", 1.6f, true);
  for (int i = 0; i < 4; ++i) {
    const float t = 0.3f * static_cast<float>(i);
    const std::vector<platform::Keyframe> k = {{0, 1}, {t, 1}, {t + 0.2f, 1.6f}, {t + 0.4f, 1}, {1.6f, 1}};
    talas.Track("Tacka" + std::to_string(i), AnimatedProperty::ScaleX, k);
    talas.Track("Tacka" + std::to_string(i), AnimatedProperty::ScaleY, k);
  }
  auto* talasi = tacke->AddComponent<platform::Animation>();
  talasi->AddClip(std::move(talas.UseRealTime()));
  talasi->SetDefaultClip("Talas");
  return ceo;
}

// The continue button with its label and the label's shadow; the text loader on the holder fills
// both with the current language's "Continue" each time the button is shown.
GameObject* NapraviNastavi(platform::Engine& engine, platform::AudioSource*& zvuk) {
  GameObject* nosac = Objekat(engine, "ContinueDugme", nullptr, {0, -2.5f, 0}, kSlojHud);
  GameObject* dugme =
      DugmeUi(engine, "NastaviDugme", nosac, {0, 0, 0}, {4.2f, 1.1f}, "dugmeZeleno", kTekstNastavi, kSortHud);
  platform::TextMesh* natpis = dugme->FindChild("NastaviDugmeNatpis")->GetComponent<platform::TextMesh>();
  platform::TextMesh* senka =
      Tekst(engine, "NastaviDugmeSenka", dugme, {0.05f, -0.05f, -0.005f}, kTekstNastavi,
            natpis->CharacterSize(), Color{0, 0, 0, 0.55f}, kSortHud, 10);
  // The label and its shadow draw above the button's face, the shadow under the label.
  auto* slojNatpisa = natpis->GetGameObject().AddComponent<TextLayer>();
  slojNatpisa->NazivLayera = "Hud";
  slojNatpisa->sortingOrder = 12;
  auto* slojSenke = senka->GetGameObject().AddComponent<TextLayer>();
  slojSenke->NazivLayera = "Hud";
  slojSenke->sortingOrder = 11;

  zvuk = dugme->AddComponent<platform::AudioSource>(platform::Resources::LoadClip(kZvukNastavi));

  auto* tekstovi = nosac->AddComponent<xmlParserPrvaScena>();
  tekstovi->Tekstovi = {natpis, senka};
  nosac->SetActive(false);
  return nosac;
}

// The sky behind everything, and two bananas that keep to the screen's edges whatever its width.
void NapraviUkrase(platform::Engine& engine, platform::Camera* kamera) {
  DeoUi(engine, "UcitavanjePozadina", nullptr, {0, 0, 1.0f}, "ucitavanjePozadina", {6.2f, 10.4f}, kSortHud,
        0);
  GameObject* naslov =
      DeoUi(engine, "Naslov", nullptr, {0, 4.15f, 0.5f}, "naslovTabla", {3.8f, 1.0f}, kSortHud, 1);
  Tekst(engine, "NaslovTekst", naslov, {0, 0.03f, -0.01f}, "Bananorbit", 0.58f, Color::Rgb(255, 243, 160),
        kSortHud, 2);
  GameObject* levo =
      DeoUi(engine, "UkrasLevo", nullptr, {-2.5f, 3.2f, 0}, "banana", {1.4f, 0.6f}, kSortHud, 1);
  levo->SetLayer(kSlojHud);
  levo->GetTransform().SetLocalEulerAngles({0, 0, 30});
  levo->AddComponent<zalepiLevo>()->GlavnaKamera = kamera;
  GameObject* desno =
      DeoUi(engine, "UkrasDesno", nullptr, {2.5f, 3.2f, 0}, "banana", {1.4f, 0.6f}, kSortHud, 1);
  desno->GetComponent<platform::SpriteRenderer>()->SetFlipX(true);
  desno->SetLayer(kSlojHud);
  desno->GetTransform().SetLocalEulerAngles({0, 0, -30});
  desno->AddComponent<zalepiDesno>()->GlavnaKameran = kamera;
}

}  // namespace

void NapraviUcitavanje(platform::Engine& engine) {
  // The native utility bridge comes from the start-up scene; when the game started here, the
  // loading scene brings its own, so that the coordinator can ask for the device language.
  if (MiscellaneousHelper::_instance == nullptr) {
    engine.CreateObject("MiscellaneousHelper")->AddComponent<MiscellaneousHelper>();
  }

  GameObject* kameraObjekat = Objekat(engine, "HudKamera", nullptr, {0, 0, -10}, kSlojHud);
  auto* kamera = kameraObjekat->AddComponent<platform::Camera>();
  kamera->SetOrthographicSize(VelicinaKamere(engine));
  kamera->SetBackgroundColor(kPozadina);
  kamera->SetCullingMask(1u << kSlojHud);
  NapraviZavese(engine, kSlojHud, kPozadina);

  // The game-services wrapper and the notification manager come before the coordinator, which
  // relies on both from its start-up on.
  auto* google = engine.CreateObject("Google")->AddComponent<GPlaySkripta>();
  engine.CreateObject("MobileNotificationManager")->AddComponent<MobileNotificationManager>();
  auto* koordinator = engine.CreateObject("Komunikacija")->AddComponent<Komunikacija>();
  koordinator->gplay = google;
  // Ads, analytics and revenue records start with the coordinator's scene (or earlier).
  ads::CreateServices(engine);

  NapraviUkrase(engine, kamera);
  GameObject* indikator = NapraviIndikator(engine, kamera);
  platform::AudioSource* zvuk = nullptr;
  GameObject* nastavi = NapraviNastavi(engine, zvuk);

  auto* loader = engine.CreateObject("Loader")->AddComponent<Loader>();
  loader->com = koordinator;
  loader->HudCamera = kamera;
  loader->loaderCeo = indikator;
  loader->continueDugme = nastavi;
  loader->dugmeZvuk = zvuk;

  engine.CreateObject("ScreenShot")->AddComponent<ScreenShot>();
}

}  // namespace scenes
