#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace noughts {
namespace {

// The frontend's own clock, as the terminal and window games use it.
class SystemClockFrontend : public Frontend {
 public:
  void WaitForKeys(Platform&) override {}
  ErrorChoice AskUnhandledError(const std::string&, const std::string&) override {
    return ErrorChoice::kNo;
  }
  void ShowCriticalError(const std::string&, const std::string&) override {}
};

// Sets the time zone for one test and puts the old one back.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneForTest() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> old_;
};

constexpr int64_t kDayMs = 86400000;
constexpr int64_t kHourMs = 3600000;
constexpr int64_t kMinuteMs = 60000;

int64_t UtcMsOfDay() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % kDayMs;
}

struct ZoneCase {
  const char* zone;  // POSIX form: the sign is west of Greenwich
  int64_t offsetMs;  // local time minus UTC
};

// Zones without summer time, so the offset is fixed; the half and three
// quarter hours tell hours, minutes and seconds apart.
TEST(ClockTest, MillisecondsSinceLocalMidnight) {
  const ZoneCase zones[] = {
      {"UTC0", 0},
      {"IST-5:30", 5 * kHourMs + 30 * kMinuteMs},
      {"NPT-5:45", 5 * kHourMs + 45 * kMinuteMs},
      {"BRT+3", -3 * kHourMs},
      {"LINT-14", 14 * kHourMs},
  };
  SystemClockFrontend frontend;
  for (const ZoneCase& z : zones) {
    SCOPED_TRACE(z.zone);
    ZoneForTest zone(z.zone);
    int64_t before, now, after;
    do {  // again when local midnight falls between the readings
      before = (UtcMsOfDay() + z.offsetMs + kDayMs) % kDayMs;
      now = frontend.MillisecondsSinceMidnight();
      after = (UtcMsOfDay() + z.offsetMs + kDayMs) % kDayMs;
    } while (after < before);
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    EXPECT_LT(now, kDayMs);
  }
}

}  // namespace
}  // namespace noughts
