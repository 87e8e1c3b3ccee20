// File steps behind Prefs: a size-capped read, an all-or-nothing replace, and moving a bad file aside.
// POSIX calls throughout, because the durability of a replace depends on fsync and rename semantics.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/detail/FileRead.h"

namespace qe::atomic_file {

using ReadStatus = FileReadStatus;
using ReadResult = FileReadResult;

// Reads the whole file unless it is not a regular file or is larger than maxBytes; then nothing is read.
// The path itself must be the file: a symbolic link is reported, never followed, and nothing but a
// regular file is ever opened.
ReadResult ReadCapped(const std::string& path, std::size_t maxBytes);

enum class WriteStep { None, CreateFolder, Open, Write, Sync, Rename, SyncFolder };

struct WriteResult {
    WriteStep failedStep = WriteStep::None;
    int error = 0;
    bool ok() const { return failedStep == WriteStep::None; }
};

// Called before each chunk is written with the bytes written so far; false fails that write.
using WriteHook = std::function<bool(std::size_t bytesSoFar)>;

// Writes path.tmp fully, syncs it, renames it over path and syncs the folder. Until the rename the
// old file is untouched; a failure before it removes the temporary file. The temporary file is always
// created new, so a link planted under its name is replaced, never written through; a link at path
// itself is replaced by the rename, its target left alone.
WriteResult Replace(const std::string& path, std::string_view bytes, const WriteHook& hook);

// How much of the bad stores set aside is kept: path.corrupt-1 up to path.corrupt-<copies> (at least
// one), numbered from the oldest, and a regular copy over maxBytes only as its first headBytes.
struct AsideLimits {
    unsigned copies = 3;
    std::size_t maxBytes = 0;
    std::size_t headBytes = 0;
};

// Removes the oldest copies beyond limits.copies (a copy that cannot be removed, such as a folder that
// is not empty, stays and counts), numbers the rest from 1 again in the same order and cuts the
// oversized ones. Returns how many copies were removed.
unsigned TidyAside(const std::string& path, const AsideLimits& limits);

struct AsideResult {
    std::string name;  // the copy's name, or empty when path could not be moved (errno in error)
    int error = 0;
    bool cut = false;      // only its first headBytes are kept
    bool removed = false;  // too large and could not be cut, so it is not kept at all
};

// Renames path (whatever it is; a link is renamed, not followed) to the next copy after the newest,
// having first made room for it, so there are never more than limits.copies copies and no kept copy
// is ever overwritten.
AsideResult MoveAside(const std::string& path, const AsideLimits& limits);

std::string_view StepName(WriteStep step);

}  // namespace qe::atomic_file
