// The calculator buttons' six pictures (XPM), compiled into the program.
#pragma once

// Registers them in the resource list, type "XPM": btncalccancel, btncalcmin,
// btncalcmul, btncalcok, btncalcplus, btncalcpmin. Once, at program start.
void RegisterCalculatorPictures();
