/*
 * Reads the system clock and breaks the current time down in the local time zone.
 */
#include "core/engine/localclock.h"

#include <ctime>

namespace lumetta::engine {

LocalTime systemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0, so both are shifted to calendar values.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace lumetta::engine
