#ifndef VENDORLINKS_H
#define VENDORLINKS_H

// The addresses of the vendor's web pages, all in one place. They stay on the reserved
// example.com domain until the real pages exist. The queries tell the site which program and
// version, and which place in the program, sent the visitor.
namespace VendorLinks {

constexpr const char* Home = "https://www.example.com/?app=patchfill&v=8";
constexpr const char* Support = "https://www.example.com/support.html?app=patchfill&v=8";
// The third address of the About box.
constexpr const char* Share = "https://share.example.com/?app=patchfill&v=8";

// The vendor's pages on the two social networks.
constexpr const char* Facebook = "https://facebook.example.com/norvane";
constexpr const char* Twitter = "https://twitter.example.com/norvane";

} // namespace VendorLinks

#endif
