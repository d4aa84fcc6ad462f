/*
 * Defines the one program-wide string, empty at start, that news.h declares.
 */
#include "core/news.h"

std::string NewsShown;
