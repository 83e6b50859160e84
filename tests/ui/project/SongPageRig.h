#pragma once

// An editor whose project window shows the SONG page, with the song set row by row.
#include "../editor/EditorTestAccess.h"
#include "tests/project/ExportRig.h"

#include "ui/project/ProjectWindow.h"
#include "ui/project/SongPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo::test
{
struct SongPageRig : EditorRig
{
    ui::ProjectWindow& window = editor->getProjectWindow();
    ui::project::SongPage* page = nullptr;

    SongPageRig()
    {
        auto made = std::make_unique<ui::project::SongPage> (window);
        page = made.get();
        window.installPage (ui::project::Page::song, std::move (made));
        editor->getTopBar().getHooks().onProject();
        window.showPage (ui::project::Page::song);
    }

    // A song of these rows.
    void setSong (const std::vector<seq::SongRow>& rows)
    {
        seq::Song s;
        s.count = 0;
        for (const auto& r : rows)
            s.rows[s.count++] = r;
        processor.getSong().setSong (s);
    }
    seq::Song song() { return processor.getSong().song(); }

    void press (const juce::String& id) { window.clickAt (window.layout().button (id).getCentre()); }
    juce::Point<int> cellCentre (int row, seq::SongField field) { return page->grid().cell (row, field).getCentre(); }
    void clickCell (int row, seq::SongField field) { window.clickAt (cellCentre (row, field)); }
    // Ticks the editor and the project window once.
    void tickBoth()
    {
        ticks (1);
        window.tick();
    }
};

inline const seq::SongRow kEndRow {};
} // namespace tarvo::test
