#pragma once
// The local date and time as the signature macros read it, behind a function that tests
// replace with a fixed clock.

#include <functional>

namespace lumetta::engine {

struct LocalTime {
    int year = 0;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using LocalClock = std::function<LocalTime()>;

LocalTime systemLocalTime();

}  // namespace lumetta::engine
