#pragma once

#include "platform/Forms.h"

// Sets the program up: its title and icon, and every window it will ever show, hidden,
// Form1 first as the main window. Application.Run() then shows Form1.
void StartUp(Platform::TApplication& Application);
