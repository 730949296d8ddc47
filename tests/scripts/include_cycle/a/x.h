// A folder that includes b, which includes it back.
#pragma once
#include "b/y.h"
