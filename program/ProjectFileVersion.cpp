/*
 * Defines the shared version variable, which starts at the current version.
 */
#include "program/ProjectFileVersion.h"

int32_t g_nProjectFileVersion = kCurrentProjectFileVersion;
