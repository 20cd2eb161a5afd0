#include "ui/sound_devices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

namespace ui {

namespace {

using DevicesFunction = const SoundDevices* (*)();

const SoundDevices* Load() {
  // Installed beside the program, else where the build made it.
  const QString candidates[] = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/" DORVEXA_SOUND_DEVICES_INSTALLED),
      QStringLiteral(DORVEXA_SOUND_DEVICES_BUILT),
  };
  for (const QString& path : candidates) {
    if (!QFileInfo::exists(path)) {
      continue;
    }
    // Never unloaded: the outputs it made may outlive any owner here.
    QLibrary module(path);
    if (auto devices = reinterpret_cast<DevicesFunction>(module.resolve(kSoundDevicesSymbol))) {
      return devices();
    }
  }
  return nullptr;
}

}  // namespace

const SoundDevices* LoadSoundDevices() {
  static const SoundDevices* const devices = Load();
  return devices;
}

}  // namespace ui
