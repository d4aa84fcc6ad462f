/*
 * Fills a StationSettings with loopback hosts; without an argument the observation port keeps the
 * value StationSettings starts with, and forecast and news share one closed port.
 */
#include "tests/support/loopback_settings.h"

#include "tests/support/fake_page_server.h"

namespace test_support {

StationSettings loopbackSettings(std::optional<std::uint16_t> observationPort) {
    StationSettings settings;
    settings.ObservationHost = "127.0.0.1";
    if (observationPort) {
        settings.ObservationPort = *observationPort;
    }
    settings.ForecastHost = settings.NewsHost = "127.0.0.1";
    settings.ForecastPort = settings.NewsPort = closedPort();
    return settings;
}

} // namespace test_support
