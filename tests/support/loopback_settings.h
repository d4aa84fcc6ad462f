#pragma once

#include "station/settings.h"

#include <cstdint>
#include <optional>

namespace test_support {

// The station's settings with every host 127.0.0.1, so that nothing of a test
// reaches outside this machine: the observation server at `observationPort`
// (the program's own port without one), the forecast and news pages at a port
// where nothing listens.
StationSettings loopbackSettings(std::optional<std::uint16_t> observationPort = std::nullopt);

} // namespace test_support
