// Small synthesis toolkit used by the sound generator: a fixed-seed random source, envelopes,
// band-limited oscillators, filters that can be retuned every sample, modal (struck-object)
// partials, a formant voice and a plain reverb. Everything works on mono double buffers at one
// sample rate; nothing here depends on anything outside the standard library.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace soundgen {

inline constexpr double kRate = 22050.0;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Highest partial frequency an additive oscillator emits; partials fade out just below it.
inline constexpr double kTopFrequency = 0.45 * kRate;

using Buffer = std::vector<double>;

inline std::size_t samples(double seconds)
{
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * kRate));
}

inline double timeOf(std::size_t index)
{
    return static_cast<double>(index) / kRate;
}

inline Buffer silence(double seconds)
{
    return Buffer(samples(seconds), 0.0);
}

// xorshift64*: the same sequence on every platform and library, unlike std:: distributions.
class Rng
{
public:
    explicit Rng(std::uint64_t seed) : state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

    std::uint64_t next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 2685821657736338717ull;
    }
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }
    double gauss()
    {
        const double u1 = std::max(uniform(), 1e-300);
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(kTwoPi * u2);
    }
    double exponential(double mean) { return -mean * std::log(1.0 - uniform()); }

private:
    std::uint64_t state_;
};

// Curve through (time, value) points, held flat before the first and after the last.
// Linear joins straight lines; Log interpolates ratios (musical for pitches and filter
// frequencies); SmoothLog passes a Catmull-Rom spline through the logarithms, so a pitch contour
// has no corners.
class Curve
{
public:
    enum class Shape { Linear, Log, SmoothLog };
    using Points = std::vector<std::pair<double, double>>;

    Curve(std::initializer_list<std::pair<double, double>> points, Shape shape = Shape::Linear)
        : Curve(Points(points), shape)
    {
    }
    Curve(Points points, Shape shape = Shape::Linear) : points_(std::move(points)), shape_(shape)
    {
        if (shape_ != Shape::Linear)
            for (auto &p : points_)
                p.second = std::log(p.second);
    }

    double operator()(double t) const
    {
        const double v = value(t);
        return shape_ == Shape::Linear ? v : std::exp(v);
    }

private:
    double value(double t) const
    {
        if (t <= points_.front().first)
            return points_.front().second;
        if (t >= points_.back().first)
            return points_.back().second;
        const auto upper = std::upper_bound(
            points_.begin(), points_.end(), t,
            [](double v, const std::pair<double, double> &p) { return v < p.first; });
        const std::size_t i = static_cast<std::size_t>(upper - points_.begin()) - 1;
        const auto &[t0, v0] = points_[i];
        const auto &[t1, v1] = points_[i + 1];
        const double span = t1 - t0;
        const double u = span > 0.0 ? (t - t0) / span : 1.0;
        if (shape_ != Shape::SmoothLog)
            return v0 + (v1 - v0) * u;
        // Cubic Hermite with the slopes of the neighbouring chords (flat at the ends).
        auto slope = [this](std::size_t k) {
            if (k == 0 || k + 1 >= points_.size())
                return 0.0;
            return (points_[k + 1].second - points_[k - 1].second) /
                   (points_[k + 1].first - points_[k - 1].first);
        };
        const double m0 = slope(i) * span, m1 = slope(i + 1) * span;
        const double u2 = u * u, u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * v0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * v1 +
               (u3 - u2) * m1;
    }

    Points points_;
    Shape shape_;
};

// 0 at x <= 0, 1 at x >= 1, a raised-cosine step in between.
inline double smoothStep(double x)
{
    if (x <= 0.0)
        return 0.0;
    if (x >= 1.0)
        return 1.0;
    return 0.5 - 0.5 * std::cos(kPi * x);
}

// A gate of the given length with raised-cosine ramps at both ends, so it never clicks.
inline double gate(double t, double length, double rampIn, double rampOut)
{
    if (t < 0.0 || t > length)
        return 0.0;
    return smoothStep(t / rampIn) * smoothStep((length - t) / rampOut);
}

// Smoothly wandering random value in [-1, 1]: new targets `rate` times a second, eased between.
class Wander
{
public:
    Wander(std::uint64_t seed, double rate)
        : rng_(seed), rate_(rate), from_(rng_.bipolar()), to_(rng_.bipolar())
    {
    }

    double next()
    {
        position_ += rate_ / kRate;
        if (position_ >= 1.0) {
            position_ -= 1.0;
            from_ = to_;
            to_ = rng_.bipolar();
        }
        return from_ + (to_ - from_) * smoothStep(position_);
    }

private:
    Rng rng_;
    double rate_;
    double from_;
    double to_;
    double position_ = 0.0;
};

