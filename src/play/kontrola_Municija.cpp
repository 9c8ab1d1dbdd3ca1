#include "platform/core/GameObject.hpp"
#include "platform/core/Random.hpp"
#include "play/kontrola.hpp"
#include "services/kontrolaZvuka.hpp"

using namespace platform;

namespace {
// Below this many bananas left a counting-down level may load shrink bananas.
constexpr int kSmanjivanjeIspod = 30;
// In endless play shrink bananas come while more than this many have been fired.
constexpr int kBeskonacnoSmanjivanjePreko = 25;

bool NaizmenicniOpseg(int n) { return (n >= 11 && n <= 19) || (n >= 31 && n <= 39) || (n >= 71 && n <= 79); }
}  // namespace

void kontrola::ProveriKojiJeSledeciMetak() {
  const Nivoi& nivo = Nivo();
  aktivnaBomba = false;
  aktivnoSmanjivanje = false;
  blokirajPucanje = false;
  ZaustaviZvukBanke(kontrolaZvuka::kUpozorenjeBombe);

  if (nivo.beskonacniMod != BeskonacniMod::da) {
    if (nivo.sarenaSfera == SarenaSfera::ne) {
      if (rand < verovatnocaPojavljivaljaBombe) {
        aktivnaBomba = true;
      } else if (brojMetkova < kSmanjivanjeIspod) {
        aktivnoSmanjivanje = Random::Range(0, 100) < verovatnocaSmanjivanja;
      }
    }
  } else if (ImaMarker(2)) {
    if (rand < verovatnocaPojavljivaljaBombe) {
      aktivnaBomba = true;
      if (!krajIgre) PustiZvukBanke(kontrolaZvuka::kUpozorenjeBombe);
    } else if (ImaMarker(4)) {
      if (brojMetkova > kBeskonacnoSmanjivanjePreko) {
        aktivnoSmanjivanje = Random::Range(0, 100) < verovatnocaSmanjivanja;
      }
      if (ImaMarker(5)) StartStopNivo = true;
      if (ImaMarker(7)) {
        if (NaizmenicniOpseg(brojMetkova)) {
          // Entering the alternating stretch, either monkey counts for the first hit in it.
          if (!naizmenicniMod && brojacPogodakaMDole == 0 && brojacPogodakaMGore == 0) {
            PostaviAktivno(indik[0], true);
            PostaviAktivno(indik[1], true);
          }
          naizmenicniMod = true;
          PostaviAktivno(indikatori, true);
        } else {
          brojacPogodakaMDole = 0;
          brojacPogodakaMGore = 0;
          naizmenicniMod = false;
          PostaviAktivno(indikatori, false);
          PostaviAktivno(indik[0], false);
          PostaviAktivno(indik[1], false);
        }
      }
    }
  }

  if (nivo.sarenaSfera == SarenaSfera::ne && brojMetkova >= 1) {
    if (aktivnaBomba) {
      PostaviAktivno(grafikaKuglaObicna, false);
      PostaviAktivno(grafikaKuglaBomba, true);
      if (!krajIgre) {
        PostaviAktivno(shakeCamera, true);
        PustiZvukBanke(kontrolaZvuka::kUpozorenjeBombe);
      }
    } else {
      PostaviAktivno(grafikaKuglaObicna, true);
      PostaviAktivno(grafikaKuglaBomba, false);
    }
  }
}

void kontrola::IzaberiMetak(float pom) {
  // The quarter marks belong to the lower quarter on the positive side and to the upper one on
  // the negative side, so -90 is a bomb while 270 is not.
  if (pom > 0) {
    if (pom > 90 && pom <= 180) {
      aktivnoSmanjivanje = true;
    } else if (pom > 270) {
      aktivnaBomba = true;
    }
  } else if (pom < 0) {
    if (pom >= -90) {
      aktivnaBomba = true;
    } else if (pom >= -270 && pom < -180) {
      aktivnoSmanjivanje = true;
    }
  }
}
