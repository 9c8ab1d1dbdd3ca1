/*
 * Builds the end-of-attempt screen as a tree of objects and hands it back switched off. Parts that
 * belong to one outcome are gathered in two lists, one for a passed world and one for a lost
 * attempt, and both go back to the caller in the returned struct with everything in them off.
 * Texts that get translated are also entered in the shared slot table, which NapraviJezikSkriptu
 * copies when it runs, so this builder has to run before it. The screen's own component comes
 * last, once the score texts and reason lines it points to exist.
 */
#include <iterator>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/render/TextMesh.hpp"
#include "play/IzaberiTeloNaLevelComplete.hpp"
#include "scenes/IgraDelovi.hpp"
#include "scenes/Oblici.hpp"
#include "screens/KrajIgreEkran.hpp"

namespace scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::SpriteShape;

// The titles stand on the pale sunburst of the end screen's background: dark enough to read there
// (a contrast of more than 4.5 to 1 with its palest green).
const Color kNaslovPobede = Color::Rgb(20, 90, 30);
// Shared by the lost title and the reason lines under it, so a change here recolours both.
const Color kNaslovPoraza = Color::Rgb(150, 30, 25);

// Ten figures under one object, of which IzaberiTeloNaLevelComplete shows one at random.
GameObject* Figure(platform::Engine& engine, const char* ime, GameObject* roditelj, bool majmuni) {
  GameObject* grupa = Objekat(engine, ime, roditelj, {0, 3.0f, 0}, kSlojHud);
  // The bound comes from the component that picks the figure, so the number built and the number
  // it counts on cannot drift apart. Raising it also calls for another "figura" picture.
  for (int k = 0; k < IzaberiTeloNaLevelComplete::kBrojTela; ++k) {
    GameObject* f = Objekat(engine, "Figura" + std::to_string(k), grupa, {}, kSlojHud);
    if (majmuni) {
      // Each skin's monkey cheering with a prop of its own; the picture sits a little high so
      // that the title below stays clear.
      Slika(f, "figura" + std::to_string(k), {1.8f, 1.71f}, kSortKraj, 5)->SetPivotOffset({0, 0.3f});
    } else {
      // A bunch of k + 1 bananas, fanned out.
      for (int b = 0; b <= k; ++b) {
        // Offsets are centred on the bunch by subtracting k / 2.0f; the division must stay in
        // floats or bunches with an even number of bananas would sit off centre. For k = 2 the
        // bananas stand at x = -0.12, 0 and 0.12, turned -12, 0 and 12 degrees. Adding b to the
        // sort order gives overlapping bananas a fixed stacking.
        GameObject* banana = DeoSlika(engine, "Banana" + std::to_string(b), f, {0.12f * (b - k / 2.0f), 0, 0},
                                      "bananaUspravna", {0.4f, 1.0f}, kSortKraj, 5 + b);
        banana->GetTransform().SetLocalEulerAngles({0, 0, 12.0f * (b - k / 2.0f)});
      }
    }
  }
  grupa->AddComponent<IzaberiTeloNaLevelComplete>();
  return grupa;
}

}  // namespace

