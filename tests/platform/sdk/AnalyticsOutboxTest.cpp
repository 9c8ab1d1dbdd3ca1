// The analytics outbox file on its own: what a crash or an outside hand leaves in it (a line cut
// short, damaged lines, lines of an older file without the consent mark, a file far over the
// cap, events past their age) and what appending, batching and dropping do with it.
#include "platform/sdk/AnalyticsOutbox.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/log/Log.hpp"

namespace {

using platform::Log;
using namespace platform::sdk::analytics;

constexpr std::int64_t kNow = 1'800'000'000'000;  // 2027
// The LL suffix keeps the arithmetic in 64 bits: the 40 days used below are 3456000000 ms, more
// than a 32-bit int can hold.
constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;

class AnalyticsOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable array,
    // not a string literal.
    char pattern[] = "/tmp/outbox-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    file = dir / "analytics-outbox.jsonl";
    Log::SetRecording(true);
    Log::Clear();
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir, error);
  }

  // Events made here differ only in seq, consent and time, so a line takes about 100 bytes, which
  // is what the sizes in the cap tests rest on.
  static OutboxEvent Event(std::uint64_t seq, bool consented = true, std::int64_t time = kNow) {
    OutboxEvent e;
    e.seq = seq;
    e.timeMs = time;
    e.consented = consented;
    e.name = "Usao Prvi Svet";
    e.parameters = {{"value", 0.25}};
    return e;
  }
  static std::string Line(const OutboxEvent& e) { return OutboxLineText(e) + "\n"; }

  void Write(const std::string& text) const { std::ofstream(file, std::ios::binary) << text; }
  std::string Read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<std::uint64_t> Seqs(const std::vector<OutboxEvent>& events) {
    std::vector<std::uint64_t> seqs;
    for (const auto& e : events) seqs.push_back(e.seq);
    return seqs;
  }

  std::filesystem::path dir;
  std::filesystem::path file;
};

