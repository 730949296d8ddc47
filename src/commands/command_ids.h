// The main window's command ids: menu items, tool-bar buttons and keys all end in one of these.
#pragma once

namespace sondel::command {

// File menu
inline constexpr int kOpen = 1002;
inline constexpr int kSave = 1003;
inline constexpr int kSaveAs = 1004;
inline constexpr int kClose = 1005;
inline constexpr int kSaveAsAndBurn = 1006;
inline constexpr int kExit = 1009;
inline constexpr int kOptions = 6001;  // also in the Tools menu

// Edit menu
inline constexpr int kUndo = 7001;
inline constexpr int kRedo = 7002;
inline constexpr int kSelectAllOfTrack = 2012;
inline constexpr int kSelectAll = 2020;

// Track menu
inline constexpr int kAddTrack = 3001;
inline constexpr int kDeleteTrack = 3002;
inline constexpr int kIncreaseMixTime = 3003;
inline constexpr int kDecreaseMixTime = 3004;
inline constexpr int kMuteTrack = 3008;
inline constexpr int kSoloTrack = 3009;
inline constexpr int kTrackEffects = 3010;
inline constexpr int kRecordMode = 3011;
inline constexpr int kSetRecordingDevice = 2013;

// Clip menu
inline constexpr int kLoadClips = 2001;
inline constexpr int kLoadFromCd = 2002;
inline constexpr int kRecordClip = 2003;
inline constexpr int kEditClip = 2004;
inline constexpr int kDeleteClip = 2005;
inline constexpr int kRefreshClip = 2006;
inline constexpr int kLockClip = 2007;
inline constexpr int kAddFadePoint = 2008;
inline constexpr int kDeleteFadePoint = 2009;
inline constexpr int kEditFadePoint = 2010;
inline constexpr int kRenameClip = 2011;
inline constexpr int kSetPunchIn = 2014;
inline constexpr int kSetPunchOut = 2016;
inline constexpr int kClearPunchMarks = 2017;

// Transport menu
inline constexpr int kRecord = 4001;
inline constexpr int kPlay = 4002;
inline constexpr int kStop = 4006;
inline constexpr int kGoToStart = 4007;
inline constexpr int kRewind = 4008;
inline constexpr int kFastForward = 4009;
inline constexpr int kGoToEnd = 4010;

// View menu
inline constexpr int kToolBar = 5001;
inline constexpr int kZoomInHorizontally = 5002;
inline constexpr int kZoomOutHorizontally = 5003;
inline constexpr int kZoomToSelection = 5004;
inline constexpr int kZoomFullHorizontally = 5005;
inline constexpr int kZoomInVertically = 5006;
inline constexpr int kZoomOutVertically = 5007;
inline constexpr int kZoomFullVertically = 5008;
inline constexpr int kZoomOutFullBothAxes = 5009;
inline constexpr int kClipManager = 5010;

// Help menu
inline constexpr int kHelpContents = 9;
inline constexpr int kInstallRelatedTools = 9002;
inline constexpr int kCheckForUpdate = 9003;
inline constexpr int kHomePage = 9005;
inline constexpr int kTroubleshootingPage = 9006;
inline constexpr int kFeedbackPage = 9007;
inline constexpr int kBugReportPage = 9008;
inline constexpr int kVendorHomePage = 9009;
inline constexpr int kAbout = 9090;

// Commands without a menu item, numbered apart from the menus.
inline constexpr int kScrub = 40001;         // button 112 and Space
inline constexpr int kToolLauncher = 40003;  // the tool bar's launcher button

}  // namespace sondel::command

// The control strip's displays and transport buttons that the window fills in and shows by id.
namespace sondel::control {

enum Id : int {
    kSelectionStartDisplay = 106,
    kSelectionEndDisplay,
    kSelectionLengthDisplay,
    kPositionDisplay,
    kPlayButton = 111,
    kScrubButton,
    kStopButton,
    kFileLengthDisplay = 130,
};

}  // namespace sondel::control
