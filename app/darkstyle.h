#ifndef DARKSTYLE_H
#define DARKSTYLE_H

#include <QProxyStyle>

// What the style sheet cannot reach of the desktop style, for the dark theme:
// - The desktop style greys a disabled button's icon by its lightness, which leaves the light
//   line icons as bright as when they work (Open looked ready during a fill); these are also
//   faded towards the background, as the drawn "-disabled" twins of some icons are.
// - A tool bar's extension button, shown when its buttons do not all fit, gets the light arrow
//   of the theme: the desktop's was dark on dark.
class DarkStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;

    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

#endif
