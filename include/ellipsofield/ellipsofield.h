// Normal gravity of WGS 84 or another level ellipsoid outside the host: everything the library
// offers.
#pragma once

#include "ellipsofield/array_view.h"
#include "ellipsofield/ellipsoid.h"
#include "ellipsofield/normal_gravity.h"
#include "ellipsofield/settings.h"
