/*
 * Turns pointer, keyboard, controller and back-key input into calls of a screen's callbacks,
 * naming the clicked button. A pointer click takes two calls: the press stores the name its ray
 * hits, and the release counts only if its own ray hits the same name. Calls without either may go
 * on to the keyboard handling, which walks the buttons in reading order and marks the focused one
 * with a frame. Buttons are remembered by name, so names within a screen must differ.
 */
#include "ui/TapDugmad.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Picking.hpp"
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "services/Komunikacija.hpp"

using namespace platform;

namespace {
// The pointer is pushed this far along the world's forward axis before the ray is made; only its
// depth changes, which the camera's screen-point ray ignores.
constexpr float kDubinaPokazivaca = 4.71f;
constexpr float kDometZraka = 30.0f;
// Buttons whose centres lie closer in height than this are one row.
constexpr float kVisinaReda = 0.3f;
constexpr const char* kImeOkvira = "FokusOkvir";

// Walks depth-first and needs both a collider and an animator. An inactive child is skipped with
// its whole subtree, and `o` itself is not tested.
void SkupiDugmad(GameObject& o, std::vector<GameObject*>& dugmad) {
  for (GameObject* dete : o.Children()) {
    if (!dete->ActiveSelf() || dete->IsDestroyed()) continue;
    if (dete->GetComponent<BoxCollider>() != nullptr && dete->GetComponent<Animator>() != nullptr) {
      dugmad.push_back(dete);
    }
    SkupiDugmad(*dete, dugmad);
  }
}

}  // namespace

TapDugmad::~TapDugmad() = default;

