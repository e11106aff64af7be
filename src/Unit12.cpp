/*
 * Defines the one score shared across windows, zero at program start.
 */
#include "Unit12.h"

std::int32_t Score = 0;
