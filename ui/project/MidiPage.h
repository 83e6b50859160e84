#pragma once

#include "editing/MidiProfiles.h"
#include "ui/project/PageLife.h"
#include "ui/project/ProfileListModel.h"
#include "ui/project/ProjectPage.h"

#include <vector>

namespace tarvo::ui
{
class ProjectWindow;
}

namespace tarvo::ui::project
{
// The MIDI page: the MIDI profiles, their loading, saving and deleting, soft
// takeover and a short guide.
// Message thread.
class MidiPage : public ProjectPage
{
public:
    explicit MidiPage (ProjectWindow& window);
    ~MidiPage() override;

    void layout (const Layout&, bool shown) override;
    void paint (juce::Graphics&, const Theme&) override;
    void shown() override;
    void tick() override;
    void themeChanged (const Theme&) override;
    void moveSelection (int direction) override;

    // Lists the profiles again.
    void refresh();
    // The profile actions; each says its result on the status line.
    bool loadSelected();
    bool saveAsProfile();
    bool deleteSelected();
    void togglePickup();
    // Selects a row (clamped into the list) and loads it.
    void loadRow (int row);

    const std::vector<MidiProfiles::Profile>& profiles() const noexcept { return listed; }
    juce::String currentProfile() const;
    const Theme& theme() const;
    // The guide's lines as they read now.
    juce::StringArray guideLines() const;

    juce::ListBox& profileList() noexcept { return list; }
    juce::TextEditor& nameField() noexcept { return name; }

private:
    juce::String selectedName() const;
    void selectCurrent();
    void showPickupState();

    ProjectWindow& window;
    ProfileListModel model { *this };
    juce::ListBox list { "profils midi", &model };
    juce::TextEditor name { "profil" };
    std::vector<MidiProfiles::Profile> listed;
    PageLife life;
};
} // namespace tarvo::ui::project
