#pragma once

#include <cstdint>

// The running score: every accepted answer adds its points, the result window reads it.
extern std::int32_t Score;
