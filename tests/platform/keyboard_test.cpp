#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/dos/errors.h"
#include "test_machine.h"

namespace zv::test {
namespace {

TEST(Keyboard, ExtendedKeysArriveAsZeroThenTheirScanCode) {
  TestMachine t;
  struct Case {
    std::uint8_t scan;
    char expected;
  } cases[] = {{scan::kUp, 'H'}, {scan::kDown, 'P'}, {scan::kLeft, 'K'}, {scan::kRight, 'M'},
               {scan::kF1, ';'}, {scan::kShiftTab, '\x0F'}};
  for (const auto& c : cases) t.host.TypeExtended(c.scan);
  t.host.Type("\r\x1b");
  for (const auto& c : cases) {
    EXPECT_EQ(t.machine.keys.getch(), 0);
    EXPECT_EQ(t.machine.keys.getch(), static_cast<std::uint8_t>(c.expected));
  }
  EXPECT_EQ(t.machine.keys.getch(), 13);
  EXPECT_EQ(t.machine.keys.getch(), 27);
}

TEST(Keyboard, WaitingTakesTheKeyWhenItIsTyped) {
  TestMachine t;
  t.host.Type("a", 250'000);
  EXPECT_EQ(t.machine.keys.getch(), 'a');
  EXPECT_GE(t.clock.Now(), 250'000);
  EXPECT_LT(t.clock.Now(), 250'000 + Machine::kFrame);
  EXPECT_THROW(t.machine.keys.getch(), NoMoreInput);
}

// A front end whose one key comes at `keyAt`, and which may say that every request wakes it;
// it keeps how long each of the machine's waits let it sleep.
class OneKeyHost final : public Host {
 public:
  OneKeyHost(VirtualClock& clock, Micros keyAt, bool wakesForEveryRequest)
      : clock_(clock), keyAt_(keyAt), wakes_(wakesForEveryRequest) {}
  void Present(const Screen&, const PortState&) override {}
  void Pump(Keyboard& keys, Micros until) override {
    const Micros now = clock_.Now();
    allowed.push_back(until - now);
    if (now >= keyAt_) {
      keys.PushByte('k');
      return;
    }
    clock_.SleepUntil(std::min(until, keyAt_));
  }
  bool MoreInputPossible() const override { return true; }
  bool WakesForEveryRequest() const override { return wakes_; }
  void Diagnose(std::string_view) override {}
  void Beep() override {}

  std::vector<Micros> allowed;

 private:
  VirtualClock& clock_;
  const Micros keyAt_;
  const bool wakes_;
};

TEST(Keyboard, AWaitForAKeyLooksAgainOnlyWhereARequestCannotWakeTheMachine) {
  constexpr Micros kKeyAt = 60'000'000;
  for (const bool wakes : {false, true}) {
    SCOPED_TRACE(wakes ? "every request wakes the front end" : "a signal does not wake it");
    VirtualClock clock;
    OneKeyHost host(clock, kKeyAt, wakes);
    Machine machine(clock, host);
    machine.screen.mode = DisplayMode::kGraphics;  // a still picture: no frame to show
    machine.PresentNow();
    EXPECT_EQ(machine.keys.getch(), 'k');
    EXPECT_GE(clock.Now(), kKeyAt);
    ASSERT_FALSE(host.allowed.empty());
    if (wakes) {
      // One sleep until the key, and the look that takes it.
      EXPECT_EQ(host.allowed.size(), 2u);
      EXPECT_GT(host.allowed.front(), kKeyAt);
    } else {
      EXPECT_GE(host.allowed.size(), static_cast<std::size_t>(kKeyAt / Keyboard::kKeyWait));
      EXPECT_LE(*std::max_element(host.allowed.begin(), host.allowed.end()), Keyboard::kKeyWait);
    }
  }
}

TEST(Keyboard, PollingLooksWithoutTakingAndCostsMachineTime) {
  TestMachine t;
  int polls = 0;
  t.host.Type("x", 10'000);
  while (!t.machine.keys.kbhit()) ++polls;
  EXPECT_NEAR(polls, 10'000 / Keyboard::kPollMicros, 60);
  EXPECT_TRUE(t.machine.keys.kbhit());
  EXPECT_EQ(t.machine.keys.getch(), 'x');
}

TEST(Keyboard, ClosingTheWindowEndsTheRunOrBecomesTheQuickExit) {
  TestMachine t;
  t.host.CloseWindow();
  EXPECT_THROW(t.machine.keys.getch(), HostQuit);

  t.machine.keys.SetQuitAsQuickExit(true);
  t.host.Type("xyz");  // typed ahead: the close goes before, and they are dropped
  t.host.CloseWindow();
  t.machine.delay(1);
  EXPECT_EQ(t.machine.keys.getch(), 0);
  EXPECT_EQ(t.machine.keys.getch(), scan::kShiftTab);
  // From now on a poll always finds a key, so that no wait for one holds the way out; a read
  // finds nothing more and ends the run.
  EXPECT_TRUE(t.machine.keys.kbhit());
  EXPECT_THROW(t.machine.keys.getch(), HostQuit);
}

TEST(Keyboard, AClosedWindowEndsEveryWaitNotOnlyKeyReads) {
  struct Case {
    const char* what;
    bool quickExit;
    bool secondClose;
    Micros endsBy;  // machine time
  } cases[] = {
      {"outside the menu, in a delay", false, false, 500'000 + 2 * Pace::kFrame},
      {"in the menu, its quick exit not taken", true, false, 500'000 + Keyboard::kQuitGrace + 2 * Pace::kFrame},
      {"in the menu, closed twice", true, true, 700'000 + 2 * Pace::kFrame},
  };
  for (const Case& c : cases) {
    TestMachine t;
    t.machine.keys.SetQuitAsQuickExit(c.quickExit);
    t.host.CloseWindow(500'000);
    if (c.secondClose) t.host.CloseWindow(700'000);
    // A delay reads no keys: in the menu it gives way to the quick exit waiting in the
    // buffer, so the program can take it; a wait that still does not is ended by the grace.
    if (c.quickExit) {
      EXPECT_NO_THROW(t.machine.delay(10'000)) << c.what;
      EXPECT_LT(t.clock.Now(), 500'000 + 2 * Pace::kFrame) << c.what;
      EXPECT_THROW(t.machine.WaitUntil(t.clock.Now() + 10'000'000), HostQuit) << c.what;
    } else {
      EXPECT_THROW(t.machine.delay(10'000), HostQuit) << c.what;
    }
    EXPECT_LT(t.clock.Now(), c.endsBy) << c.what;
    EXPECT_GE(t.clock.Now(), 500'000) << c.what;
  }
}

TEST(Keyboard, CtrlBreakEndsTheRunOnlyWhileChecked) {
  TestMachine t;
  t.host.PressBreak();
  try {
    t.machine.keys.getch();
    ADD_FAILURE() << "Ctrl+Break was not acted on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 255);
  }
  t.machine.keys.SetBreakChecking(false);
  t.host.PressBreak();
  t.host.Type("k");
  EXPECT_EQ(t.machine.keys.getch(), 'k');
}

TEST(Keyboard, TypedTextBecomesCp437) {
  EXPECT_EQ(TextInputToCp437("aáéíóöőúüű"), "a\xA0\x82\xA1\xA2\x94\x93\xA3\x81\x96");
  EXPECT_EQ(TextInputToCp437("ÁÉÍÓÖŐÚÜŰ"), "A\x90IO\x99\x99U\x9A\x9A");
  EXPECT_EQ(TextInputToCp437("€x"), "x") << "what CP437 cannot hold is dropped";
}

}  // namespace
}  // namespace zv::test
