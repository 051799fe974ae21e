// soundgen: writes the program's built-in sounds as WAVE files and the Qt resource file that
// lists them.
//
//   soundgen RESOURCES_DIR
//
// writes RESOURCES_DIR/sounds/<name>.wav for every sound and RESOURCES_DIR/sounds.qrc. The output
// depends on nothing but this code: every random source has a fixed seed.

#include "sounds.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace soundgen;

constexpr double kMaxSeconds = 3.0;
constexpr double kPeakDb = -3.0;
constexpr double kFadeIn = 0.004;
constexpr double kFadeOut = 0.012;

// Removes DC, fades both ends to silence and scales to the common peak level.
std::vector<std::int16_t> finish(Buffer b, std::string_view name)
{
    if (b.empty() || static_cast<double>(b.size()) > kMaxSeconds * kRate)
        throw std::runtime_error(std::string(name) + ": empty or longer than 3 s");

    // A gentle high-pass well below anything audible, then whatever offset is left.
    const double a = std::exp(-kTwoPi * 12.0 / kRate);
    double previousIn = 0.0, previousOut = 0.0;
    for (double &v : b) {
        const double y = a * (previousOut + v - previousIn);
        previousIn = v;
        previousOut = y;
        v = y;
    }
    double mean = 0.0;
    for (double v : b)
        mean += v;
    mean /= static_cast<double>(b.size());
    for (double &v : b)
        v -= mean;

    const std::size_t fadeIn = samples(kFadeIn), fadeOut = samples(kFadeOut);
    for (std::size_t i = 0; i < fadeIn; ++i)
        b[i] *= smoothStep(static_cast<double>(i) / static_cast<double>(fadeIn));
    for (std::size_t i = 0; i < fadeOut; ++i)
        b[b.size() - 1 - i] *= smoothStep(static_cast<double>(i) / static_cast<double>(fadeOut));

    const double p = peak(b);
    if (!(p > 0.0))
        throw std::runtime_error(std::string(name) + ": silent");
    const double target = std::round(32767.0 * std::pow(10.0, kPeakDb / 20.0));
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(b[i] * target / p));
    return out;
}

void put16(std::ofstream &f, std::uint16_t v)
{
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(bytes, 2);
}

void put32(std::ofstream &f, std::uint32_t v)
{
    put16(f, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(f, static_cast<std::uint16_t>(v >> 16));
}

// Canonical 44-byte header: RIFF, "fmt " (PCM, mono, 16-bit), "data".
void writeWave(const std::filesystem::path &path, const std::vector<std::int16_t> &pcm)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        throw std::runtime_error("cannot write " + path.string());
    const auto rate = static_cast<std::uint32_t>(kRate);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    f.write("RIFF", 4);
    put32(f, 36 + dataBytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, rate);
    put32(f, rate * 2); // bytes per second
    put16(f, 2);        // bytes per frame
    put16(f, 16);       // bits per sample
    f.write("data", 4);
    put32(f, dataBytes);
    for (std::int16_t s : pcm)
        put16(f, static_cast<std::uint16_t>(s));
    if (!f)
        throw std::runtime_error("cannot write " + path.string());
}

void writeResourceFile(const std::filesystem::path &path)
{
    std::ofstream f(path, std::ios::trunc);
    if (!f)
        throw std::runtime_error("cannot write " + path.string());
    f << "<!DOCTYPE RCC>\n"
      << "<!-- Written by tools/soundgen/generate; do not edit by hand. -->\n"
      << "<RCC version=\"1.0\">\n"
      << "    <qresource prefix=\"/sounds\">\n";
    for (const SoundRecipe &r : recipes())
        f << "        <file alias=\"" << r.name << ".wav\">sounds/" << r.name << ".wav</file>\n";
    f << "    </qresource>\n"
      << "</RCC>\n";
    if (!f)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: soundgen RESOURCES_DIR\n";
        return 2;
    }
    try {
        const std::filesystem::path resources(argv[1]);
        const std::filesystem::path sounds = resources / "sounds";
        std::filesystem::create_directories(sounds);
        for (const SoundRecipe &r : recipes()) {
            const std::vector<std::int16_t> pcm = finish(r.make(), r.name);
            writeWave(sounds / (std::string(r.name) + ".wav"), pcm);
            std::printf("%-9s %5.2f s\n", std::string(r.name).c_str(),
                        static_cast<double>(pcm.size()) / kRate);
        }
        writeResourceFile(resources / "sounds.qrc");
    } catch (const std::exception &e) {
        std::cerr << "soundgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
