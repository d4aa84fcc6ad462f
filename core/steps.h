#pragma once

#include "platform/failure.h"

#include <optional>
#include <utility>

// Runs the steps of a handler that skips a failing step and goes on with the
// next one, remembering the most recent failure.
class Steps {
public:
    template <typename Step> bool run(Step&& step) noexcept {
        try {
            std::forward<Step>(step)();
            return true;
        } catch (...) {
            remember(std::current_exception());
            return false;
        }
    }

    bool failed() const { return m_last.has_value(); }
    const std::optional<Failure>& lastFailure() const { return m_last; }

private:
    void remember(std::exception_ptr failure) noexcept;

    std::optional<Failure> m_last;
};
