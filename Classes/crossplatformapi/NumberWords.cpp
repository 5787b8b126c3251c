/*
 * Spells a number by splitting off the hundreds and handing the remainder to a helper for 0 to 99.
 */
#include "Classes/crossplatformapi/NumberWords.h"

namespace {

constexpr const char* kUnits[] = {"zero",    "one",     "two",       "three",    "four",
                                  "five",    "six",     "seven",     "eight",    "nine",
                                  "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                  "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                 "fifty", "sixty", "seventy", "eighty", "ninety"};

// 0 to 99.
std::string belowHundred(int number) {
    // Below 20 the words are irregular, so kTens is read only from 20 up; its two empty entries
    // keep the index equal to the tens digit.
    if (number < 20) {
        return kUnits[number];
    }
    std::string words = kTens[number / 10];
    if (number % 10 != 0) {
        words += '-';
        words += kUnits[number % 10];
    }
    return words;
}

}  // namespace

std::string numberInWords(int number) {
    if (number < 0 || number > 999) {
        return std::to_string(number);
    }
    if (number < 100) {
        return belowHundred(number);
    }
    std::string words = std::string(kUnits[number / 100]) + " hundred";
    // 605 leaves 5 and adds " and five"; 600 leaves 0, which must not add " and zero".
    if (number % 100 != 0) {
        words += " and " + belowHundred(number % 100);
    }
    return words;
}
