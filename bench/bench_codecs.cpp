// What the libraries behind the engine's interfaces cost, the same source in both builds: the
// desktop's (libpng, libjpeg-turbo, FreeType, pugixml) and the browser's (stb_image,
// stb_image_write, stb_truetype, rapidxml, stb_vorbis; run under node). Each figure is the
// median of a few passes over the shipped files:
//   - decoding every picture in Resources/ImageSource from memory (ms for all), and finding the
//     part of each that can show, as a texture does when it is made (ms for all, and the share
//     of all texels inside those parts);
//   - encoding a 768 x 1024 photo-like picture as the album's JPEG (quality 90) and as PNG;
//   - reading the sound table, the game's largest property list (ms per read);
//   - laying out and rasterising a line in each shipped face at 40 px.
//   bench_codecs [RESOURCES_FOLDER]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/Font.h"
#include "engine/render/VisibleRect.h"

namespace {

double medianMs(int passes, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < passes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    const std::string resources = argc > 1 ? argv[1] : MOSSGROVE_SOURCE_DIR "/Resources";
    FileUtils& files = FileUtils::getInstance();
    files.setDefaultResourceRootPath(resources);

    std::vector<std::vector<uint8_t>> pictures;
    size_t pixels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(resources + "/ImageSource")) {
        if (entry.path().extension() == ".png") {
            pictures.push_back(files.getDataFromFile(entry.path().string()));
        }
    }
    for (const auto& data : pictures) {
        Image image;
        image.initWithImageData(data.data(), data.size());
        pixels += static_cast<size_t>(image.getWidth()) * image.getHeight();
    }
    const double decode = medianMs(5, [&] {
        for (const auto& data : pictures) {
            Image image;
            image.initWithImageData(data.data(), data.size());
        }
    });
    std::printf("decode %zu PNGs (%.1f Mpixels): %.1f ms\n", pictures.size(), pixels / 1e6, decode);

    std::vector<RefPtr<Image>> decoded;
    for (const auto& data : pictures) {
        RefPtr<Image> image = makeRef<Image>();
        image->initWithImageData(data.data(), data.size());
        image->premultiplyAlpha();
        decoded.push_back(image);
    }
    double visiblePixels = 0.0;
    for (const auto& image : decoded) {
        const Rect visible = visibleRectOf(image->getData(), image->getWidth(), image->getHeight());
        visiblePixels += double(visible.size.width) * double(visible.size.height);
    }
    const double scan = medianMs(5, [&] {
        for (const auto& image : decoded) {
            visibleRectOf(image->getData(), image->getWidth(), image->getHeight());
        }
    });
    std::printf(
        "find the visible part of %zu PNGs: %.1f ms; %.1f of %.1f Mpixels inside (%.0f%%)\n",
        decoded.size(), scan, visiblePixels / 1e6, pixels / 1e6,
        100.0 * visiblePixels / double(std::max<size_t>(pixels, 1)));

    // A photo-like picture: smooth gradients with some detail, as a dressed-up man is.
    std::vector<uint8_t> rgba(768 * 1024 * 4);
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 768; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 768 + x) * 4];
            p[0] = static_cast<uint8_t>(x / 3);
            p[1] = static_cast<uint8_t>(y / 4);
            p[2] = static_cast<uint8_t>(((x / 16 + y / 16) & 1) ? 200 : 60);
            p[3] = 255;
        }
    }
    Image photo;
    photo.initWithRawData(rgba.data(), 768, 1024);
    std::vector<uint8_t> out;
    const double jpeg = medianMs(5, [&] { photo.encodeJpeg(out, 90); });
    const size_t jpegSize = out.size();
    const double png = medianMs(3, [&] { photo.encodePng(out, false); });
    std::printf("encode 768 x 1024 JPEG q90: %.1f ms (%zu bytes); PNG: %.1f ms (%zu bytes)\n", jpeg,
                jpegSize, png, out.size());

    const double plist =
        medianMs(20, [&] { files.getValueMapFromFile(resources + "/DoreriVEDConfig.plist"); });
    std::printf("read DoreriVEDConfig.plist: %.2f ms\n", plist);

    for (const char* face : {"Helvetica-Bold", "Marker Felt"}) {
        const double text = medianMs(10, [&] {
            Font* font = Font::get(face, 40);
            const TextLayout layout = font->layout("Type this number: seven hundred", 0.0f);
            font->render(layout, static_cast<int>(layout.size.width) + 2,
                         static_cast<int>(layout.size.height) + 2, TextHAlignment::Left,
                         TextVAlignment::Top);
        });
        std::printf("text line in %s at 40 px: %.2f ms\n", face, text);
    }
    return 0;
}
