/*
 * Builds a complete WAV file in memory. The 16-bit samples of three beeps, each followed by
 * silence, are written first. Then a RIFF header with a format chunk and a data chunk is placed in
 * front, with sizes taken from the sample bytes.
 */
#include "alarm/alarmtone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace servora {

namespace {

constexpr int kSampleRate = 22050;

void appendLe16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void appendLe32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
}

}  // namespace

QByteArray AlarmToneWav() {
    // Three beeps of 180 ms (880 Hz then 1320 Hz halves) with 90 ms of silence after each.
    constexpr int beepSamples = kSampleRate * 180 / 1000;
    constexpr int gapSamples = kSampleRate * 90 / 1000;
    constexpr int rampSamples = kSampleRate * 8 / 1000;
    QByteArray pcm;
    // 3 × (3,969 + 1,984) × 2 = 35,718 bytes, the exact size of the samples.
    pcm.reserve(3 * (beepSamples + gapSamples) * 2);
    for (int beep = 0; beep < 3; ++beep) {
        for (int i = 0; i < beepSamples; ++i) {
            const double frequency = i < beepSamples / 2 ? 880.0 : 1320.0;
            // Fades in over the first 176 samples and out over the last 176: edge is 0 at the
            // first and last sample and 0.5 at sample 88.
            const double edge = std::min({1.0, double(i) / rampSamples,
                                          double(beepSamples - 1 - i) / rampSamples});
            const double sample = 0.6 * edge * std::sin(2 * std::numbers::pi * frequency * i / kSampleRate);
            // Scales to the signed 16-bit range, then keeps the same bits as unsigned for the
            // little-endian writer.
            appendLe16(pcm, quint16(qint16(std::lround(sample * 32767))));
        }
        pcm.append(QByteArray(gapSamples * 2, '\0'));
    }
    QByteArray wav;
    wav.append("RIFF");
    // The RIFF size counts everything after its first 8 bytes: 36 header bytes plus the samples.
    appendLe32(wav, quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    appendLe32(wav, 16);               // format chunk size
    appendLe16(wav, 1);                // PCM
    appendLe16(wav, 1);                // mono
    appendLe32(wav, kSampleRate);
    appendLe32(wav, kSampleRate * 2);  // bytes per second
    appendLe16(wav, 2);                // bytes per frame
    appendLe16(wav, 16);               // bits per sample
    wav.append("data");
    appendLe32(wav, quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

}  // namespace servora
