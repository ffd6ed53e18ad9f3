add_qt_test(tst_picturefile document PkgConfig::EXIV2)
