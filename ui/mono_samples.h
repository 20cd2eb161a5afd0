#pragma once

#include <QAudioFormat>
#include <QByteArrayView>
#include <vector>

namespace ui {

// Appends the whole frames of `bytes` in `format` to `mono` as one channel,
// full scale +-1, the channels' mean; gives the bytes of those frames.
qsizetype AppendMonoSamples(const QAudioFormat& format, QByteArrayView bytes,
                            std::vector<float>& mono);

}  // namespace ui
