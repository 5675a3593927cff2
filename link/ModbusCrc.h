#pragma once
// The link's frame check sum, shared with Korrib.

#include "codec/ModbusCrc.h"
