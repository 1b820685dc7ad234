#!/usr/bin/env bash
# Takes a screenshot of Quillmark on a project named in Cyrillic in a folder
# named in Chinese: the caption names it, and the build's refusal (the help
# compiler reads Windows-1252 names only) names its path as it is. Runs under
# a virtual X display with a window manager (twm):
# out/screenshots/paths-build-refusal.png. Needs a GUI build (default:
# out/default; pass another build folder).
source "$(dirname "$0")/screenshot-common.sh"
export QM_SCREENSHOT_PATHS="$shots/paths-build-refusal.png"
xrun_wm "$build/bin/test_mainwindow" --gtest_filter="MainWindowTest.ScreenshotOfAProjectNamedOutsideWindows1252"
echo "screenshot: $QM_SCREENSHOT_PATHS"
