/*
 * Checks a bank of sound sources against two stored switches: loops obey the music key and effects
 * obey the sound key. The fixture builds one bank and steps a frame before a test body runs. A
 * test then writes or erases the keys, calls the bank by source index and reads back whether that
 * source plays or how often it was started. The keys take effect at the next call on the same
 * bank, so a test can flip a switch between two calls without building the bank again.
 */
#include <optional>

#include "ScreensFixture.hpp"

namespace screens::test {
namespace {

class kontrolaZvukaTest : public ScreensTest {
 protected:
  kontrolaZvukaTest() {
    banka = Banka();
    Step();
  }
  void Postavi(const kljucevi::Kljuc<std::string>& kljuc, std::optional<std::string> vrednost) {
    if (vrednost) {
      kljucevi::Upisi(Skladiste(), kljuc, *vrednost);
    } else {
      // An absent key and an empty text are different cases, and the table below has both.
      kljucevi::Obrisi(Skladiste(), kljuc);
    }
  }
  // Counts starts, which tells a restart from a sound that simply went on. The index is not
  // checked here, so it must be one the bank has.
  int Pokretanja(int i) { return Audio().Find(banka->Zvuci[i]->DeviceSource())->plays; }

  kontrolaZvuka* banka = nullptr;
};

struct Kapija {
  std::optional<std::string> vrednost;  // nothing: the key is absent
  bool pusta;
};

// The match is exact: a capital letter or a trailing space keeps the source silent.
const std::vector<Kapija> kKapije = {
    {std::nullopt, false}, {"da", true}, {"ne", false}, {"Da", false}, {"", false}, {"da ", false},
};

TEST_F(kontrolaZvukaTest, LoopsFollowTheMusicSwitchOnly) {
  for (const Kapija& k : kKapije) {
    SCOPED_TRACE(k.vrednost.value_or("<absent>"));
    Postavi(kljucevi::Music, k.vrednost);
    // The other switch stays on, so a silent loop can only be due to the music key.
    Postavi(kljucevi::Sound, std::string("da"));
    for (int i : {0, 4}) {
      // Without the stop, the loop started by the "da" row would still be playing in the "ne" row.
      banka->ZaustaviLoop(i);
      banka->PustiLoop(i);
      EXPECT_EQ(banka->Zvuci[i]->IsPlaying(), k.pusta) << "source " << i;
    }
  }
}

TEST_F(kontrolaZvukaTest, EffectsFollowTheSoundSwitchOnly) {
  for (const Kapija& k : kKapije) {
    SCOPED_TRACE(k.vrednost.value_or("<absent>"));
    Postavi(kljucevi::Sound, k.vrednost);
    Postavi(kljucevi::Music, std::string("da"));
    banka->ZaustaviZvuk(1);
    banka->PustiZvuk(1);
    EXPECT_EQ(banka->Zvuci[1]->IsPlaying(), k.pusta);
  }
}

TEST_F(kontrolaZvukaTest, ALoopAlreadyPlayingGoesOnAndAPausedOneStartsAgain) {
  Postavi(kljucevi::Music, std::string("da"));
  banka->PustiLoop(0);
  banka->PustiLoop(0);
  EXPECT_EQ(Pokretanja(0), 1);
  banka->PuzirajLoop(0);
  EXPECT_FALSE(banka->Zvuci[0]->IsPlaying());
  banka->PustiLoop(0);
  EXPECT_TRUE(banka->Zvuci[0]->IsPlaying());
  EXPECT_EQ(Pokretanja(0), 2);
}

TEST_F(kontrolaZvukaTest, AnEffectRestartsFromItsBeginningEvenWhilePlaying) {
  Postavi(kljucevi::Sound, std::string("da"));
  banka->PustiZvuk(1);
  Step(3);
  banka->PustiZvuk(1);
  EXPECT_EQ(Pokretanja(1), 2);
  EXPECT_TRUE(banka->Zvuci[1]->IsPlaying());
}

TEST_F(kontrolaZvukaTest, WithSoundOffAPlayingEffectIsNotStoppedButStopStillStopsIt) {
  Postavi(kljucevi::Sound, std::string("da"));
  banka->PustiZvuk(3);
  Postavi(kljucevi::Sound, std::string("ne"));
  banka->PustiZvuk(3);
  EXPECT_TRUE(banka->Zvuci[3]->IsPlaying());
  EXPECT_EQ(Pokretanja(3), 1);
  banka->ZaustaviZvuk(3);
  EXPECT_FALSE(banka->Zvuci[3]->IsPlaying());
}

TEST_F(kontrolaZvukaTest, AnIndexOutsideTheBankIsReportedAndPlaysNothing) {
  Postavi(kljucevi::Sound, std::string("da"));
  Postavi(kljucevi::Music, std::string("da"));
  // The total over all sources is compared, since a bad index has no source of its own to ask.
  const std::size_t pre = Audio().Plays().size();
  for (int i : {-1, 12, 40}) {
    banka->PustiZvuk(i);
    banka->PustiLoop(i);
    banka->ZaustaviZvuk(i);
    EXPECT_EQ(banka->Izvor(i), nullptr);
  }
  EXPECT_EQ(Audio().Plays().size(), pre);
  EXPECT_TRUE(platform::Log::Contains("Zvuci: no sound source 12"));
}

TEST_F(kontrolaZvukaTest, TheBankSurvivesSceneLoadsAndASecondBankGivesWay) {
  // Each load builds another bank beside the one that was kept, and the newcomer has to go.
  Scena([this](platform::Engine&) { Banka(); });
  Ucitaj();
  Step();
  platform::GameObject* zvuci = platform::GameObject::Find("Zvuci");
  ASSERT_NE(zvuci, nullptr);
  EXPECT_EQ(zvuci->GetComponent<kontrolaZvuka>(), banka);
  EXPECT_EQ(zvuci->Kind(), platform::ObjectKind::KeptAlive);
  Ucitaj();
  Step();
  EXPECT_EQ(platform::GameObject::Find("Zvuci")->GetComponent<kontrolaZvuka>(), banka);
  int banke = 0;
  // A find by name returns one object and would hide a duplicate, so the root objects are counted.
  for (platform::GameObject* o : engine_.RootObjects()) banke += o->Name() == "Zvuci" ? 1 : 0;
  EXPECT_EQ(banke, 1);
}

}  // namespace
}  // namespace screens::test
