/*
 * Tests the level countdown by stepping game time and comparing the displayed number with the
 * seconds played. The fixture builds a level with the timer on or off and runs two frames before
 * anything is read. Samples fall between ticks, as at 0.95 s and 1.05 s, so a small drift in the
 * frame clock does not decide a result. An end may come from the countdown itself or from another
 * screen change, and the log and the recorded reason tell the two apart.
 */
#include "KontrolaFixture.hpp"
#include "platform/core/Time.hpp"

namespace kontrola_test {
namespace {

// Logged for a lost end: the tests expect it once after a timeout and not at all after a pass.
constexpr const char* kKrajIgre = "******** Kraj Igre ******** ";

class KontrolaTajmer : public KontrolaScena {
 protected:
  void Pokreni(bool tajmer = true) {
    kontrola::Nivoi nivo = ObicanNivo(50);
    nivo.timerMod = tajmer ? kontrola::TimerMod::da : kontrola::TimerMod::ne;
    Napravi(nivo, 6);
    Step(2);
  }
  std::string Prikaz() const { return k->tajmerTXT->Text(); }
};

TEST_F(KontrolaTajmer, ShowsNinetyCounts89AfterTheFirstSecondAndLosesAtZero) {
  Pokreni();
  EXPECT_TRUE(k->tajmer->ActiveSelf());
  EXPECT_EQ(Prikaz(), "90");
  StepSeconds(0.95);
  EXPECT_EQ(Prikaz(), "90");
  StepSeconds(0.1);
  EXPECT_EQ(Prikaz(), "89");
  StepSeconds(88.0);
  EXPECT_EQ(Prikaz(), "1");
  EXPECT_FALSE(kontrola::krajIgre);
  StepSeconds(1.0);
  EXPECT_EQ(Prikaz(), "0");
  EXPECT_TRUE(kontrola::krajIgre);
  EXPECT_EQ(platform::Log::Count(kKrajIgre), 1u);
  EXPECT_EQ(kontrola::razlogKraja, kontrola::RazlogKraja::Vreme);
  StepSeconds(3.0);
  EXPECT_EQ(Prikaz(), "0") << "the countdown stops at 0";
}

TEST_F(KontrolaTajmer, TickingLoopStartsAtTenSeconds) {
  Pokreni();
  // 79 ticks have passed here, so 11 is showing; the loop must wait for the tick to 10.
  StepSeconds(79.5);
  EXPECT_FALSE(zvuci->Zvuci[4]->IsPlaying());
  StepSeconds(1.0);
  EXPECT_EQ(Prikaz(), "10");
  EXPECT_TRUE(zvuci->Zvuci[4]->IsPlaying());
}

TEST_F(KontrolaTajmer, StandsStillWhileGameTimeIsStopped) {
  Pokreni();
  StepSeconds(2.5);
  EXPECT_EQ(Prikaz(), "88");
  platform::Time::SetTimeScale(0);
  StepSeconds(10);
  EXPECT_EQ(Prikaz(), "88");
  platform::Time::SetTimeScale(1);
  StepSeconds(1.0);
  EXPECT_EQ(Prikaz(), "87");
}

TEST_F(KontrolaTajmer, AfterAnEndByBananaItTicksOnceMoreAndReportsNoSecondEnd) {
  Pokreni();
  // Stopping halfway between ticks, at 85, leaves exactly one tick inside the next second.
  StepSeconds(5.5);
  ekrani->UpaliNoviEkran(kontrolaEkrana::kProsao);
  ASSERT_TRUE(kontrola::krajIgre);
  const std::string pre = Prikaz();
  StepSeconds(1.0);
  EXPECT_EQ(std::stoi(Prikaz()), std::stoi(pre) - 1);
  StepSeconds(3.0);
  EXPECT_EQ(std::stoi(Prikaz()), std::stoi(pre) - 1) << "stopped after that tick";
  EXPECT_EQ(platform::Log::Count(kKrajIgre), 0u) << "the lost end never came";
  EXPECT_EQ(kontrola::razlogKraja, kontrola::RazlogKraja::Nepoznat);
  EXPECT_EQ(platform::Log::Count("Prosao Svet - Kraj Igre"), 1u);
}

TEST_F(KontrolaTajmer, NotStartedWhileATutorialIsOpenAndStartedOnce) {
  kontrola::Nivoi nivo = ObicanNivo(50);
  nivo.timerMod = kontrola::TimerMod::da;
  Napravi(nivo, 6);
  kontrola::upaljenTut = true;  // as the overlay's own activation leaves it
  // The switcher's start clears the flag, so hold it through set-up the way the overlay does.
  ekrani->SetEnabled(false);
  kontrola::restart = false;
  kontrola::gamePlay = true;
  igra->SetActive(true);
  Step(2);
  StepSeconds(3);
  EXPECT_EQ(Prikaz(), "90");
  k->PokreniTajmer();
  k->PokreniTajmer();
  // One countdown shows 89 after 1.05 s; two running together would already show 88.
  StepSeconds(1.05);
  EXPECT_EQ(Prikaz(), "89") << "a second start does not double the pace";
}

TEST_F(KontrolaTajmer, OffInLevelsWithoutTheTimer) {
  Pokreni(false);
  EXPECT_FALSE(k->tajmer->ActiveSelf());
  StepSeconds(3);
  EXPECT_EQ(k->vrednostTimer, 90);
}

}  // namespace
}  // namespace kontrola_test
