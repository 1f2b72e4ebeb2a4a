/*
 * Marks the start as failed, then reports it on stderr and in a message box; the two entry points
 * differ only in the folders listed.
 */
#include "board/startfail.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "board/game.h"
#include "media/files.h"
#include "ui/window.h"

namespace fs = std::filesystem;

namespace board {
namespace {

void fail(const QString& message, const std::vector<fs::path>& folders) {
  state.startFailed = true;
  std::fprintf(stderr, "timpa: %s\n", message.toUtf8().constData());
  for (const fs::path& dir : folders) std::fprintf(stderr, "timpa: looked in %s\n", dir.c_str());
  std::fflush(stderr);
  ui::message(message);
}

}  // namespace

void missing(const QString& message) {
  std::error_code ec;
  // Given an error code, current_path returns an empty path instead of throwing.
  fail(message, {fs::current_path(ec)});
}

void damaged(const QString& message) { fail(message, media::packFolders()); }

}  // namespace board
