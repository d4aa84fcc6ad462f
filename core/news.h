#pragma once

#include <string>

// "vu" once the news window has been shown in this run; empty until then.
extern std::string NewsShown;
