#include "sounds.hpp"

#include <cmath>
#include <iterator>
#include <tuple>

namespace soundgen {
namespace {

// ---------------------------------------------------------------------------------------------
// Shared pieces

// A short burst of white noise with an exponential decay (the excitation of a click or strike).
Buffer noiseBurst(Rng &rng, double seconds, double decay)
{
    Buffer b = silence(seconds);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = rng.gauss() * std::exp(-timeOf(i) / decay) * smoothStep(timeOf(i) / 0.0004);
    return b;
}

struct Partial {
    double ratio;
    double amplitude;
    double t60;
};

// A struck object: one decaying partial per entry, relative to `frequency`.
void strike(Buffer &out, double start, double frequency, double amplitude,
            std::initializer_list<Partial> partials)
{
    for (const Partial &p : partials)
        addMode(out, start, frequency * p.ratio, amplitude * p.amplitude, p.t60);
}

// ---------------------------------------------------------------------------------------------
// alarm: a digital alarm clock, groups of four piezo beeps.

Buffer alarm()
{
    Buffer out = silence(2.35);
    const double frequency = 2048.0;
    for (int group = 0; group < 3; ++group) {
        for (int beep = 0; beep < 4; ++beep) {
            const std::size_t first = samples(0.02 + group * 0.8 + beep * 0.125);
            const double length = 0.07;
            for (std::size_t i = 0; i < samples(length) && first + i < out.size(); ++i) {
                const double t = timeOf(i);
                const double phase = frequency * t;
                // A piezo disc: a square drive whose odd harmonics its resonance partly smooths.
                const double tone =
                    sine(phase) + 0.22 * sine(3.0 * phase) + 0.07 * sine(5.0 * phase);
                out[first + i] += gate(t, length, 0.002, 0.003) * tone;
            }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// applause: a few dozen people clapping, each at their own rate and hand resonance, in a room.

Buffer applause()
{
    const double length = 2.9;
    Buffer out = silence(length);
    Rng rng(0xA991A05Eull);
    for (int person = 0; person < 40; ++person) {
        const double rate = rng.uniform(3.4, 5.6);
        const double level = rng.uniform(0.25, 1.0);
        const double centre = rng.uniform(650.0, 2600.0);
        const double q = rng.uniform(1.2, 3.0);
        const double start = rng.uniform(0.0, 0.3);
        const double stop = rng.uniform(1.7, 2.75);
        for (double t = start; t < stop; t += (1.0 / rate) * (1.0 + 0.12 * rng.bipolar())) {
            Buffer clap = noiseBurst(rng, 0.045, rng.uniform(0.004, 0.009));
            Svf resonance;
            Svf air;
            for (double &v : clap)
                v = 0.8 * resonance.band(v, centre, q) + 0.25 * air.high(v, 3000.0);
            mix(out, clap, t, level * rng.uniform(0.7, 1.0));
        }
    }
    const Curve swell({{0.0, 0.55}, {0.35, 1.0}, {1.8, 1.0}, {2.9, 0.0}});
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= swell(timeOf(i));
    return reverb(out, 0.84, 0.4, 0.35);
}

// ---------------------------------------------------------------------------------------------
// blip: a short game-style blip, a bright tone that flicks upward.

Buffer blip()
{
    const double length = 0.14;
    Buffer out = silence(length);
    const Curve pitch({{0.0, 620.0}, {0.035, 1240.0}}, Curve::Shape::Log);
    Phasor phasor;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double f = pitch(t);
        const double phase = phasor.next(f);
        const double level =
            smoothStep(t / 0.002) * (t < 0.05 ? 1.0 : std::exp(-(t - 0.05) / 0.03));
        out[i] = level * (0.55 * square(phase, f) + 0.45 * sine(phase));
    }
    fadeOut(out, 0.02);
    return out;
}

// ---------------------------------------------------------------------------------------------
// boing: a cartoon spring, a twang that jumps up and wobbles as it dies away.

Buffer boing()
{
    const double length = 1.1;
    Wander jitter(0xB0146ull, 30.0);
    return voice(
        length,
        [&](double t) {
            const double wobble = std::exp(-t / 0.45) * std::sin(kTwoPi * 10.5 * t);
            const double rise = 1.0 - std::exp(-t / 0.025);
            VoiceFrame v;
            v.pitch = (85.0 + 95.0 * rise) * (1.0 + 0.22 * wobble) * (1.0 - 0.06 * t) *
                      (1.0 + 0.003 * jitter.next());
            v.level = smoothStep(t / 0.004) * std::exp(-t / 0.32) * smoothStep((length - t) / 0.15);
            v.tilt = 0.8;
            // The resonance of a jaw harp's mouth cavity moves with the wobble ("boi-oi-oing").
            v.formants[0] = {450.0 + 180.0 * wobble + 150.0 * rise, 70.0, 1.0};
            v.formants[1] = {1300.0 + 700.0 * wobble + 500.0 * rise, 120.0, 0.7};
            v.formants[2] = {2900.0, 300.0, 0.15};
            return v;
        },
        0xB0146ull);
}

// ---------------------------------------------------------------------------------------------
// bray: a donkey, "hee-haw" three times: a squeaky, rasping in-breath, then a loud, rough
// out-breath that falls in pitch.

Buffer bray()
{
    const double length = 2.75;
    // In-breath start, out-breath start, out-breath end; each out-breath follows at once.
    const struct {
        double hee, haw, end;
    } cycles[] = {{0.02, 0.33, 0.82}, {0.88, 1.17, 1.66}, {1.72, 2.0, 2.68}};
    Curve::Points pitch, level, hee;
    for (const auto &c : cycles) {
        const double h = c.haw - c.hee, w = c.end - c.haw;
        pitch.insert(pitch.end(), {{c.hee, 430.0},
                                   {c.hee + 0.3 * h, 560.0},
                                   {c.haw - 0.02, 510.0},
                                   {c.haw + 0.01, 350.0},
                                   {c.haw + 0.4 * w, 240.0},
                                   {c.end, 165.0}});
        level.insert(level.end(), {{c.hee, 0.0},
                                   {c.hee + 0.05, 0.5},
                                   {c.haw - 0.03, 0.55},
                                   {c.haw - 0.005, 0.15},
                                   {c.haw + 0.03, 1.0},
                                   {c.end - 0.15, 0.85},
                                   {c.end, 0.0}});
        hee.insert(hee.end(),
                   {{c.haw - 0.012, 1.0}, {c.haw + 0.012, 0.0}, {c.end, 0.0}, {c.end + 0.01, 1.0}});
    }
    const Curve pitchCurve(pitch, Curve::Shape::Log);
    const Curve levelCurve(level);
    const Curve heeCurve(hee);
    Wander jitter(0xB4A7ull, 35.0);
    Wander pulse(0xB4A8ull, 45.0);
    return voice(
        length,
        [&](double t) {
            const double h = heeCurve(t);
            VoiceFrame v;
            v.pitch = pitchCurve(t) * (1.0 + 0.035 * jitter.next());
            v.level = levelCurve(t) * (1.0 + 0.35 * pulse.next());
            v.tilt = 0.7 + 0.3 * h;
            v.roughness = 0.55 - 0.25 * h;
            v.breath = 0.35 + 0.7 * h;
            auto blend = [h](double ee, double aw) { return aw + (ee - aw) * h; };
            v.formants[0] = {blend(420.0, 780.0), 150.0, 1.0};
            v.formants[1] = {blend(2000.0, 1200.0), 200.0, blend(0.6, 0.8)};
            v.formants[2] = {blend(2900.0, 2600.0), 300.0, 0.35};
            v.formants[3] = {3800.0, 400.0, 0.15};
            return v;
        },
        0xB4A9ull);
}

// ---------------------------------------------------------------------------------------------
// camera: a mechanical shutter, a light "click" and a heavier "clack" a tenth of a second later.

Buffer camera()
{
    Buffer out = silence(0.34);
    Rng rng(0xCA3E4Aull);
    auto snap = [&](double start, double scale, double level, double body) {
        Buffer hit = noiseBurst(rng, 0.01, 0.0012);
        Svf hp;
        for (double &v : hit)
            v = hp.high(v, 1500.0);
        mix(out, hit, start, 0.6 * level);
        strike(out, start, 2300.0 * scale, level,
               {{1.0, 0.5, 0.03},
                {1.63, 0.4, 0.025},
                {2.31, 0.35, 0.02},
                {3.12, 0.2, 0.015},
                {3.9, 0.12, 0.012}});
        strike(out, start, 170.0 * scale, body, {{1.0, 1.0, 0.05}, {2.4, 0.4, 0.03}});
    };
    snap(0.01, 1.0, 0.7, 0.25);  // mirror up, shutter opens
    snap(0.115, 0.82, 1.0, 0.5); // shutter closes, mirror returns
    snap(0.128, 0.9, 0.3, 0.15); // the mirror's small bounce
    fadeOut(out, 0.05);
    return out;
}

// ---------------------------------------------------------------------------------------------
// chime: wind chimes, tuned metal tubes in a pentatonic scale struck one after another.

Buffer chime()
{
    const double length = 2.9;
    Buffer out = silence(length);
    // A free-free tube's modes lie at 1, 2.76 and 5.40 times its fundamental.
    const double c6 = 1046.5, d6 = 1174.7, e6 = 1318.5, g6 = 1568.0, a6 = 1760.0, c7 = 2093.0;
    const struct {
        double time, frequency, level;
    } hits[] = {{0.01, g6, 1.0},  {0.17, c7, 0.8},  {0.30, e6, 0.9},
                {0.49, a6, 0.65}, {0.68, d6, 0.75}, {0.84, g6, 0.5},
                {1.10, c6, 0.55}, {1.42, e6, 0.4},  {1.75, a6, 0.25}};
    Rng rng(0xC4133ull);
    for (const auto &hit : hits) {
        strike(out, hit.time, hit.frequency, hit.level,
               {{1.0, 1.0, 2.2}, {2.756, 0.45, 0.9}, {5.404, 0.2, 0.35}});
        Buffer tap = noiseBurst(rng, 0.004, 0.0006);
        mix(out, tap, hit.time, 0.15 * hit.level);
    }
    fadeOut(out, 0.5);
    return out;
}

// ---------------------------------------------------------------------------------------------
// chord: a C major chord on an electric piano (frequency modulation, a bright, bell-like attack
// that mellows), its notes rolled a few milliseconds apart.

Buffer chord()
{
    const double length = 2.6;
    Buffer out = silence(length);
    const double notes[] = {261.63, 329.63, 392.0, 523.25, 659.26};
    for (std::size_t n = 0; n < std::size(notes); ++n) {
        const double f = notes[n];
        const std::size_t first = samples(0.01 + 0.014 * static_cast<double>(n));
        const double decay = 1.6 - 0.15 * static_cast<double>(n);
        for (std::size_t i = 0; first + i < out.size(); ++i) {
            const double t = timeOf(i);
            const double index = 0.25 + 1.6 * std::exp(-t / 0.22);
            const double body = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * t));
            const double tine =
                std::exp(-t / 0.05) * std::sin(kTwoPi * 4.0 * f * t) * bandEdge(4.0 * f);
            out[first + i] += smoothStep(t / 0.003) * std::exp(-t / decay) * (body + 0.25 * tine);
        }
    }
    fadeOut(out, 0.4);
    return out;
}

// ---------------------------------------------------------------------------------------------
// crow: a rooster crowing "cock-a-doodle-doooo": short rough syllables climbing in pitch, then a
// long held call that sinks at the end.

Buffer crow()
{
    const double length = 2.3;
    const Curve pitch({{0.0, 430.0},
                       {0.10, 560.0},
                       {0.15, 520.0},
                       {0.19, 530.0},
                       {0.29, 610.0},
                       {0.33, 600.0},
                       {0.52, 700.0},
                       {0.56, 690.0},
                       {0.75, 660.0},
                       {0.80, 680.0},
                       {1.05, 790.0},
                       {1.6, 770.0},
                       {1.9, 720.0},
                       {2.25, 540.0}},
                      Curve::Shape::SmoothLog);
    const Curve level({{0.0, 0.0},
                       {0.02, 0.75},
                       {0.11, 0.85},
                       {0.14, 0.12},
                       {0.17, 0.1},
                       {0.20, 0.75},
                       {0.28, 0.8},
                       {0.31, 0.1},
                       {0.35, 0.9},
                       {0.50, 0.9},
                       {0.54, 0.12},
                       {0.58, 0.85},
                       {0.72, 0.85},
                       {0.77, 0.12},
                       {0.81, 0.2},
                       {0.9, 1.0},
                       {1.6, 0.95},
                       {1.95, 0.7},
                       {2.25, 0.0}});
    // Vowel colour: 0 open "aw", 1 rounded "oo" on the "doo" syllables.
    const Curve rounded({{0.0, 0.0},
                         {0.30, 0.0},
                         {0.36, 1.0},
                         {0.52, 1.0},
                         {0.58, 0.0},
                         {0.76, 0.0},
                         {0.84, 1.0},
                         {1.1, 0.6},
                         {1.9, 0.5},
                         {2.25, 1.0}});
    Wander jitter(0xC0C4ull, 30.0);
    Wander tremor(0xC0C5ull, 28.0);
    return voice(
        length,
        [&](double t) {
            const double r = rounded(t);
            VoiceFrame v;
            v.pitch = pitch(t) * (1.0 + 0.015 * jitter.next());
            v.level = level(t) * (1.0 + 0.2 * tremor.next());
            v.tilt = 0.55;
            v.roughness = 0.2;
            v.breath = 0.25;
            v.formants[0] = {1000.0 - 350.0 * r, 200.0, 1.0};
            v.formants[1] = {1800.0 - 500.0 * r, 250.0, 0.8};
            v.formants[2] = {2900.0, 350.0, 0.45};
            v.formants[3] = {4000.0, 500.0, 0.2};
            return v;
        },
        0xC0C6ull);
}

// ---------------------------------------------------------------------------------------------
// cuckoo: a cuckoo clock, three calls of two little organ pipes a major third apart.

// One note of a small wooden pipe: breathy attack, a slight scoop into pitch, mostly fundamental.
void pipe(Buffer &out, Rng &rng, double start, double length, double frequency, double sag)
{
    Phasor phasor;
    Svf breathBand;
    Svf chiffBand;
    const std::size_t first = samples(start);
    for (std::size_t i = 0; i < samples(length) && first + i < out.size(); ++i) {
        const double t = timeOf(i);
        const double f = frequency * (1.0 - 0.025 * std::exp(-t / 0.012));
        const double phase = phasor.next(f);
        const double tone = sine(phase) + 0.12 * sine(2.0 * phase) + 0.05 * sine(3.0 * phase);
        const double white = rng.gauss();
        const double breath = 0.35 * breathBand.band(white, f, 12.0);
        const double chiff = 0.25 * std::exp(-t / 0.012) * chiffBand.band(white, 2.5 * f, 2.0);
        const double level = gate(t, length, 0.025, 0.035) * (1.0 - sag * t / length);
        out[first + i] += level * (tone + breath) + gate(t, length, 0.002, 0.035) * chiff;
    }
}

Buffer cuckoo()
{
    Buffer out = silence(2.45);
    Rng rng(0xC0C0ull);
    for (int call = 0; call < 3; ++call) {
        const double start = 0.03 + call * 0.85;
        pipe(out, rng, start, 0.17, 740.0, 0.1);         // "cu"  (F#5)
        pipe(out, rng, start + 0.2, 0.36, 587.33, 0.45); // "ckoo" (D5)
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// error: two low, buzzy notes falling a tritone, each a slightly detuned pair that beats.

Buffer error()
{
    Buffer out = silence(0.6);
    auto note = [&](double start, double length, double f, double droop) {
        Phasor a;
        Phasor b;
        Svf tone;
        const std::size_t first = samples(start);
        for (std::size_t i = 0; i < samples(length) && first + i < out.size(); ++i) {
            const double t = timeOf(i);
            const double g = f * (1.0 - droop * t / length);
            const double raw = square(a.next(g), g) + saw(b.next(g * 1.012), g * 1.012);
            out[first + i] += gate(t, length, 0.004, 0.04) * tone.low(raw, 1800.0, 0.9);
        }
    };
    note(0.01, 0.15, 311.13, 0.0); // E flat 4
    note(0.19, 0.38, 220.0, 0.05); // A 3, sagging
    return out;
}

// ---------------------------------------------------------------------------------------------
// explode: a blast: a sharp crack, a deep falling thump, a roaring rumble that darkens as it
// decays, and scattered debris.

Buffer explode()
{
    const double length = 2.9;
    Rng rng(0xE4B10DEull);
    Buffer crack = silence(length);
    Buffer body = silence(length);
    Buffer thump = silence(length);
    Buffer debris = silence(length);
    Svf crackFilter;
    Svf low1;
    Svf low2;
    Wander roar(0xE4B1ull, 9.0);
    Wander surge(0xE4B2ull, 2.5);
    Phasor sub;
    const Curve cutoff({{0.0, 3500.0}, {0.06, 1600.0}, {0.35, 700.0}, {1.2, 320.0}, {2.9, 160.0}},
                       Curve::Shape::Log);
    for (std::size_t i = 0; i < body.size(); ++i) {
        const double t = timeOf(i);
        const double white = rng.gauss();
        if (t < 0.12)
            crack[i] =
                crackFilter.high(white, 600.0) * std::exp(-t / 0.014) * smoothStep(t / 0.001);
        // As the roar darkens it keeps much of its loudness: the energy moves down, it is not lost.
        const double decay = (0.5 * std::exp(-t / 0.25) + 0.5 * std::exp(-t / 1.1)) *
                             std::pow(3500.0 / cutoff(t), 0.35);
        const double level =
            smoothStep(t / 0.006) * decay * (1.0 + 0.4 * roar.next()) * (1.0 + 0.25 * surge.next());
        body[i] = level * low2.low(low1.low(white, cutoff(t), 0.7), cutoff(t), 0.7);
        const double f = 42.0 + 55.0 * std::exp(-t / 0.1);
        thump[i] = smoothStep(t / 0.004) * std::exp(-t / 0.3) * sine(sub.next(f));
    }
    for (int piece = 0; piece < 45; ++piece) {
        const double t = 0.05 + rng.exponential(0.3);
        if (t > 1.8)
            continue;
        Buffer bit = noiseBurst(rng, 0.03, 0.003);
        Svf band;
        const double centre = rng.uniform(700.0, 2500.0);
        for (double &v : bit)
            v = band.band(v, centre, 5.0);
        mix(debris, bit, t, rng.uniform(0.3, 1.0) * std::exp(-t / 0.6));
    }
    normalise(crack);
    normalise(body);
    normalise(thump);
    normalise(debris);
    Buffer out = silence(length);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = 0.5 * crack[i] + 1.0 * body[i] + 0.45 * thump[i] + 0.15 * debris[i];
    saturate(out, 2.5);
    out = reverb(out, 0.86, 0.5, 0.25);
    fadeOut(out, 0.6);
    return out;
}

// ---------------------------------------------------------------------------------------------
// laser: a science-fiction ray gun "pew": a fast falling sweep, frequency-modulated for a metallic
// edge, with a short echo.

Buffer laser()
{
    const double shot = 0.3;
    Buffer dry = silence(shot);
    Phasor carrier;
    Phasor modulator;
    for (std::size_t i = 0; i < dry.size(); ++i) {
        const double t = timeOf(i);
        const double f = 260.0 + 2900.0 * std::exp(-t / 0.065);
        const double m = sine(modulator.next(0.5 * f));
        const double phase = carrier.next(f);
        const double tone = std::sin(kTwoPi * phase + 1.8 * m) + 0.3 * square(phase, f);
        dry[i] = smoothStep(t / 0.0015) * std::exp(-t / 0.11) * tone;
    }
    fadeOut(dry, 0.04);
    Buffer out = silence(0.62);
    mix(out, dry, 0.005, 1.0);
    mix(out, dry, 0.105, 0.4);
    mix(out, dry, 0.205, 0.16);
    mix(out, dry, 0.305, 0.06);
    return out;
}

// ---------------------------------------------------------------------------------------------
// meow: a cat: a nasal "m" opening to "ee-a" as the pitch rises, then closing to "ow" as it falls.

Buffer meow()
{
    const double length = 0.95;
    const Curve pitch(
        {{0.0, 520.0}, {0.08, 600.0}, {0.25, 800.0}, {0.38, 840.0}, {0.62, 700.0}, {0.9, 470.0}},
        Curve::Shape::SmoothLog);
    const Curve level(
        {{0.0, 0.0}, {0.05, 0.3}, {0.13, 0.9}, {0.45, 1.0}, {0.72, 0.6}, {0.92, 0.0}});
    const Curve f1(
        {{0.0, 350.0}, {0.1, 420.0}, {0.22, 700.0}, {0.36, 1050.0}, {0.56, 950.0}, {0.82, 650.0}});
    const Curve f2({{0.0, 1300.0},
                    {0.1, 2200.0},
                    {0.22, 2300.0},
                    {0.36, 1850.0},
                    {0.56, 1500.0},
                    {0.82, 1100.0}});
    const Curve f3({{0.0, 3000.0}, {0.2, 3400.0}, {0.82, 3000.0}});
    const Curve open({{0.0, 0.12}, {0.1, 1.0}, {0.75, 1.0}, {0.92, 0.4}}); // the closed "m"
    Wander jitter(0xCA7ull, 25.0);
    return voice(
        length,
        [&](double t) {
            const double o = open(t);
            VoiceFrame v;
            v.pitch = pitch(t) * (1.0 + 0.008 * std::sin(kTwoPi * 6.0 * t) + 0.006 * jitter.next());
            v.level = level(t);
            v.tilt = 1.1;
            v.breath = 0.15;
            v.formants[0] = {f1(t), 160.0, 1.0};
            v.formants[1] = {f2(t), 220.0, 0.8 * o};
            v.formants[2] = {f3(t), 300.0, 0.5 * o};
            v.formants[3] = {4400.0, 450.0, 0.2 * o};
            v.formants[4] = {270.0, 80.0, 0.5 * (1.0 - o)}; // nasal murmur
            return v;
        },
        0xCA8ull);
}

// ---------------------------------------------------------------------------------------------
// moo: a cow: a low buzzy hum ("mm") opening to a long "ooo" whose pitch swells and falls.

Buffer moo()
{
    const double length = 2.3;
    const Curve pitch(
        {{0.0, 100.0}, {0.3, 132.0}, {0.7, 150.0}, {1.4, 145.0}, {1.9, 122.0}, {2.3, 104.0}},
        Curve::Shape::SmoothLog);
    const Curve level({{0.0, 0.0}, {0.2, 0.45}, {0.5, 1.0}, {1.5, 0.95}, {2.0, 0.5}, {2.28, 0.0}});
    // A cow's vocal tract is about twice as long as a person's, so its formants sit about an
    // octave lower.
    const Curve f1({{0.0, 220.0}, {0.3, 260.0}, {0.65, 480.0}, {1.5, 460.0}, {2.2, 320.0}});
    const Curve f2({{0.0, 650.0}, {0.3, 680.0}, {0.65, 880.0}, {1.5, 860.0}, {2.2, 700.0}});
    const Curve open({{0.0, 0.08}, {0.25, 0.15}, {0.6, 1.0}, {1.8, 1.0}, {2.3, 0.4}});
    Wander jitter(0xC0Full, 18.0);
    Wander shimmer(0xC10ull, 22.0);
    return voice(
        length,
        [&](double t) {
            const double o = open(t);
            VoiceFrame v;
            v.pitch = pitch(t) * (1.0 + 0.012 * jitter.next());
            v.level = level(t) * (1.0 + 0.1 * shimmer.next());
            v.tilt = 1.0;
            v.roughness = 0.08;
            v.breath = 0.12;
            v.formants[0] = {f1(t), 90.0, 1.0};
            v.formants[1] = {f2(t), 110.0, 0.7 * o};
            v.formants[2] = {1350.0, 150.0, 0.45 * o};
            v.formants[3] = {2000.0, 200.0, 0.25 * o};
            v.formants[4] = {2700.0, 250.0, 0.12 * o};
            return v;
        },
        0xC11ull);
}

// ---------------------------------------------------------------------------------------------
// notify: a gentle two-note "ding-ding" rising a fifth, soft mallet on a small metal bar.

Buffer notify()
{
    Buffer out = silence(0.8);
    for (const auto &[start, f, level] :
         {std::tuple{0.01, 880.0, 0.8}, std::tuple{0.13, 1318.5, 1.0}}) {
        // A soft mallet: the partials rise over a couple of milliseconds instead of snapping on.
        Buffer note = silence(0.8);
        strike(note, 0.0, f, level,
               {{1.0, 1.0, 0.9}, {2.0, 0.12, 0.45}, {3.0, 0.05, 0.25}, {4.07, 0.04, 0.12}});
        for (std::size_t i = 0; i < note.size(); ++i)
            note[i] *= smoothStep(timeOf(i) / 0.003);
        mix(out, note, start, 1.0);
    }
    fadeOut(out, 0.15);
    return out;
}

// ---------------------------------------------------------------------------------------------
// phone: an old telephone bell: a hammer trills between two gongs a minor third apart, in two
// bursts ("brrring brrring").

Buffer phone()
{
    const double length = 1.75;
    Buffer out = silence(length);
    Rng rng(0xF0AEull);
    // Each gong: its strike note and the inharmonic partials of a thin metal bowl.
    const double gongs[2] = {1150.0, 1380.0};
    const Partial bowl[] = {
        {1.0, 1.0, 0.9}, {2.32, 0.5, 0.55}, {3.86, 0.3, 0.35}, {5.6, 0.15, 0.22}};
    for (int g = 0; g < 2; ++g) {
        Buffer hammer = silence(length);
        for (double burst : {0.02, 0.62}) {
            // The ringer's armature swings at 20 Hz and hits each gong once per swing.
            for (double t = burst + g * 0.025; t < burst + 0.4; t += 0.05) {
                const std::size_t at = samples(t + 0.0015 * rng.bipolar());
                hammer[at] += rng.uniform(0.8, 1.0);
                hammer[at + 1] += 0.5 * rng.uniform(0.8, 1.0);
            }
        }
        for (const Partial &p : bowl) {
            const double f = gongs[g] * p.ratio;
            if (f >= kTopFrequency)
                continue;
            Resonator mode(f, p.t60);
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] += p.amplitude * mode.process(hammer[i]);
        }
    }
    fadeOut(out, 0.3);
    return out;
}

// ---------------------------------------------------------------------------------------------
// siren: an emergency siren's wail, a slow rise and quicker fall, twice.

Buffer siren()
{
    const double length = 2.82;
    Buffer out = silence(length);
    Phasor phasor;
    const double low = 640.0, high = 1450.0, rise = 0.95, fall = 0.45;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double cycle = std::fmod(t, rise + fall);
        const double position = cycle < rise ? std::sin(0.5 * kPi * cycle / rise)
                                             : std::cos(0.5 * kPi * (cycle - rise) / fall);
        const double f = low * std::pow(high / low, position);
        const double phase = phasor.next(f);
        const double tone = sine(phase) + 0.45 * sine(2.0 * phase) + 0.25 * sine(3.0 * phase) +
                            0.12 * sine(4.0 * phase) * bandEdge(4.0 * f) +
                            0.06 * sine(5.0 * phase) * bandEdge(5.0 * f);
        out[i] = gate(t, length, 0.08, 0.2) * tone;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// smash: a pane of glass breaking: a hard impact, a spray of crackle, and many small shards
// tinkling as they fall and land.

Buffer smash()
{
    const double length = 1.9;
    Rng rng(0x5A4511ull);
    Buffer impact = silence(length);
    Buffer crackle = silence(length);
    Buffer shards = silence(length);
    Svf impactFilter;
    Svf crackleFilter;
    for (std::size_t i = 0; i < impact.size(); ++i) {
        const double t = timeOf(i);
        const double white = rng.gauss();
        if (t < 0.15)
            impact[i] =
                impactFilter.high(white, 1200.0) * std::exp(-t / 0.018) * smoothStep(t / 0.0008) +
                0.35 * std::exp(-t / 0.04) * std::sin(kTwoPi * 110.0 * t);
        // Cracks running through the pane: sparse random impulses, thinning out quickly.
        const double rate = 2500.0 * std::exp(-t / 0.09);
        const double click = rng.uniform() < rate / kRate ? rng.gauss() : 0.0;
        crackle[i] = crackleFilter.high(click, 2500.0) * std::exp(-t / 0.25);
    }
    for (int piece = 0; piece < 150; ++piece) {
        // Most shards fly off at once; the rest land and bounce a little later.
        const double t = piece < 95 ? 0.004 + rng.exponential(0.1) : 0.22 + rng.exponential(0.3);
        if (t > 1.45)
            continue;
        const double f = rng.uniform(2400.0, 8800.0);
        const double ring = rng.uniform(0.04, 0.25);
        const double level = rng.uniform(0.2, 1.0) * std::exp(-t / 0.6);
        strike(shards, t, f, level,
               {{1.0, 1.0, ring},
                {rng.uniform(1.4, 1.9), 0.5, 0.7 * ring},
                {rng.uniform(2.2, 2.9), 0.25, 0.5 * ring}});
    }
    normalise(impact);
    normalise(crackle);
    normalise(shards);
    Buffer out = silence(length);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = impact[i] + 0.45 * crackle[i] + 0.7 * shards[i];
    out = reverb(out, 0.7, 0.3, 0.15);
    fadeOut(out, 0.3);
    return out;
}

// ---------------------------------------------------------------------------------------------
// thunder: a nearby strike: a tearing crack, then a deep rumble that rolls in several waves.

Buffer thunder()
{
    const double length = 2.95;
    Rng rng(0x7B0DE4ull);
    Buffer crack = silence(length);
    Buffer rumble = silence(length);
    Svf crackHigh;
    Svf crackLow;
    Svf low1;
    Svf low2;
    Wander tear(0x7B01ull, 140.0);
    Wander roll(0x7B02ull, 6.0);
    const Curve cutoff({{0.0, 900.0}, {0.3, 380.0}, {1.0, 210.0}, {2.95, 120.0}},
                       Curve::Shape::Log);
    // The rolling: a burst of sound from each part of the lightning channel, arriving in turn.
    const struct {
        double centre, height, rise, fall;
    } waves[] = {{0.12, 1.0, 0.06, 0.3},
                 {0.55, 0.8, 0.15, 0.3},
                 {1.0, 0.9, 0.15, 0.4},
                 {1.6, 0.55, 0.2, 0.45},
                 {2.2, 0.35, 0.2, 0.4}};
    for (std::size_t i = 0; i < rumble.size(); ++i) {
        const double t = timeOf(i) - 0.02;
        const double white = rng.gauss();
        if (t >= 0.0 && t < 0.5) {
            const double jag = tear.next();
            crack[i] = crackLow.low(crackHigh.high(white, 350.0), 6000.0) * std::exp(-t / 0.08) *
                       smoothStep(t / 0.002) * (0.3 + 0.7 * jag * jag);
        }
        double envelope = 0.0;
        for (const auto &w : waves) {
            const double width = t < w.centre ? w.rise : w.fall;
            const double d = (t - w.centre) / width;
            envelope += w.height * std::exp(-d * d);
        }
        rumble[i] = envelope * (1.0 + 0.45 * roll.next()) * smoothStep(t / 0.01) *
                    low2.low(low1.low(white, cutoff(t), 0.8), cutoff(t), 0.8);
    }
    normalise(crack);
    normalise(rumble);
    Buffer out = silence(length);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = 0.75 * crack[i] + rumble[i];
    saturate(out, 1.6);
    out = reverb(out, 0.88, 0.5, 0.3);
    fadeOut(out, 0.5);
    return out;
}

// ---------------------------------------------------------------------------------------------
// tick: a mechanical clock, "tick ... tock". Each beat is the escapement's double click: the
// tooth dropping onto the pallet, then locking, a few milliseconds apart.

Buffer tick()
{
    Buffer out = silence(0.62);
    Rng rng(0x71C4ull);
    auto beat = [&](double start, double scale) {
        for (const auto &[offset, level] : {std::pair{0.0, 0.55}, std::pair{0.0065, 1.0}}) {
            const double t = start + offset;
            Buffer click = noiseBurst(rng, 0.004, 0.0005);
            Svf hp;
            for (double &v : click)
                v = hp.high(v, 2000.0);
            mix(out, click, t, 0.5 * level);
            strike(out, t, 3100.0 * scale, level,
                   {{1.0, 0.8, 0.03}, {1.52, 0.6, 0.022}, {2.1, 0.4, 0.016}, {2.68, 0.25, 0.012}});
            // The wooden case answers the click.
            strike(out, t, 520.0 * scale, 0.4 * level, {{1.0, 0.5, 0.06}, {2.3, 0.6, 0.05}});
        }
    };
    beat(0.01, 1.0);
    beat(0.46, 0.86);
    return out;
}

// ---------------------------------------------------------------------------------------------
// whizz: something small whistling past: its note and hiss rise to the moment it passes, then
// drop (Doppler) as it flies off.

Buffer whizz()
{
    const double length = 1.0;
    Buffer out = silence(length);
    Rng rng(0x3122ull);
    Phasor phasor;
    Svf whistle;
    Svf air;
    const double sound = 343.0, speed = 110.0, distance = 14.0, passing = 0.5, note = 1700.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double x = speed * (t - passing);
        const double r = std::sqrt(x * x + distance * distance);
        const double approach = -speed * x / r;
        const double f = note * sound / (sound - approach);
        const double loudness = std::pow(distance / r, 1.3);
        const double white = rng.gauss();
        const double tone = sine(phasor.next(f * (1.0 + 0.012 * std::sin(kTwoPi * 38.0 * t))));
        const double hiss = whistle.band(white, f, 7.0) + 0.06 * air.band(white, 2.0 * f, 1.0);
        out[i] = loudness * (0.55 * tone + 0.9 * hiss);
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] *= gate(timeOf(i), length, 0.05, 0.2);
    return out;
}

// ---------------------------------------------------------------------------------------------
// whoosh: a rush of air past the ear: noise whose band sweeps up and back down as it swells and
// fades.

Buffer whoosh()
{
    const double length = 0.95;
    Buffer out = silence(length);
    Rng rng(0x3400ull);
    Svf band;
    Svf body;
    const double top = 0.42;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        const double d = (t - top) / (t < top ? 0.15 : 0.24);
        const double swell = std::exp(-d * d);
        const double centre = 280.0 + 2300.0 * swell;
        const double white = rng.gauss();
        out[i] = swell * (band.band(white, centre, 1.1) + 0.5 * body.low(white, 0.5 * centre, 0.7));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// xmas: the opening of "Jingle Bells" (a traditional, public-domain tune) on hand bells, with
// sleigh bells shaken on the beat.

// A hand bell's partials: tuned fundamental and twelfth, weaker inharmonic ones above.
void handBell(Buffer &out, double start, double f, double level)
{
    strike(out, start, f, level,
           {{1.0, 1.0, 1.5},
            {2.0, 0.2, 0.9},
            {3.0, 0.45, 0.7},
            {4.17, 0.16, 0.4},
            {5.43, 0.12, 0.25},
            {6.8, 0.06, 0.15}});
}

void sleighBells(Buffer &out, Rng &rng, double start, double level)
{
    // A handful of small bells rattling against each other over a few tens of milliseconds.
    for (int hit = 0; hit < 9; ++hit) {
        const double t = start + rng.exponential(0.012);
        const double f = rng.uniform(4200.0, 6400.0);
        strike(out, t, f, level * rng.uniform(0.4, 1.0),
               {{1.0, 1.0, 0.09}, {1.48, 0.5, 0.06}, {1.93, 0.3, 0.05}});
    }
}

Buffer xmas()
{
    const double length = 2.95;
    Buffer out = silence(length);
    Buffer jingle = silence(length);
    Rng rng(0x4A55ull);
    const double beat = 0.18, start = 0.03;
    const double c5 = 523.25, d5 = 587.33, e5 = 659.26, g5 = 783.99;
    // "Jin-gle bells, jin-gle bells, jin-gle all the way": in beats.
    const std::pair<double, double> tune[] = {{0, e5},  {1, e5},    {2, e5}, {4, e5},
                                              {5, e5},  {6, e5},    {8, e5}, {9, g5},
                                              {10, c5}, {11.5, d5}, {12, e5}};
    for (const auto &[when, f] : tune)
        handBell(out, start + when * beat, f, when == 12 ? 1.0 : 0.8);
    for (int b = 0; b <= 12; ++b)
        sleighBells(jingle, rng, start + b * beat, 1.0);
    normalise(out);
    normalise(jingle);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.25 * jingle[i];
    fadeOut(out, 0.45);
    return out;
}

} // namespace

const std::vector<SoundRecipe> &recipes()
{
    static const std::vector<SoundRecipe> table = {
        {"alarm", alarm}, {"applause", applause}, {"blip", blip},     {"boing", boing},
        {"bray", bray},   {"camera", camera},     {"chime", chime},   {"chord", chord},
        {"crow", crow},   {"cuckoo", cuckoo},     {"error", error},   {"explode", explode},
        {"laser", laser}, {"meow", meow},         {"moo", moo},       {"notify", notify},
        {"phone", phone}, {"siren", siren},       {"smash", smash},   {"thunder", thunder},
        {"tick", tick},   {"whizz", whizz},       {"whoosh", whoosh}, {"xmas", xmas},
    };
    return table;
}

} // namespace soundgen
