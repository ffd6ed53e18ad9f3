#ifndef VENDORLINKS_H
#define VENDORLINKS_H

#include <QString>
#include <QUrl>

// The addresses of the vendor's web pages, all in one place. Each is given when the program is
// built (the CMake cache options PATCHFILL_HOME_URL, PATCHFILL_SUPPORT_URL, PATCHFILL_SHARE_URL,
// PATCHFILL_FACEBOOK_URL and PATCHFILL_TWITTER_URL), and none by default: a menu item, button or
// link that would lead to a page appears only when the page's address is set.
#ifndef PATCHFILL_HOME_URL
#define PATCHFILL_HOME_URL ""
#endif
#ifndef PATCHFILL_SUPPORT_URL
#define PATCHFILL_SUPPORT_URL ""
#endif
#ifndef PATCHFILL_SHARE_URL
#define PATCHFILL_SHARE_URL ""
#endif
#ifndef PATCHFILL_FACEBOOK_URL
#define PATCHFILL_FACEBOOK_URL ""
#endif
#ifndef PATCHFILL_TWITTER_URL
#define PATCHFILL_TWITTER_URL ""
#endif

namespace VendorLinks {

// `address` if it is a web page's address (http or https, with a host); otherwise the empty
// URL, which hides whatever would open it: an address that is mistyped when the program is
// built is left out rather than handed to the browser.
inline QUrl webAddress(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const bool web = url.isValid() && (url.scheme() == "http" || url.scheme() == "https")
                     && !url.host().isEmpty();
    return web ? url : QUrl();
}

inline QUrl home() { return webAddress(PATCHFILL_HOME_URL); }
inline QUrl support() { return webAddress(PATCHFILL_SUPPORT_URL); }
// The third address of the About box.
inline QUrl share() { return webAddress(PATCHFILL_SHARE_URL); }

// The vendor's pages on the two social networks.
inline QUrl facebook() { return webAddress(PATCHFILL_FACEBOOK_URL); }
inline QUrl twitter() { return webAddress(PATCHFILL_TWITTER_URL); }

} // namespace VendorLinks

#endif
