#pragma once

#include "../editor/EditorTestAccess.h"

#include "machines/MachineRegistry.h"
#include "machines/ParamIds.h"
#include "ui/project/PatchBrowser.h"
#include "ui/project/ProjectWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace tarvo::test
{
// A PROJECT page that is only the patch browser, wired as the page wires it.
struct BrowserPage : ui::project::ProjectPage
{
    ui::project::PatchBrowser browser;

    explicit BrowserPage (ui::ProjectWindow& w) : browser (w) {}
    void layout (const ui::project::Layout& z, bool shown) override { browser.layout (z, shown); }
    void opened() override { browser.opened(); }
    void closing() override { browser.closing(); }
    void tick() override { browser.poll(); }
    void trackChanging (int t) override { browser.trackChanging (t); }
    void themeChanged (const ui::project::Theme& t) override { browser.themeChanged (t); }
    void moveSelection (int d) override { browser.moveSelection (d); }
    void sideArrow (int d) override { browser.stepSource (d); }
    bool paintButton (juce::Graphics& g, const ui::project::Theme& t, const juce::String& id, juce::Rectangle<int> zone,
                      const juce::String& label) override
    {
        return browser.paintButton (g, t, id, zone, label);
    }
};

// A processor and its editor whose project window's PROJECT page is the patch
// browser, on a hand-turned millisecond clock, its delayed triggers held for
// the test to run.
struct PatchRig : EditorRig
{
    ui::ProjectWindow& window = editor->getProjectWindow();
    ui::project::PatchBrowser* browser = nullptr;
    juce::uint32 ms = 100000;
    std::vector<std::pair<int, std::function<void()>>> delayed; // (delay in ms, what runs)

    PatchRig()
    {
        auto page = std::make_unique<BrowserPage> (window);
        browser = &page->browser;
        browser->setClock ([this] { return ms; });
        browser->setRunLater ([this] (int delay, std::function<void()> f) { delayed.emplace_back (delay, std::move (f)); });
        window.installPage (ui::project::Page::project, std::move (page));
    }

    juce::ListBox& list()
    {
        for (auto* c : window.getChildren())
            if (c->getName() == "sounds")
                return *dynamic_cast<juce::ListBox*> (c);
        throw std::runtime_error ("no patch list");
    }
    int rows() { return list().getModel()->getNumRows(); }

    void open() { editor->getTopBar().getHooks().onProject(); }
    void press (const juce::String& id) { window.clickAt (window.layout().button (id).getCentre()); }
    bool arrow (int code) { return window.arrowKey (juce::KeyPress (code)); }
    const juce::String& status() { return window.statusText(); }

    // A mouse click on a row of the list, as the row gets it.
    void clickRow (int row)
    {
        onRow (row, [] (juce::Component& c, const juce::MouseEvent& e) {
            c.mouseDown (e);
            c.mouseUp (e);
        });
    }
    void doubleClickRow (int row)
    {
        onRow (row, [] (juce::Component& c, const juce::MouseEvent& e) { c.mouseDoubleClick (e); });
    }
    template <typename Gesture>
    void onRow (int row, Gesture gesture)
    {
        auto& l = list();
        auto* c = l.getComponentAt (l.getRowPosition (row, true).getCentre());
        ASSERT_NE (c, nullptr);
        ASSERT_NE (c, &l);
        const auto time = juce::Time::getCurrentTime();
        const juce::Point<float> at { 10.0f, 10.0f };
        gesture (*c, juce::MouseEvent { juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                        c, c, time, at, time, 1, false });
    }

    // Runs the delayed work when it is due, the clock moved on to it; the tracks it triggered.
    std::uint32_t runDelayed()
    {
        for (auto& d : std::exchange (delayed, {}))
        {
            ms += (juce::uint32) d.first;
            d.second();
        }
        return triggers();
    }
    std::uint32_t triggers() { return processor.getLive().takeTriggers (LiveRequests::Source::project); }

    juce::RangedAudioParameter& param (const juce::String& id) { return *processor.getParameterTree().getParameter (id); }
    float cutoff (int track) { return param (ParamIds::cutoff (track)).getValue(); }
    // Gives a track a sound of its own: a machine and a cutoff.
    void setSound (int track, const char* machine, float cut)
    {
        processor.getMachines().select (track, MachineRegistry::indexOfId (machine));
        param (ParamIds::cutoff (track)).setValueNotifyingHost (cut);
    }
    int machine (int track) { return processor.getMachines().requested (track); }

    juce::File soundFolder() { return processor.getSounds().directory(); }
    // A sound file of that machine and cutoff, saved from the last track.
    juce::File mySound (const juce::String& name, const char* machineId, float cut)
    {
        setSound (15, machineId, cut);
        return juce::File (processor.getSounds().save (15, name));
    }
    // The audition backup files of every instance.
    juce::Array<juce::File> backups()
    {
        return soundFolder().findChildFiles (juce::File::findFiles, false, "_audition_avant*");
    }
};
} // namespace tarvo::test
