#pragma once

#include <functional>
#include <memory>

namespace tarvo::ui::project
{
// A page's lifetime as seen by work that calls back into it later (button
// actions, menu results): once the page is gone, that work does nothing.
class PageLife
{
public:
    std::weak_ptr<const bool> watch() const { return token; }

    // An action that runs f only while the page lives.
    template <typename F>
    std::function<void()> guard (F f) const
    {
        return [life = watch(), f = std::move (f)] {
            if (! life.expired())
                f();
        };
    }

private:
    std::shared_ptr<const bool> token = std::make_shared<const bool> (true);
};
} // namespace tarvo::ui::project
