#pragma once

#include "project/ImageKey.h"

#include <QHash>
#include <QIcon>
#include <QString>

// The images of the tree, the procedure list and the toolbar, drawn from our own SVGs in the
// program's resources and rendered once each.
class IconLibrary final {
public:
    // The icon of a node kind; while the node is selected it shows selectedImage when there is one.
    QIcon NodeIcon(ImageKey image, ImageKey selectedImage = ImageKey::None) const;
    // The toolbar image of that key: "Html", "Text", "Open", "View", "Refresh", "Compless", "Expand".
    QIcon ToolbarIcon(const QString &key) const;
    QIcon WindowIcon() const;

private:
    static QPixmap Render(const QString &resource, int size, qreal scale);
    static void AddImage(QIcon &icon, const QString &resource, int size, QIcon::Mode mode);

    mutable QHash<int, QIcon> mNodeIcons;
    mutable QHash<QString, QIcon> mToolbarIcons;
};
