#pragma once

// Identifiers of the executable's resources, shared by resources/zelvo.rc and the code.
#define ZELVO_APP_ICON_ID 1