TEST_F(AnalyticsOutboxTest, ALineCutShortIsSetAsideAndTheWholeLinesStay) {
  const std::string whole = Line(Event(1)) + Line(Event(2));
  const std::string torn = Line(Event(3)).substr(0, 30);
  Write(whole + torn);
  OutboxFile outbox(file, {});
  outbox.Open(kNow);
  EXPECT_EQ(Read(file), whole);
  EXPECT_EQ(outbox.LastSeq(), 2u);
  EXPECT_EQ(Read(outbox.DamagedPath()), torn + "\n");
  EXPECT_TRUE(Log::Contains("a last line cut short in " + file.string() + "; it is set aside in " +
                            outbox.DamagedPath().string()));
  // Had the torn text stayed in the file, this line would be joined to it and neither could be
  // read. Seq 3 is free to use because the torn line did not count towards LastSeq.
  ASSERT_TRUE(outbox.Append(Event(3)));
  EXPECT_EQ(Seqs(outbox.Oldest(10)), (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(AnalyticsOutboxTest, OnlyLinesMarkedAsConsentedAreHandedOutAndDamageGoesAsideWhenDropped) {
  const std::string legacy = R"({"time":"2026-01-01T00:00:00.000Z","name":"Usao Prvi Svet","parameters":{}})";
  Write(Line(Event(1, false)) + legacy + "\n" + "not json\n" + Line(Event(2)) + Line(Event(3, false)) +
        Line(Event(4)));
  OutboxFile outbox(file, {});
  outbox.Open(kNow);
  EXPECT_EQ(Seqs(outbox.Oldest(10)), (std::vector<std::uint64_t>{2, 4}));
  // The limit counts events handed out, not lines passed: seq 1 and the two unreadable lines
  // before seq 2 use up none of it.
  EXPECT_EQ(Seqs(outbox.Oldest(1)), (std::vector<std::uint64_t>{2}));
  // The second argument moves the start beyond seq 2; seq 3 has no consent, so 4 is what is left.
  EXPECT_EQ(Seqs(outbox.Oldest(10, 3)), (std::vector<std::uint64_t>{4}));
  // Dropping through 2 removes seq 1 as well, although it was never handed out, and moves the two
  // unreadable lines before seq 2 to the damaged file in their order.
  outbox.DropThrough(2);
  EXPECT_EQ(Read(file), Line(Event(3, false)) + Line(Event(4)));
  EXPECT_EQ(Read(outbox.DamagedPath()), legacy + "\nnot json\n");
  // After an open, three Oldest calls and a drop there are still just two reports: one for each
  // bad line, not one for each call.
  EXPECT_EQ(Log::Count("a line that cannot be read in " + file.string()), 2u);
  EXPECT_EQ(outbox.Bytes(), Read(file).size());
}

TEST_F(AnalyticsOutboxTest, AppendsStayUnderTheCapByDroppingTheOldest) {
  OutboxLimits limits;
  limits.maxBytes = 4096;
  OutboxFile outbox(file, limits);
  outbox.Open(kNow);
  // At about 100 bytes a line, 200 events come to some 20000 bytes, nearly five times the cap, so
  // older ones have to go along the way.
  for (std::uint64_t seq = 1; seq <= 200; ++seq) ASSERT_TRUE(outbox.Append(Event(seq)));
  EXPECT_LE(Read(file).size(), limits.maxBytes);
  EXPECT_EQ(outbox.Bytes(), Read(file).size());
  const std::vector<OutboxEvent> kept = outbox.All();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back().seq, 200u) << "the newest stay";
  // Consecutive numbers show that lines went only from the front; a gap would mean one lost from
  // the middle.
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i].seq, kept[i - 1].seq + 1);
  EXPECT_TRUE(Log::Contains("reached its cap of"));
  // The file never holds a broken line.
  const std::string text = Read(file);
  EXPECT_EQ(outbox.All().size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
}

TEST_F(AnalyticsOutboxTest, AFileFarOverTheCapKeepsItsNewestLinesAndOldEventsAreDroppedAtOpen) {
  std::string text;
  std::uint64_t seq = 1;
  // The 40-day-old events fill about 40000 bytes and the five recent ones follow at the end. A cut
  // to 8192 bytes leaves room for some 80 lines, so old events remain beside the five and the age
  // limit has to remove them.
  for (; text.size() < 40000; ++seq)
    text += Line(Event(seq, true, kNow - 40 * kDay + static_cast<std::int64_t>(seq)));
  for (int i = 0; i < 5; ++i, ++seq) text += Line(Event(seq, true, kNow - kDay));
  Write(text);
  OutboxLimits limits;
  limits.maxBytes = 8192;
  OutboxFile outbox(file, limits);
  outbox.Open(kNow);
  const std::vector<OutboxEvent> kept = outbox.All();
  ASSERT_EQ(kept.size(), 5u) << "the over-cap cut keeps the newest part; the age limit drops the rest";
  EXPECT_EQ(kept.back().seq, seq - 1);
  EXPECT_EQ(outbox.LastSeq(), seq - 1);
  for (const auto& e : kept) EXPECT_EQ(e.timeMs, kNow - kDay);
  EXPECT_TRUE(Log::Contains("was over its cap of"));
  EXPECT_FALSE(std::filesystem::exists(outbox.DamagedPath())) << "a cut at a line's start damages nothing";
}

// A rewrite that cannot be made (here: the temporary file's name would be longer than a name
// may be, which stops root too) leaves the file whole and is not said to have dropped anything.
TEST_F(AnalyticsOutboxTest, ACapThatCannotBeAppliedKeepsTheFileAndSaysNothingWasDropped) {
  // Common Linux file systems allow 255 bytes in a name, so the file itself can be made while its
  // temporary, 11 bytes longer, cannot. It still lies in the test's folder, so TearDown removes
  // it.
  file = dir / (std::string(240, 'o') + ".jsonl");  // 246 bytes; its temporary 257
  std::string text;
  for (std::uint64_t seq = 1; text.size() < 6000; ++seq) text += Line(Event(seq));
  Write(text);
  OutboxLimits limits;
  limits.maxBytes = 4096;
  OutboxFile outbox(file, limits);
  outbox.Open(kNow);
  EXPECT_EQ(Read(file), text);
  EXPECT_TRUE(Log::Contains("could not be rewritten (over its cap); it stays as it was"));
  EXPECT_FALSE(Log::Contains("its oldest events are dropped"));
  Log::Clear();
  ASSERT_TRUE(outbox.Append(Event(1000)));
  EXPECT_TRUE(Log::Contains("could not be rewritten (over its cap); it stays as it was"));
  EXPECT_FALSE(Log::Contains("its oldest events are dropped"));
  EXPECT_EQ(Read(file), text + Line(Event(1000))) << "the event is kept over the cap rather than lost";
}

TEST_F(AnalyticsOutboxTest, LinesAreParsedStrictly) {
  struct Case {
    std::string line;
    bool readable;
  };
  const OutboxEvent good = Event(7);
  // Apart from the empty line and the bare array, each refused line has the expected keys and one
  // thing wrong: a negative seq, a fractional time, a value of the wrong type, nesting that is too
  // deep, or a name that makes the line too long.
  const Case cases[] = {
      {OutboxLineText(good), true},
      {"", false},
      {"[]", false},
      {R"({"seq":-1,"timeMs":1,"consent":true,"name":"a","parameters":{}})", false},
      {R"({"seq":1,"timeMs":1.5,"consent":true,"name":"a","parameters":{}})", false},
      {R"({"seq":1,"timeMs":1,"consent":"yes","name":"a","parameters":{}})", false},
      {R"({"seq":1,"timeMs":1,"consent":true,"name":5,"parameters":{}})", false},
      {R"({"seq":1,"timeMs":1,"consent":true,"name":"a","parameters":[]})", false},
      {R"({"seq":1,"timeMs":1,"consent":true,"name":"a","parameters":{"x":[[[[[[[[[[1]]]]]]]]]]}})", false},
      {R"({"seq":1,"timeMs":1,"consent":true,"name":")" + std::string(20000, 'a') + R"(","parameters":{}})",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 80));
    const auto parsed = ParseOutboxLine(c.line, OutboxLimits{}.maxLineBytes);
    EXPECT_EQ(parsed.has_value(), c.readable);
    // EXPECT_EQ does not stop the test, so the guard keeps an empty result from being
    // dereferenced. The fields are compared with the first case, the one line meant to be
    // readable.
    if (parsed) {
      EXPECT_EQ(parsed->seq, good.seq);
      EXPECT_EQ(parsed->name, good.name);
      EXPECT_EQ(parsed->parameters, good.parameters);
      EXPECT_TRUE(parsed->consented);
    }
  }
}

}  // namespace
