/*
 * Turns whatever exception a step raised into a Failure held in m_last, replacing the earlier one.
 */
#include "core/steps.h"

#include <new>

void Steps::remember(std::exception_ptr failure) noexcept {
    try {
        std::rethrow_exception(failure);
    } catch (const Failure& known) {
        m_last = known;
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, its base class, which would otherwise take it.
        m_last = Failure(failure_number::OutOfMemory, "Out of memory");
    } catch (const std::exception& other) {
        m_last = Failure(failure_number::Unexpected, other.what());
    } catch (...) {
        m_last = Failure(failure_number::Unexpected, "Unexpected failure");
    }
}
