// The library's one way into the numeric core: the settings check and the formed
// constants of the settings, and the ACTION None element sequence over
// arrays. Nothing else in the library includes models/; nothing in it includes block/.
#pragma once

#include <cstddef>
#include <memory>

#include "ellipsofield/settings.h"

namespace ellipsofield {

struct NormalGravityKernel;

// Throws SettingsError with the block's message for the first setting its check refuses, in
// the block's check order.
std::shared_ptr<const NormalGravityKernel> makeNormalGravityKernel(const Settings& settings);

// gravity[i] for element i of the inputs, 0 ≤ i < count; `longitudeDegrees` is not read by the
// Taylor series. `gravity` may be one of the input arrays.
void evaluateNormalGravity(const NormalGravityKernel& kernel, const double* height,
                           const double* latitudeDegrees, const double* longitudeDegrees,
                           double* gravity, std::size_t count);

}  // namespace ellipsofield
