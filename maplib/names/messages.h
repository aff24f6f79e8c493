// The messages that more than one part gives: the one that sends the player to Options when no
// map folder is set comes from install and import alike.
#pragma once

inline constexpr char kNoMapsText[] =
    "Dude! You need to set the directory where your .maps are\r\nClick the Settings button.";
