/*
 * Runs the RC4 key schedule over a 256-entry table, then XORs each input byte with the next
 * keystream byte, so applying it twice with the same key restores the input.
 */
#include "core/web/rc4.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <utility>

namespace lumetta::web {

std::string rc4(std::string_view input, std::string_view key) {
    if (input.empty()) return {};
    std::array<std::uint8_t, 256> state{};
    std::iota(state.begin(), state.end(), std::uint8_t{0});
    if (!key.empty()) {
        std::uint8_t j = 0;
        for (std::size_t i = 0; i < state.size(); ++i) {
            // The uint8_t casts make each sum wrap modulo 256, and the key repeats: a 5-byte key
            // supplies key[0] at i = 0, 5, 10 and so on.
            j = static_cast<std::uint8_t>(j + state[i] +
                                          static_cast<std::uint8_t>(key[i % key.size()]));
            std::swap(state[i], state[j]);
        }
    }
    std::string output(input);
    std::uint8_t i = 0;
    std::uint8_t j = 0;
    for (char& byte : output) {
        i = static_cast<std::uint8_t>(i + 1);
        j = static_cast<std::uint8_t>(j + state[i]);
        std::swap(state[i], state[j]);
        // Each step swaps two entries before it reads the keystream byte at the index of their
        // wrapped sum.
        byte = static_cast<char>(static_cast<std::uint8_t>(byte) ^
                                 state[static_cast<std::uint8_t>(state[i] + state[j])]);
    }
    return output;
}

}  // namespace lumetta::web
