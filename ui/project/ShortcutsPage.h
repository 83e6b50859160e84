#pragma once

#include "ui/bar/MenuShow.h"
#include "ui/project/KeyTexts.h"
#include "ui/project/PageLife.h"
#include "ui/project/ProjectPage.h"

#include <functional>
#include <vector>

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The SHORTCUTS page: a computer keyboard plate showing each key's command,
// and the binding menu of a key.
// Message thread.
class ShortcutsPage : public ProjectPage
{
public:
    explicit ShortcutsPage (ProjectWindow& window);
    ~ShortcutsPage() override;

    void layout (const Layout&, bool shown) override;
    void paint (juce::Graphics&, const Theme&) override;
    void click (juce::Point<int>) override;

    // Binds a command to a key code, or gives the key its default when the command is empty.
    void assign (int keyCode, const juce::String& command);
    // Opens the binding menu of a plate key.
    void openKeyMenu (const PlateKey& key);
    // A key's built-in role, and a command's label.
    juce::String roleOf (int keyCode) const;
    juce::String labelOf (const juce::String& command) const;

    bool isAzerty() const noexcept { return azerty; }
    const std::vector<PlateKey>& plate() const noexcept { return keys; }
    juce::Rectangle<int> plateZone() const noexcept { return plateArea; }
    // The zone of the first non-modifier plate key with that code; empty for none.
    juce::Rectangle<int> zoneOfKey (int keyCode) const { return keyZone (keys, keyCode); }
    // The line below the plate as it reads now.
    juce::String bottomLine() const;

    // How the page's menus show: asynchronously, unless a test catches them.
    void setMenuShow (MenuShow show) { menuShow = std::move (show); }

private:
    void fetchCommands();
    void restoreDefaults();
    void toggleLayout();
    void clickModifier (const PlateKey& key);

    ProjectWindow& window;
    std::vector<PlateKey> keys;
    juce::Rectangle<int> plateArea;
    bool azerty = true;
    CommandList commands;
    PageLife life;
    MenuShow menuShow = showMenuAsync;
};
} // namespace tarvo::ui::project
