#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace tarvo::ui::panel
{
// Stands for the window system under a component without a window (tests, the
// bench): it takes every repaint that the component and its children ask for and
// paints them as a window does, the component whole into its picture, clipped to
// what was asked, so that an opaque child keeps the component's own drawing out of
// its area and what was not asked keeps its older pixels. It counts its paints and
// keeps the areas of each. Message thread.
class ScreenPaints
{
public:
    explicit ScreenPaints (juce::Component& c) : component (c)
    {
        component.setVisible (true);
        listen();
    }
    ~ScreenPaints() { component.setCachedComponentImage (nullptr); }

    // Paints what was asked since the last paint.
    void paint()
    {
        if (asked.isEmpty())
            return;
        const auto region = std::exchange (asked, {});
        ++paints;
        painted.push_back (region);
        component.setCachedComponentImage (nullptr);
        if (shown.getBounds() != component.getLocalBounds())
            shown = juce::Image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        {
            juce::Graphics g (shown);
            g.reduceClipRegion (region);
            component.paintEntireComponent (g, true);
        }
        listen();
    }
    // The area asked for and not painted yet.
    const juce::RectangleList<int>& pending() const noexcept { return asked; }
    // How many times something was painted.
    int paintCount() const noexcept { return paints; }
    // The area of each paint since the last forgetting, oldest first.
    const std::vector<juce::RectangleList<int>>& paintedAreas() const noexcept { return painted; }
    void forgetPaintedAreas() { painted.clear(); }
    // What the screen shows: every paint's pixels over the older ones.
    const juce::Image& picture() const noexcept { return shown; }

private:
    // Sits where a cached image of the component would: every repaint of it or of a child passes it.
    struct Listener : juce::CachedComponentImage
    {
        ScreenPaints& screen;
        explicit Listener (ScreenPaints& s) : screen (s) {}
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate (screen.component.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            screen.asked.add (area.getIntersection (screen.component.getLocalBounds()));
            return true;
        }
        void releaseResources() override {}
    };
    void listen()
    {
        component.setCachedComponentImage (new Listener (*this));
        asked.clear(); // installing it asked for a repaint of everything
    }

    juce::Component& component;
    juce::RectangleList<int> asked;
    std::vector<juce::RectangleList<int>> painted;
    juce::Image shown;
    int paints = 0;
};
} // namespace tarvo::ui::panel
