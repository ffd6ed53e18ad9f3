#include "darkstyle.h"

#include <QPainter>

QPixmap DarkStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                       const QStyleOption* option) const
{
    const QPixmap generated = QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    if (mode != QIcon::Disabled || generated.isNull())
        return generated;
    QPixmap faded(generated.size());
    faded.setDevicePixelRatio(generated.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    // #D3D3D3 lines over the tool bar's background come out near the twins' #6E6E6E.
    painter.setOpacity(0.4);
    painter.drawPixmap(0, 0, generated);
    return faded;
}

QIcon DarkStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                              const QWidget* widget) const
{
    // More buttons below or beside: the pop-up opens downwards on the top bars, and the arrow
    // reads as "more" on the side bar too.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton
        || standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(":/img/arrow-down.svg");
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}
