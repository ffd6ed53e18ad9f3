#ifndef PREFERENCEKEYS_H
#define PREFERENCEKEYS_H

// The keys under which the preferences are stored (QSettings, organisation Norvane, application
// Patchfill). Users' stored values depend on them: never rename one.
namespace PreferenceKeys {

// Read and written under their full names.
inline constexpr char Locale[] = "Settings/Locale";
inline constexpr char MarkerSize[] = "Settings/MarkerSize";
inline constexpr char MagicWandTolerance[] = "Settings/MagicWandTolerance";
inline constexpr char SaveFormat[] = "Settings/Format";
inline constexpr char Folder[] = "Settings/Folder";
inline constexpr char DefaultQuality[] = "Settings/DefaultQuality";   // JPEG's
inline constexpr char WebPQuality[] = "Settings/WebPQuality";
inline constexpr char ShowFirstStartScreen[] = "Settings/ShowFirstStartScreen";
inline constexpr char HelpWindowGeometry[] = "Settings/HelpWindowGeometry";

// Read and written inside their group (QSettings::beginGroup): the window's geometry lands where
// a key Settings/MainWindowGeometry would.
inline constexpr char SettingsGroup[] = "Settings";
inline constexpr char WindowGeometry[] = "MainWindowGeometry";
inline constexpr char RecentFilesGroup[] = "RecentFileList";
inline constexpr char RecentFile[] = "File%1";   // %1 from 1 to the number of recent files

} // namespace PreferenceKeys

#endif