KrajEkran NapraviKrajIgreEkran(platform::Engine& engine, GameObject* roditelj, const Kamere& kamere,
                               TekstoviIgre& tekstovi) {
  KrajEkran k;
  k.ekran = Objekat(engine, "KrajIgreEkran", roditelj, {0, 0, -5}, kSlojHud);
  DeoUi(engine, "KrajPozadina", k.ekran, {0, 0, 0.2f}, "krajPozadina", {6.2f, 10.4f}, kSortKraj, 0);

  GameObject* score = Objekat(engine, "Score", k.ekran, {}, kSlojHud);
  DeoUi(engine, "ScoreTabla", score, {0, 0.5f, 0.1f}, "tablaPoeni", {4.4f, 2.6f}, kSortKraj, 1);
  tekstovi.slotovi[slot::kPoeni] = Tekst(engine, "PoeniNatpis", score, {0, 1.45f, 0}, "Points", 0.45f,
                                         Color::Rgb(255, 243, 160), kSortKraj, 2);
  // The two score values get no slot, unlike their captions: they are numbers for the screen's
  // component, not words for the language loader.
  auto* poslednji =
      Tekst(engine, "LastScoreTekst", score, {0, 0.85f, 0}, "0PT", 0.8f, Color::White(), kSortKraj, 2);
  tekstovi.slotovi[slot::kNajbolje] = Tekst(engine, "NajboljeNatpis", score, {0, 0.15f, 0}, "Best", 0.45f,
                                            Color::Rgb(255, 243, 160), kSortKraj, 2);
  auto* najbolji = Tekst(engine, "HighScoreTekst", score, {0, -0.45f, 0}, "0PT", 0.6f,
                         Color::Rgb(255, 212, 59), kSortKraj, 2);
  score->SetActive(false);

  k.objektiPobedio.push_back(Figure(engine, "PobedaMajmuni", k.ekran, true));
  k.objektiPobedio.push_back(Figure(engine, "PobedaBanane", k.ekran, false));
  GameObject* prosao = Objekat(engine, "ProsaoNaslov", k.ekran, {0, 2.15f, 0}, kSlojHud);
  const TekstISenka naslov = TekstSaSenkom(engine, "ProsaoNaslovTekst", prosao, {}, "World passed!", 0.6f,
                                           kNaslovPobede, kSortKraj, 3);
  // Text and shadow need the same wrap width, or a long translation would break at different words
  // in each and the shadow would no longer match.
  naslov.tekst->SetWrapWidth(9.0f);
  naslov.senka->SetWrapWidth(9.0f);
  tekstovi.slotovi[slot::kProsao] = naslov.tekst;
  tekstovi.slotovi[slot::kProsaoSenka] = naslov.senka;
  k.objektiPobedio.push_back(prosao);
  // Built with an empty label because the word needs a shadow with a slot of its own; the pair is
  // added as a child just below. Being in the passed list, the button goes on and off with that
  // outcome.
  GameObject* dalje = DugmeUi(engine, "NextLevelDugme", k.ekran, {1.2f, -1.6f, -0.1f}, {2.0f, 0.8f},
                              "dugmeZelenoKratko", "", kSortKraj);
  const TekstISenka daljeNatpis = TekstSaSenkom(engine, "NextLevelDugmeNatpis", dalje, {0, 0, -0.01f}, "Next",
                                                0.36f, Color::White(), kSortKraj, 12);
  tekstovi.slotovi[slot::kDalje] = daljeNatpis.tekst;
  tekstovi.slotovi[slot::kDaljeSenka] = daljeNatpis.senka;
  k.objektiPobedio.push_back(dalje);

  // A lost attempt: the laughing monkey over a title of its own, where a passed world has its own.
  // Both sit a little higher than the passed world's, to leave a line for the reason under the
  // title.
  GameObject* smeh = Objekat(engine, "IzgubioMajmun", k.ekran, {0, 3.7f, 0}, kSlojHud);
  Slika(smeh, "majmunSmeh", {1.3f, 1.47f}, kSortKraj, 5);
  k.objektiIzgubio.push_back(smeh);
  GameObject* izgubio = Objekat(engine, "IzgubioNaslov", k.ekran, {0, 2.55f, 0}, kSlojHud);
  const TekstISenka izgubioNaslov = TekstSaSenkom(engine, "IzgubioNaslovTekst", izgubio, {}, "Game over!",
                                                  0.6f, kNaslovPoraza, kSortKraj, 3);
  izgubioNaslov.tekst->SetWrapWidth(9.0f);
  izgubioNaslov.senka->SetWrapWidth(9.0f);
  tekstovi.slotovi[slot::kIzgubioNaslov] = izgubioNaslov.tekst;
  tekstovi.slotovi[slot::kIzgubioNaslovSenka] = izgubioNaslov.senka;
  // Why the attempt was lost, one line per reason; the screen shows the attempt's.
  const struct {
    const char* ime;
    // Index into the slot table, unrelated to the row's position in this array. The row's position
    // is what indexes k.razlozi, so reordering rows changes which reason the screen's component
    // finds at each index.
    int slot;
    const char* tekst;
  } razlozi[] = {
      {"RazlogPromasaj", slot::kRazlogPromasaj, "The banana missed the monkeys."},
      {"RazlogBomba", slot::kRazlogBomba, "A bomb hit a monkey."},
      {"RazlogPogresanMajmun", slot::kRazlogPogresanMajmun, "That was the wrong monkey."},
      {"RazlogVreme", slot::kRazlogVreme, "Time's up!"},
  };
  for (std::size_t i = 0; i < std::size(razlozi); ++i) {
    // All the reasons share one spot, 2.55 - 0.55 = 2.0 on the screen, just above the score
    // board's top edge at 0.5 + 1.3 = 1.8. Only one may be on at a time.
    platform::TextMesh* t = Tekst(engine, razlozi[i].ime, izgubio, {0, -0.55f, 0}, razlozi[i].tekst, 0.3f,
                                  kNaslovPoraza, kSortKraj, 3);
    t->SetWrapWidth(5.2f);
    // An explicit place keeps the language script from giving this wrapping text its default of
    // three lines, which would run down into the score board.
    t->SetPlace(5.2f, 1);
    tekstovi.slotovi[razlozi[i].slot] = t;
    k.razlozi[i] = &t->GetGameObject();
    // Each line is switched off by itself, since its parent is the title object: turning that on
    // would otherwise show every reason at once, on top of each other.
    t->GetGameObject().SetActive(false);
  }
  k.objektiIzgubio.push_back(izgubio);
  // Runs after both lists are complete; an object added to a list later would start out visible.
  for (GameObject* o : k.objektiPobedio) o->SetActive(false);
  for (GameObject* o : k.objektiIzgubio) o->SetActive(false);

  // Restart and the buttons below are in neither list, so they stay for both outcomes. Restart
  // spans x = -2.2 to -0.2 and Next 0.2 to 2.2 at the same height, so they share a row without
  // touching.
  tekstovi.slotovi[slot::kRestartKraj] =
      Natpis(DugmeUi(engine, "RestartDugme", k.ekran, {-1.2f, -1.6f, -0.1f}, {2.0f, 0.8f}, "dugmeDrvoKratko",
                     "Restart", kSortKraj, kNatpisNaDrvetu));
  tekstovi.slotovi[slot::kMeniKraj] =
      Natpis(DugmeUi(engine, "MenuDugme", k.ekran, {0, -2.7f, -0.1f}, {2.0f, 0.8f}, "dugmeDrvoKratko", "Menu",
                     kSortKraj, kNatpisNaDrvetu));
  // With a width of 1.2 and centres at -1.6, 0 and 1.6, the three small buttons leave gaps of 0.4
  // and end at 2.2 on either side, in line with the wider row above.
  const platform::Vec2 malo{1.2f, 0.7f};
  GameObject* podeli =
      DugmeUi(engine, "ShareDugme", k.ekran, {-1.6f, -3.8f, -0.1f}, malo, "dugmeDrvoMalo", "", kSortKraj);
  const TekstISenka podeliNatpis = TekstSaSenkom(engine, "ShareDugmeNatpis", podeli, {0, 0, -0.01f}, "Share",
                                                 0.3f, kNatpisNaDrvetu, kSortKraj, 12);
  tekstovi.slotovi[slot::kPodeli] = podeliNatpis.tekst;
  tekstovi.slotovi[slot::kPodeliSenka] = podeliNatpis.senka;
  tekstovi.slotovi[slot::kTop] = Natpis(DugmeUi(engine, "LeaderBoardDugme", k.ekran, {0, -3.8f, -0.1f}, malo,
                                                "dugmeDrvoMalo", "Top", kSortKraj, kNatpisNaDrvetu));
  tekstovi.slotovi[slot::kPehariKraj] =
      Natpis(DugmeUi(engine, "AchivementDugme", k.ekran, {1.6f, -3.8f, -0.1f}, malo, "dugmeDrvoMalo", "Cups",
                     kSortKraj, kNatpisNaDrvetu));

  auto* kraj = k.ekran->AddComponent<KrajIgreEkran>();
  kraj->HudCamera = kamere.hud;
  kraj->lastScoreTXT = poslednji;
  kraj->highScoreTXT = najbolji;
  kraj->Score = score;
  // The component receives a copy of the reason pointers, while the two outcome lists reach the
  // caller only through the returned struct.
  kraj->razlozi = k.razlozi;
  k.ekran->SetActive(false);
  return k;
}

}  // namespace scenes
