add_qt_test(tst_picturefile document PkgConfig::EXIV2)
# A picture over the size limit: what the loader reports and the message the window shows.
add_qt_test(tst_picturesize shell)
# Photos of today's formats, made at test time by Debian's encoders.
add_qt_test(tst_formats shell PkgConfig::EXIV2)
