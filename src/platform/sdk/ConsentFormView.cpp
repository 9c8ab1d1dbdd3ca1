/*
 * Builds the consent form as an overlay with two pages, a main page and a page of switches, and
 * hands the player's decision to a callback. Show builds both pages up front, so moving to the
 * options only changes which page is active. Flip edits the pending choices and RefreshSwitches
 * redraws them; they leave through the callback only when Choose runs. The static open_ pointer
 * limits the form to one at a time and is cleared by a choice, by destruction or by CloseAll.
 */
#include "platform/sdk/ConsentFormView.hpp"

#include <utility>

#include "platform/engine/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/sdk/ConsentTexts.hpp"
#include "platform/sdk/Overlay.hpp"

namespace platform::sdk {
namespace {

const Color kInk = Color::Rgb(74, 44, 23);       // on the wooden buttons
const Color kCream = Color::Rgb(255, 246, 220);  // on the green of the panel
const Color kSwitchOn = Color::Rgb(88, 170, 60);
const Color kSwitchOff = Color::Rgb(150, 140, 130);
// The middle of the panel's light band under its top edge (the panel is 8.2 units tall).
constexpr float kTitleHeight = 2.7f;
// A switch's track, end to end, and its height (the diameter of its round ends).
constexpr float kTrackLength = 1.1f;
constexpr float kTrackHeight = 0.5f;

}  // namespace

ConsentFormView* ConsentFormView::open_ = nullptr;

ConsentFormView* ConsentFormView::Open() { return open_; }

void ConsentFormView::CloseAll() {
  // Called when a run ends: its engine (and with it the form's objects) is gone or going.
  open_ = nullptr;
}

void ConsentFormView::OnDestroy() {
  // The check keeps the destruction of an older form from clearing the pointer to a newer one.
  if (open_ == this) open_ = nullptr;
}

ConsentFormView* ConsentFormView::Show(Engine& engine, const std::string& languageCode,
                                       ConsentChoices current, Chosen chosen) {
  // A request made while a form is open gets null, and its callback is dropped without being
  // called.
  if (open_ != nullptr) return nullptr;
  const std::vector<std::string> texts = LoadConsentTexts(languageCode);
  auto text = [&texts](int index) { return ConsentText(texts, index); };

  OverlayBuilder b(engine, "ConsentForm", 10, true);
  auto* view = b.Root()->AddComponent<ConsentFormView>();
  open_ = view;
  view->chosen_ = std::move(chosen);
  // The switches start from the choices passed in, so confirming without a flip returns them
  // unchanged.
  view->switches_ = current;
  // Kept in the view because RefreshSwitches still needs both words after the local texts are
  // gone.
  view->on_ = text(kTextOn);
  view->off_ = text(kTextOff);

  b.Picture("ConsentPanel", nullptr, {0, 0}, "ocenaPanel", {5.3f, 8.2f}, 1);

  GameObject* page = engine.CreateObject("ConsentMainPage", b.Root());
  page->SetLayer(kOverlayLayer);
  view->mainPage_ = page;
  // The titles sit in the light band under the panel's top edge, which is theirs.
  b.Text("ConsentTitle", page, {0, kTitleHeight}, text(kTextFormTitle), 0.42f, kCream, 5, 0, languageCode);
  // Between the title and the first button there is room for 14 lines.
  b.Text("ConsentExplanation", page, {0, 1.25f}, text(kTextFormExplanation), 0.22f, kCream, 5, 4.3f,
         languageCode)
      ->SetPlace(4.3f, 14);
  // This button and the next report fixed values and ignore switches_.
  b.Button("ConsentButton", page, {0, -1.1f}, {4.2f, 0.85f}, "dugmeZeleno", text(kTextConsent),
           Color::White(), languageCode, [view] {
             view->Choose({true, true});
           });
  b.Button("DoNotConsentButton", page, {0, -2.1f}, {4.2f, 0.85f}, "dugmeDrvo", text(kTextDoNotConsent), kInk,
           languageCode, [view] {
             view->Choose({false, false});
           });
  b.Button("ManageOptionsButton", page, {0, -3.1f}, {4.2f, 0.85f}, "dugmeDrvo", text(kTextManageOptions),
           kInk, languageCode, [view] { view->ShowOptions(); });

  GameObject* options = engine.CreateObject("ConsentOptionsPage", b.Root());
  options->SetLayer(kOverlayLayer);
  view->optionsPage_ = options;
  b.Text("ConsentOptionsTitle", options, {0, kTitleHeight}, text(kTextManageOptions), 0.42f, kCream, 5, 0,
         languageCode);
  // Builds one labelled switch; `ads` decides which choice a tap flips and which pair of pointers
  // RefreshSwitches will use.
  auto row = [&](const std::string& name, float y, int label, bool ads) {
    b.Text(name + "Label", options, {-0.75f, y}, text(label), 0.26f, kCream, 5, 2.9f, languageCode);
    // A switch as a phone draws one: a track with round ends, its knob at the side it is set to.
    GameObject* track = b.Shape(name, options, {1.65f, y}, SpriteShape::Rectangle,
                                {kTrackLength - kTrackHeight, kTrackHeight}, kSwitchOff, 6);
    // The rectangle is 1.1 - 0.5 = 0.6 wide; circles 0.5 across, centred at -0.3 and 0.3, bring
    // the track to its full 1.1.
    for (const float end : {-1.0f, 1.0f}) {
      b.Shape(name + (end < 0 ? "LeftEnd" : "RightEnd"), track, {end * (kTrackLength - kTrackHeight) / 2, 0},
              SpriteShape::Ellipse, {kTrackHeight, kTrackHeight}, kSwitchOff, 6);
    }
    // Sized to the whole track, so the round ends take taps as well as the rectangle.
    track->AddComponent<BoxCollider>()->SetSize({kTrackLength, kTrackHeight, 0.2f});
    // `view` and `ads` are captured by value because the action outlives this call.
    b.Buttons()->actions[name] = [view, ads] { view->Flip(ads); };
    // The knob must be a child of the track, since RefreshSwitches finds the track through the
    // knob's parent.
    GameObject* knob =
        b.Shape(name + "Knob", track, {0, 0}, SpriteShape::Ellipse, {0.42f, 0.42f}, Color::White(), 7);
    TextMesh* state =
        b.Text(name + "State", options, {1.65f, y - 0.5f}, "", 0.2f, kCream, 5, 0, languageCode);
    if (ads) {
      view->adsKnob_ = knob;
      view->adsState_ = state;
    } else {
      view->analyticsKnob_ = knob;
      view->analyticsState_ = state;
    }
  };
  row("PersonalisedAdsSwitch", 1.3f, kTextPersonalisedAds, true);
  row("AnalyticsSwitch", -0.1f, kTextAnalytics, false);
  // Reads switches_ when pressed, so it reports every flip made until then.
  b.Button("ConfirmChoicesButton", options, {0, -2.4f}, {4.2f, 0.85f}, "dugmeZeleno",
           text(kTextConfirmChoices), Color::White(), languageCode,
           [view] { view->Choose(view->switches_); });
  options->SetActive(false);
  // Must come after both rows, because it uses both knobs and both state texts without a null
  // check; it also gives them their first position and wording.
  view->RefreshSwitches();
  Log::Info("ConsentPlatform: the consent form is on screen");
  return view;
}

void ConsentFormView::ShowOptions() {
  managing_ = true;
  mainPage_->SetActive(false);
  optionsPage_->SetActive(true);
}

void ConsentFormView::Flip(bool ads) {
  if (ads) {
    switches_.personalisedAds = !switches_.personalisedAds;
  } else {
    switches_.analytics = !switches_.analytics;
  }
  RefreshSwitches();
}

void ConsentFormView::RefreshSwitches() {
  auto show = [this](GameObject* knob, TextMesh* state, bool on) {
    // Half of 1.1 - 0.5 is 0.3, so the knob sits at x = 0.3 when on and -0.3 when off, over the
    // centre of a round end.
    knob->GetTransform().SetLocalPosition({(on ? 1.0f : -1.0f) * (kTrackLength - kTrackHeight) / 2, 0, -0.01f});
    GameObject* track = knob->Parent();
    if (auto* body = track->GetComponent<SpriteRenderer>()) body->SetColor(on ? kSwitchOn : kSwitchOff);
    for (GameObject* part : track->Children()) {
      // The knob is a child of the track like the two ends, and is skipped so that it stays white.
      if (part == knob) continue;
      if (auto* end = part->GetComponent<SpriteRenderer>()) end->SetColor(on ? kSwitchOn : kSwitchOff);
    }
    state->SetText(on ? on_ : off_);
  };
  show(adsKnob_, adsState_, switches_.personalisedAds);
  show(analyticsKnob_, analyticsState_, switches_.analytics);
}

void ConsentFormView::Choose(ConsentChoices choices) {
  // Makes a second press, or one after CloseAll, do nothing, so the callback runs at most once.
  if (open_ != this) return;
  // Cleared before the callback runs, so that the callback can show a new form.
  open_ = nullptr;
  // Moved to a local so that the call below does not depend on the view, which is given up for
  // destruction first.
  Chosen chosen = std::move(chosen_);
  GameObject::Destroy(&GetGameObject());
  if (chosen) chosen(choices);
}

}  // namespace platform::sdk
