#pragma once

namespace tarvo
{
// Where a pointer gesture that edits the state as it goes (a knob's drag, from the press
// to the release) is told, so that the gesture is one undo step however long the message
// thread stalls in its middle. Message thread.
class EditGestures
{
public:
    virtual ~EditGestures() = default;
    virtual void gestureBegins() = 0;
    virtual void gestureEnds() = 0;
};

// A holder's gesture: at most one under way, from begin() to end() or the holder's end
// (an editor that closes mid-drag never sees the release). Message thread.
class EditGesture
{
public:
    explicit EditGesture (EditGestures& told) : gestures (told) {}
    ~EditGesture() { end(); }
    EditGesture (const EditGesture&) = delete;
    EditGesture& operator= (const EditGesture&) = delete;

    void begin()
    {
        if (! open)
            gestures.gestureBegins();
        open = true;
    }
    void end()
    {
        if (open)
            gestures.gestureEnds();
        open = false;
    }
    bool underWay() const noexcept { return open; }

private:
    EditGestures& gestures;
    bool open = false;
};
} // namespace tarvo
