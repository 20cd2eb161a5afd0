#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include "ui/playback_output.h"

namespace dorvexa {

namespace {

using BackendFunction = const PlaybackBackend* (*)();

const PlaybackBackend* Load() {
  // Installed beside the program, else where the build made it.
  const QString candidates[] = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/" DORVEXA_PLAYBACK_INSTALLED),
      QStringLiteral(DORVEXA_PLAYBACK_BUILT),
  };
  for (const QString& path : candidates) {
    if (!QFileInfo::exists(path)) {
      continue;
    }
    // Never unloaded: the outputs it made may outlive any owner here.
    QLibrary module(path);
    if (auto backend = reinterpret_cast<BackendFunction>(module.resolve(kPlaybackBackendSymbol))) {
      return backend();
    }
  }
  return nullptr;
}

}  // namespace

const PlaybackBackend* LoadPlaybackBackend() {
  static const PlaybackBackend* const backend = Load();
  return backend;
}

}  // namespace dorvexa