// Phase in cycles, [0, 1).
class Phasor
{
public:
    double next(double frequency)
    {
        const double current = phase_;
        phase_ += frequency / kRate;
        phase_ -= std::floor(phase_);
        return current;
    }

private:
    double phase_ = 0.0;
};

// Weight that fades partials out just below the top frequency, so sweeps never alias or click.
inline double bandEdge(double frequency)
{
    return 1.0 - smoothStep((frequency - 0.85 * kTopFrequency) / (0.15 * kTopFrequency));
}

// Band-limited sawtooth (all harmonics, 1/k) at `phase` (cycles) of a tone at `frequency`.
inline double saw(double phase, double frequency)
{
    double sum = 0.0;
    for (int k = 1; k * frequency < kTopFrequency; ++k)
        sum += bandEdge(k * frequency) * std::sin(kTwoPi * k * phase) / k;
    return sum * (2.0 / kPi);
}

// Band-limited square (odd harmonics, 1/k).
inline double square(double phase, double frequency)
{
    double sum = 0.0;
    for (int k = 1; k * frequency < kTopFrequency; k += 2)
        sum += bandEdge(k * frequency) * std::sin(kTwoPi * k * phase) / k;
    return sum * (4.0 / kPi);
}

inline double sine(double phase)
{
    return std::sin(kTwoPi * phase);
}

// Topology-preserving state-variable filter (Zavalishin); stable when retuned every sample.
class Svf
{
public:
    struct Outputs {
        double low;
        double band; // unity gain at the centre frequency
        double high;
    };

    Outputs process(double x, double cutoff, double q)
    {
        cutoff = std::clamp(cutoff, 5.0, 0.49 * kRate);
        const double g = std::tan(kPi * cutoff / kRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - s2_;
        const double v1 = a1 * s1_ + a2 * v3;
        const double v2 = s2_ + a2 * s1_ + a3 * v3;
        s1_ = 2.0 * v1 - s1_;
        s2_ = 2.0 * v2 - s2_;
        return {v2, k * v1, x - k * v1 - v2};
    }
    double low(double x, double cutoff, double q = kButterworthQ)
    {
        return process(x, cutoff, q).low;
    }
    double band(double x, double centre, double q) { return process(x, centre, q).band; }
    double high(double x, double cutoff, double q = kButterworthQ)
    {
        return process(x, cutoff, q).high;
    }

    static constexpr double kButterworthQ = 0.70710678118654752;

private:
    double s1_ = 0.0;
    double s2_ = 0.0;
};

// Two-pole resonator whose impulse response is a unit-amplitude sine decaying by 60 dB in t60.
// Driven by an excitation signal it models one mode of a struck object that can be struck again
// while still ringing.
class Resonator
{
public:
    Resonator(double frequency, double t60)
    {
        const double theta = kTwoPi * frequency / kRate;
        const double r = std::exp(-6.907755278982137 / (t60 * kRate));
        b0_ = std::sin(theta);
        a1_ = 2.0 * r * std::cos(theta);
        a2_ = -r * r;
    }

