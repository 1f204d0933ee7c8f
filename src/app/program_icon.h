// The program's icon, compiled into the program.
#pragma once

// Registers it in the resource list as "MAINICON", type "ICO".
void RegisterProgramIcon();
