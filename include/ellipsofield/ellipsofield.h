// WGS 84 normal gravity outside the host: everything the library offers.
#pragma once

#include "ellipsofield/array_view.h"
#include "ellipsofield/normal_gravity.h"
#include "ellipsofield/settings.h"
