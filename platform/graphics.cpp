/*
 * Keeps the target as a plain pointer, so the image must outlive the context.
 */
#include "platform/graphics.h"

#include <QImage>

namespace fw {

Graphics::Graphics(QImage* target) : target_(target) {}

} // namespace fw
