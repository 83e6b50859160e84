// The editor in a real X window of this process, on a private display: an event
// the display sent the window while something on the message thread talked to
// the display (a round trip reads it into the client library's queue, and the
// event loop, which waits on the connection, is not woken for it).
#include "support/EditorInWindow.h"
#include "support/XDisplaySession.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::EditorWindow;
using tarvo::test::runUntilIdle;
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::SkinEditor;
} // namespace

// The close request reaches the app while the message thread asks the display something
// (a focus or a window state query: a round trip), before the event loop looks at the
// connection again; nothing else comes. The editor's next tick has it handled, and the
// loop then acts on it without waiting for another event.
TEST (EditorWindowEvents, AnEventReadByARoundTripIsHandledAfterTheNextTick)
{
    struct Case
    {
        const char* what;
        std::function<void()> beforeTheRequest;
        std::function<void (juce::Component& window)> afterIt;
        int ticks;
    };
    // The focus check comes every eighth tick: a whole round of them.
    const Case cases[] {
        { "the tick's focus check, nothing focused", [] { juce::Component::unfocusAllComponents(); },
          [] (juce::Component&) {}, 8 },
        { "a window state query by another timer", [] {}, [] (juce::Component& window) { window.isShowing(); }, 1 },
    };
    XDisplaySession x;
    ASSERT_TRUE (x.startForThisProcess()) << x.failure();
    const auto processor = std::make_unique<TarvoAudioProcessor>();
    std::unique_ptr<SkinEditor> editor (static_cast<SkinEditor*> (processor->createEditor()));
    EditorWindow window (*editor);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr) << "no window on " << x.displayName();
    juce::uint32 now = 1000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.beforeTheRequest();
        runUntilIdle();
        const int before = window.closeRequests;
        ASSERT_TRUE (x.closeWindow ((unsigned long) peer->getNativeHandle())) << x.failure();
        c.afterIt (window);
        for (int t = 0; t < c.ticks; ++t)
            editor->tick (now += 33);
        runUntilIdle();
        EXPECT_EQ (window.closeRequests, before + 1) << "the close request was not handled once the event loop had "
                                                        "nothing left to do";
    }
}
