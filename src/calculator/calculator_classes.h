// The calculator's classes as form data knows them.
#pragma once

// Registers TCalculatorDialog with its published properties and stream
// defaults, so forms can carry one. Once, at program start.
void RegisterCalculatorClasses();
