// The least code for what `pellorin-cli install NAME` does visibly, one file per system.
#pragma once

bool CopyDurably(const char* source, const char* target);  // the copy flushed to disk
bool SameSizeAndTime(const char* a, const char* b);
