#pragma once

#include <QString>

// n with at least two digits ("07"), as the device writes element and line numbers.
QString TwoDigits(int n);
