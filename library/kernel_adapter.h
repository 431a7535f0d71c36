// The library's one way into the block's numeric code: the settings check and the formed
// constants of the block's dialog parameters, and the block's ACTION None element sequence over
// arrays. Nothing else in the library includes models/ or block/.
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
