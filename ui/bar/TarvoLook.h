#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// The main look: a dark, flat palette of four colours; popup menus black with
// cream text, flat text buttons, underlined combo boxes and arc knobs. The
// editor owns one and opens every popup menu with it. Message thread.
class TarvoLook : public juce::LookAndFeel_V4
{
public:
    static const juce::Colour kBackground; // window and field background
    static const juce::Colour kFrame;      // frames, list and editor backgrounds
    static const juce::Colour kInk;        // text, outlines, pointers
    static const juce::Colour kAccent;     // active values, ticks, focus, meter tops
    // Menus and dialogs.
    static const juce::Colour kBlack;
    static const juce::Colour kCream;

    // One colour id and its colour, for the constructors' tables.
    struct ColourId
    {
        int id;
        juce::Colour colour;
    };

    TarvoLook();

    // The default monospaced typeface at a height, bold or plain.
    static juce::Font menuFont (float size, bool bold);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

protected:
    template <size_t N>
    void setColours (const ColourId (&table)[N])
    {
        for (const auto& c : table)
            setColour (c.id, c.colour);
    }

    // A component's bounds moved by half a pixel and shrunk by one (sizes not below 0).
    static juce::Rectangle<float> inset (juce::Rectangle<int> bounds);
};
} // namespace tarvo::ui
