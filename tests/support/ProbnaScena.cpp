/*
 * Builds a small scene from engine parts and attaches the behaviours that bring it to life: one
 * turns an object, one finds clicks with a ray from the camera, one moves a box that reverses at
 * the walls. NapraviProbnuScenu only creates and links the objects; after that the engine calls
 * Update, FixedUpdate and OnTriggerEnter2D. Object names are part of the logic, since clicks are
 * matched by name and walls are known by a prefix.
 */
#include "ProbnaScena.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/Time.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "scenes/BuildTable.hpp"
#include "scenes/Oblici.hpp"
#include "scenes/Prolaz.hpp"
#include "services/BrojeviScena.hpp"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

constexpr float kZidX = 2.2f;  // the walls stand this far left and right of the centre

platform::SpriteRenderer* Oblik(GameObject* o, platform::SpriteShape shape, Vec2 size, Color color,
                                int order) {
  auto* s = o->AddComponent<platform::SpriteRenderer>();
  s->SetShape(shape);
  s->SetSize(size);
  s->SetColor(color);
  s->SetOrderInLayer(order);
  return s;
}

}  // namespace

// Scaled by the frame's length, so the speed does not hang on the frame rate: 90 degrees a second
// over a 0.02 s frame is 1.8 degrees.
void OkretanjeSfere::Update() { GetTransform().Rotate({0, 0, brzina_ * platform::Time::DeltaTime()}); }

// An empty name means no camera or nothing hit. The camera stands at z = -10 and the scene at 0,
// so a ray of 30 units reaches well past it.
std::string ProbniEkran::NadjiDugme(Vec3 ekran) const {
  platform::Camera* kamera = platform::Camera::Main();
  if (!kamera) return {};
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(kamera->ScreenPointToRay(ekran), 30.0f, hit)) return {};
  return hit.object->Name();
}

void ProbniEkran::Update() {
  if (platform::Input::GetMouseButtonDown(0)) {
    pritisnuto_ = NadjiDugme(platform::Input::MousePosition());
  } else if (platform::Input::GetMouseButtonUp(0)) {
    const std::string ime = NadjiDugme(platform::Input::MousePosition());
    // A press and a release both on empty ground compare equal, so the empty name has to be ruled
    // out first.
    if (!ime.empty() && ime == pritisnuto_) {
      ++klikova_;
      platform::Log::Info("Klik na " + ime);
      if (auto* zvuk = GetGameObject().GetComponent<platform::AudioSource>()) zvuk->Play();
    }
    // Forgotten at each release, so a click always needs a press of its own.
    pritisnuto_.clear();
  }
  if (platform::Input::BackKeyDown()) platform::Log::Info("Nazad");
}

void KretanjeKutije::FixedUpdate() {
  GetTransform().Translate({brzina_ * platform::Time::DeltaTime(), 0, 0}, platform::Space::World);
}

void KretanjeKutije::OnTriggerEnter2D(platform::Collider2D& other) {
  const std::string& zid = other.GetGameObject().Name();
  // rfind from position 0 can match only at the start, so this is a prefix test: "ZidLevo" passes,
  // "Kutija" does not.
  if (zid.rfind("Zid", 0) != 0) return;
  ++dodira_;
  // Relies on one call per entry: a second one during the same overlap would send the box back
  // into the wall.
  brzina_ = -brzina_;
  if (auto* s = GetGameObject().GetComponent<platform::SpriteRenderer>()) {
    // Odd touches give yellow; even ones restore the orange the box is created with.
    s->SetColor(dodira_ % 2 ? Color::Rgb(240, 200, 40) : Color::Rgb(250, 120, 40));
  }
  platform::Log::Info("Kutija dodirnula " + zid);
}

void NapraviProbnuScenu(platform::Engine& engine) {
  GameObject* kamera = engine.CreateObject("Main Camera");
  kamera->SetTag("MainCamera");
  kamera->GetTransform().SetLocalPosition({0, 0, -10});
  auto* cam = kamera->AddComponent<platform::Camera>();
  cam->SetOrthographicSize(5);
  cam->SetBackgroundColor(Color::Rgb(24, 32, 64));

  GameObject* ekran = engine.CreateObject("Ekran");
  ekran->AddComponent<ProbniEkran>();
  // Until the game has its recorded sounds, the click is a short generated tone.
  ekran->AddComponent<platform::AudioSource>(platform::AudioClip::Tone("klik", 880.0f, 0.08f));

  GameObject* sfera = engine.CreateObject("Sfera");
  Oblik(sfera, platform::SpriteShape::Ellipse, {2, 2}, Color::Rgb(70, 160, 230), 1);
  sfera->AddComponent<OkretanjeSfere>(90.0f);
  // A child of the sphere, so its position is relative: centred at 1.2 and 0.6 wide, it sticks out
  // past the radius of 1 and makes the turning visible.
  GameObject* cev = engine.CreateObject("Cev", sfera);
  cev->GetTransform().SetLocalPosition({1.2f, 0, 0});
  Oblik(cev, platform::SpriteShape::Rectangle, {0.6f, 0.3f}, Color::Rgb(230, 230, 240), 2);

  GameObject* dugme = engine.CreateObject("StartDugme");
  dugme->GetTransform().SetLocalPosition({0, -3.2f, 0});
  Oblik(dugme, platform::SpriteShape::Rectangle, {2.4f, 0.9f}, Color::Rgb(60, 180, 90), 1);
  dugme->AddComponent<platform::BoxCollider>()->SetSize({2.4f, 0.9f, 0.2f});
  GameObject* natpis = engine.CreateObject("StartNatpis", dugme);
  natpis->GetTransform().SetLocalPosition({0, 0, -0.1f});
  auto* tekst = natpis->AddComponent<platform::TextMesh>();
  tekst->SetText("Start");
  tekst->SetCharacterSize(0.5f);
  tekst->SetColor(Color::White());
  tekst->SetOrderInLayer(3);

  for (float strana : {-1.0f, 1.0f}) {
    GameObject* zid = engine.CreateObject(strana < 0 ? "ZidLevo" : "ZidDesno");
    zid->GetTransform().SetLocalPosition({strana * kZidX, 2.5f, 0});
    Oblik(zid, platform::SpriteShape::Rectangle, {0.2f, 1.2f}, Color::Rgb(200, 60, 60), 1);
    auto* okvir = zid->AddComponent<platform::BoxCollider2D>();
    okvir->SetSize({0.2f, 1.2f});
    okvir->SetIsTrigger(true);
  }
  GameObject* kutija = engine.CreateObject("Kutija");
  kutija->GetTransform().SetLocalPosition({0, 2.5f, 0});
  Oblik(kutija, platform::SpriteShape::Rectangle, {0.5f, 0.5f}, Color::Rgb(250, 120, 40), 2);
  kutija->AddComponent<platform::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  // Starts to the right. The wall's inner face is at 2.2 - 0.1 = 2.1 and half the box is 0.25, so
  // they meet at x = 1.85, after about 0.6 s.
  kutija->AddComponent<KretanjeKutije>(3.0f);
}

void RegisterProbnaBuildTable(platform::Engine& engine) {
  // The trial scene tests the engine underneath, not the game's way in: both scenes before it
  // hand over at once.
  ImenujSortiranja();
  RegisterPocetna(engine);
  engine.AddScene("Ucitavanje", [](platform::Engine& e) { NapraviProlaz(e, scena::kIgra); });
  engine.AddScene("Igra", [](platform::Engine& e) { NapraviProbnuScenu(e); });
}

}  // namespace scenes
