#include "app/IconLibrary.h"

#include <QPixmap>

#ifdef KESTRUNE_PNG_ICONS
#include <QImage>
#else
#include <QPainter>
#include <QSvgRenderer>
#endif

QPixmap IconLibrary::Render(const QString &resource, int size, qreal scale)
{
    const int pixels = qRound(size * scale);
#ifdef KESTRUNE_PNG_ICONS
    // Built without Qt SVG: the images were drawn into PNG files of the same names at build time.
    QString image = resource;
    image.replace(image.size() - 4, 4, QLatin1String(".png"));
    QPixmap pixmap =
        QPixmap::fromImage(QImage(image).scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
#else
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
#endif
}

void IconLibrary::AddImage(QIcon &icon, const QString &resource, int size, QIcon::Mode mode)
{
    // Rendered here rather than through the SVG icon plugin, so the images never depend on a plugin
    // being installed; a second size keeps them sharp on high-density screens.
    icon.addPixmap(Render(resource, size, 1.0), mode);
    icon.addPixmap(Render(resource, size, 2.0), mode);
}

QIcon IconLibrary::NodeIcon(ImageKey image, ImageKey selectedImage) const
{
    if (image == ImageKey::None)
        return QIcon();
    const int cacheKey = static_cast<int>(image) * 256 + static_cast<int>(selectedImage);
    const auto it = mNodeIcons.constFind(cacheKey);
    if (it != mNodeIcons.constEnd())
        return it.value();
    const auto resource = [](ImageKey key) { return QStringLiteral(":/icons/tree/%1.svg").arg(ImageKeyName(key)); };
    QIcon icon;
    AddImage(icon, resource(image), 16, QIcon::Normal);
    if (selectedImage != ImageKey::None && selectedImage != image)
        AddImage(icon, resource(selectedImage), 16, QIcon::Selected);
    mNodeIcons.insert(cacheKey, icon);
    return icon;
}

QIcon IconLibrary::ToolbarIcon(const QString &key) const
{
    const auto it = mToolbarIcons.constFind(key);
    if (it != mToolbarIcons.constEnd())
        return it.value();
    QIcon icon;
    AddImage(icon, QStringLiteral(":/icons/toolbar/%1.svg").arg(key), 16, QIcon::Normal);
    mToolbarIcons.insert(key, icon);
    return icon;
}

QIcon IconLibrary::WindowIcon() const
{
    QIcon icon;
    AddImage(icon, QStringLiteral(":/icons/kestrune.svg"), 32, QIcon::Normal);
    return icon;
}
