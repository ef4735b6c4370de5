/*
 * Decodes a holder's thumbnail bytes into a picture on first request and keeps it in the holder;
 * the other way round, encodes a given picture as JPEG bytes for the holder.
 */
#include "main/metadata/picture/thumbnailpicture.h"

#include "platform/pictures/codecs.h"

namespace skyloom::thumbnailpicture {

fw::PicturePtr PIcture(ThumbnailHolder& thumbnail) {
    if (thumbnail.CachedPicture) {
        // The cast is unchecked, so CachedPicture must hold nothing but an fw::Picture.
        return std::static_pointer_cast<fw::Picture>(thumbnail.CachedPicture);
    }
    const std::string bytes = thumbnail.PictureData();
    if (bytes.empty()) {
        return nullptr;
    }
    fw::PicturePtr picture =
        fw::pictureFromBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!picture || picture->Width() == 0) {
        return nullptr;
    }
    // The exchange comes before the picture is kept, so it happens once; repeating it on a kept
    // picture would undo it.
    if (thumbnail.PhotoShop4Thumbnail) {
        picture = FixPhotoShop4Preview(*picture);
    }
    thumbnail.CachedPicture = picture;
    return picture;
}

void setPIcture(ThumbnailHolder& thumbnail, const fw::PicturePtr& picture) {
    thumbnail.clearPicture();
    if (!picture) {
        return;
    }
    const QByteArray bytes = fw::jpegBytes(*picture);
    thumbnail.setPictureData(
        std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

fw::PicturePtr FixPhotoShop4Preview(const fw::Picture& picture) {
    QImage swapped = picture.image().convertToFormat(QImage::Format_RGB32).rgbSwapped();
    return fw::Picture::fromImage(std::move(swapped));
}

} // namespace skyloom::thumbnailpicture
