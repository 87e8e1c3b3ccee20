// File steps behind Prefs: a size-capped read, an all-or-nothing replace, and moving a bad file aside.
// POSIX calls throughout, because the durability of a replace depends on fsync and rename semantics.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/FileRead.h"

namespace qe::atomic_file {

using ReadStatus = FileReadStatus;
using ReadResult = FileReadResult;

// Reads the whole file unless it is not a regular file or is larger than maxBytes; then nothing is read.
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
// old file is untouched; a failure before it removes the temporary file.
WriteResult Replace(const std::string& path, std::string_view bytes, const WriteHook& hook);

// Renames path to path.corrupt-<n> with the smallest free n, so earlier copies are kept.
// Returns the new name, or an empty string with errno in *error.
std::string MoveAside(const std::string& path, int* error);

std::string_view StepName(WriteStep step);

}  // namespace qe::atomic_file
