#pragma once

// The master section of the main pair: the 31 master-effect settings and the
// bus that applies them. This is the bus's minimal form: it keeps its
// settings and the echo length and adds no echo or room return yet.
namespace tarvo::fx
{
constexpr int kReglagesCount = 31;
constexpr int kPingPongIndex = 6;

// The 31 master-effect settings, in the order of the "mfx_" parameters.
struct Reglages
{
    float delTime = 4.0f, delMod = 0.0f, delMfrq = 1.0f, delFb = 38.0f, delHp = 20.0f, delLp = 20000.0f;
    bool delPp = false;
    float delLev = 70.0f;
    float revDvol = 0.0f, revPre = 0.0f, revDec = 1.6f, revDamp = 28.0f, revHp = 20.0f, revLp = 20000.0f,
          revGate = 0.0f, revLev = 55.0f;
    float eqLf = 100.0f, eqLg = 0.0f, eqHf = 8000.0f, eqHg = 0.0f, eqPf = 1000.0f, eqPg = 0.0f, eqPq = 1.0f;
    float cmpAtk = 10.0f, cmpRel = 100.0f, cmpThr = 0.0f, cmpRatio = 1.0f, cmpKnee = 0.0f, cmpHp = 20.0f,
          cmpOut = 0.0f, cmpMix = 100.0f;

    // Field i (0..30) as a number (the ping-pong switch as 0 or 1), and back.
    float get (int i) const;
    void set (int i, float value);
};

class Bus
{
public:
    void prepare (double rate);
    void reset();
    void applique (const Reglages& settings);
    void setEchoLength (int samples) { echoLength = samples; }
    // Adds the echo and room returns of the two sends into the main pair, then
    // applies the equaliser and the compressor.
    void process (const float* echoSend, const float* roomSend, float* left, float* right, int n);

    double sampleRate = 48000.0;
    int echoLength = 12000;
    Reglages current;
};
} // namespace tarvo::fx