    double process(double x)
    {
        const double y = b0_ * x + a1_ * y1_ + a2_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0.0, a1_ = 0.0, a2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// Adds one exponentially decaying partial (a mode of a struck bar, bell or shard) starting at
// `start` seconds. It begins at zero phase, so the strike itself does not click.
inline void addMode(Buffer &out, double start, double frequency, double amplitude, double t60)
{
    if (frequency >= kTopFrequency || amplitude == 0.0)
        return;
    const double decay = 6.907755278982137 / t60;
    const std::size_t first = samples(start);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = timeOf(i - first);
        const double level = amplitude * std::exp(-decay * t);
        if (level < 1e-5 * std::abs(amplitude))
            break;
        out[i] += level * bandEdge(frequency) * std::sin(kTwoPi * frequency * t);
    }
}

// Adds `source` into `out` starting at `start` seconds, scaled by `gain`; clipped at the end.
inline void mix(Buffer &out, const Buffer &source, double start, double gain)
{
    const std::size_t first = samples(start);
    for (std::size_t i = 0; i < source.size() && first + i < out.size(); ++i)
        out[first + i] += gain * source[i];
}

inline double peak(const Buffer &b)
{
    double p = 0.0;
    for (double v : b)
        p = std::max(p, std::abs(v));
    return p;
}

// Scales so that the largest magnitude becomes `level` (used to balance layers before mixing).
inline void normalise(Buffer &b, double level = 1.0)
{
    const double p = peak(b);
    if (p > 0.0)
        for (double &v : b)
            v *= level / p;
}

// Multiplies by a fade to zero over the last `seconds` (a raised-cosine tail).
inline void fadeOut(Buffer &b, double seconds)
{
    const std::size_t n = std::min(b.size(), samples(seconds));
    for (std::size_t i = 0; i < n; ++i)
        b[b.size() - 1 - i] *= smoothStep(static_cast<double>(i) / static_cast<double>(n));
}

// Soft saturation that keeps small signals linear and rounds the loudest peaks.
inline void saturate(Buffer &b, double drive)
{
    normalise(b);
    for (double &v : b)
        v = std::tanh(drive * v);
}

// Feedback delay lines for a mono room (comb filters with damped feedback, then all-passes), in
// the manner of the well-known Schroeder-Moorer design. Returns dry + wet * room.
inline Buffer reverb(const Buffer &in, double roomSize, double damping, double wet)
{
    static constexpr std::array<std::size_t, 8> kCombs = {558, 594, 638, 678, 711, 745, 778, 808};
    static constexpr std::array<std::size_t, 4> kAllPasses = {278, 220, 170, 112};
    Buffer room(in.size(), 0.0);
    for (std::size_t length : kCombs) {
        Buffer line(length, 0.0);
        std::size_t pos = 0;
        double store = 0.0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double y = line[pos];
            store = y * (1.0 - damping) + store * damping;
            line[pos] = in[i] * 0.015 + store * roomSize;
            pos = (pos + 1) % length;
            room[i] += y;
        }
    }
    for (std::size_t length : kAllPasses) {
        Buffer line(length, 0.0);
        std::size_t pos = 0;
        for (double &v : room) {
            const double delayed = line[pos];
            line[pos] = v + delayed * 0.5;
            v = delayed - v;
            pos = (pos + 1) % length;
        }
    }
    const double dryPeak = peak(in);
    const double roomPeak = peak(room);
    Buffer out(in);
    if (roomPeak > 0.0)
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += wet * room[i] * dryPeak / roomPeak;
    return out;
}

// One formant: a resonance of the vocal tract at `frequency` with bandwidth `width` (Hz).
struct Formant {
    double frequency = 500.0;
    double width = 100.0;
    double gain = 0.0;
};

// Voice parameters at one instant.
struct VoiceFrame {
    double pitch = 100.0; // fundamental, Hz
    double level = 1.0;   // overall amplitude
    double tilt = 1.0;    // source roll-off: harmonic k weighs k^-tilt
    double roughness =
        0.0; // weight of the subharmonics at odd multiples of pitch/2 (a rough, creaky voice)
    double breath = 0.0; // aspiration noise, shaped by the same formants
    std::array<Formant, 5> formants{};
};

// Gain of a formant resonance at frequency f: a second-order band-pass, 1 at its centre.
inline double formantGain(const Formant &formant, double f)
{
    const double b = formant.width * f;
    const double d = formant.frequency * formant.frequency - f * f;
    return b / std::sqrt(d * d + b * b);
}

// Source-filter voice (animal calls, vowels): a band-limited harmonic source whose partials take
// their amplitude from the formant envelope, plus noise through the same formants. `frame` is
// called once per sample, in order, so it may advance its own random wanderers.
inline Buffer voice(double seconds, const std::function<VoiceFrame(double)> &frame,
                    std::uint64_t seed)
{
    Buffer out = silence(seconds);
    Phasor half; // runs at pitch / 2 so subharmonics share the phase of the harmonics
    Rng rng(seed);
    std::array<Svf, 5> noiseFilters{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const VoiceFrame v = frame(timeOf(i));
        const double phase = half.next(v.pitch * 0.5);
        const double step = v.pitch * 0.5;
        double tone = 0.0;
        for (int j = 1; j * step < kTopFrequency; ++j) {
            const bool sub = (j % 2) != 0;
            if (sub && v.roughness == 0.0)
                continue;
            const double f = j * step;
            double envelope = 0.0;
            for (const Formant &fm : v.formants)
                if (fm.gain != 0.0)
                    envelope += fm.gain * formantGain(fm, f);
            const double weight = std::pow(j * 0.5, -v.tilt) * (sub ? v.roughness : 1.0);
            tone += weight * envelope * bandEdge(f) * std::sin(kTwoPi * j * phase);
        }
        double noise = 0.0;
        if (v.breath > 0.0) {
            const double white = rng.gauss();
            for (std::size_t k = 0; k < v.formants.size(); ++k) {
                const Formant &fm = v.formants[k];
                if (fm.gain != 0.0)
                    noise += fm.gain *
                             noiseFilters[k].band(white, fm.frequency, fm.frequency / fm.width);
            }
        }
        out[i] = v.level * (tone + v.breath * noise);
    }
    return out;
}

} // namespace soundgen
