#pragma once

#include <string>
#include <vector>

#include "localization/Jezici.hpp"

namespace platform {
class TextMesh;
}

namespace lokalizacija {
struct JezickiFajl;
}

// What the two loaders (`xmlParser` in the game scene, `xmlParserPrvaScena` in the first scene)
// share: a list of text meshes, for each slot the position of the entry it shows, and the step
// that puts the current language's strings, scales and fonts on them. The loaders run it each
// time their object becomes active and when the language picker asks.
class LokalizovaniTekstovi {
 public:
  // Font families. The engine draws each family with its own glyphs, so a font needs no
  // separate material.
  std::string ObicanFont{lokalizacija::kObicanFont};
  std::string taiFont{lokalizacija::kTaiFont};
  std::string arapskiFont{lokalizacija::kArapskiFont};
  std::string cjkFont{lokalizacija::kCjkFont};

  // The meshes filled, slot by slot (scene configuration); at least as many as there are slots.
  std::vector<platform::TextMesh*> Tekstovi;
  // Slot i shows the entry at position brojkeZaTekstove[i]; its length is the number of slots.
  std::vector<int> brojkeZaTekstove;
  // The text of the language file last loaded.
  std::string aset;

  // Reads "jezik" (default "Engleski"), loads "Lokalizacija/<key>" and sets the string, uniform
  // scale and font of every slot; Arabic texts are shaped. A missing file, a document that does
  // not parse or an entry that a slot needs and that is missing or has no numeric scale changes
  // nothing (the reason is logged): the file is checked in full before any mesh is touched.
  void PromeniJezik();
  // Every slot's mesh gets `taiFont`.
  void PromeniFontZaTai();
  // Every slot's mesh gets `ObicanFont`.
  void VartiObicanFont();
  // Every slot's mesh gets `cjkFont` (Chinese, Japanese, Korean).
  void PromeniFontZaCjk();
  // Every slot's string is replaced by its shaped form, in `arapskiFont`.
  void SrediArapskiObicni();

 protected:
  LokalizovaniTekstovi() = default;
  explicit LokalizovaniTekstovi(std::vector<int> brojke) : brojkeZaTekstove(std::move(brojke)) {}
  virtual ~LokalizovaniTekstovi() = default;
  LokalizovaniTekstovi(const LokalizovaniTekstovi&) = default;
  LokalizovaniTekstovi& operator=(const LokalizovaniTekstovi&) = default;

  // Meshes beyond the slots that take the scale of entry 4 and nothing else.
  virtual std::vector<platform::TextMesh*> SkaliraSeKaoUnos4() const { return {}; }

 private:
  // The slots' meshes that exist (a slot without one is reported once per call).
  std::vector<platform::TextMesh*> Slotovi() const;
  bool Proveri(const lokalizacija::JezickiFajl& fajl, const std::string& kljuc) const;
};
