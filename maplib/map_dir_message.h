// The message that sends the player to Options when no map folder is set; install and import
// both give it.
#pragma once

inline constexpr char kNoMapsText[] =
    "Dude! You need to set the directory where your .maps are\r\nClick the Settings button.";