std::vector<GameObject*> TapDugmad::DugmadEkrana(GameObject& koren) {
  std::vector<GameObject*> dugmad;
  SkupiDugmad(koren, dugmad);
  std::stable_sort(dugmad.begin(), dugmad.end(), [](GameObject* a, GameObject* b) {
    const Vec3 pa = a->GetTransform().Position();
    const Vec3 pb = b->GetTransform().Position();
    // Heights 1.0 and 0.8 differ by 0.2, so x decides; with 1.0 and 0.5 the higher button comes
    // first.
    if (std::fabs(pa.y - pb.y) > kVisinaReda) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  return dugmad;
}

void TapDugmad::ObradiTastaturu(const std::function<void(const std::string&)>& klik) {
  const bool potvrda = Input::ConfirmDown();
  // Both axes fold into one step through the reading order: positive horizontal goes forward,
  // positive vertical goes back.
  const int korak = Input::HorizontalDown() - Input::VerticalDown();
  const bool tastatura = Input::LastDevice() != Input::Device::Pointer;
  // The screen's object is reached through its Behaviour side; a class without one gets no
  // keyboard handling.
  auto* ponasanje = dynamic_cast<Behaviour*>(this);
  if (ponasanje == nullptr) return;
  if (!potvrda && korak == 0) {
    // The frame follows the focus while the keyboard or a controller is in use, and only then.
    if (!tastatura) PokaziFokus(nullptr);
    return;
  }
  const std::vector<GameObject*> dugmad = DugmadEkrana(ponasanje->GetGameObject());
  if (dugmad.empty()) return;
  auto nadji = [&](const std::string& ime) {
    return std::find_if(dugmad.begin(), dugmad.end(), [&](GameObject* d) { return d->Name() == ime; });
  };
  auto trenutno = nadji(fokus_);
  if (trenutno == dugmad.end()) trenutno = nadji(podrazumevanoDugme);
  if (trenutno == dugmad.end()) trenutno = dugmad.begin();
  // A step moves on only from a focus that is still on screen; otherwise the first key press just
  // shows where the focus starts.
  if (korak != 0 && !fokus_.empty() && nadji(fokus_) != dugmad.end()) {
    const auto n = static_cast<long>(dugmad.size());
    // Adding n wraps backward steps: with 5 buttons, index 0 and step -1 give (0 - 1 + 5) % 5 = 4.
    const long i = ((trenutno - dugmad.begin()) + korak + n) % n;
    trenutno = dugmad.begin() + i;
  }
  fokus_ = (*trenutno)->Name();
  PokaziFokus(*trenutno);
  if (potvrda && klik) {
    // The handler gets a copy, so the name stays intact even if the focus changes during the call.
    const std::string ime = fokus_;
    klik(ime);
  }
}

// Null only hides the frame. It is reused while the focus stays on one button and rebuilt for
// another, because its size, layer and sorting come from that button.
void TapDugmad::PokaziFokus(GameObject* dugme) {
  GameObject* okvir = okvir_.Get();
  if (okvir != nullptr && okvir->IsDestroyed()) okvir = nullptr;
  if (dugme == nullptr) {
    if (okvir != nullptr) okvir->SetActive(false);
    return;
  }
  auto* slika = dugme->GetComponent<SpriteRenderer>();
  const Vec2 velicina = slika != nullptr ? slika->Size() : Vec2{1, 1};
  if (okvir == nullptr || okvir->Parent() != dugme) {
    if (okvir != nullptr) GameObject::Destroy(okvir);
    okvir = GameObject::Create(kImeOkvira, dugme);
    okvir_ = okvir;
    okvir->SetLayer(dugme->Layer());
    okvir->GetTransform().SetLocalPosition({0, 0, 0.01f});
    auto* sjaj = okvir->AddComponent<SpriteRenderer>();
    sjaj->SetShape(SpriteShape::Rectangle);
    sjaj->SetSize({velicina.x * 1.14f, velicina.y * 1.3f});
    sjaj->SetColor(Color{1.0f, 0.84f, 0.23f, 0.55f});
    if (slika != nullptr) {
      sjaj->SetSortingLayer(slika->SortingLayer());
      sjaj->SetOrderInLayer(slika->OrderInLayer() - 1);
    }
    GameObject* oznaka = GameObject::Create("FokusTaster", okvir);
    oznaka->SetLayer(dugme->Layer());
    oznaka->GetTransform().SetLocalPosition({velicina.x * 0.5f, velicina.y * 0.55f, -0.05f});
    auto* tekst = oznaka->AddComponent<TextMesh>("Enter", 0.22f);
    tekst->SetColor(Color{0.29f, 0.17f, 0.09f, 1});
    if (slika != nullptr) {
      tekst->SetSortingLayer(slika->SortingLayer());
      tekst->SetOrderInLayer(slika->OrderInLayer() + 20);
    }
  }
  // A reused frame may have been hidden by an earlier null call.
  okvir->SetActive(true);
  if (GameObject* oznaka = okvir->FindChild("FokusTaster")) {
    // A controller's button while a controller is in use, the key otherwise.
    if (auto* tekst = oznaka->GetComponent<TextMesh>()) tekst->SetText(Input::PadInUse() ? "A" : "Enter");
  }
}

std::string TapDugmad::RaycastFunct(Vec3 pointer) const {
  if (HudCamera == nullptr) return {};
  const Vec3 tacka = pointer + Vec3{0, 0, 1} * kDubinaPokazivaca;
  const Ray zrak = HudCamera->ScreenPointToRay(tacka);
  RaycastHit pogodak;
  if (Physics::Raycast(zrak, kDometZraka, pogodak) && pogodak.object != nullptr) {
    return pogodak.object->Name();
  }
  return {};
}

// With `on` 0 the name is stored in `pom` and the button shown pressed. Any other value ignores
// `arg` and releases the stored button, so a pointer that slid off still frees the right one.
void TapDugmad::AnimacijaDugmeta(const std::string& arg, int on) {
  bool pritisnuto = false;
  if (on == 0) {
    pom = arg;
    pritisnuto = true;
  }
  if (pom.empty()) return;
  GameObject* dugme = GameObject::Find(pom);
  if (dugme == nullptr) return;
  if (auto* animator = dugme->GetComponent<Animator>()) {
    animator->SetBool("dugmePritisnuto", pritisnuto);
  }
}

TapDugmad::Dodir TapDugmad::ObradiPokazivac(const std::function<void(const std::string&)>& klik) {
  if (Input::GetMouseButtonDown(0)) {
    rez2dKamera = RaycastFunct(Input::MousePosition());
    AnimacijaDugmeta(rez2dKamera, 0);
    return Dodir::Pritisak;
  }
  if (Input::GetMouseButtonUp(0)) {
    const std::string ime = RaycastFunct(Input::MousePosition());
    // Two misses also match, so `klik` can receive an empty name.
    if (ime == rez2dKamera && klik) klik(ime);
    AnimacijaDugmeta(rez2dKamera, 1);
    return Dodir::Pustanje;
  }
  // A keyboard click reaches `klik` too, yet the result stays `Nista`.
  if (fokusTastature) ObradiTastaturu(klik);
  return Dodir::Nista;
}

bool TapDugmad::NazadUzimaReklama() {
  if (!Input::BackKeyDown() || !Komunikacija::Chartboost) return false;
  if (GameObject* koordinator = GameObject::Find("Komunikacija")) {
    koordinator->SendMessage("SkloniChartboost");
  }
  // The key counts as used even when no coordinator is found, so the screen does not navigate
  // under the advertisement.
  return true;
}

bool TapDugmad::ObradiNazad(const std::function<void()>& nazad) {
  if (!Input::BackKeyDown()) return false;
  if (NazadUzimaReklama()) return true;
  if (nazad) nazad();
  return true;
}
