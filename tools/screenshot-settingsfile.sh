#!/usr/bin/env bash
# Takes screenshots of what the programs say where they have nothing to show:
# Quillmark and Pikeral started on a settings file they could not read (a
# pipe), and View Image on a metafile, under a virtual X display:
# out/screenshots/settings-not-read.png, pikeral-settings-not-read.png and
# metafile-preview.png. Needs a GUI build (default: out/default; pass another
# build folder as the first argument).
source "$(dirname "$0")/screenshot-common.sh"
QM_SCREENSHOT_SETTINGS="$shots/settings-not-read.png" \
  xrun "$build/bin/test_mainwindow" --gtest_filter='MainWindowTest.ScreenshotOfASettingsFileNotRead'
QM_SCREENSHOT_SETTINGS="$shots/pikeral-settings-not-read.png" \
  xrun "$build/bin/test_shgedit" --gtest_filter='ShgEditTest.ScreenshotOfASettingsFileNotRead'
QM_SCREENSHOT_METAFILE="$shots/metafile-preview.png" \
  xrun_wm "$build/bin/test_mainwindow" --gtest_filter='ImageCommandsTest.ScreenshotOfAMetafilePreview'
echo "screenshots: $shots/settings-not-read.png $shots/pikeral-settings-not-read.png $shots/metafile-preview.png"
