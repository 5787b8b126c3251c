#pragma once

#include <string>

// A whole number from 0 to 999 written out in British English words, as a grown-up reads it
// aloud: "seven", "forty-seven", "six hundred", "six hundred and five", "nine hundred and
// forty-seven". Numbers outside that range come back as their decimal digits.
std::string numberInWords(int number);
