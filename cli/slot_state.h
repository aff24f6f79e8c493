// What the game's slot really holds, found by comparing the slot files with the maps.
#pragma once
#include <optional>
#include <string>

#include "cli/map_list.h"
#include "maplib/platform/sha256.h"
#include "maplib/settings/settings_store.h"

struct SlotState {
    enum Kind { Empty, Map, UnknownFiles } kind = Empty;
    ListedMap map;          // Map: the map whose two files the slot holds, byte for byte
    bool recorded = false;  // Map: the map the settings record
    // The fingerprint of the slot's two files, from the same reads; nothing when the slot does not
    // hold both or one could not be read whole.
    std::optional<platform::Sha256Digest> fingerprint;
};

// The file base name the settings record for the slot: the stored identity's, else the text of
// Current Map before its title; empty when none is stored.
std::string RecordedFileBase(const SettingsStore& store);

// Compares the slot with the recorded map first (the stored identity, else the file named by
// Current Map), without listing the folder, then only with maps whose two files have the sizes of
// the slot's, so that it stays quick with thousands of maps and large .bin files. Every file is
// read at most once (see SlotContents), the slot's fingerprint taken on the way.
SlotState ReadSlot(const std::string& mapDir, const std::string& exeDir, const SettingsStore& store);
