#pragma once

// Helpers for tests that run a host executable and look at what it wrote: text files read as
// lines, and colours probed in screenshots.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/Image.h"

namespace testsupport {

inline std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The mean colour of the (2 * radius + 1)^2 pixels around (x, y), origin top-left; black when
// the image is empty.
inline Rgb meanColour(const engine::Image* image, int x, int y, int radius = 2) {
    Rgb sum;
    int count = 0;
    const uint8_t* data = image->getData();
    for (int dy = -radius; data && dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px < 0 || py < 0 || px >= image->getWidth() || py >= image->getHeight()) {
                continue;
            }
            const uint8_t* p = data + (size_t(py) * image->getWidth() + px) * 4;
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++count;
        }
    }
    if (count > 0) {
        sum.r /= count;
        sum.g /= count;
        sum.b /= count;
    }
    return sum;
}

inline bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace testsupport
