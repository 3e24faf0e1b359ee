// The `link` object of the fasmor plug-in: its method table, registered in fasmor_object.cpp.
#pragma once

#include <cstddef>

#include "scripthost/registration.h"

extern const CFuncInfo kLinkMethods[];
extern const std::size_t kLinkMethodCount;
