// The built-in sounds, each synthesised from scratch at kRate. Levels are arbitrary; the caller
// removes DC, fades the ends and normalises.
#pragma once

#include "dsp.hpp"

#include <string_view>
#include <vector>

namespace soundgen {

struct SoundRecipe {
    std::string_view name; // file name without ".wav", lower case
    Buffer (*make)();
};

// In the program's table order.
const std::vector<SoundRecipe> &recipes();

} // namespace soundgen
