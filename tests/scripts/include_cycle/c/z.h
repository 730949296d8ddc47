// Closes the cycle a -> b -> c -> a.
#pragma once
#include "a/x.h"
