// The name the host loads the module under; a host record must carry it.
#pragma once

namespace ellipsofield {

constexpr char kModuleName[] = "ellipsofield";

}  // namespace ellipsofield
