// Includes c, which includes a.
#pragma once
#include "c/z.h"
