#ifndef DIMMEDICONS_H
#define DIMMEDICONS_H

#include <QProxyStyle>

// The desktop style greys a disabled button's icon by its lightness, which leaves the light
// line icons of the dark theme as bright as when they work: Open looked ready during a fill.
// This style also fades such icons towards the background, as the drawn "-disabled" twins of
// some icons are.
class DimmedIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;
};

#endif
