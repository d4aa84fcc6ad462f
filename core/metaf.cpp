#include "core/metaf.h"

MetafRecord DecodeMetaf(std::string_view, UtcDate) { return {}; }
MetafRecord DecodeMetaf(std::string_view line) { return DecodeMetaf(line, currentUtcDate()); }
UtcDate currentUtcDate() { return {}; }
