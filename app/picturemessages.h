#ifndef PICTUREMESSAGES_H
#define PICTUREMESSAGES_H

class QSize;
class QString;

// Messages about picture files that the window shows when they cannot be opened. They are
// translated in the context of the main window, which shows them.

// Says that a picture of `size` pixels (the size its file declares) is over the size limit of
// loadPicture(): its size in megapixels (one decimal, rounded up) and in pixels, and the limit.
// Numbers are written as the default locale writes them.
QString pictureTooLargeMessage(const QSize& size);

#endif
