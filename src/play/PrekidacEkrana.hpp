#pragma once

// What play needs of the screen switcher, and all it may ask of it: open the pause screen, and
// end the attempt. The switcher on "Ekrani" (screens/kontrolaEkrana) implements it; play finds it
// as a component of that object and never sees the screens themselves, so that the screens can
// build on play and not the other way round.
class PrekidacEkrana {
 public:
  // Index of the pause screen, for UpaliEkran.
  static constexpr int kPauza = 0;
  // Arguments of UpaliNoviEkran.
  static constexpr int kIzgubio = 1;
  static constexpr int kProsao = 4;

  // Switches screen `arg` on and every other one off (index kPauza leaves the others as they are).
  virtual void UpaliEkran(int arg) = 0;
  // Ends the attempt: kIzgubio lost, kProsao world passed; any other value and every call after
  // the first in a load of the scene are ignored.
  virtual void UpaliNoviEkran(int arg) = 0;

 protected:
  PrekidacEkrana() = default;
  PrekidacEkrana(const PrekidacEkrana&) = default;
  PrekidacEkrana& operator=(const PrekidacEkrana&) = default;
  ~PrekidacEkrana() = default;
};
