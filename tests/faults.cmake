add_qt_test(tst_faults shell PkgConfig::EXIV2 ZLIB::ZLIB)
