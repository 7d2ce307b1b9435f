// What the fuzz targets share: a failed check ends the process at once with
// its reason, which is what libFuzzer takes as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace noughts::fuzz {

[[noreturn]] inline void Fail(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

}  // namespace noughts::fuzz
