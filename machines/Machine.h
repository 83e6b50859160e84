#pragma once

#include <algorithm>

// The sound-machine interface shared by every track machine, and the
// description of a machine parameter.
namespace tarvo
{
// Unit code of a machine parameter (the `unit` field of ParamSpec).
struct ParamUnit
{
    enum Code : int
    {
        Percent = 0,
        Hertz = 1,
        Milliseconds = 2,
        Semitones = 3,
        Plain = 4,
        Integer = 5,
        FmRatio = 6,
        Steps = 7,
        RetrigTime = 8,
        Decibels = 9,
        Source = 10,
        Destination = 11,
        Rate = 12
    };

    static constexpr int count = 13;
};

// One machine parameter; the default-constructed spec is the unused tail of a layout.
struct ParamSpec
{
    const char* id = nullptr;
    const char* label = nullptr;
    const char* shortLabel = nullptr;
    float defaultValue = 0.0f;
    int unit = ParamUnit::Plain;
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool logarithmic = false;
    bool cubic = false;
    int steps = 0;
    bool infAtMax = false;
    bool blank = false;
};

// Field-for-field equality; texts compare by content.
bool operator== (const ParamSpec& a, const ParamSpec& b);
inline bool operator!= (const ParamSpec& a, const ParamSpec& b) { return ! (a == b); }

constexpr int kMaxParams = 8;

// What a machine's params() returns: the specs in use first, then default specs.
struct ParamLayout
{
    ParamSpec specs[kMaxParams] {};
    int count = 0;
};

bool operator== (const ParamLayout& a, const ParamLayout& b);
inline bool operator!= (const ParamLayout& a, const ParamLayout& b) { return ! (a == b); }

// A take request of the recorder machine; default-constructed it is the neutral request.
struct TakeRequest
{
    int source = -1;
    int destination = -1;
    float mainL = 0.5f;
    float mainR = 0.5f;
    float inL = 0.0f;
    float inR = 0.0f;
    double length = 0.0;
    int rateDivisor = 1;
};

class Machine;

// Renders `count` machines of one class side by side, each adding n samples
// into its own run exactly as its process (outs[k], n) would.
using BatchRender = void (*) (Machine* const* machines, float* const* outs, int count, int n);

// A track's sound generator: turns triggers into a mono signal added to the caller's buffer.
class Machine
{
public:
    virtual ~Machine() = default;

    virtual void prepare (double sampleRate, int maxBlock) = 0;
    virtual void reset() = 0;
    virtual void trigger (float velocity) = 0;
    virtual void process (float* out, int n) = 0;
    virtual bool isActive() const = 0;
    virtual ParamLayout params() const = 0;
    virtual void setParam (int index, float value) = 0;

    virtual void setTempo (double /*bpm*/) {}
    virtual void setScale (int /*scale*/, int /*key*/) {}
    virtual bool isNeighbour() const { return false; }
    virtual void setInput (const float* /*in*/, int /*n*/) {}
    virtual bool followsNotes() const { return false; }
    virtual bool isEndless() const { return false; }
    virtual float playPosition() const { return -1.0f; }
    virtual bool collectTakeRequest (TakeRequest& /*out*/) { return false; }
    // The class's side-by-side render, or null without one; machines that return
    // the same one may be rendered together by it.
    virtual BatchRender batchRender() const { return nullptr; }
};

// Clamps a parameter value or a velocity to 0..1; NaN gives 0.
inline float clampUnit (float v) { return v > 0.0f ? std::min (v, 1.0f) : 0.0f; }

// The normalised parameter values of a machine, started from its layout's defaults.
struct ParamValues
{
    float values[kMaxParams] {};
    int count = 0;

    explicit ParamValues (const ParamLayout& layout)
        : count (layout.count)
    {
        for (int i = 0; i < count; ++i)
            values[i] = layout.specs[i].defaultValue;
    }

    // Stores value clamped to 0..1 when index is below the count; ignores any other index.
    void set (int index, float value)
    {
        if (static_cast<unsigned> (index) < static_cast<unsigned> (count))
            values[index] = clampUnit (value);
    }

    float operator[] (int index) const { return values[index]; }
};
} // namespace tarvo
