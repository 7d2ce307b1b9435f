// Finding where the random draws stand when they give wanted values, so that
// a test can reach a rule that only a certain draw leads to.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/platform.h"
#include "platform/scripted_frontend.h"

namespace noughts::testing {

// The clock and the seed's low byte, the part of the seed a reseeding keeps.
struct DrawSetting {
  int64_t ms = -1;  // -1: no setting found
  uint32_t lowByte = 0;

  void ApplyTo(ScriptedFrontend& frontend, Platform& platform) const {
    frontend.SetClockMilliseconds(ms);
    platform.random().set_seed(lowByte);
  }
};

struct WantedDraw {
  float k;
  int value;
};

// A setting at which the next draws give `draws`, one after another.
inline DrawSetting SettingForDraws(std::initializer_list<WantedDraw> draws) {
  for (int64_t ms = 0; ms < 86400000; ms += 997) {
    for (uint32_t low = 0; low < 256; low += 15) {
      ScriptedFrontend frontend;
      frontend.SetClockMilliseconds(ms);
      Platform probe(frontend, ".");
      probe.random().set_seed(low);
      bool all = true;
      for (const WantedDraw& draw : draws) all = all && probe.DrawRandom(draw.k) == draw.value;
      if (all) return {ms, low};
    }
  }
  return {};
}

}  // namespace noughts::testing
